/*
 * Operates the login window with typed keys and clicks, then checks the messages, the focus, the
 * main menu and the stored password hash. Users must be added before a LOGIN is built, because it
 * fills its list and decides whether to ask for a first user while being constructed. logIn()
 * enters a name and password and presses Command7; mainMenu() stays null until a login succeeds.
 * Tests that look at the focus activate the window first, since Qt reports a focus widget only for
 * an active window. Tests that reach the menu end with its exitProgram(), the others close the
 * login window.
 */
#include "database.h"
#include "datafiles.h"
#include "flexgrid.h"
#include "inicio.h"
#include "login.h"
#include "messages.h"
#include "settings.h"
#include "shell.h"
#include "shelltestutil.h"
#include "userpassword.h"
#include "windowtest.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace velonix;

// The login window: caption, user list, the login check, a second login while the
// main menu is open, the first start's user and the support link.
class tst_Login : public QObject
{
    Q_OBJECT

private slots:
    // Set once for the whole run, so each added user is hashed at this cost. A test that changes
    // it has to set it back.
    void initTestCase() { setPasswordCost(PasswordCost::Interactive); }
    void init() { m_fixture.start(); }
    void cleanup() { m_fixture.finish(); }

    void caption_data();
    void caption();
    void userListShowsTheLastName();
    void login_data();
    void login();
    void enterMovesOnAndLogsIn();
    void emptyNameReadsNothing();
    void typedNameGoesToNomeAsTyped();
    void userWithoutSimRowsOpensAnEmptyMenu();
    void secondLogin();
    void firstStartCreatesTheFirstUser();
    void firstStartPasswordsMustMatch();
    void firstUserNeedsAName();
    void earlierLimitsHashRenewedAtLogin_data();
    void earlierLimitsHashRenewedAtLogin();
    void checkWithoutMemoryIsNoWrongPassword();
    void supportLink_data();
    void supportLink();

private:
    static QStringList grid(inicio *menu);
    static void logIn(LOGIN &w, const QString &name, const QString &password);
    static QString storedHash(qint64 cd);

    WindowTestFixture m_fixture;
};

// Lists the rights shown by the menu as "module|value", for example "Clientes|Sim". It starts at
// row 1 because row 0 holds the headings.
QStringList tst_Login::grid(inicio *menu)
{
    QStringList rows;
    for (int r = 1; r < menu->Grid2->rows(); ++r)
        rows << menu->Grid2->textMatrix(r, 0) + u'|' + menu->Grid2->textMatrix(r, 1);
    return rows;
}

// Replaces the name, types the password key by key and clicks the login button. The password is
// cleared first because a successful login leaves it in place, and a second login in the same
// window would otherwise mix old and new text.
void tst_Login::logIn(LOGIN &w, const QString &name, const QString &password)
{
    w.A1->setEditText(name);
    w.A2->setFocus();
    w.A2->clear();
    QTest::keyClicks(w.A2, password);
    QTest::mouseClick(w.Command7, Qt::LeftButton);
}

// Reads the hash from the data file through a connection of its own, so the tests see what was
// really stored and not what the window remembers.
QString tst_Login::storedHash(qint64 cd)
{
    Database db(u"A8.MDB"_s, databasePassword(DbPassword::Common));
    return db.scalar(u"SELECT x8 FROM a3 WHERE cd = :cd"_s, { { u":cd"_s, cd } });
}

// The caption takes the first line of the file, without its line end in either style. An empty
// first line still counts as a line and leaves nothing after the dash, whereas an empty or missing
// file has no line at all and falls back to the path.
void tst_Login::caption_data()
{
    QTest::addColumn<QByteArray>("content"); // "-" for a missing file
    QTest::addColumn<QString>("caption"); // "@" stands for the file's path
    QTest::newRow("three lines") << QByteArray("Rápido Motos\nsegunda\nterceira\n")
                                 << u"Velonix - Rápido Motos"_s;
    QTest::newRow("no line break") << QByteArray("Só uma") << u"Velonix - Só uma"_s;
    QTest::newRow("windows line ends") << QByteArray("Linha\r\noutra\r\n") << u"Velonix - Linha"_s;
    QTest::newRow("empty first line") << QByteArray("\nsegunda\n") << u"Velonix - "_s;
    QTest::newRow("empty file") << QByteArray() << u"Velonix - @"_s;
    QTest::newRow("missing file") << QByteArray("-") << u"Velonix - @"_s;
}

