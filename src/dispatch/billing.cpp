#include "billing.h"

#include "accountentry.h"
#include "cashentry.h"
#include "database.h"
#include "numbering.h"

#include <algorithm>
#include <functional>
#include <string>

using namespace Qt::StringLiterals;

namespace velonix {

namespace {

const QString kReceivables = u"a16.Mdb"_s;
const QString kIsoShape = u"'[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]'"_s;

// The list's rows: open, dated in the period, readable, stored by the time of listing.
// The period test on ISO text with a shape check keeps out dates another tool wrote in
// another form.
QString where(const BillingSelection &s, qint64 upTo, Params &params)
{
    QString w = u"a1 WHERE c1 BETWEEN :first AND :last AND c1 GLOB %1 "
                "AND c2 = 'A receber' AND V12 IS NOT NULL AND ID <= :upTo"_s.arg(kIsoShape);
    params = { { u":first"_s, s.first.toString(Qt::ISODate) },
               { u":last"_s, s.last.toString(Qt::ISODate) },
               { u":upTo"_s, upTo } };
    if (!s.allClients) {
        w += u" AND c6 = :client"_s;
        params.append({ u":client"_s, s.client });
    }
    return w;
}

// Over the columns c1, c2, c3, c6 from `first` on and the amount's centavos: the settle
// finds a row as listed exactly when its fingerprint is the listed one. Whether the date
// (the first of them) is "yyyy-mm-dd" in shape, as the grid's query tests it with GLOB,
// is read from the same stored bytes, so that a year's listing makes no text of its
// dates.
struct Fingerprint
{
    quint64 value = 0;
    bool isoDate = false;
};

Fingerprint fingerprintOf(const RowReader &row, int first, const QVariant &cents)
{
    // One buffer for a whole listing's rows.
    thread_local std::string key;
    key.clear();
    row.appendKey(key, first);
    Fingerprint f;
    // A text of ten bytes: its type, its size, then the bytes themselves.
    constexpr std::size_t head = 1 + sizeof(int);
    if (key.size() == head + 10) {
        f.isoDate = true;
        for (std::size_t i = 0; i < 10; ++i) {
            const char c = key[head + i];
            if (i == 4 || i == 7 ? c != '-' : (c < '0' || c > '9'))
                f.isoDate = false;
        }
    }
    for (int c = first + 1; c < first + 4; ++c)
        row.appendKey(key, c);
    const qint64 amount = cents.isNull() ? -1 : cents.toLongLong();
    key.push_back(cents.isNull() ? 'n' : 'i');
    key.append(reinterpret_cast<const char *>(&amount), sizeof amount);
    f.value = quint64(std::hash<std::string>()(key));
    return f;
}

// A file set up before the list's own index was kept gets it at its first listing: without
// it each listed row is a visit to the table. A file locked by another desk is listed
// without it this time.
void ensureListIndex(const Database &db)
{
    db.ensureIndex(u"a1_open"_s, u"CREATE INDEX IF NOT EXISTS a1_open ON a1 (c2, c1, ID, V12, c3, c6)"_s);
}

} // namespace

ReceivablesListing listReceivables(const BillingSelection &selection)
{
    ReceivablesListing listing;
    const Database db(kReceivables);
    ensureListIndex(db);
    listing.upTo = db.scalar(u"SELECT max(ID) FROM a1"_s).toLongLong();
    // One walk of the period's open rows: those the list shows, at their amounts, and the
    // count of those it cannot show (no amount, or a date of another form).
    Params params { { u":first"_s, selection.first.toString(Qt::ISODate) },
                    { u":last"_s, selection.last.toString(Qt::ISODate) },
                    { u":upTo"_s, listing.upTo } };
    QString scope = u"c2 = 'A receber' AND ID <= :upTo"_s;
    if (!selection.allClients) {
        scope += u" AND c6 = :client"_s;
        params.append({ u":client"_s, selection.client });
    }
    qint64 total = 0;
    int unreadable = 0;
    db.forEachRow(u"SELECT ID, c1, c2, c3, c6, V12 FROM a1 WHERE c1 BETWEEN :first AND :last "
                  "AND %1 ORDER BY c1, ID"_s.arg(scope),
                  params, [&](const RowReader &r) {
                      const QVariant cents = r.value(5);
                      const Fingerprint f = fingerprintOf(r, 1, cents);
                      if (cents.isNull() || !f.isoDate) {
                          ++unreadable;
                          return true;
                      }
                      listing.rows.append({ r.value(0).toLongLong(),
                                            Money::fromCents(cents.toLongLong()),
                                            f.value });
                      total += cents.toLongLong();
                      return true;
                  });
    listing.total = Money::fromCents(total);

    // Anywhere, a date that is no date cannot be placed in any period. Such dates are looked
    // for where the program's own are not, in text order (before "1900", between the years
    // 1999 and 2000, from "2100"), so that the count never walks the years of dates the
    // program wrote; a day-first date ("03/12/2026") always lies there.
    const auto count = [&](const QString &range) {
        return u"(SELECT count(*) FROM a1 WHERE %1 AND %2 AND c1 NOT GLOB %3 "
               "AND c1 NOT BETWEEN :first AND :last)"_s.arg(scope, range, kIsoShape);
    };
    const QString sql = u"SELECT "_s + count(u"c1 < '1900'"_s) + u" + "_s
        + count(u"c1 >= '19:' AND c1 < '2000'"_s) + u" + "_s + count(u"c1 >= '2100'"_s);
    listing.unreadable = unreadable + db.scalar(sql, params).toInt();
    return listing;
}

PagedQuery openReceivables(const BillingSelection &selection, qint64 upTo)
{
    PagedQuery q;
    q.fileName = kReceivables;
    q.from = where(selection, upTo, q.params);
    q.columns = { u"c3"_s, u"c13"_s, u"c6"_s, u"c4"_s, u"V12"_s, u"ID AS mark"_s,
                  selection.allClients ? u"c2"_s : u"''"_s, u"ID"_s };
    q.order = { { u"c1"_s }, { u"ID"_s } };
    return q;
}

namespace {

// Orders read by one slice of the period's count: a few milliseconds of row visits.
constexpr int kOrdersSlice = 8000;

} // namespace

PeriodOrdersReader::PeriodOrdersReader(const QDate &first, const QDate &last)
    : m_params { { u":first"_s, first.toString(Qt::ISODate) },
                 { u":last"_s, last.toString(Qt::ISODate) } }
{
}

bool PeriodOrdersReader::step()
{
    if (m_done)
        return true;
    const Database db(u"atende.Mdb"_s);
    Params params = m_params;
    params.append({ u":n"_s, kOrdersSlice });
    // The slice: the next orders of the period in the date index's order, after the last
    // one the slice before read.
    // A later slice seeks the index at the last date read: a row value alone would be
    // tested on every row from the period's first day, each slice longer than the last.
    QString range = u"a2 BETWEEN :first AND :last"_s;
    if (m_afterId > 0) {
        range = u"a2 BETWEEN :afterDate AND :last AND (a2, ID) > (:afterDate, :afterId)"_s;
        params.append({ u":afterDate"_s, m_afterDate });
        params.append({ u":afterId"_s, m_afterId });
    }
    const QString slice = u"FROM atende WHERE %1 AND a2 GLOB %2 ORDER BY a2, ID LIMIT :n"_s.arg(
        range, kIsoShape);
    const RecordSet bounds = db.query(
        u"SELECT count(*), min(n), max(n) FROM (SELECT %1 AS n %2)"_s.arg(
            numericCodeExpression(u"CODIGO"_s), slice),
        params);
    const int n = bounds.value(0).toInt();
    if (n > 0) {
        const qint64 low = bounds.value(1).toLongLong();
        const qint64 high = bounds.value(2).toLongLong();
        m_low = m_count == 0 ? low : std::min(m_low, low);
        m_high = m_count == 0 ? high : std::max(m_high, high);
        m_count += n;
    }
    if (n < kOrdersSlice) {
        m_done = true;
        return true;
    }
    // Where the next slice begins: the last row of this one, read from the index alone.
    const RecordSet last = db.query(
        u"SELECT a2, ID FROM (SELECT a2, ID %1) ORDER BY a2 DESC, ID DESC LIMIT 1"_s.arg(slice),
        params);
    m_afterDate = last.text(0);
    m_afterId = last.value(1).toLongLong();
    return false;
}

PeriodOrders PeriodOrdersReader::result() const
{
    PeriodOrders orders;
    orders.count = m_count;
    PagedQuery &q = orders.query;
    q.fileName = u"atende.Mdb"_s;
    const QString number = numericCodeExpression(u"CODIGO"_s);
    q.params = m_params;
    q.params.append({ u":low"_s, m_low });
    q.params.append({ u":high"_s, m_high });
    // "+a2": the numbers' index, not the date's, serves the walk in number order; an
    // order numbered in the range but dated outside the period is passed over.
    q.from = u"atende WHERE %1 BETWEEN :low AND :high AND +a2 BETWEEN :first AND :last "
             "AND a2 GLOB %2"_s.arg(number, kIsoShape);
    q.columns = { u"CODIGO"_s, u"a2"_s, u"a6"_s, u"a18"_s, u"a19"_s, u"moto"_s, u"ID"_s };
    // The number alone, so that its index serves each page's start; two rows of one
    // number (a hand-typed "7" beside "0000007") follow each other in the index.
    q.order = { { number } };
    return orders;
}

PeriodOrders ordersOfPeriod(const QDate &first, const QDate &last)
{
    PeriodOrdersReader reader(first, last);
    while (!reader.step()) {
    }
    return reader.result();
}

SettleOutcome settleListed(const ListedReceivable &row, const QDate &day)
{
    Database db(kReceivables);
    db.attach(cashFileName(), u"ca"_s);
    Transaction tx(db);
    // Read under the write lock: what is compared here is what gets settled.
    bool found = false;
    quint64 fingerprint = 0;
    QString status, document, client, code;
    QVariant cents;
    db.forEachRow(u"SELECT c1, c2, c3, c6, V12, codigo FROM a1 WHERE ID = :id"_s,
                  { { u":id"_s, row.rowId } }, [&](const RowReader &r) {
                      found = true;
                      cents = r.value(4);
                      fingerprint = fingerprintOf(r, 0, cents).value;
                      status = r.text(1);
                      document = r.text(2);
                      client = r.text(3);
                      code = r.text(5);
                      return false;
                  });
    if (!found)
        return SettleOutcome::Gone;
    if (status != u"A receber"_s)
        return SettleOutcome::AlreadySettled;
    if (cents.isNull() || cents.toLongLong() != row.amount.cents())
        return SettleOutcome::AmountChanged;
    if (fingerprint != row.fingerprint)
        return SettleOutcome::Changed;
    const QString iso = day.toString(Qt::ISODate);
    if (!settleReceivable(db, QString(), code, iso, row.amount))
        return SettleOutcome::AlreadySettled;
    PostCashEntry(db, u"ca"_s,
                  { iso, cashCredit(), document, QString(), row.amount, client,
                    u"Receita Atendimento-Faturamento"_s });
    tx.commit();
    return SettleOutcome::Settled;
}

} // namespace velonix
