/*
 * Stores cash movements as rows of table cada, each under a fresh numeric code. An entry is
 * checked, then the next code is read and the row inserted, all inside one write transaction.
 * Callers posting several things together pass their own open transaction and the attached alias;
 * the others go through postCashEntryRow, which opens the cash file and commits for them.
 */
#include "cashentry.h"

#include "ledgersql.h"
#include "numbering.h"

#include <QDate>

using namespace Qt::StringLiterals;

namespace velonix {

namespace {

    // The store refuses what the balances could not read: a date that is no day, an
    // operation other than the two words, a negative amount (the direction is A2's alone).
    void checkEntry(const QString &file, const CashEntryValues &e)
    {
        // Qt's ISO parsing also accepts text that goes on after the day, such as
        // "2024-01-05T10:00". The length test refuses it, because A1 is compared as plain text
        // with ten-character days.
        if (!QDate::fromString(e.date, Qt::ISODate).isValid() || e.date.size() != 10)
            throw DbError(file, u"data do lançamento inválida (%1)."_s.arg(e.date));
        if (e.operation != cashDebit() && e.operation != cashCredit())
            throw DbError(file, u"operação do lançamento inválida (%1)."_s.arg(e.operation));
        if (e.amount < Money())
            throw DbError(file, u"valor do lançamento negativo."_s);
    }

} // namespace

QString cashDebit() { return u"DÉBITO"_s; }

QString cashCredit() { return u"CRÉDITO"_s; }

QString NextCashCode(const Database &db, const QString &alias)
{
    return nextNumericCode(db, { qualifiedTable(alias, u"cada"_s), u"codigo"_s, 7 });
}

QString PostCashEntry(const Database &db, const QString &alias, const CashEntryValues &entry)
{
    checkEntry(db.fileName(), entry);
    // The code is read and then used by the insert; without a transaction around both, another
    // writer could take the same code in between.
    if (!db.inTransaction())
        throw DbError(db.fileName(), u"lançamento de caixa fora de uma transação."_s);
    const QString code = NextCashCode(db, alias);
    db.exec(u"INSERT INTO %1 (codigo, A1, A2, A3, A4, A5, A6, A7) "
            "VALUES (:codigo, :a1, :a2, :a3, :a4, :a5, :a6, :a7)"_s.arg(
                qualifiedTable(alias, u"cada"_s)),
        { { u":codigo"_s, code }, { u":a1"_s, notNull(entry.date) },
            { u":a2"_s, notNull(entry.operation) }, { u":a3"_s, notNull(entry.document) },
            { u":a4"_s, notNull(entry.type) }, { u":a5"_s, entry.amount.cents() },
            { u":a6"_s, notNull(entry.description) }, { u":a7"_s, notNull(entry.group) } });
    return code;
}

PostedCashEntry postCashEntryRow(const CashEntryValues &entry)
{
    Database db(cashFileName());
    Transaction t(db);
    PostedCashEntry posted;
    posted.code = PostCashEntry(db, QString(), entry);
    // Read on the same connection before any further insert, which would replace the value.
    posted.id = db.lastInsertId();
    t.commit();
    return posted;
}

QString PostCashEntry(const CashEntryValues &entry) { return postCashEntryRow(entry).code; }

QString cashFileName() { return u"CA.MDB"_s; }

} // namespace velonix