void tst_Login::caption()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, caption);
    const QString path = m_fixture.folder().file(u"site.txt"_s);
    // Removed first so that the "missing file" row really has none, whatever the fixture put
    // there.
    QFile::remove(path);
    if (content != "-") {
        // The file object ends with this block, which flushes and closes it before the window
        // reads the text.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // The path is known only at run time, so the data rows carry a placeholder for it.
    caption.replace(u"@"_s, QDir::toNativeSeparators(path));
    shelltest::addUser(u"ANA"_s, u"a"_s);
    LOGIN w({});
    // The window is never shown here, so the caption must already be set by the constructor.
    QCOMPARE(w.windowTitle(), caption);
}

void tst_Login::userListShowsTheLastName()
{
    shelltest::addUser(u"BRUNO"_s, u"b"_s);
    shelltest::addUser(u"ANA"_s, u"a"_s);
    shelltest::addUser(u"álvaro"_s, u"c"_s);
    LOGIN w({});
    QStringList items;
    for (int i = 0; i < w.A1->count(); ++i)
        items << w.A1->itemText(i);
    // The users were added in another order, so the list is sorted, and not by character code:
    // that would put "álvaro" after "BRUNO".
    QCOMPARE(items, (QStringList { u"álvaro"_s, u"ANA"_s, u"BRUNO"_s }));
    // BRUNO was added first but sorts last, so the name offered is the last of the list, not the
    // last one added.
    QCOMPARE(w.A1->currentText(), u"BRUNO"_s);
    QVERIFY(w.A2->text().isEmpty());
    QVERIFY(!w.asksForFirstUser());
    QVERIFY(!w.Confirma->isVisibleTo(&w));
    // Needed before the focus check, since no widget has the focus in an inactive window.
    QVERIFY(shelltest::activate(&w));
    QCOMPARE(QApplication::focusWidget(), w.A1);
    w.close();
}

// Letter case counts in neither the name nor the password: "ana" with "Segredo1" and "ANA" with
// "SEGREDO1" both open the menu. The apostrophe rows would break any query that pasted the name
// into its text, and the wrong one shows that the apostrophe itself still counts.
void tst_Login::login_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("opens");
    QTest::newRow("right pair") << u"ANA"_s << u"Segredo1"_s << true;
    QTest::newRow("name in small letters") << u"ana"_s << u"Segredo1"_s << true;
    QTest::newRow("password in capitals") << u"ANA"_s << u"SEGREDO1"_s << true;
    QTest::newRow("wrong password") << u"ANA"_s << u"segredo2"_s << false;
    QTest::newRow("another user's password") << u"ANA"_s << u"b"_s << false;
    QTest::newRow("unknown name") << u"CARLA"_s << u"Segredo1"_s << false;
    QTest::newRow("apostrophe") << u"D'ÁVILA"_s << u"it's"_s << true;
    QTest::newRow("apostrophe, wrong") << u"D'ÁVILA"_s << u"its"_s << false;
}

void tst_Login::login()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(bool, opens);
    shelltest::addUser(u"ANA"_s, u"Segredo1"_s, { u"Clientes"_s, u"Caixa"_s });
    shelltest::addUser(u"BRUNO"_s, u"b"_s);
    shelltest::addUser(u"D'ÁVILA"_s, u"it's"_s, { u"Agenda"_s });
    LOGIN w({});
    QVERIFY(shelltest::activate(&w));
    logIn(w, name, password);

    if (!opens) {
        // An unknown name and a wrong password give the same single message, so the text does not
        // tell which of the two was wrong.
        QCOMPARE(
            m_fixture.messages().shown(), QStringList { u"Usuário ou senha não cadastrada"_s });
        QVERIFY(!w.mainMenu());
        // A refused login empties both entries but keeps the three names on offer, and the focus
        // returns to the name for another try.
        QVERIFY(w.A2->text().isEmpty());
        QVERIFY(w.A1->currentText().isEmpty());
        QCOMPARE(w.A1->count(), 3); // the list stays
        QCOMPARE(QApplication::focusWidget(), w.A1);
        w.close();
        return;
    }
    QVERIFY(m_fixture.messages().shown().isEmpty());
    inicio *menu = w.mainMenu();
    QVERIFY(menu);
    QVERIFY(menu->isVisible());
    // In the row with small letters this is "ana", as typed, although the user is stored as "ANA".
    QCOMPARE(menu->NOME->text(), name);
    // Only the name with the apostrophe begins with D; the other rows that open the menu belong to
    // ANA. The rights are expected in the order in which they were granted, not sorted.
    const QStringList expected = name.startsWith(u'D')
        ? QStringList { u"Agenda|Sim"_s }
        : QStringList { u"Clientes|Sim"_s, u"Caixa|Sim"_s };
    QCOMPARE(grid(menu), expected);
    // The login window stays behind with its contents.
    QVERIFY(w.isVisible());
    QCOMPARE(w.A2->text(), password);
    menu->exitProgram();
}

