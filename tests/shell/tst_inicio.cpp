/*
 * Drives the main menu by its entries' object names and checks which windows come up. Most tests
 * hand inicio a ModuleTable whose factories note their key in m_opened and their widget in
 * m_windows. setUser() then grants modules, trigger() presses an entry, and the two lists are
 * compared with what the rights allow. Both lists grow with each opening, so a test that presses
 * entries in several phases calls closeOpened() in between. The remaining tests use tables of
 * their own, the company database, a ShellRecorder, or a real login to reach a state with several
 * windows open.
 */
#include "database.h"
#include "datafiles.h"
#include "flexgrid.h"
#include "guard.h"
#include "inicio.h"
#include "login.h"
#include "messages.h"
#include "moduleright.h"
#include "session.h"
#include "shell.h"
#include "shelltestutil.h"
#include "windowtest.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace velonix;

// The main menu: the rights check behind every entry, the module table, the
// hourglass, the company name, the help button and the exit.
class tst_Inicio : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs every test and data row on the same object, and a failed check leaves a test
    // before its closeOpened(). Clearing the keys here keeps such leftovers out of the next row's
    // comparison.
    void init()
    {
        m_fixture.start();
        m_opened.clear();
    }
    void cleanup() { m_fixture.finish(); }

    void entries_data();
    void entries();
    void uncheckedItemsNeedNoRight();
    void rightsMatchExactly_data();
    void rightsMatchExactly();
    void headerOnlyOpensNothing();
    void missingEntryDoesNothing();
    void hourglassAndModality();
    void dialogIsShownWithExec();
    void failingWindowRestoresTheHourglass();
    void menuCaptionsKeepTheirBlanks();
    void companyName();
    void helpButton_data();
    void helpButton();
    void exitClosesEveryWindow_data();
    void exitClosesEveryWindow();

private:
    // A table whose every entry records its key and opens a plain widget.
    ModuleTable recordingTable();
    static void trigger(inicio &menu, const QString &entry);
    void closeOpened();

    WindowTestFixture m_fixture;
    // Keys in the order in which the windows were opened; tests compare the whole list, so a
    // surplus or repeated opening fails too.
    QStringList m_opened;
    // The widgets may be destroyed by their parent or by closing, so they are held by QPointer,
    // which turns null instead of dangling.
    QList<QPointer<QWidget>> m_windows;
};

// Covers the 13 modules that need a right plus ContractKey and ServiceTableKey, which need none.
// The flags differ on purpose: only Clientes and Atendimento ask for the hourglass, and only
// ServiceTableKey is not modal, so hourglassAndModality() finds an example of each case.
ModuleTable tst_Inicio::recordingTable()
{
    ModuleTable t;
    const QStringList keys = { Module::Atendimento, Module::Courier, Module::Clientes,
        Module::Funcionarios, Module::Fornecedores, Module::Agenda, Module::Caixa,
        Module::ContasPagar, Module::ContasReceber, Module::Cobranca, Module::Recibo,
        Module::Empresa, Module::Backup, ContractKey, ServiceTableKey };
    for (const QString &key : keys) {
        const bool hourglass = key == Module::Clientes || key == Module::Atendimento;
        const bool modal = key != ServiceTableKey;
        // The key is captured by value because the factory runs long after this loop's reference
        // is gone. Capturing this means that the table must not be used after the test object is
        // destroyed.
        t[key] = { [this, key](QWidget *parent) -> QWidget * {
                      m_opened << key;
                      auto *w = new QWidget(parent);
                      w->setObjectName(key);
                      m_windows << w;
                      return w;
                  },
            hourglass, modal };
    }
    return t;
}

// Puts the test back to a state with nothing open, so the next trigger() is judged alone. The
// recorded widgets are plain and have no field that would take an hourglass back, which is why the
// override cursors are restored here.
void tst_Inicio::closeOpened()
{
    for (const QPointer<QWidget> &w : std::as_const(m_windows)) {
        if (w)
            w->close();
    }
    m_windows.clear();
    m_opened.clear();
    restoreOverrideCursors(0);
}

