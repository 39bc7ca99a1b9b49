/*
 * Describes the billing lists as paged queries, adds up the open receivables and settles them one
 * at a time. One filter text with its parameters feeds the list, the total and the rows to settle,
 * so all three select by the same conditions. The lists are returned as PagedQuery descriptions,
 * while the total and the rows to settle are read at once. Settling changes the receivable first
 * and posts its cash credit after that, in one transaction over both database files.
 */
#include "billing.h"

#include "accountentry.h"
#include "cashentry.h"
#include "database.h"
#include "numbering.h"

using namespace Qt::StringLiterals;

namespace velonix {

namespace {

const QString kReceivables = u"a16.Mdb"_s;

// The list's rows: open, dated in the period, readable. The period test on ISO text with
// a shape check keeps out dates another tool wrote in another form.
QString where(const BillingSelection &s, Params &params)
{
    // The text begins with the table name, so callers put it straight after FROM. ISO dates
    // compare correctly as text because year, month and day stand in that order.
    QString w = u"a1 WHERE c1 BETWEEN :first AND :last "
                "AND c1 GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]' "
                "AND c2 = 'A receber' AND V12 IS NOT NULL"_s;
    params = { { u":first"_s, s.first.toString(Qt::ISODate) },
               { u":last"_s, s.last.toString(Qt::ISODate) } };
    // The condition and its :client parameter are added together, so the text never names a
    // parameter that is not bound.
    if (!s.allClients) {
        w += u" AND c6 = :client"_s;
        params.append({ u":client"_s, s.client });
    }
    return w;
}

} // namespace

PagedQuery openReceivables(const BillingSelection &selection)
{
    PagedQuery q;
    q.fileName = kReceivables;
    q.from = where(selection, q.params);
    // The order must follow BillingColumn. The client list selects a constant in the place of c2,
    // so that ID stays at RowId in both lists.
    q.columns = { u"c3"_s, u"c13"_s, u"c6"_s, u"c4"_s, u"V12"_s, u"codigo"_s,
                  selection.allClients ? u"c2"_s : u"''"_s, u"ID"_s };
    q.order = { { u"c1"_s }, { u"ID"_s } };
    return q;
}

Money openReceivablesTotal(const BillingSelection &selection)
{
    Params params;
    const QString from = where(selection, params);
    const QString sum = Database(kReceivables).scalar(u"SELECT sum(V12) FROM "_s + from, params);
    // sum() over no rows is NULL, which holds no number, so toLongLong gives 0 and the total is
    // zero.
    return Money::fromCents(sum.toLongLong());
}

QVector<SettleRow> receivablesToSettle(const BillingSelection &selection,
                                       const QSet<QString> *onlyMarked)
{
    Params params;
    const QString from = where(selection, params);
    const RecordSet rs = Database(kReceivables)
                             .query(u"SELECT codigo, c3, c6, V12 FROM %1 ORDER BY c1, ID"_s.arg(from),
                                    params);
    QVector<SettleRow> rows;
    for (int i = 0; i < rs.recordCount(); ++i) {
        const QString code = rs.text(i, u"codigo"_s);
        if (onlyMarked && !onlyMarked->contains(code))
            continue;
        // The amount is read by position: 3 is V12 in the SELECT above, and both must change
        // together.
        rows.append({ code, rs.text(i, u"c3"_s), rs.text(i, u"c6"_s),
                      Money::fromCents(rs.rows().at(i).at(3).toLongLong()) });
    }
    return rows;
}

PagedQuery ordersOfPeriod(const QDate &first, const QDate &last)
{
    PagedQuery q;
    q.fileName = u"atende.Mdb"_s;
    q.from = u"atende WHERE a2 BETWEEN :first AND :last "
             "AND a2 GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]'"_s;
    q.params = { { u":first"_s, first.toString(Qt::ISODate) },
                 { u":last"_s, last.toString(Qt::ISODate) } };
    q.columns = { u"CODIGO"_s, u"a2"_s, u"a6"_s, u"a18"_s, u"a19"_s, u"moto"_s, u"ID"_s };
    // Sorted as numbers, 9 comes before 10, which text order would reverse; ID settles ties.
    q.order = { { numericCodeExpression(u"CODIGO"_s) }, { u"ID"_s } };
    return q;
}

bool settleWithCashCredit(const SettleRow &row, const QDate &day)
{
    Database db(kReceivables);
    db.attach(cashFileName(), u"ca"_s);
    Transaction tx(db);
    const QString iso = day.toString(Qt::ISODate);
    if (!settleReceivable(db, QString(), row.code, iso, row.amount))
        return false;
    PostCashEntry(db, u"ca"_s,
                  { iso, cashCredit(), row.document, QString(), row.amount, row.client,
                    u"Receita Atendimento-Faturamento"_s });
    tx.commit();
    return true;
}

} // namespace velonix
