#pragma once

#include "settings.h"
#include "windowtest.h"

#include <QDir>
#include <QPushButton>

// What the tests of a window that prints share: the window fixture with every report
// going to PDF files in the folder "pdf" of the test's program folder, the window
// opened and active, its controls found by name.
template<typename Window>
class PrintingWindowTest
{
protected:
    void startPrinting()
    {
        m_fixture.start();
        velonix::Settings::setValue(QStringLiteral("report/destination"), QStringLiteral("pdf"));
        velonix::Settings::setValue(QStringLiteral("report/pdfFolder"), pdfFolder());
    }
    void finishPrinting()
    {
        delete m_window;
        m_window = nullptr;
        m_fixture.finish();
    }
    void open()
    {
        m_window = new Window;
        m_window->show();
        QApplication::setActiveWindow(m_window);
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        QCoreApplication::processEvents();
        m_fixture.messages().clear();
    }
    template<typename T = QWidget>
    T *find(const QString &name) const
    {
        T *w = m_window->template findChild<T *>(name);
        if (!w)
            qWarning("no control %s", qPrintable(name));
        return w;
    }
    void click(const QString &button)
    {
        QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton);
    }
    QString focusName() const
    {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }
    QString pdfFolder() { return m_fixture.folder().file(QStringLiteral("pdf")); }
    // The PDF files written so far, oldest first.
    QStringList pdfs()
    {
        return QDir(pdfFolder()).entryList({ QStringLiteral("*.pdf") }, QDir::Files,
                                           QDir::Time | QDir::Reversed);
    }
    QString pdf(const QString &name) { return pdfFolder() + u'/' + name; }

    WindowTestFixture m_fixture;
    Window *m_window = nullptr;
};
