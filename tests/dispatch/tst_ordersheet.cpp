/*
 * Checks what an order window prints: the order sheet, which lands in PDF files here, and the
 * ticket, a raw byte stream that goes to a plain file standing in for the device. Most window
 * tests store an order through ServiceOrderRepository, show it in the window by its number, click
 * a button, then read back the files and the messages shown. The two outputs draw on different
 * sources: the sheet prints the stored row, the ticket prints what is on screen. The printer
 * settings and the company are written in init(), before a test opens the window.
 */
#include "atendimento.h"
#include "database.h"
#include "dispatchfixture.h"
#include "goldenfile.h"
#include "headofficerecord.h"
#include "ordersheet.h"
#include "pdftext.h"
#include "printingwindowtest.h"
#include "reportcontrol.h"
#include "reportoutput.h"
#include "serviceorder.h"
#include "session.h"
#include "settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace velonix;

namespace {

// Puts an empty entry in for each column first, so that the map is complete even for columns given
// no value below. The values are picked to be recognised after formatting: a2 2026-03-05 prints as
// 05/03/2026, and a19 "1234,5" prints as "R$ 1.234,50" on the sheet and "1.234,50" on the ticket.
FieldValues orderValues()
{
    FieldValues v;
    for (const QString &c : orderFieldColumns())
        v.insert(c, QString());
    v[u"a1"_s] = u"BIA"_s;
    v[u"a2"_s] = u"2026-03-05"_s;
    v[u"a3"_s] = u"14:05"_s;
    v[u"a4"_s] = u"1133334444"_s;
    v[u"a5"_s] = u"JOANA"_s;
    v[u"a6"_s] = u"ACME LTDA"_s;
    v[u"a7"_s] = u"RUA DAS FLORES 10"_s;
    v[u"a8"_s] = u"CONTRATO"_s;
    v[u"a9"_s] = u"AV. PAULISTA 1000"_s;
    v[u"a10"_s] = u"CARLOS"_s;
    v[u"a11"_s] = u"1155556666"_s;
    v[u"a12"_s] = u"RETIRAR ENVELOPE"_s;
    v[u"a13"_s] = u"RUA AUGUSTA 200"_s;
    v[u"a14"_s] = u"MÁRCIA"_s;
    v[u"a15"_s] = u"1177778888"_s;
    v[u"a16"_s] = u"ENTREGAR E COLHER ASSINATURA"_s;
    // The one value with a line break in it, and the longest. The ticket has no line for this
    // field, so only the sheet has to lay it out.
    v[u"a17"_s] = u"Portão azul; tocar o interfone 12 e aguardar.\nSe não houver ninguém, "
                  "deixar com o porteiro do prédio ao lado e avisar a central pelo rádio."_s;
    v[u"a18"_s] = u"PEDRO"_s;
    v[u"a19"_s] = u"1234,5"_s;
    v[u"a20"_s] = u"FATURAR"_s;
    v[u"a21"_s] = u"ENTREGA EXPRESSA CENTRO"_s;
    v[u"a22"_s] = u"SIM"_s;
    v[u"ST"_s] = u"A caminho"_s;
    v[u"VE"_s] = u"10,00"_s;
    return v;
}

// Sets just the name and the phone. The sheet joins them in its title line, while the ticket gives
// each a line of its own.
void setCompany(const QString &name, const QString &phone)
{
    HeadOfficeRecord company;
    company.e1 = name;
    company.e2 = phone;
    company.save();
}

} // namespace

// QObject has to stay the first base class, because moc needs it there. The printing helpers come
// from the second base.
class tst_OrderSheet : public QObject, public PrintingWindowTest<Atendimento>
{
    Q_OBJECT

private slots:
    void init();
    // Qt Test runs this after every test function and every data row, including failed ones, so
    // finishPrinting() pairs with the startPrinting() of init().
    void cleanup() { finishPrinting(); }

