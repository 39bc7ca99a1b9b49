/*
 * Drives the record functions behind the user register and compares what they return with what
 * lands in the data files, which the tests also read or alter directly through SQL. The tests work
 * in a new TestFolder, made by init() and dropped by cleanup(), so counts such as 16 or 32 rights
 * rows cover only what that test wrote. An employee's code, cd, ties things together: saving
 * returns it, the rights rows carry it as text in a1, and a login gives it back with the granted
 * modules.
 */
#include "database.h"
#include "datafiles.h"
#include "employeerecord.h"
#include "headofficerecord.h"
#include "moduleright.h"
#include "shelltestutil.h"
#include "testfolder.h"
#include "userpassword.h"

#include <QDirIterator>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace velonix;

// The user register, the rights rows and the password hashes, without any window.
class tst_UserRecords : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test, so the hashes made here are all computed at the same cost
    // setting.
    void initTestCase() { setPasswordCost(PasswordCost::Interactive); }
    void init()
    {
        // The folder must be set up before a test body runs, because the tests open their
        // databases by bare file name.
        m_folder = std::make_unique<TestFolder>();
        m_folder->setUp();
    }
    // Qt Test calls this after a failed test too, so leftover rows cannot upset the counts of the
    // next one.
    void cleanup() { m_folder.reset(); }

    void passwordHash_data();
    void passwordHash();
    void rightsList();
    void toggledAccess_data();
    void toggledAccess();

    void login_data();
    void login();
    void loginKeepsOnlyExactSim();
    void firstUser();

    void newEmployeeGetsSixteenRows();
    void nameInOtherCapitalsSavesIntoThatRow();
    void emptyPasswordKeepsTheStoredOne();
    void newNameNeedsPassword();
    void renameAddsRow();
    void sharedPasswordKeepsOwnRights();
    void deleteRemovesOnlyThatUsersRights();
    void counterNeverReused();
    void deleteKnowsTheEmployeeRightExactly();
    void failedRightsWriteLeavesEmployeeUnwritten();
    void noPasswordInTheClearInAnyFile();

    void headOffice();

private:
    // Returns the code of the saved user. Without explicit rights the user gets the sixteen
    // default rows, which grant nothing.
    static qint64 addUser(const QString &name, const QString &password,
        const QVector<ModuleRight> &rights = newUserRights());
    static RecordSet rightsRows();
    static QString storedHash(qint64 cd);

    std::unique_ptr<TestFolder> m_folder;
};

qint64 tst_UserRecords::addUser(
    const QString &name, const QString &password, const QVector<ModuleRight> &rights)
{
    return shelltest::addUserWithRights(name, password, rights);
}

// Ordering by rowid gives the rows as they were inserted, which lets a test compare row i with
// entry i of the module list.
RecordSet tst_UserRecords::rightsRows()
{
    Database db(u"a5us.Mdb"_s, databasePassword(DbPassword::Rights));
    return db.query(u"SELECT a1, a2, a4, a5 FROM a1 ORDER BY rowid"_s);
}

// Reads the hash column straight from the employee table, so that a test can tell an untouched
// hash from a new one made of the same password.
QString tst_UserRecords::storedHash(qint64 cd)
{
    Database db(u"A8.MDB"_s, databasePassword(DbPassword::Common));
    return db.scalar(u"SELECT x8 FROM a3 WHERE cd = :cd"_s, { { u":cd"_s, cd } });
}

// Capitals are ignored, accented letters included, but an accent itself counts: "AÇÃO" matches
// "ação", while "ação" does not match "acao".
void tst_UserRecords::passwordHash_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("matches");
    QTest::newRow("same") << u"segredo"_s << u"segredo"_s << true;
    QTest::newRow("typed in capitals") << u"segredo"_s << u"SEGREDO"_s << true;
    QTest::newRow("accented capitals") << u"ação"_s << u"AÇÃO"_s << true;
    QTest::newRow("accent differs") << u"acao"_s << u"ação"_s << false;
    QTest::newRow("other") << u"segredo"_s << u"segred0"_s << false;
    QTest::newRow("empty typed") << u"segredo"_s << QString() << false;
    QTest::newRow("apostrophe") << u"d'água"_s << u"D'ÁGUA"_s << true;
}

