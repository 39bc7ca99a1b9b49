/*
 * Drives the AGENDA window with simulated clicks, keys and menu triggers, then checks three
 * things: what the screen shows, which messages appeared and what AGENDA.Mdb holds afterwards. A
 * typical test stores its rows first, calls open(), runs a command and reads the result back
 * through AgendaBook, because the window lists what is stored when it loads. Rows written after
 * open() play the part of another desk, and the grids show them only once a command reads them
 * again. Dates mostly count from today(), since the window starts on the current day and its lists
 * look ahead from it.
 */
#include "agenda.h"
#include "agendabook.h"
#include "agendadates.h"
#include "cale.h"
#include "database.h"
#include "deletepicked.h"
#include "flexgrid.h"
#include "maskedbox.h"
#include "pagedquery.h"
#include "windowtest.h"

#include <QAction>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace velonix;

namespace {

// Compared as a whole list with messages().shown(), so a test expecting this text alone also
// proves that no warning or question came with it.
const QString kSaved = u"Operação realizada com sucesso."_s;

QDate today()
{
    return QDate::currentDate();
}

// Stores an appointment without the window. std::nullopt says that no earlier entry was loaded, so
// the book adds a row and picks its code itself. In a fresh file the codes run 0000001, 0000002
// and so on in the order of the calls, and the tests below count on that order when they ask for a
// code.
QString saveNew(const QDate &day, const QString &time, const QString &event,
    const QString &ob = QString())
{
    AgendaEntry e;
    e.A1 = day;
    e.A2 = time;
    e.A4 = u"ABERTA"_s;
    e.A5 = event;
    e.OB = ob;
    return AgendaBook().save(e, std::nullopt).code;
}

// A look-ahead list's rows, and its header.
QStringList gridRows(const PagedGrid *grid)
{
    // The loop runs to totalRows(), the size of the whole list, and not to the size of one page.
    // longLookAheadList() depends on this to compare all its 450 rows.
    QStringList rows;
    const QAbstractItemModel *m = grid->model();
    for (int r = 0; r < grid->pagedModel()->totalRows(); ++r)
        rows << m->data(m->index(r, 0)).toString();
    return rows;
}

// Returns the full header text, including the 65 spaces that lookAheadHeader() puts at its end, so
// compare it with another such header or use contains().
QString header(const PagedGrid *grid)
{
    return grid->model()->headerData(0, Qt::Horizontal).toString();
}

// The day grid as "time event" per row.
QStringList dayRows(const PagedGrid *grid)
{
    // Takes columns 0 and 2 of the day grid, the time and the event. An entry at 09:00 called
    // "primeira" reads "09:00 primeira", so one comparison covers the rows, their order and both
    // texts.
    QStringList rows;
    const PagedModel *m = grid->pagedModel();
    for (int r = 0; r < m->totalRows(); ++r)
        rows << m->text(r, 0) + u' ' + m->text(r, 2);
    return rows;
}

// Another desk's statement, on a connection of its own to the same file.
void otherDesk(const QString &sql)
{
    // The connection lives just as long as this call, so the statement is finished and the file
    // released before the test goes back to the window.
    Database db(u"AGENDA.Mdb"_s);
    QSqlQuery q(db.connection());
    QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
}

QStringList items(const QComboBox *box)
{
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list << box->itemText(i);
    return list;
}

} // namespace

// The buttons the tests press, by what they do here: Command20, 16, 8 and 21 go to the first,
// previous, next and last appointment; Command18 starts a new one, 19 saves and 17 deletes.
// Command7 lists today and Command10 all days, Command9 opens the calendar, and Command4, 5 and 6
// edit the lists behind a3, a4 and A5.
class tst_Agenda : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around each test function and around each row of its
    // _data table, so no row sees what another one stored.
    void init()
    {
        m_fixture.start();
        // Notices of the shipped holidays would show whenever a test runs on one.
        Database db(u"AGE4.mdb"_s);
        db.exec(u"DELETE FROM AGE"_s);
    }
    void cleanup()
    {
        // The window goes before the fixture ends, because it still uses the data files and the
        // scripted messages while it lives. Qt Test runs cleanup() after a failed check too, so a
        // test may stop halfway with its window open.
        m_window.reset();
        m_fixture.finish();
    }

    void opensOnToday();
    void lookAheadLists();
    void longLookAheadList();
    // A slot ending in _data fills the table for the slot of the same name, which then runs once
    // per row. The two names must stay in step, or the test runs without its data.
    void lookAheadHeader_data();
    void lookAheadHeader();
    void leavingTheDateBox_data();
    void leavingTheDateBox();
    void savesNewAppointments();
    void saveNeedsEventAndPosition_data();
    void saveNeedsEventAndPosition();
    void menuSaveWithImpossibleDateStoresToday();
    void browsing();
    void savingLoadedKeepsOtherDesksChange();
    void savingLoadedDeletedElsewhere();
    void dayGridDoubleClick();
    void commandsOnAPickedRowDeletedElsewhere_data();
    void commandsOnAPickedRowDeletedElsewhere();
    void fileChangedWhileOpen_data();
    void fileChangedWhileOpen();
    void deleting();
    void dayListButtons();
    void pickLists();
    void groupListOpensOnEntry();
    void typingIntoTheOpenGroupList_data();
    void typingIntoTheOpenGroupList();
    void commandStartedInTheDateBox_data();
    void commandStartedInTheDateBox();
    void unreadableListFile();
    void unreadableAgendaFile();
    void calendarButton();
    void voltaCloses();
    void layoutAsDrawn();

private:
    void open()
    {
        // Builds a fresh window, so rows stored before this call are in its grids from the start.
        // Waiting for activation matters: without an active window QApplication::focusWidget() is
        // null, and the focus rules under test would not run.
        m_window = std::make_unique<AGENDA>();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }
    ScriptedMessages &messages() { return m_fixture.messages(); }
    QAction *menuItem(const QString &name) const
    {
        // Looks through the top-level items by object name, since the captions carry trailing
        // spaces ("Grava  "). The result is nullptr when no item has the name.
        const QList<QAction *> actions = m_window->menu->actions();
        for (QAction *a : actions)
            if (a->objectName() == name)
                return a;
        return nullptr;
    }
    void typeDate(const QString &digits)
    {
        // Types as a clerk would: focus first, then the old value cleared so that the digits start
        // at the first place of the mask. Use it where the rule on leaving the box should run;
        // tests about a date still being typed send the keys themselves.
        m_window->A1->setFocus();
        m_window->A1->clearValue();
        QTest::keyClicks(m_window->A1, digits);
        m_window->A2->setFocus(); // leaving the box runs its rule
    }
    void fill(const QString &event, const QString &time = QString())
    {
        // Leaves a4 alone. A new appointment starts with "ABERTA" there, so after fill() with an
        // event both texts that a save demands are present.
        m_window->A5->setEditText(event);
        m_window->A2->setEditText(time);
    }

    // Declared before the window, so it is destroyed after it.
    WindowTestFixture m_fixture;
    std::unique_ptr<AGENDA> m_window;
};

