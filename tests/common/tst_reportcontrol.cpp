/*
 * Prints reports through ReportControl and checks what arrives in a PDF, at a printer, in the
 * preview or in the message shown. Most tests put couriers into M1.Mdb, choose a destination in
 * the settings and print rela1.rpt; others write a small report file of their own and look at the
 * result of layOut() without printing. init() gives each test a new folder, the PDF destination
 * and a fresh message recorder, so a test changes only what it is about. The PDFs are read back as
 * text with the pdftotext program, which must be installed.
 */
#include "database.h"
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

// The rows below are filled in by position, so a change in the order of these fields shifts every
// value without a compiler error, as all are QString.
struct Courier
{
    QString code, status, cpf, nick, name, phone, position, password;
};

void addCouriers(const QVector<Courier> &couriers)
{
    // The register stores an empty field as the empty text, never as Null.
    const auto text = [](const QString &s) { return s.isNull() ? u""_s : s; };
    Database db(u"M1.Mdb"_s);
    Transaction t(db);
    for (const Courier &c : couriers)
        db.exec(u"INSERT INTO B1 (CODIGO, C1, C3, C4, C5, C8, C25, C30) "
                "VALUES (:k, :s, :cpf, :n4, :n5, :t, :p, :pw)"_s,
                { { u":k"_s, text(c.code) }, { u":s"_s, text(c.status) },
                  { u":cpf"_s, text(c.cpf) }, { u":n4"_s, text(c.nick) },
                  { u":n5"_s, text(c.name) }, { u":t"_s, text(c.phone) },
                  { u":p"_s, text(c.position) }, { u":pw"_s, text(c.password) } });
    // The report reads the file for itself, so the rows must be committed before anything is
    // printed.
    t.commit();
}

// The courier register's report button, as the courier window does it.
bool printCourierList()
{
    ReportControl report;
    report.setDataFile(u"M1.mdb"_s);
    report.setReportFile(u"rela1.rpt"_s);
    return report.print();
}

// The PDF's text, one entry per page.
QStringList pdfPages(const QString &path)
{
    QProcess p;
    p.start(u"pdftotext"_s, { u"-layout"_s, path, u"-"_s });
    // A program that cannot be started also ends up here. The empty list then fails the callers'
    // page counts.
    if (!p.waitForFinished() || p.exitCode() != 0)
        return {};
    // pdftotext ends each page with a form feed, so two pages split into three parts, the last one
    // empty. Only that last part is dropped; a blank page in the middle still counts.
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// Gives bare file names. A folder that does not exist gives an empty list, so the checks that
// nothing was printed hold whether or not the folder was made.
QStringList pdfsIn(const QString &folder)
{
    return QDir(folder).entryList({ u"*.pdf"_s }, QDir::Files);
}

// Replaces the whole file of that name in the test's program folder, including a report file that
// the set-up put there.
void writeReport(const QString &name, const QString &json)
{
    QFile f(programFile(name));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(json.toUtf8());
}

} // namespace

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

private:
    // Valid only between init() and cleanup(), while m_folder is set.
    QString pdfFolder() const { return m_folder->file(u"pdf"_s); }
    std::unique_ptr<TestFolder> m_folder;
    std::unique_ptr<ScriptedMessages> m_messages;
};

void tst_ReportControl::init()
{
    // The folder comes first, because pdfFolder() builds its path from it.
    m_folder = std::make_unique<TestFolder>();
    m_folder->setUp();
    Settings::setValue(u"report/destination"_s, u"pdf"_s);
    Settings::setValue(u"report/pdfFolder"_s, pdfFolder());
    m_messages = std::make_unique<ScriptedMessages>();
}

void tst_ReportControl::cleanup()
{
    m_messages.reset();
    m_folder.reset();
    // Hidden windows may remain, but one still visible means that a test left a preview or dialog
    // open.
    for (const QWidget *w : QApplication::topLevelWidgets())
        QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
}

void tst_ReportControl::courierListToPdf_data()
{
    QTest::addColumn<int>("extraCouriers");
    QTest::newRow("one page") << 0;
    QTest::newRow("several pages") << 150;
}