// Walks through the login with the keyboard alone. The name needs no typing because the only user
// is already offered. Moves between fields are posted, so each focus check has to wait for the
// event queue.
void tst_Login::enterMovesOnAndLogsIn()
{
    shelltest::addUser(u"ANA"_s, u"abc"_s, { u"Caixa"_s });
    LOGIN w({});
    QVERIFY(shelltest::activate(&w));
    QCOMPARE(QApplication::focusWidget(), w.A1);
    QCoreApplication::processEvents(); // the field's entry step selects its text
    QCOMPARE(w.A1->lineEdit()->selectedText(), u"ANA"_s);
    QTest::keyClick(w.A1, Qt::Key_Return);
    QCoreApplication::processEvents(); // the posted move to the next field
    QCOMPARE(QApplication::focusWidget(), w.A2);
    QTest::keyClicks(w.A2, u"abc"_s);
    // displayText() gives what is seen on screen: three typed characters appear as three
    // asterisks.
    QCOMPARE(w.A2->displayText(), u"***"_s);
    QTest::keyClick(w.A2, Qt::Key_Return);
    QCoreApplication::processEvents();
    // The first-start box is hidden and skipped.
    QCOMPARE(QApplication::focusWidget(), w.Command7);
    // Space is the key with which Qt presses a focused button.
    QTest::keyClick(w.Command7, Qt::Key_Space);
    QVERIFY(w.mainMenu() && w.mainMenu()->isVisible());
    w.mainMenu()->exitProgram();
}

// The order matters: the user file can be removed only after the window has been built, because
// the name list is read from it. Seeing only the request for a name then proves that the empty
// name was caught before any lookup.
void tst_Login::emptyNameReadsNothing()
{
    shelltest::addUser(u"ANA"_s, u"a"_s);
    LOGIN w({});
    QVERIFY(shelltest::activate(&w));
    // Were anything read, a missing user file would show its error instead.
    QVERIFY(QFile::remove(dataFilePath(u"A8.MDB"_s)));
    logIn(w, QString(), u"a"_s);
    QCOMPARE(m_fixture.messages().shown(), QStringList { Messages::requiredText(u"Usuário"_s) });
    QCOMPARE(QApplication::focusWidget(), w.A1);
    QVERIFY(!w.mainMenu());
    w.close();
}

void tst_Login::typedNameGoesToNomeAsTyped()
{
    shelltest::addUser(u"Ana Paula"_s, u"a"_s, { u"Recibo"_s });
    LOGIN w({});
    QVERIFY(shelltest::activate(&w));
    // Both entries differ from the stored ones in case, so the login succeeds while the menu gets
    // the typed spelling, not the stored "Ana Paula".
    logIn(w, u"ANA PAULA"_s, u"A"_s);
    QVERIFY(w.mainMenu());
    QCOMPARE(w.mainMenu()->NOME->text(), u"ANA PAULA"_s);
    w.mainMenu()->exitProgram();
}

// Having no rights does not refuse the login: the menu opens, and its grid holds the heading row
// alone. Only the exact text "Sim" grants a module.
void tst_Login::userWithoutSimRowsOpensAnEmptyMenu()
{
    shelltest::addUser(u"ANA"_s, u"a"_s);
    {
        // A "sim" in small letters is no right.
        Database db(u"a5us.Mdb"_s, databasePassword(DbPassword::Rights));
        db.exec(u"UPDATE a1 SET a5 = 'sim' WHERE a4 = 'Clientes'"_s);
    }
    LOGIN w({});
    QVERIFY(shelltest::activate(&w));
    logIn(w, u"ANA"_s, u"a"_s);
    QVERIFY(w.mainMenu() && w.mainMenu()->isVisible());
    QCOMPARE(w.mainMenu()->Grid2->rows(), 1);
    QCOMPARE(w.mainMenu()->Grid2->textMatrix(0, 0), u"Módulo"_s);
    w.mainMenu()->exitProgram();
}