void tst_Agenda::opensOnToday()
{
    // Stored in reverse time order, with one row for tomorrow: the day grid has to sort by time
    // and leave tomorrow out, while the count in nr covers the whole book and reads 3.
    saveNew(today(), u"10:00"_s, u"segunda"_s);
    saveNew(today(), u"09:00"_s, u"primeira"_s);
    saveNew(today().addDays(1), u"08:00"_s, u"amanhã"_s);
    open();
    AGENDA &w = *m_window;
    QCOMPARE(w.windowTitle(), u"Agenda"_s);
    QCOMPARE(dayRows(w.Grid1), (QStringList { u"09:00 primeira"_s, u"10:00 segunda"_s }));
    QCOMPARE(w.Grid1->pagedModel()->headerData(3, Qt::Horizontal).toString(), u"CONTROLE"_s);
    QCOMPARE(w.a4->currentText(), u"ABERTA"_s);
    QCOMPARE(QApplication::focusWidget(), w.a4);
    QCOMPARE(boxDay(w.A1), today());
    QCOMPARE(w.nr->text(), u"3"_s);
    QCOMPARE(w.data->text(), today().toString(u"dd/MM/yyyy"_s));
    QVERIFY(!w.data->isVisible());
    QCOMPARE(w.CODIGO->text(), QString());
    // Four quarter hours for each of 24 hours make 96 items. They start at 01:00, so the last one
    // is 95 quarters later, at 24:45. The list does not limit what is stored: lookAheadLists()
    // keeps an entry at 00:30.
    QCOMPARE(w.A2->count(), 96);
    QCOMPARE(w.A2->itemText(0), u"01:00"_s);
    QCOMPARE(w.A2->itemText(95), u"24:45"_s);
    QCOMPARE(w.A2->currentText(), QString());
    QVERIFY(messages().shown().isEmpty());
}

void tst_Agenda::lookAheadLists()
{
    // The days mark the edges of the three lists. Tomorrow belongs to Grid2, the day after to
    // Grid3, and days 3 to 30 to Grid4 with both ends included. Today and day 31 must appear in
    // none. Day 30 is stored before day 3, so Grid4 has to sort by date and not by code.
    saveNew(today(), u"09:00"_s, u"hoje"_s);
    saveNew(today().addDays(1), u"10:00"_s, u"B"_s);
    saveNew(today().addDays(1), u"00:30"_s, u"A"_s);
    saveNew(today().addDays(2), u"11:00"_s, u"C"_s);
    saveNew(today().addDays(30), u"08:00"_s, u"E"_s);
    saveNew(today().addDays(3), u"08:00"_s, u"D"_s);
    saveNew(today().addDays(31), u"08:00"_s, u"fora"_s);
    open();
    const auto date = [](int days) { return today().addDays(days).toString(u"dd/MM/yyyy"_s); };
    QCOMPARE(gridRows(m_window->Grid2), (QStringList { u"=> 00:30 - A"_s, u"=> 10:00 - B"_s }));
    QCOMPARE(gridRows(m_window->Grid3), QStringList { u"=> 11:00 - C"_s });
    QCOMPARE(gridRows(m_window->Grid4),
        (QStringList { u"=> "_s + date(3) + u" - D"_s, u"=> "_s + date(30) + u" - E"_s }));
    // The velonix:: prefix is needed: inside this class the plain name finds the test slot
    // lookAheadHeader(), which hides the function under test.
    QCOMPARE(header(m_window->Grid2), velonix::lookAheadHeader(today().addDays(1), 2));
    QCOMPARE(header(m_window->Grid3), velonix::lookAheadHeader(today().addDays(2), 1));
    QCOMPARE(header(m_window->Grid4), velonix::lookAheadHeader(today().addDays(3), 2));

    // A save refreshes them (tigri runs in limpa).
    fill(u"F"_s, u"07:00"_s);
    // Sets the box from code, with the focus elsewhere, so the rule on leaving the box does not
    // run. The new row reaches Grid3 through the save alone, and its 07:00 places it above the row
    // at 11:00.
    setBoxDay(m_window->A1, today().addDays(2));
    QTest::mouseClick(m_window->Command19, Qt::LeftButton);
    QCOMPARE(gridRows(m_window->Grid3), (QStringList { u"=> 07:00 - F"_s, u"=> 11:00 - C"_s }));
    QVERIFY(header(m_window->Grid3).contains(u" - Total - 002"_s));
}

void tst_Agenda::longLookAheadList()
{
    // More rows than a page: every one is listed, in day order, and the header counts
    // them all, not the page read.
    constexpr int total = 450;
    QStringList expected;
    {
        // The block closes the connection and commits before open(), so the window reads the
        // finished rows. One transaction also spares 450 separate commits.
        Database db(u"AGENDA.Mdb"_s);
        Transaction tx(db);
        for (int i = 0; i < total; ++i) {
            // 30 - i % 28 runs from 30 down to 3 and starts again, so the codes climb while the
            // days fall and a list in stored order would fail. Row 29, for instance, gives 29 % 28
            // = 1 and lands on day 29 at 08:00, as 29 is odd. Days 30 and 29 get 17 rows, the
            // others 16.
            const QDate day = today().addDays(30 - i % 28);
            db.exec(u"INSERT INTO AGENDA (CODIGO, A1, A2, A4, A5) VALUES (:c, :d, :t, 'ABERTA', :e)"_s,
                { { u":c"_s, u"%1"_s.arg(i + 1, 7, 10, QLatin1Char('0')) },
                    { u":d"_s, day.toString(u"yyyy-MM-dd"_s) }, { u":t"_s, i % 2 ? u"08:00"_s : u"20:00"_s },
                    { u":e"_s, u"E%1"_s.arg(i) } });
        }
        tx.commit();
    }
    // Builds the expected list independently of any query: by day, then by time, then by i. Rows
    // that share day and time must therefore come out in code order.
    for (int days = 3; days <= 30; ++days) {
        for (const int parity : { 1, 0 }) { // 08:00 before 20:00
            for (int i = 0; i < total; ++i) {
                if (30 - i % 28 == days && i % 2 == parity)
                    expected << u"=> "_s + today().addDays(days).toString(u"dd/MM/yyyy"_s) + u" - E"_s
                            + QString::number(i);
            }
        }
    }
    open();
    QCOMPARE(header(m_window->Grid4), velonix::lookAheadHeader(today().addDays(3), total));
    QCOMPARE(gridRows(m_window->Grid4), expected);
    // Scrolled to the end, the last rows are drawn, and no read failed.
    m_window->Grid4->scrollToBottom();
    // Lets the event loop paint the end of the list, which makes the grid fetch the rows it has
    // not yet read. A failed read there would show up as a message in the last check.
    QTest::qWait(50);
    // rowAt() gives -1 where no row is drawn, so this fails on a blank end as well. The row just
    // above the bottom edge has to be one of the last ten, 440 to 449.
    QVERIFY(m_window->Grid4->rowAt(m_window->Grid4->viewport()->height() - 2) >= total - 10);
    QVERIFY(messages().shown().isEmpty());
}

