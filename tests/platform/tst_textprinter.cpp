/*
 * Builds small tickets with TextPrinter and checks what leaves it, byte for byte on the raw
 * outputs and as text in a PDF for a drawn one. print() and printRaw() collect a document that
 * rawStream() shows and endDoc() sends to a device file, to the lp command or to the default
 * printer. Problems with the output surface at endDoc(), which returns false and shows one
 * message. FakePrinters and ScriptedMessages take effect by being constructed, so they must be
 * alive while the document is sent.
 */
#include "messages.h"
#include "reportdefinition.h"
#include "reportoutput.h"
#include "textprinter.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace velonix;

namespace {

// An empty result stands for a pdftotext that is missing or failed, so the caller's contains()
// check fails instead of passing on half a text.
QString pdfText(const QString &path)
{
    QProcess p;
    p.start(u"pdftotext"_s, { u"-layout"_s, path, u"-"_s });
    if (!p.waitForFinished() || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A ticket in the shape the order ticket has: bold lines, accents, the paper cut.
void printTicket(TextPrinter &printer)
{
    // The font's name and size leave no bytes in the raw stream; bold does, as ESC E followed by 1
    // or 0.
    printer.setFontName(u"Draft"_s);
    printer.setBold(true);
    printer.setFontSize(9);
    printer.print(u" Cliente: João Açaí"_s);
    printer.setBold(false);
    printer.print(u"  Valor: 1.234,50"_s);
    // print() ends its line with CR LF, but printRaw() adds nothing, so the cut command brings its
    // own line end.
    printer.printRaw(QByteArray("\x1bi\r\n"));
}

} // namespace

class tst_TextPrinter : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and each data row, so no row finds the files of the one
    // before.
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }
    void cleanup() { m_dir.reset(); }

    void codePages_data();
    void codePages();
    void rawStreamIsExact();
    void textsSendPrintableCharactersOnly_data();
    void textsSendPrintableCharactersOnly();
    void deviceReceivesEachDocument();
    void queueIsHandedToLpWithoutShell();
    void failuresAreReported_data();
    void failuresAreReported();
    void defaultPrinterDrawsTheLines();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_TextPrinter::codePages_data()
{
    QTest::addColumn<QString>("codePage");
    QTest::addColumn<QByteArray>("bytes");
    // "ãÇéÕÊ€" and a character outside the Basic Multilingual Plane.
    QTest::newRow("Portuguese") << u"CP860"_s << QByteArray("\x84\x80\x82\x99\x89??", 7);
    // Code page names are accepted in lower case too. The two question marks stand for the euro
    // sign and the last character, which gives one mark although it takes two UTF-16 units.
    QTest::newRow("Western European") << u"cp850"_s << QByteArray("\xc6\x80\x82\xe5\xd2??", 7);
    QTest::newRow("Latin-1") << u"ISO-8859-1"_s << QByteArray("\xe3\xc7\xe9\xd5\xca??", 7);
}

void tst_TextPrinter::codePages()
{
    QFETCH(QString, codePage);
    QFETCH(QByteArray, bytes);
    QCOMPARE(TextPrinter::encode(u"ãÇéÕÊ€\U0001F600"_s, codePage), bytes);
    // encode() lets the tab through. Replacing control characters is the work of print().
    QCOMPARE(TextPrinter::encode(u"Nro: 0000012\t"_s, codePage), QByteArray("Nro: 0000012\t"));
}

void tst_TextPrinter::rawStreamIsExact()
{
    TextPrinter printer(TextPrinter::Output::fromSetting(u"/dev/null"_s, u"CP860"_s));
    printTicket(printer);
    printer.printRaw(QByteArray("\x1bi", 2));
    // The literals are split where a hex digit follows an escape: "\x1bE" would be read as one
    // longer number. The length 3 is needed because a QByteArray made from a plain literal ends at
    // its first zero byte.
    const QByteArray expected = QByteArray("\x1b" "E\x01", 3) + " Cliente: Jo\x84o A\x87" "a\xa1\r\n"
        + QByteArray("\x1b" "E\x00", 3) + "  Valor: 1.234,50\r\n" + "\x1bi\r\n" + "\x1bi";
    QCOMPARE(printer.rawStream(), expected);
}

void tst_TextPrinter::textsSendPrintableCharactersOnly_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("line");
    // Each control character becomes one blank, so the text keeps its length: ESC gives one, the
    // zero byte and \x19 give two, and \xfa is the letter ú, sent as \xa3 in CP860.
    QTest::newRow("cash-drawer pulse and reset in a name")
        << u"ANA\x1bp\x00\x19\xfa LTDA\x1b@"_s << QByteArray("ANA p  \xa3 LTDA @");
    QTest::newRow("tab, line ends, DEL") << u"A\tB\r\nC\x7f"_s << QByteArray("A B  C ");
    QTest::newRow("C1 control, accents kept") << u"S\u009bÃO"_s << QByteArray("S \x8eO");
}

void tst_TextPrinter::textsSendPrintableCharactersOnly()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, line);
    TextPrinter printer(TextPrinter::Output::fromSetting(u"/dev/null"_s, u"CP860"_s));
    printer.setBold(true);
    printer.print(text);
    // The program's own command stays as it is, after the emphasis is turned off.
    printer.setBold(false);
    printer.printRaw(QByteArray("\x1bi\r\n"));
    QCOMPARE(printer.rawStream(), QByteArray("\x1b" "E\x01", 3) + line + "\r\n"
                 + QByteArray("\x1b" "E\x00", 3) + "\x1bi\r\n");
    // A job that ends bold leaves the printer as it found it.
    printer.setBold(true);
    // Bold is left on here, yet the stream must end with six bytes: x, CR, LF and the three that
    // turn emphasis off.
    printer.print(u"x"_s);
    QVERIFY(printer.rawStream().endsWith(QByteArray("x\r\n\x1b" "E\x00", 6)));
}

