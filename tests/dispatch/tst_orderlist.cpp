/*
 * Checks the order queries and the list of the order window against orders put straight into
 * atende.Mdb. Some tests call the query functions directly and read the result through a
 * PagedModel; the others open an Atendimento window, click and type in it, and read its grid,
 * labels and messages. A test that uses the window stores its orders first and then calls open(),
 * because the list is filled at the opening. The fixture, started before each test and finished
 * after it, supplies the data folder and collects the messages shown.
 */
#include "atendimento.h"
#include "database.h"
#include "dispatchfixture.h"
#include "maskedbox.h"
#include "orderlist.h"
#include "pagedquery.h"
#include "serviceorder.h"
#include "session.h"
#include "windowtest.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace velonix;

namespace {

// Stores an order straight into the file under a number of our choosing, with the
// search keys the order save writes.
void addOrder(const QString &code, const QString &isoDate, const QString &client,
              const QString &courier = u"PEDRO"_s, const QString &status = u"A caminho"_s)
{
    // The filters read the search keys, so a row written without them would not stand for one of
    // the program's own orders. The price 1234,5 is the same for all orders and appears in the
    // grid as R$ 1.234,50.
    FieldValues v = withOrderSearchKeys({ { u"CODIGO"_s, code },
                                          { u"a2"_s, isoDate },
                                          { u"a6"_s, client },
                                          { u"a18"_s, courier },
                                          { u"ST"_s, status },
                                          { u"a19"_s, u"1234,5"_s } });
    QStringList columns;
    Params params;
    for (auto it = v.cbegin(); it != v.cend(); ++it) {
        columns << it.key();
        params.append({ u":"_s + it.key(), it.value() });
    }
    // The columns and the placeholders come from the same list, so they keep the same order.
    // Columns a2 and a6 give "a2, a6" and ":a2, :a6", the first colon coming from the outer text
    // and the later ones from the join.
    Database(u"atende.Mdb"_s)
        .exec(u"INSERT INTO atende (%1) VALUES (:%2)"_s.arg(columns.join(u", "_s),
                                                            columns.join(u", :"_s)),
              params);
}

void removeOrder(const QString &code)
{
    Database(u"atende.Mdb"_s).exec(u"DELETE FROM atende WHERE CODIGO = :c"_s, { { u":c"_s, code } });
}

// One column of every row a list query gives, read as a grid reads it.
QStringList listed(const PagedQuery &query, int column)
{
    // A model of its own lets a query be checked without a window. The loop runs to totalRows()
    // and not to rowCount(), which can stop at the first page of a list that has not been counted.
    PagedModel model;
    model.setQuery(query);
    QStringList out;
    for (int r = 0; r < model.totalRows(); ++r)
        out << model.text(r, column);
    return out;
}

// Turns "no such order" into a dash, so that a data row can expect a missing neighbour with a
// plain string.
QString optionalText(const std::optional<QString> &code) { return code.value_or(u"-"_s); }

QString todayIso() { return QDate::currentDate().toString(Qt::ISODate); }

} // namespace

class tst_OrderList : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_fixture.start(); }
    void cleanup();

    void navigationInNumericOrder_data();
    void navigationInNumericOrder();
    void navigationOnAnEmptyFile();
    void filtersMatchALiteralPrefix_data();
    void filtersMatchALiteralPrefix();
    void numberFilterAndItsOrder();
    void savesKeepTheSearchKeys();
    void periodIsInclusiveAndCounted();

    void navigationButtons();
    void periodSearchOnScreen();
    void periodFieldsThatHoldNoDate_data();
    void periodFieldsThatHoldNoDate();
    void pickingARowLoadsTheOrder();
    void newOrderListsTodaysOrders();
    void unreadableOrderFile();
    void ordersStoredByAnotherTool_data();
    void ordersStoredByAnotherTool();
    void missingKeysAreFilledInBatches();
    void listsCountNothingWhileIdle();

