#pragma once

#include "database.h"
#include "registerdescription.h"
#include "registerrecord.h"
#include "rowchanges.h"

#include <functional>
#include <optional>
#include <utility>

namespace velonix {

// A query for a data-bound grid: its text and its bound values.
struct GridQuery
{
    QString sql;
    Params params;
};

struct SaveOutcome
{
    enum Result {
        Saved, // stored under the code asked for
        Renumbered, // the code asked for held another desk's row: stored under the next free code
        Full, // a new record and no free code left: nothing stored
    };
    Result result = Saved;
    QString code; // the code the row is stored under
    qint64 rowId = 0; // the stored row, the window's own from now on
};

// All SQL of the three registers. Each call opens the register's file, does its
// work and closes it again, so every call sees what other desks have stored.
class RegisterRepository
{
public:
    explicit RegisterRepository(const RegisterDescription &description);

    // Codes are five digits with leading zeros; a register holds at most this many.
    static constexpr int largestCode = 99999;

    // The largest all-digit code read as a number, plus one ("00001" on an empty
    // table); empty when that would pass largestCode.
    QString nextCode() const;
    int rowCount() const;

    std::optional<RegisterRecord> find(const QString &code) const;
    // Deletes the row the window loaded, by its row id, never whatever now holds its
    // code; false when that row was already gone (nothing is deleted then).
    bool remove(qint64 rowId) const;

    // Navigation in code order. Each gives the code to load, or nothing to load.
    std::optional<QString> firstCode() const;
    std::optional<QString> lastCode() const;
    // The code before `code`; nothing when `code` is the first or not in the table.
    std::optional<QString> previousCode(const QString &code) const;
    // The code after `code`; nothing when it is the last; the first code when
    // `code` is not in the table (for instance deleted by another desk).
    std::optional<QString> nextCodeAfter(const QString &code) const;

    // The first row (in the order stored) whose telephone column (C8, C9 or C10)
    // equals the number, ignoring letter case; the row whose C3 holds the digits.
    std::optional<QString> codeByPhone(const QString &column, const QString &number) const;
    std::optional<QString> codeByTaxNumber(const QString &digits) const;
    // The first row (in the order stored) whose name C5 equals `name`, ignoring letter
    // case, accented letters too.
    std::optional<QString> codeByName(const QString &name) const;
    // At most `limit` names (C5, in name order) that begin with `prefix`, ignoring
    // letter case: what a list field offers while its user types, read through the
    // name key's index so that no window reads a register whole.
    QStringList namesStartingWith(const QString &prefix, int limit) const;

    // The search grid: every row in name order, or the rows whose column of the
    // search box matches the typed text followed by "*" (the old engine's patterns).
    GridQuery allByName() const;
    GridQuery search(const SearchBoxSpec &box, const QString &typed) const;
    // Runs a grid query here (for callers without a grid).
    RecordSet run(const GridQuery &query) const;
    // Rows added by another tool carry no search keys: writes them, so that every search
    // finds those rows too. Found through the keys' indexes, so it costs a few index
    // look-ups when there are none. The searches call it themselves; a grid calls it
    // before it runs a search query.
    // The keys are written a batch at a time; the fill's progress hears how many of the
    // rows without keys are done after each batch (first with none done, last with all):
    // by default a progress window where the fill takes more than a moment. Past
    // manyMissingKeys rows (an import) the fill is one transaction that builds the key
    // indexes again at its end; below, each batch is a transaction of its own.
    void fillMissingSearchKeys() const;
    static constexpr qint64 manyMissingKeys = 20000;
    using FillProgress = std::function<void(qint64 done, qint64 total)>;
    void setFillProgress(FillProgress progress) { m_fillProgress = std::move(progress); }

    // Stores the record under `code` in one transaction. `ownRowId` is the row the
    // window loaded or stored before (0 for none): only that row is ever altered.
    // When `code` holds another row, the record takes the next free code instead.
    // With `loaded` (the own row as stored and as the window showed it when it loaded
    // or last stored it) the own row gets only the columns changed since, so that
    // another desk's change to other columns survives (see updateShownColumns); the
    // user's name and the columns fixed on save are written at every save. Without it
    // every column is written.
    SaveOutcome save(const RegisterRecord &record, const QString &code, qint64 ownRowId,
        const std::optional<LoadedRecord<RegisterRecord>> &loaded = std::nullopt) const;

    const RegisterDescription &description() const { return m_d; }

private:
    Database open() const;
    QString nextCode(const Database &db) const;
    QString gridColumns() const;
    // The columns a save writes and their texts, search keys included.
    FieldValues storedColumns(const RegisterRecord &record) const;
    void ensureAccentedNameIndex(const Database &db) const;
    // The range of a key column (K5 or K6) that holds every row whose text begins with
    // `folded`, accents counting: the whole range of the text without accents, or for
    // the name one bounded by the first and last match. Read when the search is made: a
    // row another desk adds later outside the bounds is listed at the next keystroke.
    std::pair<QString, QString> keyBounds(const QString &keyColumn, const QString &folded) const;
    // How much of a match the bounds take, at most: each character costs a look-up.
    static constexpr qsizetype maxBoundLength = 24;

    const RegisterDescription &m_d;
    FillProgress m_fillProgress;
};

// Writes a courier's position into the first courier row (in the order stored)
// whose C4 is the name; no row changes when no courier has it.
void setCourierPosition(const QString &courierName, const QString &position);
// The same on the caller's open write transaction, M1.Mdb attached to `db` as `alias`
// (the order save: the position changes with the order's postings or not at all).
void setCourierPosition(const Database &db, const QString &alias, const QString &courierName,
                        const QString &position);

// The key the repository keeps beside a searched text: letter case folded, the
// letters without accents first and the folded text after them, so that the
// key's plain order is dictionary order and an index serves prefix searches.
QString registerSearchKey(const QString &text);

} // namespace velonix