void tst_UserRecords::passwordHash()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, matches);
    const QString hash = hashUserPassword(stored);
    QVERIFY(hash.startsWith(u"$argon2id$"_s));
    // Compared without regard to capitals, so a password folded to small letters before being
    // embedded would be noticed as well.
    QVERIFY(!hash.contains(stored, Qt::CaseInsensitive));
    QCOMPARE(verifyUserPassword(hash, typed), matches);
    // Each hash has its own salt.
    QVERIFY(hashUserPassword(stored) != hash);
    // An empty stored value matches nothing, and text that is no hash is refused even when the
    // typed password equals it: there is no fallback to comparing plain text.
    QVERIFY(!verifyUserPassword(QString(), stored));
    QVERIFY(!verifyUserPassword(u"segredo"_s, u"segredo"_s));
}

// Position matters here, since other tests set rights by index: 2 is Clientes, 4 Funcionários and
// 7 Caixa. The two-space entries at 1, 6 and 12 are separators that occupy a row of their own.
void tst_UserRecords::rightsList()
{
    const QStringList expected = {
        u"Atendimento"_s,
        u"  "_s,
        u"Clientes"_s,
        u"Courier (entregador)"_s,
        u"Funcionários"_s,
        u"Fornecedores"_s,
        u"  "_s,
        u"Caixa"_s,
        u"Contas a pagar"_s,
        u"Contas a receber"_s,
        u"Recibo"_s,
        u"Cobrança"_s,
        u"  "_s,
        u"Agenda"_s,
        u"Empresa"_s,
        u"Backup"_s,
    };
    QCOMPARE(rightsListModules(), expected);
    const QVector<ModuleRight> fresh = newUserRights();
    QCOMPARE(fresh.size(), 16);
    for (const ModuleRight &r : fresh)
        QCOMPARE(r.access, u"Não"_s);
    // The first user is granted every real module but no separator: 16 entries less 3 separators
    // leaves 13.
    const QStringList granted = grantedModules(firstUserRights());
    QCOMPARE(granted.size(), 13);
    QVERIFY(!granted.contains(u"  "_s));
}

// Only an empty value, "Sim" and "Não" are toggled, by exact spelling. Anything else comes back
// unchanged.
void tst_UserRecords::toggledAccess_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("empty") << QString() << u"Sim"_s;
    QTest::newRow("Sim") << u"Sim"_s << u"Não"_s;
    QTest::newRow("Não") << u"Não"_s << u"Sim"_s;
    QTest::newRow("small letters stay") << u"sim"_s << u"sim"_s;
    QTest::newRow("other text stays") << u"Talvez"_s << u"Talvez"_s;
}

void tst_UserRecords::toggledAccess()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    // The namespace is needed because this test method has the same name and would otherwise hide
    // the function under test.
    QCOMPARE(velonix::toggledAccess(before), after);
}

// Names and passwords both match in any capitals. The rows with apostrophes and quotes check that
// typed text is taken as a plain value and not as part of a query.
void tst_UserRecords::login_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("who"); // the user expected, empty for a refusal
    QTest::newRow("right pair") << u"ANA"_s << u"abc123"_s << u"ANA"_s;
    QTest::newRow("other user's pair") << u"BRUNO"_s << u"xyz"_s << u"BRUNO"_s;
    QTest::newRow("wrong password") << u"ANA"_s << u"xyz"_s << QString();
    QTest::newRow("name in small letters") << u"ana"_s << u"abc123"_s << u"ANA"_s;
    QTest::newRow("password in capitals") << u"ANA"_s << u"ABC123"_s << u"ANA"_s;
    QTest::newRow("unknown name") << u"CARLA"_s << u"abc123"_s << QString();
    QTest::newRow("empty name") << QString() << u"abc123"_s << QString();
    QTest::newRow("empty password") << u"ANA"_s << QString() << QString();
    QTest::newRow("apostrophe") << u"JOANA D'ARC"_s << u"o'neil"_s << u"JOANA D'ARC"_s;
    QTest::newRow("apostrophe, wrong") << u"JOANA D'ARC"_s << u"oneil"_s << QString();
    QTest::newRow("injection text") << u"ANA' OR '1'='1"_s << u"abc123"_s << QString();
}