private:
    void open();
    template<typename T = QWidget>
    T *find(const QString &name) const
    {
        T *w = m_window->findChild<T *>(name);
        if (!w)
            qWarning("no control %s", qPrintable(name));
        return w;
    }
    QString code() const { return find<QLabel>(u"CODIGO"_s)->text(); }
    void click(const QString &button) { QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton); }
    PagedGrid *grid() const { return find<PagedGrid>(u"DBGrid1"_s); }
    QStringList gridColumn(int column) const;

    WindowTestFixture m_fixture;
    Atendimento *m_window = nullptr;
};

void tst_OrderList::cleanup()
{
    // The window is destroyed before the fixture finishes, so it does not outlive the data folder
    // it reads. In tests that opened no window the pointer is null and the delete does nothing.
    delete m_window;
    m_window = nullptr;
    m_fixture.finish();
}

// Kept out of init() because the orders must be in the file before the window fills its list.
// Activation is waited for since several tests depend on which widget has the focus.
void tst_OrderList::open()
{
    Session::current().userName = u"ANA"_s;
    m_window = new Atendimento;
    m_window->show();
    QApplication::setActiveWindow(m_window);
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    QCoreApplication::processEvents();
}

// Reads the live grid's model, not a fresh one, so it shows what the last search or filter left
// there. Asking for totalRows() also makes an uncounted list give its full length.
QStringList tst_OrderList::gridColumn(int column) const
{
    QStringList out;
    const PagedModel *model = grid()->pagedModel();
    for (int r = 0; r < model->totalRows(); ++r)
        out << model->text(r, column);
    return out;
}

void tst_OrderList::navigationInNumericOrder_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("previous");
    QTest::addColumn<QString>("next");

    // Stored out of order; "-" is no move.
    QTest::newRow("the first") << u"0000009"_s << u"-"_s << u"0000010"_s;
    // Compared as text, 10000000 would come before 9999999, since 1 sorts below 9. Compared as
    // numbers it follows it.
    QTest::newRow("seven to eight digits") << u"9999999"_s << u"0000010"_s << u"10000000"_s;
    QTest::newRow("the last") << u"10000000"_s << u"9999999"_s << u"-"_s;
    // An unknown number has no previous order, and its next is the lowest one stored. It is not
    // placed between its numeric neighbours: from 0000500 the next is 0000009, not 9999999.
    QTest::newRow("a number no longer stored") << u"0000500"_s << u"-"_s << u"0000009"_s;
}

void tst_OrderList::navigationInNumericOrder()
{
    QFETCH(QString, from);
    QFETCH(QString, previous);
    QFETCH(QString, next);
    for (const QString &c : { u"10000000"_s, u"0000010"_s, u"9999999"_s, u"0000009"_s })
        addOrder(c, u"2026-03-01"_s, u"ACME"_s);

    QCOMPARE(optionalText(firstOrderCode()), u"0000009"_s);
    QCOMPARE(optionalText(lastOrderCode()), u"10000000"_s);
    QCOMPARE(optionalText(previousOrderCode(from)), previous);
    QCOMPARE(optionalText(nextOrderCode(from)), next);
}

void tst_OrderList::navigationOnAnEmptyFile()
{
    // With no order stored the four functions give an empty optional and not an empty string, so
    // callers can test the result itself.
    QVERIFY(!firstOrderCode());
    QVERIFY(!lastOrderCode());
    QVERIFY(!previousOrderCode(u"0000001"_s));
    QVERIFY(!nextOrderCode(u"0000001"_s));
}

