/*
 * Checks what becomes of a laid-out report when it is written to PDF or shown in a preview. The
 * PDF tests write the small report from amounts() with writeReportPdf(), and two of them read it
 * back through the external program pdftotext, as words with their boxes. They then compare edges,
 * middles and page counts. The preview test needs no PDF: it asks PreviewPages for several papers
 * and checks which layout, or which error, comes back. The PDF files go to one temporary folder
 * shared by the tests, so each test uses a file name of its own.
 */
#include "reportdefinition.h"
#include "reportlayout.h"
#include "reportoutput.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace velonix;

namespace {

struct Word
{
    QString text;
    double left, right;
    int page;
};

// Every word of a PDF with its box, as poppler reads it back.
QVector<Word> pdfWords(const QString &path)
{
    // The last argument, a dash, sends the result to standard output. If the program cannot be
    // started or fails, the list is empty, and the tests that read words back then fail on their
    // own checks.
    QProcess p;
    p.start(u"pdftotext"_s, { u"-bbox"_s, path, u"-"_s });
    if (!p.waitForFinished() || p.exitCode() != 0)
        return {};
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression page(u"<page |<word xMin=\"([\\d.]+)\" yMin=\"[\\d.]+\" "
                                         "xMax=\"([\\d.]+)\" yMax=\"[\\d.]+\">([^<]*)</word>"_s);
    QVector<Word> words;
    int pageNo = 0;
    // Page starts and words match in document order, so a word belongs to the last page start
    // counted before it. Page numbers begin at 1. Entities in the text are not decoded.
    for (auto it = page.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(u"<page"_s))
            ++pageNo;
        else
            words.push_back({ m.captured(3), m.captured(1).toDouble(), m.captured(2).toDouble(),
                              pageNo });
    }
    return words;
}

// The amounts add up to 100 + 123450 + 9000000 = 9123550 centavos, so the total prints as
// 91.235,50. The texts in the centred column differ in length on purpose, for the check of their
// middles.
ReportDocument amounts()
{
    const ReportDefinition def = ReportDefinition::parse(uR"({
        "columns": [
            { "caption": "Conta", "field": "N", "width": 40 },
            { "caption": "Valor", "field": "V", "width": 40, "align": "right", "format": "money" },
            { "caption": "Meio", "field": "M", "width": 40, "align": "center" } ],
        "totals": { "text": "Total", "sum": ["V"] } })"_s.toUtf8(),
                                                         u"valores.rpt"_s);
    const ReportTable t { u"teste"_s,
                          { u"N"_s, u"V"_s, u"M"_s },
                          { { u"um"_s, qint64(100), u"x"_s },
                            { u"dois"_s, qint64(123450), u"xxxxxxxx"_s },
                            { u"três"_s, qint64(9000000), u"xxxx"_s } } };
    return layOutReport(def, t);
}

} // namespace

class tst_ReportOutput : public QObject
{
    Q_OBJECT

private slots:
    void alignedTextLandsWhereItBelongs();
    void copiesRepeatTheReport();
    void unwritablePdfIsReported();
    void previewPagesFollowThePage();

private:
    QTemporaryDir m_dir;
};

void tst_ReportOutput::alignedTextLandsWhereItBelongs()
{
    const QString path = m_dir.filePath(u"valores.pdf"_s);
    writeReportPdf(amounts(), path);
    const QVector<Word> words = pdfWords(path);
    QVERIFY(!words.isEmpty());

    const auto find = [&](const QString &text) {
        for (const Word &w : words) {
            if (w.text == text)
                return w;
        }
        // A text that is not found gets edges of -1 and page 0, so the comparisons with a real
        // edge fail.
        return Word { text, -1, -1, 0 };
    };
    // Amounts share their right edge, the total's included.
    const double edge = find(u"1,00"_s).right;
    QVERIFY(edge > 0);
    for (const QString &amount : { u"1.234,50"_s, u"90.000,00"_s, u"91.235,50"_s })
        QVERIFY2(qAbs(find(amount).right - edge) < 0.5, qPrintable(amount));
    // Centred texts share their middle.
    const Word narrow = find(u"x"_s);
    const Word wide = find(u"xxxxxxxx"_s);
    // The eight letters must really be wider than the one. Boxes of equal width would share a
    // middle under left alignment too, and prove nothing about centring.
    QVERIFY(wide.right - wide.left > 3 * (narrow.right - narrow.left));
    // Left plus right is twice the middle, so a difference below 1.0 means middles less than 0.5
    // apart.
    QVERIFY(qAbs((narrow.left + narrow.right) - (wide.left + wide.right)) < 1.0);
}