void tst_Login::secondLogin()
{
    shelltest::addUser(u"ANA"_s, u"a"_s, { u"Clientes"_s });
    shelltest::addUser(u"BRUNO"_s, u"b"_s, { u"Caixa"_s, u"Agenda"_s });
    {
        Database db(u"A1.Mdb"_s, databasePassword(DbPassword::Common));
        db.exec(u"UPDATE A1 SET e1 = 'Primeira Ltda'"_s);
    }
    // Built after the first company name is stored, so the menu's load at the first login picks up
    // "Primeira Ltda".
    LOGIN w({});
    QVERIFY(shelltest::activate(&w));
    logIn(w, u"ANA"_s, u"a"_s);
    inicio *menu = w.mainMenu();
    QVERIFY(menu);
    QCOMPARE(menu->nome2->text(), u"Primeira Ltda"_s);
    {
        // Changes the company name behind the open menu as a marker: if load() ran again at the
        // second login, nome2 would show "Outra Ltda".
        Database db(u"A1.Mdb"_s, databasePassword(DbPassword::Common));
        db.exec(u"UPDATE A1 SET e1 = 'Outra Ltda'"_s);
    }

    // A failed login leaves the first user's rights and name.
    QVERIFY(shelltest::activate(&w));
    logIn(w, u"BRUNO"_s, u"errada"_s);
    QCOMPARE(m_fixture.messages().shown(), QStringList { u"Usuário ou senha não cadastrada"_s });
    // The refused attempt must leave the open menu alone: same object, same name, same rights.
    QCOMPARE(w.mainMenu(), menu);
    QCOMPARE(menu->NOME->text(), u"ANA"_s);
    QCOMPARE(grid(menu), QStringList { u"Clientes|Sim"_s });

    // A successful one replaces both; the menu's load does not run again.
    logIn(w, u"BRUNO"_s, u"b"_s);
    // The same pointer shows that the open menu is reused and not replaced. BRUNO's rights take
    // the place of ANA's instead of being added to them.
    QCOMPARE(w.mainMenu(), menu);
    QCOMPARE(menu->NOME->text(), u"BRUNO"_s);
    QCOMPARE(grid(menu), (QStringList { u"Caixa|Sim"_s, u"Agenda|Sim"_s }));
    QCOMPARE(menu->nome2->text(), u"Primeira Ltda"_s);
    QVERIFY(menu->isVisible());
    menu->exitProgram();
}

// With no user stored, the window shows the confirmation box and starts with an empty name list.
// One click then creates the user, adds it to the list, hides the box and logs in. The first
// window lives in a block, so it is gone before the next start is tried.
void tst_Login::firstStartCreatesTheFirstUser()
{
    {
        LOGIN w({});
        QVERIFY(w.asksForFirstUser());
        QVERIFY(w.Confirma->isVisibleTo(&w));
        QCOMPARE(w.A1->count(), 0);
        QVERIFY(shelltest::activate(&w));
        QTest::keyClicks(w.A1->lineEdit(), u"Administrador"_s);
        QTest::keyClicks(w.A2, u"Inicial9"_s);
        QTest::keyClicks(w.Confirma, u"Inicial9"_s);
        QTest::mouseClick(w.Command7, Qt::LeftButton);

        QVERIFY(m_fixture.messages().shown().isEmpty());
        QVERIFY(!w.asksForFirstUser());
        QVERIFY(!w.Confirma->isVisibleTo(&w));
        QCOMPARE(w.A1->count(), 1);
        inicio *menu = w.mainMenu();
        QVERIFY(menu && menu->isVisible());
        QCOMPARE(menu->NOME->text(), u"Administrador"_s);
        // The heading row plus one row for each of the 13 modules.
        QCOMPARE(menu->Grid2->rows(), 14);
        QVERIFY(menu->hasRight(u"Funcionários"_s));
        menu->exitProgram();
    }
    // The next start logs in as usual.
    LOGIN again({});
    QVERIFY(!again.asksForFirstUser());
    QCOMPARE(again.A1->currentText(), u"Administrador"_s);
    // Differs in case from what was typed at creation, so the first user is checked by the same
    // rules as any other.
    QVERIFY(checkLogin(u"administrador"_s, u"INICIAL9"_s));
}

