/*
 * Drives the AGENDA3 search window through its widgets, as a user would, and checks the listed
 * rows, the counter and the printed page. Each test gets a new window on a freshly started
 * fixture. Appointments are stored through AgendaBook or by SQL, and searches are then set off by
 * moving the focus from box to box, so the window has to be active and the order of the focus
 * moves matters. Printing goes to FakePrinters, whose PDF is turned back into text for the checks.
 */
#include "agenda3.h"
#include "agendabook.h"
#include "agendadates.h"
#include "cale.h"
#include "database.h"
#include "maskedbox.h"
#include "pagedquery.h"
#include "reportoutput.h"
#include "settings.h"
#include "windowtest.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace velonix;

namespace {

void saveNew(const QDate &day, const QString &time, const QString &event, const QString &group = QString())
{
    AgendaEntry e;
    e.A1 = day;
    e.A2 = time;
    e.A3 = group;
    e.A4 = u"ABERTA"_s;
    e.A5 = event;
    AgendaBook().save(e, std::nullopt);
}

// Passes "-" as the output name so that pdftotext writes to standard output. A tool that can't
// start, runs too long or fails gives an empty string, so a caller should look for text that must
// be there before it checks that other text is absent.
QString pdfText(const QString &path)
{
    QProcess p;
    p.start(u"pdftotext"_s, { u"-layout"_s, path, u"-"_s });
    if (!p.waitForFinished() || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Three appointments around a year end, in two groups, and one outside the period.
void writeBook()
{
    // Stored order, day order and time order all differ here, so a wrongly sorted list can't pass
    // by chance. By time the period reads 09:30, 10:00, 11:00, which are the second, first and
    // third rows stored.
    saveNew(QDate(2026, 12, 31), u"10:00"_s, u"réveillon"_s, u"REUNIAO"_s);
    saveNew(QDate(2027, 1, 2), u"09:30"_s, u"volta"_s, u"OUTRO"_s);
    saveNew(QDate(2027, 1, 1), u"11:00"_s, u"feriado"_s, u"REUNIAO"_s);
    // With the earliest time and the group REUNIAO, this row would head both the period list and
    // the group list if the last day were ignored.
    saveNew(QDate(2027, 1, 9), u"08:00"_s, u"fora"_s, u"REUNIAO"_s);
}

} // namespace

class tst_Agenda3 : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row. If the window doesn't become
    // active the test is skipped as failed, since the focus moves it relies on would not reach the
    // boxes.
    void init()
    {
        m_fixture.start();
        m_window = std::make_unique<AGENDA3>();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }
    void cleanup()
    {
        // The window goes first, while the fixture it was opened under is still up.
        m_window.reset();
        m_fixture.finish();
    }

    void opensEmpty();
    void periodSearch();
    void groupSearch();
    void enteringFirstDayEmptiesTheList();
    void reportRowsNameTheAppliedFilter();
    void printsTheList();
    void printsTheRowsListed();
    void printFailures_data();
    void printFailures();
    void calendarButtons();

private:
    ScriptedMessages &messages() { return m_fixture.messages(); }
    QStringList listed() const
    {
        QStringList rows;
        const PagedModel *m = m_window->Grid1->pagedModel();
        for (int r = 0; r < m->totalRows(); ++r)
            rows << m->text(r, 0);
        return rows;
    }
    // Types a period the way the user does: the first day, the last day, then on.
    void searchPeriod(const QString &first, const QString &last)
    {
        m_window->A1->setFocus();
        m_window->A1->clearValue();
        // Digits alone are typed, 30122026 for 30/12/2026, because the mask supplies the slashes.
        // The box is cleared first so that they fill it from the start.
        QTest::keyClicks(m_window->A1, first);
        m_window->A2->setFocus();
        m_window->A2->clearValue();
        QTest::keyClicks(m_window->A2, last);
        // Leaving A2 is what runs the period search; without this move the list would stay empty.
        m_window->a3->setFocus();
    }
    // "&Imprime" to a printer, accepted in the printer choice: the text on paper.
    QString printed()
    {
        Settings::setValue(u"report/destination"_s, u"printer"_s);
        FakePrinters printers;
        printers.names = { u"Escritório"_s };
        printers.answers = { true };
        printers.outputFile = m_fixture.folder().file(u"agenda.pdf"_s);
        QTest::mouseClick(m_window->Command3, Qt::LeftButton);
        // QCOMPARE leaves its function with a plain return, which a function returning QString
        // doesn't allow, so it sits in a lambda of its own. A mismatch still marks the test as
        // failed, but printed() goes on to read the file.
        [&] { QCOMPARE(printers.asked, 1); }();
        return pdfText(printers.outputFile);
    }
    void searchGroup(const QString &group)
    {
        // The focus has to be in a3 before it moves to the grid, because the group search runs
        // when the box is left.
        m_window->a3->setFocus();
        m_window->a3->setEditText(group);
        m_window->Grid1->setFocus();
    }

    // Declared before m_window and so destroyed after it, the same order that cleanup() keeps.
    WindowTestFixture m_fixture;
    std::unique_ptr<AGENDA3> m_window;
};

void tst_Agenda3::opensEmpty()
{
    AGENDA3 &w = *m_window;
    QCOMPARE(w.windowTitle(), u"Pesquisa"_s);
    QCOMPARE(w.nr->text(), u"0"_s);
    QCOMPARE(boxDay(w.A1), QDate::currentDate());
    QCOMPARE(boxDay(w.A2), QDate::currentDate());
    QCOMPARE(w.Grid1->pagedModel()->headerData(0, Qt::Horizontal).toString(),
        u"Agendamentos"_s + QString(160, u' '));
    QCOMPARE(w.a3->itemText(0), u"ADMINISTRATIVO"_s);
    QCOMPARE(QApplication::focusWidget(), w.A1);
    // Its whole text selected, slashes included, so the first digit typed replaces it.
    QTRY_COMPARE(w.A1->selectedText(), QDate::currentDate().toString(u"dd/MM/yyyy"_s));
    QCOMPARE(w.Grid1->pagedModel()->totalRows(), 0);
    // Nothing to print: no printer choice, no message.
    FakePrinters printers;
    // A printer is on offer, so a count of zero below comes from the empty list and not from a
    // lack of printers.
    printers.names = { u"Escritório"_s };
    QTest::mouseClick(w.Command3, Qt::LeftButton);
    QCOMPARE(printers.asked, 0);
    QVERIFY(messages().shown().isEmpty());
}

void tst_Agenda3::periodSearch()
{
    writeBook();
    searchPeriod(u"30122026"_s, u"02012027"_s);
    // By time of day alone, the days mixed.
    QCOMPARE(listed(), (QStringList { u"=> 02/01/2027 - 09:30 - volta"_s,
                           u"=> 31/12/2026 - 10:00 - réveillon"_s, u"=> 01/01/2027 - 11:00 - feriado"_s }));
    QCOMPARE(m_window->nr->text(), u"3"_s);

    // An impossible last day becomes today, and the search runs on it.
    searchPeriod(u"30122026"_s, u"31022027"_s);
    QCOMPARE(boxDay(m_window->A2), QDate::currentDate());
    // The day is corrected silently: 31/02/2027 brings up no message.
    QVERIFY(messages().shown().isEmpty());
}

void tst_Agenda3::groupSearch()
{
    writeBook();
    searchPeriod(u"30122026"_s, u"02012027"_s);
    searchGroup(u"REUNIAO"_s);
    QCOMPARE(listed(), (QStringList { u"=> 31/12/2026 - 10:00 - réveillon"_s,
                           u"=> 01/01/2027 - 11:00 - feriado"_s }));
    QCOMPARE(m_window->nr->text(), u"2"_s);
    // Letter case counts.
    searchGroup(u"reuniao"_s);
    QCOMPARE(listed(), QStringList());
    QCOMPARE(m_window->nr->text(), u"0"_s);
    // An empty group keeps the list as it was.
    searchGroup(u"OUTRO"_s);
    searchGroup(QString());
    // OUTRO found its row although the search before it had emptied the list, so a group search
    // goes back to the period and doesn't narrow the rows on show.
    QCOMPARE(listed(), QStringList { u"=> 02/01/2027 - 09:30 - volta"_s });
}

void tst_Agenda3::enteringFirstDayEmptiesTheList()
{
    writeBook();
    searchPeriod(u"30122026"_s, u"02012027"_s);
    m_window->A1->setFocus();
    QCOMPARE(listed(), QStringList());
    // The counter keeps the total of the last search while the grid is already empty.
    QCOMPARE(m_window->nr->text(), u"3"_s);
}

void tst_Agenda3::reportRowsNameTheAppliedFilter()
{
    writeBook();
    searchPeriod(u"30122026"_s, u"02012027"_s);
    searchGroup(u"REUNIAO"_s);
    QVector<QVector<QVariant>> rows = m_window->reportRows();
    QCOMPARE(rows.size(), 2);
    // The period and the group line are repeated on each row, ahead of the text shown in the grid.
    // The first column holds the same "1" throughout.
    QCOMPARE(rows.at(0), (QVector<QVariant> { u"1"_s, u"30/12/2026"_s, u"02/01/2027"_s,
                             u"GRUPO:  REUNIAO"_s, u"=> 31/12/2026 - 10:00 - réveillon"_s }));

    // A period search after it lists every group: the group line goes, though the box
    // still shows the group.
    m_window->A2->setFocus();
    // Passing through A2 without typing is enough to run the period search again.
    m_window->a3->setFocus();
    QCOMPARE(m_window->a3->currentText(), u"REUNIAO"_s);
    rows = m_window->reportRows();
    QCOMPARE(rows.size(), 3);
    for (const QVector<QVariant> &row : rows) {
        QCOMPARE(row.at(0).toString(), u"1"_s);
        QCOMPARE(row.at(3).toString(), QString());
    }
    QCOMPARE(rows.at(0).at(4).toString(), u"=> 02/01/2027 - 09:30 - volta"_s);
}

void tst_Agenda3::printsTheList()
{
    writeBook();
    searchPeriod(u"30122026"_s, u"02012027"_s);
    searchGroup(u"REUNIAO"_s);
    const QString text = printed();
    QVERIFY(messages().shown().isEmpty());
    // This check comes before the one for absent text, which an empty result from pdfText would
    // satisfy.
    QVERIFY2(text.contains(u"Período: 30/12/2026 a 02/01/2027"_s), qPrintable(text));
    // The gap is matched loosely because the layout option pads with blanks to keep the columns in
    // place.
    QVERIFY(text.contains(QRegularExpression(u"GRUPO:\\s+REUNIAO"_s)));
    QVERIFY(text.indexOf(u"réveillon"_s) < text.indexOf(u"feriado"_s));
    QVERIFY(!text.contains(u"volta"_s));
    QVERIFY(text.contains(u"Total de agendamentos: 2"_s));
}

// Another desk adds an appointment of the period after the search: the grid, its total
// and the paper keep to the rows listed, past the first page too.
void tst_Agenda3::printsTheRowsListed()
{
    writeBook();
    {
        Database db(u"AGENDA.Mdb"_s);
        Transaction tx(db);
        // Codes run from 0000100 to 0000399, clear of the three that writeBook() was given. All
        // 300 rows fall on 01/01/2027, inside the period, which makes 303 with those three.
        for (int i = 0; i < 300; ++i)
            db.exec(u"INSERT INTO AGENDA (CODIGO, A1, A2, A4, A5) VALUES (:c, '2027-01-01', '12:00', "
                    "'ABERTA', 'almoço')"_s,
                { { u":c"_s, u"%1"_s.arg(100 + i, 7, 10, QLatin1Char('0')) } });
        tx.commit();
    }
    searchPeriod(u"30122026"_s, u"02012027"_s);
    QCOMPARE(m_window->nr->text(), u"303"_s);
    {
        // The new row lies inside the period, so its date can't keep it out. At 23:00 it would
        // sort last, on a page the grid has not needed to show yet.
        Database db(u"AGENDA.Mdb"_s);
        QSqlQuery q(db.connection());
        QVERIFY(q.exec(u"INSERT INTO AGENDA (CODIGO, A1, A2, A4, A5) VALUES ('0009999', '2027-01-02', "
                       "'23:00', 'ABERTA', 'intruso')"_s));
    }
    // Reading to the end here, after the insert, makes the model fetch its later pages from a
    // table that already holds the extra row.
    const QStringList rows = listed();
    QCOMPARE(rows.size(), 303);
    QVERIFY(!rows.contains(u"=> 02/01/2027 - 23:00 - intruso"_s));

    const QString text = printed();
    QVERIFY2(text.contains(u"Total de agendamentos: 303"_s), qPrintable(text.right(300)));
    QVERIFY(!text.contains(u"intruso"_s));
}

void tst_Agenda3::printFailures_data()
{
    QTest::addColumn<QStringList>("printerNames");
    QTest::addColumn<bool>("reportFile");
    // An empty message stands for a failure that must stay silent, as with Cancel.
    QTest::addColumn<QString>("message");

    QTest::newRow("Cancel in the printer choice") << QStringList { u"Escritório"_s } << true << QString();
    QTest::newRow("no printer") << QStringList() << true << u"Nenhuma impressora instalada."_s;
    QTest::newRow("report file missing") << QStringList { u"Escritório"_s } << false << u"AGENDAk.rpt"_s;
}

void tst_Agenda3::printFailures()
{
    QFETCH(QStringList, printerNames);
    QFETCH(bool, reportFile);
    QFETCH(QString, message);
    writeBook();
    searchPeriod(u"30122026"_s, u"02012027"_s);
    // The removal is itself checked, so a report file that was never in the folder can't pass for
    // the missing one.
    if (!reportFile)
        QVERIFY(QFile::remove(m_fixture.folder().file(u"AGENDAk.rpt"_s)));
    Settings::setValue(u"report/destination"_s, u"printer"_s);
    FakePrinters printers;
    printers.names = printerNames;
    printers.answers = { false };
    printers.outputFile = m_fixture.folder().file(u"agenda.pdf"_s);
    QTest::mouseClick(m_window->Command3, Qt::LeftButton);
    QVERIFY(!QFile::exists(printers.outputFile));
    if (message.isEmpty()) {
        QVERIFY(messages().shown().isEmpty());
    } else {
        QCOMPARE(messages().shown().size(), 1);
        QVERIFY2(messages().last().contains(message), qPrintable(messages().last()));
    }
}

void tst_Agenda3::calendarButtons()
{
    writeBook();
    // Both boxes start on 30/12/2026, a day without appointments, so the three rows counted later
    // can come only from the new last day.
    setBoxDay(m_window->A1, QDate(2026, 12, 30));
    setBoxDay(m_window->A2, QDate(2026, 12, 30));
    m_window->a3->setFocus();
    // Queued before the click, because the click doesn't return until the modal calendar closes.
    // The timer fires inside the calendar's own event loop and works it from there.
    QTimer::singleShot(0, qApp, [] {
        auto *cale = qobject_cast<Cale *>(QApplication::activeModalWidget());
        QVERIFY(cale);
        QCOMPARE(cale->windowTitle(), u"Data p/ Agendamento"_s);
        QTest::keyClick(cale->picMonth, Qt::Key_Down); // 06/01/2027
        QTest::keyClick(cale->picMonth, Qt::Key_Return);
    });
    QTest::mouseClick(m_window->Command2, Qt::LeftButton);
    QCOMPARE(boxDay(m_window->A2), QDate(2027, 1, 6));
    // The window is asked for its own focus widget, since the application reports none while the
    // window is inactive.
    QCOMPARE(m_window->focusWidget(), m_window->A2);
    // Leaving the box runs the period search (the offscreen platform gives the window
    // its activation back only when asked).
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_window->Grid1->setFocus();
    // The period is now 30/12/2026 to 06/01/2027: it takes in 31/12, 01/01 and 02/01 and leaves
    // out 09/01.
    QCOMPARE(m_window->nr->text(), u"3"_s);

    // Cancelled: the box and the focus stay.
    QTimer::singleShot(0, qApp, [] {
        auto *cale = qobject_cast<Cale *>(QApplication::activeModalWidget());
        QVERIFY(cale);
        QTest::keyClick(cale->picMonth, Qt::Key_Escape);
    });
    QTest::mouseClick(m_window->Command1, Qt::LeftButton);
    QCOMPARE(boxDay(m_window->A1), QDate(2026, 12, 30));
    QCOMPARE(m_window->focusWidget(), m_window->Grid1);
}

QTEST_MAIN(tst_Agenda3)
#include "tst_agenda3.moc"