void tst_ReportControl::courierListToPdf()
{
    QFETCH(int, extraCouriers);
    // First start put the report file in the program folder.
    QVERIFY(QFile::exists(programFile(u"rela1.rpt"_s)));
    // The couriers are stored in the opposite order to the one expected in print. "ana" is in
    // lower case on purpose: compared by character code it would come after "José", not before
    // "Beatriz".
    addCouriers({
        { u"00001"_s, u"ATIVO"_s, u"12345678909"_s, u"Zeca"_s, u"José Zé Carvalho"_s,
          u"(11)3333-4444"_s, u"A caminho"_s, u"segredo-do-zeca"_s },
        { u"00002"_s, u"INATIVO"_s, u""_s, u"Bia"_s, u"Beatriz Araújo"_s, u""_s, u"Livre"_s,
          u"senha-da-bia"_s },
        { u"00003"_s, u"ATIVO"_s, u"1234"_s, u"Ana"_s, u"ana Órfão"_s, u"9999-0000"_s,
          u"Faltou"_s, QString() },
    });
    QVector<Courier> more;
    // Codes start at 00010 and so miss the three above. The names sort after "José", which keeps
    // those three on the first page, and their padded numbers put "Xavier 149" last of 150.
    for (int i = 0; i < extraCouriers; ++i)
        more.push_back({ u"%1"_s.arg(i + 10, 5, 10, QChar(u'0')), u"ATIVO"_s, QString(), u"M%1"_s.arg(i),
                         u"Xavier %1"_s.arg(i, 3, 10, QChar(u'0')), QString(), u"Livre"_s, QString() });
    addCouriers(more);

    QVERIFY(printCourierList());
    const QStringList files = pdfsIn(pdfFolder());
    QCOMPARE(files.size(), 1);
    const QString pdf = QDir(pdfFolder()).filePath(files.first());
    QCOMPARE(m_messages->shown(), QStringList { u"Relatório gravado em\n%1."_s.arg(pdf) });

    // A second control lays out the same data without printing, to tell how many pages the PDF
    // should have.
    ReportControl report;
    report.setDataFile(u"M1.mdb"_s);
    report.setReportFile(u"rela1.rpt"_s);
    const int pageCount = int(report.layOut().pages.size());
    QCOMPARE(pageCount > 1, extraCouriers > 0);

    const QStringList pages = pdfPages(pdf);
    QCOMPARE(pages.size(), pageCount);
    const QString first = pages.first();
    QVERIFY2(first.contains(u"Relação de Entregadores"_s), qPrintable(first));
    // Sorted by name, letter case ignored; the CPF formatted, a short one as stored.
    const qsizetype ana = first.indexOf(u"ana Órfão"_s);
    const qsizetype bia = first.indexOf(u"Beatriz Araújo"_s);
    const qsizetype ze = first.indexOf(u"José Zé Carvalho"_s);
    // indexOf() gives -1 for a missing text, so this chain proves that all three names are there
    // as well as their order.
    QVERIFY(ana > 0 && bia > ana && ze > bia);
    QVERIFY(first.contains(u"123.456.789-09"_s));
    QVERIFY(first.contains(u"(11)3333-4444"_s));
    QVERIFY(first.contains(u"INATIVO"_s) && first.contains(u"A caminho"_s));
    // The column captions and the page number must be on each page, not just the first: with two
    // pages, "Página 1/2" and then "Página 2/2".
    for (int p = 0; p < pages.size(); ++p) {
        QVERIFY2(pages.at(p).contains(u"Código"_s), qPrintable(pages.at(p)));
        QVERIFY(pages.at(p).contains(u"Página %1/%2"_s.arg(p + 1).arg(pages.size())));
    }
    const QString all = pages.join(u'\n');
    QVERIFY(all.contains(u"Total de entregadores: %1"_s.arg(3 + extraCouriers)));
    // The last courier in sort order must be there, so no rows were lost at the end or at a page
    // break.
    if (extraCouriers > 0)
        QVERIFY(all.contains(u"Xavier %1"_s.arg(extraCouriers - 1, 3, 10, QChar(u'0'))));
    // The passwords are stored in the same table as the printed fields, but must not reach the
    // paper.
    QVERIFY(!all.contains(u"segredo"_s) && !all.contains(u"senha"_s));
}