    void sheetPageModel();
    void sheetPrintsTheStoredOrder();
    void twoCopies();
    void sheetOfAnUnsavedOrderIsRefused();
    void sheetOfAnOrderDeletedMeanwhile();
    void ticketBytes();
    void ticketOfAnEmptyWindow();
    void failuresLeaveTheWindowUsable_data();
    void failuresLeaveTheWindowUsable();

private:
    // init() stores this path as the ticket printer. That makes the bytes readable after a print,
    // and a missing file shows that no ticket was written.
    QString ticketFile() { return m_fixture.folder().file(u"cupom.bin"_s); }
};

// Runs anew before each test and each data row. startPrinting() comes first since the lines after
// it write settings and records for the printing set-up. The courier has the name that
// orderValues() puts in a18.
void tst_OrderSheet::init()
{
    startPrinting();
    Session::current().userName = u"ANA"_s;
    Settings::setValue(u"ticket/printer"_s, ticketFile());
    // The expected ticket bytes depend on this setting: in code page 860 Á is 86, Ã is 8E and Ç is
    // 80, in hex.
    Settings::setValue(u"ticket/codePage"_s, u"CP860"_s);
    setCompany(u"ENTREGAS D'ÁVILA"_s, u"(11) 3333-4444"_s);
    dispatchfixture::addCourier(u"00001"_s, u"PEDRO"_s, u"ATIVO"_s, u"Livre"_s, u"10"_s);
}

// Lays the sheet out in memory, with no window and no PDF, and compares the resulting text with a
// golden file. A change to the layout or to orderValues() therefore needs the golden file looked
// at too.
void tst_OrderSheet::sheetPageModel()
{
    const ServiceOrder order = ServiceOrderRepository().insert(orderValues());
    HeadOfficeRecord company;
    // The braces look like a field reference of the report. If the name were expanded like one,
    // the title would show ACME LTDA, the a6 of this order.
    company.e1 = u"ENTREGAS D'ÁVILA {row.a6}"_s;
    company.e2 = u"(11) 3333-4444"_s;
    ReportControl report;
    // The order is read back by its number, so the layout works on the values in their stored form
    // and not on the object insert() returned.
    setUpOrderSheet(report, *ServiceOrderRepository().find(order.code()), company, false);
    const ReportDocument doc = report.layOut();
    QCOMPARE(doc.pages.size(), 1);
    // The company line prints as given, apostrophe and braces included.
    QCOMPARE(doc.pages.first().texts(ReportItem::Band::Title),
             QStringList { u"ENTREGAS D'ÁVILA {row.a6}  Tel: (11) 3333-4444"_s });
    QVERIFY(matchesGolden(doc, u"ATENDE.txt"_s));
}

// Prints twice, once from each button, with a change on screen before the first and a change in
// the database before the second. Only the database change may reach the paper.
void tst_OrderSheet::sheetPrintsTheStoredOrder()
{
    const ServiceOrder order = ServiceOrderRepository().insert(orderValues());
    open();
    m_window->showOrder(order.code());
    QCOMPARE(find<QLabel>(u"CODIGO"_s)->text(), order.code());
    // On screen but not saved: the sheet prints the stored client.
    find<QLineEdit>(u"A6"_s)->setText(u"OUTRO CLIENTE"_s);
    click(u"Command7"_s);
    QCOMPARE(pdfs().size(), 1);
    QVERIFY(pdfs().first().startsWith(u"ATENDE-"_s));
    QCOMPARE(pdfPages(pdf(pdfs().first())), 1);
    const QString text = pdfText(pdf(pdfs().first()));
    // Text taken out of a PDF may keep one or both of the blanks between the name and "Tel:", so
    // either spelling passes.
    QVERIFY2(text.contains(u"ENTREGAS D'ÁVILA Tel: (11) 3333-4444"_s)
                 || text.contains(u"ENTREGAS D'ÁVILA  Tel: (11) 3333-4444"_s),
             qPrintable(text));
    // The table starts empty, so the first order stored gets number 0000001.
    QVERIFY(text.contains(u"ATENDIMENTO Nº 0000001"_s));
    QVERIFY(text.contains(u"ACME LTDA"_s));
    QVERIFY(!text.contains(u"OUTRO CLIENTE"_s));
    QVERIFY(text.contains(u"R$ 1.234,50"_s));
    QVERIFY(text.contains(u"05/03/2026"_s));
    // One click gives one message, which tells where the file went.
    QCOMPARE(m_fixture.messages().shown().size(), 1);
    QVERIFY(m_fixture.messages().last().startsWith(u"Relatório gravado em"_s));

    // Another desk's change to the stored row is on the next sheet; the toolbar button
    // and the menu item print the same sheet.
    Database(u"atende.Mdb"_s).exec(u"UPDATE atende SET a21 = 'MALOTE BANCÁRIO'"_s);
    // Kept to tell the two files apart: removing this name from the later list leaves the new
    // file, whatever order the list is in. The size of 2 also shows that the second print did not
    // overwrite the first.
    const QString first = pdfs().first();
    click(u"Command8"_s);
    QStringList both = pdfs();
    QCOMPARE(both.size(), 2);
    both.removeOne(first);
    QVERIFY(pdfText(pdf(both.first())).contains(u"MALOTE BANCÁRIO"_s));
}

