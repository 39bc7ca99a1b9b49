/*
 * Drives the employee window through its widgets with QtTest, then checks the result on the
 * screen, in the recorded messages and in the databases. A fixture is started and finished around
 * each test, so users are seeded inside the test that needs them, before its window opens if the
 * search grid is to list them. Clicks and keys go through the small helpers doubleClick() and
 * type(), which depend on the right tab being in front. Stored rows are read back over separate
 * connections or through the register functions, so a window that merely looks right does not
 * pass.
 */
#include "database.h"
#include "datafiles.h"
#include "employeerecord.h"
#include "flexgrid.h"
#include "funci.h"
#include "guard.h"
#include "maskedbox.h"
#include "messages.h"
#include "shelltestutil.h"
#include "userpassword.h"
#include "windowtest.h"

#include <QDirIterator>
#include <QLineEdit>
#include <QMenuBar>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace velonix;

// The employee window, driven through its widgets: the grids, toggling, save by
// name with the password rules, delete, new.
class tst_Funci : public QObject
{
    Q_OBJECT

private slots:
    // Set once for the whole run, before a test saves a user or checks a login; both work on
    // password hashes.
    void initTestCase() { setPasswordCost(PasswordCost::Interactive); }
    // QtTest calls this before each test function and before each data row, so rows do not see
    // each other's users or messages.
    void init() { m_fixture.start(); }
    // Runs after a failed test too. The windows are locals of the tests, so they are already
    // destroyed by then, even when a failed check skipped w.close().
    void cleanup() { m_fixture.finish(); }

    void opens();
    void newEmployeeGetsSixteenRows();
    void toggling();
    void pickLoadsTheEmployee();
    void requiredFields_data();
    void requiredFields();
    void emptyPasswordKeepsTheStoredOne();
    void nameInOtherCapitalsSavesIntoThatRow();
    void renameAddsRowAndForgetsTheCode();
    void sharedPasswordKeepsOwnRights();
    void deleteAsksAndRemovesOnlyThatUser();
    void deleteKeepsSomeoneWhoCanAddUsers_data();
    void deleteKeepsSomeoneWhoCanAddUsers();
    void saveKeepsSomeoneWhoCanAddUsers_data();
    void saveKeepsSomeoneWhoCanAddUsers();
    void twoDesksEditOneEmployee_data();
    void twoDesksEditOneEmployee();
    void commissionTakesDigitsOnly();
    void nameFieldEndsTheHourglass();

private:
    static QStringList rightsColumn(FlexGrid *grid, int col);
    static void doubleClick(funci &w, FlexGrid *grid, int row, int col);
    static void type(QWidget *field, const QString &text);
    static RecordSet rightsOf(qint64 cd);
    static QString hashOf(qint64 cd);

    // Gives the tests the data folder and the scripted messages: shown() lists what the window has
    // said so far, answer() sets the reply to a question.
    WindowTestFixture m_fixture;
};

// Used for both grids, not just the rights: one column as a list, top to bottom.
QStringList tst_Funci::rightsColumn(FlexGrid *grid, int col)
{
    QStringList out;
    // Row 0 is the header and is left out, so a full rights grid of 17 rows yields 16 entries.
    for (int r = 1; r < grid->rows(); ++r)
        out << grid->textMatrix(r, col);
    return out;
}

// Rows count as in the grid, header included: 0 is the header, 1 the first data row. The tab
// changed here stays in front afterwards, unless the window itself switches back.
void tst_Funci::doubleClick(funci &w, FlexGrid *grid, int row, int col)
{
    // The grid's parent has to be the tab page itself, or setCurrentWidget() finds nothing to
    // bring forward. On a hidden page the grid would not be laid out for a click.
    w.SSTab1->setCurrentWidget(grid->parentWidget());
    const QModelIndex cell = grid->model()->index(row, col);
    // A failure here leaves this helper only; the calling test is marked failed but runs on.
    QVERIFY(cell.isValid());
    // Must come before visualRect(), which gives viewport coordinates for the current scroll
    // position; a low row such as 16 could otherwise lie outside the visible part.
    grid->scrollTo(cell);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
}

