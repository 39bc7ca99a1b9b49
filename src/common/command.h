#pragma once

#include "fieldbehaviour.h"
#include "guard.h"

#include <QAbstractButton>
#include <QAction>

#include <functional>

namespace velonix {

// Runs one command of a window (a button, a menu item, a grid pick). The exit rule of
// the field being edited runs first, so that the command works on what leaving the
// field would have left, whichever way it was started; a field that refuses its text
// (a money field holding no amount) stops the command. An engine failure is shown and
// the window goes on.
inline void runCommand(QWidget *window, const std::function<void()> &operation)
{
    if (!FieldBehaviour::commitFocusedField(window))
        return;
    guarded(window, operation);
}

// The button and the menu item (either may be null) run the same command.
inline void connectCommand(QWidget *window, QAbstractButton *button, QAction *item,
                           std::function<void()> operation)
{
    auto run = [window, operation] { runCommand(window, operation); };
    if (button)
        QObject::connect(button, &QAbstractButton::clicked, window, run);
    if (item)
        QObject::connect(item, &QAction::triggered, window, run);
}

} // namespace velonix