void tst_OrderList::filtersMatchALiteralPrefix_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("expected");

    const int client = int(OrderFilter::Client);
    const int client6 = 2;
    // Case is ignored in the match but accents are not: josé finds both spellings with é and
    // leaves out Jose Sem Acento.
    QTest::newRow("capitals and accents") << client << u"josé"_s << client6
                                          << QStringList { u"JOSÉ ANTUNES"_s, u"José da Silva"_s };
    QTest::newRow("no accent typed") << client << u"JOSE"_s << client6
                                     << QStringList { u"Jose Sem Acento"_s };
    // Were the percent sign taken as a wildcard, 100 Entregas would be found too. The next two
    // rows work the same way, with StarMoto and AxB as the names that must stay out.
    QTest::newRow("percent sign") << client << u"100%"_s << client6
                                  << QStringList { u"100% Entregas"_s };
    QTest::newRow("asterisk") << client << u"star*"_s << client6 << QStringList { u"Star*Moto"_s };
    QTest::newRow("underscore") << client << u"a_b"_s << client6 << QStringList { u"A_B Ltda"_s };
    QTest::newRow("apostrophe") << client << u"d'á"_s << client6 << QStringList { u"D'Ávila"_s };
    QTest::newRow("bracket and question mark")
        << client << u"[?"_s << client6 << QStringList { u"[?] Bar"_s };
    // Sorting treats accents differently from matching: José da Silva comes before Jose Sem
    // Acento, so the é does not push a name behind those with a plain e.
    QTest::newRow("nothing typed: every order by name")
        << client << QString() << client6
        << QStringList { u"100 Entregas"_s, u"100% Entregas"_s, u"[?] Bar"_s, u"A_B Ltda"_s,
                         u"AxB"_s, u"D'Ávila"_s, u"JOSÉ ANTUNES"_s, u"José da Silva"_s,
                         u"Jose Sem Acento"_s, u"Star*Moto"_s, u"StarMoto"_s };
    // The two couriers differ only in case and so tie; they are expected in the order of their
    // numbers, 2 and then 5.
    QTest::newRow("courier") << int(OrderFilter::Courier) << u"ANDR"_s << 6
                             << QStringList { u"André"_s, u"andré"_s };
    // Order 4 is expected before order 3 because the rows are sorted by status, where Entregue
    // precedes the longer ENTREGUE PARCIAL.
    QTest::newRow("status, by status")
        << int(OrderFilter::Status) << u"ent"_s << 3
        << QStringList { u"Entregue"_s, u"ENTREGUE PARCIAL"_s };
}

void tst_OrderList::filtersMatchALiteralPrefix()
{
    QFETCH(int, filter);
    QFETCH(QString, typed);
    QFETCH(int, column);
    QFETCH(QStringList, expected);

    const QStringList clients = { u"José da Silva"_s, u"Jose Sem Acento"_s, u"JOSÉ ANTUNES"_s,
                                  u"100% Entregas"_s, u"100 Entregas"_s, u"Star*Moto"_s,
                                  u"StarMoto"_s, u"A_B Ltda"_s, u"AxB"_s, u"D'Ávila"_s,
                                  u"[?] Bar"_s };
    int n = 0;
    for (const QString &c : clients) {
        ++n;
        // The order's position in the list above decides its courier and status, so adding or
        // moving a client there changes what the courier and status rows expect.
        const QString courier = n == 2 ? u"André"_s : n == 5 ? u"andré"_s : u"PEDRO"_s;
        const QString status = n == 3 ? u"ENTREGUE PARCIAL"_s : n == 4 ? u"Entregue"_s
                                                              : u"A caminho"_s;
        addOrder(u"%1"_s.arg(n, 7, 10, QChar(u'0')), u"2026-03-01"_s, c, courier, status);
    }
    QCOMPARE(listed(filteredOrders(OrderFilter(filter), typed), column), expected);
}

void tst_OrderList::numberFilterAndItsOrder()
{
    for (const QString &c : { u"10000000"_s, u"0000010"_s, u"9999999"_s, u"0000009"_s,
                              u"0000100"_s, u"1000000"_s })
        addOrder(c, u"2026-03-01"_s, u"ACME"_s);

    QCOMPARE(listed(filteredOrders(OrderFilter::Number, QString()), 0),
             (QStringList { u"0000009"_s, u"0000010"_s, u"0000100"_s, u"1000000"_s,
                            u"9999999"_s, u"10000000"_s }));
    // The prefix is matched against the number as stored, leading zeros included. So 0000 finds
    // 0000100 but not 1000000, and the search for 1 below does not find 0000010.
    QCOMPARE(listed(filteredOrders(OrderFilter::Number, u"0000"_s), 0),
             (QStringList { u"0000009"_s, u"0000010"_s, u"0000100"_s }));
    QCOMPARE(listed(filteredOrders(OrderFilter::Number, u"1"_s), 0),
             (QStringList { u"1000000"_s, u"10000000"_s }));
    // A percent sign is plain text here as well, and text that no number starts with gives an
    // empty list, not the whole file.
    QCOMPARE(listed(filteredOrders(OrderFilter::Number, u"x%"_s), 0), QStringList());
}

