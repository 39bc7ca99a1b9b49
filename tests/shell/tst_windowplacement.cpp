#include "auto.h"
#include "contra1.h"
#include "empe.h"
#include "funci.h"
#include "inicio.h"
#include "login.h"
#include "testfolder.h"

#include <QApplication>
#include <QScreen>
#include <QtTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace velonix;

using WindowFactory = std::function<QWidget *()>;
Q_DECLARE_METATYPE(WindowFactory)

// Every shell window opens in the middle of the screen, at the size it is shown
// with: a window that takes its size from its layout only when shown must not be
// placed by the size it had before.
class tst_WindowPlacement : public QObject
{
    Q_OBJECT

private slots:
    void opensCentred_data();
    void opensCentred();
};

void tst_WindowPlacement::opensCentred_data()
{
    QTest::addColumn<WindowFactory>("make");
    QTest::newRow("LOGIN") << WindowFactory([] { return new LOGIN({}); });
    QTest::newRow("inicio") << WindowFactory([] {
        auto *menu = new inicio({});
        menu->load();
        return menu;
    });
    QTest::newRow("funci") << WindowFactory([] { return new funci; });
    QTest::newRow("empe") << WindowFactory([] { return new empe; });
    QTest::newRow("AUTO") << WindowFactory([] { return new AUTO; });
    QTest::newRow("CONTRA1") << WindowFactory([] { return new CONTRA1; });
}

void tst_WindowPlacement::opensCentred()
{
    QFETCH(WindowFactory, make);
    TestFolder folder;
    folder.setUp();
    const std::unique_ptr<QWidget> w(make());
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    const QRect screen = w->screen()->geometry();
    const QRect frame = w->frameGeometry();
    // Placed before the window manager adds its frame: half the frame is slack.
    const QSize slack = (frame.size() - w->geometry().size()) / 2 + QSize(1, 1);
    QPoint offset = frame.center() - screen.center();
    // Wider than the screen even at its minimum: its left edge stays on the screen.
    if (frame.width() > screen.width())
        offset.setX(frame.left() - screen.left());
    QVERIFY2(qAbs(offset.x()) <= slack.width() && qAbs(offset.y()) <= slack.height(),
        qPrintable(u"off the centre by %1, %2"_s.arg(offset.x()).arg(offset.y())));
    w->hide();
}

QTEST_MAIN(tst_WindowPlacement)
#include "tst_windowplacement.moc"
