#include "cashbook.h"

#include "batchrepair.h"
#include "numbering.h"

#include <QDate>

using namespace Qt::StringLiterals;

namespace velonix {

namespace {

    const QString kCodeOrder = numericCodeExpression(u"codigo"_s);
    // The entries stored when the list was made (IDs only grow): its later pages, its
    // report and its totals leave out what other desks added since. The plus keeps the
    // engine on the list's own index rather than a walk of the row identities.
    const QString kListed = u"+ID <= :listed"_s;

    // A file set up before it kept the codes' integer value (N) lists by the expression.
    bool keepsCodeValue(const Database &db) { return db.hasIndex(u"cada_N"_s); }

    // Walking the code index costs every row between a period's lowest and highest code;
    // sorting the period costs all its rows at every page and count statement. Entries
    // recorded out of their day's turn (a late entry for an old day) can spread a short
    // period's codes over years of others: such a period is sorted, unless it holds so
    // many rows that each sort would outlast an idle slice.
    bool walksCodes(qint64 rows, qint64 lowest, qint64 highest)
    {
        constexpr qint64 sortedAtMost = 50000;
        return highest - lowest < 2 * rows + PagedModel::pageSize || rows > sortedAtMost;
    }

    // The operation words as SQL literals: program constants, never typed text.
    QString literal(const QString &word) { return u"'"_s + word + u"'"_s; }

    QString bothWords()
    {
        return u"A2 IN (%1, %2)"_s.arg(literal(cashDebit()), literal(cashCredit()));
    }

    // The amount of a row under the debit or the credit heading, Null under the other.
    QString amountUnder(const QString &word)
    {
        return u"CASE WHEN A2 = %1 THEN A5 END"_s.arg(literal(word));
    }

    // The filter of a listing after FROM, with its bound values. The operation words are
    // compared exactly; any other word is neither listed nor counted. A period listed in
    // code order walks the code index between the period's lowest and highest code,
    // dates and operation read from the index itself: each page and each count statement
    // starts where the last stopped (the date index would have every statement sort the
    // whole period again). The plus keeps the engine off the date index.
    std::pair<QString, Params> listingFilter(const CashListingRequest &r)
    {
        const QString period = r.walkCodes
            ? u"N >= :n1 AND N <= :n2 AND +A1 BETWEEN :d1 AND :d2 AND "_s
            : u"A1 BETWEEN :d1 AND :d2 AND "_s;
        QString where;
        switch (r.kind) {
        case CashListing::Period:
            where = period + bothWords();
            break;
        case CashListing::Debits:
            where = period + u"A2 = "_s + literal(cashDebit());
            break;
        case CashListing::Credits:
            where = period + u"A2 = "_s + literal(cashCredit());
            break;
        case CashListing::All:
            // The file holds no other operation word: every row is listed, and the count
            // and the pages in code order come from their indexes.
            return { u"cada WHERE "_s + kListed, { { u":listed"_s, r.listedUpTo } } };
        case CashListing::Group:
            // By date within one group: the group index serves that order.
            where = u"A7 = :group AND A1 BETWEEN :d1 AND :d2 AND "_s + bothWords();
            break;
        }
        Params params { { u":d1"_s, r.first }, { u":d2"_s, r.last },
            { u":listed"_s, r.listedUpTo } };
        if (r.kind == CashListing::Group)
            params.append({ u":group"_s, r.group });
        else if (r.walkCodes)
            params.append({ { u":n1"_s, r.lowestCode }, { u":n2"_s, r.highestCode } });
        // A period that is sorted is read from the date index, never walked in code order
        // from each page start to the end of the book.
        const QString table = r.sortByDateIndex ? u"cada INDEXED BY cada_A1"_s : u"cada"_s;
        return { table + u" WHERE "_s + where + u" AND "_s + kListed, params };
    }

    const QString kTooLarge = u"os valores somados passam do maior total que o caixa pode guardar."_s;

    // A sum the engine read: an integer, or the sign of a total that no longer fitted one
    // (a file that carried on in floating point).
    Money centsOf(const QVariant &v)
    {
        if (v.typeId() == QMetaType::Double)
            throw DbError(cashFileName(), kTooLarge);
        return Money::fromCents(v.toLongLong());
    }

    // The debits and credits of the days from `first` to `last`, from the file's day totals
    // (one row a day); a file set up before it kept them sums its entries.
    std::pair<Money, Money> dayTotals(const Database &db, const QString &first, const QString &last)
    {
        const Params range { { u":d1"_s, first }, { u":d2"_s, last } };
        RecordSet r;
        if (db.scalar(u"SELECT 1 FROM sqlite_master WHERE name = 'cada_day'"_s).isEmpty())
            r = db.query(u"SELECT sum(%1), sum(%2) FROM cada WHERE A1 BETWEEN :d1 AND :d2"_s.arg(
                             amountUnder(cashDebit()), amountUnder(cashCredit())),
                range);
        else
            r = db.query(
                u"SELECT sum(DE), sum(CR) FROM cada_day WHERE A1 BETWEEN :d1 AND :d2"_s, range);
        return { centsOf(r.value(0)), centsOf(r.value(1)) };
    }

    QVector<SortKey> listingOrder(CashListing kind, bool codeValue)
    {
        if (kind == CashListing::Group)
            return { { u"A1"_s }, { u"ID"_s } };
        return { { codeValue ? u"N"_s : kCodeOrder }, { u"ID"_s } };
    }

} // namespace

namespace CashBook {