void tst_OrderList::savesKeepTheSearchKeys()
{
    // The order window's own writes keep the keys the filters read.
    ServiceOrderRepository orders;
    FieldValues v;
    for (const QString &c : orderFieldColumns())
        v.insert(c, QString());
    v[u"a6"_s] = u"ÁGUA VIVA"_s;
    v[u"a18"_s] = u"PEDRO"_s;
    v[u"ST"_s] = u"A caminho"_s;
    const ServiceOrder stored = orders.insert(v);
    QCOMPARE(listed(filteredOrders(OrderFilter::Client, u"água"_s), 2), QStringList { u"ÁGUA VIVA"_s });

    // The alteration takes the values as they were and as they are to be, so the first set is kept
    // unchanged and the edits go into a copy.
    FieldValues now = v;
    now[u"a6"_s] = u"ÉBANO"_s;
    now[u"a18"_s] = u"ZÉ"_s;
    QCOMPARE(orders.alter(stored.rowId, v, now, false), ServiceOrderRepository::WriteResult::Written);
    // The status is written by a call of its own, after the alteration, so its key has to be
    // renewed on this path as well.
    QCOMPARE(orders.setStatus(stored.rowId, u"Cancelado"_s),
             ServiceOrderRepository::WriteResult::Written);
    // Had the alteration left the old key in place, the order would still be found under água,
    // although its client is now ÉBANO.
    QCOMPARE(listed(filteredOrders(OrderFilter::Client, u"água"_s), 2), QStringList());
    QCOMPARE(listed(filteredOrders(OrderFilter::Client, u"éb"_s), 2), QStringList { u"ÉBANO"_s });
    QCOMPARE(listed(filteredOrders(OrderFilter::Courier, u"zé"_s), 6), QStringList { u"ZÉ"_s });
    QCOMPARE(listed(filteredOrders(OrderFilter::Status, u"canc"_s), 3), QStringList { u"Cancelado"_s });
}

void tst_OrderList::periodIsInclusiveAndCounted()
{
    // The first and last orders lie one day outside March 2024, the second and fourth on its first
    // and last day, so a bound that is off by a day changes the result.
    addOrder(u"0000001"_s, u"2024-02-29"_s, u"A"_s);
    addOrder(u"0000002"_s, u"2024-03-01"_s, u"B"_s);
    addOrder(u"0000003"_s, u"2024-03-15"_s, u"C"_s);
    addOrder(u"0000004"_s, u"2024-03-31"_s, u"D"_s);
    addOrder(u"0000005"_s, u"2024-04-01"_s, u"E"_s);
    const QDate first(2024, 3, 1);
    const QDate last(2024, 3, 31);
    QCOMPARE(listed(ordersInPeriod(first, last), 0),
             (QStringList { u"0000002"_s, u"0000003"_s, u"0000004"_s }));
    QCOMPARE(ordersInPeriodCount(first, last), 3);
    // A period whose end comes before its start counts as empty; the dates are not swapped.
    QCOMPARE(ordersInPeriodCount(last, first), 0);
}

