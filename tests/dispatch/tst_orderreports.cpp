/*
 * Checks the order reports from the query up to the printed page, against one fixed set of stored
 * orders. init() lays down couriers, clients and orders before each test and each data row, so
 * expected codes, totals and messages all trace back to the orders table. Some tests call
 * orderReportRows() directly, pageModels() compares a laid-out report with a golden text, and the
 * others drive a window through its widgets and then read the PDFs and messages it left. Tests
 * that need the report window call open() themselves, after any change to files or settings it
 * must meet.
 */
#include "atendeimpre.h"
#include "atendimento.h"
#include "database.h"
#include "dispatchfixture.h"
#include "goldenfile.h"
#include "maskedbox.h"
#include "orderreports.h"
#include "pdftext.h"
#include "printingwindowtest.h"
#include "reportcontrol.h"
#include "reportoutput.h"
#include "settings.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace velonix;

namespace {

// One row of atende as the tests store it, with every value kept as text, dates and amounts
// included, so that badly formed values can be stored too. The views own nothing; they point at
// string literals, which live as long as the program.
struct Order
{
    QStringView code;
    QStringView date;   // a2 as stored
    QStringView courier;
    QStringView client;
    QStringView status;
    QStringView payment;
    // Amounts are written with a dot for thousands and a comma for decimals: "1.234,56" is
    // expected back from the query as 123456 centavos.
    QStringView price;
    QStringView courierValue; // VE
    QStringView billedValue;  // moto
};

// March 2026 with its two ends, a day on each side, orders whose date is no date, an
// inactive courier's order without status or payment mode, and names in another case.
const Order orders[] = {
    { u"0000001", u"2026-03-01", u"PEDRO", u"ACME LTDA", u"Entregue", u"FATURAR", u"10,00", u"5,00", u"2,00" },
    { u"0000002", u"2026-03-31", u"pedro", u"D'ÁVILA & CIA", u"A caminho", u"A VISTA", u"1.234,56", u"12,34", u"0" },
    { u"0000003", u"2026-02-28", u"PEDRO", u"ACME LTDA", u"Entregue", u"FATURAR", u"7,00", u"1,00", u"0" },
    { u"0000004", u"2026-04-01", u"PEDRO", u"ACME LTDA", u"Entregue", u"FATURAR", u"8,00", u"1,00", u"0" },
    { u"0000005", u"", u"PEDRO", u"ACME LTDA", u"Entregue", u"FATURAR", u"9,00", u"1,00", u"0" },
    { u"0000006", u"2026-03-15x", u"PEDRO", u"ACME LTDA", u"Entregue", u"FATURAR", u"9,00", u"1,00", u"0" },
    { u"0000007", u"2026-02-31", u"PEDRO", u"ACME LTDA", u"Entregue", u"FATURAR", u"9,00", u"1,00", u"0" },
    { u"0000008", u"2026-03-10", u"ZECA", u"acme ltda", u"", u"", u"20,00", u"4,00", u"0" },
};

// Inserts the orders in code order, which is not date order: 0000008 is dated 10 March and 0000002
// 31 March. Expected lists that put 0000008 before 0000002 therefore check the sorting by date as
// well as the selection.
void storeOrders()
{
    Database db(u"atende.Mdb"_s);
    for (const Order &o : orders) {
        // The varying values are bound, not pasted into the statement, so the apostrophe in
        // D'ÁVILA needs no escaping. The columns given as literals are the same for all orders,
        // and no test selects by them.
        db.exec(u"INSERT INTO atende (CODIGO, a1, a2, a3, a6, a9, a13, a18, a19, a20, a21, ST, "
                "VE, moto) VALUES (:c, 'ANA', :d, '10:30', :cl, 'RUA A 1', 'RUA B 2', :m, :p, "
                ":r, 'ENTREGA', :s, :ve, :vm)"_s,
                { { u":c"_s, o.code.toString() },
                  { u":d"_s, o.date.toString() },
                  { u":cl"_s, o.client.toString() },
                  { u":m"_s, o.courier.toString() },
                  { u":p"_s, o.price.toString() },
                  { u":r"_s, o.payment.toString() },
                  { u":s"_s, o.status.toString() },
                  { u":ve"_s, o.courierValue.toString() },
                  { u":vm"_s, o.billedValue.toString() } });
    }
}

// Of the stored orders only 0000001, 0000008 and 0000002 fall in this period, in that order by
// date; the tests on limits and totals count on these three.
OrderReportRequest march(OrderReportKind kind, const QString &value)
{
    return { kind, value, QDate(2026, 3, 1), QDate(2026, 3, 31) };
}

QStringList column(const OrderReportRows &rows, const QString &name)
{
    const qsizetype c = rows.columns.indexOf(name);
    QStringList out;
    for (const auto &row : rows.rows)
        out << (c < 0 ? u"<none>"_s : row.at(c).toString());
    return out;
}

} // namespace