// The field's tab must be in front and its window active for the focus to arrive. Since entry
// selects the old text, typing replaces it; an empty text sends no keys and leaves the field as it
// was.
void tst_Funci::type(QWidget *field, const QString &text)
{
    field->setFocus();
    // Let the field's entry step (select all) run, as it does before a person types.
    QCoreApplication::processEvents();
    QTest::keyClicks(field, text);
}

// The rights rows as stored, including those without access. Ordering by rowid keeps the order of
// insertion, which lets a test compare row i with entry i of the module list.
RecordSet tst_Funci::rightsOf(qint64 cd)
{
    Database db(u"a5us.Mdb"_s, databasePassword(DbPassword::Rights));
    return db.query(u"SELECT a2, a4, a5 FROM a1 WHERE a1 = :cd ORDER BY rowid"_s,
        { { u":cd"_s, QString::number(cd) } });
}

// The stored password hash, for comparing before and after a save or for verifying a password
// against it.
QString tst_Funci::hashOf(qint64 cd)
{
    Database db(u"A8.MDB"_s, databasePassword(DbPassword::Common));
    return db.scalar(u"SELECT x8 FROM a3 WHERE cd = :cd"_s, { { u":cd"_s, cd } });
}

void tst_Funci::opens()
{
    // BRUNO is added first on purpose: a search grid in order of insertion would fail the ANA,
    // BRUNO check below.
    const qint64 bruno = shelltest::addUser(u"BRUNO"_s, u"b"_s);
    const qint64 ana = shelltest::addUser(u"ANA"_s, u"a"_s);
    funci w;
    QCOMPARE(w.windowTitle(), u"Cadastro de Funcionários"_s);
    QVERIFY(shelltest::activate(&w));
    QCOMPARE(w.SSTab1->currentIndex(), 0);
    QCOMPARE(QApplication::focusWidget(), w.X1);
    QCOMPARE(rightsColumn(w.Grid2, 0), rightsListModules());
    QCOMPARE(rightsColumn(w.Grid2, 1), QStringList(16, u"Não"_s));
    QCOMPARE(rightsColumn(w.Grid1, 0), (QStringList { u"ANA"_s, u"BRUNO"_s }));
    // Both passwords are one letter long, yet each row shows six stars: the column gives away
    // neither text nor length.
    QCOMPARE(rightsColumn(w.Grid1, 1), QStringList(2, u"******"_s));
    QCOMPARE(
        rightsColumn(w.Grid1, 3), (QStringList { QString::number(ana), QString::number(bruno) }));
    QCOMPARE(w.Grid1->textMatrix(0, 1), u"Senha"_s);
    w.close();
}