// Presses the entry with this object name: a tool button gets a real mouse click, otherwise a menu
// action is triggered. An unknown name fails the test, so a renamed entry cannot pass as one that
// opens nothing. QFAIL returns from this helper only, and the caller goes on to its next line.
void tst_Inicio::trigger(inicio &menu, const QString &entry)
{
    if (auto *button = menu.findChild<QToolButton *>(entry)) {
        QTest::mouseClick(button, Qt::LeftButton);
        return;
    }
    const QList<QAction *> actions = menu.findChildren<QAction *>(entry);
    for (QAction *a : actions) {
        // An action that holds a submenu is only a heading; it is passed over so that the search
        // goes on to an item that can really be triggered.
        if (!a->menu()) {
            a->trigger();
            return;
        }
    }
    QFAIL(qPrintable(u"no entry "_s + entry));
}

// Each tuple gives two rows, one for the button and one for the menu item that must lead to the
// same module: Command19 and qweq both expect Clientes. The 13 tuples thus make 26 rows, each
// named after the object it presses.
void tst_Inicio::entries_data()
{
    // Every entry of the menu with the module it must find (or the unchecked key).
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("module");
    const QList<std::tuple<const char *, const char *, QString>> rows = {
        { "Command16", "ffgf", Module::Atendimento },
        { "Command17", "asdwer", Module::Courier },
        { "Command19", "qweq", Module::Clientes },
        { "Command1", "fghfghfgh", Module::Funcionarios },
        { "Command13", "fdfdfd", Module::Fornecedores },
        { "Command31", "ghgh", Module::Agenda },
        { "Command8", "er34", Module::Caixa },
        { "Command11", "ffd", Module::ContasPagar },
        { "Command15", "ffasdf", Module::ContasReceber },
        { "Command10", "dfdfd", Module::Cobranca },
        { "Command9", "dfgdfg", Module::Recibo },
        { "Command14", "dfgdfgdfg", Module::Empresa },
        { "Command2", "dfdsfds", Module::Backup },
    };
    for (const auto &[button, item, module] : rows) {
        QTest::newRow(button) << QString::fromLatin1(button) << module;
        QTest::newRow(item) << QString::fromLatin1(item) << module;
    }
}

// With only "Clientes" granted, each entry opens its window only if it is the
// client register's; the two unchecked items open theirs regardless.
void tst_Inicio::entries()
{
    QFETCH(QString, entry);
    QFETCH(QString, module);
    inicio menu(recordingTable());
    menu.setUser(u"ANA"_s, { Module::Clientes });
    trigger(menu, entry);
    // With Clientes alone granted, the Command8 row expects an empty list, while the Command19 and
    // qweq rows expect exactly one key.
    QCOMPARE(m_opened, module == Module::Clientes ? QStringList { module } : QStringList());
    // Without this the second phase would find the Clientes key twice in its two rows, since
    // m_opened is only ever appended to.
    closeOpened();

    // The same entry with every module granted opens exactly its own window.
    menu.setUser(u"ANA"_s, grantedModules(firstUserRights()));
    trigger(menu, entry);
    QCOMPARE(m_opened, QStringList { module });
    // Checked after both phases, so it also covers the refused attempt: a missing right is passed
    // over without any message.
    QVERIFY(m_fixture.messages().shown().isEmpty());
    closeOpened();
}

// The one right granted here belongs to neither item, so only the lack of a check can let them
// open. The expected list follows the order of the two triggers: gggg gives ServiceTableKey, fffd
// gives ContractKey.
void tst_Inicio::uncheckedItemsNeedNoRight()
{
    inicio menu(recordingTable());
    menu.setUser(u"ANA"_s, { Module::Clientes });
    trigger(menu, u"gggg"_s);
    trigger(menu, u"fffd"_s);
    QCOMPARE(m_opened, (QStringList { ServiceTableKey, ContractKey }));
    closeOpened();
}

