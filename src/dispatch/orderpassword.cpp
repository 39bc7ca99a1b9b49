/*
 * Sets, checks and asks for the order password. Setting and checking both turn the text into upper
 * case and then UTF-8 before libsodium sees it; the two must change together, or a stored hash
 * stops matching. Only the hash string reaches the settings.
 */
#include "orderpassword.h"

#include "database.h"
#include "programfolder.h"
#include "settings.h"

#include <QInputDialog>
#include <QLineEdit>

#include <sodium.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>

using namespace Qt::StringLiterals;

namespace velonix {

namespace {

    // Empty until installPasswordPrompt() assigns through the reference; askPassword() takes an
    // empty one as the sign to open the real box.
    PasswordPrompt &installedPrompt()
    {
        static PasswordPrompt prompt;
        return prompt;
    }

    bool sodiumReady()
    {
        // sodium_init() gives 0 the first time, 1 when already done and -1 on failure. The answer
        // is kept for the whole run.
        static const bool ready = sodium_init() >= 0;
        return ready;
    }

    // One line from the terminal with the echo off (a pipe is read as it is).
    QString readSecretLine(const char *prompt)
    {
        std::cerr << prompt << std::flush;
        termios old {};
        const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &old) == 0;
        if (terminal) {
            termios quiet = old;
            // Only the echo goes off; line editing still works. TCSAFLUSH also drops input typed
            // before the prompt.
            quiet.c_lflag &= ~tcflag_t(ECHO);
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
        }
        std::string line;
        // At the end of input the line stays empty, which the caller refuses as a blank password.
        std::getline(std::cin, line);
        if (terminal) {
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &old);
            // The Enter was not echoed, so the line is ended here.
            std::cerr << "\n";
        }
        return QString::fromStdString(line);
    }

} // namespace

int setOrderPasswordFromTerminal()
{
    try {
        setUpProgramFolder();
    } catch (const DbError &e) {
        std::cerr << e.userText().toStdString() << "\n";
        return 1;
    }
    const QString first = readSecretLine("Nova senha de atendimento: ");
    if (first.isEmpty()) {
        std::cerr << "A senha não pode ficar em branco. Nada foi alterado.\n";
        return 1;
    }
    // Compared as typed, before the upper case: "abc" and "ABC" do not agree here, though they
    // would be kept alike.
    if (readSecretLine("Repita a senha: ") != first) {
        std::cerr << "As duas senhas não conferem. Nada foi alterado.\n";
        return 1;
    }
    if (!setOrderPassword(first)) {
        std::cerr << "A senha não pôde ser protegida (memória insuficiente). Nada foi alterado.\n";
        return 1;
    }
    std::cerr << "Senha de atendimento gravada.\n";
    return 0;
}

bool orderPasswordMatches(const QString &reply)
{
    if (reply.isEmpty() || !sodiumReady())
        return false;
    const QByteArray stored = Settings::orderPasswordHash().toLatin1();
    // No stored hash means no reply matches. A hash string with its closing zero fits in
    // crypto_pwhash_STRBYTES, so a longer text is none.
    if (stored.isEmpty() || stored.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray bytes = reply.toUpper().toUtf8();
    return crypto_pwhash_str_verify(stored.constData(), bytes.constData(), quint64(bytes.size()))
        == 0;
}

bool setOrderPassword(const QString &password)
{
    if (!sodiumReady())
        return false;
    const QByteArray bytes = password.toUpper().toUtf8();
    // The interactive cost: the hash is checked while the operator waits at the desk.
    char out[crypto_pwhash_STRBYTES];
    // The string written to out carries its salt and cost settings, so checking needs nothing else
    // stored.
    if (crypto_pwhash_str(out, bytes.constData(), quint64(bytes.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        return false;
    Settings::setOrderPasswordHash(QString::fromLatin1(out));
    return true;
}

QString askPassword(QWidget *parent, const QString &prompt, const QString &title)
{
    if (const PasswordPrompt &scripted = installedPrompt())
        return scripted(prompt, title);
    bool ok = false;
    const QString reply
        = QInputDialog::getText(parent, title, prompt, QLineEdit::Password, QString(), &ok);
    return ok ? reply : QString();
}

void installPasswordPrompt(PasswordPrompt prompt) { installedPrompt() = std::move(prompt); }

} // namespace velonix