void tst_Agenda::lookAheadHeader_data()
{
    // The rows cover all seven weekday names, a leap day and the change of year. The count is
    // padded to three digits and grows beyond them: 0 gives "000", 12 gives "012" and 1000 stays
    // "1000".
    QTest::addColumn<QDate>("first");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("text");

    // Seen from Saturday 26/12/2026: the lists start on Sunday, Monday and Tuesday.
    QTest::newRow("Sunday") << QDate(2026, 12, 27) << 0 << u"Domingo-27/12 - Total - 000"_s;
    QTest::newRow("Monday") << QDate(2026, 12, 28) << 3 << u"Segunda-28/12 - Total - 003"_s;
    QTest::newRow("Tuesday, new year") << QDate(2027, 1, 5) << 12 << u"Terça-05/01 - Total - 012"_s;
    QTest::newRow("Wednesday") << QDate(2026, 12, 30) << 1 << u"Quarta-30/12 - Total - 001"_s;
    QTest::newRow("Thursday, leap day") << QDate(2024, 2, 29) << 1 << u"Quinta-29/02 - Total - 001"_s;
    QTest::newRow("Friday") << QDate(2027, 1, 1) << 999 << u"Sexta-01/01 - Total - 999"_s;
    QTest::newRow("Saturday, four digits") << QDate(2027, 1, 2) << 1000 << u"Sábado-02/01 - Total - 1000"_s;
}

void tst_Agenda::lookAheadHeader()
{
    QFETCH(QDate, first);
    QFETCH(int, count);
    QFETCH(QString, text);
    // The 65 spaces are part of the header, so the function's result has to match to the last
    // character.
    QCOMPARE(velonix::lookAheadHeader(first, count), text + QString(65, u' '));
}

void tst_Agenda::leavingTheDateBox_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("day");

    // A date that does not exist or is incomplete falls back to today, while a real one stays.
    // 29/02 is tried in 2024 and 2023 because only the year decides whether it exists.
    QTest::newRow("leap day") << u"29022024"_s << QDate(2024, 2, 29);
    QTest::newRow("no leap day in 2023") << u"29022023"_s << today();
    QTest::newRow("31 February") << u"31022027"_s << today();
    QTest::newRow("incomplete") << u"0503"_s << today();
    QTest::newRow("empty") << QString() << today();
    QTest::newRow("another day") << u"05032027"_s << QDate(2027, 3, 5);
}

void tst_Agenda::leavingTheDateBox()
{
    QFETCH(QString, typed);
    QFETCH(QDate, day);
    {
        // Two notices under the same ddMM key, to show that just the first one is said. The key
        // holds no year, so the notice for 05/03 applies to 2027 as to any other year.
        Database db(u"AGE4.mdb"_s);
        db.exec(u"INSERT INTO AGE (A1, a2) VALUES (:k, 'primeiro aviso'), (:k, 'segundo aviso')"_s,
            { { u":k"_s, day.toString(u"ddMM"_s) } });
    }
    saveNew(day, u"09:00"_s, u"no dia"_s);
    saveNew(day.addDays(1), u"09:00"_s, u"outro dia"_s);
    open();
    // From here on the list holds only what leaving the box says. This matters in the rows that
    // fall back to today, where the day does not change and the notice is the sign that the rule
    // ran.
    messages().clear();
    typeDate(typed);
    QCOMPARE(boxDay(m_window->A1), day);
    // The first notice of that day and month, and the day's appointments.
    QCOMPARE(messages().shown(), QStringList { u"primeiro aviso"_s });
    QCOMPARE(dayRows(m_window->Grid1), QStringList { u"09:00 no dia"_s });
}

void tst_Agenda::savesNewAppointments()
{
    saveNew(today(), u"10:00"_s, u"já estava"_s);
    open();
    AGENDA &w = *m_window;
    fill(u"Reunião"_s, u"09:30"_s);
    w.a3->setEditText(u"COMERCIAL"_s);
    w.ob->setPlainText(u"sala 2"_s);
    QTest::mouseClick(w.Command19, Qt::LeftButton);
    QCOMPARE(messages().shown(), QStringList { kSaved });
    // The row stored before open() took 0000001, so the appointment saved on screen must be
    // 0000002.
    const std::optional<AgendaEntry> stored = AgendaBook().byCode(u"0000002"_s);
    QVERIFY(stored);
    QCOMPARE(stored->A1, today());
    QCOMPARE(stored->A2, u"09:30"_s);
    QCOMPARE(stored->A3, u"COMERCIAL"_s);
    QCOMPARE(stored->A4, u"ABERTA"_s);
    QCOMPARE(stored->OB, u"sala 2"_s);
    // Today's grid shows it in time order; the window is ready for the next one.
    QCOMPARE(dayRows(w.Grid1), (QStringList { u"09:30 Reunião"_s, u"10:00 já estava"_s }));
    QCOMPARE(w.nr->text(), u"2"_s);
    QCOMPARE(w.a4->currentText(), u"ABERTA"_s);
    QCOMPARE(w.A5->currentText(), QString());
    QCOMPARE(w.ob->toPlainText(), QString());
    QCOMPARE(w.CODIGO->text(), QString());
    QCOMPARE(QApplication::focusWidget(), w.a4);

    // Another day: stored, the day grid keeps today's rows.
    messages().clear();
    // The window went back to a new appointment after the first save, so this adds 0000003 instead
    // of changing 0000002.
    fill(u"Visita"_s, u"08:00"_s);
    setBoxDay(w.A1, today().addDays(10));
    QTest::mouseClick(w.Command19, Qt::LeftButton);
    QCOMPARE(messages().shown(), QStringList { kSaved });
    QCOMPARE(AgendaBook().byCode(u"0000003"_s)->A1, today().addDays(10));
    QCOMPARE(dayRows(w.Grid1).size(), 2);
    QCOMPARE(boxDay(w.A1), today());
    QCOMPARE(w.nr->text(), u"3"_s);
}

void tst_Agenda::saveNeedsEventAndPosition_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");

    // With both texts missing the event is asked for first, so one message appears and the focus
    // goes to A5. The second row supplies the event to reach the check of the position.
    QTest::newRow("both empty: the event first") << QString() << QString()
                                                 << u"Evento não localizado."_s << u"A5"_s;
    QTest::newRow("position empty") << u"Reunião"_s << QString() << u"Posição não localizada."_s
                                    << u"a4"_s;
}