// The check box yields one file of two pages, not two files. The name prefix changes with it from
// "ATENDE-" to "ATENDE1-"; the hyphen in both checks is what keeps the two prefixes apart.
void tst_OrderSheet::twoCopies()
{
    const ServiceOrder order = ServiceOrderRepository().insert(orderValues());
    open();
    m_window->showOrder(order.code());
    find<QCheckBox>(u"Check1"_s)->setChecked(true);
    click(u"Command7"_s);
    QCOMPARE(pdfs().size(), 1);
    QVERIFY2(pdfs().first().startsWith(u"ATENDE1-"_s), qPrintable(pdfs().first()));
    QCOMPARE(pdfPages(pdf(pdfs().first())), 2);
}

void tst_OrderSheet::sheetOfAnUnsavedOrderIsRefused()
{
    open();
    find<QLineEdit>(u"A6"_s)->setText(u"ACME LTDA"_s);
    for (const QString &button : { u"Command7"_s, u"Command8"_s }) {
        // Without this the second pass would find the message of the first button as well, and the
        // comparison with a single text would fail.
        m_fixture.messages().clear();
        click(button);
        QCOMPARE(m_fixture.messages().shown(),
                 QStringList { u"Primeiro grave o antendimento para depois imprimir."_s });
    }
    QVERIFY(pdfs().isEmpty());
}

// The window must hold on to the row it loaded, not to the number. The only row is deleted, so the
// next insert gets 0000001 again, and a lookup by number would print somebody else's order.
void tst_OrderSheet::sheetOfAnOrderDeletedMeanwhile()
{
    const ServiceOrder order = ServiceOrderRepository().insert(orderValues());
    open();
    m_window->showOrder(order.code());
    // Another desk deletes it and stores a new order that takes the same number.
    Database(u"atende.Mdb"_s).exec(u"DELETE FROM atende"_s);
    ServiceOrderRepository().insert(orderValues());
    click(u"Command7"_s);
    QCOMPARE(m_fixture.messages().shown(),
             QStringList { u"Este atendimento não existe mais: foi excluído em outro "
                           "computador."_s });
    QVERIFY(pdfs().isEmpty());
}

