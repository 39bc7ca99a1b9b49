/*
 * Drives the calendar with keys and clicks, as a user would, and checks the date it reaches. Some
 * tests build a Cale, set its date and send events to it without showing it. The others call
 * GetDate, which blocks until the calendar closes; for these whenShown has to be called first, so
 * that its steps are already queued and run while GetDate waits. GetDate returns whether the date
 * was accepted and hands it back through its argument.
 */
#include "cale.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace Qt::StringLiterals;
using namespace velonix;

namespace {

// Runs `steps` on the calendar once GetDate has shown it.
void whenShown(std::function<void(Cale *)> steps)
{
    // A zero timer fires when an event loop next runs, which is the calendar's own once GetDate
    // has opened it. The steps are captured by value because whenShown has returned by then.
    QTimer::singleShot(0, qApp, [steps] {
        auto *cale = qobject_cast<Cale *>(QApplication::activeModalWidget());
        // QVERIFY returns from this lambda only, but the failure still counts against the running
        // test.
        QVERIFY(cale);
        steps(cale);
        // A script that left the calendar open closes it, so the test cannot hang.
        if (cale->isVisible())
            cale->reject();
    });
}

QPoint centreOf(const MonthGrid *grid, const QDate &day)
{
    // cellOf gives the column in x and the row in y, both from zero. Half a cell is added to reach
    // the middle: column 6 of 20 pixel cells gives 6 * 20 + 10 = 130.
    const QPoint c = grid->cellOf(day);
    return { c.x() * grid->cellWidth() + grid->cellWidth() / 2,
        c.y() * grid->cellHeight() + grid->cellHeight() / 2 };
}

} // namespace

class tst_Cale : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY2(QApplication::topLevelWidgets().isEmpty(), "a test left a window open"); }

    void keys_data();
    void keys();
    void cellsOfAMonth_data();
    void cellsOfAMonth();
    void clickPicksTheDayUnderIt();
    void monthLabelsMove();
    void acceptReturnsTheDateReached();
    void cancelLeavesTheDate();
    void doubleClickAccepts();
    void noDateStartsOnToday();
    void placedUnderTheAnchor();
};

void tst_Cale::keys_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<QDate>("to");

    QTest::newRow("right, into the next month") << QDate(2026, 12, 31) << int(Qt::Key_Right) << QDate(2027, 1, 1);
    QTest::newRow("left") << QDate(2026, 12, 1) << int(Qt::Key_Left) << QDate(2026, 11, 30);
    // 25 + 7 = 32, less the 29 days of February 2024, is 3 March; in a common year it would be the
    // 4th.
    QTest::newRow("down a week") << QDate(2024, 2, 25) << int(Qt::Key_Down) << QDate(2024, 3, 3);
    QTest::newRow("up a week") << QDate(2026, 12, 3) << int(Qt::Key_Up) << QDate(2026, 11, 26);
    // The next month may lack the day, which is then held to that month's last: the 31st becomes
    // 29 February in 2024 and the 28th in 2023.
    QTest::newRow("page down from 31 Jan, leap year") << QDate(2024, 1, 31) << int(Qt::Key_PageDown) << QDate(2024, 2, 29);
    QTest::newRow("page down from 31 Jan") << QDate(2023, 1, 31) << int(Qt::Key_PageDown) << QDate(2023, 2, 28);
    QTest::newRow("page up from 31 Mar") << QDate(2024, 3, 31) << int(Qt::Key_PageUp) << QDate(2024, 2, 29);
    QTest::newRow("other keys do nothing") << QDate(2024, 3, 31) << int(Qt::Key_A) << QDate(2024, 3, 31);
}

