/*
 * Drives the SERVI2 price window against a SERVI.mdb table and checks the grid, the edit fields,
 * the recorded messages and the stored rows. Tests seed the table first and then call open(),
 * since the grid is filled on opening; the helpers act on whichever window m_window points at. A
 * double-clicked service goes to the OrderEntry passed to the window or, without one, waits until
 * the next order window takes it. That waiting pick outlives the window, so cleanup() discards it
 * between tests.
 */
#include "atendimento.h"
#include "database.h"
#include "flexgrid.h"
#include "maskedbox.h"
#include "registerrepository.h"
#include "orderentry.h"
#include "servi2.h"
#include "servicerecord.h"
#include "session.h"
#include "windowtest.h"

#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace velonix;

namespace {

// Takes the place of an order window as pick target and keeps each service as "description=price",
// so a test can compare both the text and the number of picks.
class PickRecorder : public OrderEntry
{
public:
    void pickClient(ClientPickMode, const ClientRecord &) override {}
    void pickService(const QString &service, const QString &price) override
    {
        picks << service + u'=' + price;
    }
    QStringList picks;
};

// Inserts straight into the table instead of through ServicePriceRepository, so the test chooses
// the code and the price is stored exactly as written. "18" stays "18" in A2 even though the grid
// shows "18,00".
void addService(const QString &code, const QString &description, const QString &price)
{
    Database(u"SERVI.mdb"_s)
        .exec(u"INSERT INTO SERVI (cod, A1, A2, K1) VALUES (:c, :d, :p, :k)"_s,
              { { u":c"_s, code }, { u":d"_s, description }, { u":p"_s, price },
                { u":k"_s, registerSearchKey(description) } });
}

// Every stored service as "cod=A1=A2", by code.
QStringList storedServices()
{
    // A2 is read back raw, so expected values use the stored form ("1234,5") and not the one the
    // grid displays ("1.234,50").
    const RecordSet rs = Database(u"SERVI.mdb"_s).query(u"SELECT cod, A1, A2 FROM SERVI ORDER BY cod"_s);
    QStringList out;
    for (int r = 0; r < rs.recordCount(); ++r)
        out << rs.text(r, u"cod"_s) + u'=' + rs.text(r, u"A1"_s) + u'=' + rs.text(r, u"A2"_s);
    return out;
}

} // namespace

// QtTest runs init() and cleanup() around each slot, and around each data row of numbering(), so
// no test may count on rows left by another.
class tst_Servi2 : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_fixture.start(); }
    void cleanup();

    void numbering_data();
    void numbering();
    void openingListsByDescription();
    void servicesStoredByAnotherTool();
    void save();
    void priceThatIsNoAmount();
    void failedSaveAddsNoRow();
    void pickerHandsThePickAndCloses();
    void menuPickWaitsForTheNextOrderWindow();
    void orderWindowPicksFromTheTable();
    void deletion();
    void deletionAfterTheCodeWasTaken();
    void twoDesksSavingGetTwoCodes();
    void unreadablePriceFile();
    void oneMenuWindow();

private:
    SERVI2 *open(OrderEntry *target = nullptr);
    template<typename T = QWidget>
    T *find(const QString &name) const
    {
        T *w = m_window->findChild<T *>(name);
        // The warning puts the missing name in the log before the caller gets the null pointer.
        if (!w)
            qWarning("no control %s", qPrintable(name));
        return w;
    }
    QStringList grid() const;
    void click(const QString &button) { QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton); }
    void typeService(const QString &description, const QString &price);
    // The row is a grid index that counts the header: 0 is the header and 1 the first service. It
    // changes meaning as soon as a pick removes a row.
    void doubleClickRow(int row) { find<FlexGrid>(u"Grid1"_s)->dataRowDoubleClicked(row); }

    WindowTestFixture m_fixture;
    // Becomes null by itself when the window is destroyed, so tests can check for that and
    // cleanup() never deletes a window twice.
    QPointer<SERVI2> m_window;
};

// The window is deleted before the fixture it works on is finished. Tests such as deletion() pick
// a row with no target, and the last call throws such a pick away so that it can't fill an order
// window in a later test.
void tst_Servi2::cleanup()
{
    delete m_window.data();
    m_fixture.finish();
    takePendingService();
}

SERVI2 *tst_Servi2::open(OrderEntry *target)
{
    m_window = new SERVI2(target);
    m_window->show();
    // Focus checks read QApplication::focusWidget(), which needs an active window; the events
    // processed next let the activation and the first show take effect.
    QApplication::setActiveWindow(m_window);
    QCoreApplication::processEvents();
    return m_window;
}