// Compares the whole ticket byte by byte, then prints two more: one to see that jobs don't pile up
// in the file, one to see what becomes of control characters in a field.
void tst_OrderSheet::ticketBytes()
{
    FieldValues stored = orderValues();
    stored[u"a19"_s] = u"1234,5"_s;
    const ServiceOrder order = ServiceOrderRepository().insert(stored);
    open();
    m_window->showOrder(order.code());
    // Edited on screen, not saved: the ticket prints the screen.
    find<QLineEdit>(u"A6"_s)->setText(u"JOÃO ÇÃO"_s);
    // The ticket carries the time to the minute, and the minute may turn during the click. With
    // one moment taken before and one after, a print at 10:00 that was started at 09:59 still
    // matches one of the two.
    const QDateTime before = QDateTime::currentDateTime();
    click(u"Command24"_s);
    const QDateTime after = QDateTime::currentDateTime();
    QVERIFY(m_fixture.messages().shown().isEmpty());

    QFile file(ticketFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const QByteArray rule(47, '-');
    const auto expected = [&](const QDateTime &at) {
        // The literal is split after \x1b because a hex escape takes in every hex digit that
        // follows: "\x1bE" would be read as one character 1BE.
        QByteArray b = "\x1b" "E\x01";
        // In the "Nro" line the single blank between date and time is replaced, so "05/03/2026
        // 14:05" becomes "05/03/2026 Hora: 14:05".
        const QList<QByteArray> lines = {
            " ",
            " ",
            rule,
            " ENTREGAS D'\x86VILA",                 // Á in code page 860
            " Telefone: (11) 3333-4444",
            rule,
            " Nro: 0000001 Data: " + at.toString(u"dd/MM/yyyy HH:mm"_s).toLatin1().replace(' ', " Hora: "),
            rule,
            " Cliente: JO\x8eO \x80\x8eO",            // Ã and Ç
            " Telefone: 1133334444",
            " RUA DAS FLORES 10",
            rule,
            " ORIGEM",
            " AV. PAULISTA 1000  CARLOS",
            " Tel:1155556666  RETIRAR ENVELOPE",
            rule,
            " DESTINO",
            " RUA AUGUSTA 200  M\x86RCIA",
            " Tel:1177778888  ENTREGAR E COLHER ASSINATURA",
            rule,
            " ENTREGA EXPRESSA CENTRO",
            "  Com retorno: SIM",
            "  Entregador: PEDRO",
            "  Valor: 1.234,50",
            " ", " ", " ", " ", " ",
        };
        for (const QByteArray &line : lines)
            b += line + "\r\n";
        // Bold off before the cut: the printer is not left bold.
        return b + QByteArray("\x1b" "E\x00", 3) + "\x1bi\r\n";
    };
    // The moment of printing, not the order's date and time.
    QVERIFY2(bytes == expected(before) || bytes == expected(after), bytes.constData());

    // Each ticket is a job of its own: a second one replaces the device's content
    // with one ticket, not two.
    click(u"Command24"_s);
    QFile again(ticketFile());
    QVERIFY(again.open(QIODevice::ReadOnly));
    QCOMPARE(again.readAll().count("\x1bi"), 1);

    // A client name pasted with printer commands in it (cash drawer, reset): blanks.
    find<QLineEdit>(u"A6"_s)->setText(u"ANA\x1bp\x00\x19\xfa\x1b@"_s);
    click(u"Command24"_s);
    QFile hostile(ticketFile());
    QVERIFY(hostile.open(QIODevice::ReadOnly));
    // Traced through, ESC, 00 and 19 each become a blank, while p and @ stay. FA is the letter ú,
    // not a control character, so it is kept and comes out as A3 in code page 860.
    const QByteArray sent = hostile.readAll();
    QVERIFY2(sent.contains(QByteArray(" Cliente: ANA p  \xa3 @\r\n")), sent.constData());
    // The only commands are the program's own: bold on, bold off, the cut.
    QCOMPARE(sent.count('\x1b'), 3);
    QVERIFY(sent.startsWith(QByteArray("\x1b" "E\x01", 3)));
    // The length has to be given, since the zero byte would otherwise end the string early: ESC E
    // 0, ESC i, CR and LF make 7 bytes.
    QVERIFY(sent.endsWith(QByteArray("\x1b" "E\x00\x1bi\r\n", 7)));
}

// Calls the line builder directly with nothing but the moment of printing set. Empty fields drop
// no line: labels, rules and blanks stay at their places, so the ticket keeps its 29 lines.
void tst_OrderSheet::ticketOfAnEmptyWindow()
{
    OrderTicketData t;
    t.printedAt = QDateTime(QDate(2026, 12, 24), QTime(9, 7));
    const QStringList lines = orderTicketLines(t);
    QCOMPARE(lines.size(), 29);
    QCOMPARE(lines.at(6), u" Nro:  Data: 24/12/2026 Hora: 09:07"_s);
    QCOMPARE(lines.at(8), u" Cliente: "_s);
    // Address and name are joined by two blanks after a leading one, so with both empty three
    // blanks remain.
    QCOMPARE(lines.at(13), u"   "_s);
    QCOMPARE(lines.at(14), u" Tel:  "_s);
    for (int i : { 2, 5, 7, 11, 15, 19 })
        QCOMPARE(lines.at(i), QString(47, u'-'));
    for (int i = 24; i < 29; ++i)
        QCOMPARE(lines.at(i), u" "_s);
    QCOMPARE(orderTicketCut(), QByteArray("\x1b\x69\r\n"));
}

// Each row names a fault, the button to click and a piece of the expected message. The test looks
// for that piece anywhere in the text, so a file name is enough.
void tst_OrderSheet::failuresLeaveTheWindowUsable_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");

    QTest::newRow("sheet, no printer") << u"noPrinter"_s << u"Command7"_s
                                       << u"Nenhuma impressora instalada."_s;
    QTest::newRow("ticket, no printer") << u"noPrinter"_s << u"Command24"_s
                                        << u"Nenhuma impressora instalada."_s;
    QTest::newRow("sheet, report file missing") << u"noReport"_s << u"Command7"_s
                                                << u"ATENDE.rpt"_s;
    QTest::newRow("sheet, A1.Mdb unreadable") << u"badCompany"_s << u"Command7"_s
                                              << u"A1.Mdb"_s;
    QTest::newRow("ticket, A1.Mdb unreadable") << u"badCompany"_s << u"Command24"_s
                                               << u"A1.Mdb"_s;
    QTest::newRow("ticket, device not writable") << u"badDevice"_s << u"Command24"_s
                                                 << u"impressora de cupons"_s;
}

