#include "accountrecord.h"

#include "batchrepair.h"
#include "numbering.h"

using namespace Qt::StringLiterals;

namespace velonix {

namespace {

    // First, last, previous and next all sort by this one expression; if one of them used another,
    // stepping through the entries could skip or repeat some.
    const QString kCodeOrder = numericCodeExpression(u"codigo"_s);

    std::optional<QString> firstText(const RecordSet &rows)
    {
        // No row gives nothing, which callers can tell apart from a row whose text is empty.
        if (rows.isEmpty())
            return std::nullopt;
        return rows.text(0);
    }

    // The amounts' centavos travel with their texts.
    FieldValues withCentavos(FieldValues values)
    {
        for (const auto &[amount, cents] :
            { std::pair { u"c12"_s, u"V12"_s }, std::pair { u"c16"_s, u"V16"_s } }) {
            // Only amounts present in the values get their centavos, so a partial set of columns
            // stays partial. "1234,50" in c12 adds V12 "123450"; a text that is no amount adds an
            // empty V12.
            const auto it = values.constFind(amount);
            if (it != values.cend())
                values.insert(cents, AccountRecord::centavos(it.value()).toString());
        }
        return values;
    }

} // namespace

void AccountRecord::fillMissingCentavos(Database &db)
{
    // A file made before the index kept the rows to fill gets it once.
    db.ensureIndex(u"a1_V12_missing"_s,
        u"CREATE INDEX IF NOT EXISTS a1_V12_missing ON a1 (ID) WHERE V12 IS NULL"_s);
    const auto fillRow = [&db](const QVector<QVariant> &r) {
        // An amount text that is no amount stays without centavos, left out of the lists.
        const QVariant cents = centavos(r.at(1).toString());
        if (cents.isNull())
            return false;
        const QVariant settled = r.at(3).isNull() ? centavos(r.at(2).toString()) : r.at(3);
        db.exec(u"UPDATE a1 SET V12 = :v, V16 = :s WHERE ID = :id"_s,
            { { u":v"_s, cents }, { u":s"_s, settled }, { u":id"_s, r.at(0) } });
        return true;
    };
    repairInBatches(db, { u"a1"_s, u"ID, c12, c16, V16"_s, { u"V12 IS NULL"_s }, fillRow });
}

AccountRecord::AccountRecord(const AccountLedger &ledger)
    : m_ledger(ledger)
{
}

const QStringList &AccountRecord::dataColumns()
{
    static const QStringList columns = [] {
        QStringList c;
        for (int i = 1; i <= 16; ++i)
            c << u"c%1"_s.arg(i);
        return c;
    }();
    return columns;
}

QVariant AccountRecord::centavos(const QString &amountText)
{
    const std::optional<Money> m = Money::parse(amountText);
    // The invalid value for a text that is no amount becomes NULL in the file, which keeps it
    // apart from a true 0.
    return m ? QVariant(m->cents()) : QVariant();
}

std::optional<AccountEntry> AccountRecord::find(const QString &code) const
{
    // Should several rows carry the code, the one with the lowest ID is taken.
    Database db(m_ledger.fileName);
    const RecordSet r
        = db.query(u"SELECT ID, codigo, %1 FROM a1 WHERE codigo = :c ORDER BY ID LIMIT 1"_s.arg(
                       dataColumns().join(u", "_s)),
            { { u":c"_s, code } });
    if (r.isEmpty())
        return std::nullopt;
    AccountEntry e;
    e.id = r.value(0).toLongLong();
    e.code = r.text(1);
    for (const QString &column : dataColumns())
        e.columns.insert(column, r.text(column));
    return e;
}

int AccountRecord::count() const
{
    // The catalogue is asked first because selecting from a table that does not exist is an SQL
    // error.
    Database db(m_ledger.fileName);
    // A file set up before the file kept its own count is counted row by row.
    if (db.scalar(u"SELECT 1 FROM sqlite_master WHERE name = 'a1_count'"_s).isEmpty())
        return db.scalar(u"SELECT count(*) FROM a1"_s).toInt();
    return db.scalar(u"SELECT n FROM a1_count"_s).toInt();
}

AccountSaveOutcome AccountRecord::save(
    const QString &code, qint64 ownId, const FieldValues &loaded, const FieldValues &now) const
{
    Database db(m_ledger.fileName);
    Transaction t(db);
    AccountSaveOutcome out;
    out.code = code;
    if (!code.isEmpty()) {
        const RecordSet held
            = db.query(u"SELECT ID FROM a1 WHERE codigo = :c"_s, { { u":c"_s, code } });
        if (!held.isEmpty()) {
            const qint64 id = held.value(0).toLongLong();
            if (ownId != 0 && id == ownId) {
                // An emptied settlement date is no change: the stored date stays.
                FieldValues changes = now;
                if (changes.value(u"c15"_s).isEmpty())
                    changes.remove(u"c15"_s);
                updateChangedColumns(
                    db, u"a1"_s, u"ID"_s, id, withCentavos(loaded), withCentavos(changes));
                // A row another tool wrote gets its centavos with any save, changed or not.
                const QVariant cents = centavos(now.value(u"c12"_s));
                if (!cents.isNull())
                    db.exec(u"UPDATE a1 SET V12 = :v WHERE ID = :id AND V12 IS NULL"_s,
                        { { u":v"_s, cents }, { u":id"_s, id } });
                out.id = id;
                t.commit();
                return out;
            }
            // Another desk's entry holds the code: never written over.
            out.code.clear();
            out.result = AccountSaveOutcome::Renumbered;
        }
    }
    if (out.code.isEmpty())
        out.code = nextAccountCode(db);

    const FieldValues row = withCentavos(now);
    QStringList columns { u"codigo"_s };
    Params params { { u":codigo"_s, out.code } };
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        columns << it.key();
        const bool cents = it.key().startsWith(u'V');
        params.append({ u":"_s + it.key(),
            cents ? (it.value().isEmpty() ? QVariant() : QVariant(it.value().toLongLong()))
                  : QVariant(it.value().isNull() ? u""_s : it.value()) });
    }
    db.exec(
        u"INSERT INTO a1 (%1) VALUES (:%2)"_s.arg(columns.join(u", "_s), columns.join(u", :"_s)),
        params);
    out.id = db.lastInsertId();
    t.commit();
    return out;
}