void tst_Agenda::saveNeedsEventAndPosition()
{
    QFETCH(QString, event);
    QFETCH(QString, position);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    open();
    m_window->A5->setEditText(event);
    // Needed in both rows, because a new appointment starts with "ABERTA" here and would pass the
    // check. The loop then tries save and delete, which share these checks; for the delete they
    // come before its question.
    m_window->a4->setEditText(position);
    for (QWidget *button : { static_cast<QWidget *>(m_window->Command19), static_cast<QWidget *>(m_window->Command17) }) {
        messages().clear();
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(messages().shown(), QStringList { message }); // no question before a delete
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    }
    QCOMPARE(AgendaBook().count(), 0);
}

void tst_Agenda::menuSaveWithImpossibleDateStoresToday()
{
    open();
    fill(u"Reunião"_s, u"09:00"_s);
    m_window->A1->setFocus();
    m_window->A1->clearValue();
    // Typed here and not through typeDate(), which would move the focus and let the box correct
    // the date. Triggering the menu item leaves the focus where it is, so the save itself has to
    // turn 31/02/2027 into today.
    QTest::keyClicks(m_window->A1, u"31022027"_s);
    QVERIFY(m_window->A1->hasFocus());
    menuItem(u"dsf"_s)->trigger(); // "Grava  ", the box keeping the focus
    QCOMPARE(menuItem(u"dsf"_s)->text(), u"Grava  "_s);
    QCOMPARE(AgendaBook().byCode(u"0000001"_s)->A1, today());
}

void tst_Agenda::browsing()
{
    saveNew(QDate(2027, 1, 5), u"09:00"_s, u"um"_s, u"primeira nota"_s);
    saveNew(QDate(2027, 1, 6), u"10:00"_s, u"dois"_s, u"segunda nota"_s);
    saveNew(QDate(2027, 1, 7), u"11:00"_s, u"três"_s);
    open();
    AGENDA &w = *m_window;
    // Joins code and event, so a step that changed one without the other would be noticed.
    const auto at = [&w] { return w.CODIGO->text() + u' ' + w.A5->currentText(); };

    // Previous and next start from the code on screen. A new appointment has none, so both must
    // leave the window as it is.
    QTest::mouseClick(w.Command16, Qt::LeftButton); // no code on screen: nothing
    QTest::mouseClick(w.Command8, Qt::LeftButton);
    QCOMPARE(w.CODIGO->text(), QString());

    QTest::mouseClick(w.Command20, Qt::LeftButton);
    QCOMPARE(at(), u"0000001 um"_s);
    QCOMPARE(w.ob->toPlainText(), u"primeira nota"_s);
    QCOMPARE(boxDay(w.A1), QDate(2027, 1, 5));
    QTest::mouseClick(w.Command16, Qt::LeftButton); // before the first: nothing
    QCOMPARE(at(), u"0000001 um"_s);
    QTest::mouseClick(w.Command8, Qt::LeftButton);
    QCOMPARE(at(), u"0000002 dois"_s);
    QCOMPARE(w.ob->toPlainText(), u"segunda nota"_s);
    QTest::mouseClick(w.Command21, Qt::LeftButton);
    QCOMPARE(at(), u"0000003 três"_s);
    // The third entry has no note: the text of the second one must be gone, not left standing from
    // the step before.
    QCOMPARE(w.ob->toPlainText(), QString());
    QTest::mouseClick(w.Command8, Qt::LeftButton); // past the last: nothing
    QCOMPARE(at(), u"0000003 três"_s);
    QTest::mouseClick(w.Command16, Qt::LeftButton);
    QCOMPARE(at(), u"0000002 dois"_s);
    // Navigation leaves the day grid and the look-ahead lists alone.
    QCOMPARE(dayRows(w.Grid1), QStringList());

    // Saving at once changes nothing stored.
    QTest::mouseClick(w.Command19, Qt::LeftButton);
    // Loading and saving without an edit must give back the same row: the note and the date in
    // 2027 survive, and the count stays at 3 because the save updates the loaded row and adds
    // none.
    const AgendaEntry e = *AgendaBook().byCode(u"0000002"_s);
    QCOMPARE(e.OB, u"segunda nota"_s);
    QCOMPARE(e.A1, QDate(2027, 1, 6));
    QCOMPARE(AgendaBook().count(), 3);
}

void tst_Agenda::savingLoadedKeepsOtherDesksChange()
{
    saveNew(QDate(2027, 1, 5), u"09:00"_s, u"Reunião"_s);
    open();
    QTest::mouseClick(m_window->Command20, Qt::LeftButton);
    // Another desk changes the event meanwhile.
    AgendaEntry other = *AgendaBook().byCode(u"0000001"_s);
    // The copy is what that desk loaded. save() compares the entry with it and writes the
    // differences, here the event alone. The window does the same with its own loaded copy:
    // "Reunião" is unchanged there, so it does not overwrite "Visita", and the note is added
    // beside it.
    const AgendaEntry loadedThere = other;
    other.A5 = u"Visita"_s;
    AgendaBook().save(other, loadedThere);

    m_window->ob->setPlainText(u"levar contrato"_s);
    QTest::mouseClick(m_window->Command19, Qt::LeftButton);
    const AgendaEntry now = *AgendaBook().byCode(u"0000001"_s);
    QCOMPARE(now.A5, u"Visita"_s);
    QCOMPARE(now.OB, u"levar contrato"_s);
    QCOMPARE(AgendaBook().count(), 1);
}

void tst_Agenda::savingLoadedDeletedElsewhere()
{
    saveNew(QDate(2027, 1, 5), u"09:00"_s, u"Reunião"_s);
    open();
    QTest::mouseClick(m_window->Command20, Qt::LeftButton);
    // Removes by id, not by code. The book is then empty, so the next saveNew() gets 0000001
    // again. The window still shows that code, but the row behind it is another one, and a save
    // going by the code alone would overwrite "outra mesa".
    AgendaBook().remove(AgendaBook().byCode(u"0000001"_s)->id); // another desk
    saveNew(QDate(2027, 2, 1), u"08:00"_s, u"outra mesa"_s); // takes 0000001 again
    m_window->ob->setPlainText(u"alterado"_s);
    QTest::mouseClick(m_window->Command19, Qt::LeftButton);
    QCOMPARE(messages().shown(),
        (QStringList { u"Este agendamento havia sido excluído em outro computador; foi gravado de novo com o código 0000002."_s,
            kSaved }));
    QCOMPARE(AgendaBook().byCode(u"0000001"_s)->A5, u"outra mesa"_s);
    const AgendaEntry again = *AgendaBook().byCode(u"0000002"_s);
    QCOMPARE(again.A5, u"Reunião"_s);
    QCOMPARE(again.OB, u"alterado"_s);
}