void tst_Funci::newEmployeeGetsSixteenRows()
{
    funci w;
    QVERIFY(shelltest::activate(&w));
    type(w.X1, u"MARIA"_s);
    type(w.x8, u"Sol e Lua"_s);
    type(w.x3, u"Rua das Flores, 10"_s);
    // Six digits for a ten-digit mask: 11 fills the brackets, 3322 the part before the dash, and
    // the last four places stay open.
    type(w.X2, u"113322"_s);
    QTest::mouseClick(w.Command16, Qt::LeftButton);
    QCOMPARE(m_fixture.messages().shown(), QStringList { u"Operação realizada com sucesso."_s });

    const QVector<EmployeeRecord> all = employeesByName();
    QCOMPARE(all.size(), 1);
    QCOMPARE(all.first().x1, u"MARIA"_s);
    QCOMPARE(all.first().x3, u"Rua das Flores, 10"_s);
    // The telephone is stored as shown: literals and "_" in the places not typed.
    QCOMPARE(all.first().x2, u"(11)3322-____"_s);
    RecordSet rights = rightsOf(all.first().cd);
    QCOMPARE(rights.recordCount(), 16);
    for (int i = 0; i < 16; ++i) {
        QCOMPARE(rights.text(i, u"a2"_s), u"MARIA"_s);
        QCOMPARE(rights.text(i, u"a4"_s), rightsListModules().at(i));
        QCOMPARE(rights.text(i, u"a5"_s), u"Não"_s);
    }
    // Typed as "Sol e Lua" but verified in small letters: the case of a password does not count.
    QVERIFY(verifyUserPassword(hashOf(all.first().cd), u"sol e lua"_s));

    // The fields stay, the search grid is not refilled, and the new row is not
    // "picked": Delete asks for a search first.
    QCOMPARE(w.X1->text(), u"MARIA"_s);
    QCOMPARE(w.Grid1->rows(), 1);
    // shown() accumulates, so the success message has to go before the next exact comparison.
    m_fixture.messages().clear();
    QTest::mouseClick(w.Command3, Qt::LeftButton);
    QCOMPARE(m_fixture.messages().shown(), QStringList { u"Primeiro faça a pesquisa."_s });

    // Nothing of the password stands in any file of the folder.
    QDirIterator it(m_fixture.folder().path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY2(
            !bytes.contains("Sol e Lua") && !bytes.contains("sol e lua"), qPrintable(f.fileName()));
    }
    w.close();
}

void tst_Funci::toggling()
{
    funci w;
    QVERIFY(shelltest::activate(&w));
    // The header is a valid model row, so the helper does click it; the title must survive.
    doubleClick(w, w.Grid2, 0, 1); // the header row
    QCOMPARE(w.Grid2->textMatrix(0, 1), u"Acesso"_s);
    doubleClick(w, w.Grid2, 3, 1); // Clientes
    QCOMPARE(w.Grid2->textMatrix(3, 1), u"Sim"_s);
    doubleClick(w, w.Grid2, 3, 0); // a click on the module cell toggles the row too
    QCOMPARE(w.Grid2->textMatrix(3, 1), u"Não"_s);
    QCOMPARE(w.Grid2->textMatrix(3, 0), u"Clientes"_s);
    doubleClick(w, w.Grid2, 3, 1);
    doubleClick(w, w.Grid2, 2, 1); // a separator line toggles like the others
    doubleClick(w, w.Grid2, 16, 1); // Backup
    // Row 3 was toggled three times in all (Sim, Não, Sim), rows 2 and 16 once each, which makes
    // three.
    QCOMPARE(rightsColumn(w.Grid2, 1).count(u"Sim"_s), 3);

    // The double clicks left the rights tab in front, and X1 can take the focus only on its own
    // tab.
    w.SSTab1->setCurrentIndex(0);
    type(w.X1, u"ANA"_s);
    type(w.x8, u"a"_s);
    QTest::mouseClick(w.Command16, Qt::LeftButton);
    const std::optional<LoginResult> login = checkLogin(u"ANA"_s, u"a"_s);
    QVERIFY(login);
    // The modules come in grid order, rows 2, 3 and 16, not in the order clicked. The separator's
    // name is two blanks, and it is granted like a module.
    QCOMPARE(login->modules, (QStringList { u"  "_s, u"Clientes"_s, u"Backup"_s }));
    w.close();
}