void tst_TextPrinter::deviceReceivesEachDocument()
{
    const QString device = m_dir->filePath(u"lp0"_s);
    TextPrinter printer(TextPrinter::Output::fromSetting(device, u"CP860"_s));
    printTicket(printer);
    // Taken before endDoc(), which empties the stream for the next document.
    const QByteArray first = printer.rawStream();
    QVERIFY(printer.endDoc());
    QFile f(device);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), first);
    QVERIFY(first.endsWith("\x1bi\r\n"));

    // The end of the document starts a new one.
    printer.print(u"segundo"_s);
    QCOMPARE(printer.rawStream(), QByteArray("segundo\r\n"));
}

void tst_TextPrinter::queueIsHandedToLpWithoutShell()
{
    // A stand-in lp that keeps its arguments and what it was sent.
    const QString bin = m_dir->filePath(u"bin"_s);
    QVERIFY(QDir().mkpath(bin));
    QFile script(bin + u"/lp"_s);
    QVERIFY(script.open(QIODevice::WriteOnly));
    // Writes its arguments one per line to args and its input to job. The second argument is the
    // queue's name, after -d, and one name is refused with a message on the error output.
    script.write("#!/bin/sh\n"
                 "dir=$(dirname \"$0\")\n"
                 "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$dir/args\"\n"
                 "cat > \"$dir/job\"\n"
                 "[ \"$2\" = recusa ] && { echo 'lp: fila desabilitada' >&2; exit 1; }\n"
                 "exit 0\n");
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    const QByteArray oldPath = qgetenv("PATH");
    // The folder goes in front so that this lp is found first; the old path stays because the
    // script needs dirname and cat.
    qputenv("PATH", bin.toLocal8Bit() + ':' + oldPath);
    // Restores the path on any way out, including the early return of a failed QVERIFY.
    auto restore = qScopeGuard([&] { qputenv("PATH", oldPath); });

    ScriptedMessages messages;
    // A shell would split this name at the semicolon and create the file hacked. It contains
    // slashes but does not begin with one, and is still taken as a queue.
    const QString queue = u"cupom; touch \"%1/hacked\""_s.arg(bin);
    TextPrinter printer(TextPrinter::Output::fromSetting(queue, u"CP860"_s));
    printTicket(printer);
    const QByteArray sent = printer.rawStream();
    QVERIFY(printer.endDoc());
    QCOMPARE(messages.shown(), QStringList());

    QFile args(bin + u"/args"_s);
    QVERIFY(args.open(QIODevice::ReadOnly));
    // The name has to arrive as a single argument, blanks and quotes included.
    QCOMPARE(QString::fromUtf8(args.readAll()),
             u"-d\n%1\n-o\nraw\n"_s.arg(queue));
    QFile job(bin + u"/job"_s);
    QVERIFY(job.open(QIODevice::ReadOnly));
    QCOMPARE(job.readAll(), sent);
    QVERIFY(!QFile::exists(bin + u"/hacked"_s));

    // A queue that refuses the job: its own words reach the user.
    TextPrinter refused(TextPrinter::Output::fromSetting(u"recusa"_s, u"CP860"_s));
    refused.print(u"x"_s);
    QVERIFY(!refused.endDoc());
    QCOMPARE(messages.last(), u"A impressora de cupons recusa recusou o cupom: lp: fila desabilitada"_s);
}

void tst_TextPrinter::failuresAreReported_data()
{
    QTest::addColumn<QString>("printer");
    QTest::addColumn<QString>("codePage");
    QTest::addColumn<QString>("message");

    QTest::newRow("no printer installed") << QString() << u"CP860"_s
                                          << u"Nenhuma impressora instalada."_s;
    QTest::newRow("device that cannot be opened")
        << u"/nao/existe/lp0"_s << u"CP860"_s << u"/nao/existe/lp0"_s;
    // The device could be opened, so the message must come from the code page.
    QTest::newRow("unknown code page") << u"/dev/null"_s << u"CP437"_s << u"CP437"_s;
}

void tst_TextPrinter::failuresAreReported()
{
    QFETCH(QString, printer);
    QFETCH(QString, codePage);
    QFETCH(QString, message);
    // With no names given there is no printer, whatever the machine running the test has
    // installed.
    FakePrinters none;
    ScriptedMessages messages;
    TextPrinter p(TextPrinter::Output::fromSetting(printer, codePage));
    printTicket(p);
    QVERIFY(!p.endDoc());
    QCOMPARE(messages.shown().size(), 1);
    QVERIFY2(messages.last().contains(message), qPrintable(messages.last()));
}

void tst_TextPrinter::defaultPrinterDrawsTheLines()
{
    FakePrinters printers;
    printers.names = { u"Térmica"_s };
    // Sends the drawn pages to a PDF that pdfText() can read.
    printers.outputFile = m_dir->filePath(u"cupom.pdf"_s);
    ScriptedMessages messages;
    TextPrinter printer;
    printTicket(printer);
    printer.printRaw(QByteArray("\x1bi", 2));
    QVERIFY(printer.endDoc());
    QCOMPARE(messages.shown(), QStringList());
    const QString text = pdfText(printers.outputFile);
    QVERIFY2(text.contains(u"Cliente: João Açaí"_s), qPrintable(text));
    QVERIFY(text.contains(u"Valor: 1.234,50"_s));
    // Raw commands mean nothing on a drawn page, so the cut must leave no trace in its text.
    QVERIFY(!text.contains(u'\x1b'));
}

QTEST_MAIN(tst_TextPrinter)
#include "tst_textprinter.moc"
