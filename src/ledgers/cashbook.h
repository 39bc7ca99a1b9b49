#pragma once

#include "cashentry.h"
#include "database.h"
#include "money.h"
#include "pagedquery.h"

#include <QString>
#include <QVector>

#include <functional>

namespace velonix {

// One stored cash entry as the views list it.
struct CashEntryRow
{
    qint64 id = 0; // the row identity: what a pick keeps, what a delete removes
    QString code; // codigo
    QString date; // A1, ISO
    QString operation; // A2
    QString document; // A3
    QString type; // A4
    Money amount; // A5
    QString description; // A6
    QString group; // A7
};

// What the day view shows of one day: the balance brought forward from every earlier day
// (from 01/01/1980), the day's entries in the order recorded, and its totals.
struct CashDay
{
    Money opening; // sa: credits minus debits up to the day before
    QVector<CashEntryRow> entries; // only "DÉBITO" and "CRÉDITO" entries, by code
    Money debits; // t1
    Money credits; // t2
    Money closing() const { return opening - debits + credits; } // t3
};

// The five listings of the period tab.
enum class CashListing {
    Period, // both operations of a period, by code
    Debits, // the period's debits, by code
    Credits, // the period's credits, by code
    All, // every entry of the book, by code
    Group, // one group's entries of a period, by date
};

struct CashListingRequest
{
    CashListing kind = CashListing::Period;
    QString first; // ISO, both ends included
    QString last;
    QString group; // matched exactly, as typed
    // The highest row identity when the list was made: the list is the rows up to it.
    qint64 listedUpTo = 0;
    // The lowest and highest code value (N) among the period's entries when the list was
    // made; with walkCodes a period is read along the code order between them alone, and
    // otherwise sorted (from the date index where the file has it).
    qint64 lowestCode = 1;
    qint64 highestCode = 0;
    bool walkCodes = false;
    bool sortByDateIndex = false;
};

// A listing as made at one moment: its query, and the totals of the rows it admits.
struct CashListed
{
    PagedQuery query;
    Money debits;
    Money credits;
};

// The cash book's reads and its delete, on CA.MDB (the postings are PostCashEntry's).
namespace CashBook {

    // Sums and differences of amounts that every total can hold; a DbError naming the
    // cash file where one would not fit, never a wrong figure.
    Money sum(Money a, Money b);
    Money difference(Money a, Money b);

    // The first day counted in any opening balance.
    inline constexpr const char16_t *balanceStart = u"1980-01-01";

    CashDay day(const QString &isoDay);
    // Makes a listing of the rows stored now. Its query (for the period grid and the
    // period report) has the columns A1 (ISO date), A2, A3, A4, A6, A7, debit and credit
    // (centavos, Null on the other operation), codigo, ID. Its bound, its totals and what
    // `read` reads through the query before it returns (the grid's first page) come from
    // one read of the file, which no other desk's write enters: grid, totals and paper
    // hold the same entries.
    CashListed list(CashListingRequest request,
        const std::function<void(const PagedQuery &)> &read = {});
    // Removes the entry with this row identity; false when it is gone (nothing removed).
    bool remove(qint64 id);

} // namespace CashBook

} // namespace velonix