void tst_Funci::pickLoadsTheEmployee()
{
    shelltest::addUser(u"ANA"_s, u"a"_s, { u"Caixa"_s });
    EmployeeRecord bruno;
    bruno.x1 = u"BRUNO"_s;
    bruno.x2 = u"(21)9876-5432"_s;
    bruno.x5 = u"Motoboy"_s;
    bruno.x7 = u"1.500,00"_s;
    // Two rows instead of sixteen, one with an empty access, to tell stored rights apart from the
    // default list.
    QVector<ModuleRight> rights = { { u"Clientes"_s, u"Sim"_s }, { u"Agenda"_s, QString() } };
    const qint64 cd = saveEmployee(bruno, u"b"_s, rights).cd;

    funci w;
    QVERIFY(shelltest::activate(&w));
    // Row 2 is BRUNO, since the names are sorted and ANA takes row 1.
    doubleClick(w, w.Grid1, 2, 0);
    QCOMPARE(w.SSTab1->currentIndex(), 0);
    QCOMPARE(w.cd->text(), QString::number(cd));
    QCOMPARE(w.X1->text(), u"BRUNO"_s);
    QCOMPARE(w.X2->value(), u"(21)9876-5432"_s);
    QCOMPARE(w.x5->text(), u"Motoboy"_s);
    QCOMPARE(w.X7->value(), u"1.500,00"_s);
    // The password is not loaded into its field; a save with the field left empty keeps the stored
    // one.
    QVERIFY(w.x8->text().isEmpty());
    // The stored rights as stored: an empty access shows empty and turns "Sim".
    QCOMPARE(rightsColumn(w.Grid2, 0), (QStringList { u"Clientes"_s, u"Agenda"_s }));
    QCOMPARE(rightsColumn(w.Grid2, 1), (QStringList { u"Sim"_s, QString() }));
    doubleClick(w, w.Grid2, 2, 1);
    QCOMPARE(w.Grid2->textMatrix(2, 1), u"Sim"_s);
    w.close();

    // A search grid with its header only loads nothing. The window never deletes
    // the last user: the register is emptied by other means.
    Database(u"A8.MDB"_s, databasePassword(DbPassword::Common)).exec(u"DELETE FROM a3"_s);
    funci empty;
    QVERIFY(shelltest::activate(&empty));
    doubleClick(empty, empty.Grid1, 0, 0);
    QVERIFY(empty.cd->text().isEmpty());
    QVERIFY(empty.X1->text().isEmpty());
    empty.close();
}

void tst_Funci::requiredFields_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("field");
    // The password is missing here as well, yet only "Nome" is reported: the name is checked first
    // and the save stops there.
    QTest::newRow("empty name") << QString() << u"Nome"_s << u"X1"_s;
    // Applies to names not yet registered; an existing user may be saved with the password left
    // empty.
    QTest::newRow("new name without password") << u"NOVO"_s << u"Senha"_s << u"x8"_s;
}

void tst_Funci::requiredFields()
{
    QFETCH(QString, name);
    QFETCH(QString, label);
    QFETCH(QString, field);
    funci w;
    QVERIFY(shelltest::activate(&w));
    type(w.X1, name);
    type(w.x3, u"Rua A"_s);
    // Saved from the other tab, the message still brings the field forward.
    w.SSTab1->setCurrentIndex(2);
    // The menu's way to the same save as Command16. The action is found by its objectName, so a
    // renamed action would give a null pointer here.
    w.menu->findChild<QAction *>(u"Grava"_s)->trigger();
    QCOMPARE(m_fixture.messages().shown(), QStringList { Messages::requiredText(label) });
    QCOMPARE(w.SSTab1->currentIndex(), 0);
    QCOMPARE(QApplication::focusWidget()->objectName(), field);
    QVERIFY(userRegisterIsEmpty());
    w.close();
}