void tst_ReportControl::courierListToPrinter()
{
    addCouriers({ { u"00001"_s, u"ATIVO"_s, QString(), u"Zeca"_s, u"José Carvalho"_s, QString(),
                    u"Livre"_s, QString() } });
    Settings::setValue(u"report/destination"_s, u"printer"_s);
    // Takes the place of the installed printers while it exists; the job lands in outputFile,
    // where it can be read like any other PDF.
    FakePrinters printers;
    printers.names = { u"Escritório"_s };
    printers.outputFile = m_folder->file(u"impresso.pdf"_s);

    QVERIFY(printCourierList());
    // Unlike the PDF destination, a printed job brings up no message.
    QCOMPARE(m_messages->shown(), QStringList());
    QVERIFY(pdfsIn(pdfFolder()).isEmpty());
    const QStringList pages = pdfPages(printers.outputFile);
    QCOMPARE(pages.size(), 1);
    QVERIFY(pages.first().contains(u"José Carvalho"_s));
}

void tst_ReportControl::courierListToPreview()
{
    QVector<Courier> couriers;
    for (int i = 0; i < 80; ++i)
        couriers.push_back({ u"%1"_s.arg(i + 1, 5, 10, QChar(u'0')), u"ATIVO"_s, QString(),
                             u"M%1"_s.arg(i), u"Nome %1"_s.arg(i), QString(), u"Livre"_s,
                             QString() });
    addCouriers(couriers);
    Settings::setValue(u"report/destination"_s, u"preview"_s);

    // Stays at -1 if the preview never opens, which the comparison below then catches.
    int previewPages = -1;
    // The preview blocks print() until it is closed. The timer is therefore started first and
    // fires inside the dialog's own event loop, where it can inspect the dialog and close it.
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QCOMPARE(dialog->objectName(), u"reportPreview"_s);
        auto *preview = dialog->findChild<QPrintPreviewWidget *>();
        QVERIFY(preview);
        // Has the pages painted now, so that pageCount() is up to date.
        preview->updatePreview();
        previewPages = preview->pageCount();
        dialog->reject();
    });
    // Closing the preview with reject() still counts as a successful print.
    QVERIFY(printCourierList());

    ReportControl report;
    report.setDataFile(u"M1.mdb"_s);
    report.setReportFile(u"rela1.rpt"_s);
    // With a single page the comparison that follows would prove little.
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
    const QString printed = m_folder->file(u"retrato.pdf"_s);

    int landscapePages = -1, backPages = -1;
    QStringList portraitMessages;
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        auto *preview = dialog->findChild<QPrintPreviewWidget *>();
        preview->updatePreview();
        landscapePages = preview->pageCount();

        dialog->printer()->setPageOrientation(QPageLayout::Portrait);
        preview->updatePreview();
        // "Imprimir" from the preview hands the chosen printer to the same request.
        QPrinter portrait(QPrinter::HighResolution);
        // This printer writes to a file and takes over the preview's portrait layout. If the
        // report painted even one page on it, the file would exist afterwards.
        portrait.setOutputFormat(QPrinter::PdfFormat);
        portrait.setOutputFileName(printed);
        portrait.setPageLayout(dialog->printer()->pageLayout());
        emit dialog->paintRequested(&portrait);
        // Two portrait requests have been made by now, the preview's and the printer's, yet just
        // one message is expected below: the refusal is not repeated for each request.
        portraitMessages = m_messages->shown();

        dialog->printer()->setPageOrientation(QPageLayout::Landscape);
        preview->updatePreview();
        backPages = preview->pageCount();
        dialog->reject();
    });
    QVERIFY(printCourierList());

    QCOMPARE(landscapePages, 1);
    QVERIFY(!QFile::exists(printed));
    QCOMPARE(portraitMessages.size(), 1);
    QVERIFY2(portraitMessages.first().startsWith(u"O relatório rela1.rpt não pode ser impresso: "
                                                 "as colunas somam"_s),
             qPrintable(portraitMessages.first()));
    QCOMPARE(backPages, 1);
    // Turning the page back adds no further message.
    QCOMPARE(m_messages->shown().size(), 1);
}