    // Money's own checked arithmetic, its overflow said as the cash file's error.
    Money sum(Money a, Money b)
    {
        try {
            return a + b;
        } catch (const MoneyOverflow &) {
            throw DbError(cashFileName(), kTooLarge);
        }
    }

    Money difference(Money a, Money b)
    {
        try {
            return a - b;
        } catch (const MoneyOverflow &) {
            throw DbError(cashFileName(), kTooLarge);
        }
    }

    CashDay day(const QString &isoDay)
    {
        CashDay d;
        const QDate date = QDate::fromString(isoDay, Qt::ISODate);
        if (!date.isValid())
            throw DbError(cashFileName(), u"data inválida (%1)."_s.arg(isoDay));
        Database db(cashFileName());
        const QString before = date.addDays(-1).toString(Qt::ISODate);
        const auto [debits, credits] = dayTotals(db, QString::fromUtf16(balanceStart), before);
        d.opening = difference(credits, debits);

        const RecordSet rows
            = db.query(u"SELECT ID, codigo, A1, A2, A3, A4, A5, A6, A7 FROM cada WHERE A1 = :d "
                       "AND %1 ORDER BY %2, ID"_s.arg(bothWords(), kCodeOrder),
                { { u":d"_s, isoDay } });
        for (const auto &r : rows.rows()) {
            CashEntryRow e { r[0].toLongLong(), r[1].toString(), r[2].toString(), r[3].toString(),
                r[4].toString(), r[5].toString(), Money::fromCents(r[6].toLongLong()),
                r[7].toString(), r[8].toString() };
            Money &total = e.operation == cashDebit() ? d.debits : d.credits;
            total = sum(total, e.amount);
            d.entries << e;
        }
        // The closing balance must fit as well, before anything shows the day.
        sum(difference(d.opening, d.debits), d.credits);
        return d;
    }

    CashListed list(CashListingRequest request, const std::function<void(const PagedQuery &)> &read)
    {
        Database db(cashFileName());
        const bool codeValue = keepsCodeValue(db);
        // The file gives every row its N as it is written; a row that still lacks one (the
        // column emptied by hand) would list before all others: it gets it back first,
        // before the read below, which writes nothing.
        if (codeValue)
            repairInBatches(db, { u"cada"_s, u"ID"_s, { u"N IS NULL"_s },
                                  [&db](const QVector<QVariant> &row) {
                                      db.exec(u"UPDATE cada SET N = CAST(codigo AS INTEGER) "
                                              "WHERE ID = :id"_s, { { u":id"_s, row.at(0) } });
                                      return true;
                                  } });

        // One read transaction: from its first read until it ends no other desk's write
        // can commit, so an entry posted meanwhile is in none of the bound, the totals and
        // the first page. The pages read later leave it out by the bound.
        db.exec(u"BEGIN"_s);
        struct EndRead
        {
            const Database &db;
            ~EndRead()
            {
                // Ending a read writes nothing and cannot wait for a lock.
                try {
                    db.exec(u"COMMIT"_s);
                } catch (const DbError &) {
                }
            }
        } endRead { db };

        request.listedUpTo = db.scalar(u"SELECT coalesce(max(ID), 0) FROM cada"_s).toLongLong();
        if (codeValue && request.kind != CashListing::All && request.kind != CashListing::Group) {
            const RecordSet span = db.query(
                u"SELECT count(*), coalesce(min(N), 1), coalesce(max(N), 0) FROM cada "
                "WHERE A1 BETWEEN :d1 AND :d2"_s,
                { { u":d1"_s, request.first }, { u":d2"_s, request.last } });
            request.lowestCode = span.value(1).toLongLong();
            request.highestCode = span.value(2).toLongLong();
            request.walkCodes = walksCodes(
                span.value(0).toLongLong(), request.lowestCode, request.highestCode);
            request.sortByDateIndex = !request.walkCodes && db.hasIndex(u"cada_A1"_s);
        }

        CashListed listed;
        const auto [from, params] = listingFilter(request);
        PagedQuery &q = listed.query;
        q.fileName = cashFileName();
        q.columns = { u"A1"_s, u"A2"_s, u"A3"_s, u"A4"_s, u"A6"_s, u"A7"_s,
            amountUnder(cashDebit()) + u" AS DE"_s, amountUnder(cashCredit()) + u" AS CR"_s,
            u"codigo"_s, u"ID"_s };
        q.from = from;
        q.params = params;
        q.order = listingOrder(request.kind, codeValue);

        switch (request.kind) {
        case CashListing::Period:
            std::tie(listed.debits, listed.credits) = dayTotals(db, request.first, request.last);
            break;
        case CashListing::Debits:
            listed.debits = dayTotals(db, request.first, request.last).first;
            break;
        case CashListing::Credits:
            listed.credits = dayTotals(db, request.first, request.last).second;
            break;
        case CashListing::All:
            // Every day: ISO dates sort between these two.
            std::tie(listed.debits, listed.credits)
                = dayTotals(db, u"0000-00-00"_s, u"9999-99-99"_s);
            break;
        case CashListing::Group: {
            const RecordSet r = db.query(u"SELECT sum(%1), sum(%2) FROM %3"_s.arg(
                                             amountUnder(cashDebit()), amountUnder(cashCredit()), from),
                params);
            listed.debits = centsOf(r.value(0));
            listed.credits = centsOf(r.value(1));
            break;
        }
        }
        if (read)
            read(listed.query);
        return listed;
    }

    bool remove(qint64 id)
    {
        Database db(cashFileName());
        return db.exec(u"DELETE FROM cada WHERE ID = :id"_s, { { u":id"_s, id } }) > 0;
    }

} // namespace CashBook

} // namespace velonix
