#pragma once

#include <QLineEdit>

namespace velonix {

// A password box shows one "*" for each character typed, whatever the desktop's
// own password character is.
inline void showAsStars(QLineEdit *field)
{
    field->setEchoMode(QLineEdit::Password);
    field->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
}

} // namespace velonix
