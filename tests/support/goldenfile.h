#pragma once

#include "reportlayout.h"

#include <QFile>
#include <QtTest>

// A laid-out report as text, page by page, for comparison with a reference file in
// tests/fixtures/reports. The footer's print date and time are left out so that the
// reference holds. VELONIX_WRITE_GOLDEN=1 writes the reference instead, to be read
// through before it is committed.
inline QString pageModel(const velonix::ReportDocument &doc)
{
    QString out;
    for (qsizetype p = 0; p < doc.pages.size(); ++p) {
        out += QStringLiteral("--- página %1\n").arg(p + 1);
        const QStringList lines = doc.pages.at(p).lines();
        for (const QString &line : lines) {
            if (!line.startsWith(u"Impresso em "))
                out += line + u'\n';
        }
    }
    return out;
}

inline bool matchesGolden(const velonix::ReportDocument &doc, const QString &name)
{
    const QString path = qEnvironmentVariable("VELONIX_FIXTURES") + QStringLiteral("/reports/") + name;
    const QString model = pageModel(doc);
    QFile file(path);
    if (qEnvironmentVariableIntValue("VELONIX_WRITE_GOLDEN") == 1) {
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        file.write(model.toUtf8());
        return true;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("no reference file %s", qPrintable(path));
        return false;
    }
    const QString expected = QString::fromUtf8(file.readAll());
    if (expected == model)
        return true;
    const QStringList want = expected.split(u'\n');
    const QStringList got = model.split(u'\n');
    for (qsizetype i = 0; i < std::max(want.size(), got.size()); ++i) {
        if (want.value(i) != got.value(i)) {
            qWarning("%s line %d:\n  expected: %s\n  laid out: %s", qPrintable(name), int(i + 1),
                     qPrintable(want.value(i)), qPrintable(got.value(i)));
            break;
        }
    }
    return false;
}
