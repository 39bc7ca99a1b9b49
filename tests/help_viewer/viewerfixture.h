#pragma once

#include "ajuda.h"
#include "flexgrid.h"
#include "helpdata.h"
#include "helpentryeditor.h"
#include "windowtest.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

// The viewer on a fresh program folder, driven through its real widgets, with the
// maintenance windows it opens.
class ViewerFixture
{
protected:
    void startViewer() { m_fixture.start(); }

    void finishViewer()
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<velonix::HelpEntryEditor *>(w))
                w->deleteLater();
        }
        delete m_viewer;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_fixture.finish();
    }

    void openViewer()
    {
        m_viewer = new velonix::Ajuda;
        m_viewer->show();
        QApplication::setActiveWindow(m_viewer);
        QVERIFY(QTest::qWaitForWindowActive(m_viewer));
    }

    // A focus move and the selection its field makes on entry run after the event.
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    // Gives a field the focus as a click would.
    static void enter(QWidget *field)
    {
        QApplication::setActiveWindow(field->window());
        field->setFocus(Qt::MouseFocusReason);
        settle();
    }
    static void key(QWidget *w, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(w, k, mods);
        settle();
    }
    static QWidget *focus() { return QApplication::focusWidget(); }
    // Types text, accented letters included, one key press per character.
    static void type(QWidget *w, const QString &text)
    {
        for (QChar ch : text) {
            if (ch.unicode() < 128)
                QTest::keyClick(w, char(ch.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
        QCoreApplication::processEvents();
    }

    // F12 in the viewer; the topic maintenance window it shows.
    velonix::HelpEntryEditor *openCada()
    {
        key(m_viewer->A1, Qt::Key_F12);
        velonix::HelpEntryEditor *cada = m_viewer->cada();
        if (cada)
            QApplication::setActiveWindow(cada);
        return cada;
    }

    template <typename T> static T *child(QWidget *window, const QString &name)
    {
        T *w = window->findChild<T *>(name);
        if (!w)
            qWarning("no control %s", qPrintable(name));
        return w;
    }
    static QLineEdit *titleOf(QWidget *editor) { return child<QLineEdit>(editor, QStringLiteral("A1")); }
    static QPlainTextEdit *textOf(QWidget *editor)
    {
        return child<QPlainTextEdit>(editor, QStringLiteral("A2"));
    }
    static velonix::FlexGrid *listOf(QWidget *editor)
    {
        return child<velonix::FlexGrid>(editor, QStringLiteral("Grid1"));
    }
    static QStringList listed(QWidget *editor)
    {
        QStringList out;
        velonix::FlexGrid *grid = listOf(editor);
        for (int r = 0; r < grid->rows(); ++r)
            out << grid->textMatrix(r, 0);
        return out;
    }

    static void save(QWidget *editor)
    {
        QTest::mouseClick(child<QPushButton>(editor, QStringLiteral("Command13")), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // A double-click on the row of the list that shows the title.
    static void takeOut(QWidget *editor, const QString &title)
    {
        velonix::FlexGrid *grid = listOf(editor);
        const int row = int(listed(editor).indexOf(title));
        QVERIFY2(row >= 0, qPrintable(title));
        const QPoint at = grid->visualRect(grid->model()->index(row, 0)).center();
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }
    // Types a title and its text into a maintenance window.
    static void typeEntry(QWidget *editor, const QString &title, const QString &text)
    {
        enter(titleOf(editor));
        type(titleOf(editor), title);
        enter(textOf(editor));
        type(textOf(editor), text);
    }

    // Ctrl+V into a multi-line box while the clipboard holds no text.
    static void pasteNothing(QPlainTextEdit *box)
    {
        QApplication::clipboard()->clear();
        enter(box);
        box->moveCursor(QTextCursor::End);
        key(box, Qt::Key_V, Qt::ControlModifier);
    }

    WindowTestFixture m_fixture;
    QPointer<velonix::Ajuda> m_viewer;
};
