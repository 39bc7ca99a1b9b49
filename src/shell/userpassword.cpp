#include "userpassword.h"

#include "guard.h"
#include "textmatch.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QRegularExpression>

#include <sodium.h>

#include <cerrno>
#include <limits>

#include <sys/mman.h>

using namespace Qt::StringLiterals;

namespace velonix {

namespace {

    PasswordCost g_cost = PasswordCost::Interactive;

    unsigned long long opsLimit()
    {
        return g_cost == PasswordCost::Moderate ? crypto_pwhash_OPSLIMIT_MODERATE
                                                : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    }

    size_t memLimit()
    {
        return g_cost == PasswordCost::Moderate ? crypto_pwhash_MEMLIMIT_MODERATE
                                                : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    }

    void initSodium()
    {
        static const int result = sodium_init();
        if (result < 0)
            throw DbError(u"A8.MDB"_s, u"a biblioteca de senhas não pôde ser iniciada."_s);
    }

    // The case-folded UTF-8 bytes are what gets hashed.
    QByteArray passwordBytes(const QString &password) { return foldCase(password).toUtf8(); }

    // Whether the memory a stored hash asks for ("m=" KiB) can be had now. The library
    // answers a check that could not get its memory as it answers a wrong password, so
    // a failed check asks the system the same question the library asked it.
    bool memoryForHash(const QByteArray &stored)
    {
        static const QRegularExpression cost(u"\\$m=(\\d{1,10}),"_s);
        const QRegularExpressionMatch m = cost.match(QString::fromLatin1(stored));
        if (!m.hasMatch())
            return true; // malformed: never matches, whatever the memory
        const quint64 bytes = m.captured(1).toULongLong() * 1024;
        if (bytes > std::numeric_limits<size_t>::max())
            return false;
        void *region = mmap(
            nullptr, size_t(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (region == MAP_FAILED)
            return false;
        munmap(region, size_t(bytes));
        return true;
    }

    // A hash takes a noticeable moment: the hourglass for exactly that long, taken
    // back on every way out.
    class HashingHourglass
    {
    public:
        HashingHourglass()
            : m_shown(qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr)
        {
            if (m_shown)
                setHourglass();
        }
        ~HashingHourglass()
        {
            if (m_shown)
                restoreHourglass();
        }
        HashingHourglass(const HashingHourglass &) = delete;
        HashingHourglass &operator=(const HashingHourglass &) = delete;

    private:
        bool m_shown;
    };

} // namespace

PasswordResourceError::PasswordResourceError()
    : DbError(u"A8.MDB"_s,
        u"não há memória livre para conferir ou proteger a senha. Feche outros programas e "
        "tente de novo."_s)
{
}

QString PasswordResourceError::loginText()
{
    return u"Não foi possível conferir a senha agora: falta memória no computador. Feche "
           "outros programas e tente de novo."_s;
}

void setPasswordCost(PasswordCost cost) { g_cost = cost; }

QString hashUserPassword(const QString &password)
{
    initSodium();
    const QByteArray bytes = passwordBytes(password);
    char out[crypto_pwhash_STRBYTES];
    const HashingHourglass hourglass;
    // The password length is far within the limits, so a failure is the work itself.
    if (crypto_pwhash_str(out, bytes.constData(), quint64(bytes.size()), opsLimit(), memLimit())
        != 0)
        throw PasswordResourceError();
    return QString::fromLatin1(out);
}

bool verifyUserPassword(const QString &hash, const QString &password)
{
    initSodium();
    const QByteArray stored = hash.toLatin1();
    if (stored.isEmpty() || stored.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray bytes = passwordBytes(password);
    const HashingHourglass hourglass;
    errno = 0;
    if (crypto_pwhash_str_verify(stored.constData(), bytes.constData(), quint64(bytes.size())) == 0)
        return true;
    if (errno == ENOMEM || !memoryForHash(stored))
        throw PasswordResourceError();
    return false;
}

bool passwordNeedsRehash(const QString &hash)
{
    initSodium();
    const QByteArray stored = hash.toLatin1();
    if (stored.isEmpty() || stored.size() >= crypto_pwhash_STRBYTES)
        return false;
    return crypto_pwhash_str_needs_rehash(stored.constData(), opsLimit(), memLimit()) != 0;
}

} // namespace velonix