void tst_Cale::keys()
{
    QFETCH(QDate, from);
    QFETCH(int, key);
    QFETCH(QDate, to);
    Cale cale;
    cale.setDate(from);
    // The key is sent straight to the grid, so the calendar need not be shown or have the focus.
    QTest::keyClick(cale.picMonth, Qt::Key(key));
    QCOMPARE(cale.date(), to);
    // The label must follow the date: Right from 31/12/2026 has to leave it at "janeiro 2027".
    QCOMPARE(cale.lblMonth->text(), u"%1 %2"_s.arg(QLocale(QLocale::Portuguese, QLocale::Brazil).standaloneMonthName(to.month()).toLower()).arg(to.year()));
    QVERIFY(!cale.isAccepted());
}

void tst_Cale::cellsOfAMonth_data()
{
    // Cells are column and row from zero, with weeks starting on Sunday.
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QPoint>("cell");

    // August 2026 begins on a Saturday: the last column of the first row.
    QTest::newRow("first day on a Saturday") << QDate(2026, 8, 1) << QPoint(6, 0);
    // The 1st is in column 6, so the 31st is cell 6 + 30 = 36: 36 / 7 is row 5, with column 1 left
    // over.
    QTest::newRow("31 days from a Saturday reach the sixth row") << QDate(2026, 8, 31) << QPoint(1, 5);
    QTest::newRow("Sunday in the first column") << QDate(2026, 12, 27) << QPoint(0, 4);
    QTest::newRow("29 February 2024") << QDate(2024, 2, 29) << QPoint(4, 4);
}

void tst_Cale::cellsOfAMonth()
{
    QFETCH(QDate, day);
    QFETCH(QPoint, cell);
    Cale cale;
    cale.setDate(day);
    QCOMPARE(cale.picMonth->cellOf(day), cell);
    // The way back, from a point to a day; it must give the same day that cellOf placed.
    QCOMPARE(cale.picMonth->dayAt(centreOf(cale.picMonth, day)), day.day());
}

void tst_Cale::clickPicksTheDayUnderIt()
{
    Cale cale;
    cale.setDate(QDate(2026, 8, 15)); // August 2026: Saturday 1st .. Monday 31st
    MonthGrid *grid = cale.picMonth;
    // The cells leave a strip at the right and bottom edges.
    QVERIFY(grid->width() > 7 * grid->cellWidth());
    QVERIFY(grid->height() > 6 * grid->cellHeight());
    // The last pixel lies past the seventh column, where x / cellWidth gives at least 7. Unless
    // that is held to 6, it runs on into the next row. The bottom strip does the same to the row
    // number.
    const int right = grid->width() - 1;
    const int bottom = grid->height() - 1;
    const int row1 = grid->cellHeight() + 2;

    QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(right, row1));
    QCOMPARE(cale.date(), QDate(2026, 8, 8)); // the Saturday of that row, not the next Sunday
    QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(grid->cellWidth() + 2, bottom));
    QCOMPARE(cale.date(), QDate(2026, 8, 31)); // the sixth row's Monday
    // Blank cells before the 1st and after the 31st keep the selection.
    QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(cale.date(), QDate(2026, 8, 31));
    QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(right, bottom));
    QCOMPARE(cale.date(), QDate(2026, 8, 31));
}

void tst_Cale::monthLabelsMove()
{
    Cale cale;
    cale.setDate(QDate(2024, 1, 31));
    QCOMPARE(cale.lblMonth->text(), u"janeiro 2024"_s);
    QTest::mouseClick(cale.lblNext, Qt::LeftButton);
    QCOMPARE(cale.date(), QDate(2024, 2, 29));
    QCOMPARE(cale.lblMonth->text(), u"fevereiro 2024"_s);
    // Each click of a quick double click counts: a press, then the double-click event
    // that stands for the second press.
    QTest::mouseClick(cale.lblNext, Qt::LeftButton);
    QTest::mouseDClick(cale.lblNext, Qt::LeftButton);
    // 29 February goes to 29 March and then 29 April. The day stays at 29 once February has
    // shortened it; it does not return to the 31st it started from.
    QCOMPARE(cale.date(), QDate(2024, 4, 29));
    QTest::mouseClick(cale.lblPrev, Qt::LeftButton);
    QCOMPARE(cale.lblMonth->text(), u"março 2024"_s);
}