void tst_Agenda::dayGridDoubleClick()
{
    open();
    AGENDA &w = *m_window;
    // An empty grid: nothing is loaded and the label keeps its (empty) code.
    QTest::mouseDClick(w.Grid1->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(w.CODIGO->text(), QString());

    saveNew(today(), u"10:00"_s, u"segunda"_s, u"nota da segunda"_s);
    saveNew(today(), u"09:00"_s, u"primeira"_s);
    // The rows were stored after open(), so the day grid has to be read again before there is
    // anything to click.
    QTest::mouseClick(w.Command7, Qt::LeftButton); // "> VER HOJE"
    // Moves the focus away from a4, so the last check proves that the double-click brought it
    // back.
    w.ob->setFocus();
    // Row 1 of the grid is the appointment at 10:00, which was stored first and has code 0000001.
    // Position and code differ on purpose: loading by row number would bring up the wrong entry.
    const QRect second = w.Grid1->visualRect(w.Grid1->model()->index(1, 0));
    QTest::mouseClick(w.Grid1->viewport(), Qt::LeftButton, {}, second.center());
    QTest::mouseDClick(w.Grid1->viewport(), Qt::LeftButton, {}, second.center());
    QCOMPARE(w.CODIGO->text(), u"0000001"_s);
    QCOMPARE(w.A5->currentText(), u"segunda"_s);
    QCOMPARE(w.ob->toPlainText(), u"nota da segunda"_s);
    QCOMPARE(QApplication::focusWidget(), w.a4);
}

void tst_Agenda::commandsOnAPickedRowDeletedElsewhere_data()
{
    QTest::addColumn<bool>("save"); // else delete
    QTest::addColumn<bool>("codeTakenAgain");

    QTest::newRow("save") << true << false;
    QTest::newRow("save, its code taken again") << true << true;
    QTest::newRow("delete") << false << false;
    QTest::newRow("delete, its code taken again") << false << true;
}

// The day grid lists 0000002; another desk deletes it; the clerk, with 0000001 loaded,
// double-clicks its row: nothing loads, so no command may reach 0000001, nor a row that
// takes the code 0000002 afterwards.
void tst_Agenda::commandsOnAPickedRowDeletedElsewhere()
{
    QFETCH(bool, save);
    QFETCH(bool, codeTakenAgain);
    saveNew(today(), u"09:00"_s, u"primeira"_s, u"nota"_s);
    saveNew(today(), u"10:00"_s, u"segunda"_s);
    open();
    AGENDA &w = *m_window;
    // Loads 0000001, so the fields hold a real appointment that a wrong command could damage.
    QTest::mouseClick(w.Command20, Qt::LeftButton);
    QCOMPARE(w.CODIGO->text(), u"0000001"_s);
    otherDesk(u"DELETE FROM AGENDA WHERE CODIGO = '0000002'"_s);
    const QRect second = w.Grid1->visualRect(w.Grid1->model()->index(1, 0));
    QTest::mouseClick(w.Grid1->viewport(), Qt::LeftButton, {}, second.center());
    QTest::mouseDClick(w.Grid1->viewport(), Qt::LeftButton, {}, second.center());
    // The label now names the picked row while the fields still show the first one. The commands
    // below must act on neither 0000001 nor a stranger's 0000002.
    QCOMPARE(w.CODIGO->text(), u"0000002"_s);
    QCOMPARE(w.A5->currentText(), u"primeira"_s); // nothing loaded over it
    // Before the command, another desk's new appointment may take the code.
    if (codeTakenAgain)
        otherDesk(u"INSERT INTO AGENDA (CODIGO, A1, A4, A5) VALUES ('0000002', '2027-05-05', "
                  "'ABERTA', 'outra mesa')"_s);

    messages().answer(true);
    QTest::mouseClick(save ? w.Command19 : w.Command17, Qt::LeftButton);
    // Checked for all four rows: whatever the command did, the first appointment keeps its event,
    // time and note.
    const AgendaEntry first = *AgendaBook().byCode(u"0000001"_s);
    QCOMPARE(first.A5, u"primeira"_s);
    QCOMPARE(first.A2, u"09:00"_s);
    QCOMPARE(first.OB, u"nota"_s);
    if (codeTakenAgain)
        QCOMPARE(AgendaBook().byCode(u"0000002"_s)->A5, u"outra mesa"_s);
    if (save) {
        // Added as a code not stored is: under that code while it is free.
        const QString code = codeTakenAgain ? u"0000003"_s : u"0000002"_s;
        // The fields still held the first appointment's texts, so the save adds a second
        // "primeira". It gets 0000002 while that code is free and 0000003 once the other desk has
        // taken it, which makes two or three rows in all.
        QCOMPARE(messages().shown(),
            (QStringList { u"Este agendamento havia sido excluído em outro computador; foi gravado de novo com o código %1."_s.arg(code),
                kSaved }));
        QCOMPARE(AgendaBook().byCode(code)->A5, u"primeira"_s);
        QCOMPARE(AgendaBook().count(), codeTakenAgain ? 3 : 2);
    } else {
        // The question comes before the program finds that the row is gone, so two messages appear
        // even though nothing is deleted.
        QCOMPARE(messages().shown(),
            (QStringList { u"Deseja realmente apagar este agendamento?"_s, alreadyDeletedText }));
        QCOMPARE(AgendaBook().count(), codeTakenAgain ? 2 : 1);
    }
    // Either way the window is back on a new appointment.
    QCOMPARE(w.CODIGO->text(), QString());
    QCOMPARE(w.A5->currentText(), QString());
}

void tst_Agenda::fileChangedWhileOpen_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("replaced by a copy (a backup restored)") << u"replaced"_s;
    QTest::newRow("deleted") << u"deleted"_s;
    QTest::newRow("made read-only") << u"read-only"_s;
}

// The window reads and writes the file the folder holds at each use, never one it
// opened earlier.
void tst_Agenda::fileChangedWhileOpen()
{
    QFETCH(QString, change);
    saveNew(today(), u"09:00"_s, u"antigo"_s);
    open();
    AGENDA &w = *m_window;
    const QString path = dataFilePath(u"AGENDA.Mdb"_s);
    if (change == u"replaced"_s) {
        // After the rename an already open connection would keep to the old file, now called .old.
        // "restaurado" is written to the copy alone, so loading it as the last entry proves that
        // the window opened the file anew.
        QVERIFY(QFile::rename(path, path + u".old"_s));
        QVERIFY(QFile::copy(path + u".old"_s, path));
        saveNew(today(), u"08:00"_s, u"restaurado"_s);
        QTest::mouseClick(w.Command21, Qt::LeftButton); // last
        QCOMPARE(w.A5->currentText(), u"restaurado"_s);
        // Starts a new appointment before typing. Without this step the save would change the
        // loaded 0000002 instead of adding 0000003.
        QTest::mouseClick(w.Command18, Qt::LeftButton);
        fill(u"novo"_s, u"11:00"_s);
        QTest::mouseClick(w.Command19, Qt::LeftButton);
        QCOMPARE(messages().shown(), QStringList { kSaved });
        QCOMPARE(AgendaBook().byCode(u"0000003"_s)->A5, u"novo"_s);
        QCOMPARE(dayRows(w.Grid1), (QStringList { u"08:00 restaurado"_s, u"09:00 antigo"_s, u"11:00 novo"_s }));
        return;
    }
    if (change == u"deleted"_s) {
        QVERIFY(QFile::remove(path));
    } else {
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        // Permissions do not bind root, so the test first checks whether this user is really
        // refused. The probe writes nothing, and if it opens the row is skipped.
        QFile probe(path);
        if (probe.open(QIODevice::ReadWrite))
            QSKIP("this user writes to read-only files (root): the file cannot refuse a write");
    }
    fill(u"novo"_s, u"11:00"_s);
    QTest::mouseClick(w.Command19, Qt::LeftButton);
    QCOMPARE(messages().shown().size(), 1);
    const QString said = messages().last();
    QVERIFY2(said.contains(u"AGENDA.Mdb"_s), qPrintable(said));
    QVERIFY2(said.contains(change == u"deleted"_s ? u"não foi encontrado"_s : u"somente leitura"_s),
        qPrintable(said));
    // What was typed stays on screen for another try.
    QCOMPARE(w.A5->currentText(), u"novo"_s);
    if (change == u"read-only"_s) {
        QCOMPARE(AgendaBook().count(), 1);
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    }
}

