#pragma once

#include "programfolder.h"

#include <QTemporaryDir>
#include <QtTest>

// A fresh, empty program folder for one test: $VELONIX_HOME points into it while
// the object lives. setUp() runs the first-start set-up in it.
class TestFolder
{
public:
    TestFolder()
    {
        QVERIFY2(m_dir.isValid(), "temporary folder");
        m_path = m_dir.filePath(QStringLiteral("home"));
        qputenv("VELONIX_HOME", m_path.toLocal8Bit());
    }
    ~TestFolder() { qunsetenv("VELONIX_HOME"); }

    void setUp() { velonix::setUpProgramFolder(); }
    QString path() const { return m_path; }
    QString file(const QString &name) const { return m_path + u'/' + name; }

private:
    QTemporaryDir m_dir;
    QString m_path;
};