// Returns the rows in display order as "description|price|code". It starts after the fixed rows,
// so a grid with only its header gives an empty list.
QStringList tst_Servi2::grid() const
{
    auto *g = find<FlexGrid>(u"Grid1"_s);
    QStringList rows;
    for (int r = g->fixedRows(); r < g->rows(); ++r)
        rows << g->textMatrix(r, 0) + u'|' + g->textMatrix(r, 1) + u'|' + g->textMatrix(r, 2);
    return rows;
}

// Sets the values directly, without key events, so even a text like "12,3,4" can be handed to the
// price box.
void tst_Servi2::typeService(const QString &description, const QString &price)
{
    find<QLineEdit>(u"A1"_s)->setText(description);
    find<MaskEdBox>(u"A2"_s)->setValue(price);
}

// The next code is the highest number plus one, padded to six digits; gaps are not reused, so 7
// and 41 give 42. In the last row a text comparison would rank "999999" above "1000000" and
// produce 1000000, which is already taken.
void tst_Servi2::numbering_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("next");
    QTest::newRow("empty table") << QStringList() << u"000001"_s;
    QTest::newRow("after 41") << QStringList { u"000007"_s, u"000041"_s } << u"000042"_s;
    QTest::newRow("past six digits") << QStringList { u"999999"_s } << u"1000000"_s;
    QTest::newRow("numeric, not text order") << QStringList { u"1000000"_s, u"999999"_s }
                                             << u"1000001"_s;
}

void tst_Servi2::numbering()
{
    QFETCH(QStringList, stored);
    QFETCH(QString, next);
    for (const QString &code : stored)
        addService(code, u"X"_s, u"1,00"_s);
    QCOMPARE(ServicePriceRepository().insert(u"NOVO"_s, u"2,00"_s).code, next);
}

void tst_Servi2::openingListsByDescription()
{
    addService(u"000001"_s, u"moto boy centro"_s, u"1234,5"_s);
    addService(u"000002"_s, u"ENTREGA EXPRESSA"_s, u"18"_s);
    addService(u"000003"_s, u"Água e gás"_s, u""_s);
    open();
    QCOMPARE(m_window->windowTitle(), u"Tabela"_s);
    // Accents and case don't affect the order: "Água" comes before "ENTREGA", and "moto" after it,
    // where plain character codes would put "Água" last. An empty price stays empty instead of
    // becoming "0,00".
    QCOMPARE(grid(), (QStringList { u"Água e gás||000003"_s, u"ENTREGA EXPRESSA|18,00|000002"_s,
                                    u"moto boy centro|1.234,50|000001"_s }));
    auto *g = find<FlexGrid>(u"Grid1"_s);
    QCOMPARE(g->textMatrix(0, 0), u"DESCRIÇÃO DO SERVIÇO"_s);
    QCOMPARE(g->textMatrix(0, 1), u" VALOR "_s);
    QCOMPARE(g->textMatrix(0, 2), u"CODIGO"_s);
    QCOMPARE(find<MaskEdBox>(u"A2"_s)->value(), u"0,00"_s);
    QStringList menu;
    for (QAction *a : m_window->findChild<QMenuBar *>()->actions())
        menu << a->text() + (a->isEnabled() ? QString() : u" (off)"_s);
    QCOMPARE(menu, (QStringList { u"   Grava  "_s, u"Volta"_s, u"Exclui"_s }));
}

void tst_Servi2::servicesStoredByAnotherTool()
{
    // Another tool stores the description and the price, not the folded key.
    Database(u"SERVI.mdb"_s)
        .exec(u"INSERT INTO SERVI (cod, A1, A2) VALUES ('000001', 'ZEBRA', '5,00'), "
              "('000002', 'balcão', '7,00')"_s);
    addService(u"000003"_s, u"CENTRO"_s, u"9,00"_s);
    open();
    // The two rows without a key still sort by description. Ordering on the missing key would keep
    // them side by side, but CENTRO has to land between them.
    QCOMPARE(grid(), (QStringList { u"balcão|7,00|000002"_s, u"CENTRO|9,00|000003"_s,
                                    u"ZEBRA|5,00|000001"_s }));
}