void tst_Agenda::deleting()
{
    saveNew(today(), u"09:00"_s, u"fica"_s);
    saveNew(QDate(2027, 3, 1), u"10:00"_s, u"sai"_s);
    open();
    AGENDA &w = *m_window;
    QTest::mouseClick(w.Command21, Qt::LeftButton);
    QCOMPARE(w.CODIGO->text(), u"0000002"_s);

    // Answering no must leave both the row and the screen as they were, so the same appointment
    // can be deleted in the next step without loading it again.
    messages().answer(false);
    QTest::mouseClick(w.Command17, Qt::LeftButton);
    QCOMPARE(messages().shown(), QStringList { u"Deseja realmente apagar este agendamento?"_s });
    QCOMPARE(AgendaBook().count(), 2);
    QCOMPARE(w.CODIGO->text(), u"0000002"_s);

    messages().clear();
    messages().answer(true);
    menuItem(u"sdfdsfsd"_s)->trigger(); // "Apaga "
    QCOMPARE(messages().shown(), QStringList { u"Deseja realmente apagar este agendamento?"_s });
    QVERIFY(!AgendaBook().byCode(u"0000002"_s));
    QCOMPARE(w.nr->text(), u"1"_s);
    QCOMPARE(dayRows(w.Grid1), QStringList { u"09:00 fica"_s });
    QCOMPARE(w.CODIGO->text(), QString());

    // A new appointment on screen: asked, nothing deleted, the window cleared.
    messages().clear();
    messages().answer(true);
    // Types the same event and time as the stored row. The delete must go by what was loaded, not
    // by matching texts, so the count stays at 1.
    fill(u"fica"_s, u"09:00"_s);
    QTest::mouseClick(w.Command17, Qt::LeftButton);
    QCOMPARE(AgendaBook().count(), 1);
    QCOMPARE(w.A5->currentText(), QString());

    // Deleted at another desk meanwhile, its code taken again: nothing else goes.
    QTest::mouseClick(w.Command20, Qt::LeftButton);
    // Removing the last row frees 0000001 for the next saveNew(). The window's delete must notice
    // that the row it loaded is gone and leave the new holder of the code alone.
    AgendaBook().remove(AgendaBook().byCode(u"0000001"_s)->id);
    saveNew(today(), u"11:00"_s, u"outra mesa"_s);
    messages().clear();
    messages().answer(true);
    QTest::mouseClick(w.Command17, Qt::LeftButton);
    QCOMPARE(AgendaBook().byCode(u"0000001"_s)->A5, u"outra mesa"_s);
    QCOMPARE(messages().shown().size(), 2);
    QCOMPARE(messages().last(), alreadyDeletedText);
}

void tst_Agenda::dayListButtons()
{
    // The times run against the dates: the latest day has the earliest hour. The list of all days
    // is expected as 08:00, 09:00, 11:00, so it is ordered by time and not by date.
    saveNew(today().addDays(-3), u"11:00"_s, u"antes"_s);
    saveNew(today(), u"09:00"_s, u"hoje"_s);
    saveNew(today().addDays(5), u"08:00"_s, u"depois"_s);
    open();
    QTest::mouseClick(m_window->Command10, Qt::LeftButton); // "> VER TODOS"
    QCOMPARE(dayRows(m_window->Grid1),
        (QStringList { u"08:00 depois"_s, u"09:00 hoje"_s, u"11:00 antes"_s }));

    {
        Database db(u"AGE4.mdb"_s);
        db.exec(u"INSERT INTO AGE (A1, a2) VALUES (:k, 'aviso de hoje')"_s,
            { { u":k"_s, today().toString(u"ddMM"_s) } });
    }
    typeDate(today().addDays(5).toString(u"ddMMyyyy"_s));
    QCOMPARE(dayRows(m_window->Grid1), QStringList { u"08:00 depois"_s });
    messages().clear();
    QTest::mouseClick(m_window->Command7, Qt::LeftButton); // "> VER HOJE"
    QCOMPARE(messages().shown(), QStringList { u"aviso de hoje"_s });
    QCOMPARE(boxDay(m_window->A1), today());
    QCOMPARE(dayRows(m_window->Grid1), QStringList { u"09:00 hoje"_s });
}

void tst_Agenda::pickLists()
{
    {
        Database db(u"AGE3.mdb"_s);
        db.exec(u"DELETE FROM AGE"_s);
        // Two entries differ only in case, and one starts with an accented letter. "Água" has to
        // come before "Reunião", where an order by character code would put it last.
        db.exec(u"INSERT INTO AGE (AGE) VALUES ('Visita'), ('Água'), ('visita'), ('Reunião')"_s);
    }
    open();
    AGENDA &w = *m_window;
    // Every row in ascending order, duplicates kept.
    QCOMPARE(items(w.A5), (QStringList { u"Água"_s, u"Reunião"_s, u"Visita"_s, u"visita"_s }));
    QVERIFY(items(w.a4).contains(u"ABERTA"_s));

    // The position shown is offered; confirming it deletes it from the list only.
    QTest::mouseClick(w.Command5, Qt::LeftButton);
    QCOMPARE(messages().asked().size(), 1);
    QCOMPARE(messages().asked().first().title, u"Cadastro de Posições"_s);
    QCOMPARE(messages().asked().first().prompt, u"Digite a nova posição e clique no botão OK "_s);
    QCOMPARE(messages().asked().first().defaultText, u"ABERTA"_s);
    messages().clear();
    messages().reply(u"ABERTA"_s);
    messages().answer(true);
    QTest::mouseClick(w.Command5, Qt::LeftButton);
    QCOMPARE(messages().shown(), (QStringList { u"Confirma exclusão: ABERTA?"_s, kSaved }));
    QCOMPARE(messages().titles().first(), u"Cadastro de Posições"_s);
    QVERIFY(!items(w.a4).contains(u"ABERTA"_s));
    QCOMPARE(QApplication::focusWidget(), w.a4);
    // The default position does not depend on the list: "ABERTA" is back in the box although it
    // was just deleted from the choices.
    QTest::mouseClick(w.Command18, Qt::LeftButton); // New
    QCOMPARE(w.a4->currentText(), u"ABERTA"_s);

    // A new event in another case is asked about as typed.
    messages().clear();
    // "VISITA" matches the stored "Visita" and "visita" apart from case, so the program offers a
    // deletion instead of adding it. No yes is scripted after the clear, and the four items
    // remain.
    messages().reply(u"VISITA"_s);
    QTest::mouseClick(w.Command6, Qt::LeftButton);
    QCOMPARE(messages().shown(), QStringList { u"Confirma exclusão: VISITA?"_s });
    QCOMPARE(messages().titles().first(), u"Cadastro de Eventos"_s);
    QCOMPARE(items(w.A5).size(), 4);

    // A new group is added as typed and listed in its place.
    messages().clear();
    messages().reply(u"Diretoria"_s);
    QTest::mouseClick(w.Command4, Qt::LeftButton);
    QVERIFY(messages().shown().isEmpty());
    QCOMPARE(items(w.a3).indexOf(u"Diretoria"_s), 2); // after ADMINISTRATIVO and COMERCIAL
    QCOMPARE(QApplication::focusWidget(), w.a3);
    // Focus on a3 opens its list, as groupListOpensOnEntry() shows, so the popup is closed before
    // the window is destroyed.
    w.a3->hidePopup();
}