// Three attempts in one window, each stopped by a later check: no password, passwords that differ,
// and a register that is no longer empty. The messages pile up, so each step looks at the last
// one.
void tst_Login::firstStartPasswordsMustMatch()
{
    LOGIN w({});
    QVERIFY(shelltest::activate(&w));
    QTest::keyClicks(w.A1->lineEdit(), u"Admin"_s);
    QTest::mouseClick(w.Command7, Qt::LeftButton);
    QCOMPARE(m_fixture.messages().last(), Messages::requiredText(u"Senha"_s));
    QCOMPARE(QApplication::focusWidget(), w.A2);

    QTest::keyClicks(w.A2, u"um"_s);
    QTest::keyClicks(w.Confirma, u"dois"_s);
    QTest::mouseClick(w.Command7, Qt::LeftButton);
    QCOMPARE(
        m_fixture.messages().last(), u"As senhas digitadas não conferem. Digite-as novamente."_s);
    // Only the passwords are emptied. The name remains, which is why the next attempt types
    // nothing but the two passwords.
    QVERIFY(w.A2->text().isEmpty() && w.Confirma->text().isEmpty());
    QVERIFY(w.asksForFirstUser());
    // Looks at the stored data, as the window could still ask for a first user after wrongly
    // saving one.
    QVERIFY(userRegisterIsEmpty());
    QVERIFY(!w.mainMenu());

    // Another desk created the first user meanwhile: no second "first" user.
    shelltest::addUser(u"Outro"_s, u"x"_s);
    QTest::keyClicks(w.A2, u"um"_s);
    QTest::keyClicks(w.Confirma, u"um"_s);
    QTest::mouseClick(w.Command7, Qt::LeftButton);
    QCOMPARE(m_fixture.messages().last(), u"Já existe um usuário cadastrado. Faça o login."_s);
    // Nothing was added beside "Outro"; the window turns into an ordinary login and logs nobody
    // in.
    QCOMPARE(employeeNames(), QStringList { u"Outro"_s });
    QVERIFY(!w.asksForFirstUser());
    QVERIFY(!w.mainMenu());
    w.close();
}

// A name of blanks only is no name: no user with every right that nobody can pick.
void tst_Login::firstUserNeedsAName()
{
    LOGIN w({});
    QVERIFY(shelltest::activate(&w));
    QTest::keyClicks(w.A1->lineEdit(), u"   "_s);
    QTest::keyClicks(w.A2, u"Inicial9"_s);
    QTest::keyClicks(w.Confirma, u"Inicial9"_s);
    QTest::mouseClick(w.Command7, Qt::LeftButton);
    // The passwords agree, so the name is the only ground for refusal, and blanks get the same
    // message as an empty name.
    QCOMPARE(m_fixture.messages().shown(), QStringList { Messages::requiredText(u"Usuário"_s) });
    QCOMPARE(QApplication::focusWidget(), w.A1);
    QVERIFY(userRegisterIsEmpty());
    QVERIFY(w.asksForFirstUser());
    QVERIFY(!w.mainMenu());
    w.close();
}

void tst_Login::earlierLimitsHashRenewedAtLogin_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("renewed");
    // Stored as "velha senha"; the typed capitals still count as the right password.
    QTest::newRow("right password") << u"VELHA senha"_s << true;
    QTest::newRow("wrong password") << u"outra senha"_s << false;
}

// Earlier versions stored hashes under heavier limits; each is made anew under
// today's limits at its user's next successful login, and only then.
void tst_Login::earlierLimitsHashRenewedAtLogin()
{
    QFETCH(QString, typed);
    QFETCH(bool, renewed);
    // The heavier cost applies only while ANA's hash is made. Setting it back straight away makes
    // that hash differ from the limits in force at the login.
    setPasswordCost(PasswordCost::Moderate);
    const qint64 ana = shelltest::addUser(u"ANA"_s, u"velha senha"_s, { u"Clientes"_s });
    setPasswordCost(PasswordCost::Interactive);
    const QString earlier = storedHash(ana);
    // If the stored hash already met today's limits, the rest of the test would prove nothing.
    QVERIFY(passwordNeedsRehash(earlier));

    LOGIN w({});
    QVERIFY(shelltest::activate(&w));
    logIn(w, u"ANA"_s, typed);
    // Holds for both rows: whether the password is accepted or refused, no hourglass may remain
    // after the check.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);

    const QString now = storedHash(ana);
    if (!renewed) {
        QVERIFY(!w.mainMenu());
        // A wrong password must leave the hash untouched; renewing it from the typed text would
        // lock the real user out.
        QCOMPARE(now, earlier);
        w.close();
        return;
    }
    QVERIFY(w.mainMenu() && w.mainMenu()->isVisible());
    QVERIFY(now != earlier);
    // A different hash alone would not be enough, since hashing the same password twice gives
    // different texts. The new one must meet the current limits and still accept the password as
    // it was first set, although it was typed in another case.
    QVERIFY(!passwordNeedsRehash(now));
    QVERIFY(verifyUserPassword(now, u"velha senha"_s));
    w.mainMenu()->exitProgram();
}