bool AccountRecord::remove(qint64 id) const
{
    // Deleted by row ID, so another entry with the same code stays. False means the row was
    // already gone.
    return Database(m_ledger.fileName)
               .exec(u"DELETE FROM a1 WHERE ID = :id"_s, { { u":id"_s, id } })
        > 0;
}

std::optional<QString> AccountRecord::firstCode() const
{
    return firstText(
        Database(m_ledger.fileName)
            .query(u"SELECT codigo FROM a1 ORDER BY %1, ID LIMIT 1"_s.arg(kCodeOrder)));
}

std::optional<QString> AccountRecord::lastCode() const
{
    // Both keys run backwards, which makes this the exact reverse of firstCode() even among codes
    // of equal value.
    return firstText(
        Database(m_ledger.fileName)
            .query(u"SELECT codigo FROM a1 ORDER BY %1 DESC, ID DESC LIMIT 1"_s.arg(kCodeOrder)));
}

// Take "7" (ID 3), "00007" (ID 9) and "00008" (ID 4). After "7" the first query finds the equal
// value with a higher ID, "00007". After "00007" it finds none, and the second query gives
// "00008". Going back from "00008", both keys descend, so "00007" comes before "7".
std::optional<QString> AccountRecord::neighbourCode(const QString &code, bool after) const
{
    Database db(m_ledger.fileName);
    const RecordSet here
        = db.query(u"SELECT %1, ID FROM a1 WHERE codigo = :c ORDER BY ID LIMIT 1"_s.arg(kCodeOrder),
            { { u":c"_s, code } });
    // A code that is not in the file, such as that of an entry deleted meanwhile, has no place in
    // the order and so no neighbour.
    if (here.isEmpty())
        return std::nullopt;
    const Params p { { u":n"_s, here.value(0) }, { u":id"_s, here.value(1) } };
    // Codes of one numeric value ("7" and "00007") first, in row order; then the nearest
    // value. Two seeks on the numeric index rather than one comparison it cannot serve.
    const QString same = after ? u">"_s : u"<"_s;
    const QString direction = after ? u""_s : u" DESC"_s;
    if (const std::optional<QString> tie = firstText(db.query(
            u"SELECT codigo FROM a1 WHERE %1 = :n AND ID %2 :id ORDER BY ID%3 LIMIT 1"_s.arg(
                kCodeOrder, same, direction),
            p)))
        return tie;
    // This statement has no :id, so it gets its own parameters with the value alone.
    return firstText(
        db.query(u"SELECT codigo FROM a1 WHERE %1 %2 :n ORDER BY %1%3, ID%3 LIMIT 1"_s.arg(
                     kCodeOrder, same, direction),
            { { u":n"_s, here.value(0) } }));
}