// Each row grants one text and presses one entry. A difference in case, a trailing blank or a
// missing accent is enough to lose the right, so these strings must not be trimmed or folded on
// the way to the check.
void tst_Inicio::rightsMatchExactly_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("opens");
    QTest::newRow("exact") << u"Clientes"_s << u"Command19"_s << true;
    QTest::newRow("small letters") << u"clientes"_s << u"Command19"_s << false;
    QTest::newRow("trailing blank") << u"Clientes "_s << u"Command19"_s << false;
    // Three texts that all speak of couriers: only the module name grants the right, while the
    // tool tip and the menu caption do not.
    QTest::newRow("courier by module name") << u"Courier (entregador)"_s << u"Command17"_s << true;
    QTest::newRow("courier by tool tip") << u"Motoqueiros"_s << u"Command17"_s << false;
    QTest::newRow("courier by menu caption")
        << u"01-Courier (entregador/motoqueiro)"_s << u"asdwer"_s << false;
    QTest::newRow("accent missing") << u"Funcionarios"_s << u"Command1"_s << false;
    QTest::newRow("separator grants nothing") << u"  "_s << u"Command16"_s << false;
}

void tst_Inicio::rightsMatchExactly()
{
    QFETCH(QString, cell);
    QFETCH(QString, entry);
    QFETCH(bool, opens);
    inicio menu(recordingTable());
    // Agenda is granted as well, but no row presses its entry, so an opened window can only come
    // from the cell under test.
    menu.setUser(u"ANA"_s, { u"Agenda"_s, cell });
    trigger(menu, entry);
    QCOMPARE(m_opened.size(), opens ? 1 : 0);
    closeOpened();
}

void tst_Inicio::headerOnlyOpensNothing()
{
    inicio menu(recordingTable());
    menu.setUser(u"ANA"_s, {});
    // The header counts as a row, so 1 means that no right is listed.
    QCOMPARE(menu.Grid2->rows(), 1);
    for (const char *entry :
        { "Command16", "Command17", "Command19", "Command1", "Command13", "Command31", "Command8",
            "Command11", "Command15", "Command10", "Command9", "Command14", "Command2" })
        trigger(menu, QString::fromLatin1(entry));
    // One check after all 13 buttons is enough, because m_opened keeps any key recorded along the
    // way.
    QVERIFY(m_opened.isEmpty());
    QVERIFY(m_fixture.messages().shown().isEmpty());
}

void tst_Inicio::missingEntryDoesNothing()
{
    // Only "Funcionários" has a window; the other rights open nothing, silently.
    ModuleTable t;
    t[Module::Funcionarios] = { [this](QWidget *parent) -> QWidget * {
                                   m_opened << Module::Funcionarios;
                                   auto *w = new QWidget(parent);
                                   m_windows << w;
                                   return w;
                               },
        true };
    inicio menu(t);
    // With all of the first user's modules granted, a right cannot be what stops Command19; only
    // the missing table entry can.
    menu.setUser(u"ANA"_s, grantedModules(firstUserRights()));
    trigger(menu, u"Command19"_s);
    trigger(menu, u"fffd"_s);
    trigger(menu, u"gggg"_s);
    QVERIFY(m_opened.isEmpty());
    // Pressing an entry that has no window must not leave an hourglass behind, as no window would
    // ever come to take it away.
    QCOMPARE(overrideCursorDepth(), 0);
    trigger(menu, u"Command1"_s);
    QCOMPARE(m_opened, QStringList { Module::Funcionarios });
    closeOpened();
}