void tst_Funci::emptyPasswordKeepsTheStoredOne()
{
    const qint64 cd = shelltest::addUser(u"ANA"_s, u"antiga"_s);
    const QString hash = hashOf(cd);
    funci w;
    QVERIFY(shelltest::activate(&w));
    doubleClick(w, w.Grid1, 1, 0);
    type(w.x5, u"Gerente"_s);
    QTest::mouseClick(w.Command16, Qt::LeftButton);
    QCOMPARE(m_fixture.messages().last(), u"Operação realizada com sucesso."_s);
    QCOMPARE(w.cd->text(), QString::number(cd));
    // Compares the hash itself: a working login alone would not show that the stored value was
    // left untouched.
    QCOMPARE(hashOf(cd), hash);
    QCOMPARE(employeeByCd(cd)->x5, u"Gerente"_s);
    QVERIFY(checkLogin(u"ANA"_s, u"antiga"_s));

    // A password typed replaces the stored one.
    type(w.x8, u"nova"_s);
    // The first save left the employee picked, so this one goes to the same row with the new
    // password.
    QTest::mouseClick(w.Command16, Qt::LeftButton);
    QVERIFY(checkLogin(u"ANA"_s, u"nova"_s));
    QVERIFY(!checkLogin(u"ANA"_s, u"antiga"_s));
    w.close();
}

void tst_Funci::nameInOtherCapitalsSavesIntoThatRow()
{
    const qint64 cd = shelltest::addUser(u"José"_s, u"j"_s, { u"Agenda"_s });
    funci w;
    QVERIFY(shelltest::activate(&w));
    // The name is typed, not picked, so the window holds no code and the save must find the row by
    // name, with é and É counting as equal.
    type(w.X1, u"JOSÉ"_s);
    doubleClick(w, w.Grid2, 8, 1); // Caixa
    QTest::mouseClick(w.Command16, Qt::LeftButton);
    QCOMPARE(m_fixture.messages().last(), u"Operação realizada com sucesso."_s);
    QCOMPARE(employeeNames(), QStringList { u"JOSÉ"_s });
    // The same code as before shows the row was updated, not deleted and added again. The password
    // field was empty, so "j" still holds.
    QCOMPARE(checkLogin(u"josé"_s, u"J"_s)->cd, cd);
    // The rights on screen replace the stored ones: the new screen had "Não" for Agenda, which is
    // therefore gone.
    QCOMPARE(checkLogin(u"josé"_s, u"J"_s)->modules, QStringList { u"Caixa"_s });
    w.close();
}

void tst_Funci::renameAddsRowAndForgetsTheCode()
{
    const qint64 cd = shelltest::addUser(u"ANA"_s, u"a"_s);
    funci w;
    QVERIFY(shelltest::activate(&w));
    doubleClick(w, w.Grid1, 1, 0);
    QCOMPARE(w.cd->text(), QString::number(cd));
    w.X1->selectAll();
    type(w.X1, u"ANA MARIA"_s);
    // Needed because "ANA MARIA" is not registered yet; without a password the save would be
    // refused.
    type(w.x8, u"m"_s);
    QTest::mouseClick(w.Command16, Qt::LeftButton);
    QCOMPARE(employeeNames(), (QStringList { u"ANA"_s, u"ANA MARIA"_s }));
    // The code belonged to ANA. If it stayed while the screen shows ANA MARIA, the delete below
    // could remove the wrong user.
    QVERIFY(w.cd->text().isEmpty());
    m_fixture.messages().clear();
    QTest::mouseClick(w.Command3, Qt::LeftButton);
    QCOMPARE(m_fixture.messages().shown(), QStringList { u"Primeiro faça a pesquisa."_s });
    w.close();
}

void tst_Funci::sharedPasswordKeepsOwnRights()
{
    funci w;
    QVERIFY(shelltest::activate(&w));
    type(w.X1, u"ANA"_s);
    type(w.x8, u"mesma"_s);
    doubleClick(w, w.Grid2, 3, 1); // Clientes
    QTest::mouseClick(w.Command16, Qt::LeftButton);

    // New clears the fields, sets the rights back to "Não" and reads the search grid again, which
    // now has the header and ANA.
    QTest::mouseClick(w.Command4, Qt::LeftButton);
    QCOMPARE(w.Grid1->rows(), 2);
    QCOMPARE(rightsColumn(w.Grid2, 1), QStringList(16, u"Não"_s));
    QVERIFY(w.X1->text().isEmpty());
    w.SSTab1->setCurrentIndex(0);
    type(w.X1, u"BRUNO"_s);
    type(w.x8, u"mesma"_s);
    doubleClick(w, w.Grid2, 8, 1); // Caixa
    QTest::mouseClick(w.Command16, Qt::LeftButton);

    // The password is the same for both, so rights looked up by password would mix the two users.
    QCOMPARE(checkLogin(u"ANA"_s, u"mesma"_s)->modules, QStringList { u"Clientes"_s });
    QCOMPARE(checkLogin(u"BRUNO"_s, u"mesma"_s)->modules, QStringList { u"Caixa"_s });
    w.close();
}

