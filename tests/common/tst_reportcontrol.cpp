/*
 * Runs ReportControl from stored rows to finished output and checks three results: the page model
 * that layOut() returns, the text drawn into the PDF, and the messages shown to the user. Rows
 * reach the report either through a data file named with setDataFile() or directly through
 * setRows(). Where print() sends the report depends on the stored setting report/destination;
 * init() sets it to the PDF folder, and tests of the printer or the preview change it before they
 * print. The preview is modal, so its tests queue their steps on a zero timer before calling
 * print(). The PDF checks need the pdftotext program to be startable.
 */
#include "database.h"
#include "goldenfile.h"
#include "messages.h"
#include "programfolder.h"
#include "reportcontrol.h"
#include "settings.h"
#include "testfolder.h"

#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace velonix;
using Band = ReportItem::Band;

namespace {

// One row of the courier register, filled by position in the tests' brace lists. All the members
// are QString, so changing their order would still compile but would put test values into other
// columns.
struct Courier
{
    QString code, status, cpf, nick, name, phone, position, password;
};

// Stores all the couriers in one transaction; an empty list just commits nothing. The columns are
// named one by one in the INSERT, so the struct's order and the table's order need not agree.
void addCouriers(const QVector<Courier> &couriers)
{
    // The register stores an empty field as the empty text, never as Null.
    const auto text = [](const QString &s) { return s.isNull() ? u""_s : s; };
    // The reports below name this file "M1.mdb" and still find these rows, so the tests also rely
    // on the name being matched without regard to letter case.
    Database db(u"M1.Mdb"_s);
    Transaction t(db);
    for (const Courier &c : couriers)
        db.exec(u"INSERT INTO B1 (CODIGO, C1, C3, C4, C5, C8, C25, C30) "
                "VALUES (:k, :s, :cpf, :n4, :n5, :t, :p, :pw)"_s,
                { { u":k"_s, text(c.code) }, { u":s"_s, text(c.status) },
                  { u":cpf"_s, text(c.cpf) }, { u":n4"_s, text(c.nick) },
                  { u":n5"_s, text(c.name) }, { u":t"_s, text(c.phone) },
                  { u":p"_s, text(c.position) }, { u":pw"_s, text(c.password) } });
    // The rows must be committed here, because the tests read the register right after this call.
    t.commit();
}

// The courier register's report button, as the courier window does it.
bool printCourierList()
{
    // No destination is given here: print() takes it from the settings, so a test must set
    // report/destination before calling. The result is print()'s own, false when nothing could be
    // printed.
    ReportControl report;
    report.setDataFile(u"M1.mdb"_s);
    report.setReportFile(u"rela1.rpt"_s);
    return report.print();
}

// The PDF's text: "-layout" keeps each page's lines as they stand, "-raw" gives the
// texts in the order they were drawn, so that the lines of one wrapped text follow
// each other whatever stands beside them.
QString pdfToText(const QString &path, const QString &mode)
{
    QProcess p;
    // The last argument "-" makes pdftotext write to its standard output, which is read below,
    // instead of creating a text file beside the PDF.
    p.start(u"pdftotext"_s, { mode, path, u"-"_s });
    // A program that cannot start, a run past the wait's time limit and a failing exit code all
    // end in an empty text. The callers then fail on their page count or on the text they look
    // for.
    if (!p.waitForFinished() || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The PDF's text, one entry per page.
QStringList pdfPages(const QString &path)
{
    // pdftotext ends a page with a form feed, so a one-page file splits into the page and an empty
    // rest. Only that one rest is dropped: a blank last page of the report still counts, and two
    // pages stay two. An empty text from a failed run gives no pages at all.
    QStringList pages = pdfToText(path, u"-layout"_s).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QStringList pdfsIn(const QString &folder)
{
    // These are bare file names, so callers join them with the folder again. A folder that does
    // not exist gives an empty list too, which is what the tests expecting no PDF rely on.
    return QDir(folder).entryList({ u"*.pdf"_s }, QDir::Files);
}

// Replaces a report file in the program folder, or creates it. The file is closed when the
// function returns, so the text is on disk before a report reads it.
void writeReport(const QString &name, const QString &json)
{
    QFile f(programFile(name));
    // QVERIFY leaves just this helper on failure; the calling test is marked as failed but runs
    // on.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(json.toUtf8());
}

} // namespace

// QtTest runs init() and cleanup() around each data row, not just around each function, so rows
// share neither files nor recorded messages.
class tst_ReportControl : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void courierListToPdf_data();
    void courierListToPdf();
    void courierListToPrinter();
    void courierListToPreview();
    void previewOnAPageTheReportDoesNotFit();
    void printerChoiceCancelPrintsNothing_data();
    void printerChoiceCancelPrintsNothing();
    void noPrinterInstalled();
    void failuresNameTheFile_data();
    void failuresNameTheFile();
    void selectionMatchesLiterally_data();
    void selectionMatchesLiterally();
    void selectionByDateRange();
    void moneyTextsSumExactly();
    void parametersArePlainValues();
    void recordLayoutsPrintLongTextsWhole_data();
    void recordLayoutsPrintLongTextsWhole();

private:
    // Usable between init() and cleanup() only, since m_folder is null outside them.
    QString pdfFolder() const { return m_folder->file(u"pdf"_s); }
    std::unique_ptr<TestFolder> m_folder;
    // Collects the messages print() shows, so that tests can compare their text and number without
    // a dialog waiting for an answer.
    std::unique_ptr<ScriptedMessages> m_messages;
};

void tst_ReportControl::init()
{
    // The folder comes first: pdfFolder() below reads m_folder and would use a null pointer
    // otherwise.
    m_folder = std::make_unique<TestFolder>();
    m_folder->setUp();
    // The default for the tests. Those for the printer and the preview overwrite it in their own
    // body, and the next init() puts it back.
    Settings::setValue(u"report/destination"_s, u"pdf"_s);
    Settings::setValue(u"report/pdfFolder"_s, pdfFolder());
    m_messages = std::make_unique<ScriptedMessages>();
}

void tst_ReportControl::cleanup()
{
    // Taken down in the reverse order of init().
    m_messages.reset();
    m_folder.reset();
    // A test that leaves a preview or another window open fails here under the window's object
    // name, instead of disturbing the test after it.
    for (const QWidget *w : QApplication::topLevelWidgets())
        QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
}

void tst_ReportControl::courierListToPdf_data()
{
    // The number of couriers stored besides the three fixed ones: with 0 the list must fit one
    // page, with 150 it holds 153 couriers and must break.
    QTest::addColumn<int>("extraCouriers");
    QTest::newRow("one page") << 0;
    QTest::newRow("several pages") << 150;
}

void tst_ReportControl::courierListToPdf()
{
    QFETCH(int, extraCouriers);
    // First start put the report file in the program folder.
    QVERIFY(QFile::exists(programFile(u"rela1.rpt"_s)));
    // The rows are stored in the reverse of their name order, so the order checked below can only
    // come from sorting. Between them they bring a full CPF, an empty one and a short one, a name
    // that begins with a small letter, and passwords that must not be printed.
    addCouriers({
        { u"00001"_s, u"ATIVO"_s, u"12345678909"_s, u"Zeca"_s, u"José Zé Carvalho"_s,
          u"(11)3333-4444"_s, u"A caminho"_s, u"segredo-do-zeca"_s },
        { u"00002"_s, u"INATIVO"_s, u""_s, u"Bia"_s, u"Beatriz Araújo"_s, u""_s, u"Livre"_s,
          u"senha-da-bia"_s },
        { u"00003"_s, u"ATIVO"_s, u"1234"_s, u"Ana"_s, u"ana Órfão"_s, u"9999-0000"_s,
          u"Faltou"_s, QString() },
    });
    QVector<Courier> more;
    // Codes run from 00010 up to 00159 and so never meet the fixed 00001 to 00003. The names begin
    // with X, which sorts them behind the fixed three and leaves those on the first page.
    for (int i = 0; i < extraCouriers; ++i)
        more.push_back({ u"%1"_s.arg(i + 10, 5, 10, QChar(u'0')), u"ATIVO"_s, QString(), u"M%1"_s.arg(i),
                         u"Xavier %1"_s.arg(i, 3, 10, QChar(u'0')), QString(), u"Livre"_s, QString() });
    addCouriers(more);

    QVERIFY(printCourierList());
    const QStringList files = pdfsIn(pdfFolder());
    QCOMPARE(files.size(), 1);
    const QString pdf = QDir(pdfFolder()).filePath(files.first());
    // A PDF is announced by exactly one message that gives its full path.
    QCOMPARE(m_messages->shown(), QStringList { u"Relatório gravado em\n%1."_s.arg(pdf) });

    // A second control lays out the same data without printing, which gives the page count that
    // the PDF has to match.
    ReportControl report;
    report.setDataFile(u"M1.mdb"_s);
    report.setReportFile(u"rela1.rpt"_s);
    const int pageCount = int(report.layOut().pages.size());
    // Compares two truth values: more than one page exactly when extra couriers were stored.
    QCOMPARE(pageCount > 1, extraCouriers > 0);

    const QStringList pages = pdfPages(pdf);
    QCOMPARE(pages.size(), pageCount);
    const QString first = pages.first();
    QVERIFY2(first.contains(u"Relação de Entregadores"_s), qPrintable(first));
    // Sorted by name, letter case ignored; the CPF formatted, a short one as stored.
    const qsizetype ana = first.indexOf(u"ana Órfão"_s);
    const qsizetype bia = first.indexOf(u"Beatriz Araújo"_s);
    const qsizetype ze = first.indexOf(u"José Zé Carvalho"_s);
    // indexOf() gives -1 for a missing name. As ana must be above 0 and each next position above
    // the one before, the chain also proves that all three were found.
    QVERIFY(ana > 0 && bia > ana && ze > bia);
    QVERIFY(first.contains(u"123.456.789-09"_s));
    QVERIFY(first.contains(u"(11)3333-4444"_s));
    QVERIFY(first.contains(u"INATIVO"_s) && first.contains(u"A caminho"_s));
    // The column heading and the page number are repeated on every page; the second part of the
    // number is the total, so the last of three pages reads 3/3.
    for (int p = 0; p < pages.size(); ++p) {
        QVERIFY2(pages.at(p).contains(u"Código"_s), qPrintable(pages.at(p)));
        QVERIFY(pages.at(p).contains(u"Página %1/%2"_s.arg(p + 1).arg(pages.size())));
    }
    const QString all = pages.join(u'\n');
    // The total counts rows over all pages: 3 + 150 = 153 in the longer run.
    QVERIFY(all.contains(u"Total de entregadores: %1"_s.arg(3 + extraCouriers)));
    // The last extra courier is "Xavier 149", the end of the sorted list. Finding it shows that
    // the last page was filled as well.
    if (extraCouriers > 0)
        QVERIFY(all.contains(u"Xavier %1"_s.arg(extraCouriers - 1, 3, 10, QChar(u'0'))));
    // The first two rows carry passwords in C30, and neither may reach the paper.
    QVERIFY(!all.contains(u"segredo"_s) && !all.contains(u"senha"_s));
}

void tst_ReportControl::courierListToPrinter()
{
    addCouriers({ { u"00001"_s, u"ATIVO"_s, QString(), u"Zeca"_s, u"José Carvalho"_s, QString(),
                    u"Livre"_s, QString() } });
    Settings::setValue(u"report/destination"_s, u"printer"_s);
    // Must stay in scope while the report prints: print() finds the printer names given here, and
    // the job is written to outputFile where it can be read back.
    FakePrinters printers;
    printers.names = { u"Escritório"_s };
    printers.outputFile = m_folder->file(u"impresso.pdf"_s);

    QVERIFY(printCourierList());
    // A job sent to the printer is not announced, unlike a PDF.
    QCOMPARE(m_messages->shown(), QStringList());
    QVERIFY(pdfsIn(pdfFolder()).isEmpty());
    const QStringList pages = pdfPages(printers.outputFile);
    QCOMPARE(pages.size(), 1);
    QVERIFY(pages.first().contains(u"José Carvalho"_s));
}

void tst_ReportControl::courierListToPreview()
{
    QVector<Courier> couriers;
    // 80 couriers take more than one page, which is checked below, so the preview's count cannot
    // match by being 1.
    for (int i = 0; i < 80; ++i)
        couriers.push_back({ u"%1"_s.arg(i + 1, 5, 10, QChar(u'0')), u"ATIVO"_s, QString(),
                             u"M%1"_s.arg(i), u"Nome %1"_s.arg(i), QString(), u"Livre"_s,
                             QString() });
    addCouriers(couriers);
    Settings::setValue(u"report/destination"_s, u"preview"_s);

    // No real page count is -1, so the comparison fails if the timer's steps never ran.
    int previewPages = -1;
    // print() does not return while the preview is open. The timer is queued beforehand and fires
    // inside the dialog's own event loop.
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QCOMPARE(dialog->objectName(), u"reportPreview"_s);
        auto *preview = dialog->findChild<QPrintPreviewWidget *>();
        QVERIFY(preview);
        // Paints the pages now, so that pageCount() does not depend on whether the dialog has
        // already drawn itself.
        preview->updatePreview();
        previewPages = preview->pageCount();
        // Ends the modal loop; print() cannot return before this. It still reports success, as the
        // preview was shown.
        dialog->reject();
    });
    QVERIFY(printCourierList());

