/*
 * Tests the client search window, both alone and opened from the order window. Alone, it hands its
 * choice to a PickRecorder; opened by a button of Atendimento, it fills the fields that belong to
 * that button. Each test starts with the four clients stored by init(), whose names differ in
 * letter case and accents. A modal search blocks the click that opens it, so its steps are queued
 * with onNextModal() first.
 */
#include "atendecli.h"
#include "atendimento.h"
#include "datagrid.h"
#include "dispatchfixture.h"
#include "maskedbox.h"
#include "session.h"
#include "windowtest.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace Qt::StringLiterals;
using namespace velonix;
using namespace dispatchfixture;

namespace {

// Records what the search hands to the order window.
class PickRecorder : public OrderEntry
{
public:
    // Keeps the mode as its number and the client's code, so a pick for delivery of client 00001
    // reads "3:00001".
    void pickClient(ClientPickMode mode, const ClientRecord &client) override
    {
        picks << u"%1:%2"_s.arg(int(mode)).arg(client.code());
    }
    void pickService(const QString &, const QString &) override {}
    QStringList picks;
};

QStringList gridNames(const atendecli &window)
{
    const auto *grid = window.findChild<DataGrid *>(u"DBGrid1"_s);
    QStringList names;
    // Reads the rows loaded so far, which in a long list can be fewer than the matches. Column 1
    // holds the name.
    for (int r = 0; r < grid->rowCount(); ++r)
        names << grid->text(r, 1);
    return names;
}

// Runs `step` on the modal window that the next click opens.
void onNextModal(std::function<void(QWidget *)> step)
{
    // The timer fires in the event loop of the modal window, as the click itself has not returned
    // yet. The step is copied into the timer's function because this one returns before it runs.
    QTimer::singleShot(0, [step] {
        QWidget *modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        step(modal);
    });
}

void pickRow(QWidget *window, int row)
{
    // Chooses a row as a user does, with Return on the focused grid; the window may close during
    // that key.
    auto *grid = window->findChild<DataGrid *>(u"DBGrid1"_s);
    grid->setFocus();
    grid->setCurrentRow(row);
    QTest::keyClick(grid, Qt::Key_Return);
}

} // namespace

class tst_Atendecli : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { m_fixture.finish(); }

    void listsByTheBeginningOfTheName();
    void pickFillsWhatTheButtonAsked_data();
    void pickFillsWhatTheButtonAsked();
    void closingOrAVanishedClientFillsNothing();
    void unreadableRegister();
    void matchesAreReadOnAsTheListScrolls();

private:
    WindowTestFixture m_fixture;
};

void tst_Atendecli::init()
{
    // The fixture goes first: addClient() writes into the folder it prepares.
    m_fixture.start();
    Session::current().userName = u"ANA"_s;
    addClient(u"00001"_s, u"1133334444"_s, u"MARIA DA PENHA"_s, u""_s);
    addClient(u"00002"_s, u"1155556666"_s, u"mário quintana"_s, u"Ligar antes."_s);
    addClient(u"00003"_s, u"1177778888"_s, u"Marília Gabriela"_s, u""_s);
    addClient(u"00004"_s, u"1199990000"_s, u"JOSÉ MARIA"_s, u""_s);
}

void tst_Atendecli::listsByTheBeginningOfTheName()
{
    PickRecorder target;
    atendecli window(&target);
    window.listAll();
    QCOMPARE(window.windowTitle(), u"Busca cliente"_s);
    QCOMPARE(gridNames(window), (QStringList { u"JOSÉ MARIA"_s, u"MARIA DA PENHA"_s,
                                               u"Marília Gabriela"_s, u"mário quintana"_s }));
    auto *x1 = window.findChild<QLineEdit *>(u"X1"_s);
    // JOSÉ MARIA drops out because the text must stand at the beginning, and "mário" because its
    // second letter has an accent.
    QTest::keyClicks(x1, u"mar"_s);
    // Letter case does not count, accents do.
    QCOMPARE(gridNames(window), (QStringList { u"MARIA DA PENHA"_s, u"Marília Gabriela"_s }));
    // Goes in at the cursor, so the search text becomes "marí" and MARIA no longer fits.
    x1->insert(u"í"_s);
    QCOMPARE(gridNames(window), QStringList { u"Marília Gabriela"_s });
    x1->clear();
    QCOMPARE(gridNames(window).size(), 4);
}