void tst_Funci::deleteAsksAndRemovesOnlyThatUser()
{
    // Both share a password, so that a delete matching on anything but the user would also take
    // BRUNO's rows.
    const qint64 ana = shelltest::addUser(u"ANA"_s, u"mesma"_s, { u"Clientes"_s });
    const qint64 bruno = shelltest::addUser(u"BRUNO"_s, u"mesma"_s, { u"Caixa"_s });
    funci w;
    QVERIFY(shelltest::activate(&w));
    doubleClick(w, w.Grid1, 1, 0);
    QCOMPARE(w.cd->text(), QString::number(ana));

    // Answering no must leave the employee stored and still picked, since the second attempt
    // deletes without a new search.
    m_fixture.messages().answer(false);
    QTest::mouseClick(w.Command3, Qt::LeftButton);
    QCOMPARE(m_fixture.messages().shown(), QStringList { u"Confirma exclusão?"_s });
    QVERIFY(employeeByCd(ana));

    m_fixture.messages().answer(true);
    w.menu->findChild<QAction *>(u"Apaga"_s)->trigger();
    QVERIFY(!employeeByCd(ana));
    QCOMPARE(rightsOf(ana).recordCount(), 0);
    QCOMPARE(rightsOf(bruno).recordCount(), 16);
    QCOMPARE(checkLogin(u"BRUNO"_s, u"mesma"_s)->modules, QStringList { u"Caixa"_s });
    // Then New: empty fields, no code, the search grid read again.
    QVERIFY(w.cd->text().isEmpty());
    QVERIFY(w.X1->text().isEmpty());
    QCOMPARE(rightsColumn(w.Grid1, 0), QStringList { u"BRUNO"_s });
    QCOMPARE(rightsColumn(w.Grid2, 1), QStringList(16, u"Não"_s));
    w.close();
}

void tst_Funci::deleteKeepsSomeoneWhoCanAddUsers_data()
{
    QTest::addColumn<QStringList>("anaGranted"); // ANA is the user deleted
    QTest::addColumn<QStringList>("brunoGranted"); // empty: there is no BRUNO
    QTest::addColumn<QString>("refusal"); // empty: deleted
    const QStringList manager = { u"Funcionários"_s };
    const QString lastUser = u"Este é o único usuário do sistema e não pode ser excluído."_s;
    const QString lastManager = u"Este é o último usuário com acesso a Funcionários e não pode "
                                "ser excluído: sem ele ninguém mais poderia cadastrar usuários."_s;
    // ANA is both the only user and the last one with the right; the message about the only user
    // takes precedence.
    QTest::newRow("the only user") << manager << QStringList() << lastUser;
    QTest::newRow("the only user, without the right") << QStringList() << QStringList() << lastUser;
    QTest::newRow("the last who may add users")
        << manager << QStringList { u"Caixa"_s } << lastManager;
    QTest::newRow("another may add users") << manager << manager << QString();
    QTest::newRow("the other is the one who may") << QStringList() << manager << QString();
}