    ReportControl report;
    report.setDataFile(u"M1.mdb"_s);
    report.setReportFile(u"rela1.rpt"_s);
    QVERIFY(report.layOut().pages.size() > 1);
    QCOMPARE(previewPages, int(report.layOut().pages.size()));
    QVERIFY(pdfsIn(pdfFolder()).isEmpty());
}

// The courier list is a landscape report. Turned to portrait in the preview's page
// set-up it would lose its last columns: it says so and paints nothing there (the
// preview shows a blank page, the printer gets no job); turned back, it is whole again.
void tst_ReportControl::previewOnAPageTheReportDoesNotFit()
{
    addCouriers({ { u"00001"_s, u"ATIVO"_s, QString(), u"Zeca"_s, u"José Carvalho"_s, QString(),
                    u"Livre"_s, QString() } });
    Settings::setValue(u"report/destination"_s, u"preview"_s);
    // Where the job sent from the portrait preview would land; the test checks that the file is
    // never created.
    const QString printed = m_folder->file(u"retrato.pdf"_s);

    int landscapePages = -1, backPages = -1;
    QStringList portraitMessages;
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        auto *preview = dialog->findChild<QPrintPreviewWidget *>();
        preview->updatePreview();
        landscapePages = preview->pageCount();

        // Changes the dialog's own printer, as its page set-up does; the updatePreview() that
        // follows makes the report paint itself for the new page.
        dialog->printer()->setPageOrientation(QPageLayout::Portrait);
        preview->updatePreview();
        // "Imprimir" from the preview hands the chosen printer to the same request.
        QPrinter portrait(QPrinter::HighResolution);
        portrait.setOutputFormat(QPrinter::PdfFormat);
        portrait.setOutputFileName(printed);
        // Takes over the portrait layout, so the job meets the same page that was too narrow in
        // the preview.
        portrait.setPageLayout(dialog->printer()->pageLayout());
        emit dialog->paintRequested(&portrait);
        // Copied before the page is turned back, so a message shown later cannot be mistaken for
        // one about portrait.
        portraitMessages = m_messages->shown();

        dialog->printer()->setPageOrientation(QPageLayout::Landscape);
        preview->updatePreview();
        backPages = preview->pageCount();
        dialog->reject();
    });
    QVERIFY(printCourierList());

    QCOMPARE(landscapePages, 1);
    QVERIFY(!QFile::exists(printed));
    // Portrait was painted twice, for the preview and for the job, yet the user is told once.
    QCOMPARE(portraitMessages.size(), 1);
    QVERIFY2(portraitMessages.first().startsWith(u"O relatório rela1.rpt não pode ser impresso: "
                                                 "as colunas somam"_s),
             qPrintable(portraitMessages.first()));
    QCOMPARE(backPages, 1);
    // Going back to landscape adds no message.
    QCOMPARE(m_messages->shown().size(), 1);
}