void tst_Servi2::save()
{
    // Code 5 makes the new rows 6 and 7, and the description B shows whether a later A is appended
    // or sorted in.
    addService(u"000005"_s, u"B"_s, u"1,00"_s);
    open();
    // No description: nothing stored, nothing said; an empty price becomes "0,00".
    typeService(QString(), QString());
    click(u"Command16"_s);
    QCOMPARE(storedServices().size(), 1);
    QCOMPARE(find<MaskEdBox>(u"A2"_s)->value(), u"0,00"_s);

    typeService(u"A"_s, QString());
    click(u"Command16"_s);
    typeService(u"A"_s, u"1234,5"_s);
    find<QLineEdit>(u"A1"_s)->setFocus();
    // Action 0 is "Grava", so this save goes through the menu while the one before used the
    // button.
    m_window->findChild<QMenuBar *>()->actions().at(0)->trigger();
    // The table keeps the price as typed, "1234,5", while the grid shows "1.234,50". A repeated
    // description is allowed and gets its own code.
    QCOMPARE(storedServices(), (QStringList { u"000005=B=1,00"_s, u"000006=A=0,00"_s,
                                              u"000007=A=1234,5"_s }));
    // New rows join at the end, the grid unsorted until the next opening.
    QCOMPARE(grid(), (QStringList { u"B|1,00|000005"_s, u"A|0,00|000006"_s,
                                    u"A|1.234,50|000007"_s }));
    QCOMPARE(find<QLineEdit>(u"A1"_s)->text(), QString());
    QCOMPARE(find<MaskEdBox>(u"A2"_s)->value(), u"0,00"_s);
    QCOMPARE(find<QLineEdit>(u"COD"_s)->text(), QString());
    QCOMPARE(QApplication::focusWidget(), find<QLineEdit>(u"A1"_s));
    QVERIFY(m_fixture.messages().shown().isEmpty());
}

void tst_Servi2::priceThatIsNoAmount()
{
    open();
    typeService(u"A"_s, u"12,3,4"_s);
    click(u"Command16"_s);
    QCOMPARE(m_fixture.messages().shown(),
             QStringList { u"O campo [Valor], não contém um valor válido."_s });
    // The rejected save moves the focus to the price, the field to be corrected.
    QCOMPARE(QApplication::focusWidget(), find<MaskEdBox>(u"A2"_s));
    QVERIFY(storedServices().isEmpty());
    QVERIFY(grid().isEmpty());
}

void tst_Servi2::failedSaveAddsNoRow()
{
    open();
    // Dropped only after opening, so the load succeeds and the insert is the call that fails.
    Database(u"SERVI.mdb"_s).exec(u"DROP TABLE SERVI"_s);
    typeService(u"A"_s, u"5,00"_s);
    click(u"Command16"_s);
    QCOMPARE(m_fixture.messages().shown().size(), 1);
    QVERIFY(m_fixture.messages().last().contains(u"SERVI.mdb"_s));
    QVERIFY(grid().isEmpty());
    // What was typed stays, for another try.
    QCOMPARE(find<QLineEdit>(u"A1"_s)->text(), u"A"_s);
}

void tst_Servi2::pickerHandsThePickAndCloses()
{
    addService(u"000001"_s, u"MOTO"_s, u"1234,50"_s);
    PickRecorder target;
    open(&target);
    m_window->makePicker();
    QVERIFY(!find<QPushButton>(u"Command16"_s)->isEnabled());
    QVERIFY(!find<QPushButton>(u"Command11"_s)->isEnabled());
    QVERIFY(find<QPushButton>(u"Command5"_s)->isEnabled());
    QStringList menu;
    for (QAction *a : m_window->findChild<QMenuBar *>()->actions())
        menu << a->text() + (a->isEnabled() ? QString() : u" (off)"_s);
    // Picker mode must switch off saving and deleting in the menu as well as on the buttons; only
    // "Volta" stays available.
    QCOMPARE(menu, (QStringList { u"   Grava   (off)"_s, u"Volta"_s, u"Exclui (off)"_s }));
    QCOMPARE(find<QLineEdit>(u"XP"_s)->text(), u"1"_s);

    // A double-click on the header alone does nothing.
    doubleClickRow(0);
    QVERIFY(m_window->isVisible());
    doubleClickRow(1);
    // The target receives the price as displayed, "1.234,50", not the stored "1234,50".
    QCOMPARE(target.picks, QStringList { u"MOTO=1.234,50"_s });
    QVERIFY(!m_window->isVisible());
    // A pick goes to the target or waits, not both; otherwise the next order window would be
    // filled with it again.
    QVERIFY(!takePendingService());
}

