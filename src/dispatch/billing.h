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
// out of the list and of its total.
struct BillingSelection
{
    QDate first;
    QDate last;
    QString client;       // used unless allClients
    bool allClients = false;
};

// The list's columns, in order: document number (the order), due date, client, courier,
// amount in centavos, the receivable's code (for the mark), status (period list only), ID.
enum BillingColumn { Document, DueDate, Client, Courier, Amount, Mark, Status, RowId };
PagedQuery openReceivables(const BillingSelection &selection);
// The sum of the list's amounts, added up by the database.
Money openReceivablesTotal(const BillingSelection &selection);

// The service orders whose date lies in the period (both days included), whatever their
// status or payment, in numeric order of their number: number, date, client, courier,
// client value, billing-side courier value, ID. Orders whose date cannot be read are
// outside every period.
enum OrderColumn { OrderNumber, OrderDate, OrderClient, OrderCourier, ClientValue, CourierValue,
                   OrderRowId };
PagedQuery ordersOfPeriod(const QDate &first, const QDate &last);

// One receivable as the settle takes it.
struct SettleRow
{
    QString code;     // the receivable's own code: only it is settled
    QString document; // c3, the order number, for the cash credit
    QString client;   // c6
    Money amount;
};
// The rows of the list (every one, or those whose code is marked), in list order.
QVector<SettleRow> receivablesToSettle(const BillingSelection &selection,
                                       const QSet<QString> *onlyMarked = nullptr);

// Settles one receivable ("Recebida", today, its amount) and adds its cash credit, both
// in one transaction across a16.Mdb and CA.MDB. The receivable changes only while it is
// still "A receber": false when another desk settled it meanwhile (or it is gone), and
// then nothing was written, no credit either. Throws DbError, and nothing is written.
bool settleWithCashCredit(const SettleRow &row, const QDate &day);

} // namespace velonix