void tst_UserRecords::login()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, who);
    // All three users exist for every data row, so a wrong match would show up as another user's
    // code and not merely as a login that succeeds.
    QVector<ModuleRight> anaRights = newUserRights();
    anaRights[2].access = u"Sim"_s; // Clientes
    QHash<QString, qint64> cds;
    cds[u"ANA"_s] = addUser(u"ANA"_s, u"abc123"_s, anaRights);
    cds[u"BRUNO"_s] = addUser(u"BRUNO"_s, u"xyz"_s);
    cds[u"JOANA D'ARC"_s] = addUser(u"JOANA D'ARC"_s, u"o'neil"_s);

    const std::optional<LoginResult> r = checkLogin(name, password);
    QCOMPARE(r.has_value(), !who.isEmpty());
    if (!r)
        return;
    QCOMPARE(r->cd, cds.value(who));
    // Only ANA was given a module. The others must log in with an empty list, which is different
    // from being refused.
    QCOMPARE(r->modules, who == u"ANA"_s ? QStringList { u"Clientes"_s } : QStringList());
}

// The user is saved with an empty rights list, so the modules found at login are those inserted by
// hand below.
void tst_UserRecords::loginKeepsOnlyExactSim()
{
    const qint64 cd = addUser(u"ANA"_s, u"abc"_s, {});
    {
        Database db(u"a5us.Mdb"_s, databasePassword(DbPassword::Rights));
        const QString owner = QString::number(cd);
        // Of these five rows "sim" and "Sim " with its trailing space do not count, which leaves
        // three. The insert leaves a2 unset, so the rows have to be found by the code in a1.
        for (const auto &[module, access] : { std::pair { u"Clientes"_s, u"sim"_s },
                 std::pair { u"Caixa"_s, u"Sim"_s }, std::pair { u"  "_s, u"Sim"_s },
                 std::pair { u"Agenda"_s, u"Sim "_s }, std::pair { u"Recibo"_s, u"Sim"_s } })
            db.exec(u"INSERT INTO a1 (a1, a4, a5) VALUES (:o, :m, :a)"_s,
                { { u":o"_s, owner }, { u":m"_s, module }, { u":a"_s, access } });
    }
    const std::optional<LoginResult> r = checkLogin(u"ANA"_s, u"abc"_s);
    QVERIFY(r);
    // In the order written; a separator with "Sim" is kept like a module.
    QCOMPARE(r->modules, (QStringList { u"Caixa"_s, u"  "_s, u"Recibo"_s }));
}

void tst_UserRecords::firstUser()
{
    QVERIFY(userRegisterIsEmpty());
    QVERIFY(createFirstUser(u"Administrador"_s, u"Primeira"_s));
    QVERIFY(!userRegisterIsEmpty());
    const std::optional<LoginResult> r = checkLogin(u"administrador"_s, u"primeira"_s);
    QVERIFY(r);
    QCOMPARE(r->modules.size(), 13);
    QVERIFY(r->modules.contains(u"Funcionários"_s));
    // All sixteen rows are stored, separators included, although only thirteen of them grant
    // something.
    QCOMPARE(userRights(r->cd).size(), 16);
    // Once a user exists no further "first" user can be made.
    QVERIFY(!createFirstUser(u"Intruso"_s, u"x"_s));
    // The refused attempt must leave neither an employee nor rights rows behind.
    QCOMPARE(employeeNames(), QStringList { u"Administrador"_s });
    QCOMPARE(rightsRows().recordCount(), 16);
}