// Without a target, a pick moves the row out of the grid into the edit fields and leaves the
// window open. Only one pick can wait, so MOTO replaces VAN.
void tst_Servi2::menuPickWaitsForTheNextOrderWindow()
{
    addService(u"000001"_s, u"MOTO"_s, u"1234,50"_s);
    addService(u"000002"_s, u"VAN"_s, u"80"_s);
    open();
    doubleClickRow(2);
    QCOMPARE(grid(), QStringList { u"MOTO|1.234,50|000001"_s });
    QCOMPARE(find<QLineEdit>(u"A1"_s)->text(), u"VAN"_s);
    QCOMPARE(find<QLineEdit>(u"cd"_s)->text(), u"000002"_s);
    // MOTO is row 1 both before and after VAN leaves row 2.
    doubleClickRow(1);
    // The only row picked: the header alone stays.
    QVERIFY(grid().isEmpty());
    QCOMPARE(find<FlexGrid>(u"Grid1"_s)->rows(), 1);
    QVERIFY(m_window->isVisible());

    // The last pick reaches the next order window, after its own load.
    Session::current().userName = u"ANA"_s;
    Atendimento order;
    // The order window is never shown here, so the pick must already be applied by its
    // constructor.
    QCOMPARE(order.findChild<QLineEdit *>(u"A21"_s)->text(), u"MOTO"_s);
    QCOMPARE(order.findChild<MaskEdBox *>(u"A19"_s)->value(), u"1.234,50"_s);
    // Building the order window used up the pick, so a second one would start without it.
    QVERIFY(!takePendingService());
}

void tst_Servi2::orderWindowPicksFromTheTable()
{
    addService(u"000001"_s, u"MOTO"_s, u"1234,50"_s);
    Session::current().userName = u"ANA"_s;
    Atendimento order;
    order.show();
    auto *a21 = order.findChild<QLineEdit *>(u"A21"_s);
    auto *a19 = order.findChild<MaskEdBox *>(u"A19"_s);
    // Queued before the click because the click doesn't return while the modal picker is open; the
    // timer fires inside the picker's own event loop. The lambda has to close the picker, or the
    // test would hang there.
    QTimer::singleShot(0, [] {
        auto *picker = qobject_cast<SERVI2 *>(QApplication::activeModalWidget());
        QVERIFY(picker);
        QVERIFY(!picker->findChild<QPushButton *>(u"Command16"_s)->isEnabled());
        // Closed without a pick.
        QTest::mouseClick(picker->findChild<QPushButton *>(u"Command5"_s), Qt::LeftButton);
    });
    QTest::mouseClick(order.findChild<QPushButton *>(u"Command19"_s), Qt::LeftButton);
    QCOMPARE(a21->text(), QString());
    QCOMPARE(a19->value(), u"0,00"_s);

    QTimer::singleShot(0, [] {
        auto *picker = qobject_cast<SERVI2 *>(QApplication::activeModalWidget());
        QVERIFY(picker);
        // The pick itself closes the picker, which lets the click below return.
        picker->findChild<FlexGrid *>(u"Grid1"_s)->dataRowDoubleClicked(1);
    });
    QTest::mouseClick(order.findChild<QPushButton *>(u"Command19"_s), Qt::LeftButton);
    QCOMPARE(a21->text(), u"MOTO"_s);
    QCOMPARE(a19->value(), u"1.234,50"_s);
    QVERIFY(!QApplication::activeModalWidget());
    order.close();
}

void tst_Servi2::deletion()
{
    addService(u"000001"_s, u"MOTO"_s, u"10,00"_s);
    addService(u"000002"_s, u"VAN"_s, u"80,00"_s);
    open();
    // Nothing picked: nothing asked, nothing deleted.
    click(u"Command11"_s);
    QCOMPARE(m_fixture.messages().shown(), QStringList { u"Selecione o serviço antes."_s });
    QCOMPARE(storedServices().size(), 2);

    // Drops the "Selecione" message so that the list compared further down holds only the deletion
    // dialogue.
    m_fixture.messages().clear();
    doubleClickRow(1);
    // The answer is set before the click, since the question is asked and answered while the click
    // is being handled.
    m_fixture.messages().answer(false);
    click(u"Command11"_s);
    QCOMPARE(storedServices().size(), 2);
    m_fixture.messages().answer(true);
    m_window->findChild<QMenuBar *>()->actions().at(2)->trigger();
    // The first question belongs to the refused deletion, the second to the accepted one; only the
    // accepted one is followed by the notice.
    QCOMPARE(m_fixture.messages().shown(),
             (QStringList { u"Deseja apagar este lançamento?"_s, u"Deseja apagar este lançamento?"_s,
                            u"Lançamento excluido."_s }));
    QCOMPARE(m_fixture.messages().titles().at(0), u"Cadastro de Serviços"_s);
    QCOMPARE(storedServices(), QStringList { u"000002=VAN=80,00"_s });
    QCOMPARE(find<QLineEdit>(u"cd"_s)->text(), QString());
    QCOMPARE(find<QLineEdit>(u"A1"_s)->text(), QString());
    QCOMPARE(find<MaskEdBox>(u"A2"_s)->value(), u"0,00"_s);
}

