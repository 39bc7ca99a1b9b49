#include "flexgrid.h"
#include "funci.h"
#include "guard.h"
#include "inicio.h"
#include "login.h"
#include "messages.h"
#include "moduleright.h"
#include "shelltestutil.h"
#include "testfolder.h"
#include "userpassword.h"
#include "veri.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace velonix;

// From the first start to a second user's main menu, as on screen: the first user is
// created at the login window, opens the employee window from the main menu, adds a
// user with two modules, and that user's menu opens those two only.
class tst_ShellFlow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { setPasswordCost(PasswordCost::Interactive); }
    void firstStartToSecondUser();
};

void tst_ShellFlow::firstStartToSecondUser()
{
    TestFolder folder;
    folder.setUp();
    ScriptedMessages messages;
    QStringList opened;
    ModuleTable table;
    table[Module::Funcionarios]
        = { [](QWidget *parent) -> QWidget * { return new funci(parent); }, true };
    for (const QString &m : { Module::Clientes, Module::Caixa, Module::Agenda }) {
        table[m] = { [&opened, m](QWidget *) -> QWidget * {
                        opened << m;
                        return nullptr;
                    },
            false };
    }

    const std::unique_ptr<LOGIN> started = VERI::start(table);
    LOGIN &login = *started;
    QVERIFY(login.isVisible());
    QVERIFY(login.asksForFirstUser());
    QVERIFY(shelltest::activate(&login));
    // Typed as a person would: Enter moves from field to field and on to "Logar".
    QCOMPARE(QApplication::focusWidget(), login.A1);
    for (const auto &[field, text] :
        { std::pair<QWidget *, QString> { login.A1, u"Administrador"_s },
            { login.A2, u"Primeira"_s }, { login.Confirma, u"Primeira"_s } }) {
        QCoreApplication::processEvents(); // the posted move to the next field
        QCOMPARE(QApplication::focusWidget(), field);
        QTest::keyClicks(QApplication::focusWidget(), text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::focusWidget(), login.Command7);
    QTest::keyClick(login.Command7, Qt::Key_Return);
    inicio *menu = login.mainMenu();
    QVERIFY(menu && menu->isVisible());

    // The employee window runs modal inside the menu's handler: drive it from there.
    bool drove = false;
    QTimer::singleShot(0, [&] {
        auto *w = qobject_cast<funci *>(QApplication::activeModalWidget());
        // Whatever fails below, the window closes so that exec() returns.
        const auto closeIt = qScopeGuard([w] {
            if (w && w->isVisible())
                w->close();
        });
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        // Its first field took the focus and with it the menu's hourglass.
        QCOMPARE(overrideCursorDepth(), 0);
        QTest::keyClicks(w->X1, u"Carla"_s);
        QTest::keyClick(w->X1, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), w->x8);
        QTest::keyClicks(w->x8, u"Segunda"_s);
        w->SSTab1->setCurrentIndex(1);
        for (int row : { 3, 14 }) { // Clientes, Agenda
            const QModelIndex cell = w->Grid2->model()->index(row, 1);
            QTest::mouseDClick(
                w->Grid2->viewport(), Qt::LeftButton, {}, w->Grid2->visualRect(cell).center());
        }
        QTest::mouseClick(w->Command16, Qt::LeftButton);
        QTest::mouseClick(w->Command5, Qt::LeftButton);
        drove = !w->isVisible();
    });
    QTest::mouseClick(menu->Command1, Qt::LeftButton);
    QVERIFY(drove);
    QCOMPARE(messages.shown(), QStringList { u"Operação realizada com sucesso."_s });

    // Carla logs in at the login window behind the menu.
    QVERIFY(shelltest::activate(&login));
    login.A1->setEditText(u"carla"_s);
    login.A2->setText(u"SEGUNDA"_s);
    QTest::mouseClick(login.Command7, Qt::LeftButton);
    QCOMPARE(login.mainMenu(), menu);
    QCOMPARE(menu->NOME->text(), u"carla"_s);
    for (QToolButton *b : { menu->Command19, menu->Command8, menu->Command31, menu->Command1 })
        QTest::mouseClick(b, Qt::LeftButton);
    QCOMPARE(opened, (QStringList { Module::Clientes, Module::Agenda }));
    QCOMPARE(overrideCursorDepth(), 0);
    menu->exitProgram();
}

QTEST_MAIN(tst_ShellFlow)
#include "tst_shellflow.moc"