void tst_OrderList::navigationButtons()
{
    for (const QString &c : { u"0000009"_s, u"0000010"_s, u"9999999"_s, u"10000000"_s })
        addOrder(c, u"2026-03-01"_s, u"CLIENTE "_s + c);
    open();
    // Nothing loaded: previous and next do nothing, first and last still work.
    click(u"Command14"_s);
    // Command14 moves to the next order and Command13 to the previous one. Command12 goes to the
    // last and Command1 to the first.
    click(u"Command13"_s);
    QCOMPARE(code(), QString());
    click(u"Command12"_s);
    QCOMPARE(code(), u"10000000"_s);
    QCOMPARE(find<QLineEdit>(u"A6"_s)->text(), u"CLIENTE 10000000"_s);
    // At the last order next stays where it is and does not wrap round to the first. The same
    // holds below for previous at the first order.
    click(u"Command14"_s);
    QCOMPARE(code(), u"10000000"_s);
    click(u"Command13"_s);
    QCOMPARE(code(), u"9999999"_s);
    QCOMPARE(find<QLineEdit>(u"A6"_s)->text(), u"CLIENTE 9999999"_s);
    click(u"Command1"_s);
    QCOMPARE(code(), u"0000009"_s);
    click(u"Command13"_s);
    QCOMPARE(code(), u"0000009"_s);
    // Another desk deletes the order on screen: next shows the lowest number.
    click(u"Command14"_s);
    QCOMPARE(code(), u"0000010"_s);
    // The row is removed behind the window's back, so the window still shows 0000010 when next is
    // clicked and asks for the neighbour of a number that is gone.
    removeOrder(u"0000010"_s);
    click(u"Command14"_s);
    QCOMPARE(code(), u"0000009"_s);
    QVERIFY(m_fixture.messages().shown().isEmpty());
}

void tst_OrderList::periodSearchOnScreen()
{
    addOrder(u"0000001"_s, u"2024-02-29"_s, u"A"_s);
    addOrder(u"0000002"_s, u"2024-03-01"_s, u"B"_s);
    addOrder(u"0000003"_s, u"2024-03-31"_s, u"C"_s);
    // Dated today so that it falls outside the periods searched below, yet still counts in the
    // full list of four.
    addOrder(u"0000004"_s, todayIso(), u"D"_s);
    open();
    QCOMPARE(find<QLabel>(u"itt"_s)->text(), u"0"_s);
    // At the opening the list holds every order, in the order stored.
    QCOMPARE(gridColumn(0),
             (QStringList { u"0000001"_s, u"0000002"_s, u"0000003"_s, u"0000004"_s }));

    find<QTabWidget>(u"SSTab1"_s)->setCurrentIndex(1);
    auto *k1 = find<MaskEdBox>(u"k1"_s);
    auto *k2 = find<MaskEdBox>(u"k2"_s);
    // The box gives its value as bare digits, day first, without the separators that the grid
    // shows. The values set below have the same form.
    QCOMPARE(k1->value(), QDate::currentDate().toString(u"ddMMyyyy"_s));
    k1->setValue(u"01032024"_s);
    k2->setValue(u"31032024"_s);
    click(u"Command9"_s);
    QCOMPARE(gridColumn(0), (QStringList { u"0000002"_s, u"0000003"_s }));
    QCOMPARE(find<QLabel>(u"itt"_s)->text(), u"2"_s);
    // Dates day first, the price as money.
    QCOMPARE(gridColumn(1), (QStringList { u"01/03/2024"_s, u"31/03/2024"_s }));
    QCOMPARE(gridColumn(7), (QStringList { u"R$ 1.234,50"_s, u"R$ 1.234,50"_s }));

    // A second search shows its own count only; a filter and "Ver todos" keep it.
    k1->setValue(u"29022024"_s);
    // Start and end on the same day are a valid period of one day, here holding only the order of
    // 29 February.
    k2->setValue(u"29022024"_s);
    click(u"Command9"_s);
    QCOMPARE(find<QLabel>(u"itt"_s)->text(), u"1"_s);
    // The filter reads the whole file and not the period just searched: C is dated 31 March,
    // outside the single day chosen above.
    QTest::keyClicks(find<QLineEdit>(u"Text1"_s), u"c"_s);
    QCOMPARE(gridColumn(2), QStringList { u"C"_s });
    click(u"Command15"_s);
    QCOMPARE(gridColumn(0).size(), 4);
    QCOMPARE(find<QLabel>(u"itt"_s)->text(), u"1"_s);

    // Leaving an emptied period field puts today's date into it.
    k2->setFocus();
    k2->clearValue();
    find<QLineEdit>(u"Text2"_s)->setFocus();
    QCoreApplication::processEvents();
    QCOMPARE(k2->value(), QDate::currentDate().toString(u"ddMMyyyy"_s));
    QVERIFY(m_fixture.messages().shown().isEmpty());
}

