/*
 * Runs a window's delete as a chain of early exits: nothing picked, user declines, or the guarded
 * call fails, each returning false before the outcome is looked at.
 */
#include "deletepicked.h"

#include "guard.h"
#include "messages.h"

using namespace Qt::StringLiterals;

namespace velonix {

// The extern declaration in the header gives this const external linkage; otherwise it would be
// private to this file.
const QString alreadyDeletedText
    = u"Este registro já havia sido excluído em outro computador: nada foi excluído."_s;

bool deletePicked(QWidget *parent, const QString &code,
    const std::function<Removal(const QString &code)> &remove, const QString &nothingPicked)
{
    if (code.isEmpty()) {
        Messages::info(parent, nothingPicked);
        return false;
    }
    if (!Messages::question(parent, u"Confirma exclusão?"_s))
        return false;
    Removal removal = Removal::Refused;
    if (!guarded(parent, [&] { removal = remove(code); }))
        return false;
    if (removal == Removal::AlreadyGone)
        Messages::info(parent, alreadyDeletedText);
    return removal != Removal::Refused;
}

} // namespace velonix