// QObject has to stay the first base, because moc requires that under multiple inheritance. The
// template base supplies the window under test and the helpers used here, such as open(), click()
// and pdfs().
class tst_OrderReports : public QObject, public PrintingWindowTest<atendeimpre>
{
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around each test function and, for functions with data,
    // around each row. Changes one row makes to the orders are thus followed by a new set-up
    // before the next.
    void init();
    // Runs even when a check has made the test function return early, so finishPrinting() is not
    // skipped after a failure.
    void cleanup() { finishPrinting(); }

    void rowsOfEachReport_data();
    void rowsOfEachReport();
    void rowsCarryPeriodAndChoice();
    void pageModels_data();
    void pageModels();
    void opening();
    void opensFromTheOrderWindow();
    void dateFieldsFallBackToToday_data();
    void dateFieldsFallBackToToday();
    void printsFromTheWindow();
    void amountThatIsNoAmount();
    void emptyNamesAreRefused();
    void printerChoice();
    void failuresLeaveTheWindowUsable_data();
    void failuresLeaveTheWindowUsable();

private:
    MaskEdBox *box(const QString &name) const { return find<MaskEdBox>(name); }
    QComboBox *combo(const QString &name) const { return find<QComboBox>(name); }
    // Needs at least one PDF, since last() may not be called on an empty list. Callers click a
    // print button first, and the newest report is the one read.
    QString lastPdfText() { return pdfText(pdf(pdfs().last())); }
};

// startPrinting() comes first, before the records are stored. The window is left closed here: the
// row tests do not need it, and the failure tests must damage files or settings before it opens.
void tst_OrderReports::init()
{
    startPrinting();
    dispatchfixture::addCourier(u"00001"_s, u"PEDRO"_s, u"ATIVO"_s, u"Livre"_s, u"10"_s);
    dispatchfixture::addCourier(u"00002"_s, u"ANDRÉ"_s, u"ATIVO"_s, u"Livre"_s, u"10"_s);
    // ZECA is inactive but has an order in March, so the tests can tell the list of couriers
    // offered (without him) from the orders that can be reported (his included).
    dispatchfixture::addCourier(u"00003"_s, u"ZECA"_s, u"INATIVO"_s, u"Livre"_s, u"9"_s);
    dispatchfixture::addClient(u"00001"_s, u"1133334444"_s, u"ACME LTDA"_s, u""_s);
    dispatchfixture::addClient(u"00002"_s, u"1155556666"_s, u"D'ÁVILA & CIA"_s, u""_s);
    storeOrders();
}