void tst_OrderList::periodFieldsThatHoldNoDate_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("message");

    // In each row just one field is wrong, so the message and the focus can be pinned to it. Eight
    // nines fill the mask completely and 31 February has a possible shape, so counting digits
    // would not be enough to refuse them.
    QTest::newRow("eight nines") << u"99999999"_s << u"31032024"_s << u"k1"_s
                                 << u"O campo [DATA INICIO], não contém uma data válida."_s;
    QTest::newRow("incomplete end") << u"01032024"_s << u"3103"_s << u"k2"_s
                                    << u"O campo [DATA FINAL], não contém uma data válida."_s;
    QTest::newRow("no such day") << u"31022024"_s << u"31032024"_s << u"k1"_s
                                 << u"O campo [DATA INICIO], não contém uma data válida."_s;
}

void tst_OrderList::periodFieldsThatHoldNoDate()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, field);
    QFETCH(QString, message);
    addOrder(u"0000001"_s, u"2024-03-01"_s, u"A"_s);
    open();
    find<QTabWidget>(u"SSTab1"_s)->setCurrentIndex(1);
    find<MaskEdBox>(u"k1"_s)->setValue(start);
    find<MaskEdBox>(u"k2"_s)->setValue(end);
    click(u"Command9"_s);
    // Exactly one message is expected: the search stops at the field that holds no date.
    QCOMPARE(m_fixture.messages().shown(), QStringList { message });
    QCOMPARE(QApplication::focusWidget()->objectName(), field);
    // The digits stay as typed, the list and the count as they were.
    QCOMPARE(find<MaskEdBox>(field)->value(), field == u"k1"_s ? start : end);
    QCOMPARE(gridColumn(0), QStringList { u"0000001"_s });
    QCOMPARE(find<QLabel>(u"itt"_s)->text(), u"0"_s);
}

void tst_OrderList::pickingARowLoadsTheOrder()
{
    addOrder(u"0000001"_s, u"2026-03-01"_s, u"PRIMEIRO"_s);
    addOrder(u"0000002"_s, u"2026-03-02"_s, u"SEGUNDO"_s);
    open();
    auto *tabs = find<QTabWidget>(u"SSTab1"_s);
    // Starts on the list's tab, so that finding tab 0 in front afterwards shows that picking the
    // row switched to it.
    tabs->setCurrentIndex(1);
    grid()->setFocus();
    // Rows count from zero, so row 1 is the second order. Return picks it as a clerk at the
    // keyboard would.
    grid()->setCurrentRow(1);
    QTest::keyClick(grid(), Qt::Key_Return);
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(code(), u"0000002"_s);
    QCOMPARE(find<QLineEdit>(u"A6"_s)->text(), u"SEGUNDO"_s);
}

void tst_OrderList::newOrderListsTodaysOrders()
{
    addOrder(u"0000001"_s, u"2024-03-01"_s, u"ONTEM"_s);
    addOrder(u"0000002"_s, todayIso(), u"HOJE"_s);
    open();
    // Both orders are listed at the opening, which shows that starting a new order with Command4
    // is what narrows the list to today's.
    QCOMPARE(gridColumn(2).size(), 2);
    click(u"Command4"_s);
    QCOMPARE(gridColumn(2), QStringList { u"HOJE"_s });
}

