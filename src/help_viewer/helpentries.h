#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace velonix {

// The title tables of ajuda.mdb: the topics the viewer lists and the frequently
// asked questions. Both keep their texts in the shared table conteudo.
enum class HelpTable { Topics, Faq };

// What a take-out removed from the file, so that it can be put back as it was.
struct TakenOutEntry
{
    HelpTable table = HelpTable::Topics;
    QString title;
    // Absent when the title had no text row.
    std::optional<QString> text;
};

// Every read and write of the help data (ajuda.mdb). Titles and texts are matched
// by equal text, ignoring letter case (accented letters too); when several rows
// carry the same text the first one written is used. Each call opens the file,
// works and closes it; a failure throws DbError naming the file.
class HelpEntries
{
public:
    static const QString FileName; // "ajuda.mdb"

    // Every title of the table in ascending order (a missing value as empty text).
    static QStringList titles(HelpTable table);

    // The text stored for a title or question; nothing when it has none.
    static std::optional<QString> text(const QString &title);

    enum class SaveResult {
        Stored, // the title is stored and its text with it
        TextExists, // the title is stored, but it already had a text, which stays
    };
    // Adds the title unless the table holds it, and the text unless the title already
    // has one, in one write transaction: of two desks saving one new title at once
    // the second finds it stored. The title must not be empty.
    static SaveResult save(HelpTable table, const QString &title, const QString &text);

    // Removes the first row holding the title and, with it, the first text of that
    // title, in one transaction, and gives what it removed. Nothing when the table no
    // longer holds the title (another desk took it out): then nothing is removed.
    static std::optional<TakenOutEntry> takeOut(HelpTable table, const QString &title);

    // Stores a taken-out entry again: its title and its text, each unless a row
    // with that text has been stored meanwhile.
    static void putBack(const TakenOutEntry &entry);
};

} // namespace velonix
