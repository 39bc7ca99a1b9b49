#include "accountregister.h"
#include "caixa.h"
#include "cashbook.h"
#include "cashreports.h"
#include "database.h"
#include "fieldbehaviour.h"
#include "flexgrid.h"
#include "maskedbox.h"
#include "messages.h"
#include "pagedquery.h"
#include "programfolder.h"
#include "reportoutput.h"
#include "settings.h"
#include "pdftext.h"
#include "windowtest.h"

#include <QApplication>
#include <QImage>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <sqlite3.h>

#include <chrono>
#include <future>

using namespace Qt::StringLiterals;
using namespace velonix;

namespace {

// The operation words exactly as the cash file holds them, capitals and accents included; an
// insert with 'debito' is refused. On screen, setCurrentIndex(1) on A2 selects C.
const QString D = u"DÉBITO"_s;
const QString C = u"CRÉDITO"_s;

// Writes one entry straight to the cash file and returns its code. The amount is in whole cents:
// the calls put a digit separator before the last two digits, so 120'50 is 12050 cents, or 120,50,
// while a bare 50 is 0,50. The date has to be ISO text such as 2026-03-01, not the day-first form
// the window shows.
QString post(const QString &iso, const QString &op, qint64 cents, const QString &group = u"G"_s,
    const QString &description = u"desc"_s)
{
    return PostCashEntry(
        { iso, op, u"DOC"_s, u"TIPO"_s, Money::fromCents(cents), description, group });
}

// Counts over a connection opened for this call, so it sees what was committed to the file and not
// what a window has on display.
int cashRows() { return Database(cashFileName()).scalar(u"SELECT count(*) FROM cada"_s).toInt(); }

// Row 0 of the grid holds no entry: entries start at row 1, and a grid without entries has rows()
// equal to 1.
QStringList gridRow(const FlexGrid *grid, int row)
{
    QStringList cells;
    for (int c = 0; c < grid->cols(); ++c)
        cells << grid->textMatrix(row, c);
    return cells;
}

// Runs fn on the modal window with this name once it shows, then closes it.
void onModal(const QString &objectName, std::function<void(QWidget *)> fn, int tries = 50)
{
    // Call this before the click that opens the window: a modal exec() blocks its caller, and the
    // zero timer then fires inside that nested event loop. A miss queues another look, which makes
    // 51 looks at most for tries = 50. After the last one a modal of another name is closed, so
    // that the blocked caller can return. Whatever fn captures by reference has to outlive the
    // polling.
    QTimer::singleShot(0, [objectName, fn = std::move(fn), tries]() mutable {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal->objectName() != objectName) {
            if (tries > 0)
                onModal(objectName, std::move(fn), tries - 1);
            else if (modal)
                modal->close();
            return;
        }
        // fn runs while the window is still open, so it can read and press its children; the close
        // after it ends the modal loop even if fn pressed nothing that does.
        fn(modal);
        modal->close();
    });
}

// The columns of a cell's image that hold ink (text darker than the stripes and the
// background): first and last, or {-1, -1} for none.
std::pair<int, int> inkSpan(const QImage &image, const QRect &cell)
{
    int first = -1;
    int last = -1;
    for (int x = cell.left() + 1; x < cell.right(); ++x) {
        for (int y = cell.top() + 1; y < cell.bottom(); ++y) {
            if (qGray(image.pixel(x, y)) < 110) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
        }
    }
    return { first, last };
}

} // namespace

class tst_Caixa : public QObject
{
    Q_OBJECT

private slots:
    // A new start for each run is what lets the tests expect fixed counts and codes, such as
    // cashRows() of 0 or the code 0000002, whatever ran before.
    void init() { m_fixture.start(); }
    void cleanup() { m_fixture.finish(); }

