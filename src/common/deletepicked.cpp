#include "deletepicked.h"

#include "guard.h"
#include "messages.h"

using namespace Qt::StringLiterals;

namespace velonix {

bool deletePicked(QWidget *parent, const QString &code, const std::function<void(qint64)> &remove)
{
    if (code.isEmpty()) {
        Messages::info(parent, u"Primeiro faça a pesquisa."_s);
        return false;
    }
    if (!Messages::question(parent, u"Confirma exclusão?"_s))
        return false;
    return guarded(parent, [&] { remove(code.toLongLong()); });
}

} // namespace velonix
