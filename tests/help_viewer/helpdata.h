#pragma once

#include "database.h"

#include <QStringList>

#include <initializer_list>
#include <utility>

// Rows of ajuda.mdb written and read straight, as delivered data or another desk
// would have them.
namespace helpdata {

inline void addTitles(const QString &table, const QStringList &titles)
{
    velonix::Database db(QStringLiteral("ajuda.mdb"));
    for (const QString &t : titles)
        db.exec(QStringLiteral("INSERT INTO %1 (a1) VALUES (:t)").arg(table),
            { { QStringLiteral(":t"), t } });
}

inline void addTexts(std::initializer_list<std::pair<QString, QString>> texts)
{
    velonix::Database db(QStringLiteral("ajuda.mdb"));
    for (const auto &[id, text] : texts)
        db.exec(QStringLiteral("INSERT INTO conteudo (ID, a1) VALUES (:id, :t)"),
            { { QStringLiteral(":id"), id }, { QStringLiteral(":t"), text } });
}

// A topic with its text.
inline void addTopic(const QString &title, const QString &text)
{
    addTitles(QStringLiteral("topico"), { title });
    addTexts({ { title, text } });
}

// One column of a table in the order written.
inline QStringList column(const QString &table, const QString &column)
{
    const velonix::RecordSet rows = velonix::Database(QStringLiteral("ajuda.mdb"))
                                        .query(QStringLiteral("SELECT coalesce(%2, '<nulo>') AS v FROM %1 ORDER BY rowid")
                                                .arg(table, column));
    QStringList out;
    for (int r = 0; r < rows.recordCount(); ++r)
        out << rows.text(r, QStringLiteral("v"));
    return out;
}

// conteudo as "ID=text" in the order written.
inline QStringList texts()
{
    const velonix::RecordSet rows = velonix::Database(QStringLiteral("ajuda.mdb"))
                                        .query(QStringLiteral("SELECT ID, a1 FROM conteudo ORDER BY rowid"));
    QStringList out;
    for (int r = 0; r < rows.recordCount(); ++r)
        out << rows.text(r, QStringLiteral("ID")) + u'=' + rows.text(r, QStringLiteral("a1"));
    return out;
}

} // namespace helpdata
