#pragma once

#include "database.h"
#include "messages.h"
#include "money.h"

class QWidget;

namespace velonix {

// The hourglass. The main menu sets it before it opens a window and the window
// takes it back when its first field gets the focus; these keep the count so that
// every set has exactly one restore, and an extra restore does nothing.
void setHourglass();
void restoreHourglass();
int overrideCursorDepth();
void restoreOverrideCursors(int depth);

// Runs one handler's work. An engine failure stops the handler, is shown in a
// message box naming the file and the reason, and the program goes on; a sum of
// amounts out of range does the same with its own message. An hourglass the failed
// handler set is taken back. Returns false when it failed.
template<typename Fn>
bool guarded(QWidget *parent, Fn &&fn)
{
    const int cursors = overrideCursorDepth();
    try {
        fn();
        return true;
    } catch (const DbError &e) {
        restoreOverrideCursors(cursors);
        Messages::error(parent, e.userText());
    } catch (const MoneyOverflow &) {
        restoreOverrideCursors(cursors);
        Messages::error(parent, MoneyOverflow::userText());
    }
    return false;
}

} // namespace velonix