// The printer choice asks where the report goes: only a report going to the printer
// asks it, and what it chooses is used; a PDF goes to its folder without a question,
// and the preview asks only when the user prints from it.
void tst_ReportControl::printerChoiceCancelPrintsNothing_data()
{
    // "answer" is the scripted reply to the printer choice and plays no part in rows where "asked"
    // is 0. "printed" is what print() returns, "chosenFile" whether the chosen printer's file
    // exists, and "pdfs" the number of files in the PDF folder.
    QTest::addColumn<QString>("destination");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<int>("asked");
    QTest::addColumn<bool>("printed");
    QTest::addColumn<bool>("chosenFile");
    QTest::addColumn<int>("pdfs");
    QTest::newRow("printer, Cancel") << u"printer"_s << false << 1 << false << false << 0;
    QTest::newRow("printer, OK") << u"printer"_s << true << 1 << true << true << 0;
    QTest::newRow("pdf") << u"pdf"_s << false << 0 << true << false << 1;
    QTest::newRow("preview") << u"preview"_s << false << 0 << true << false << 0;
}

void tst_ReportControl::printerChoiceCancelPrintsNothing()
{
    QFETCH(QString, destination);
    QFETCH(bool, answer);
    QFETCH(int, asked);
    QFETCH(bool, printed);
    QFETCH(bool, chosenFile);
    QFETCH(int, pdfs);
    addCouriers({ { u"00001"_s, u"ATIVO"_s, QString(), u"Zeca"_s, u"José Carvalho"_s, QString(),
                    u"Livre"_s, QString() } });
    Settings::setValue(u"report/destination"_s, destination);
    FakePrinters printers;
    printers.names = { u"Escritório"_s };
    printers.outputFile = m_folder->file(u"impresso.pdf"_s);
    // One reply is scripted, for the one question that a report going to the printer asks.
    printers.answers = { answer };

    int askedBeforePreview = -1;
    if (destination == u"preview"_s) {
        // Reads the counter while the preview is open and then closes it without printing. An
        // answer asked for before the preview appeared would show up as 1.
        QTimer::singleShot(0, this, [&] {
            askedBeforePreview = printers.asked;
            if (QWidget *dialog = QApplication::activeModalWidget())
                dialog->close();
        });
    }
    ReportControl report;
    report.setDataFile(u"M1.mdb"_s);
    report.setReportFile(u"rela1.rpt"_s);
    report.setAskPrinter(true);
    QCOMPARE(report.print(), printed);
    QCOMPARE(printers.asked, asked);
    if (destination == u"preview"_s)
        QCOMPARE(askedBeforePreview, 0);
    QCOMPARE(QFile::exists(printers.outputFile), chosenFile);
    QCOMPARE(int(pdfsIn(pdfFolder()).size()), pdfs);
    // The PDF is the one outcome here that shows a message, so the number of PDFs is also the
    // number of messages. Cancel is no failure to report: print() returns false and says nothing.
    QCOMPARE(m_messages->shown().size(), pdfs);
}

