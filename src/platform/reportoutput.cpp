/*
 * Turns laid-out report pages into drawing commands and sends them to a printer, a PDF file or a
 * preview window. All painting goes through paintReport(): writeReportPdf() hands it a PDF writer,
 * and the preview hands it whatever printer the dialog asks to have painted. A printer has to be
 * given the report's page by prepare() first, because paintReport() only scales millimetres and
 * never sets the paper. Which printers exist is answered by one process-wide Printers object, so a
 * replacement installed there affects every later query.
 */
#include "reportoutput.h"

#include "messages.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QScreen>

using namespace Qt::StringLiterals;

namespace velonix {

namespace {

class SystemPrinters : public Printers
{
protected:
    QStringList installed() override { return QPrinterInfo::availablePrinterNames(); }

    void setUpDefault(QPrinter &printer) override
    {
        QString name = QPrinterInfo::defaultPrinterName();
        // No default is set on this machine, so the first installed printer serves. useDefault()
        // has already checked that there is one; an empty name would make setPrinterName() switch
        // to PDF output.
        if (name.isEmpty())
            name = QPrinterInfo::availablePrinterNames().value(0);
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(name);
    }

    bool ask(QWidget *parent, QPrinter &printer) override
    {
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    }
};

// Borrowed, never deleted here; null means the system's printers.
Printers *g_printers = nullptr;

// Zero margins, because item positions count from the paper's corner and already include the
// report's own margins.
QPageLayout paperLayout(const ReportDocument &doc)
{
    return QPageLayout(doc.pageSize, doc.orientation, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

} // namespace

Printers *Printers::current()
{
    static SystemPrinters system;
    return g_printers ? g_printers : &system;
}

void Printers::install(Printers *impl)
{
    // The previous implementation is not remembered, and the caller keeps ownership: impl must
    // stay alive until another one, or nullptr, is installed.
    g_printers = impl;
}

QString Printers::noPrinterText()
{
    return u"Nenhuma impressora instalada."_s;
}

bool Printers::anyInstalled()
{
    return !current()->installed().isEmpty();
}

// When it returns false the printer has not been touched.
bool Printers::useDefault(QPrinter &printer)
{
    if (!anyInstalled())
        return false;
    current()->setUpDefault(printer);
    return true;
}

bool Printers::choose(QWidget *parent, QPrinter &printer)
{
    return current()->ask(parent, printer);
}

FakePrinters::FakePrinters()
{
    Printers::install(this);
}

FakePrinters::~FakePrinters()
{
    Printers::install(nullptr);
}

void FakePrinters::setUpDefault(QPrinter &printer)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(outputFile);
}

bool FakePrinters::ask(QWidget *, QPrinter &printer)
{
    ++asked;
    // Each call uses up one answer, and the empty check keeps takeFirst() off an empty list. With
    // answers {true, false}, three calls give true, false, false and leave asked at 3.
    const bool ok = !answers.isEmpty() && answers.takeFirst();
    // An accepted choice also redirects the printer to the PDF file, so what is printed next needs
    // no real printer.
    if (ok)
        setUpDefault(printer);
    return ok;
}

void prepare(QPrinter &printer, const ReportDocument &doc)
{
    // Coordinates from the paper's corner: the report keeps its own margins.
    printer.setFullPage(true);
    printer.setPageLayout(paperLayout(doc));
    printer.setDocName(doc.title.isEmpty() ? doc.fileName : doc.title);
}

void paintReport(const ReportDocument &doc, QPagedPaintDevice &device, int copies)
{
    QPainter painter;
    if (!painter.begin(&device))
        throw ReportError(u"A impressão do relatório %1 não pôde começar."_s.arg(doc.fileName));
    // Item positions are in millimetres and 25.4 of them make an inch: at 300 dpi, 10 mm becomes
    // about 118 device units.
    const double sx = device.logicalDpiX() / 25.4;
    const double sy = device.logicalDpiY() / 25.4;
    QPen pen(Qt::black);
    // Lines are 0.2 mm thick at any resolution, about 4.7 units at 600 dpi.
    pen.setWidthF(0.2 * sy);
    painter.setPen(pen);

    QFont font(doc.fontFamily);
    font.setHintingPreference(QFont::PreferNoHinting);
    // No item has this size, so the first text always sets the font and its metrics. After that
    // they are renewed only when size or weight changes, across pages and copies too.
    double fontSize = -1;
    bool fontBold = false;
    double ascent = 0, descent = 0;
    bool first = true;
    // Zero or a negative count still prints once.
    for (int copy = 0; copy < std::max(1, copies); ++copy) {
        for (const ReportPage &page : doc.pages) {
            // The device starts on its first page, so a new one is asked for before every page but
            // that one, also between copies: 3 pages in 2 copies take 5 calls.
            if (!first)
                device.newPage();
            first = false;
            for (const ReportItem &item : page.items) {
                const QRectF r(item.rect.left() * sx, item.rect.top() * sy,
                               item.rect.width() * sx, item.rect.height() * sy);
                if (item.kind == ReportItem::Kind::Rule) {
                    painter.drawLine(r.topLeft(), r.bottomRight());
                    continue;
                }
                if (item.kind == ReportItem::Kind::Box) {
                    painter.drawRect(r);
                    continue;
                }
                if (item.pointSize != fontSize || item.bold != fontBold) {
                    fontSize = item.pointSize;
                    fontBold = item.bold;
                    font.setPointSizeF(fontSize);
                    font.setBold(fontBold);
                    painter.setFont(font);
                    // Measured against the device, so that ascent and descent are in the same
                    // units as the scaled box.
                    const QFontMetricsF fm(font, &device);
                    ascent = fm.ascent();
                    descent = fm.descent();
                }
                // One line at a known place: drawn at its baseline, which spares a
                // text layout per cell (the layout already fitted and measured it).
                double x = r.left();
                // In a box from 100 to 130 mm, a text 12 mm wide starts at 118 mm when
                // right-aligned and at 109 mm when centred.
                if (item.align & Qt::AlignRight)
                    x = r.right() - item.advance * sx;
                else if (item.align & Qt::AlignHCenter)
                    x = r.center().x() - item.advance * sx / 2;
                // Centres the line's height in the box, then goes down by the ascent: top 0,
                // height 60, ascent 30 and descent 10 give a baseline at 40.
                const double baseline = r.top() + (r.height() - ascent - descent) / 2 + ascent;
                painter.drawText(QPointF(x, baseline), item.text);
            }
        }
    }
    if (!painter.end())
        throw ReportError(u"A impressão do relatório %1 não terminou."_s.arg(doc.fileName));
}

void writeReportPdf(const ReportDocument &doc, const QString &path, int copies)
{
    // Data goes to a temporary file until commit(). If painting throws, commit() is never reached
    // and a file already at that path stays as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ReportError(u"O arquivo PDF %1 não pode ser gravado: %2."_s.arg(
            QFileInfo(path).absoluteFilePath(), file.errorString()));
    {
        // The inner block destroys the writer before the file it writes to is committed.
        QPdfWriter writer(&file);
        writer.setPageLayout(paperLayout(doc));
        writer.setTitle(doc.title);
        writer.setCreator(u"Velonix"_s);
        paintReport(doc, writer, copies);
    }
    if (!file.commit())
        throw ReportError(u"O arquivo PDF %1 não pode ser gravado: %2."_s.arg(
            QFileInfo(path).absoluteFilePath(), file.errorString()));
}