    // The opening balance runs from 01/01/1980 to the day before; the closing balance
    // of each day is the opening of the next.
    void balancesCarryFromDayToDay()
    {
        post(u"1979-12-31"_s, C, 999'00); // before the book's start: never in a balance
        post(u"2026-03-01"_s, C, 500'00);
        post(u"2026-03-01"_s, D, 120'50);
        post(u"2026-03-02"_s, D, 1000'00);
        post(u"2026-03-02"_s, C, 0); // a 0,00 entry counts as nothing
        // The file refuses another operation word or a negative amount, whoever writes it.
        for (const QString &values : { u"'debito', 7"_s, u"'CRÉDITO', -7"_s })
            QVERIFY_THROWS_EXCEPTION(DbError,
                Database(cashFileName())
                    .exec(u"INSERT INTO cada (codigo, A1, A2, A5) VALUES ('0000099', "
                          "'2026-03-02', %1)"_s.arg(values)));
        post(u"2026-03-04"_s, C, 1'01);

        const QStringList days { u"2026-02-28"_s, u"2026-03-01"_s, u"2026-03-02"_s, u"2026-03-03"_s,
            u"2026-03-04"_s, u"2026-03-05"_s };
        // After 01/03: 500,00 - 120,50 = 379,50. After 02/03: 379,50 - 1000,00 = -620,50, a
        // negative balance that is carried as it is through 03/03, which has no entries. After
        // 04/03: -620,50 + 1,01 = -619,49. The 999,00 of 1979 would shift these figures if it were
        // counted.
        const qint64 opening[] = { 0, 0, 379'50, -620'50, -620'50, -619'49 };
        for (int i = 0; i < days.size(); ++i) {
            const CashDay d = CashBook::day(days[i]);
            QCOMPARE(d.opening.cents(), opening[i]);
            // The last day in the list has no next day to compare its closing balance with.
            if (i + 1 < days.size())
                QCOMPARE(d.closing(), CashBook::day(days[i + 1]).opening);
        }
        // The entries come in the order they were posted, so entries.first() is the 1000,00 debit;
        // the removal further down counts on that.
        const CashDay second = CashBook::day(u"2026-03-02"_s);
        QCOMPARE(second.entries.size(), 2); // the 0,00 entry is listed
        QCOMPARE(second.debits.cents(), 1000'00);
        QCOMPARE(second.closing().format(), u"-620,50"_s);
        // An entry before 1980 is still listed on its own day.
        QCOMPARE(CashBook::day(u"1979-12-31"_s).entries.size(), 1);
        // A deleted entry leaves every later opening balance.
        QVERIFY(CashBook::remove(second.entries.first().id));
        // With the 1000,00 debit gone: 500,00 - 120,50 + 1,01 = 380,51.
        QCOMPARE(CashBook::day(u"2026-03-05"_s).opening.cents(), 380'51);
    }

    // The state before startDay() is called: the six fields checked here are disabled, the amounts
    // read 0,00 and the dates stand at today.
    void opensEmpty()
    {
        CAIXA w;
        const QString today = QDate::currentDate().toString(u"dd/MM/yyyy"_s);
        // The two grids count differently: Grid1 includes its row 0, while the model behind Grid2
        // counts entries alone.
        QCOMPARE(w.Grid1->rows(), 1);
        QCOMPARE(w.Grid2->pagedModel()->rowCount(), 0);
        // The casts give the braced list a single element type; a range-for cannot deduce one from
        // pointers to different widget classes. The lists below hold one class each and need none.
        for (QWidget *f : { static_cast<QWidget *>(w.A2), static_cast<QWidget *>(w.A3),
                 static_cast<QWidget *>(w.A4), static_cast<QWidget *>(w.A5),
                 static_cast<QWidget *>(w.A6), static_cast<QWidget *>(w.A7) })
            QVERIFY(!f->isEnabled());
        for (MaskEdBox *box : { w.A1, w.k1, w.k2 })
            QCOMPARE(box->displayText(), today);
        for (QLabel *l : { w.sa, w.t1, w.t2, w.t3, w.TT1, w.TT2 })
            QCOMPARE(l->text(), u"0,00"_s);
        // -1 is a combo box with nothing selected, not its first item.
        QCOMPARE(w.A2->currentIndex(), -1);
        QCOMPARE(w.windowTitle(), u"Caixa"_s);
    }

    // A day booked on screen: balances from the day before, each save joins the grid and
    // the totals, the operation stays for the next entry.
    void booksADay()
    {
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        const QString yesterday = QDate::currentDate().addDays(-1).toString(Qt::ISODate);
        // This credit takes code 0000001 and becomes the balance that today opens with.
        post(yesterday, C, 500'00);
        CAIXA w;
        w.show();
        // The clicks, the keys and above all hasFocus() depend on a window that is really on
        // screen.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        QCOMPARE(w.sa->text(), u"500,00"_s);
        QCOMPARE(w.A2->currentText(), D);
        QVERIFY(w.A2->hasFocus());

        QTest::keyClicks(w.A3, u"NF 12"_s);
        w.A6->setFocus();
        QTest::keyClicks(w.A6, u"Gasolina"_s);
        w.A5->setFocus();
        QCoreApplication::processEvents(); // the selection on entry is applied after the event
        QTest::keyClicks(w.A5, u"100.5"_s);
        QTest::mouseClick(w.Command16, Qt::LeftButton);
        // Joined into one string, so that a failure prints the message that came up.
        QCOMPARE(m_fixture.messages().shown().join(u'|'), QString());
        QCOMPARE(w.Grid1->rows(), 2);
        // The columns run operation, document, type, description, group, debit, credit, code. Type
        // and group were not filled in, and a debit leaves the credit column blank. The code is
        // 0000002 because yesterday's entry took the first one. The outer parentheses are needed:
        // without them the preprocessor would read the commas in the braces as separators between
        // macro arguments.
        QCOMPARE(gridRow(w.Grid1, 1),
            (QStringList { D, u"NF 12"_s, QString(), u"Gasolina"_s, QString(), u"100,50"_s,
                QString(), u"0000002"_s }));
        QCOMPARE(w.t1->text(), u"100,50"_s);
        // 500,00 from the day before minus 100,50; the value was typed as 100.5, with a point and
        // one decimal.
        QCOMPARE(w.t3->text(), u"399,50"_s);
        QCOMPARE(w.A2->currentText(), D);
        QCOMPARE(w.A6->currentText(), QString());
        QCOMPARE(w.A5->value(), u"0,00"_s);
        QCOMPARE(w.NN->text(), QString());

        // A credit with the value left empty is stored as 0,00.
        w.A2->setCurrentIndex(1);
        w.A6->setEditText(u"Troco"_s);
        w.A5->setValue(QString());
        w.gf->trigger();
        QCOMPARE(w.Grid1->textMatrix(2, 6), u"0,00"_s);
        // Every second row striped, as after a day view.
        QCOMPARE(w.Grid1->cellBackground(2, 3), vbColor(0xFFFF00));
        QCOMPARE(w.Grid1->cellBackground(1, 3), w.Grid1->backColor());
        QCOMPARE(w.t2->text(), u"0,00"_s);
        // The file keeps other forms than the grid shows: the date in A1 is ISO text and the
        // amount in A5 is a number of cents.
        const RecordSet stored
            = Database(cashFileName())
                  .query(u"SELECT A1, A2, A5 FROM cada WHERE codigo = '0000003'"_s);
        QCOMPARE(stored.text(u"A1"_s), today);
        QCOMPARE(stored.text(u"A2"_s), C);
        QCOMPARE(stored.value(u"A5"_s).toLongLong(), 0);
        w.close();
    }

    // save() reports one problem at a time. At first both the description and the operation are
    // unset, and the description is the one named; the later steps fill in what was missing so
    // that the next check is reached.
    void saveChecks()
    {
        CAIXA w;
        // Before "Iniciar": the description is empty, and that is what is said.
        w.save();
        QCOMPARE(m_fixture.messages().shown(),
            QStringList { u"O campo [Descritivo], não pode ficar em branco."_s });
        w.startDay();
        w.A6->setEditText(u"x"_s);
        w.A2->setCurrentIndex(-1);
        // Drops the messages recorded so far, so that the compare sees those of the next save()
        // alone.
        m_fixture.messages().clear();
        w.save();
        QCOMPARE(m_fixture.messages().shown(),
            QStringList { u"O campo [Operação], não pode ficar em branco."_s });
        w.A2->setCurrentIndex(0);
        // A lone comma is not an empty value: an empty one is stored as 0,00, as booksADay()
        // shows, but this one is refused.
        w.A5->setValue(u","_s);
        m_fixture.messages().clear();
        w.save();
        QCOMPARE(m_fixture.messages().shown(),
            QStringList { u"O campo [Valor], não contém um valor válido."_s });
        // The refused saves have left neither a row in the file nor one in the grid.
        QCOMPARE(cashRows(), 0);
        QCOMPARE(w.Grid1->rows(), 1);
    }

    // An entry dated another day than the one shown brings that day up; the operation
    // stays as chosen.
    void saveOnAnotherDayShowsThatDay()
    {
        post(u"2026-01-09"_s, C, 50'00);
        post(u"2026-01-10"_s, D, 10'00);
        CAIXA w;
        w.A1->setValue(u"05/01/2026"_s);
        w.startDay();
        // The window shows 05/01 while the entry is now dated 10/01, a day that already has one
        // entry of its own and a balance carried over from 09/01.
        w.A1->setValue(u"10/01/2026"_s);
        w.A2->setCurrentIndex(1);
        w.A6->setEditText(u"Venda"_s);
        w.A5->setValue(u"7,25"_s);
        w.save();
        // Row 0, the 10,00 debit posted earlier and the new credit. The balance comes to 50,00 -
        // 10,00 + 7,25 = 47,25.
        QCOMPARE(w.Grid1->rows(), 3);
        QCOMPARE(w.Grid1->textMatrix(1, 0), D);
        QCOMPARE(w.Grid1->textMatrix(2, 6), u"7,25"_s);
        QCOMPARE(w.sa->text(), u"50,00"_s);
        QCOMPARE(w.t1->text(), u"10,00"_s);
        QCOMPARE(w.t2->text(), u"7,25"_s);
        QCOMPARE(w.t3->text(), u"47,25"_s);
        QCOMPARE(w.A2->currentText(), C);
    }

    // Pick, delete, the day view again; a delete never reaches another desk's entry that
    // took the picked code since.
    void pickAndDelete()
    {
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        post(today, C, 10'00);
        post(today, D, 3'00, u"Grupo X"_s, u"Café"_s);
        CAIXA w;
        w.startDay();
        QCOMPARE(w.Grid1->rows(), 3);
        // pick() takes a grid row, so 2 is the second entry. It copies the entry back into the
        // fields and leaves the deleting to deletePicked().
        w.pick(2);
        QCOMPARE(m_fixture.messages().shown(),
            QStringList { u"Conta selecionada para excluir clique no botão exclui."_s });
        QCOMPARE(w.NN->text(), u"0000002"_s);
        QCOMPARE(w.A6->currentText(), u"Café"_s);
        QCOMPARE(w.A7->currentText(), u"Grupo X"_s);

        // The reply is set before the call that asks the question. A no leaves both rows in the
        // file.
        m_fixture.messages().answer(false);
        w.deletePicked();
        QCOMPARE(cashRows(), 2);

        m_fixture.messages().clear();
        m_fixture.messages().answer(true);
        w.deletePicked();
        QCOMPARE(m_fixture.messages().shown(),
            (QStringList { u"Deseja realmente apagar este lançamento?"_s,
                u"Exclusão realizada com sucesso."_s }));
        QCOMPARE(cashRows(), 1);
        QCOMPARE(w.Grid1->rows(), 2);
        // Only the 10,00 credit is left in the balance, and the pick has been dropped along with
        // the deleted entry.
        QCOMPARE(w.t3->text(), u"10,00"_s);
        QCOMPARE(w.NN->text(), QString());

        // Nothing picked: nothing deleted, nothing said after the question.
        m_fixture.messages().clear();
        m_fixture.messages().answer(true);
        w.deletePicked();
        QCOMPARE(m_fixture.messages().shown(),
            QStringList { u"Deseja realmente apagar este lançamento?"_s });
        QCOMPARE(cashRows(), 1);

        // Another desk deletes the picked entry and posts one that takes its code.
        post(today, D, 1'00);
        // The entry just posted has taken 0000002 again, since that was the highest code and its
        // entry was deleted. The day has to be loaded anew before row 2 can be picked.
        w.startDay();
        w.pick(2);
        // From here the grid shows the 1,00 debit while the file holds a 2,00 credit under the
        // same code. A delete that went by the code alone would remove the wrong entry.
        Database(cashFileName()).exec(u"DELETE FROM cada WHERE codigo = '0000002'"_s);
        QCOMPARE(post(today, C, 2'00), u"0000002"_s);
        m_fixture.messages().clear();
        m_fixture.messages().answer(true);
        w.deletePicked();
        QCOMPARE(m_fixture.messages().shown(),
            (QStringList { u"Deseja realmente apagar este lançamento?"_s,
                u"O lançamento selecionado não existe mais."_s }));
        QCOMPARE(cashRows(), 2);
        // The entry just saved can be picked and deleted too.
        w.A6->setEditText(u"novo"_s);
        w.save();
        // The save brought the file to three rows and the grid's last row is the new entry;
        // deleting it brings the file back to two.
        w.pick(w.Grid1->rows() - 1);
        m_fixture.messages().answer(true);
        w.deletePicked();
        QCOMPARE(cashRows(), 2);
    }

    void listings_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("debits");
        QTest::addColumn<QString>("credits");
        QTest::newRow("period") << int(CashListing::Period) << QString()
                                << QStringList { u"0000002"_s, u"0000003"_s, u"0000004"_s,
                                       u"0000005"_s }
                                << u"1.000,00"_s << u"30,50"_s;
        QTest::newRow("debits") << int(CashListing::Debits) << QString()
                                << QStringList { u"0000003"_s, u"0000005"_s } << u"1.000,00"_s
                                << u"0,00"_s;
        QTest::newRow("credits") << int(CashListing::Credits) << QString()
                                 << QStringList { u"0000002"_s, u"0000004"_s } << u"0,00"_s
                                 << u"30,50"_s;
        QTest::newRow("all") << int(CashListing::All) << QString()
                             << QStringList { u"0000001"_s, u"0000002"_s, u"0000003"_s,
                                    u"0000004"_s, u"0000005"_s, u"0000006"_s }
                             << u"1.000,00"_s << u"130,50"_s;
        // By date, not by code; the apostrophe is matched like any character.
        QTest::newRow("group") << int(CashListing::Group) << u"D'Ávila"_s
                               << QStringList { u"0000005"_s, u"0000002"_s } << u"999,00"_s
                               << u"0,50"_s;
        QTest::newRow("group no entry")
            << int(CashListing::Group) << u"d'ávila"_s << QStringList() << u"0,00"_s << u"0,00"_s;
    }
    void listings()
    {
        QFETCH(int, kind);
        QFETCH(QString, group);
        QFETCH(QStringList, codes);
        QFETCH(QString, debits);
        QFETCH(QString, credits);
        post(u"2026-01-31"_s, C, 100'00);
        post(u"2026-02-28"_s, C, 50, u"D'Ávila"_s); // last day of the period
        post(u"2026-02-01"_s, D, 1'00); // first day of the period
        post(u"2026-02-10"_s, C, 30'00);
        post(u"2026-02-01"_s, D, 999'00, u"D'Ávila"_s);
        post(u"2026-03-01"_s, D, 0);
        CAIXA w;
        w.k1->setValue(u"01/02/2026"_s);
        w.k2->setValue(u"28/02/2026"_s);
        w.Combo1->setEditText(group);
        w.list(CashListing(kind));
        const PagedModel *model = w.Grid2->pagedModel();
        QStringList listed;
        for (int r = 0; r < model->rowCount(); ++r)
            listed << model->text(r, 8);
        QCOMPARE(listed, codes);
        QCOMPARE(w.TT1->text(), debits);
        QCOMPARE(w.TT2->text(), credits);
        // The period report prints the listing's rows, with their sums.
        const ReportDocument doc = cashPeriodReport(&w, *model).layOut();
        QCOMPARE(doc.rowCount, int(codes.size()));
    }

    // The period list prints the rows the grid shows: an entry another desk posts after
    // the listing, or deletes, changes neither the paper nor its totals.
    void periodReportPrintsTheList()
    {
        Settings::setValue(u"report/destination"_s, u"printer"_s);
        FakePrinters printers;
        printers.names = { u"Escritório"_s };
        printers.outputFile = m_fixture.folder().file(u"periodo.pdf"_s);
        post(u"2026-02-01"_s, D, 1'00);
        post(u"2026-02-02"_s, C, 20'00);
        CAIXA w;
        w.Command4->click();
        QCOMPARE(w.TT2->text(), u"20,00"_s);
        post(u"2026-02-03"_s, C, 300'00);
        Database(cashFileName()).exec(u"DELETE FROM cada WHERE codigo = '0000001'"_s);
        w.Command10->click();
        const QString paper = pdfText(printers.outputFile);
        QVERIFY2(paper.contains(u"Total: 2 lançamentos"_s), qPrintable(paper));
        QVERIFY2(paper.contains(u"20,00"_s) && paper.contains(u"1,00"_s), qPrintable(paper));
        QVERIFY2(!paper.contains(u"300,00"_s), qPrintable(paper));
        // A page read after the listing leaves the new entry out as well.
        w.Grid2->pagedModel()->refresh();
        QCOMPARE(w.Grid2->pagedModel()->rowCount(), 1);
        QCOMPARE(m_fixture.messages().shown(), QStringList());
    }

    // "> Ver todos" lists in numeric code order whoever wrote the rows: the program, another
    // tool writing plain SQL, a row whose code value was emptied by hand; a file made
    // before the code value was kept lists the same.
    void allInCodeOrder_data()
    {
        QTest::addColumn<bool>("older");
        QTest::newRow("file of this version") << false;
        QTest::newRow("file made before") << true;
    }
    void allInCodeOrder()
    {
        QFETCH(bool, older);
        Database db(cashFileName());
        if (older) {
            for (const QString &sql : { u"DROP TRIGGER cada_numbered"_s,
                     u"DROP TRIGGER cada_renumbered"_s, u"DROP INDEX cada_N"_s,
                     u"DROP INDEX cada_A1"_s, u"CREATE INDEX cada_A1 ON cada (A1, A2, A5)"_s,
                     u"ALTER TABLE cada DROP COLUMN N"_s })
                db.exec(sql);
        }
        post(u"2026-02-01"_s, D, 1'00); // 0000001
        for (const QString &code : { u"10000000"_s, u"9999999"_s, u"00000002"_s })
            db.exec(u"INSERT INTO cada (codigo, A1, A2, A5) VALUES (:c, '2026-02-01', 'CRÉDITO', 100)"_s,
                { { u":c"_s, code } });
        if (!older)
            db.exec(u"UPDATE cada SET N = NULL WHERE codigo = '9999999'"_s);
        CAIXA w;
        w.Command4->click();
        const PagedModel *model = w.Grid2->pagedModel();
        QStringList listed;
        for (int r = 0; r < model->totalRows(); ++r)
            listed << model->text(r, 8);
        QCOMPARE(listed,
            (QStringList { u"0000001"_s, u"00000002"_s, u"9999999"_s, u"10000000"_s }));
        QCOMPARE(w.TT2->text(), u"3,00"_s);
        QCOMPARE(m_fixture.messages().shown(), QStringList());
    }

    // A period's listings page and count in code order over pages and count statements,
    // leaving out the entries of other days that lie between its codes: in a file of this
    // version, in one whose indexes are those of the version before, and in one made
    // before the code value was kept. An entry recorded late for a day of the period comes
    // last, whether its code follows the period's closely or lies far beyond; a code that
    // is not a number comes first.
    void periodPagesInCodeOrder_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("late");
        for (const QString &file : { u"this version"_s, u"indexes before"_s, u"made before"_s }) {
            for (const QString &late : { u"0003001"_s, u"9000000"_s }) {
                QTest::addRow("%s, period, late %s", qPrintable(file), qPrintable(late))
                    << file << int(CashListing::Period) << late;
                QTest::addRow("%s, debits, late %s", qPrintable(file), qPrintable(late))
                    << file << int(CashListing::Debits) << late;
            }
        }
    }
    void periodPagesInCodeOrder()
    {
        QFETCH(QString, file);
        QFETCH(int, kind);
        QFETCH(QString, late);
        Database db(cashFileName());
        if (file != u"this version"_s) {
            for (const QString &sql : { u"DROP INDEX cada_N"_s, u"DROP INDEX cada_A1"_s,
                     u"CREATE INDEX cada_A1 ON cada (A1, A2, A5)"_s })
                db.exec(sql);
        }
        if (file == u"indexes before"_s)
            db.exec(u"CREATE INDEX cada_N ON cada (N, ID)"_s);
        if (file == u"made before"_s) {
            for (const QString &sql : { u"DROP TRIGGER cada_numbered"_s,
                     u"DROP TRIGGER cada_renumbered"_s, u"ALTER TABLE cada DROP COLUMN N"_s })
                db.exec(sql);
        }
        // 3,000 entries; every third one dated in January, the rest over February.
        db.exec(u"WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 3000) "
                "INSERT INTO cada (codigo, A1, A2, A5) SELECT printf('%07d', i), "
                "CASE WHEN i % 3 = 0 THEN '2026-01-15' ELSE printf('2026-02-%02d', 1 + i % 28) END, "
                "CASE WHEN i % 2 = 0 THEN 'DÉBITO' ELSE 'CRÉDITO' END, i FROM c"_s);
        db.exec(u"INSERT INTO cada (codigo, A1, A2, A5) VALUES (:late, '2026-02-03', 'DÉBITO', 7), "
                "('X1', '2026-02-27', 'DÉBITO', 5), ('9000001', '2026-03-01', 'DÉBITO', 9)"_s,
            { { u":late"_s, late } });
        QStringList expected { u"X1"_s };
        Money debits = Money::fromCents(5 + 7);
        Money credits;
        for (int i = 1; i <= 3000; ++i) {
            if (i % 3 == 0 || (kind == int(CashListing::Debits) && i % 2 != 0))
                continue;
            expected << u"%1"_s.arg(i, 7, 10, QLatin1Char('0'));
            (i % 2 == 0 ? debits : credits) = (i % 2 == 0 ? debits : credits) + Money::fromCents(i);
        }
        expected << late;
        if (kind == int(CashListing::Debits))
            credits = Money();

        CAIXA w;
        w.k1->setValue(u"01/02/2026"_s);
        w.k2->setValue(u"28/02/2026"_s);
        w.list(CashListing(kind));
        PagedModel *model = w.Grid2->pagedModel();
        QTRY_VERIFY(model->counted());
        QStringList listed;
        for (int r = 0; r < model->rowCount(); ++r)
            listed << model->text(r, 8);
        QCOMPARE(listed.size(), expected.size());
        QCOMPARE(listed, expected);
        QCOMPARE(w.TT1->text(), debits.format());
        QCOMPARE(w.TT2->text(), credits.format());
        QCOMPARE(m_fixture.messages().shown(), QStringList());
    }

    // Another desk's entry posted while a listing is read waits until the listing has
    // read its bound, its totals and its first page, and then lands: it is in none of
    // them, so grid, totals and paper agree, and it is not lost.
    void listingReadsOneMoment_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("period") << int(CashListing::Period);
        QTest::newRow("all") << int(CashListing::All);
        QTest::newRow("group") << int(CashListing::Group);
    }
    void listingReadsOneMoment()
    {
        QFETCH(int, kind);
        post(u"2026-02-01"_s, C, 10'00);
        post(u"2026-02-02"_s, D, 3'00);
        const std::string path = dataFilePath(cashFileName()).toStdString();
        std::future<int> otherDesk;
        PagedModel model;
        const auto other = [path] {
            sqlite3 *handle = nullptr;
            sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr);
            sqlite3_busy_timeout(handle, 10000);
            const int rc = sqlite3_exec(handle,
                "INSERT INTO cada (codigo, A1, A2, A5, A7) "
                "VALUES ('0000003', '2026-02-01', 'CRÉDITO', 50000, 'G')",
                nullptr, nullptr, nullptr);
            sqlite3_close_v2(handle);
            return rc;
        };
        const CashListed listed = CashBook::list(
            { CashListing(kind), u"2026-02-01"_s, u"2026-02-28"_s, u"G"_s },
            [&](const PagedQuery &query) {
                otherDesk = std::async(std::launch::async, other);
                // Long enough for the other desk to post many times over, were it let in.
                QCOMPARE(otherDesk.wait_for(std::chrono::milliseconds(300)),
                    std::future_status::timeout);
                model.setQuery(query);
            });
        QCOMPARE(otherDesk.get(), SQLITE_OK);
        QCOMPARE(cashRows(), 3);
        QCOMPARE(listed.credits.format(), u"10,00"_s);
        QCOMPARE(listed.debits.format(), u"3,00"_s);
        QCOMPARE(model.totalRows(), 2);
        model.refresh();
        QCOMPARE(model.totalRows(), 2);
    }

    // The group search box takes the text as typed; the search looks for what was typed.
    void groupBoxTypesOnly()
    {
        Database(u"CB6.Mdb"_s, Settings::commonDbPassword())
            .exec(u"INSERT INTO A1 (A1) VALUES ('VENDAS')"_s);
        post(QDate::currentDate().toString(Qt::ISODate), C, 7'00, u"VENDAS"_s);
        CAIXA w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.SSTab1->setCurrentIndex(1);
        w.Combo1->setFocus();
        QTest::keyClicks(w.Combo1, u"vend"_s);
        QCOMPARE(w.Combo1->currentText(), u"vend"_s);
        w.Command6->click();
        QCOMPARE(w.Grid2->pagedModel()->rowCount(), 0);
        QCOMPARE(w.TT2->text(), u"0,00"_s);
        w.Combo1->setFocus();
        w.Combo1->lineEdit()->selectAll();
        QTest::keyClicks(w.Combo1, u"VENDAS"_s);
        w.Command6->click();
        QCOMPARE(w.Grid2->pagedModel()->rowCount(), 1);
        QCOMPARE(w.TT2->text(), u"7,00"_s);
        w.close();
    }

    // Totals that no integer could hold are an error, never a wrapped figure: the file
    // refuses an entry its day's total could not take, and sums across days that would not
    // fit (or a file that carried on in floating point) are said when the day is shown.
    void totalsThatWouldNotFit()
    {
        const qint64 half = 5'000'000'000'000'000'000; // more than half the largest integer
        post(u"2026-03-01"_s, C, half);
        QVERIFY_THROWS_EXCEPTION(DbError, post(u"2026-03-01"_s, C, half));
        QCOMPARE(cashRows(), 1);
        CAIXA w;
        w.A1->setValue(u"01/03/2026"_s);
        w.startDay();
        QCOMPARE(w.t2->text(), Money::fromCents(half).format());
        QCOMPARE(m_fixture.messages().shown(), QStringList());

        // Each day fits; their sum, the next day's opening balance, does not.
        post(u"2026-03-02"_s, C, half);
        w.A1->setValue(u"03/03/2026"_s);
        w.startDay();
        QCOMPARE(m_fixture.messages().shown().size(), 1);
        QVERIFY2(m_fixture.messages().last().contains(u"CA.MDB"_s), qPrintable(m_fixture.messages().last()));
        QCOMPARE(w.sa->text(), u"0,00"_s);

        // A day total kept as a floating-point number by an older file.
        Database(cashFileName()).exec(u"DELETE FROM cada WHERE A1 = '2026-03-02'"_s);
        Database(cashFileName()).exec(u"UPDATE cada_day SET CR = CR * 2.0 WHERE A1 = '2026-03-01'"_s);
        m_fixture.messages().clear();
        w.startDay();
        QCOMPARE(m_fixture.messages().shown().size(), 1);
        QCOMPARE(w.sa->text(), u"0,00"_s);
    }

    // The money columns of every ledger grid show the largest amount a money field takes
    // whole, and their amounts stand at the right of the column.
    void moneyColumns_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("amount");
        QTest::newRow("day debit") << u"CAIXA Grid1"_s << 5 << u"999.999.999,99"_s;
        QTest::newRow("day credit") << u"CAIXA Grid1"_s << 6 << u"1,00"_s;
        QTest::newRow("period debit") << u"CAIXA Grid2"_s << 6 << u"999.999.999,99"_s;
        QTest::newRow("period credit") << u"CAIXA Grid2"_s << 7 << u"1,00"_s;
        QTest::newRow("account amount") << u"receber"_s << 1 << u"999.999.999,99"_s;
        QTest::newRow("account settled") << u"receber"_s << 4 << u"1,00"_s;
    }
    void moneyColumns()
    {
        QFETCH(QString, window);
        QFETCH(int, column);
        QFETCH(QString, amount);
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        post(today, D, 999'999'999'99);
        post(today, C, 1'00);
        {
            Database db(u"a16.Mdb"_s);
            db.exec(u"INSERT INTO a1 (codigo, c1, c2, c5, c12, c13, c16, V12, V16) VALUES "
                    "('00001', :d, 'A receber', 'x', '999999999,99', :d, '1,00', 99999999999, 100)"_s,
                { { u":d"_s, today } });
        }
        std::unique_ptr<QWidget> w;
        QTableView *grid = nullptr;
        if (window == u"receber"_s) {
            auto *r = new AccountRegister(accountLedger(AccountKind::Receivable));
            w.reset(r);
            r->SSTab2->setCurrentIndex(1);
            grid = r->Grid1;
        } else {
            auto *c = new CAIXA;
            w.reset(c);
            if (window.endsWith(u"Grid1"_s)) {
                c->startDay();
                grid = c->Grid1;
            } else {
                c->SSTab1->setCurrentIndex(1);
                c->list(CashListing::All);
                grid = c->Grid2;
            }
        }
        w->resize(1024, 700);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        int row = -1;
        for (int r = 0; r < grid->model()->rowCount() && row < 0; ++r) {
            if (grid->model()->index(r, column).data().toString() == amount)
                row = r;
        }
        QVERIFY(row >= 0);
        grid->scrollTo(grid->model()->index(row, column));
        const QRect cell = grid->visualRect(grid->model()->index(row, column));
        const QImage image = grid->viewport()->grab().toImage();
        const auto [first, last] = inkSpan(image, cell);
        QVERIFY(first > cell.left() + 1);
        // The whole amount: as wide as its text, not cut short to "9.…".
        const int drawn = last - first + 1;
        const int text = grid->fontMetrics().horizontalAdvance(amount);
        QVERIFY2(drawn >= text - 4, qPrintable(u"%1 of %2 px"_s.arg(drawn).arg(text)));
        // At the right: the gap after the text is the cell's margin only.
        QVERIFY2(cell.right() - last < 10, qPrintable(u"gap %1"_s.arg(cell.right() - last)));
        w->close();
    }

    void listingEdges()
    {
        post(u"2026-02-01"_s, D, 1'00);
        CAIXA w;
        w.list(CashListing::All);
        QCOMPARE(w.Grid2->pagedModel()->rowCount(), 1);
        // The model returns display text: the stored 2026-02-01 comes out day-first, and column 7,
        // the credit, is blank for a debit.
        QCOMPARE(w.Grid2->pagedModel()->data(w.Grid2->pagedModel()->index(0, 0)).toString(),
            u"01/02/2026"_s);
        QCOMPARE(
            w.Grid2->pagedModel()->data(w.Grid2->pagedModel()->index(0, 7)).toString(), QString());
        // The group listing without a group says so and keeps what was listed.
        w.list(CashListing::Group);
        QCOMPARE(m_fixture.messages().shown(), QStringList { u"Selecione o grupo antes."_s });
        QCOMPARE(w.Grid2->pagedModel()->rowCount(), 1);
        // A period that ends before it starts lists nothing.
        w.k1->setValue(u"02/02/2026"_s);
        w.k2->setValue(u"01/02/2026"_s);
        w.list(CashListing::Period);
        QCOMPARE(w.Grid2->pagedModel()->rowCount(), 0);
        QCOMPARE(w.TT1->text(), u"0,00"_s);
    }

    // A double-click in the period grid opens that entry's day on the first tab.
    void consultsADay()
    {
        post(u"2024-12-18"_s, C, 80'00);
        post(u"2024-12-19"_s, D, 30'00);
        CAIXA w;
        w.consultDay(0); // empty grid: nothing
        QCOMPARE(m_fixture.messages().shown(), QStringList());
        w.list(CashListing::All);
        // Leaving the first tab beforehand gives the later check for index 0 something to prove.
        w.SSTab1->setCurrentIndex(1);
        m_fixture.messages().answer(false);
        // This grid counts its entries from 0, unlike pick() on Grid1, so row 1 is the second
        // entry, the one of 19/12.
        w.consultDay(1);
        QCOMPARE(m_fixture.messages().last(), u"Deseja consultar o caixa do dia: 19/12/2024"_s);
        QCOMPARE(w.Grid1->rows(), 1);
        m_fixture.messages().answer(true);
        w.consultDay(1);
        QCOMPARE(w.SSTab1->currentIndex(), 0);
        QCOMPARE(w.A1->displayText(), u"19/12/2024"_s);
        // The 80,00 comes over from the 18th; less the day's debit of 30,00 that leaves 50,00.
        QCOMPARE(w.sa->text(), u"80,00"_s);
        QCOMPARE(w.t3->text(), u"50,00"_s);
        QCOMPARE(w.Grid1->rows(), 2);
    }

    // The day sheet takes the day's balances when it is printed, so an empty day still
    // carries them; the company name goes as it is.
    void daySheet()
    {
        post(u"2026-04-01"_s, C, 250'00);
        post(u"2026-04-03"_s, D, 20'00);
        CAIXA w;
        const ReportDocument empty
            = cashDayReport(&w, u"2026-04-02"_s, u"Moto D'Ouro Ltda"_s).layOut();
        QCOMPARE(empty.rowCount, 0);
        // The page is compared as plain text, and the whole of it is printed when one of the
        // checks fails.
        const QString text = empty.pages.first().lines().join(u'\n');
        QVERIFY2(text.contains(u"Moto D'Ouro Ltda"_s), qPrintable(text));
        QVERIFY2(text.contains(u"Dia: 02/04/2026"_s), qPrintable(text));
        QVERIFY2(text.contains(u"Saldo anterior: 250,00"_s), qPrintable(text));
        QVERIFY2(text.contains(u"Saldo do caixa: 250,00"_s), qPrintable(text));

        // 250,00 carried from the 1st minus the 20,00 debit of this day gives 230,00.
        const ReportDocument third = cashDayReport(&w, u"2026-04-03"_s, QString()).layOut();
        QCOMPARE(third.rowCount, 1);
        const QString page = third.pages.first().lines().join(u'\n');
        QVERIFY2(page.contains(u"Saldo do caixa: 230,00"_s), qPrintable(page));
    }

    void printing()
    {
        // With this destination a print goes through the printer choice, which the FakePrinters
        // objects below answer.
        Settings::setValue(u"report/destination"_s, u"printer"_s);
        post(QDate::currentDate().toString(Qt::ISODate), C, 12'34);
        CAIXA w;
        {
            // Cancel in the printer choice prints nothing.
            FakePrinters printers;
            printers.names = { u"Escritório"_s };
            printers.outputFile = m_fixture.folder().file(u"dia.pdf"_s);
            printers.answers = { false };
            w.Command5->click();
            // Asked once and refused. That the file does not exist yet matters for the next step
            // too: when it is found there, the second print must have made it.
            QCOMPARE(printers.asked, 1);
            QVERIFY(!QFile::exists(printers.outputFile));
            printers.answers = { true };
            w.sd->trigger();
            QVERIFY(QFile::exists(printers.outputFile));
        }
        QCOMPARE(m_fixture.messages().shown(), QStringList());
        {
            // With no printer names the user gets a message and nothing is printed. The braces end
            // the life of one FakePrinters before the next is made.
            FakePrinters none;
            w.printPeriod();
            QCOMPARE(m_fixture.messages().shown(), QStringList { Printers::noPrinterText() });
        }
        m_fixture.messages().clear();
        // printDay() needs this layout file at the moment of printing. A printer and a yes are
        // supplied below, so that what stops the print is the missing layout and not the printer
        // choice.
        QVERIFY(QFile::remove(programFile(u"CX1.rpt"_s)));
        FakePrinters printers;
        printers.names = { u"Escritório"_s };
        printers.answers = { true };
        w.printDay();
        QCOMPARE(m_fixture.messages().shown().size(), 1);
        QVERIFY2(m_fixture.messages().last().contains(u"CX1.rpt"_s, Qt::CaseInsensitive),
            qPrintable(m_fixture.messages().last()));
    }

    // A posting that fails leaves the grid and the totals as they were.
    void failedPostingChangesNothing()
    {
        CAIXA w;
        w.startDay();
        // The file refuses the write (as a full disk or a read-only share would).
        Database(cashFileName())
            .exec(u"CREATE TRIGGER refuse BEFORE INSERT ON cada BEGIN "
                  "SELECT RAISE(ABORT, 'gravação recusada'); END"_s);
        w.A6->setEditText(u"x"_s);
        w.A5->setValue(u"5"_s);
        // The description and the value are filled in, so save() gets past its own checks and
        // fails only at the insert, where the trigger aborts it.
        w.save();
        QCOMPARE(m_fixture.messages().shown().size(), 1);
        QVERIFY(m_fixture.messages().last().contains(cashFileName()));
        QCOMPARE(w.Grid1->rows(), 1);
        QCOMPARE(w.t1->text(), u"0,00"_s);
        // What was typed is still there, so the user can try the save again without entering it
        // anew.
        QCOMPARE(w.A6->currentText(), u"x"_s);
        QCOMPARE(cashRows(), 0);
    }

    void listsAtLoad()
    {
        {
            // The enclosing braces close both list files before a window reads them.
            Database types(u"BB6.Mdb"_s, Settings::commonDbPassword());
            types.exec(u"INSERT INTO A1 (A1) VALUES ('PIX'), ('BOLETO'), ('pix')"_s);
            Database groups(u"CB6.Mdb"_s, Settings::commonDbPassword());
            groups.exec(u"INSERT INTO A1 (A1) VALUES ('COMBUSTÍVEL')"_s);
        }
        {
            CAIXA w;
            // Three rows give two items: PIX and pix count as one. The items are sorted, which
            // puts BOLETO first although it was inserted second.
            QCOMPARE(w.A4->count(), 2);
            QCOMPARE(w.A4->itemText(0), u"BOLETO"_s);
            QCOMPARE(w.A7->count(), 1);
            // The groups in CB6.Mdb fill both A7 and Combo1.
            QCOMPARE(w.Combo1->count(), 1);
        }
        // An unreadable type list is said, and the window opens with the groups.
        QFile f(dataFilePath(u"BB6.Mdb"_s));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("not a database at all, just some bytes to read");
        // Closing writes out the buffered bytes, so the window meets the damaged content and not
        // an empty file.
        f.close();
        CAIXA w;
        QCOMPARE(m_fixture.messages().shown().size(), 1);
        QVERIFY(m_fixture.messages().last().contains(u"BB6.Mdb"_s));
        QCOMPARE(w.A4->count(), 0);
        QCOMPARE(w.A7->count(), 1);
    }

    // Both editors open on their files from the cash book and from either account window.
    void listEditors_data()
    {
        QTest::addColumn<int>("caller"); // 0 CAIXA, 1 Pagar, 2 receber
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("file");
        const QString types = u"Cadastro de Tipos "_s, groups = u"Cadastro de Grupo"_s;
        QTest::newRow("CAIXA types") << 0 << u"Command7"_s << u"cadtipo"_s << types << u"BB6.Mdb"_s;
        QTest::newRow("CAIXA groups")
            << 0 << u"Command8"_s << u"cadcontas"_s << groups << u"CB6.Mdb"_s;
        QTest::newRow("Pagar types") << 1 << u"Command7"_s << u"cadtipo"_s << types << u"BB6.Mdb"_s;
        QTest::newRow("receber groups")
            << 2 << u"Command2"_s << u"cadcontas"_s << groups << u"CB6.Mdb"_s;
    }
    void listEditors()
    {
        QFETCH(int, caller);
        QFETCH(QString, button);
        QFETCH(QString, editor);
        QFETCH(QString, caption);
        QFETCH(QString, file);
        std::unique_ptr<QDialog> w;
        if (caller == 0)
            w = std::make_unique<CAIXA>();
        else
            w = std::make_unique<AccountRegister>(
                accountLedger(caller == 1 ? AccountKind::Payable : AccountKind::Receivable));
        w->show();
        QString title;
        bool fixedSize = false;
        QColor background;
        onModal(editor, [&](QWidget *modal) {
            title = modal->windowTitle();
            fixedSize = modal->minimumSize() == modal->maximumSize();
            // What is drawn, not a setting: the window's own grey between its controls.
            background = modal->grab().toImage().pixelColor(2, 2);
            auto *name = modal->findChild<QLineEdit *>(u"A1"_s);
            QTest::keyClicks(name, u"novo item"_s);
            modal->findChild<QPushButton *>(u"Command10"_s)->click();
        });
        w->findChild<QToolButton *>(button)->click();
        QCOMPARE(title, caption);
        QVERIFY(fixedSize);
        QCOMPARE(background, QColor(0xE0, 0xE0, 0xE0));
        QCOMPARE(Database(file, Settings::commonDbPassword()).scalar(u"SELECT A1 FROM A1"_s),
            u"NOVO ITEM"_s);
        w->close();
    }

    void gridHint()
    {
        CAIXA w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::mouseMove(w.Grid1->viewport(), QPoint(20, 20));
        QCOMPARE(w.BARRA->text(),
            u" PARA ALTERAR OU APAGAR UM LANÇAMENTO, DE UM DUPLO CLIQUE SOBRE O LANÇAMENTO."_s);
        w.activateWindow();
        // The focus goes to the button first so that A1 really gains it: setFocus() on a widget
        // that already has the focus sends no focus-in event.
        w.Command1->setFocus();
        w.A1->setFocus();
        QCOMPARE(w.BARRA->text(), u" INICIE DIGITANDO A DATA DO LANÇAMENTO E TECLE [TAB]."_s);
        w.close();
    }

private:
    WindowTestFixture m_fixture;
};

QTEST_MAIN(tst_Caixa)
#include "tst_caixa.moc"