void tst_ReportOutput::copiesRepeatTheReport()
{
    const QString path = m_dir.filePath(u"copias.pdf"_s);
    writeReportPdf(amounts(), path, 2);
    int pages = 0;
    int totals = 0;
    for (const Word &w : pdfWords(path)) {
        pages = std::max(pages, w.page);
        // The comparison adds 1 for a match. The word stands once in the report, so two copies
        // must give two.
        totals += w.text == u"Total"_s;
    }
    QCOMPARE(pages, 2);
    QCOMPARE(totals, 2);
}

void tst_ReportOutput::unwritablePdfIsReported()
{
    // The folder nao-existe is not created, so the file cannot be opened for writing.
    const QString path = m_dir.filePath(u"nao-existe/valores.pdf"_s);
    try {
        writeReportPdf(amounts(), path);
        QFAIL("a PDF that cannot be written must be reported");
    } catch (const ReportError &e) {
        QVERIFY2(e.userText().contains(path), qPrintable(e.userText()));
    }
    QVERIFY(!QFile::exists(path));
}

// A portrait report turned to landscape in the preview is laid out for the wider
// page; back on its own page it is the report as laid out, and a page too narrow
// for its columns shows nothing, with the reason given once.
void tst_ReportOutput::previewPagesFollowThePage()
{
    const ReportDefinition def = ReportDefinition::parse(uR"({
        "page": { "orientation": "portrait", "margins": [10, 10, 10, 10] },
        "columns": [ { "caption": "Conta", "field": "N", "width": 120 },
                     { "caption": "Meio", "field": "M", "width": 60 } ],
        "footer": { "right": "Página {page}/{pages}" } })"_s.toUtf8(),
                                                         u"contas.rpt"_s);
    ReportTable table { u"teste"_s, { u"N"_s, u"M"_s }, {} };
    for (int i = 0; i < 60; ++i)
        table.rows.push_back({ u"conta %1"_s.arg(i), u"x"_s });
    const ReportDocument doc = layOutReport(def, table);
    // Changes a copy of the definition, so def keeps its own page. A ReportError for columns that
    // do not fit leaves through this function, and PreviewPages has to turn it into the text that
    // takeNewError() returns.
    const auto relayout = [&](const QPageSize &size, QPageLayout::Orientation orientation) {
        ReportDefinition onPage = def;
        onPage.pageSize = size;
        onPage.orientation = orientation;
        return layOutReport(onPage, table);
    };
    // forPage() hands back the address of doc itself for the report's own page, so doc has to
    // outlive this object, as do the def and table that relayout refers to.
    PreviewPages pages(doc, relayout);
    const auto page = [](QPageSize::PageSizeId id, QPageLayout::Orientation o) {
        return QPageLayout(QPageSize(id), o, QMarginsF());
    };

    const ReportDocument *landscape = pages.forPage(page(QPageSize::A4, QPageLayout::Landscape));
    // The null test comes first because the lines below read through the pointer.
    QVERIFY(landscape && landscape != &doc);
    QCOMPARE(landscape->orientation, QPageLayout::Landscape);
    QVERIFY(landscape->pages.size() > doc.pages.size()); // a shorter page holds fewer rows
    // Both markers take the same number, as on the last of 3 pages: Página 3/3. The numbering must
    // follow the new layout, not the old one.
    QVERIFY(landscape->pages.last().lines().join(u'\n').contains(
        u"Página %1/%1"_s.arg(landscape->pages.size())));
    QCOMPARE(pages.takeNewError(), QString());

    QCOMPARE(pages.forPage(page(QPageSize::A4, QPageLayout::Portrait)), &doc);

    // A5 is 148 mm wide and the margins take 20, which leaves 128 mm for columns of 120 + 60 = 180
    // mm.
    QCOMPARE(pages.forPage(page(QPageSize::A5, QPageLayout::Portrait)), nullptr);
    const QString error = pages.takeNewError();
    QVERIFY2(error.startsWith(u"O relatório contas.rpt não pode ser impresso: as colunas somam "
                              "180,0 mm"_s),
             qPrintable(error));
    // Asking again for the same page still gives nothing, but the error has been taken and must
    // not come up a second time.
    QCOMPARE(pages.forPage(page(QPageSize::A5, QPageLayout::Portrait)), nullptr);
    QCOMPARE(pages.takeNewError(), QString());
}

QTEST_MAIN(tst_ReportOutput)

#include "tst_reportoutput.moc"