void tst_Atendecli::pickFillsWhatTheButtonAsked_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("expected");

    // The two blanks between street and district are part of the text the search writes.
    const QString address = u"RUA DAS FLORES 10  CENTRO"_s;
    // Every field the search may fill, as "field=value"; "antes" is what stood there.
    QTest::newRow("client") << u"Command5"_s
                            << QStringList { u"a4=1155556666"_s, u"A5=JOANA"_s,
                                             u"A6=mário quintana"_s, u"A7="_s + address,
                                             u"A8=CONTRATO"_s, u"A9="_s + address,
                                             u"A11=antes"_s, u"A13="_s + address,
                                             u"A15=antes"_s };
    QTest::newRow("pick-up") << u"Command21"_s
                             << QStringList { u"a4=antes"_s, u"A5=antes"_s, u"A6=antes"_s,
                                              u"A7=antes"_s, u"A8=antes"_s, u"A9="_s + address,
                                              u"A11=1155556666"_s, u"A13=antes"_s,
                                              u"A15=antes"_s };
    QTest::newRow("delivery") << u"Command22"_s
                              << QStringList { u"a4=antes"_s, u"A5=antes"_s, u"A6=antes"_s,
                                               u"A7=antes"_s, u"A8=antes"_s, u"A9=antes"_s,
                                               u"A11=antes"_s, u"A13="_s + address,
                                               u"A15=1155556666"_s };
}

void tst_Atendecli::pickFillsWhatTheButtonAsked()
{
    QFETCH(QString, button);
    QFETCH(QStringList, expected);
    Atendimento window;
    window.show();
    const QStringList fields = { u"a4"_s, u"A5"_s, u"A6"_s, u"A7"_s, u"A8"_s,
                                 u"A9"_s, u"A11"_s, u"A13"_s, u"A15"_s };
    // Filled beforehand, so a field that the button should leave alone can be told from one that
    // was emptied.
    for (const QString &f : fields) {
        // Some of these fields are masked boxes and the others plain line edits; a name not found
        // as the first must exist as the second.
        if (auto *masked = window.findChild<MaskEdBox *>(f))
            masked->setValue(u"antes"_s);
        else
            window.findChild<QLineEdit *>(f)->setText(u"antes"_s);
    }

    onNextModal([](QWidget *search) {
        QCOMPARE(search->objectName(), u"atendecli"_s);
        // Typed in capitals, yet it leaves "mário quintana" alone in the list, so row 0 is that
        // client.
        search->findChild<QLineEdit *>(u"X1"_s)->insert(u"MÁR"_s);
        pickRow(search, 0);
    });
    QTest::mouseClick(window.findChild<QPushButton *>(button), Qt::LeftButton);

    QStringList now;
    // Read in the same order as the expected lists are written; the comparison depends on it.
    for (const QString &f : fields) {
        const auto *masked = window.findChild<MaskEdBox *>(f);
        now << f + u'=' + (masked ? masked->value() : window.findChild<QLineEdit *>(f)->text());
    }
    QCOMPARE(now, expected);
    // The client's notes, in every mode.
    QCOMPARE(m_fixture.messages().shown(), QStringList { u"Obs. Ligar antes."_s });
    QVERIFY(!QApplication::activeModalWidget());
    window.close();
}

