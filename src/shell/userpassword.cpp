#include "userpassword.h"

#include "database.h"
#include "textmatch.h"

#include <sodium.h>

using namespace Qt::StringLiterals;

namespace velonix {

namespace {

    PasswordCost g_cost = PasswordCost::Moderate;

    void initSodium()
    {
        static const int result = sodium_init();
        if (result < 0)
            throw DbError(u"A8.MDB"_s, u"a biblioteca de senhas não pôde ser iniciada."_s);
    }

    // The case-folded UTF-8 bytes are what gets hashed.
    QByteArray passwordBytes(const QString &password) { return foldCase(password).toUtf8(); }

} // namespace

void setPasswordCost(PasswordCost cost) { g_cost = cost; }

QString hashUserPassword(const QString &password)
{
    initSodium();
    const QByteArray bytes = passwordBytes(password);
    const bool moderate = g_cost == PasswordCost::Moderate;
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, bytes.constData(), quint64(bytes.size()),
            moderate ? crypto_pwhash_OPSLIMIT_MODERATE : crypto_pwhash_OPSLIMIT_INTERACTIVE,
            moderate ? crypto_pwhash_MEMLIMIT_MODERATE : crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw DbError(u"A8.MDB"_s, u"memória insuficiente para proteger a senha."_s);
    return QString::fromLatin1(out);
}

bool verifyUserPassword(const QString &hash, const QString &password)
{
    initSodium();
    const QByteArray stored = hash.toLatin1();
    if (stored.isEmpty() || stored.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray bytes = passwordBytes(password);
    return crypto_pwhash_str_verify(stored.constData(), bytes.constData(), quint64(bytes.size()))
        == 0;
}

} // namespace velonix
