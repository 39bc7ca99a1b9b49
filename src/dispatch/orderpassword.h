#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace velonix {

// The order password guards the alteration of a delivered order and every deletion.
// The reply is taken in upper case, as the password is kept, and checked against
// the setting's Argon2id hash; it is never shown, stored or logged.
bool orderPasswordMatches(const QString &reply);

// Keeps the hash of a new order password (in upper case) in the settings. False when
// the password library could not hash it; the old one then stays.
bool setOrderPassword(const QString &password);

// velonix --set-order-password: asks for a new order password twice on the terminal,
// without echo, and keeps its hash. Returns the program's exit code.
int setOrderPasswordFromTerminal();

// Asks for a password in a small box whose typed characters are masked; Cancel gives
// the empty text.
QString askPassword(QWidget *parent, const QString &prompt, const QString &title);

// Tests answer the password boxes through this (nullptr restores the real box). It
// receives the prompt and the title and returns the reply.
using PasswordPrompt = std::function<QString(const QString &prompt, const QString &title)>;
void installPasswordPrompt(PasswordPrompt prompt);

} // namespace velonix