void tst_UserRecords::newEmployeeGetsSixteenRows()
{
    EmployeeRecord e;
    e.x1 = u"MARIA"_s;
    // A half-filled phone mask is stored as it stands, underscores included.
    e.x2 = u"(11)3333-____"_s;
    e.x3 = u"Rua A, 1"_s;
    e.x6 = u"10"_s;
    const EmployeeSaveResult r = saveEmployee(e, u"m1"_s, newUserRights());
    QCOMPARE(r.outcome, EmployeeSaveResult::Saved);
    QVERIFY(r.cd > 0);

    const std::optional<EmployeeRecord> back = employeeByCd(r.cd);
    QVERIFY(back);
    QCOMPARE(back->x1, u"MARIA"_s);
    QCOMPARE(back->x2, u"(11)3333-____"_s);
    QCOMPARE(back->x3, u"Rua A, 1"_s);
    QCOMPARE(back->x6, u"10"_s);

    // One row per list entry, in list order, each with the owner's code and name. The list read
    // back depends on that order.
    RecordSet rows = rightsRows();
    QCOMPARE(rows.recordCount(), 16);
    for (int i = 0; i < 16; ++i) {
        QCOMPARE(rows.text(i, u"a1"_s), QString::number(r.cd));
        QCOMPARE(rows.text(i, u"a2"_s), u"MARIA"_s);
        QCOMPARE(rows.text(i, u"a4"_s), rightsListModules().at(i));
        QCOMPARE(rows.text(i, u"a5"_s), u"Não"_s);
    }
}

// The name decides which row is saved into. É against é is used because folding limited to ASCII
// letters would miss it and add a second employee.
void tst_UserRecords::nameInOtherCapitalsSavesIntoThatRow()
{
    const qint64 cd = addUser(u"José"_s, u"pw"_s);
    EmployeeRecord e;
    e.x1 = u"JOSÉ"_s;
    e.x5 = u"Motoboy"_s;
    // An empty password is accepted here because the name already has a row. That row takes the
    // new spelling, and its rights are replaced rather than added to, so the count stays 16.
    const EmployeeSaveResult r = saveEmployee(e, QString(), newUserRights());
    QCOMPARE(r.outcome, EmployeeSaveResult::Saved);
    QCOMPARE(r.cd, cd);
    QCOMPARE(employeeNames(), QStringList { u"JOSÉ"_s });
    QCOMPARE(employeeByCd(cd)->x5, u"Motoboy"_s);
    QCOMPARE(rightsRows().recordCount(), 16);
}

void tst_UserRecords::emptyPasswordKeepsTheStoredOne()
{
    const qint64 cd = addUser(u"ANA"_s, u"original"_s);
    const QString before = storedHash(cd);
    EmployeeRecord e;
    e.x1 = u"ANA"_s;
    QCOMPARE(saveEmployee(e, QString(), newUserRights()).cd, cd);
    // The hash text itself is compared: hashing the same password again would give a new salt, so
    // a needless rewrite would show here even though the login still worked.
    QCOMPARE(storedHash(cd), before);
    QVERIFY(checkLogin(u"ANA"_s, u"original"_s));

    // A password given replaces it: the old one no longer logs in.
    QCOMPARE(saveEmployee(e, u"nova"_s, newUserRights()).cd, cd);
    QVERIFY(checkLogin(u"ANA"_s, u"nova"_s));
    QVERIFY(!checkLogin(u"ANA"_s, u"original"_s));
}

// The refusal has to come before anything is written, so both the register and the rights table
// are still empty afterwards.
void tst_UserRecords::newNameNeedsPassword()
{
    EmployeeRecord e;
    e.x1 = u"NOVO"_s;
    const EmployeeSaveResult r = saveEmployee(e, QString(), newUserRights());
    QCOMPARE(r.outcome, EmployeeSaveResult::PasswordRequired);
    QVERIFY(userRegisterIsEmpty());
    QCOMPARE(rightsRows().recordCount(), 0);
}

