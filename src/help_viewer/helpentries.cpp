#include "helpentries.h"

#include "database.h"
#include "textorder.h"

#include <algorithm>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace velonix {

const QString HelpEntries::FileName = u"ajuda.mdb"_s;

namespace {

QString tableName(HelpTable table)
{
    return table == HelpTable::Topics ? u"topico"_s : u"faq"_s;
}

// "column equals :t ignoring case" for a query. The length test comes first: folding
// letter case keeps every character one character, so only texts of the typed length
// can match, and the costly comparison runs on those alone (a look-up over thousands
// of texts has no index to use). Lengths count characters, as SQLite's length() does.
QString equalsTitle(const QString &column)
{
    return u"length(%1) = :n AND %1 = :t COLLATE VX"_s.arg(column);
}

Params titleParams(const QString &title)
{
    return { { u":n"_s, qsizetype(title.toUcs4().size()) }, { u":t"_s, title } };
}

// The row identity of the first row (in the order written) whose column equals the
// text, or 0 when there is none. Delivered data may hold a missing value, which
// counts as empty text, as the lists show it.
qint64 firstRow(const Database &db, const QString &table, const QString &column,
    const QString &text)
{
    const QString id = db.scalar(u"SELECT rowid FROM %1 WHERE %2 ORDER BY rowid LIMIT 1"_s.arg(
                                     table, equalsTitle(u"coalesce(%1, '')"_s.arg(column))),
        titleParams(text));
    return id.isEmpty() ? 0 : id.toLongLong();
}

void addTitleIfMissing(const Database &db, const QString &table, const QString &title)
{
    if (firstRow(db, table, u"a1"_s, title) == 0)
        db.exec(u"INSERT INTO %1 (a1) VALUES (:t)"_s.arg(table), { { u":t"_s, title } });
}

} // namespace

QStringList HelpEntries::titles(HelpTable table)
{
    Database db(FileName);
    const RecordSet rows
        = db.query(u"SELECT a1 FROM %1 ORDER BY rowid"_s.arg(tableName(table)));
    // Sorted here with each title's collation key made once: under the query's
    // collation every comparison would fold and collate both texts again, which
    // takes most of the viewer's start at a few thousand titles.
    std::vector<std::pair<TextKey, QString>> keyed;
    keyed.reserve(size_t(rows.recordCount()));
    for (int row = 0; row < rows.recordCount(); ++row) {
        const QString title = rows.text(row, u"a1"_s);
        keyed.emplace_back(TextKey(title), title);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
        [](const auto &a, const auto &b) { return a.first.compare(b.first) < 0; });
    QStringList out;
    out.reserve(qsizetype(keyed.size()));
    for (const auto &entry : keyed)
        out << entry.second;
    return out;
}

std::optional<QString> HelpEntries::text(const QString &title)
{
    // No entry is stored without a title, so an empty one finds nothing.
    if (title.isEmpty())
        return std::nullopt;
    Database db(FileName);
    const RecordSet rows = db.query(
        u"SELECT a1 FROM conteudo WHERE %1 ORDER BY rowid LIMIT 1"_s.arg(equalsTitle(u"ID"_s)),
        titleParams(title));
    if (rows.isEmpty())
        return std::nullopt;
    return rows.text(0, u"a1"_s);
}

HelpEntries::SaveResult HelpEntries::save(HelpTable table, const QString &title,
    const QString &text)
{
    Database db(FileName);
    Transaction tx(db);
    addTitleIfMissing(db, tableName(table), title);
    SaveResult result = SaveResult::TextExists;
    if (firstRow(db, u"conteudo"_s, u"ID"_s, title) == 0) {
        db.exec(u"INSERT INTO conteudo (ID, a1) VALUES (:id, :t)"_s,
            { { u":id"_s, title }, { u":t"_s, text } });
        result = SaveResult::Stored;
    }
    tx.commit();
    return result;
}

std::optional<TakenOutEntry> HelpEntries::takeOut(HelpTable table, const QString &title)
{
    const QString name = tableName(table);
    Database db(FileName);
    Transaction tx(db);
    const qint64 titleRow = firstRow(db, name, u"a1"_s, title);
    if (titleRow == 0)
        return std::nullopt;
    TakenOutEntry entry;
    entry.table = table;
    entry.title = db.scalar(
        u"SELECT a1 FROM %1 WHERE rowid = :r"_s.arg(name), { { u":r"_s, titleRow } });
    db.exec(u"DELETE FROM %1 WHERE rowid = :r"_s.arg(name), { { u":r"_s, titleRow } });
    if (const qint64 textRow = firstRow(db, u"conteudo"_s, u"ID"_s, title); textRow != 0) {
        entry.text = db.scalar(
            u"SELECT a1 FROM conteudo WHERE rowid = :r"_s, { { u":r"_s, textRow } });
        db.exec(u"DELETE FROM conteudo WHERE rowid = :r"_s, { { u":r"_s, textRow } });
    }
    tx.commit();
    return entry;
}

void HelpEntries::putBack(const TakenOutEntry &entry)
{
    Database db(FileName);
    Transaction tx(db);
    addTitleIfMissing(db, tableName(entry.table), entry.title);
    if (entry.text && firstRow(db, u"conteudo"_s, u"ID"_s, entry.title) == 0)
        db.exec(u"INSERT INTO conteudo (ID, a1) VALUES (:id, :t)"_s,
            { { u":id"_s, entry.title }, { u":t"_s, *entry.text } });
    tx.commit();
}

} // namespace velonix