void tst_Servi2::deletionAfterTheCodeWasTaken()
{
    addService(u"000001"_s, u"MOTO"_s, u"10,00"_s);
    addService(u"000002"_s, u"VAN"_s, u"80,00"_s);
    open();
    doubleClickRow(2);
    // Meanwhile another desk deletes VAN and saves a service, which takes its code.
    Database(u"SERVI.mdb"_s).exec(u"DELETE FROM SERVI WHERE cod = '000002'"_s);
    // With VAN gone the highest code is 1, so the new service gets 000002, the code still held in
    // the open window. A deletion that matched on the code alone would remove CAMINHÃO.
    QCOMPARE(ServicePriceRepository().insert(u"CAMINHÃO"_s, u"300,00"_s).code, u"000002"_s);
    m_fixture.messages().answer(true);
    click(u"Command11"_s);
    QCOMPARE(m_fixture.messages().last(),
             u"Este serviço não existe mais: foi excluído em outro computador."_s);
    QCOMPARE(storedServices(), (QStringList { u"000001=MOTO=10,00"_s, u"000002=CAMINHÃO=300,00"_s }));
}

// Both windows open on an empty table, and codes are given out at saving, not at opening: the
// second window saves first and gets 000001, the first then gets 000002.
void tst_Servi2::twoDesksSavingGetTwoCodes()
{
    SERVI2 *first = open();
    SERVI2 other;
    other.show();
    typeService(u"A"_s, u"1,00"_s);
    // The helpers work on m_window, so it is switched to the second window and back. It must end
    // on the first, which is on the heap and left for cleanup() to delete.
    m_window = &other;
    typeService(u"B"_s, u"2,00"_s);
    click(u"Command16"_s);
    m_window = first;
    click(u"Command16"_s);
    QCOMPARE(storedServices(), (QStringList { u"000001=B=2,00"_s, u"000002=A=1,00"_s }));
    // A save adds only its own row to the grid; B, saved from the other window, doesn't appear.
    QCOMPARE(grid(), QStringList { u"A|1,00|000002"_s });
    other.close();
}

void tst_Servi2::unreadablePriceFile()
{
    // The contents are replaced before opening, so it is the load that fails. The user must get
    // exactly one message, and it names SERVI.mdb, not the servi.db file overwritten here.
    QFile file(m_fixture.folder().file(u"servi.db"_s));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray(4096, 'x'));
    file.close();
    open();
    QCOMPARE(m_fixture.messages().shown().size(), 1);
    QVERIFY(m_fixture.messages().last().contains(u"SERVI.mdb"_s));
    QVERIFY(grid().isEmpty());
    // The window stays usable: it still closes.
    click(u"Command5"_s);
    // Closing may hide the window or destroy it, so the null check comes first.
    QVERIFY(!m_window || !m_window->isVisible());
}

// While the window exists, createServi2 returns the same one; once it is destroyed, the next call
// must build another instead of returning a dangling pointer.
void tst_Servi2::oneMenuWindow()
{
    QWidget menu;
    QPointer<QWidget> first = createServi2(&menu);
    first->setAttribute(Qt::WA_DeleteOnClose);
    first->show();
    QCOMPARE(createServi2(&menu), first.data());
    first->close();
    // Delete-on-close only posts a deferred delete, and no event loop is running here to carry it
    // out, so it is delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first);
    QPointer<QWidget> second = createServi2(&menu);
    // Only non-null is checked: a new window may be allocated at the old address, so comparing the
    // pointers would prove nothing.
    QVERIFY(second);
    delete second.data();
}

// Provides a main() with a QApplication, which the widgets need. The class with Q_OBJECT is
// defined in this source file, hence the include of the moc output after it.
QTEST_MAIN(tst_Servi2)
#include "tst_servi2.moc"