// Changing the name of a loaded record does not rename its row. No row has the new name, so it
// counts as a new employee, needs a password, and leaves the old user able to log in.
void tst_UserRecords::renameAddsRow()
{
    const qint64 cd = addUser(u"ANA"_s, u"a"_s);
    EmployeeRecord e = *employeeByCd(cd);
    e.x1 = u"ANA PAULA"_s;
    QCOMPARE(
        saveEmployee(e, QString(), newUserRights()).outcome, EmployeeSaveResult::PasswordRequired);
    const EmployeeSaveResult r = saveEmployee(e, u"b"_s, newUserRights());
    QVERIFY(r.cd != cd);
    QCOMPARE(employeeNames(), (QStringList { u"ANA"_s, u"ANA PAULA"_s }));
    QVERIFY(checkLogin(u"ANA"_s, u"a"_s));
    QVERIFY(checkLogin(u"ANA PAULA"_s, u"b"_s));
}

// Rights belong to the user's code and not to the password, so two users with the same password
// must each see only their own module.
void tst_UserRecords::sharedPasswordKeepsOwnRights()
{
    QVector<ModuleRight> ana = newUserRights();
    ana[2].access = u"Sim"_s; // Clientes
    QVector<ModuleRight> bruno = newUserRights();
    bruno[7].access = u"Sim"_s; // Caixa
    addUser(u"ANA"_s, u"mesma"_s, ana);
    addUser(u"BRUNO"_s, u"mesma"_s, bruno);
    // Saving one of them again must not touch the other's rows.
    addUser(u"ANA"_s, u"mesma"_s, ana);
    QCOMPARE(checkLogin(u"ANA"_s, u"mesma"_s)->modules, QStringList { u"Clientes"_s });
    QCOMPARE(checkLogin(u"BRUNO"_s, u"mesma"_s)->modules, QStringList { u"Caixa"_s });
    // Three saves but two users: 2 times 16 rows, as the second save of ANA replaces her earlier
    // rows.
    QCOMPARE(rightsRows().recordCount(), 32);
}

// The shared password makes sure the rights are deleted by owner: the sixteen rows left must all
// carry BRUNO's code.
void tst_UserRecords::deleteRemovesOnlyThatUsersRights()
{
    const qint64 ana = addUser(u"ANA"_s, u"mesma"_s);
    const qint64 bruno = addUser(u"BRUNO"_s, u"mesma"_s);
    deleteEmployee(ana);
    QVERIFY(!employeeByCd(ana));
    QCOMPARE(employeeNames(), QStringList { u"BRUNO"_s });
    const RecordSet rows = rightsRows();
    QCOMPARE(rows.recordCount(), 16);
    for (int i = 0; i < rows.recordCount(); ++i)
        QCOMPARE(rows.text(i, u"a1"_s), QString::number(bruno));
    QVERIFY(!checkLogin(u"ANA"_s, u"mesma"_s));
}

// The rights the main menu honours are exactly "Sim": a "sim" written by other means
// lets nobody into the employee window, so it does not make its holder a manager.
void tst_UserRecords::deleteKnowsTheEmployeeRightExactly()
{
    const qint64 ana = shelltest::addUser(u"ANA"_s, u"a"_s, { u"Funcionários"_s });
    QVector<ModuleRight> almost = newUserRights();
    almost[4] = { u"Funcionários"_s, u"sim"_s };
    const qint64 bruno = addUser(u"BRUNO"_s, u"b"_s, almost);
    // BRUNO's "sim" does not count, so ANA is the only one able to manage employees and must stay.
    QCOMPARE(deleteEmployee(ana), EmployeeDeletion::LastEmployeeManager);
    QCOMPARE(deleteEmployee(bruno), EmployeeDeletion::Deleted);
    QCOMPARE(deleteEmployee(bruno), EmployeeDeletion::AlreadyGone);
    // ANA is now both the last manager and the last user, and the answer for the last user takes
    // precedence.
    QCOMPARE(deleteEmployee(ana), EmployeeDeletion::LastUser);
    QCOMPARE(employeeNames(), QStringList { u"ANA"_s });
    QCOMPARE(rightsRows().recordCount(), 16);
}