// Each row gives a request and the order codes expected, in the order the query must return them.
// 0000005, 0000006 and 0000007 are in no expected list, as their dates are not dates.
void tst_OrderReports::rowsOfEachReport_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<QStringList>("codes");

    const QDate d1(2026, 3, 1), d31(2026, 3, 31);
    // The kind travels through the data table as an int; the test function casts it back to
    // OrderReportKind.
    const auto k = [](OrderReportKind kind) { return int(kind); };
    // Both ends of the period count; names compare ignoring case, as every query does.
    QTest::newRow("courier, the month") << k(OrderReportKind::Courier) << u"Pedro"_s << d1 << d31
                                        << QStringList { u"0000001"_s, u"0000002"_s };
    // Widening the period by a day at each end adds exactly 0000003 (28 February) and 0000004 (1
    // April). As plain text "2026-02-31" and "2026-03-15x" would also sort inside this period, so
    // the row shows that comparing strings alone is not enough.
    QTest::newRow("courier, one day wider") << k(OrderReportKind::Courier) << u"PEDRO"_s
                                            << QDate(2026, 2, 28) << QDate(2026, 4, 1)
                                            << QStringList { u"0000003"_s, u"0000001"_s,
                                                             u"0000002"_s, u"0000004"_s };
    QTest::newRow("inactive courier typed") << k(OrderReportKind::Courier) << u"ZECA"_s << d1
                                            << d31 << QStringList { u"0000008"_s };
    QTest::newRow("client with apostrophe") << k(OrderReportKind::Client) << u"D'ÁVILA & CIA"_s
                                            << d1 << d31 << QStringList { u"0000002"_s };
    // 0000008 is stored under "acme ltda" and still belongs to this client, while 0000003 and
    // 0000004 have the same client but lie outside March.
    QTest::newRow("client") << k(OrderReportKind::Client) << u"ACME LTDA"_s << d1 << d31
                            << QStringList { u"0000001"_s, u"0000008"_s };
    QTest::newRow("status") << k(OrderReportKind::Status) << u"Entregue"_s << d1 << d31
                            << QStringList { u"0000001"_s };
    // Differs from the Status kind in that no status is compared: 0000008, stored with an empty
    // one, is included here but not in the row for "Entregue".
    QTest::newRow("no status: every order") << k(OrderReportKind::AnyStatus) << QString() << d1
                                            << d31
                                            << QStringList { u"0000001"_s, u"0000008"_s,
                                                             u"0000002"_s };
    QTest::newRow("payment") << k(OrderReportKind::Payment) << u"A VISTA"_s << d1 << d31
                             << QStringList { u"0000002"_s };
    // An empty payment mode is a choice of its own, matching orders stored without one; it does
    // not mean every mode. Only 0000008 qualifies.
    QTest::newRow("empty payment mode") << k(OrderReportKind::Payment) << QString() << d1 << d31
                                        << QStringList { u"0000008"_s };
    // A reversed period is not an error and is not swapped round; it simply selects nothing.
    QTest::newRow("start after end") << k(OrderReportKind::AnyStatus) << QString() << d31 << d1
                                     << QStringList();
    QTest::newRow("a day with no order") << k(OrderReportKind::AnyStatus) << QString()
                                         << QDate(2026, 3, 2) << QDate(2026, 3, 9)
                                         << QStringList();
}

void tst_OrderReports::rowsOfEachReport()
{
    QFETCH(int, kind);
    QFETCH(QString, value);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(QStringList, codes);
    const OrderReportRows rows
        = orderReportRows({ OrderReportKind(kind), value, first, last });
    QCOMPARE(column(rows, u"CODIGO"_s), codes);
}

// Checks what the rows hold besides the order itself: the period and chosen name repeated on each
// row, the converted amounts, the row limit, and which columns belong to the courier report alone.
void tst_OrderReports::rowsCarryPeriodAndChoice()
{
    const OrderReportRows courier = orderReportRows(march(OrderReportKind::Courier, u"PEDRO"_s));
    QCOMPARE(column(courier, u"DI"_s), (QStringList { u"01/03/2026"_s, u"01/03/2026"_s }));
    QCOMPARE(column(courier, u"DF"_s), (QStringList { u"31/03/2026"_s, u"31/03/2026"_s }));
    // MOTO is the name chosen, not the order's own; the courier's values travel as ve
    // and vMOTO.
    QCOMPARE(column(courier, u"MOTO"_s), (QStringList { u"PEDRO"_s, u"PEDRO"_s }));
    // The stored spelling is kept in a18, so 0000002 still reads "pedro" although the name asked
    // for was "PEDRO".
    QCOMPARE(column(courier, u"a18"_s), (QStringList { u"PEDRO"_s, u"pedro"_s }));
    // Amounts in centavos, the date as a date.
    QCOMPARE(column(courier, u"ve"_s), (QStringList { u"500"_s, u"1234"_s }));
    // 0000001 has "2,00" stored, hence 200 centavos; 0000002 has a bare "0", which is a valid
    // amount.
    QCOMPARE(column(courier, u"vMOTO"_s), (QStringList { u"200"_s, u"0"_s }));
    QCOMPARE(column(courier, u"a19"_s), (QStringList { u"1000"_s, u"123456"_s }));
    QCOMPARE(courier.rows.first().at(courier.columns.indexOf(u"a2"_s)).toDate(),
             QDate(2026, 3, 1));

    // Beyond the limit no row is given, and the report is refused rather than filling
    // the memory; at the limit every row is there.
    const OrderReportRows over = orderReportRows(march(OrderReportKind::AnyStatus, QString()), {}, 2);
    // March holds three orders, so a limit of 2 is passed by one and a limit of 3 is met exactly.
    // The pair pins the boundary: reaching the limit is allowed, exceeding it is not.
    QVERIFY(over.tooMany);
    QVERIFY(over.rows.isEmpty());
    const OrderReportRows at = orderReportRows(march(OrderReportKind::AnyStatus, QString()), {}, 3);
    QVERIFY(!at.tooMany);
    QCOMPARE(at.rows.size(), 3);

    const OrderReportRows none = orderReportRows(march(OrderReportKind::AnyStatus, QString()));
    QCOMPARE(column(none, u"MOTO"_s), (QStringList { QString(), QString(), QString() }));
    // The courier's amounts must stay out of the other kinds. The check looks at the column names
    // and not at the rows, so it does not matter whether "x" matches an order.
    for (OrderReportKind kind : { OrderReportKind::Client, OrderReportKind::Status,
                                  OrderReportKind::AnyStatus, OrderReportKind::Payment }) {
        const OrderReportRows rows = orderReportRows(march(kind, u"x"_s));
        QVERIFY(!rows.columns.contains(u"ve"_s));
        QVERIFY(!rows.columns.contains(u"vMOTO"_s));
    }
}

