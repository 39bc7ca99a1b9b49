#pragma once

#include "reportlayout.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <optional>

class QPagedPaintDevice;
class QPrinter;
class QWidget;

namespace velonix {

// Where a report goes: a print-preview window the user can print from, straight to
// the printer, or into a PDF file.
enum class ReportDestination { Preview, Printer, Pdf };

// The printers of this machine as reports and the ticket reach them. With no printer
// installed Qt would quietly turn a printer into a PDF writer without a file, so
// every print asks here first. Tests install a FakePrinters.
class Printers
{
public:
    virtual ~Printers() = default;

    // "Nenhuma impressora instalada."
    static QString noPrinterText();
    static bool anyInstalled();
    // Sets `printer` up for the default printer; false when none is installed.
    static bool useDefault(QPrinter &printer);
    // The printer choice (QPrintDialog) on `printer`; false on Cancel.
    static bool choose(QWidget *parent, QPrinter &printer);

    // The active implementation; nullptr restores the real printers.
    static void install(Printers *impl);

protected:
    virtual QStringList installed() = 0;
    virtual void setUpDefault(QPrinter &printer) = 0;
    virtual bool ask(QWidget *parent, QPrinter &printer) = 0;

private:
    static Printers *current();
};

// Test double: printers by name (none by default); the printer choice answers from
// a script (Cancel once it runs out); what is printed goes as PDF into outputFile.
class FakePrinters : public Printers
{
public:
    FakePrinters();
    ~FakePrinters() override;

    QStringList names;
    QString outputFile;
    QVector<bool> answers;
    int asked = 0;

protected:
    QStringList installed() override { return names; }
    void setUpDefault(QPrinter &printer) override;
    bool ask(QWidget *parent, QPrinter &printer) override;
};

// Paints laid-out pages onto a printer or PDF writer that is already set up with
// the report's page size (see prepare()). `copies` repeats the whole report; a real
// printer makes its copies itself (QPrinter::setCopyCount).
void paintReport(const ReportDocument &doc, QPagedPaintDevice &device, int copies = 1);

// Gives a printer the report's paper, orientation and full-page coordinates.
void prepare(QPrinter &printer, const ReportDocument &doc);

// Writes the report as a PDF file; the file appears only when it is complete.
// Throws ReportError when it cannot be written.
void writeReportPdf(const ReportDocument &doc, const QString &path, int copies = 1);

// A report laid out for another paper or orientation (throws ReportError when its
// columns do not fit there).
using ReportRelayout = std::function<ReportDocument(const QPageSize &, QPageLayout::Orientation)>;

// The pages a print preview shows and prints once its page set-up may have changed
// the paper or the orientation: the report as laid out while the page is its own,
// laid out again for any other page, and nothing where it does not fit (printing a
// landscape list on a portrait page would cut columns off).
class PreviewPages
{
public:
    PreviewPages(const ReportDocument &doc, ReportRelayout relayout);

    // The pages for that page, or nullptr when the report cannot be printed on it.
    const ReportDocument *forPage(const QPageLayout &page);
    // Why the last page asked for cannot take the report, once for each page asked
    // for: empty when it can, or when it has already been said.
    QString takeNewError();

private:
    const ReportDocument &m_doc;
    ReportRelayout m_relayout;
    std::optional<std::pair<QPageSize, QPageLayout::Orientation>> m_page; // the last other page
    std::optional<ReportDocument> m_relaid;
    QString m_error;
    bool m_errorIsNew = false;
};

// Opens the print-preview window (modal) on a prepared printer. A change of page in
// its set-up lays the report out again through `relayout`; where the report does not
// fit that page the message says so and nothing is shown or printed.
void previewReport(QWidget *parent, const ReportDocument &doc, QPrinter &printer,
                   const ReportRelayout &relayout = {});

} // namespace velonix