void tst_Cale::acceptReturnsTheDateReached()
{
    QDate date(2026, 12, 26);
    whenShown([](Cale *cale) {
        QCOMPARE(cale->windowTitle(), u"Data p/ Agendamento"_s);
        QTest::keyClick(cale->picMonth, Qt::Key_Right);
        QTest::keyClick(cale->picMonth, Qt::Key_Down);
        QTest::keyClick(cale->picMonth, Qt::Key_Return);
    });
    // The argument is both start and result: 26/12 plus one day is 27/12, plus a week is
    // 03/01/2027.
    QVERIFY(GetDate(date, u"Data p/ Agendamento"_s));
    QCOMPARE(date, QDate(2027, 1, 3));
}

void tst_Cale::cancelLeavesTheDate()
{
    QDate date(2026, 12, 26);
    whenShown([](Cale *cale) {
        // Moves the calendar to another month first, so an unchanged date afterwards shows that
        // the move was dropped.
        QTest::keyClick(cale->picMonth, Qt::Key_PageDown);
        QTest::keyClick(cale->picMonth, Qt::Key_Escape);
    });
    QVERIFY(!GetDate(date));
    QCOMPARE(date, QDate(2026, 12, 26));
    // The close box cancels too, also after an earlier accepted call.
    whenShown([](Cale *cale) { QTest::keyClick(cale->picMonth, Qt::Key_Return); });
    // Return without a move gives back the same day, so the date is still 26/12 for the next call.
    QVERIFY(GetDate(date));
    whenShown([](Cale *cale) {
        QTest::keyClick(cale->picMonth, Qt::Key_Right);
        cale->close();
    });
    QVERIFY(!GetDate(date));
    QCOMPARE(date, QDate(2026, 12, 26));
}

void tst_Cale::doubleClickAccepts()
{
    QDate date(2024, 2, 1);
    whenShown([](Cale *cale) {
        // Works out the point from the month on show, so the day must be in the month that GetDate
        // opened on. The click selects the 29th and the double click accepts it.
        const QPoint at = centreOf(cale->picMonth, QDate(2024, 2, 29));
        QTest::mouseClick(cale->picMonth, Qt::LeftButton, {}, at);
        QTest::mouseDClick(cale->picMonth, Qt::LeftButton, {}, at);
    });
    QVERIFY(GetDate(date));
    QCOMPARE(date, QDate(2024, 2, 29));
}

void tst_Cale::noDateStartsOnToday()
{
    QDate date; // the date box held no date
    whenShown([](Cale *cale) { QTest::keyClick(cale->picMonth, Qt::Key_Return); });
    QVERIFY(GetDate(date));
    QCOMPARE(date, QDate::currentDate());
}

void tst_Cale::placedUnderTheAnchor()
{
    QWidget window;
    auto *anchor = new QLabel(u"01/01/2027"_s, &window);
    anchor->setGeometry(300, 40, 100, 24);
    window.resize(600, 300);
    window.show();
    // Global positions are dependable only once the window is on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QDate date(2027, 1, 1);
    QPoint at;
    whenShown([&](Cale *cale) {
        // Read before Escape closes the calendar. Capturing by reference works because the steps
        // run before GetDate returns.
        at = cale->frameGeometry().topLeft();
        QTest::keyClick(cale->picMonth, Qt::Key_Escape);
    });
    GetDate(date, QString(), anchor);
    const QPoint anchorBottom = anchor->mapToGlobal(QPoint(anchor->width(), anchor->height()));
    QVERIFY2(at.y() >= anchorBottom.y(), "opens under the anchor");
    // The right edges of calendar and anchor must line up to within 8 pixels; a second, unshown
    // Cale supplies the width.
    QVERIFY(qAbs(at.x() + Cale().frameGeometry().width() - anchorBottom.x()) <= 8);
}

QTEST_MAIN(tst_Cale)
#include "tst_cale.moc"