// Pairs a kind and value with the golden text of its report. The period used by the test selects
// 0000003, 0000001 and 0000002 for PEDRO, 0000003, 0000001 and 0000008 for ACME LTDA, and 0000003
// and 0000001 for FATURAR. Changing those orders therefore means changing the golden files too.
void tst_OrderReports::pageModels_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("golden");

    QTest::newRow("rela3") << int(OrderReportKind::Courier) << u"PEDRO"_s << u"rela3.txt"_s;
    QTest::newRow("rela4") << int(OrderReportKind::Client) << u"ACME LTDA"_s << u"rela4.txt"_s;
    QTest::newRow("rela5") << int(OrderReportKind::Payment) << u"FATURAR"_s << u"rela5.txt"_s;
    QTest::newRow("rela5x") << int(OrderReportKind::AnyStatus) << QString() << u"rela5x.txt"_s;
}

void tst_OrderReports::pageModels()
{
    QFETCH(int, kind);
    QFETCH(QString, value);
    QFETCH(QString, golden);
    // The whole of February and March, so that each report has rows on both sides of
    // a group or a total.
    const OrderReportRequest request { OrderReportKind(kind), value, QDate(2026, 2, 1),
                                       QDate(2026, 3, 31) };
    ReportControl report;
    // Read as the window reads them: only the columns the report file prints.
    setUpOrderReport(report, request, orderReportRows(request, orderReportFields(request.kind)));
    QVERIFY(matchesGolden(report.layOut(), golden));
}