void tst_ReportControl::noPrinterInstalled()
{
    Settings::setValue(u"report/destination"_s, u"printer"_s);
    // With no names given, the system appears to have no printer at all.
    FakePrinters none;
    QVERIFY(!printCourierList());
    QCOMPARE(m_messages->shown(), QStringList { u"Nenhuma impressora instalada."_s });
}

void tst_ReportControl::failuresNameTheFile_data()
{
    // "fault" selects what failuresNameTheFile() breaks; "message" lists parts that must all
    // appear in the one message shown.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QStringList>("message");

    QTest::newRow("report file missing")
        << u"report"_s << QStringList { u"rela1.rpt"_s, u"não foi encontrado"_s };
    QTest::newRow("data file missing") << u"data"_s << QStringList { u"M1.mdb"_s };
    QTest::newRow("field the data lacks") << u"field"_s
                                          << QStringList { u"rela1.rpt"_s, u"C99"_s, u"M1.mdb"_s };
    QTest::newRow("table the data lacks") << u"table"_s
                                          << QStringList { u"rela1.rpt"_s, u"B9"_s, u"M1.mdb"_s };
    QTest::newRow("report file damaged") << u"damaged"_s
                                         << QStringList { u"rela1.rpt"_s, u"linha 1"_s };
    // The message has to give both the name of the setting and the value it does not know.
    QTest::newRow("destination setting wrong")
        << u"setting"_s << QStringList { u"report/destination"_s, u"impressora"_s };
}