void tst_OrderList::unreadableOrderFile()
{
    addOrder(u"0000001"_s, u"2024-03-01"_s, u"A"_s);
    open();
    // The file on disk is atende.db, while the program's code and its messages call it atende.Mdb.
    QFile file(m_fixture.folder().file(u"atende.db"_s));
    QVERIFY(file.open(QIODevice::ReadWrite));
    // The whole content is kept in memory so that the same file can be put back further down.
    const QByteArray good = file.readAll();
    file.resize(0);
    file.write(QByteArray(4096, 'x'));
    // Closing writes out what is still buffered, so the window meets the damaged content and not a
    // file half changed.
    file.close();

    click(u"Command12"_s);
    QTest::keyClicks(find<QLineEdit>(u"Text1"_s), u"a"_s);
    // Two actions, two messages: one for the move to the last order and one for the single letter
    // typed into the filter. Typing a second letter here would change the count.
    QCOMPARE(m_fixture.messages().shown().size(), 2);
    for (const QString &shown : m_fixture.messages().shown())
        QVERIFY2(shown.contains(u"atende.Mdb"_s), qPrintable(shown));
    QCOMPARE(code(), QString());
    // The window goes on: once the file is readable again, so is the list.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(good);
    file.close();
    m_fixture.messages().clear();
    // Emptying the filter makes the list read the file again, which shows the order without the
    // window being reopened.
    find<QLineEdit>(u"Text1"_s)->clear();
    QCOMPARE(gridColumn(2), QStringList { u"A"_s });
    QVERIFY(m_fixture.messages().shown().isEmpty());
}

void tst_OrderList::ordersStoredByAnotherTool_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("clients");
    // MARIA comes from the other tool and MARTA from addOrder(), so the filter has to find both
    // kinds of row in one list.
    QTest::newRow("client") << u"Text1"_s << u"ma"_s << QStringList { u"MARIA"_s, u"MARTA"_s };
    QTest::newRow("client, empty: by name")
        << u"Text1"_s << QString() << QStringList { u"BETO"_s, u"MARIA"_s, u"MARTA"_s, u"ZÉLIA"_s };
    QTest::newRow("courier") << u"Text2"_s << u"jo"_s << QStringList { u"MARIA"_s };
    // By courier the order is ANDRÉ, JOÃO and then PEDRO twice, which puts ZÉLIA first; BETO and
    // MARTA share PEDRO and follow their order numbers.
    QTest::newRow("courier, empty: by courier")
        << u"Text2"_s << QString() << QStringList { u"ZÉLIA"_s, u"MARIA"_s, u"BETO"_s, u"MARTA"_s };
    QTest::newRow("status") << u"Combo1"_s << u"ent"_s << QStringList { u"MARTA"_s, u"MARIA"_s };
}

void tst_OrderList::ordersStoredByAnotherTool()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QStringList, clients);
    addOrder(u"0000001"_s, u"2026-03-01"_s, u"BETO"_s, u"PEDRO"_s, u"A caminho"_s);
    addOrder(u"0000002"_s, u"2026-03-01"_s, u"MARTA"_s, u"PEDRO"_s, u"Entregue"_s);
    // These two rows arrive without search keys, unlike the two above.
    dispatchfixture::addForeignOrder(u"0000003"_s, u"MARIA"_s, u"JOÃO"_s, u"Entregue"_s);
    dispatchfixture::addForeignOrder(u"0000004"_s, u"ZÉLIA"_s, u"ANDRÉ"_s, u"Cancelado"_s);
    open();
    find<QTabWidget>(u"SSTab1"_s)->setCurrentIndex(1);
    QWidget *box = find(field);
    box->setFocus();
    // The keys go to whichever widget really has the focus after setFocus(), which need not be the
    // control found by name.
    QWidget *typing = QApplication::focusWidget();
    // An empty filter is what is left once the typed letter is taken back.
    QTest::keyClicks(typing, typed.isEmpty() ? u"x"_s : typed);
    if (typed.isEmpty())
        QTest::keyClick(typing, Qt::Key_Backspace);
    QCOMPARE(gridColumn(2), clients);
}