void tst_Inicio::hourglassAndModality()
{
    inicio menu(recordingTable());
    menu.setUser(u"ANA"_s, { Module::Clientes, Module::Caixa });

    // Caixa is registered as modal and without the hourglass, so the cursor depth must stay at 0.
    trigger(menu, u"Command8"_s);
    QCOMPARE(overrideCursorDepth(), 0);
    QCOMPARE(m_windows.last()->windowModality(), Qt::ApplicationModal);
    // A plain QWidget given a parent starts as an embedded child, so this shows that the opening
    // code turned it into a window of its own.
    QVERIFY(m_windows.last()->isWindow());
    QVERIFY(m_windows.last()->isVisible());
    closeOpened();

    // The window takes the hourglass back itself when its first field gets the focus.
    trigger(menu, u"qweq"_s);
    QCOMPARE(overrideCursorDepth(), 1);
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    closeOpened();

    // Needs no right, and is the one entry of the table registered as not modal.
    trigger(menu, u"gggg"_s);
    QCOMPARE(m_windows.last()->windowModality(), Qt::NonModal);
    QVERIFY(m_windows.last()->isVisible());
    closeOpened();
}

void tst_Inicio::dialogIsShownWithExec()
{
    // Starts as false, so the test also fails if the timer below never runs.
    bool wasModal = false;
    QPointer<QDialog> shown;
    ModuleTable t;
    t[Module::Empresa] = { [&](QWidget *parent) -> QWidget * {
                              auto *d = new QDialog(parent);
                              shown = d;
                              // The zero timer fires only once an event loop runs, which here is
                              // the one inside exec(). It notes the state while the dialog is up
                              // and then rejects it; without the reject, exec() would wait for
                              // input that never comes. Using the dialog as context drops the call
                              // if the dialog is destroyed first.
                              QTimer::singleShot(0, d, [d, &wasModal] {
                                  wasModal = d->isVisible() && d->isModal();
                                  d->reject();
                              });
                              return d;
                          },
        true };
    inicio menu(t);
    menu.setUser(u"ANA"_s, { Module::Empresa });
    trigger(menu, u"Command14"_s);
    // exec() returned: the window ran modal, is gone, and left no hourglass behind.
    QVERIFY(wasModal);
    // The QPointer is null only if the dialog was already deleted when trigger() returned.
    QVERIFY(!shown);
    QCOMPARE(overrideCursorDepth(), 0);
}

// The entry asks for the hourglass and its factory then throws before there is a window to take it
// back. The menu has to catch the error itself, because Qt does not support exceptions passing
// through its event handling, then restore the cursor and show one message naming the file.
void tst_Inicio::failingWindowRestoresTheHourglass()
{
    ModuleTable t;
    t[Module::Atendimento] = { [](QWidget *) -> QWidget * {
                                  throw DbError(u"atende.Mdb"_s, u"arquivo danificado."_s);
                              },
        true };
    inicio menu(t);
    menu.setUser(u"ANA"_s, { Module::Atendimento });
    trigger(menu, u"Command16"_s);
    QCOMPARE(overrideCursorDepth(), 0);
    QCOMPARE(m_fixture.messages().shown().size(), 1);
    QVERIFY(m_fixture.messages().last().contains(u"atende.Mdb"_s));
}

void tst_Inicio::menuCaptionsKeepTheirBlanks()
{
    inicio menu({});
    // The trailing blanks are part of the captions and are compared exactly, so trimming a text in
    // the menu fails here.
    const QList<std::pair<const char *, QString>> captions = {
        { "ffgf", u"01-Atendimento"_s },
        { "frrt", u"02-Cadastros"_s + QString(33, u' ') },
        { "ghgh", u"03 -Agenda"_s + QString(4, u' ') },
        { "dfgd", u"04-Financeiro"_s + QString(51, u' ') },
        { "ggtryt", u"05-Retaguarda"_s + QString(15, u' ') },
    };
    const QList<QAction *> bar = menu.menuBar()->actions();
    // Comparing the sizes first also keeps at(i) within range in the loop.
    QCOMPARE(bar.size(), captions.size());
    for (qsizetype i = 0; i < captions.size(); ++i) {
        QCOMPARE(bar.at(i)->objectName(), QString::fromLatin1(captions.at(i).first));
        QCOMPARE(bar.at(i)->text(), captions.at(i).second);
    }
    QCOMPARE(menu.windowTitle(), u"Velonix Kestrum"_s);
    QVERIFY(menu.Command5->toolTip().isEmpty());
    QCOMPARE(menu.Command4->toolTip(), u"Senhas"_s);
    // The menu is never shown here, so isVisible() would be false for everything. isVisibleTo()
    // asks whether the widget would appear along with the menu. NOME and Grid2 stay hidden but
    // carry the user's name and rights.
    QVERIFY(!menu.Command4->isVisibleTo(&menu));
    QVERIFY(!menu.NOME->isVisibleTo(&menu));
    QVERIFY(!menu.Grid2->isVisibleTo(&menu));
}