// Covers the state of a freshly opened window, its Tab order, and completion while typing in the
// client and courier lists.
void tst_OrderReports::opening()
{
    open();
    QCOMPARE(m_window->windowTitle(), u"Impressão de Relatórios"_s);
    // value() gives the digits alone, day, month and year without separators, so the expected date
    // is formatted as ddMMyyyy.
    QCOMPARE(box(u"k1"_s)->value(), u"01012013"_s);
    QCOMPARE(box(u"k2"_s)->value(), QDate::currentDate().toString(u"ddMMyyyy"_s));
    QCOMPARE(focusName(), u"k1"_s);
    // Active couriers only, by name; the client list is not read at opening.
    QStringList couriers;
    for (int i = 0; i < combo(u"A18"_s)->count(); ++i)
        couriers << combo(u"A18"_s)->itemText(i);
    // PEDRO was added before ANDRÉ, so this order comes from sorting; ZECA is absent because he is
    // inactive.
    QCOMPARE(couriers, (QStringList { u"ANDRÉ"_s, u"PEDRO"_s }));
    QCOMPARE(combo(u"A6"_s)->count(), 0);
    QCOMPARE(combo(u"ST"_s)->count(), 5);
    QCOMPARE(combo(u"Combo1"_s)->count(), 2);

    // Tab walks the window in its own order, each list before its print button.
    QStringList walked = { focusName() };
    // Eleven presses after the starting field give the twelve names compared below. Events are
    // processed after each press so that the focus change has settled before its name is read.
    for (int i = 0; i < 11; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        walked << focusName();
    }
    QCOMPARE(walked, (QStringList { u"k1"_s, u"k2"_s, u"A18"_s, u"Command10"_s, u"A6"_s,
                                    u"Command17"_s, u"ST"_s, u"Command18"_s, u"SSCommand1"_s,
                                    u"Command2"_s, u"Combo1"_s, u"Command1"_s }));

    // Typing offers the clients that begin with it; Enter goes on to the print button.
    combo(u"A6"_s)->setFocus();
    // The typed letters are lower case and the stored name is upper case, so completion has to
    // ignore case. The list was empty at opening, so the name must have been fetched since then.
    QTest::keyClicks(combo(u"A6"_s), u"d'"_s);
    QCOMPARE(combo(u"A6"_s)->currentText(), u"D'ÁVILA & CIA"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(focusName(), u"Command17"_s);
    combo(u"A18"_s)->setFocus();
    QTest::keyClicks(combo(u"A18"_s), u"p"_s);
    QCOMPARE(combo(u"A18"_s)->currentText(), u"PEDRO"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(focusName(), u"Command10"_s);
}

// Opens the report window by the button a user would press in the order window, and checks that it
// is modal and that the order window is still there afterwards.
void tst_OrderReports::opensFromTheOrderWindow()
{
    Atendimento orders;
    orders.show();
    QApplication::setActiveWindow(&orders);
    QVERIFY(QTest::qWaitForWindowActive(&orders));
    auto *tabs = orders.findChild<QTabWidget *>(u"SSTab1"_s);
    tabs->setCurrentIndex(1);
    QCOMPARE(tabs->tabText(1), u"02- Pesquisa e Relatórios"_s);
    // The report window is modal: it is looked at and closed while it is open.
    QString opened;
    bool modal = false;
    // Queued before the click, because the click does not return while the modal window is open.
    // The timer fires in that window's event loop, notes what is needed and closes it, which lets
    // the click return. Without it the test would hang there.
    QTimer::singleShot(0, this, [&] {
        if (auto *w = qobject_cast<atendeimpre *>(QApplication::activeModalWidget())) {
            opened = w->windowTitle();
            modal = w->isModal();
            w->close();
        }
    });
    QTest::mouseClick(orders.findChild<QPushButton *>(u"Command20"_s), Qt::LeftButton);
    QCOMPARE(opened, u"Impressão de Relatórios"_s);
    QVERIFY(modal);
    QVERIFY(orders.isVisible());
}

// "31 February" has all eight digits but names no day, while "half typed" has too few digits; both
// must end as today's date, just like an empty field.
void tst_OrderReports::dateFieldsFallBackToToday_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("left");
    const QString today = QDate::currentDate().toString(u"ddMMyyyy"_s);
    QTest::newRow("a date") << u"15032026"_s << u"15032026"_s;
    QTest::newRow("empty") << QString() << today;
    QTest::newRow("31 February") << u"31022026"_s << today;
    QTest::newRow("half typed") << u"1503"_s << today;
}

void tst_OrderReports::dateFieldsFallBackToToday()
{
    QFETCH(QString, typed);
    QFETCH(QString, left);
    open();
    for (const QString &name : { u"k1"_s, u"k2"_s }) {
        MaskEdBox *k = box(name);
        k->setFocus();
        // The fields already hold a date at opening, so they are emptied first; otherwise the
        // typed digits would not stand alone.
        k->clearValue();
        QTest::keyClicks(k, typed);
        // The fallback is checked on leaving the field, so the focus is moved to another widget
        // before the value is read.
        combo(u"A18"_s)->setFocus();
        QCoreApplication::processEvents();
        QCOMPARE(k->value(), left);
    }
}

// Prints four reports from one open window, so the reports are also checked for not disturbing one
// another. The start of each PDF's name tells which report file was used.
void tst_OrderReports::printsFromTheWindow()
{
    open();
    box(u"k1"_s)->setValue(u"01032026"_s);
    box(u"k2"_s)->setValue(u"31032026"_s);

    // A courier no longer active, typed by hand, prints that courier's orders.
    combo(u"A18"_s)->setEditText(u"ZECA"_s);
    click(u"Command10"_s);
    QCOMPARE(pdfs().size(), 1);
    QVERIFY(pdfs().last().startsWith(u"rela3-"_s));
    QString text = lastPdfText();
    QVERIFY2(text.contains(u"Entregador: ZECA"_s), qPrintable(text));
    QVERIFY(text.contains(u"Período: 01/03/2026 a 31/03/2026"_s));
    QVERIFY(text.contains(u"0000008"_s));
    QVERIFY(text.contains(u"Total de atendimentos: 1"_s));

    // No status: every order of the period, over rela5x.rpt.
    click(u"Command18"_s);
    QCOMPARE(pdfs().size(), 2);
    QVERIFY2(pdfs().last().startsWith(u"rela5x-"_s), qPrintable(pdfs().join(u' ')));
    text = lastPdfText();
    for (const QString &code : { u"0000001"_s, u"0000002"_s, u"0000008"_s })
        QVERIFY2(text.contains(code), qPrintable(code));
    QVERIFY(text.contains(u"1.264,56"_s)); // 10,00 + 1.234,56 + 20,00

    combo(u"Combo1"_s)->setCurrentIndex(0);
    click(u"Command1"_s);
    QVERIFY(pdfs().last().startsWith(u"rela5-"_s));
    QVERIFY(lastPdfText().contains(u"Recebimento: A VISTA"_s));

    // An empty period still prints its headings.
    box(u"k1"_s)->setValue(u"31032026"_s);
    box(u"k2"_s)->setValue(u"01032026"_s);
    combo(u"A6"_s)->setEditText(u"ACME LTDA"_s);
    click(u"Command17"_s);
    QVERIFY(pdfs().last().startsWith(u"rela4-"_s));
    text = lastPdfText();
    QVERIFY(text.contains(u"Cliente: ACME LTDA"_s));
    QVERIFY(text.contains(u"Total de atendimentos: 0"_s));
    // No wait cursor may be left behind after the four reports.
    QCOMPARE(overrideCursorDepth(), 0);
}

// An order whose amount cannot be read is left out and named, and the rest of the report goes on.
// Only the columns asked for count, so the same bad value can drop an order from one report and
// leave it in another.
void tst_OrderReports::amountThatIsNoAmount()
{
    // One bad amount among the courier's orders, one of each kind on another order.
    Database(u"atende.Mdb"_s)
        .exec(u"UPDATE atende SET a19 = 'vinte reais' WHERE CODIGO = '0000001'"_s);
    Database(u"atende.Mdb"_s).exec(u"UPDATE atende SET VE = '1,2,3', moto = 'x' WHERE CODIGO = "
                                   "'0000002'"_s);
    OrderReportRows rows = orderReportRows(march(OrderReportKind::Courier, u"PEDRO"_s));
    QCOMPARE(column(rows, u"CODIGO"_s), QStringList());
    // 0000002 has two bad values, VE and moto, but is listed once, with VE. Both of PEDRO's orders
    // in March are now unreadable, hence no rows at all.
    QCOMPARE(rows.leftOut, (QStringList { u"0000001: valor do cliente \"vinte reais\""_s,
                                          u"0000002: valor do entregador \"1,2,3\""_s }));
    // A report that does not print the bad value keeps the order.
    rows = orderReportRows(march(OrderReportKind::Courier, u"PEDRO"_s), { u"CODIGO"_s, u"a19"_s });
    QCOMPARE(column(rows, u"CODIGO"_s), QStringList { u"0000002"_s });
    QCOMPARE(rows.leftOut, QStringList { u"0000001: valor do cliente \"vinte reais\""_s });

    // From the window: the rest is printed, and the message names the orders by number.
    open();
    box(u"k1"_s)->setValue(u"01032026"_s);
    box(u"k2"_s)->setValue(u"31032026"_s);
    // This report does not read the courier's amounts, so 0000002 is printed despite them and the
    // message names 0000001 alone.
    click(u"Command18"_s);
    // value(0) gives an empty string when no message was shown, so the comparison fails cleanly
    // instead of reading past the end of the list.
    QCOMPARE(m_fixture.messages().shown().value(0),
             QString { u"O relatório sai sem o atendimento abaixo, porque um valor gravado "
                           "nele não é um valor:\n0000001: valor do cliente \"vinte reais\""_s });
    QVERIFY(!m_fixture.messages().last().contains(u"linha"_s));
    QCOMPARE(pdfs().size(), 1);
    const QString text = lastPdfText();
    QVERIFY2(text.contains(u"0000002"_s) && text.contains(u"0000008"_s), qPrintable(text));
    QVERIFY(!text.contains(u"0000001"_s));
    QVERIFY(text.contains(u"1.254,56"_s)); // 1.234,56 + 20,00
}

// Nothing is chosen after opening, although the courier list has entries. Both buttons must answer
// with their own message and print nothing.
void tst_OrderReports::emptyNamesAreRefused()
{
    open();
    click(u"Command10"_s);
    click(u"Command17"_s);
    QCOMPARE(m_fixture.messages().shown(),
             (QStringList { u"Antes da impressão selecione o nome do motoqueiro."_s,
                            u"Antes da impressão selecione o nome do cliente."_s }));
    QVERIFY(pdfs().isEmpty());
}

void tst_OrderReports::printerChoice()
{
    open();
    FakePrinters printers;
    printers.names = { u"Escritório"_s };
    // The answers are used in turn: the first request is accepted, the second cancelled. The name
    // is read between the two, so the last comparison shows that cancelling changed nothing.
    printers.answers = { true, false };
    click(u"SSCommand1"_s);
    const QString chosen = m_window->chosenPrinter();
    // Cancel leaves the printer chosen before; nothing is printed or said.
    click(u"SSCommand1"_s);
    QCOMPARE(printers.asked, 2);
    QCOMPARE(m_window->chosenPrinter(), chosen);
    QVERIFY(m_fixture.messages().shown().isEmpty());
    QVERIFY(pdfs().isEmpty());
}

// Each row names a failure to set up and a piece of text that the single message must contain; for
// the two file failures that is the name of the file at fault.
void tst_OrderReports::failuresLeaveTheWindowUsable_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("message");
    QTest::newRow("no printer") << u"noPrinter"_s << u"Nenhuma impressora instalada."_s;
    QTest::newRow("report file missing") << u"noReport"_s << u"rela3.rpt"_s;
    QTest::newRow("order file unreadable") << u"badOrders"_s << u"atende.Mdb"_s;
}