void tst_OrderList::missingKeysAreFilledInBatches()
{
    for (int i = 1; i <= 5; ++i)
        dispatchfixture::addForeignOrder(u"000000%1"_s.arg(i), u"CLIENTE %1"_s.arg(i), u"PEDRO"_s,
                                         u"A caminho"_s);
    addOrder(u"0000006"_s, u"2026-03-01"_s, u"ACME"_s);
    const QStringList keys { u"K6"_s, u"K18"_s, u"KST"_s };
    // Skips the five foreign rows and keeps the sixth, whose keys were written with the order, for
    // comparison after the filling.
    const QStringList ours = dispatchfixture::rows(u"atende.Mdb"_s, u"atende"_s, keys).mid(5);
    // Five rows in batches of 2 take three rounds, of 2, 2 and 1. The result is the total of 5,
    // not the size of the last round.
    QCOMPARE(fillMissingKeys(u"atende.Mdb"_s, u"atende"_s,
                             { { u"a6"_s, u"K6"_s }, { u"a18"_s, u"K18"_s }, { u"ST"_s, u"KST"_s } },
                             2),
             5);
    const QStringList filled = dispatchfixture::rows(u"atende.Mdb"_s, u"atende"_s, keys);
    QCOMPARE(filled.at(0), u"K6=%1|K18=%2|KST=%3"_s.arg(registerSearchKey(u"CLIENTE 1"_s),
                                                         registerSearchKey(u"PEDRO"_s),
                                                         registerSearchKey(u"A caminho"_s)));
    // A row that already had its keys comes out unchanged.
    QCOMPARE(filled.mid(5), ours);
    // Nothing left to fill: nothing written.
    QCOMPARE(fillMissingOrderKeys(), 0);
}

// Nobody sees the list's count: every order and a period take the number the file keeps
// or the period search counts, and a typed filter is read on as it is scrolled.
void tst_OrderList::listsCountNothingWhileIdle()
{
    {
        // One transaction covers the 450 inserts, and the block closes the connection before the
        // window opens. The number has to stay above PagedModel::pageSize, or the first page would
        // already hold the whole list and the checks on paging would prove nothing.
        Database db(u"atende.Mdb"_s);
        Transaction tx(db);
        for (int i = 1; i <= 450; ++i) {
            const FieldValues v = withOrderSearchKeys(
                { { u"a6"_s, u"CLIENTE %1"_s.arg(i, 3, 10, QChar(u'0')) },
                  { u"a18"_s, u"PEDRO"_s },
                  { u"ST"_s, u"A caminho"_s } });
            db.exec(u"INSERT INTO atende (CODIGO, a2, a6, K6, a18, K18, ST, KST) "
                    "VALUES (:c, '2026-03-01', :a6, :k6, :a18, :k18, :st, :kst)"_s,
                    { { u":c"_s, u"%1"_s.arg(i, 7, 10, QChar(u'0')) },
                      { u":a6"_s, v.value(u"a6"_s) }, { u":k6"_s, v.value(u"K6"_s) },
                      { u":a18"_s, v.value(u"a18"_s) }, { u":k18"_s, v.value(u"K18"_s) },
                      { u":st"_s, v.value(u"ST"_s) }, { u":kst"_s, v.value(u"KST"_s) } });
        }
        tx.commit();
    }
    open();
    PagedModel *model = grid()->pagedModel();
    // On opening the total is known at once, so rowCount() is the full 450 and the last row, index
    // 449, can be read without scrolling there.
    QVERIFY(model->counted());
    QCOMPARE(model->rowCount(), 450);
    QCOMPARE(model->text(449, 0), u"0000450"_s);

    find<QTabWidget>(u"SSTab1"_s)->setCurrentIndex(1);
    // The prefix fits all 450 clients, so only paging can make the list look shorter.
    QTest::keyClicks(find<QLineEdit>(u"Text1"_s), u"cli"_s);
    // Gives work queued for idle moments twenty chances to run. If the list read on or counted by
    // itself, the row count would have passed one page by then.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    QCOMPARE(model->rowCount(), PagedModel::pageSize);
    QVERIFY(!model->counted());
    // Asking for the total is what makes the list go through the rest; until then it held a single
    // page.
    QCOMPARE(gridColumn(2).size(), 450);

    // All 450 orders carry this one date, so the period search matches as many rows as the filter
    // did, but with its count known from the start.
    find<MaskEdBox>(u"k1"_s)->setValue(u"01032026"_s);
    find<MaskEdBox>(u"k2"_s)->setValue(u"01032026"_s);
    click(u"Command9"_s);
    QVERIFY(model->counted());
    QCOMPARE(model->rowCount(), 450);
    QCOMPARE(find<QLabel>(u"itt"_s)->text(), u"450"_s);
}

QTEST_MAIN(tst_OrderList)
#include "tst_orderlist.moc"
