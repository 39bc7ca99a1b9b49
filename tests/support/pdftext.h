/*
 * Runs pdftotext and pdfinfo as child processes and parses their standard output, so both tools
 * must be on the search path.
 */
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// What a PDF the reports wrote holds, read through poppler's tools.
inline QString pdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), path, QStringLiteral("-") });
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline int pdfPages(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), { path });
    p.waitForFinished();
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n');
    for (const QString &line : lines) {
        if (line.startsWith(u"Pages:"))
            return line.mid(6).trimmed().toInt();
    }
    // Reached when no "Pages:" line was printed, for instance because the tool did not start.
    return -1;
}
