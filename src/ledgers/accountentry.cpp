/*
 * Writes to the payables and receivables files inside a transaction that the caller opens and
 * commits. A new entry gets its dates checked, then the next free code, then its row; settling a
 * receivable is one conditional update whose row count tells whether it took place. Amounts are
 * stored twice, as text and as whole centavos, and both forms must be written together.
 */
#include "accountentry.h"

#include "ledgersql.h"
#include "numbering.h"

#include <QDate>

using namespace Qt::StringLiterals;

namespace velonix {

namespace {

    void checkIsoDate(const QString &file, const QString &iso, bool allowEmpty)
    {
        if (allowEmpty && iso.isEmpty())
            return;
        // Qt's ISO parser accepts text after the date, so the length test is what refuses
        // "2024-03-05T10:00". A day that does not exist, such as "2024-02-30", fails as invalid.
        if (iso.size() != 10 || !QDate::fromString(iso, Qt::ISODate).isValid())
            throw DbError(file, u"data inválida (%1)."_s.arg(iso));
    }

} // namespace

QString accountFileName(AccountKind kind)
{
    return kind == AccountKind::Payable ? u"a15.Mdb"_s : u"a16.Mdb"_s;
}

QString nextAccountCode(const Database &db, const QString &alias)
{
    return nextNumericCode(db, { qualifiedTable(alias, u"a1"_s), u"codigo"_s, 5 });
}

QString insertAccountEntry(
    const Database &db, const QString &alias, AccountKind kind, const AccountEntryValues &e)
{
    const QString file = accountFileName(kind);
    checkIsoDate(file, e.c1, false);
    // The due date may be left empty; the entry date may not.
    checkIsoDate(file, e.c13, true);
    // The code is worked out first and inserted afterwards. Without a transaction around both
    // steps, two desks could arrive at the same code.
    if (!db.inTransaction())
        throw DbError(file, u"lançamento de conta fora de uma transação."_s);
    const QString code = nextAccountCode(db, alias);
    // An amount of 1234,50 goes into c12 as text and into V12 as 123450. The empty c15, the "0" in
    // c16 and the 0 in V16 stand for an entry not settled yet.
    db.exec(u"INSERT INTO %1 (codigo, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, "
            "c14, c15, c16, V12, V16) VALUES (:codigo, :c1, :c2, :c3, :c4, :c5, :c6, :c7, :c8, "
            ":c9, :c10, :c11, :c12, :c13, :c14, '', '0', :v12, 0)"_s.arg(
                qualifiedTable(alias, u"a1"_s)),
        { { u":codigo"_s, code }, { u":c1"_s, notNull(e.c1) }, { u":c2"_s, notNull(e.c2) },
            { u":c3"_s, notNull(e.c3) }, { u":c4"_s, notNull(e.c4) }, { u":c5"_s, notNull(e.c5) },
            { u":c6"_s, notNull(e.c6) }, { u":c7"_s, notNull(e.c7) }, { u":c8"_s, notNull(e.c8) },
            { u":c9"_s, notNull(e.c9) }, { u":c10"_s, notNull(e.c10) },
            { u":c11"_s, notNull(e.c11) }, { u":c12"_s, e.c12.plain() },
            { u":c13"_s, notNull(e.c13) }, { u":c14"_s, notNull(e.c14) },
            { u":v12"_s, e.c12.cents() } });
    return code;
}

bool settleReceivable(const Database &db, const QString &alias, const QString &code,
    const QString &isoDate, Money amount)
{
    const QString file = accountFileName(AccountKind::Receivable);
    checkIsoDate(file, isoDate, false);
    // The status words are compared exactly: the condition is the lock that keeps a
    // receivable from being settled twice.
    return db.exec(
               u"UPDATE %1 SET c2 = 'Recebida', c15 = :d, c16 = :v, V16 = :cents "
               "WHERE codigo = :code AND c2 = 'A receber'"_s.arg(qualifiedTable(alias, u"a1"_s)),
               { { u":d"_s, isoDate }, { u":v"_s, amount.plain() }, { u":cents"_s, amount.cents() },
                   { u":code"_s, code } })
        > 0;
}

} // namespace velonix