void tst_Agenda::groupListOpensOnEntry()
{
    open();
    QComboBox *a3 = m_window->a3;
    m_window->A2->setFocus();
    QTest::keyClick(m_window->A2, Qt::Key_Return); // Enter moves on as Tab does
    // The list does not have to be open when the key press returns, so the check is repeated until
    // it is or the time runs out.
    QTRY_VERIFY(a3->view()->isVisible());
    // Picking from the list closes it, and it stays closed.
    QTest::keyClick(a3->view(), Qt::Key_Down);
    QTest::keyClick(a3->view(), Qt::Key_Return);
    QTRY_VERIFY(!a3->view()->isVisible());
    // Closing the list gives the focus back to the box, which could open it again through a posted
    // event. Two rounds of the event loop give such an event time to act before the check.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QVERIFY(!a3->view()->isVisible());
    QCOMPARE(a3->currentText(), u"COMERCIAL"_s);

    // A click in the list picks too.
    m_window->A2->setFocus();
    QTest::keyClick(m_window->A2, Qt::Key_Return);
    QTRY_VERIFY(a3->view()->isVisible());
    const QRect third = a3->view()->visualRect(a3->model()->index(2, 0));
    QTest::mouseClick(a3->view()->viewport(), Qt::LeftButton, {}, third.center());
    QTRY_VERIFY(!a3->view()->isVisible());
    QCOMPARE(a3->currentText(), u"FINANCEIRO"_s);
}

void tst_Agenda::typingIntoTheOpenGroupList_data()
{
    // Typed into the open list, "\n" standing for Enter and "\b" for Backspace.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("event");

    QTest::newRow("a group not in the list") << u"XYZ\n"_s << u"XYZ"_s << QString();
    // "COM" is completed to COMERCIAL in the open list, a single Enter accepts it and moves on to
    // A5, where "VIS" is completed to VISITA A CLIENTE and the next Enter moves on to ob.
    QTest::newRow("completed, one Enter moves on") << u"COM\nVIS\n"_s << u"COMERCIAL"_s
                                                   << u"VISITA A CLIENTE"_s;
    QTest::newRow("completed whatever the case") << u"fin\n"_s << u"FINANCEIRO"_s << QString();
    // Backspace removes the completed part and leaves the typed "COM", which Enter must then keep
    // as it stands.
    QTest::newRow("completion taken back") << u"COM\b\n"_s << u"COM"_s << QString();
    QTest::newRow("Enter alone keeps the box empty") << u"\n"_s << QString() << QString();
}

void tst_Agenda::typingIntoTheOpenGroupList()
{
    QFETCH(QString, typed);
    QFETCH(QString, group);
    QFETCH(QString, event);
    open();
    AGENDA &w = *m_window;
    w.A2->setFocus();
    QTest::keyClick(w.A2, Qt::Key_Return);
    QTRY_VERIFY(w.a3->view()->isVisible());
    for (const QChar c : typed) {
        // The keys go where the keyboard sends them: the open list while it is open.
        QWidget *target = w.a3->view()->isVisible() ? static_cast<QWidget *>(w.a3->view())
                                                    : QApplication::focusWidget();
        if (c == u'\n')
            QTest::keyClick(target, Qt::Key_Return);
        else if (c == u'\b')
            QTest::keyClick(target, Qt::Key_Backspace);
        else
            QTest::keyClick(target, c.toLatin1());
        // Runs what the key has set off, such as the list closing and the focus moving on, so the
        // next key finds its right target.
        QCoreApplication::processEvents();
    }
    QVERIFY(!w.a3->view()->isVisible());
    QCOMPARE(w.a3->currentText(), group);
    QCOMPARE(w.A5->currentText(), event);
    // One Enter takes the focus from a3 to A5. A row that expects an event types a second one
    // there, which leads on to ob.
    QCOMPARE(QApplication::focusWidget(), event.isEmpty() ? static_cast<QWidget *>(w.A5) : w.ob);
}

void tst_Agenda::commandStartedInTheDateBox_data()
{
    QTest::addColumn<bool>("save"); // else delete
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("dayGrid");

    // A save keeps the day grid of the other day; a delete shows today, without its
    // notice: the date box was left once, on its own day, when the button was clicked.
    QTest::newRow("save") << true << QStringList { u"aviso do dia"_s, kSaved }
                          << QStringList { u"08:00 depois"_s };
    QTest::newRow("delete") << false
                            << QStringList { u"aviso do dia"_s,
                                   u"Deseja realmente apagar este agendamento?"_s }
                            << QStringList { u"09:00 hoje"_s };
}

void tst_Agenda::commandStartedInTheDateBox()
{
    QFETCH(bool, save);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, dayGrid);
    const QDate other = today().addDays(5);
    saveNew(today(), u"09:00"_s, u"hoje"_s);
    saveNew(other, u"08:00"_s, u"depois"_s);
    {
        Database db(u"AGE4.mdb"_s);
        // Both days have a notice, and the messages are not cleared after open(). The expected
        // lists therefore also show that neither opening the window nor going back to today after
        // a command says today's notice.
        db.exec(u"INSERT INTO AGE (A1, a2) VALUES (:k, 'aviso de hoje'), (:o, 'aviso do dia')"_s,
            { { u":k"_s, today().toString(u"ddMM"_s) }, { u":o"_s, other.toString(u"ddMM"_s) } });
    }
    open();
    AGENDA &w = *m_window;
    fill(u"novo"_s, u"10:00"_s);
    w.A1->setFocus();
    w.A1->clearValue();
    QTest::keyClicks(w.A1, other.toString(u"ddMMyyyy"_s));
    messages().answer(true);
    // The click first takes the focus from the date box, which runs its rule for the other day:
    // notice, then day grid. The command follows, so "aviso do dia" stands before the message of
    // the save or the delete.
    QTest::mouseClick(save ? w.Command19 : w.Command17, Qt::LeftButton);
    QCOMPARE(messages().shown(), shown);
    QCOMPARE(dayRows(w.Grid1), dayGrid);
    QCOMPARE(boxDay(w.A1), today());
    QCOMPARE(QApplication::focusWidget(), w.a4);
}

