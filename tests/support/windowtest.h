#pragma once

#include "guard.h"
#include "messages.h"
#include "testfolder.h"

#include <QApplication>
#include <QtTest>

#include <memory>

// Top-level windows still on screen, by object name.
inline QStringList visibleWindows()
{
    QStringList names;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget *w : windows) {
        if (w->isVisible())
            names << w->objectName();
    }
    return names;
}

// What each test function of a window test runs in: a fresh program folder set up as
// on first start, and message boxes answered by a script. Call start() from init()
// and finish() from cleanup(): it fails the test that left a window on screen or the
// hourglass set.
class WindowTestFixture
{
public:
    void start()
    {
        m_folder = std::make_unique<TestFolder>();
        m_folder->setUp();
        m_messages = std::make_unique<velonix::ScriptedMessages>();
    }

    void finish()
    {
        m_messages.reset();
        m_folder.reset();
        QCOMPARE(velonix::overrideCursorDepth(), 0);
        QVERIFY2(visibleWindows().isEmpty(), qPrintable(visibleWindows().join(u", ")));
    }

    TestFolder &folder() { return *m_folder; }
    velonix::ScriptedMessages &messages() { return *m_messages; }

private:
    std::unique_ptr<TestFolder> m_folder;
    std::unique_ptr<velonix::ScriptedMessages> m_messages;
};