// Stores the order first and brings the fault in afterwards, so that it strikes the printing and
// not the saving. Then it checks that one message came, that no output was left behind and that
// the window can still be worked with.
void tst_OrderSheet::failuresLeaveTheWindowUsable()
{
    QFETCH(QString, failure);
    QFETCH(QString, button);
    QFETCH(QString, message);

    const ServiceOrder order = ServiceOrderRepository().insert(orderValues());
    // Declared outside the branch because the fake has to live until the click; as a local of the
    // branch it would be gone before the window opens.
    std::unique_ptr<FakePrinters> printers;
    if (failure == u"noPrinter"_s) {
        printers = std::make_unique<FakePrinters>(); // no printer installed
        Settings::setValue(u"report/destination"_s, u"printer"_s);
        Settings::setValue(u"ticket/printer"_s, QString());
    } else if (failure == u"noReport"_s) {
        QVERIFY(QFile::remove(m_fixture.folder().file(u"ATENDE.rpt"_s)));
    } else if (failure == u"badCompany"_s) {
        QFile a1(dataFilePath(u"A1.Mdb"_s));
        QVERIFY(a1.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Leaves the file in place but fills it with bytes that are no database, which is a
        // different fault from a missing file.
        a1.write(QByteArray(4096, 'x'));
    } else if (failure == u"badDevice"_s) {
        // The folder "falta" is not created here, and opening a file for writing doesn't create
        // folders, so the device can't be opened.
        Settings::setValue(u"ticket/printer"_s, m_fixture.folder().file(u"falta/lp0"_s));
    }
    open();
    m_window->showOrder(order.code());
    m_fixture.messages().clear();
    click(button);
    QCOMPARE(m_fixture.messages().shown().size(), 1);
    QVERIFY2(m_fixture.messages().last().contains(message), qPrintable(m_fixture.messages().last()));
    QVERIFY(pdfs().isEmpty());
    QVERIFY(!QFile::exists(ticketFile()));
    // A busy cursor set for the print must be taken back on the failure path too, or it would stay
    // over the whole application.
    QCOMPARE(overrideCursorDepth(), 0);

    // The window goes on: the operator can still change and clear the order.
    QVERIFY(m_window->isVisible());
    find<QLineEdit>(u"A6"_s)->setText(u"OUTRO"_s);
    click(u"Command4"_s);
    QCOMPARE(find<QLabel>(u"CODIGO"_s)->text(), QString());
}

// The .moc include below is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(tst_OrderSheet)
#include "tst_ordersheet.moc"
