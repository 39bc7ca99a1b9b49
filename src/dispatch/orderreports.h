#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace velonix {

// The four order reports of the report window: what they select by and which report
// file prints them. The status report without a status lists every order.
enum class OrderReportKind { Courier, Client, Status, AnyStatus, Payment };

struct OrderReportRequest
{
    OrderReportKind kind = OrderReportKind::Courier;
    QString value;  // the courier, client, status or payment mode chosen; compared
                    // ignoring letter case, as every query of the system does
    QDate first;    // the period, both days included
    QDate last;
};

// The rows of one report, in order of date and then as stored, each carrying the
// period (DI, DF, "dd/mm/yyyy") and the value chosen (MOTO) besides the order's
// columns CODIGO, a1, ST, a2 .. a22; the courier report adds the courier's value ve
// (the order's VE) and the billing side's vMOTO (the order's moto). The date a2 is a
// QDate and the amounts (a19, ve, vMOTO) centavos; everything else is text as stored.
// An order whose date is no date lies outside every period. An order with a stored
// amount that is no amount is left out of the rows and named in leftOut, so that one
// bad row never stops the report of all the others.
struct OrderReportRows
{
    QStringList columns;
    QVector<QVector<QVariant>> rows;
    // "0000008: valor do cliente \"vinte reais\"", one per order left out, in report order.
    QStringList leftOut;
    // More orders than a report takes: no rows are given.
    bool tooMany = false;
};

// The most orders one report prints (about a thousand pages). The window opens on a
// period of years; over a busy office's million orders a report of them all would
// fill the memory before a page came out.
constexpr int maxOrderReportRows = 50000;

// One query over the date index of atende.Mdb: the period and the value are its
// conditions, so a month's report reads that month alone. With `fields`, only those
// columns (named ignoring case) are in the rows. Beyond `limit` orders the rows are
// left out and tooMany is set. Throws DbError.
OrderReportRows orderReportRows(const OrderReportRequest &request,
                                const QStringList &fields = {},
                                int limit = maxOrderReportRows);

// The message naming the orders a report left out.
QString leftOutOrdersText(const QStringList &leftOut);

// "O período tem mais de 50.000 atendimentos para este relatório; escolha um período
// menor."
QString tooManyOrdersText();

// The fields the report file of a kind reads; empty when the file cannot be read (its
// print then says why).
QStringList orderReportFields(OrderReportKind kind);

// The report file of each kind: rela3.rpt, rela4.rpt, rela5.rpt, rela5x.rpt.
QString orderReportFile(OrderReportKind kind);

class ReportControl;

// The report control set up for one report: the rows in memory, the report file,
// and as parameters the period (DI, DF), the value chosen (MOTO) and, for rela5.rpt,
// what that value is (TIPO: "Status" or "Recebimento"), so that the headings print
// even over no row.
void setUpOrderReport(ReportControl &report, const OrderReportRequest &request,
                      OrderReportRows rows);

} // namespace velonix
