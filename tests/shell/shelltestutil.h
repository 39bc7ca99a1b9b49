#pragma once

#include "employeerecord.h"
#include "moduleright.h"

#include <QApplication>
#include <QtTest>

// Small helpers shared by the window tests of the shell.
namespace shelltest {

// Adds a user with exactly these rights rows; returns the user's code.
inline qint64 addUserWithRights(
    const QString &name, const QString &password, const QVector<velonix::ModuleRight> &rights)
{
    velonix::EmployeeRecord e;
    e.x1 = name;
    const velonix::EmployeeSaveResult saved = velonix::saveEmployee(e, password, rights);
    if (saved.outcome != velonix::EmployeeSaveResult::Saved)
        qFatal("user not saved");
    return saved.cd;
}

// Adds a user with the given modules granted ("Sim"), everything else "Não".
inline qint64 addUser(const QString &name, const QString &password, const QStringList &granted = {})
{
    QVector<velonix::ModuleRight> rights = velonix::newUserRights();
    for (velonix::ModuleRight &r : rights) {
        if (granted.contains(r.module))
            r.access = velonix::AccessYes;
    }
    return addUserWithRights(name, password, rights);
}

// Makes the window the active one, so that focus changes happen as on screen.
inline bool activate(QWidget *window)
{
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

} // namespace shelltest
