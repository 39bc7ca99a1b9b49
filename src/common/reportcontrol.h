#pragma once

#include "database.h"
#include "reportlayout.h"
#include "reportoutput.h"
#include "textprinter.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class QWidget;

namespace velonix {

// A window's report control: which report file, over which rows, with which
// parameters, how many copies, and the print action. The rows are read from a data
// file through the data layer, narrowed by typed conditions, or handed over in
// memory. Values reach the report only as values: nothing typed is ever read as a
// formula or pasted into a query. Where the report goes (preview, printer, PDF
// folder) is one setting for every window.
//
//     ReportControl report(this);
//     report.setDataFile(u"M1.mdb"_s);
//     report.setReportFile(u"rela1.rpt"_s);
//     report.print();
class ReportControl
{
public:
    explicit ReportControl(QWidget *window = nullptr);

    // A report file of the program folder ("rela1.rpt"), its name matched ignoring case.
    void setReportFile(const QString &name);

    // Rows from the table the report file names, in a data file of the program folder
    // named as the system names it ("M1.mdb"); its password comes from the settings.
    void setDataFile(const QString &fileName);
    // Rows handed over by the window; `source` names them in messages.
    void setRows(const QString &source, const QStringList &columns,
                 QVector<QVector<QVariant>> rows);
    void setRows(const QString &source, const RecordSet &rows);

    // The report's parameters by name or number ("nome", 1); printed as given.
    void setParameter(const QString &name, const QString &value);
    void setParameter(int number, const QString &value);

    // Conditions on the rows of the data file, all of which a row must meet. Text
    // equals text ignoring letter case, as every query of the system compares; a
    // date range is inclusive and reads the stored ISO dates (yyyy-mm-dd).
    void selectEquals(const QString &field, const QVariant &value);
    void selectBetween(const QString &field, const QDate &first, const QDate &last);
    void clearSelection();

    void setCopies(int copies);
    // Show the printer choice first when the report goes to the printer (Cancel there
    // prints nothing, the printer or file chosen is used). A report going to a PDF
    // or to the preview is not asked about: the preview asks when it prints.
    void setAskPrinter(bool ask);
    // The printer a window's own printer choice picked beforehand, by name: the
    // report goes there (and the preview prints there) instead of the default
    // printer. Empty: the default printer.
    void setPrinterName(const QString &name) { m_printerName = name; }

    // The print action: lays the report out and sends it where the settings say.
    // Any failure (missing report or data file, a field the data lacks, no printer)
    // is shown in a message box naming the file; returns false and prints nothing.
    bool print();

    // The pages as they would print, without printing them. Throws ReportError or
    // DbError.
    ReportDocument layOut() const;

    // The PDF file the last print wrote, when the reports go to PDF.
    QString lastPdfFile() const { return m_lastPdf; }

    // The destination setting. Throws ReportError when it holds something else.
    static ReportDestination destination();

private:
    struct Condition
    {
        QString field;
        QVariant value;
        QVariant last;          // set for a range
        bool range = false;
    };

    // What a layout is made of: the report file, its rows, its parameters.
    struct Source
    {
        ReportDefinition definition;
        ReportTable table;
        ReportContext context;
    };
    Source readSource() const;
    ReportTable readDataFile(const ReportDefinition &def) const;
    QString nextPdfPath(const ReportDocument &doc) const;

    QWidget *m_window;
    QString m_reportFile;
    QString m_dataFile;
    bool m_rowsGiven = false;
    ReportTable m_rows;
    QVector<std::pair<QString, QString>> m_parameters;
    QVector<Condition> m_selection;
    int m_copies = 1;
    bool m_askPrinter = false;
    QString m_printerName;
    QString m_lastPdf;
};

// The ticket printer as the settings name it, for the order ticket's TextPrinter.
TextPrinter::Output ticketPrinterOutput();

} // namespace velonix