void tst_Agenda::unreadableListFile()
{
    // The file behind a3 is missing. That costs one message and that one list; the other two are
    // still filled, and a save works as before.
    QVERIFY(QFile::remove(dataFilePath(u"AGE2.mdb"_s)));
    open();
    QCOMPARE(messages().shown().size(), 1);
    QVERIFY(messages().last().contains(u"AGE2.mdb"_s));
    QCOMPARE(m_window->a3->count(), 0);
    QVERIFY(m_window->a4->count() > 0);
    QVERIFY(m_window->A5->count() > 0);
    // The window goes on working.
    messages().clear();
    fill(u"Reunião"_s, u"09:00"_s);
    QTest::mouseClick(m_window->Command19, Qt::LeftButton);
    QCOMPARE(messages().shown(), QStringList { kSaved });
    QCOMPARE(AgendaBook().count(), 1);
}

void tst_Agenda::unreadableAgendaFile()
{
    QVERIFY(QFile::remove(dataFilePath(u"AGENDA.Mdb"_s)));
    open();
    // Said, not shown as an empty book: every message names the file.
    QVERIFY(!messages().shown().isEmpty());
    for (const QString &text : messages().shown())
        QVERIFY2(text.contains(u"AGENDA.Mdb"_s), qPrintable(text));
    QVERIFY(m_window->isVisible());
    QVERIFY(m_window->a4->count() > 0);
    // The lists stay empty under their headers, which show the count reached.
    for (const PagedGrid *grid : { m_window->Grid2, m_window->Grid3, m_window->Grid4 }) {
        QVERIFY(gridRows(grid).isEmpty());
        QVERIFY2(header(grid).contains(u" - Total - 000"_s), qPrintable(header(grid)));
    }
    // A save says so too and keeps what was typed.
    messages().clear();
    fill(u"Reunião"_s, u"09:00"_s);
    QTest::mouseClick(m_window->Command19, Qt::LeftButton);
    QCOMPARE(messages().shown().size(), 1);
    QCOMPARE(m_window->A5->currentText(), u"Reunião"_s);
    // A failed read or save must not leave a new empty file behind, which would later pass for an
    // agenda without appointments.
    QVERIFY(!QFile::exists(dataFilePath(u"AGENDA.Mdb"_s)));
}

void tst_Agenda::calendarButton()
{
    open();
    setBoxDay(m_window->A1, QDate(2024, 1, 31));
    m_window->ob->setFocus();
    // Queued before the click, because the click does not return until the calendar closes. The
    // function runs inside the calendar's own event loop, where the dialog is the active modal
    // widget.
    QTimer::singleShot(0, qApp, [] {
        auto *cale = qobject_cast<Cale *>(QApplication::activeModalWidget());
        QVERIFY(cale);
        QCOMPARE(cale->windowTitle(), u"Data p/ Agendamento"_s);
        // One month on from 31/01/2024 would be 31/02, so the calendar has to settle on the last
        // day of that month, 29/02/2024.
        QTest::keyClick(cale->picMonth, Qt::Key_PageDown);
        QTest::keyClick(cale->picMonth, Qt::Key_Return);
    });
    QTest::mouseClick(m_window->Command9, Qt::LeftButton);
    QCOMPARE(boxDay(m_window->A1), QDate(2024, 2, 29));
    // Asks the window for its focus child, which it keeps even while activation is still coming
    // back from the closed dialog.
    QCOMPARE(m_window->focusWidget(), m_window->A1);

    m_window->ob->setFocus();
    QTimer::singleShot(0, qApp, [] {
        auto *cale = qobject_cast<Cale *>(QApplication::activeModalWidget());
        QVERIFY(cale);
        // Moves the choice to another day before Escape, so the unchanged date shows that
        // cancelling drops the choice. The focus has to return to ob, where it was before the
        // click.
        QTest::keyClick(cale->picMonth, Qt::Key_Right);
        QTest::keyClick(cale->picMonth, Qt::Key_Escape);
    });
    QTest::mouseClick(m_window->Command9, Qt::LeftButton);
    QCOMPARE(boxDay(m_window->A1), QDate(2024, 2, 29));
    QCOMPARE(m_window->focusWidget(), m_window->ob);
}

void tst_Agenda::voltaCloses()
{
    open();
    QCOMPARE(menuItem(u"fdfdf"_s)->text(), u"Volta"_s);
    menuItem(u"fdfdf"_s)->trigger();
    QVERIFY(!m_window->isVisible());
}

// The places and looks the window's layout gives, where a slip shows at once on screen.
void tst_Agenda::layoutAsDrawn()
{
    open();
    AGENDA &w = *m_window;
    QCOMPARE(w.Label39->font().pointSize(), 24);
    QVERIFY(w.Label39->font().bold());
    // The whole word fits its box, however wide the face that draws it.
    QVERIFY(QFontMetrics(w.Label39->font()).horizontalAdvance(w.Label39->text()) <= w.Label39->width());
    for (const QToolButton *b : { w.Command4, w.Command5, w.Command6 }) {
        QVERIFY2(!b->icon().isNull() && b->text().isEmpty(), qPrintable(b->objectName()));
        QCOMPARE(b->focusPolicy(), Qt::TabFocus);
    }
    // The layout's units are divided by 15 to get pixels: 10800 / 15 = 720 and 7560 / 15 = 504.
    QCOMPARE(w.CODIGO->pos(), QPoint(10800 / 15, 7560 / 15));
    saveNew(today(), u"09:00"_s, u"um"_s);
    // Loads an appointment, so the label holds a real seven-digit code when its right edge is
    // measured against 11505 / 15 = 767.
    QTest::mouseClick(w.Command20, Qt::LeftButton);
    // Seven digits inside the window at its narrowest.
    QVERIFY(w.CODIGO->geometry().right() < 11505 / 15);

    QTimer::singleShot(0, qApp, [] {
        auto *cale = qobject_cast<Cale *>(QApplication::activeModalWidget());
        QVERIFY(cale);
        QCOMPARE(cale->size(), QSize(2250 / 15, 1980 / 15));
        QTest::keyClick(cale->picMonth, Qt::Key_Escape);
    });
    QTest::mouseClick(w.Command9, Qt::LeftButton);
}

// Creates the QApplication that widgets need and runs the slots. The .moc include below it is
// required because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(tst_Agenda)
#include "tst_agenda.moc"