// Without a user who may open the employee window nobody could add users again.
void tst_Funci::deleteKeepsSomeoneWhoCanAddUsers()
{
    QFETCH(QStringList, anaGranted);
    QFETCH(QStringList, brunoGranted);
    QFETCH(QString, refusal);
    const qint64 ana = shelltest::addUser(u"ANA"_s, u"a"_s, anaGranted);
    // An empty list means no second user at all, so a BRUNO without the right is given Caixa
    // instead.
    if (!brunoGranted.isEmpty())
        shelltest::addUser(u"BRUNO"_s, u"b"_s, brunoGranted);
    funci w;
    QVERIFY(shelltest::activate(&w));
    doubleClick(w, w.Grid1, 1, 0);
    QCOMPARE(w.cd->text(), QString::number(ana));
    m_fixture.messages().answer(true);
    QTest::mouseClick(w.Command3, Qt::LeftButton);

    // The question comes first and the refusal only after a yes, so a refused delete shows two
    // messages in this order.
    QStringList expected = { u"Confirma exclusão?"_s };
    if (!refusal.isEmpty())
        expected << refusal;
    QCOMPARE(m_fixture.messages().shown(), expected);
    QCOMPARE(bool(employeeByCd(ana)), !refusal.isEmpty());
    QCOMPARE(rightsOf(ana).recordCount(), refusal.isEmpty() ? 0 : 16);
    // A refused delete leaves the employee on screen.
    QCOMPARE(w.cd->text().isEmpty(), refusal.isEmpty());
    w.close();
}

void tst_Funci::saveKeepsSomeoneWhoCanAddUsers_data()
{
    QTest::addColumn<QStringList>("brunoGranted"); // ANA may open "Funcionários"
    QTest::addColumn<bool>("byName"); // a new screen with ANA's name, else ANA picked
    QTest::addColumn<bool>("refused");
    const QStringList manager = { u"Funcionários"_s };
    QTest::newRow("the last who may add users, picked") << QStringList { u"Caixa"_s } << false
                                                        << true;
    QTest::newRow("the last who may add users, by name") << QStringList { u"Caixa"_s } << true
                                                         << true;
    QTest::newRow("another may add users") << manager << false << false;
    QTest::newRow("another may add users, by name") << manager << true << false;
}

// A save that takes "Funcionários" away from its last holder is refused like the
// delete: nothing is written, and the screen keeps what was typed.
void tst_Funci::saveKeepsSomeoneWhoCanAddUsers()
{
    QFETCH(QStringList, brunoGranted);
    QFETCH(bool, byName);
    QFETCH(bool, refused);
    const qint64 ana = shelltest::addUser(u"ANA"_s, u"a"_s, { u"Funcionários"_s, u"Caixa"_s });
    shelltest::addUser(u"BRUNO"_s, u"b"_s, brunoGranted);
    // Taken before the window opens, to compare every right after a refused save.
    const QVector<ModuleRight> before = userRights(ana);
    funci w;
    QVERIFY(shelltest::activate(&w));
    // Saving by name would strip all of ANA's rights at once, whereas the picked case takes away
    // just the one toggled below. Neither types a password, as ANA is already registered.
    if (byName) {
        // Every right "Não", as a new screen shows them.
        type(w.X1, u"ana"_s);
    } else {
        doubleClick(w, w.Grid1, 1, 0);
        QCOMPARE(w.Grid2->textMatrix(5, 0), u"Funcionários"_s);
        doubleClick(w, w.Grid2, 5, 1);
        QCOMPARE(w.Grid2->textMatrix(5, 1), u"Não"_s);
    }
    QTest::mouseClick(w.Command16, Qt::LeftButton);

    if (refused) {
        QCOMPARE(m_fixture.messages().shown(),
            QStringList { u"Nenhum outro usuário tem acesso a Funcionários: este acesso não "
                          "pode ser retirado, ou ninguém mais poderia cadastrar usuários. "
                          "Nada foi gravado."_s });
        QVERIFY(userRights(ana) == before);
        // In the by-name row "ana" was typed, so the capitals show that the name was not written
        // either.
        QCOMPARE(employeeByCd(ana)->x1, u"ANA"_s);
        QCOMPARE(w.Grid2->textMatrix(5, 1), u"Não"_s);
    } else {
        QCOMPARE(m_fixture.messages().shown(), QStringList { u"Operação realizada com sucesso."_s });
        QVERIFY(!grantedModules(userRights(ana)).contains(u"Funcionários"_s));
    }
    w.close();
}