void tst_ReportControl::failuresNameTheFile()
{
    QFETCH(QString, fault);
    QFETCH(QStringList, message);
    // The shipped report is read before anything is broken, because the field and table faults are
    // made by replacing one quoted name in its text.
    const QString rela1 = programFile(u"rela1.rpt"_s);
    QFile f(rela1);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QString json = QString::fromUtf8(f.readAll());
    f.close();
    if (fault == u"report"_s)
        QVERIFY(QFile::remove(rela1));
    else if (fault == u"data"_s)
        QVERIFY(QFile::remove(dataFilePath(u"M1.Mdb"_s)));
    else if (fault == u"field"_s)
        writeReport(u"rela1.rpt"_s, json.replace(u"\"C25\""_s, u"\"C99\""_s));
    else if (fault == u"table"_s)
        writeReport(u"rela1.rpt"_s, json.replace(u"\"B1\""_s, u"\"B9\""_s));
    else if (fault == u"damaged"_s)
        writeReport(u"rela1.rpt"_s, u"{ \"title\": "_s);
    else
        Settings::setValue(u"report/destination"_s, u"impressora"_s);

    QVERIFY(!printCourierList());
    // One fault gives one message, even though it stops the whole print.
    QCOMPARE(m_messages->shown().size(), 1);
    for (const QString &part : message)
        QVERIFY2(m_messages->last().contains(part), qPrintable(m_messages->last()));
    QVERIFY(pdfsIn(pdfFolder()).isEmpty());
    // The window can go on: the next print, with the fault mended, works.
    if (fault == u"setting"_s) {
        // Mended within the same folder, with no courier stored, so this also shows that an empty
        // list prints.
        Settings::setValue(u"report/destination"_s, u"pdf"_s);
        QVERIFY(printCourierList());
    }
}

void tst_ReportControl::selectionMatchesLiterally_data()
{
    // "codes" are the couriers the selection must leave, in rising order; an empty list means that
    // no row matches.
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("codes");

    // The capital and small spellings both match, so letter case is ignored even for Á. As a
    // wildcard the percent sign would also let in 00002, "D'Ávila 1000".
    QTest::newRow("apostrophe and percent") << u"D'Ávila 100%"_s
                                            << QStringList { u"00001"_s, u"00004"_s };
    // As a pattern this would match 00001, since "_" could take the place of the second 0.
    QTest::newRow("underscore is no wildcard") << u"D'Ávila 10_%"_s << QStringList();
    QTest::newRow("quote cannot close the value") << u"x' OR '1'='1"_s << QStringList();
    QTest::newRow("accent kept") << u"D'AVILA 100%"_s << QStringList();
}