// A check that cannot get the memory it needs says so, and leaves the fields as
// typed: the password may well have been right.
void tst_Login::checkWithoutMemoryIsNoWrongPassword()
{
    // The value 1 tells Linux to grant every allocation, so the refusal this test relies on would
    // not happen. On a system without this file the test is skipped as well.
    QFile overcommit(u"/proc/sys/vm/overcommit_memory"_s);
    if (!overcommit.open(QIODevice::ReadOnly) || overcommit.readAll().trimmed() == "1")
        QSKIP("this kernel grants any allocation, so the check would really run");
    const qint64 ana = shelltest::addUser(u"ANA"_s, u"Segredo1"_s, { u"Clientes"_s });
    // The same hash, asking for 4 TiB: no machine grants that.
    QString hungry = storedHash(ana);
    // The figure is in KiB: 4294967295 is one less than 2^32, and 2^32 KiB are 4 TiB. Only the
    // memory setting changes; the other parameters, the salt and the hash stay as they were.
    hungry.replace(QRegularExpression(u"\\$m=\\d+,"_s), u"$m=4294967295,"_s);
    // Had the pattern matched nothing, the hash would be unchanged and the login would simply
    // succeed.
    QVERIFY(hungry != storedHash(ana));
    {
        Database db(u"A8.MDB"_s, databasePassword(DbPassword::Common));
        db.exec(
            u"UPDATE a3 SET x8 = :h WHERE cd = :cd"_s, { { u":h"_s, hungry }, { u":cd"_s, ana } });
    }

    LOGIN w({});
    QVERIFY(shelltest::activate(&w));
    logIn(w, u"ANA"_s, u"Segredo1"_s);

    // The only message is the one about resources, not the one about a wrong user or password.
    QCOMPARE(m_fixture.messages().shown(), QStringList { PasswordResourceError::loginText() });
    QVERIFY(!w.mainMenu());
    // Unlike after a wrong password, name and password both stay, so the user can try again
    // without retyping.
    QCOMPARE(w.A1->currentText(), u"ANA"_s);
    QCOMPARE(w.A2->text(), u"Segredo1"_s);
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    // A check that never finished must not renew the hash either.
    QCOMPARE(storedHash(ana), hungry);
    w.close();
}

// The last row answers yes and still expects nothing to be opened: only a web address may be
// passed on, whatever the setting contains.
void tst_Login::supportLink_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QStringList>("opened");
    const QString page = u"https://suporte.example.com.br/dados/suporte_online/chat.php"_s;
    QTest::newRow("yes") << page << true << QStringList { page };
    QTest::newRow("no") << page << false << QStringList();
    QTest::newRow("not a web address") << u"file:///etc/passwd"_s << true << QStringList();
}

void tst_Login::supportLink()
{
    QFETCH(QString, address);
    QFETCH(bool, yes);
    QFETCH(QStringList, opened);
    // The address comes from the settings, so it is stored before the window is built.
    Settings::setValue(u"web/supportUrl"_s, address);
    ShellRecorder shell;
    shelltest::addUser(u"ANA"_s, u"a"_s);
    LOGIN w({});
    // The question comes up during the click, so the answer has to be laid ready beforehand.
    m_fixture.messages().answer(yes);
    QTest::mouseClick(w.Image4, Qt::LeftButton);
    // The same in every row: the question appears even for an address that is then not opened, and
    // no second message follows.
    QCOMPARE(
        m_fixture.messages().shown(), QStringList { u"Deseja acessar nosso suporte On-line?"_s });
    QCOMPARE(shell.opened, opened);
}

QTEST_MAIN(tst_Login)
#include "tst_login.moc"
