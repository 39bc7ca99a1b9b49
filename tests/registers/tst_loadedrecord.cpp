/*
 * Checks that a window's delete and save leave the record it loaded first untouched once a later
 * pick has hit a row that another desk deleted. Each window under test is wrapped in a Desk, a set
 * of functions and expected results, so that a single test body can drive windows with different
 * grids, files and messages. The order matters: load the first record, take a snapshot of it,
 * delete the second behind the window's back, pick it from the outdated list, then press one
 * command. The snapshot is compared with the stored data at the end.
 */
#include "branchrecord.h"
#include "database.h"
#include "datafiles.h"
#include "datagrid.h"
#include "empe.h"
#include "employeerecord.h"
#include "flexgrid.h"
#include "funci.h"
#include "messages.h"
#include "moduleright.h"
#include "registerform.h"
#include "registerrepository.h"
#include "session.h"
#include "userpassword.h"
#include "windowtest.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace velonix;

namespace {

const QString confirm = u"Confirma exclusão?"_s;
const QString goneElsewhere
    = u"Este registro já havia sido excluído em outro computador: nada foi excluído."_s;
const QString saved = u"Operação realizada com sucesso."_s;

// Picks a row as a user would, with a real double click on the grid's viewport. The grid's tab
// must be in front and the row scrolled into view first, because visualRect() gives a usable
// position just for a cell that is laid out and visible.
void doubleClickRow(QTabWidget *tabs, FlexGrid *grid, int row)
{
    tabs->setCurrentWidget(grid->parentWidget());
    QCoreApplication::processEvents();
    const QModelIndex cell = grid->model()->index(row, 0);
    grid->scrollTo(cell);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    QCoreApplication::processEvents();
}

// One window with two stored records, the first and the second, each driven as a
// desk does: the window loads the first, another desk deletes the second, the
// window picks the second from the list it still shows.
struct Desk
{
    // Owns the window; the buttons and the widgets captured by the functions below belong to it,
    // so they are valid while the Desk keeps it. Moving a Desk moves this pointer, not the window.
    std::unique_ptr<QWidget> window;
    std::function<void()> loadFirst;
    std::function<void()> deleteSecondElsewhere;
    std::function<void()> pickSecond;
    // May be left empty, in which case the test saves the screen as it stands.
    std::function<void()> typeOverFields; // what a clerk types after the pick
    QAbstractButton *deleteButton = nullptr;
    QAbstractButton *saveButton = nullptr;
    // Everything stored of the first record (its row and, for a user, its rights).
    std::function<QVariantList()> first;
    // What a save of the screen after the pick says, and the rows then stored.
    QStringList saveMessages;
    // The default fits two stored records: the other desk removes one and the window's own delete
    // must remove none, so 2 - 1 = 1.
    int rowsAfterDelete = 1;
    int rowsAfterSave = 1;
    std::function<int()> rowCount;
};

// Every cell of the rows, in order: what "untouched" compares.
QVariantList cells(const RecordSet &rs)
{
    QVariantList out;
    for (const auto &row : rs.rows())
        out += row;
    return out;
}

// Opens the file anew for each count, so it reads what is stored and not what a window holds. The
// table name is joined into the SQL text and must be a plain, known name.
int countRows(const QString &file, DbPassword password, const QString &table)
{
    return Database(file, databasePassword(password))
        .scalar(u"SELECT count(*) FROM "_s + table)
        .toInt();
}

// Builds the desk for the three register windows, which share one form class and differ in their
// description. The functions below keep referring to that description after this one returns, so
// it must outlive the desk.
Desk registerDesk(RegisterKind kind)
{
    const RegisterDescription &d = registerDescription(kind);
    const RegisterRepository repo(d);
    // Saved in this order into a fresh register, the records get the codes 00001 and 00002 that
    // the functions below look up.
    for (const QString &name : { u"PRIMEIRO"_s, u"SEGUNDO"_s }) {
        RegisterRecord r;
        r.setValue(u"C5"_s, name);
        r.setValue(u"C4"_s, name);
        r.setValue(u"C7"_s, u"CONTATO "_s + name);
        repo.save(r, repo.nextCode(), 0);
    }
    auto *w = new RegisterForm(kind);
    Desk desk;
    desk.window.reset(w);
    auto *tabs = w->findChild<QTabWidget *>(u"SSTab1"_s);
    auto *grid = w->findChild<DataGrid *>(u"DBGrid1"_s);
    desk.loadFirst = [w] {
        QTest::mouseClick(w->findChild<QPushButton *>(u"Command11"_s), Qt::LeftButton);
    };
    desk.deleteSecondElsewhere = [tabs, grid, &d] {
        // The list is on screen before the other desk deletes.
        tabs->setCurrentIndex(tabs->count() - 1);
        QCoreApplication::processEvents();
        // Rows count from 0 here, so row 1 is the second record. The check proves the list was
        // filled before the deletion, which makes the later pick an outdated one.
        QCOMPARE(grid->text(1, 1), u"SEGUNDO"_s);
        const RegisterRepository other(d);
        // Goes through a repository of its own, so the window is not told of the deletion.
        QVERIFY(other.remove(other.find(u"00002"_s)->rowId()));
    };
    // Picks with the Return key, not a double click. Landing on tab 0 shows that the window
    // reacted to the pick although the record is gone.
    desk.pickSecond = [tabs, grid] {
        grid->setFocus();
        grid->setCurrentRow(1);
        QTest::keyClick(grid, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(tabs->currentIndex(), 0);
    };
    // The code label still shows the first record's code: a save stores the screen
    // as a new record and leaves the first one as it was.
    desk.typeOverFields = [w] {
        auto *contact = w->findChild<QLineEdit *>(u"C7"_s);
        contact->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        QTest::keyClicks(contact, u"DIGITADO DEPOIS"_s);
    };
    desk.deleteButton = w->findChild<QPushButton *>(u"Command3"_s);
    desk.saveButton = w->findChild<QPushButton *>(u"Command16"_s);
    desk.first = [&d] {
        return cells(Database(d.fileName).query(u"SELECT * FROM B1 WHERE CODIGO = '00001'"_s));
    };
    desk.saveMessages
        = QStringList { u"O registro de código 00001 não está carregado nesta janela: a última "
                        "busca não encontrou o registro escolhido.\nO que está na tela foi "
                        "gravado como um novo registro, com o código 00002."_s,
              saved };
    // One row is left after the other desk's delete and the save adds one: 2 - 1 + 1 = 2. The new
    // row can take code 00002 because the deleted record has freed it.
    desk.rowsAfterSave = 2;
    desk.rowCount = [&d] { return countRows(d.fileName, DbPassword::None, u"B1"_s); };
    return desk;
}

// Stores a user who has access to the modules named in the list; the other rights stay as
// newUserRights() gives them. Returns the new user's code, which the desk needs for deleting and
// for the snapshot.
qint64 addUser(const QString &name, const QStringList &granted)
{
    EmployeeRecord e;
    e.x1 = name;
    e.x5 = u"FUNÇÃO DE "_s + name;
    e.x2 = u"(__)____-____"_s; // as the window stores an untouched telephone
    QVector<ModuleRight> rights = newUserRights();
    for (ModuleRight &r : rights) {
        if (granted.contains(r.module))
            r.access = AccessYes;
    }
    return saveEmployee(e, u"senha"_s, rights).cd;
}

// Builds the desk for the user window. Three users are stored, so two remain after the other
// desk's delete, and neither command may change that number.
Desk funciDesk()
{
    const qint64 first = addUser(u"PRIMEIRO"_s, { u"Funcionários"_s, u"Clientes"_s });
    const qint64 second = addUser(u"SEGUNDO"_s, { u"Funcionários"_s });
    addUser(u"TERCEIRO"_s, { u"Funcionários"_s });
    auto *w = new funci;
    Desk desk;
    desk.window.reset(w);
    // In this grid the first record is at row 1 and the second at row 2, unlike the register grid,
    // which counts them from 0.
    desk.loadFirst = [w] { doubleClickRow(w->SSTab1, w->Grid1, 1); };
    desk.deleteSecondElsewhere = [second] {
        QCOMPARE(deleteEmployee(second), EmployeeDeletion::Deleted);
    };
    desk.pickSecond = [w] { doubleClickRow(w->SSTab1, w->Grid1, 2); };
    desk.deleteButton = w->Command3;
    desk.saveButton = w->Command16;
    // A user is spread over two files, so the snapshot joins the row in one with the rights in the
    // other. The rights table is matched on the code as text, hence the cast, and sorted by rowid
    // so that two snapshots compare in the same order.
    desk.first = [first] {
        Database users(u"A8.MDB"_s, databasePassword(DbPassword::Common));
        Database rights(u"a5us.Mdb"_s, databasePassword(DbPassword::Rights));
        const Params p = { { u":cd"_s, first } };
        return cells(users.query(u"SELECT * FROM a3 WHERE cd = :cd"_s, p))
            + cells(rights.query(
                u"SELECT a1, a2, a4, a5 FROM a1 WHERE a1 = CAST(:cd AS TEXT) ORDER BY rowid"_s, p));
    };
    desk.saveMessages = QStringList { saved };
    desk.rowsAfterDelete = 2;
    desk.rowsAfterSave = 2;
    desk.rowCount = [] { return countRows(u"A8.MDB"_s, DbPassword::Common, u"a3"_s); };
    return desk;
}

// Builds the desk for the branch window, with two branches stored before the window is created so
// that its list can show them.
Desk empeDesk()
{
    qint64 codes[2] = {};
    int i = 0;
    for (const QString &name : { u"FILIAL PRIMEIRO"_s, u"FILIAL SEGUNDO"_s }) {
        BranchRecord b;
        b.x1 = name;
        b.x3 = u"RUA DA "_s + name;
        // Untouched masked fields, as the window stores them.
        b.x2 = u"(__)____-____"_s;
        b.x7 = u"_____-___"_s;
        b.x9 = u"__.___.___/____-__"_s;
        codes[i++] = b.save();
    }
    // Copied out of the array because the functions below run after this one has returned and the
    // array is gone.
    const qint64 second = codes[1];
    auto *w = static_cast<empe *>(createEmpe(nullptr));
    w->E1->setText(u"EMPRESA"_s);
    Desk desk;
    desk.window.reset(w);
    desk.loadFirst = [w] { doubleClickRow(w->SSTab1, w->Grid1, 1); };
    desk.deleteSecondElsewhere = [second] { QVERIFY(BranchRecord::remove(second)); };
    desk.pickSecond = [w] { doubleClickRow(w->SSTab1, w->Grid1, 2); };
    desk.deleteButton = w->Command3;
    desk.saveButton = w->Command16;
    const qint64 first = codes[0];
    desk.first = [first] {
        return cells(Database(u"A3.Mdb"_s, databasePassword(DbPassword::Common))
                         .query(u"SELECT * FROM a3 WHERE cd = :cd"_s, { { u":cd"_s, first } }));
    };
    desk.saveMessages = QStringList { saved };
    // Unlike a register save, this one must add no row: 2 - 1 = 1 branch remains.
    desk.rowsAfterSave = 1;
    desk.rowCount = [] { return countRows(u"A3.Mdb"_s, DbPassword::Common, u"a3"_s); };
    return desk;
}

// Turns the window name of a data row into its desk. A name without a branch of its own ends up as
// the branch window, so a new window needs a line here as well as in the data table.
Desk deskFor(const QString &window)
{
    if (window == u"cliente"_s)
        return registerDesk(RegisterKind::Client);
    if (window == u"forne"_s)
        return registerDesk(RegisterKind::Supplier);
    if (window == u"MOTO"_s)
        return registerDesk(RegisterKind::Courier);
    if (window == u"funci"_s)
        return funciDesk();
    return empeDesk();
}

} // namespace

// A window that loaded a record and then picked a row another desk had deleted shows
// the first record's fields still, but its commands no longer act on that record.
class tst_LoadedRecord : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first row, so the setting is in force when addUser() stores users with
    // a password.
    void initTestCase() { setPasswordCost(PasswordCost::Interactive); }
    void init()
    {
        m_fixture.start();
        Session::current().userName = u"MARTA"_s;
    }
    void cleanup() { m_fixture.finish(); }