void tst_Inicio::companyName()
{
    {
        // Confined to a block so that this Database object is gone before load() reads the same
        // file.
        Database db(u"A1.Mdb"_s, databasePassword(DbPassword::Common));
        db.exec(u"UPDATE A1 SET e1 = 'Rápido Motos Ltda'"_s);
    }
    inicio menu({});
    menu.load();
    QCOMPARE(menu.nome2->text(), u"Rápido Motos Ltda"_s);
    // load() has to fill the session as well as the label.
    QCOMPARE(Session::current().companyName, u"Rápido Motos Ltda"_s);
    {
        Database db(u"A1.Mdb"_s, databasePassword(DbPassword::Common));
        db.exec(u"DELETE FROM A1"_s);
    }
    // With the company row deleted, a fresh menu must still load and show an empty name.
    inicio empty({});
    empty.load();
    QCOMPARE(empty.nome2->text(), QString());
}

void tst_Inicio::helpButton_data()
{
    QTest::addColumn<bool>("starts");
    QTest::newRow("starts") << true;
    QTest::newRow("missing program") << false;
}

// Both rows expect the same result: one attempt to start "ajuda" from the application's own
// folder, and no message even when the start fails. The recorder stands in for the real start, so
// no program needs to be there.
void tst_Inicio::helpButton()
{
    QFETCH(bool, starts);
    ShellRecorder shell;
    shell.startSucceeds = starts;
    inicio menu({});
    QTest::mouseClick(menu.Command5, Qt::LeftButton);
    QCOMPARE(shell.started,
        QStringList { QDir(QCoreApplication::applicationDirPath()).filePath(u"ajuda"_s) });
    QVERIFY(m_fixture.messages().shown().isEmpty());
}

void tst_Inicio::exitClosesEveryWindow_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Command3") << u"Command3"_s;
    QTest::newRow("04-Saída") << u"dfggg"_s;
    QTest::newRow("close box") << u"close"_s;
}

void tst_Inicio::exitClosesEveryWindow()
{
    QFETCH(QString, how);
    shelltest::addUser(u"ANA"_s, u"a"_s);
    LOGIN login(recordingTable());
    login.show();
    // Only the password is set, because the login window already offers the last name of its list,
    // here the sole user.
    login.A2->setText(u"a"_s);
    QTest::mouseClick(login.Command7, Qt::LeftButton);
    inicio *menu = login.mainMenu();
    QVERIFY(menu && menu->isVisible());
    // This user was added without rights, so an unchecked entry is needed, and a window that is
    // not modal leaves the menu usable for the exit.
    trigger(*menu, u"gggg"_s); // the modeless service table
    // The login window, the main menu and the service table.
    QCOMPARE(visibleWindows().size(), 3);

    // "close" is no entry name but stands for the window's close box; close() returns true only if
    // the window accepts it.
    if (how == u"close"_s)
        QVERIFY(menu->close());
    else
        trigger(*menu, how);
    QCOMPARE(visibleWindows(), QStringList());
    // The exit has already closed the windows, so the pointers are just dropped.
    m_windows.clear();
}

QTEST_MAIN(tst_Inicio)
#include "tst_inicio.moc"