void tst_ReportControl::printerChoiceCancelPrintsNothing_data()
{
    QTest::addColumn<QString>("destination");
    QTest::newRow("pdf") << u"pdf"_s;
    QTest::newRow("printer") << u"printer"_s;
    QTest::newRow("preview") << u"preview"_s;
}

// The printer question comes before any output, whatever the destination: refusing it makes
// print() return false without a message or a file.
void tst_ReportControl::printerChoiceCancelPrintsNothing()
{
    QFETCH(QString, destination);
    Settings::setValue(u"report/destination"_s, destination);
    FakePrinters printers;
    printers.names = { u"Escritório"_s };
    printers.outputFile = m_folder->file(u"impresso.pdf"_s);
    // One scripted answer, a refusal; the count checked below shows that the question was put
    // exactly once.
    printers.answers = { false };

    ReportControl report;
    report.setDataFile(u"M1.mdb"_s);
    report.setReportFile(u"rela1.rpt"_s);
    report.setAskPrinter(true);
    QVERIFY(!report.print()); // a preview would block here
    QCOMPARE(printers.asked, 1);
    QCOMPARE(m_messages->shown(), QStringList());
    QVERIFY(!QFile::exists(printers.outputFile));
    QVERIFY(pdfsIn(pdfFolder()).isEmpty());
}

void tst_ReportControl::noPrinterInstalled()
{
    Settings::setValue(u"report/destination"_s, u"printer"_s);
    // With no names given, the list of printers is empty.
    FakePrinters none;
    QVERIFY(!printCourierList());
    QCOMPARE(m_messages->shown(), QStringList { u"Nenhuma impressora instalada."_s });
}

void tst_ReportControl::failuresNameTheFile_data()
{
    QTest::addColumn<QString>("fault");
    // Holds fragments that must all appear in the one message shown, so the rest of its wording
    // can change freely.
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
    QTest::newRow("destination setting wrong")
        << u"setting"_s << QStringList { u"report/destination"_s, u"impressora"_s };
}

void tst_ReportControl::failuresNameTheFile()
{
    QFETCH(QString, fault);
    QFETCH(QStringList, message);
    const QString rela1 = programFile(u"rela1.rpt"_s);
    QFile f(rela1);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The text is read before the fault is made, since two of the faults are small changes to it:
    // QString::replace() alters the string in place and returns it.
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
    QCOMPARE(m_messages->shown().size(), 1);
    for (const QString &part : message)
        QVERIFY2(m_messages->last().contains(part), qPrintable(m_messages->last()));
    QVERIFY(pdfsIn(pdfFolder()).isEmpty());
    // The window can go on: the next print, with the fault mended, works.
    if (fault == u"setting"_s) {
        // Only this fault can be mended by a setting alone. No courier is stored here, so this
        // also shows that an empty list prints.
        Settings::setValue(u"report/destination"_s, u"pdf"_s);
        QVERIFY(printCourierList());
    }
}

void tst_ReportControl::selectionMatchesLiterally_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("codes");

    // Codes 00001 and 00004 differ only in letter case, Á and á included, and both match. Read as
    // a LIKE pattern, the closing percent sign would also let in "D'Ávila 1000".
    QTest::newRow("apostrophe and percent") << u"D'Ávila 100%"_s
                                            << QStringList { u"00001"_s, u"00004"_s };
    // As a LIKE pattern this value would match 00001 and 00002; taken literally it matches no
    // name.
    QTest::newRow("underscore is no wildcard") << u"D'Ávila 10_%"_s << QStringList();
    // Pasted between quotes in the SQL text, this would make the condition true for every row.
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
    report.selectEquals(u"C5"_s, value);
    const ReportDocument doc = report.layOut();
    QStringList printed;
    // Codes are picked out of the detail band by their leading zeros. The first page is read even
    // where nothing matches, so the layout must give at least one page for an empty selection.
    for (const ReportItem &item : doc.pages.first().items) {
        if (item.band == Band::Detail && item.text.startsWith(u"0000"_s))
            printed << item.text;
    }
    // The report is ordered by name, and the two names that match differ only in case, so their
    // order is left out of the comparison.
    printed.sort();
    QCOMPARE(printed, codes);
}