void tst_ReportControl::selectionMatchesLiterally()
{
    QFETCH(QString, value);
    QFETCH(QStringList, codes);
    addCouriers({
        { u"00001"_s, u"ATIVO"_s, {}, u"a"_s, u"D'Ávila 100%"_s, {}, {}, {} },
        { u"00002"_s, u"ATIVO"_s, {}, u"b"_s, u"D'Ávila 1000"_s, {}, {}, {} },
        { u"00003"_s, u"ATIVO"_s, {}, u"c"_s, u"DxÁvila 100%"_s, {}, {}, {} },
        { u"00004"_s, u"ATIVO"_s, {}, u"d"_s, u"d'ávila 100%"_s, {}, {}, {} },
    });
    ReportControl report;
    report.setDataFile(u"M1.mdb"_s);
    report.setReportFile(u"rela1.rpt"_s);
    // Selects on the name column, C5; the value goes in as typed, with its quotes and percent
    // signs.
    report.selectEquals(u"C5"_s, value);
    const ReportDocument doc = report.layOut();
    QStringList printed;
    // pages.first() needs a page even when no row matches, so an empty selection must still lay
    // one out.
    for (const ReportItem &item : doc.pages.first().items) {
        // The detail band holds the texts of all columns; those that begin with "0000" are the
        // codes.
        if (item.band == Band::Detail && item.text.startsWith(u"0000"_s))
            printed << item.text;
    }
    printed.sort();
    QCOMPARE(printed, codes);
}

void tst_ReportControl::selectionByDateRange()
{
    // A work table with stored ISO dates, as the ledgers keep them.
    {
        // The inner block destroys this object before the report reads the file. The file, the
        // report and the field are later named in another letter case than here.
        Database db = Database::createNew(dataFilePath(u"TMP.MDB"_s));
        db.exec(u"CREATE TABLE cada (codigo TEXT, A1 TEXT, A5 INTEGER)"_s);
        // The dates lie on both ends of the range and one day outside each, so an end wrongly left
        // out or a day too many would show.
        for (const auto &[code, date] : { std::pair { u"1"_s, u"2026-11-30"_s },
                                          { u"2"_s, u"2026-12-01"_s },
                                          { u"3"_s, u"2026-12-31"_s },
                                          { u"4"_s, u"2027-01-01"_s } })
            db.exec(u"INSERT INTO cada VALUES (:c, :d, 100)"_s,
                    { { u":c"_s, code }, { u":d"_s, date } });
    }
    writeReport(u"caixa.rpt"_s, uR"({ "table": "cada", "columns": [
        { "caption": "Código", "field": "codigo", "width": 20 },
        { "caption": "Data", "field": "A1", "width": 30, "format": "date" },
        { "caption": "Valor", "field": "A5", "width": 30, "format": "money" } ] })"_s);
    ReportControl report;
    report.setDataFile(u"tmp.mdb"_s);
    report.setReportFile(u"CAIXA.RPT"_s);
    // Both ends belong to the range: 1 and 31 December stay, 30 November and 1 January go.
    report.selectBetween(u"a1"_s, QDate(2026, 12, 1), QDate(2026, 12, 31));
    // Texts come row by row and, within a row, in column order. The stored ISO date is turned
    // round for print, and the integer 100 is centavos, printed as 1,00.
    QCOMPARE(report.layOut().pages.first().texts(Band::Detail),
             (QStringList { u"2"_s, u"01/12/2026"_s, u"1,00"_s, u"3"_s, u"31/12/2026"_s,
                            u"1,00"_s }));
}

void tst_ReportControl::moneyTextsSumExactly()
{
    // Names no table, as the rows are handed over with setRows().
    writeReport(u"contas.rpt"_s, uR"({ "columns": [
        { "caption": "Descrição", "field": "A4", "width": 60 },
        { "caption": "Valor", "field": "A2", "width": 30, "format": "money", "align": "right" } ],
        "totals": { "text": "{count} contas", "sum": ["A2"] } })"_s);
    // The forms the windows hand over: grid text, stored text, centavos, nothing.
    const QVector<QVector<QVariant>> rows {
        { u"aluguel"_s, u"1.234,50"_s }, { u"troco"_s, u"0,01"_s }, { u"salário"_s, u"1500,5"_s },
        { u"taxa"_s, qint64(250) },      { u"aberta"_s, u""_s },    { u"estorno"_s, u"-3,00"_s },
    };
    ReportControl report;
    report.setReportFile(u"contas.rpt"_s);
    report.setRows(u"Contas a pagar"_s, { u"A4"_s, u"A2"_s }, rows);
    // 1234,50 + 0,01 + 1500,50 + 2,50 - 3,00 = 2734,51. The integer 250 counts as centavos and the
    // empty amount adds nothing, though its row is still one of the 6 counted.
    QCOMPARE(report.layOut().pages.first().texts(Band::Totals),
             (QStringList { u"6 contas"_s, u"2.734,51"_s }));

    QVector<QVector<QVariant>> bad = rows;
    // This is the seventh row, and the message must give that number along with the text and the
    // field.
    bad.push_back({ u"errada"_s, u"12,3x"_s });
    report.setRows(u"Contas a pagar"_s, { u"A4"_s, u"A2"_s }, bad);
    QVERIFY(!report.print());
    QCOMPARE(m_messages->shown().size(), 1);
    QVERIFY2(m_messages->last().contains(u"\"12,3x\" do campo A2 (linha 7 de Contas a pagar)"_s),
             qPrintable(m_messages->last()));
    // The bad amount stops the report before any file is written, so no PDF with a wrong total is
    // left behind.
    QVERIFY(pdfsIn(pdfFolder()).isEmpty());
}

