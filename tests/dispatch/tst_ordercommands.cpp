#include "atendimento.h"
#include "dispatchfixture.h"
#include "fieldbehaviour.h"
#include "maskedbox.h"
#include "serviceorder.h"
#include "session.h"
#include "windowtest.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace velonix;
using namespace dispatchfixture;

// The order window's menu commands started with the focus still in a field: the field's
// refusing and normalising rules run first, its look-ups do not (the clerk has not left
// it, and a look-up would overwrite what was typed after it).
class tst_OrderCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void menuSaveRunsNoLookUp_data();
    void menuSaveRunsNoLookUp();
    void menuSaveKeepsTheMoneyRules_data();
    void menuSaveKeepsTheMoneyRules();

private:
    template<typename T = QWidget>
    T *find(const QString &name) const
    {
        T *w = m_window->findChild<T *>(name);
        if (!w)
            qWarning("no control %s", qPrintable(name));
        return w;
    }
    void focus(const QString &name)
    {
        find(name)->setFocus();
        QCoreApplication::processEvents();
    }
    // Types into a field as the clerk does, then leaves it for the notes.
    void typeAndLeave(const QString &name, const QString &text)
    {
        focus(name);
        if (auto *c = find<QComboBox>(name); c && c->isEditable())
            c->lineEdit()->selectAll();
        else if (auto *e = find<QLineEdit>(name))
            e->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), text);
        focus(u"A17"_s);
    }
    // "  Grava  " from the menu bar, which takes no focus of its own.
    void menuSave() { m_window->findChild<QMenuBar *>()->actions().at(0)->trigger(); }

    WindowTestFixture m_fixture;
    Atendimento *m_window = nullptr;
};

void tst_OrderCommands::init()
{
    m_fixture.start();
    Session::current().userName = u"ANA"_s;
    addCourier(u"00001"_s, u"PEDRO"_s, u"ATIVO"_s, u"Livre"_s, u"10"_s);
    addClient(u"00001"_s, u"1133334444"_s, u"ACME LTDA"_s, u"Portão azul."_s);
    m_window = new Atendimento;
    m_window->show();
    QApplication::setActiveWindow(m_window);
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    QCoreApplication::processEvents();
    // The order as the clerk takes it: the telephone finds the client, the courier's fee
    // is proposed.
    typeAndLeave(u"a4"_s, u"1133334444"_s);
    find<QComboBox>(u"ST"_s)->setEditText(u"A caminho"_s);
    typeAndLeave(u"A18"_s, u"PEDRO"_s);
    typeAndLeave(u"A19"_s, u"25"_s);
    QCOMPARE(find<QLineEdit>(u"A5"_s)->text(), u"JOANA"_s);
    QCOMPARE(find<MaskEdBox>(u"VE"_s)->value(), u"10,00"_s);
    m_fixture.messages().clear();
}

void tst_OrderCommands::cleanup()
{
    delete m_window;
    m_window = nullptr;
    m_fixture.finish();
}

void tst_OrderCommands::menuSaveRunsNoLookUp_data()
{
    QTest::addColumn<QString>("corrected");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("fee");
    QTest::newRow("contact corrected, saved from TELEFONE")
        << u"A5"_s << u"MARIA"_s << u"a4"_s << u"a5"_s << u"10,00"_s;
    QTest::newRow("courier value typed, saved from ENTREGADOR")
        << u"VE"_s << u"7,00"_s << u"A18"_s << u"VE"_s << u"7,00"_s;
}

void tst_OrderCommands::menuSaveRunsNoLookUp()
{
    QFETCH(QString, corrected);
    QFETCH(QString, typed);
    QFETCH(QString, from);
    QFETCH(QString, column);
    QFETCH(QString, fee);
    typeAndLeave(corrected, typed);
    focus(from);
    // Yes to the financial movement, no to the print.
    m_fixture.messages().answer(true);
    m_fixture.messages().answer(false);
    menuSave();
    QCOMPARE(m_fixture.messages().shown(),
             (QStringList { u"Atendimento registrado."_s, u"Confirma movimentação financeira?"_s,
                            u"Imprimir atendimento?"_s }));
    QCOMPARE(ServiceOrderRepository().find(u"0000001"_s)->value(column), typed);
    QCOMPARE(rows(u"a15.Mdb"_s, u"a1"_s, { u"c12"_s }), QStringList { u"c12="_s + fee });
    QCOMPARE(QApplication::focusWidget()->objectName(), from);
}

void tst_OrderCommands::menuSaveKeepsTheMoneyRules_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("stored"); // empty: refused, nothing stored
    QTest::newRow("emptied is zero") << u"\b"_s << u"0,00"_s << u"0,00"_s;
    QTest::newRow("a point typed is the comma") << u"12.5"_s << u"12,5"_s << u"12,50"_s;
    QTest::newRow("three decimals refused") << u"1,234"_s << QString() << QString();
}

// The money field's own rules still run on a command started from it.
void tst_OrderCommands::menuSaveKeepsTheMoneyRules()
{
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(QString, stored);
    focus(u"VE"_s);
    find<QLineEdit>(u"VE"_s)->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), keys);
    m_fixture.messages().answer(false);
    m_fixture.messages().answer(false);
    menuSave();
    if (stored.isEmpty()) {
        QCOMPARE(m_fixture.messages().shown(), QStringList { FieldBehaviour::moneyHelpText() });
        QCOMPARE(rowCount(u"atende.Mdb"_s, u"atende"_s), 0);
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget()->objectName(), u"VE"_s);
        return;
    }
    QCOMPARE(ServiceOrderRepository().find(u"0000001"_s)->value(u"VE"_s), stored);
    // Still no look-up: the courier field was left long ago and the fee is not proposed
    // again.
    QCOMPARE(find<MaskEdBox>(u"VE"_s)->value(), shown);
}

QTEST_MAIN(tst_OrderCommands)
#include "tst_ordercommands.moc"