    void commandsAfterAPickThatFoundNothing_data();
    void commandsAfterAPickThatFoundNothing();

private:
    WindowTestFixture m_fixture;
};

void tst_LoadedRecord::commandsAfterAPickThatFoundNothing_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("deleteFirst"); // the delete, else the save
    // Five windows with two commands each give ten rows. Each runs on freshly stored records, so a
    // delete can't influence the save that follows it.
    for (const QString &window : { u"cliente"_s, u"forne"_s, u"MOTO"_s, u"funci"_s, u"empe"_s }) {
        QTest::newRow(qPrintable(window + u": delete"_s)) << window << true;
        QTest::newRow(qPrintable(window + u": save"_s)) << window << false;
    }
}

void tst_LoadedRecord::commandsAfterAPickThatFoundNothing()
{
    QFETCH(QString, window);
    QFETCH(bool, deleteFirst);
    Desk desk = deskFor(window);
    desk.window->show();
    QApplication::setActiveWindow(desk.window.get());
    QVERIFY(QTest::qWaitForWindowActive(desk.window.get()));

    desk.loadFirst();
    // Taken before the other desk's delete and before the command under test, so a change made by
    // either would show. The check after it keeps two empty snapshots from passing as equal.
    const QVariantList first = desk.first();
    QVERIFY(!first.isEmpty());
    desk.deleteSecondElsewhere();
    desk.pickSecond();
    ScriptedMessages &messages = m_fixture.messages();
    // Drops whatever the load and the pick have shown, so the lists compared below hold the
    // command's own messages.
    messages.clear();

    if (deleteFirst) {
        // The answer has to be waiting before the click, since the question comes up while the
        // click is being handled.
        messages.answer(true);
        QTest::mouseClick(desk.deleteButton, Qt::LeftButton);
        QCoreApplication::processEvents();
        // Both boxes are expected in this order: the window still asks, and after the Yes it
        // reports that nothing was deleted.
        QCOMPARE(messages.shown(), (QStringList { confirm, goneElsewhere }));
        QCOMPARE(desk.rowCount(), desk.rowsAfterDelete);
    } else {
        if (desk.typeOverFields)
            desk.typeOverFields();
        QTest::mouseClick(desk.saveButton, Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(messages.shown(), desk.saveMessages);
        QCOMPARE(desk.rowCount(), desk.rowsAfterSave);
    }
    // The point of the test: after either command the first record must equal its snapshot, cell
    // by cell.
    QCOMPARE(desk.first(), first);
    desk.window->close();
}

QTEST_MAIN(tst_LoadedRecord)
#include "tst_loadedrecord.moc"
