#pragma once

#include "money.h"
#include "pagedquery.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <QVector>

namespace velonix {

// What the billing window lists: the receivables still "A receber" whose entry date lies
// in the period (both days included), of one client — its name compared exactly, as
// stored — or of every client. Receivables whose date or amount cannot be read are left
// out of the list and of its total, and counted.
struct BillingSelection
{
    QDate first;
    QDate last;
    QString client;       // used unless allClients
    bool allClients = false;
};

// The list's columns, in order: document number (the order), due date, client, courier,
// amount in centavos, the receivable's row identity (for the mark), status (period list
// only), ID.
enum BillingColumn { Document, DueDate, Client, Courier, Amount, Mark, Status, RowId };

// One listed receivable as the list showed it: its row, its amount, and a fingerprint of
// what the settle must find unchanged (entry date, status, document, client, amount).
struct ListedReceivable
{
    qint64 rowId = 0;
    Money amount;
    quint64 fingerprint = 0;
};

// What a list showed when it was made: the highest row identity of the file at that
// moment (rows stored later are no part of it), its rows in list order and their total,
// and how many open receivables of its scope were left out because their entry date or
// amount cannot be read.
struct ReceivablesListing
{
    qint64 upTo = 0;
    QVector<ListedReceivable> rows;
    Money total;
    int unreadable = 0;
};
ReceivablesListing listReceivables(const BillingSelection &selection);
// The grid's query over that listing: the selection, bounded by the listing's upTo.
PagedQuery openReceivables(const BillingSelection &selection, qint64 upTo);

// The service orders whose date lies in the period (both days included), whatever their
// status or payment, in numeric order of their number: number, date, client, courier,
// client value, billing-side courier value, ID. Orders whose date cannot be read are
// outside every period.
enum OrderColumn { OrderNumber, OrderDate, OrderClient, OrderCourier, ClientValue, CourierValue,
                   OrderRowId };
// The grid's query and its number of rows, counted once over the date index: the list
// walks the numbers' index between the period's lowest and highest number, so that no
// page sorts the period again.
struct PeriodOrders
{
    PagedQuery query;
    int count = 0;
};
PeriodOrders ordersOfPeriod(const QDate &first, const QDate &last);

// The same count and bounds gathered a slice at a time along the date index, each slice
// its own finished statement of a few thousand orders, so that a year of them never holds
// the window for long.
class PeriodOrdersReader
{
public:
    PeriodOrdersReader(const QDate &first, const QDate &last);
    // Reads the next slice; true once every order of the period is read. Throws DbError.
    bool step();
    // The grid's query and count; only once step() said true.
    PeriodOrders result() const;

private:
    Params m_params;
    QString m_afterDate;
    qint64 m_afterId = 0;
    bool m_done = false;
    int m_count = 0;
    qint64 m_low = 1;
    qint64 m_high = 0;
};

// What became of one listed receivable at the settle.
enum class SettleOutcome {
    Settled,        // "Recebida" at the listed amount, with its cash credit
    Gone,           // deleted since it was listed
    AlreadySettled, // no longer "A receber": another desk settled it
    AmountChanged,  // its amount is not the one listed
    Changed,        // its date, document or client is not the one listed
};

// Settles one listed receivable ("Recebida", the day, the listed amount) and adds its cash
// credit, both in one transaction across a16.Mdb and CA.MDB, only while the row is still
// open and as it was listed; otherwise nothing is written, no credit either, and the
// outcome says why. Throws DbError, and nothing is written.
SettleOutcome settleListed(const ListedReceivable &row, const QDate &day);

} // namespace velonix