void tst_ReportControl::parametersArePlainValues()
{
    // Declares the parameter "nome" with an empty default; a {row.…} mark in the header takes its
    // value from the data.
    writeReport(u"CX1.rpt"_s, uR"({ "title": "Caixa de {nome}", "parameters": { "nome": "" },
        "header": [ "Saldo: {row.SALDO}" ],
        "columns": [ { "caption": "Código", "field": "CODIGO", "width": 20 } ] })"_s);
    ReportControl report;
    report.setReportFile(u"cx1.rpt"_s);
    report.setRows(u"Rela2.Mdb"_s, { u"CODIGO"_s, u"SALDO"_s }, { { u"1"_s, u"10,00"_s } });
    // A company name with quotes and braces arrives whole and means nothing more.
    report.setParameter(u"nome"_s, u"Moto D'Ouro \"Ltda\" {row.SALDO}"_s);
    const ReportDocument doc = report.layOut();
    // The inserted value is not searched for marks again: its {row.SALDO} stays as text, while the
    // same mark in the header becomes 10,00.
    QCOMPARE(doc.title, u"Caixa de Moto D'Ouro \"Ltda\" {row.SALDO}"_s);
    QCOMPARE(doc.pages.first().texts(Band::Header), QStringList { u"Saldo: 10,00"_s });

    // A parameter the report does not have is a fault of the window, not a blank.
    report.setParameter(1, u"x"_s);
    // Setting the unknown parameter is accepted without complaint; it is print() that refuses and
    // names it.
    QVERIFY(!report.print());
    QVERIFY2(m_messages->last().contains(u"parâmetro 1"_s), qPrintable(m_messages->last()));
}

// The receipt and the order sheet over the longest texts their windows store: a
// register's 64 characters (name, address, district, city), an address as the client
// search writes it (street, two blanks, district), five lines of "Referente", notes
// past six lines, the largest amount. Every text prints whole, in the page model and
// in the PDF.
void tst_ReportControl::recordLayoutsPrintLongTextsWhole_data()
{
    using Values = QVector<std::pair<QString, QString>>;
    // "values" are the column and text pairs to store, "whole" the texts that must be readable in
    // the PDF, written as printed and not as stored.
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("dataFile");
    QTest::addColumn<QString>("table");
    QTest::addColumn<Values>("values");
    QTest::addColumn<QStringList>("whole");
    QTest::addColumn<int>("pages");

    const QString payer = u"DISTRIBUIDORA DE MEDICAMENTOS SÃO JOÃO BATISTA LTDA - FILIAL 102"_s;
    const QString street = u"AVENIDA PROFESSOR DOUTOR JOSÉ MARIA WHITAKER DE ANDRADE, 1830 AP"_s;
    const QString district = u"JARDIM DAS ACÁCIAS E CHÁCARAS REUNIDAS DO PARQUE SANTO ANTÔNIO 2"_s;
    const QString city = u"SÃO JOSÉ DOS CAMPOS DO NORTE FLUMINENSE E DAS MONTANHAS AZUIS MG"_s;
    const QString words = u"( Novecentos e noventa e nove milhões,novecentos e noventa e nove "
                          "mil,novecentos e noventa e nove reais e noventa e nove centavos.' )."_s;
    // The five lines are stored as one text joined by line breaks but looked for one by one.
    QStringList reference;
    for (int i = 1; i <= 5; ++i)
        reference << u"Linha %1 do referente: serviços de entrega de malotes e documentos "
                     "no mês de dezembro, conforme contrato assinado"_s.arg(i);
    // The CNPJ and the amount are stored plain and expected formatted: 12345678000190 must print
    // as 12.345.678/0001-90, and 999999999,99 as R$ 999.999.999,99.
    QTest::newRow("receipt")
        << u"RECI.rpt"_s << u"RECI.Mdb"_s << u"RECI"_s
        << Values { { u"CODIGO"_s, u"00042"_s }, { u"R2"_s, payer },
                    { u"R3"_s, u"12345678000190"_s }, { u"R4"_s, u"20/12/2026"_s },
                    { u"R5"_s, street }, { u"R6"_s, district }, { u"R7"_s, city },
                    { u"R8"_s, u"SP"_s }, { u"R9"_s, u"999999999,99"_s }, { u"R10"_s, words },
                    { u"R11"_s, reference.join(u'\n') },
                    { u"R12"_s, u"BANCO DO POVO DA CIDADE DE SÃO PAULO - CHEQUE Nº 000123456789"_s },
                    { u"R13"_s, u"MARIA APARECIDA DOS SANTOS DE OLIVEIRA E SOUZA FERREIRA LIMA"_s },
                    { u"R15"_s, u"ENTREGAS RÁPIDAS DE MOTOCICLETAS DA GRANDE SÃO PAULO E REGIÃO SA"_s },
                    { u"R16"_s, u"(11)3333-4444"_s }, { u"R18"_s, street },
                    { u"R19"_s, city + u" SP"_s }, { u"R20"_s, u"98765432000110"_s } }
        << (QStringList { payer, u"12.345.678/0001-90"_s, street, district, city,
                          u"R$ 999.999.999,99"_s, words, u"98.765.432/0001-10"_s }
            << reference)
        << 1;

    // 64 characters of street, two blanks and 37 of the district make an address of 103
    // characters.
    const QString pickUp = street + u"  "_s + district.left(37);
    QStringList notes;
    for (int i = 1; i <= 9; ++i)
        notes << u"nota %1: tocar o interfone do bloco B e aguardar o porteiro"_s.arg(i);
    QTest::newRow("order sheet")
        << u"ATENDE.rpt"_s << u"atende.Mdb"_s << u"atende"_s
        << Values { { u"CODIGO"_s, u"0000007"_s }, { u"a1"_s, u"BIA"_s },
                    { u"a2"_s, u"2026-03-05"_s }, { u"a3"_s, u"14:05"_s }, { u"a6"_s, payer },
                    { u"a7"_s, street }, { u"a9"_s, pickUp }, { u"a13"_s, pickUp },
                    { u"a12"_s, u"Entregar em mãos"_s }, { u"a17"_s, notes.join(u'\n') },
                    { u"a19"_s, u"999999999,99"_s }, { u"ST"_s, u"A caminho"_s } }
        << (QStringList { payer, u"Endereço: "_s + pickUp, u"R$ 999.999.999,99"_s } << notes)
        << 1;
}