void tst_ReportControl::selectionByDateRange()
{
    // A work table with stored ISO dates, as the ledgers keep them.
    {
        // The block ends the use of the new file before the report opens it.
        Database db = Database::createNew(dataFilePath(u"TMP.MDB"_s));
        db.exec(u"CREATE TABLE cada (codigo TEXT, A1 TEXT, A5 INTEGER)"_s);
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
    // The data file, the report file and the field are all named in a different letter case than
    // they were created with, so each lookup has to ignore case.
    ReportControl report;
    report.setDataFile(u"tmp.mdb"_s);
    report.setReportFile(u"CAIXA.RPT"_s);
    // Both ends belong to the range: the rows of 1 and 31 December are kept, those one day outside
    // it are not. The stored 100 is in centavos and prints as 1,00.
    report.selectBetween(u"a1"_s, QDate(2026, 12, 1), QDate(2026, 12, 31));
    QCOMPARE(report.layOut().pages.first().texts(Band::Detail),
             (QStringList { u"2"_s, u"01/12/2026"_s, u"1,00"_s, u"3"_s, u"31/12/2026"_s,
                            u"1,00"_s }));
}

void tst_ReportControl::moneyTextsSumExactly()
{
    // This report names no table, as its rows are handed over by setRows().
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
    // The field names give the meaning of each row's values by position.
    report.setRows(u"Contas a pagar"_s, { u"A4"_s, u"A2"_s }, rows);
    // In centavos: 123450 + 1 + 150050 + 250 + 0 - 300 = 273451, printed as 2.734,51. The row with
    // no amount adds nothing to the sum but is counted among the six.
    QCOMPARE(report.layOut().pages.first().texts(Band::Totals),
             (QStringList { u"6 contas"_s, u"2.734,51"_s }));

    // An amount that cannot be read stops the whole report instead of counting as zero. The
    // message gives the text, the field and the row counted from 1, so the row added after the six
    // is "linha 7".
    QVector<QVector<QVariant>> bad = rows;
    bad.push_back({ u"errada"_s, u"12,3x"_s });
    report.setRows(u"Contas a pagar"_s, { u"A4"_s, u"A2"_s }, bad);
    QVERIFY(!report.print());
    QCOMPARE(m_messages->shown().size(), 1);
    QVERIFY2(m_messages->last().contains(u"\"12,3x\" do campo A2 (linha 7 de Contas a pagar)"_s),
             qPrintable(m_messages->last()));
    QVERIFY(pdfsIn(pdfFolder()).isEmpty());
}

void tst_ReportControl::parametersArePlainValues()
{
    // {nome} is filled from the parameter and {row.SALDO} from the data row.
    writeReport(u"CX1.rpt"_s, uR"({ "title": "Caixa de {nome}", "parameters": { "nome": "" },
        "header": [ "Saldo: {row.SALDO}" ],
        "columns": [ { "caption": "Código", "field": "CODIGO", "width": 20 } ] })"_s);
    ReportControl report;
    report.setReportFile(u"cx1.rpt"_s);
    report.setRows(u"Rela2.Mdb"_s, { u"CODIGO"_s, u"SALDO"_s }, { { u"1"_s, u"10,00"_s } });
    // A company name with quotes and braces arrives whole and means nothing more.
    report.setParameter(u"nome"_s, u"Moto D'Ouro \"Ltda\" {row.SALDO}"_s);
    const ReportDocument doc = report.layOut();
    // Placeholders are filled in once: {row.SALDO} inside the parameter's value stays as written,
    // while the same text in the report's own header becomes 10,00.
    QCOMPARE(doc.title, u"Caixa de Moto D'Ouro \"Ltda\" {row.SALDO}"_s);
    QCOMPARE(doc.pages.first().texts(Band::Header), QStringList { u"Saldo: 10,00"_s });

    // A parameter the report does not have is a fault of the window, not a blank.
    report.setParameter(1, u"x"_s);
    // Setting the unknown parameter raises nothing by itself; the fault comes out at print(), as a
    // message and a false result.
    QVERIFY(!report.print());
    QVERIFY2(m_messages->last().contains(u"parâmetro 1"_s), qPrintable(m_messages->last()));
}

QTEST_MAIN(tst_ReportControl)
#include "tst_reportcontrol.moc"
