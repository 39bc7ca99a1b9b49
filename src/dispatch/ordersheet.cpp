/*
 * Prints an order in two forms: an A4 sheet through a report file, and a ticket sent line by line
 * to a text printer. The sheet takes its data from the database: printOrderSheet reads the company
 * record and the order row afresh, and setUpOrderSheet hands that single row to the report in
 * memory. The ticket takes the screen values it is given, reads only the company from file, and
 * has orderTicketLines lay them out. Both run their work inside guarded and return a flag that
 * only the final printing step sets.
 */
#include "ordersheet.h"

#include "guard.h"
#include "headofficerecord.h"
#include "messages.h"
#include "reportcontrol.h"
#include "serviceorder.h"
#include "textprinter.h"

using namespace Qt::StringLiterals;

namespace velonix {

namespace {

    // 47 hyphens, drawn between the blocks of the ticket. The text lines are neither cut nor
    // wrapped to this width here.
    const QString rule = QString(47, u'-');

} // namespace

QString orderNotSavedText()
{
    return u"Primeiro grave o antendimento para depois imprimir."_s;
}

QString orderSheetReport(bool twoCopies)
{
    return twoCopies ? u"ATENDE1.rpt"_s : u"ATENDE.rpt"_s;
}

QString orderSheetHeading(const QString &companyName, const QString &companyPhone)
{
    return companyName + u"  Tel: "_s + companyPhone;
}

void setUpOrderSheet(ReportControl &report, const ServiceOrder &order,
                     const HeadOfficeRecord &company, bool twoCopies)
{
    // Names and values are appended in the same pass, so the n-th column names the n-th value of
    // the one row given to setRows.
    QStringList columns;
    QVector<QVariant> row;
    for (auto it = order.values.cbegin(); it != order.values.cend(); ++it) {
        columns << it.key();
        row << it.value();
    }
    report.setRows(u"atende.Mdb"_s, columns, { row });
    report.setReportFile(orderSheetReport(twoCopies));
    report.setParameter(u"NOME"_s, orderSheetHeading(company.e1, company.e2));
    report.setCopies(twoCopies ? 2 : 1);
}

bool printOrderSheet(QWidget *window, const QString &code, qint64 rowId, bool twoCopies)
{
    if (code.isEmpty()) {
        Messages::info(window, orderNotSavedText());
        return false;
    }
    // Only report.print() sets this, so leaving the lambda early, as for an order deleted
    // meanwhile, still returns false.
    bool printed = false;
    guarded(window, [&] {
        const HeadOfficeRecord company = HeadOfficeRecord::load();
        // The row the window loaded, as it stands now; by its number when the window
        // has no row of its own.
        const ServiceOrderRepository orders;
        const std::optional<ServiceOrder> order
            = rowId != 0 ? orders.findRow(rowId) : orders.find(code);
        if (!order) {
            Messages::info(window, u"Este atendimento não existe mais: foi excluído em outro "
                                   "computador."_s);
            return;
        }
        ReportControl report(window);
        setUpOrderSheet(report, *order, company, twoCopies);
        printed = report.print();
    });
    return printed;
}

QStringList orderTicketLines(const OrderTicketData &t)
{
    const auto v = [&t](QStringView column) { return t.screen.value(column.toString()); };
    QStringList lines {
        u" "_s,
        u" "_s,
        rule,
        u" "_s + t.companyName,
        u" Telefone: "_s + t.companyPhone,
        rule,
        u" Nro: "_s + v(u"CODIGO") + u" Data: "_s + t.printedAt.date().toString(u"dd/MM/yyyy"_s)
            + u" Hora: "_s + t.printedAt.time().toString(u"HH:mm"_s),
        rule,
        u" Cliente: "_s + v(u"a6"),
        u" Telefone: "_s + v(u"a4"),
        u" "_s + v(u"a7"),
        rule,
        u" ORIGEM"_s,
        u" "_s + v(u"a9") + u"  "_s + v(u"a10"),
        u" Tel:"_s + v(u"a11") + u"  "_s + v(u"a12"),
        rule,
        u" DESTINO"_s,
        u" "_s + v(u"a13") + u"  "_s + v(u"a14"),
        u" Tel:"_s + v(u"a15") + u"  "_s + v(u"a16"),
        rule,
        u" "_s + v(u"a21"),
        u"  Com retorno: "_s + v(u"a22"),
        u"  Entregador: "_s + v(u"a18"),
        u"  Valor: "_s + v(u"a19"),
    };
    // The list above holds 24 lines; these five blanks bring it to 29 and leave paper between the
    // amount and the cut.
    for (int i = 0; i < 5; ++i)
        lines << u" "_s;
    return lines;
}

QByteArray orderTicketCut()
{
    // The hex escape ends at the "i", which is no hex digit, so the bytes are ESC, "i", CR, LF. A
    // letter from a to f in that place would be read as part of the escape.
    return QByteArray("\x1bi\r\n");
}

bool printOrderTicket(QWidget *window, const FieldValues &screen)
{
    bool printed = false;
    guarded(window, [&] {
        OrderTicketData ticket;
        ticket.screen = screen;
        // Taken once, so that the date and the hour on the ticket belong to the same moment even
        // around midnight.
        ticket.printedAt = QDateTime::currentDateTime();
        // Read before anything is printed: an unreadable company file leaves no half
        // ticket in the printer.
        const HeadOfficeRecord company = HeadOfficeRecord::load();
        ticket.companyName = company.e1;
        ticket.companyPhone = company.e2;

        TextPrinter printer(ticketPrinterOutput());
        printer.setFontName(u"Draft"_s);
        printer.setBold(true);
        printer.setFontSize(9);
        const QStringList lines = orderTicketLines(ticket);
        for (const QString &line : lines)
            printer.print(line);
        // Bold off before the cut, so that the printer is not left bold for what follows.
        printer.setBold(false);
        printer.printRaw(orderTicketCut());
        printed = printer.endDoc(window);
    });
    return printed;
}

} // namespace velonix