void tst_ReportControl::recordLayoutsPrintLongTextsWhole()
{
    using Values = QVector<std::pair<QString, QString>>;
    QFETCH(QString, report);
    QFETCH(QString, dataFile);
    QFETCH(QString, table);
    QFETCH(Values, values);
    QFETCH(QStringList, whole);
    QFETCH(int, pages);
    // Two lists built in step: for CODIGO and R2 the statement becomes INSERT INTO RECI (CODIGO,
    // R2) VALUES (:CODIGO, :R2), with the values bound by those names.
    QStringList columns, names;
    Params params;
    for (const auto &[column, value] : values) {
        columns << column;
        names << u":"_s + column;
        params.push_back({ u":"_s + column, value });
    }
    // The database object is a temporary and is gone at the end of this statement, before the
    // report reads the file.
    Database(dataFile).exec(u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(table, columns.join(u", "_s),
                                                                     names.join(u", "_s)),
                            params);
    ReportControl control;
    control.setDataFile(dataFile);
    control.setReportFile(report);
    const ReportDocument doc = control.layOut();
    QCOMPARE(int(doc.pages.size()), pages);
    // The expected page model is named after the report, such as RECI-longo.txt for RECI.rpt.
    QVERIFY(matchesGolden(doc, QFileInfo(report).completeBaseName() + u"-longo.txt"_s));
    const QString model = pageModel(doc);
    // An ellipsis in the model would mean that a text was cut to fit its box.
    QVERIFY2(!model.contains(u"…"_s), qPrintable(model));
    // Every text keeps inside its box, the largest amount included.
    for (const ReportPage &page : doc.pages) {
        for (const ReportItem &item : page.items) {
            // The 0.001 allows for rounding in the measured widths; anything wider would run over
            // the edge of its box.
            if (item.kind == ReportItem::Kind::Text && item.band == Band::Record)
                QVERIFY2(item.advance <= item.rect.width() + 0.001, qPrintable(item.text));
        }
    }

    QVERIFY(control.print());
    const QStringList files = pdfsIn(pdfFolder());
    QCOMPARE(files.size(), 1);
    const QString path = QDir(pdfFolder()).filePath(files.first());
    QCOMPARE(int(pdfPages(path).size()), pages);
    // A wrapped text reads whole once its line ends are blanks again.
    const QString text = pdfToText(path, u"-raw"_s).simplified();
    // Both sides are simplified, because the stored addresses hold two blanks in a row, which the
    // PDF text above no longer has.
    for (const QString &t : whole)
        QVERIFY2(text.contains(t.simplified()), qPrintable(t + u"\n\n"_s + text));
}

// Creates the QApplication that the dialogs need. The moc file is included below because the class
// with Q_OBJECT is defined in this source file.
QTEST_MAIN(tst_ReportControl)
#include "tst_reportcontrol.moc"