void tst_Atendecli::closingOrAVanishedClientFillsNothing()
{
    PickRecorder target;
    {
        // First case: the window is closed by its button, and nothing may be recorded.
        atendecli window(&target);
        window.setMode(ClientPickMode::PickUp);
        window.listAll();
        window.show();
        QTest::mouseClick(window.findChild<QPushButton *>(u"Command5"_s), Qt::LeftButton);
        QVERIFY(!window.isVisible());
    }
    {
        atendecli window(&target);
        window.setMode(ClientPickMode::Delivery);
        window.listAll();
        window.show();
        // In name order row 1 is MARIA DA PENHA, code 00001. Hers is the only pick recorded over
        // both blocks.
        pickRow(&window, 1);
        QVERIFY(!window.isVisible());
    }
    QCOMPARE(target.picks, QStringList { u"3:00001"_s });

    atendecli window(&target);
    window.setMode(ClientPickMode::Client);
    window.listAll();
    window.show();
    // Deletes JOSÉ MARIA, shown in row 0, after the list was read. Choosing the row then finds no
    // client: the window closes and the picks stay as they were.
    Database(u"B1.Mdb"_s).exec(u"DELETE FROM B1 WHERE CODIGO = '00004'"_s);
    pickRow(&window, 0);
    QVERIFY(!window.isVisible());
    QCOMPARE(target.picks, QStringList { u"3:00001"_s });
}

void tst_Atendecli::unreadableRegister()
{
    // The data behind B1.Mdb lies in b1.db; filled with 4096 letters, it is no longer a database.
    // The messages must still use the name B1.Mdb.
    QFile file(m_fixture.folder().file(u"b1.db"_s));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray(4096, 'x'));
    file.close();

    PickRecorder target;
    QWidget parent;
    onNextModal([](QWidget *search) {
        QCOMPARE(gridNames(*static_cast<atendecli *>(search)), QStringList());
        QTest::keyClicks(search->findChild<QLineEdit *>(u"X1"_s), u"m"_s);
        QTest::mouseClick(search->findChild<QPushButton *>(u"Command5"_s), Qt::LeftButton);
    });
    searchClient(&parent, &target, ClientPickMode::Client);
    // Opening, typing a letter and closing give two messages in all, so the window stays usable
    // without its register.
    QCOMPARE(m_fixture.messages().shown().size(), 2);
    for (const QString &shown : m_fixture.messages().shown())
        QVERIFY2(shown.contains(u"B1.Mdb"_s), qPrintable(shown));
    QVERIFY(target.picks.isEmpty());
}

// A search of many matches shows its first rows at once and counts nothing at the keys
// typed: the rest is read as the list is scrolled.
void tst_Atendecli::matchesAreReadOnAsTheListScrolls()
{
    {
        Database db(u"B1.Mdb"_s);
        Transaction tx(db);
        // Codes run from 00010 to 00459, clear of the four stored by init(). One transaction
        // covers all 450 rows.
        for (int i = 0; i < 450; ++i)
            db.exec(u"INSERT INTO B1 (CODIGO, C5, K5) VALUES (:c, :n, :k)"_s,
                    { { u":c"_s, u"%1"_s.arg(i + 10, 5, 10, QChar(u'0')) },
                      { u":n"_s, u"MARIANA %1"_s.arg(i, 3, 10, QChar(u'0')) },
                      { u":k"_s, registerSearchKey(u"MARIANA %1"_s.arg(i, 3, 10, QChar(u'0'))) } });
        tx.commit();
    }
    PickRecorder target;
    atendecli window(&target);
    window.listAll();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *grid = window.findChild<DataGrid *>(u"DBGrid1"_s);
    QTest::keyClicks(window.findChild<QLineEdit *>(u"X1"_s), u"mari"_s);
    // Gives any reading that was queued the chance to run, so the count of 200 shows that nothing
    // more is read without scrolling.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    QCOMPARE(grid->rowCount(), 200);
    QCOMPARE(grid->text(0, 1), u"MARIA DA PENHA"_s);
    // The end of the list reads on, up to the last match.
    while (grid->model()->canFetchMore(QModelIndex())) {
        // Each scroll to the end lets the grid ask for more rows; the loop ends once the model has
        // none left.
        grid->scrollToBottom();
        QCoreApplication::processEvents();
    }
    // The 450 new names and MARIA DA PENHA. "Marília" is not among them, as its í is not the i
    // typed.
    QCOMPARE(grid->rowCount(), 451);
    QCOMPARE(grid->text(450, 1), u"MARIANA 449"_s);
}

QTEST_MAIN(tst_Atendecli)
#include "tst_atendecli.moc"
