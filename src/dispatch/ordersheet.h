#pragma once

#include "rowchanges.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

class QWidget;

namespace velonix {

// The A4 order sheet of a stored order: ATENDE.rpt, or ATENDE1.rpt in two copies
// ("Em 2 Vias"), under the company's name and telephone. It prints the row as it is
// stored at that moment (another desk's change included), never what the window
// shows unsaved. An order without a number is refused with the system's text; an
// order another desk deleted meanwhile, a missing report file, an unreadable A1.Mdb
// or no printer each give a message. Returns true when the sheet went out.
bool printOrderSheet(QWidget *window, const QString &code, qint64 rowId, bool twoCopies);

class ReportControl;
struct HeadOfficeRecord;
struct ServiceOrder;

// The report file of the sheet by the "Em 2 Vias" box.
QString orderSheetReport(bool twoCopies);
// The report control set up for the sheet of a stored order: its row in memory,
// the report file, the company line as the parameter NOME, the copies.
void setUpOrderSheet(ReportControl &report, const ServiceOrder &order,
                     const HeadOfficeRecord &company, bool twoCopies);

// "Primeiro grave o antendimento para depois imprimir."
QString orderNotSavedText();

// The company line over the sheet: the name, two blanks, "Tel: " and the telephone.
QString orderSheetHeading(const QString &companyName, const QString &companyPhone);

// The ticket as the window's boxes hold it at the moment of printing: the order's
// columns by name (CODIGO, a4, A6 as a6, ...; a19 as the box shows it).
struct OrderTicketData
{
    FieldValues screen;
    QString companyName;
    QString companyPhone;
    QDateTime printedAt;
};

// Lines 1 to 29 of the ticket, without their line ends; the cut follows them.
QStringList orderTicketLines(const OrderTicketData &ticket);
// The receipt printer's paper cut that ends the ticket, with its line end.
QByteArray orderTicketCut();

// Prints the ticket of the screen values (as orderTicketLines lays them out) in the
// font "Draft", bold, size 9, on the ticket printer the settings name (the default
// printer when none). The company comes from A1.Mdb now; any failure is a message
// and nothing is printed. Returns true when the ticket went out.
bool printOrderTicket(QWidget *window, const FieldValues &screen);

} // namespace velonix