void tst_Funci::twoDesksEditOneEmployee_data()
{
    QTest::addColumn<bool>("sameField");
    QTest::newRow("address on one desk, a right on the other") << false;
    QTest::newRow("both change the address") << true;
}

// Two windows (two desks) show one employee; one revokes a right or changes the
// address, the other changes the address; both save.
void tst_Funci::twoDesksEditOneEmployee()
{
    QFETCH(bool, sameField);
    const qint64 ana = shelltest::addUser(u"ANA"_s, u"a"_s, { u"Caixa"_s, u"Funcionários"_s });
    funci deskA;
    QVERIFY(shelltest::activate(&deskA));
    doubleClick(deskA, deskA.Grid1, 1, 0);
    // Opened and picked before the first desk saves, so this window still shows Caixa as "Sim"
    // when its own turn comes.
    funci deskB;
    QVERIFY(shelltest::activate(&deskB));
    doubleClick(deskB, deskB.Grid1, 1, 0);

    if (sameField) {
        deskA.x3->setText(u"Rua A, 1"_s);
    } else {
        QCOMPARE(deskA.Grid2->textMatrix(8, 0), u"Caixa"_s);
        doubleClick(deskA, deskA.Grid2, 8, 1);
    }
    QTest::mouseClick(deskA.Command16, Qt::LeftButton);
    // Set directly, not typed, so the test does not depend on which of the two windows has the
    // focus.
    deskB.x3->setText(u"Rua B, 2"_s);
    QTest::mouseClick(deskB.Command16, Qt::LeftButton);
    QCOMPARE(m_fixture.messages().shown(), QStringList(2, u"Operação realizada com sucesso."_s));

    // The address saved last wins, in both rows, and neither desk gets a message about the other's
    // change.
    QCOMPARE(employeeByCd(ana)->x3, u"Rua B, 2"_s);
    const QStringList granted = checkLogin(u"ANA"_s, u"a"_s)->modules;
    // With sameField false the first desk revoked Caixa, and the second desk's save must not bring
    // it back from its older screen. With sameField true nobody touched the right, so it stays.
    QCOMPARE(granted.contains(u"Caixa"_s), sameField);
    QVERIFY(granted.contains(u"Funcionários"_s));
    // Two saves still leave one row per module, with no duplicates.
    QCOMPARE(rightsOf(ana).recordCount(), 16);
    deskA.close();
    deskB.close();
}

void tst_Funci::commissionTakesDigitsOnly()
{
    funci w;
    QVERIFY(shelltest::activate(&w));
    // Of the six characters typed, the letter, the dash and the blank are dropped, which leaves
    // 12.
    type(w.x6, u"1a-2 3"_s);
    QCOMPARE(w.x6->text(), u"12"_s);
    w.close();
}

void tst_Funci::nameFieldEndsTheHourglass()
{
    setHourglass();
    funci w;
    // Constructing the window leaves the cursor alone; the hourglass ends when the name field gets
    // the focus, taking the depth from 1 to 0.
    QCOMPARE(overrideCursorDepth(), 1);
    QVERIFY(shelltest::activate(&w));
    QCOMPARE(QApplication::focusWidget(), w.X1);
    QCOMPARE(overrideCursorDepth(), 0);
    w.close();
}

// Supplies main() with a QApplication. The moc include after it is needed because the Q_OBJECT
// class is declared in a source file.
QTEST_MAIN(tst_Funci)
#include "tst_funci.moc"
