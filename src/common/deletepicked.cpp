#include "deletepicked.h"

#include "guard.h"
#include "messages.h"

using namespace Qt::StringLiterals;

namespace velonix {

bool deletePicked(QWidget *parent, const QString &code,
    const std::function<void(const QString &code)> &remove, const QString &nothingPicked)
{
    if (code.isEmpty()) {
        Messages::info(parent, nothingPicked);
        return false;
    }
    if (!Messages::question(parent, u"Confirma exclusão?"_s))
        return false;
    return guarded(parent, [&] { remove(code); });
}

} // namespace velonix