// Only a reference to doc is kept, so doc must outlive this object.
PreviewPages::PreviewPages(const ReportDocument &doc, ReportRelayout relayout)
    : m_doc(doc)
    , m_relayout(std::move(relayout))
{
}

// The returned pointer refers to the original report or to m_relaid, so it holds only until a call
// for a different page replaces that layout.
const ReportDocument *PreviewPages::forPage(const QPageLayout &page)
{
    const QPageSize size = page.pageSize();
    const QPageLayout::Orientation orientation = page.orientation();
    if (!size.isValid() || (size.isEquivalentTo(m_doc.pageSize) && orientation == m_doc.orientation)) {
        // Back on its own page: another change is a new one, and said again.
        m_page.reset();
        m_relaid.reset();
        m_error.clear();
        m_errorIsNew = false;
        return &m_doc;
    }
    if (!m_page || !m_page->first.isEquivalentTo(size) || m_page->second != orientation) {
        // Remembered before the attempt, so a failure is remembered too: asking for the same page
        // again returns nullptr without laying out or reporting a second time.
        m_page = std::pair { size, orientation };
        m_relaid.reset();
        m_error.clear();
        m_errorIsNew = false;
        try {
            if (!m_relayout)
                throw ReportError(u"O relatório %1 só pode ser impresso na página para a qual "
                                  "foi feito."_s.arg(m_doc.fileName));
            m_relaid = m_relayout(size, orientation);
        } catch (const ReportError &e) {
            m_error = e.userText();
            m_errorIsNew = true;
        }
    }
    return m_relaid ? &*m_relaid : nullptr;
}

// Reports on the latest forPage() call, so it is to be called after it. Reading clears the flag,
// not the text.
QString PreviewPages::takeNewError()
{
    if (!m_errorIsNew)
        return QString();
    m_errorIsNew = false;
    return m_error;
}

void previewReport(QWidget *parent, const ReportDocument &doc, QPrinter &printer,
                   const ReportRelayout &relayout)
{
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(u"reportPreview"_s);
    dialog.setWindowTitle(doc.title.isEmpty() ? doc.fileName : doc.title);
    // As large as suits a page, within the screen's room (a frame and a title bar
    // taken off), so that its buttons are on a small screen too.
    QSize size(1000, 750);
    // With 1024 x 768 available, the limit is 1008 x 720 and the window becomes 1000 x 720.
    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() - QSize(16, 48));
    dialog.resize(size);
    PreviewPages pages(doc, relayout);
    // The handler runs for each repaint and for the actual print, so both get the same decision
    // from pages. Capturing locals by reference works because exec() blocks until the dialog
    // closes.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&pages, &dialog](QPrinter *target) {
                         const ReportDocument *shown = pages.forPage(target->pageLayout());
                         if (const QString error = pages.takeNewError(); !error.isEmpty())
                             Messages::error(&dialog, error);
                         if (!shown) {
                             // The preview would go on showing the pages it last had,
                             // now on a page they do not fit: it gets one blank page. A
                             // real printer gets nothing at all.
                             if (target->paintEngine()
                                 && target->paintEngine()->type() == QPaintEngine::Picture) {
                                 QPainter blank(target);
                             }
                             return;
                         }
                         // The report keeps its own margins, whatever the set-up says.
                         target->setFullPage(true);
                         // Copies are the printer's business here (its copy count).
                         try {
                             paintReport(*shown, *target, 1);
                         } catch (const ReportError &) {
                             // The preview stays empty; a printer that cannot start
                             // has already said so in its own dialog.
                         }
                     });
    dialog.exec();
}

} // namespace velonix