void tst_UserRecords::counterNeverReused()
{
    const qint64 first = addUser(u"ANA"_s, u"a"_s);
    const qint64 second = addUser(u"BRUNO"_s, u"b"_s);
    QVERIFY(second > first);
    // The highest code is the one deleted, the case in which taking the maximum plus one would go
    // wrong: with codes 1 and 2, deleting 2 would hand out 2 again.
    deleteEmployee(second);
    // The new row must not inherit the deleted user's code (and so any stale rights).
    QVERIFY(addUser(u"CARLA"_s, u"c"_s) > second);
}

void tst_UserRecords::failedRightsWriteLeavesEmployeeUnwritten()
{
    {
        // A rights file whose table went wrong: the insert of the rights fails.
        Database db(u"a5us.Mdb"_s, databasePassword(DbPassword::Rights));
        db.exec(u"DROP TABLE a1"_s);
        // Default rights hold "Não" in every row, so this check constraint makes the very first
        // rights insert fail.
        db.exec(u"CREATE TABLE a1 (a1 TEXT, a2 TEXT, a4 TEXT, a5 TEXT CHECK (a5 <> 'Não'))"_s);
    }
    EmployeeRecord e;
    e.x1 = u"ANA"_s;
    // The database error must reach the caller, and the employee, kept in a different file, must
    // not be left there without rights.
    QVERIFY_THROWS_EXCEPTION(DbError, saveEmployee(e, u"a"_s, newUserRights()));
    QVERIFY(userRegisterIsEmpty());
}

void tst_UserRecords::noPasswordInTheClearInAnyFile()
{
    const QString password = u"Cavalo Correto Bateria"_s;
    // The password goes through three routes: a new user, a password change, and a first user that
    // is refused because the register is not empty.
    addUser(u"ANA"_s, password);
    const qint64 cd = addUser(u"BRUNO"_s, u"x"_s);
    EmployeeRecord e = *employeeByCd(cd);
    saveEmployee(e, password, newUserRights());
    QVERIFY(createFirstUser(u"X"_s, password) == false);

    // Searches for the text as typed, in small letters and in capitals as UTF-8, and as raw
    // UTF-16, where each code unit takes two bytes.
    const QList<QByteArray> forms
        = { password.toUtf8(), password.toLower().toUtf8(), password.toUpper().toUtf8(),
              QByteArray(reinterpret_cast<const char *>(password.utf16()), password.size() * 2) };
    QDirIterator it(m_folder->path(), QDir::Files, QDirIterator::Subdirectories);
    int files = 0;
    while (it.hasNext()) {
        QFile f(it.next());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        for (const QByteArray &form : forms)
            QVERIFY2(!bytes.contains(form), qPrintable(f.fileName()));
        ++files;
    }
    // Guards against an empty pass: with no files in the folder the loop would check nothing and
    // the test would still succeed.
    QVERIFY(files > 3);
}

// The head office record comes from the first row of A1. The update relies on a new file already
// having a row, the added "Segunda" must not be picked, and an emptied table gives an empty name
// instead of an error.
void tst_UserRecords::headOffice()
{
    QCOMPARE(HeadOfficeRecord::load().e1, QString());
    {
        Database db(u"A1.Mdb"_s, databasePassword(DbPassword::Common));
        db.exec(u"UPDATE A1 SET e1 = 'Rápido Entregas'"_s);
        db.exec(u"INSERT INTO A1 (e1) VALUES ('Segunda')"_s);
    }
    QCOMPARE(HeadOfficeRecord::load().e1, u"Rápido Entregas"_s);
    {
        Database db(u"A1.Mdb"_s, databasePassword(DbPassword::Common));
        db.exec(u"DELETE FROM A1"_s);
    }
    QCOMPARE(HeadOfficeRecord::load().e1, QString());
}

// No window is made, so the test runs without a GUI application or a display.
QTEST_GUILESS_MAIN(tst_UserRecords)
#include "tst_userrecords.moc"