std::optional<QString> AccountRecord::previousCode(const QString &code) const
{
    return neighbourCode(code, false);
}

std::optional<QString> AccountRecord::nextCode(const QString &code) const
{
    return neighbourCode(code, true);
}

PagedQuery AccountRecord::listQuery(
    const QString &where, const Params &params, const QString &order) const
{
    PagedQuery q;
    q.fileName = m_ledger.fileName;
    q.columns = { u"c13"_s, u"V12"_s, u"c6"_s, u"c5"_s, u"V16"_s, u"codigo"_s, u"c7"_s, u"ID"_s };
    // An amount that is no amount is left out of lists and totals alike. The list is the
    // entries stored when it was made: a page read later, the total and the report
    // leave out what other desks added since (IDs only grow).
    q.from = u"a1 WHERE "_s + where + u" AND V12 IS NOT NULL AND +ID <= :listed"_s;
    q.params = params;
    Database db(m_ledger.fileName);
    fillMissingCentavos(db);
    q.params.append({ u":listed"_s, db.scalar(u"SELECT coalesce(max(ID), 0) FROM a1"_s) });
    q.order = { { order }, { u"ID"_s } };
    return q;
}

PagedQuery AccountRecord::openOn(const QString &isoDay) const
{
    PagedQuery q = listQuery(
        u"c2 = :s AND c1 = :d"_s, { { u":s"_s, m_ledger.openWord }, { u":d"_s, isoDay } }, u"c1"_s);
    // The load list shows the entry date in its first column.
    q.columns[0] = u"c1"_s;
    return q;
}

PagedQuery AccountRecord::search(const AccountSearch &s) const
{
    // ISO dates sort as text in calendar order, and BETWEEN includes both end days. An entry
    // without a due date is not found once a first day is given, since empty text sorts before any
    // date.
    QString where = u"c2 = :s AND c13 BETWEEN :d1 AND :d2"_s;
    Params params { { u":s"_s, s.status }, { u":d1"_s, s.first }, { u":d2"_s, s.last } };
    if (s.kind != AccountSearch::Period) {
        where = (s.kind == AccountSearch::Name ? u"c6 = :t AND "_s : u"c7 = :t AND "_s) + where;
        // Bound only when the condition names :t; a search by period alone has no such parameter.
        params.append({ u":t"_s, s.text });
    }
    return listQuery(where, params, u"c13"_s);
}

Money AccountRecord::total(const PagedQuery &query) const
{
    // Summed in whole centavos, so nothing is rounded. With no matching rows the sum is NULL,
    // which converts to 0.
    return Money::fromCents(Database(m_ledger.fileName)
                                .scalar(u"SELECT sum(V12) FROM "_s + query.from, query.params)
                                .toLongLong());
}

RecordSet AccountRecord::rows(const PagedQuery &query) const
{
    QStringList order;
    // The keys keep their order: the first one sorts, the later ones only decide between equal
    // rows.
    for (const SortKey &k : query.order)
        order << k.expression;
    return Database(m_ledger.fileName)
        .query(u"SELECT %1 FROM %2 ORDER BY %3"_s.arg(
                   query.columns.join(u", "_s), query.from, order.join(u", "_s)),
            query.params);
}

} // namespace velonix
