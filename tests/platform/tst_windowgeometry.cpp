/*
 * Opens each window listed in a data table on a virtual 1024×768 X display and checks its outer
 * frame, its layout minimum and its centring. The table holds functions that build windows, not
 * windows: the test body calls one, shows the result and measures it once it is exposed. Around
 * each row, init() puts a fresh data folder, scripted message boxes and a logged-in user in place,
 * and cleanup() takes the first two down and checks that no window stayed visible.
 */
#include "accountregister.h"
#include "agenda.h"
#include "agenda3.h"
#include "ajuda.h"
#include "atendecli.h"
#include "atendeimpre.h"
#include "atendimento.h"
#include "auto.h"
#include "caixa.h"
#include "cale.h"
#include "cobra.h"
#include "cobra1.h"
#include "contra1.h"
#include "empe.h"
#include "funci.h"
#include "helpentryeditor.h"
#include "inicio.h"
#include "ledgerlists.h"
#include "login.h"
#include "lookuplisteditor.h"
#include "messages.h"
#include "recibo.h"
#include "registerform.h"
#include "servi2.h"
#include "session.h"
#include "testfolder.h"
#include "xvfbtest.h"

#include <QScreen>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace velonix;

using WindowFactory = std::function<QWidget *()>;
// Lets the function type travel through a QtTest data column, where QFETCH reads it back.
Q_DECLARE_METATYPE(WindowFactory)

// Every window of both programs opens whole on a 1024×768 screen: no larger than the
// screen, no smaller than its layout allows, in the middle of it.
class tst_WindowGeometry : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void opensWholeOnTheScreen_data();
    void opensWholeOnTheScreen();

private:
    std::unique_ptr<TestFolder> m_folder;
    std::unique_ptr<ScriptedMessages> m_messages;
};

// Runs before each row's window is built, so constructors that read data or the session find both
// ready.
void tst_WindowGeometry::init()
{
    m_folder = std::make_unique<TestFolder>();
    m_folder->setUp();
    m_messages = std::make_unique<ScriptedMessages>();
    Session::current().userName = u"ANA"_s;
}

// Tears down in the reverse order of init(). The loop then names a top-level window that is still
// showing, so one row can't disturb the next.
void tst_WindowGeometry::cleanup()
{
    m_messages.reset();
    m_folder.reset();
    for (const QWidget *w : QApplication::topLevelWidgets())
        QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
}

void tst_WindowGeometry::opensWholeOnTheScreen_data()
{
    QTest::addColumn<WindowFactory>("make");
    // QtTest fills the table before init() runs, when the test folder does not exist yet. Storing
    // the function puts off building the window until the row runs.
    const auto row = [](const char *name, WindowFactory make) { QTest::newRow(name) << make; };
    // The office program.
    row("LOGIN", [] { return new LOGIN({}); });
    row("inicio", [] {
        auto *menu = new inicio({});
        menu->load();
        return menu;
    });
    row("funci", [] { return new funci; });
    row("empe", [] { return new empe; });
    row("AUTO", [] { return new AUTO; });
    row("CONTRA1", [] { return new CONTRA1; });
    row("cliente", [] { return createCliente(nullptr); });
    row("forne", [] { return createForne(nullptr); });
    row("MOTO", [] { return createMoto(nullptr); });
    row("cadgrupo", [] { return createCadgrupo(nullptr, nullptr); });
    row("Pagar", [] { return createPagar(nullptr); });
    row("receber", [] { return createReceber(nullptr); });
    row("CAIXA", [] { return createCaixa(nullptr); });
    row("cadcontas", [] { return createCadcontas(nullptr); });
    row("cadtipo", [] { return createCadtipo(nullptr); });
    row("Atendimento", [] { return createAtendimento(nullptr); });
    row("atendecli", [] { return new atendecli(nullptr); });
    row("SERVI2", [] { return createServi2(nullptr); });
    row("atendeimpre", [] { return new atendeimpre; });
    row("cobra", [] { return createCobra(nullptr); });
    row("cobra1", [] { return new cobra1; });
    row("RECIBO", [] { return createRecibo(nullptr); });
    row("AGENDA", [] { return createAgenda(nullptr); });
    row("AGENDA3", [] { return new AGENDA3; });
    row("Cale", [] { return new Cale; });
    // The help viewer.
    row("Ajuda", [] { return new Ajuda; });
    row("cada", [] { return createCada(nullptr, [] {}); });
    row("faq", [] { return createFaq(nullptr); });
}

void tst_WindowGeometry::opensWholeOnTheScreen()
{
    VELONIX_REQUIRE_XVFB();
    QFETCH(WindowFactory, make);
    // Owns the window, so it is deleted even when a check below fails and returns early.
    const std::unique_ptr<QWidget> w(make());
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    const QRect area = w->screen()->availableGeometry();
    // Guards the premise: if a panel took part of the screen, the checks below would measure
    // against another area.
    QCOMPARE(area.size(), QSize(1024, 768));
    const QRect frame = w->frameGeometry();
    // The frame includes the window manager's borders and title bar. A frame 1000 wide at x = 30
    // ends at 1029, past the last column 1023, and fails.
    QVERIFY2(area.contains(frame),
             qPrintable(u"%1×%2 at %3, %4"_s.arg(frame.width())
                            .arg(frame.height())
                            .arg(frame.x())
                            .arg(frame.y())));
    // Its layout still has the room it needs: nothing is squeezed below its minimum.
    QVERIFY(w->width() >= w->minimumSizeHint().width());
    QVERIFY(w->height() >= w->minimumSizeHint().height());
    const QPoint offset = frame.center() - area.center();
    // Centres are whole pixels, so one pixel of rounding is allowed. On an area starting at 0 the
    // centre is x = 511; a frame 801 wide at x = 112 has its centre at 512 and still passes.
    QVERIFY2(qAbs(offset.x()) <= 1 && qAbs(offset.y()) <= 1,
             qPrintable(u"off the centre by %1, %2"_s.arg(offset.x()).arg(offset.y())));
    w->close();
}

// The screen size given here must match the one compared in the test body.
VELONIX_XVFB_TEST_MAIN_ON(tst_WindowGeometry, "1024x768x24")
#include "tst_windowgeometry.moc"
