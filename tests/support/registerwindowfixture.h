#pragma once

#include "database.h"
#include "maskedbox.h"
#include "messages.h"
#include "registerform.h"
#include "registerrepository.h"
#include "session.h"
#include "testfolder.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include <initializer_list>
#include <memory>
#include <utility>

Q_DECLARE_METATYPE(velonix::RegisterKind)

// What the register window tests share: a fresh program folder with scripted
// messages, one register window driven through its real widgets, and rows stored
// straight through the repository. A test class derives from QObject and from this,
// and calls setUpFixture() from init() and tearDownFixture() from cleanup().
class RegisterWindowFixture
{
protected:
    void setUpFixture()
    {
        m_folder = std::make_unique<TestFolder>();
        m_folder->setUp();
        m_messages = std::make_unique<velonix::ScriptedMessages>();
        m_kind = velonix::RegisterKind::Client;
        velonix::Session::current().userName = QStringLiteral("MARTA");
    }

    void tearDownFixture()
    {
        delete m_window;
        m_messages.reset();
        m_folder.reset();
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
    }

    // A _data() column "kind" with one row per register, named after its window.
    static void kinds()
    {
        QTest::addColumn<velonix::RegisterKind>("kind");
        for (velonix::RegisterKind kind : { velonix::RegisterKind::Client,
                 velonix::RegisterKind::Supplier, velonix::RegisterKind::Courier })
            QTest::newRow(qPrintable(velonix::registerDescription(kind).objectName)) << kind;
    }

    void open(velonix::RegisterKind kind)
    {
        m_kind = kind;
        m_window = new velonix::RegisterForm(kind);
        m_window->show();
        QApplication::setActiveWindow(m_window);
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        QCoreApplication::processEvents();
    }

    template <typename T = QWidget> T *find(const QString &name) const
    {
        T *w = m_window->findChild<T *>(name);
        if (!w)
            qWarning("no control %s", qPrintable(name));
        return w;
    }
    velonix::MaskEdBox *box(const QString &name) const { return find<velonix::MaskEdBox>(name); }
    QLineEdit *edit(const QString &name) const { return find<QLineEdit>(name); }
    QComboBox *combo(const QString &name) const { return find<QComboBox>(name); }
    QString a1() const { return find<QLabel>(QStringLiteral("A1"))->text(); }
    QTabWidget *tabs() const { return find<QTabWidget>(QStringLiteral("SSTab1")); }
    QString focusName() const
    {
        QWidget *w = QApplication::focusWidget();
        if (w && qobject_cast<QComboBox *>(w->parentWidget()))
            w = w->parentWidget();
        return w ? w->objectName() : QString();
    }

    // Gives the field the focus as a click would, bringing its page forward first.
    void enter(QWidget *field)
    {
        for (int page = 0; page < tabs()->count(); ++page) {
            if (tabs()->widget(page)->isAncestorOf(field))
                tabs()->setCurrentIndex(page);
        }
        field->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
    }
    void type(const QString &name, const QString &text)
    {
        QWidget *field = find(name);
        enter(field);
        QTest::keyClicks(field, text);
    }
    void leave()
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    void click(const QString &name)
    {
        QTest::mouseClick(find<QPushButton>(name), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    void trigger(const QString &menuItem)
    {
        find<QAction>(menuItem)->trigger();
        QCoreApplication::processEvents();
    }

    velonix::RecordSet rows() const
    {
        return velonix::Database(velonix::registerDescription(m_kind).fileName)
            .query(QStringLiteral("SELECT * FROM B1 ORDER BY CODIGO"));
    }
    // A row of the current register, written as an earlier save would have.
    void store(std::initializer_list<std::pair<QString, QString>> values, const QString &code)
    {
        velonix::RegisterRecord r;
        for (const auto &[column, value] : values)
            r.setValue(column, value);
        velonix::RegisterRepository(velonix::registerDescription(m_kind)).save(r, code, 0);
    }

    std::unique_ptr<TestFolder> m_folder;
    std::unique_ptr<velonix::ScriptedMessages> m_messages;
    QPointer<velonix::RegisterForm> m_window;
    velonix::RegisterKind m_kind = velonix::RegisterKind::Client;
};
