#pragma once

#include "batchrepair.h"
#include "pagedquery.h"
#include "rowchanges.h"

#include <QDate>
#include <QString>

#include <optional>

namespace velonix {

// The folded keys the order file keeps beside the client name (a6 -> K6), the courier
// (a18 -> K18) and the status (ST -> KST), so that the list's filters are index range
// reads. Adds the key of each of those columns that `values` holds.
FieldValues withOrderSearchKeys(FieldValues values);

// A folded key column and the text column it is made from.
struct KeyedColumn
{
    QString column;
    QString key;
};
// Writes the keys that rows stored by another tool lack (an empty key: the program
// writes at least the separator), `batch` rows per short transaction so that another
// desk's write never waits long (see repairInBatches); each key column needs an index on
// (key, ID) that finds its empty keys. Returns how many rows were filled. With nothing
// missing it is one read of those indexes.
qint64 fillMissingKeys(const QString &file, const QString &table,
                       const QVector<KeyedColumn> &keys, int batch = 2000,
                       RepairProgress progress = {});
// The same for the order file's keys, with a progress window where it takes more than a
// moment.
qint64 fillMissingOrderKeys();

// Moving through the stored orders in the numeric order of their numbers ("9999999"
// before "10000000"); each answer is one indexed read of atende.Mdb.
std::optional<QString> firstOrderCode();
std::optional<QString> lastOrderCode();
// The number before `code`; nothing when `code` is the first or no longer stored.
std::optional<QString> previousOrderCode(const QString &code);
// The number after `code`; nothing when it is the last; the lowest number when `code`
// is no longer stored (another desk deleted it).
std::optional<QString> nextOrderCode(const QString &code);

// What the order list shows, each as a query read a page at a time.
enum class OrderFilter {
    Client,  // a6 begins with the text, by client name
    Courier, // a18 begins with the text, by courier
    Status,  // ST begins with the text, by status
    Number,  // CODIGO begins with the text, by number
};
// Every order, in the order stored.
PagedQuery allOrders();
// The orders dated from `first` to `last`, both included.
PagedQuery ordersInPeriod(const QDate &first, const QDate &last);
// The orders whose column begins with `typed` as plain text (no character of it is a
// wildcard), ignoring letter case, accented letters too; every order for an empty text.
PagedQuery filteredOrders(OrderFilter filter, const QString &typed);
// How many orders the period holds, counted by the engine over the date index.
qint64 ordersInPeriodCount(const QDate &first, const QDate &last);

} // namespace velonix