void tst_OrderReports::failuresLeaveTheWindowUsable()
{
    QFETCH(QString, failure);
    QFETCH(QString, message);
    // Declared outside the branches so that the fake printers, made only for "noPrinter", stay in
    // place until the test ends and not just until the branch does.
    std::unique_ptr<FakePrinters> printers;
    if (failure == u"noPrinter"_s) {
        printers = std::make_unique<FakePrinters>();
        Settings::setValue(u"report/destination"_s, u"printer"_s);
    } else if (failure == u"noReport"_s) {
        QVERIFY(QFile::remove(m_fixture.folder().file(u"rela3.rpt"_s)));
    } else {
        // The file still exists but holds 4096 bytes that are no database. It is closed when this
        // block ends, which also flushes the write, so the window opened below meets the damaged
        // content.
        QFile file(dataFilePath(u"atende.Mdb"_s));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray(4096, 'x'));
    }
    open();
    combo(u"A18"_s)->setEditText(u"PEDRO"_s);
    click(u"Command10"_s);
    // Exactly one message is expected: opening the window must not complain by itself, and the
    // failure must not be reported twice.
    QCOMPARE(m_fixture.messages().shown().size(), 1);
    QVERIFY2(m_fixture.messages().last().contains(message),
             qPrintable(m_fixture.messages().last()));
    QCOMPARE(overrideCursorDepth(), 0);
    QVERIFY(pdfs().isEmpty());
    // The window goes on: another report is refused or printed as before.
    QVERIFY(m_window->isVisible());
    // Cleared so that the next comparison sees only what the second report says.
    m_fixture.messages().clear();
    combo(u"A6"_s)->setEditText(QString());
    click(u"Command17"_s);
    QCOMPARE(m_fixture.messages().shown(),
             QStringList { u"Antes da impressão selecione o nome do cliente."_s });
    click(u"Command2"_s);
    QVERIFY(!m_window->isVisible());
}

QTEST_MAIN(tst_OrderReports)
#include "tst_orderreports.moc"
