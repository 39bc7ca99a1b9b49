#pragma once

#include "database.h"
#include "pagedquery.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace velonix {

// One appointment (table AGENDA of AGENDA.Mdb). `id` is the row identity, 0 for an
// appointment not yet stored.
struct AgendaEntry
{
    qint64 id = 0;
    QString CODIGO;
    QDate A1; // the day
    QString A2; // time, as typed or picked ("09:30")
    QString A3; // group
    QString A4; // position
    QString A5; // event
    QString OB; // comments
};

// What a save did: the code the appointment is stored under, and whether a loaded
// appointment had been deleted at another desk and was stored anew under that code.
struct AgendaSaveResult
{
    QString code;
    bool storedAnew = false;
};

// Every statement on the appointment book and the day notices; values are bound,
// never pasted into the SQL. Each call goes through the data layer's checked handle of
// AGENDA.Mdb (kept open, its statements prepared once, the file's identity checked before
// each use), so a file deleted, replaced or made read-only while a window is open is
// seen by the next call. No statement stays open between calls.
class AgendaBook
{
public:
    // The number of appointments (kept by the file itself, so no count of the table).
    int count() const;

    // Files set up by an earlier version lack the index that serves the lists by time of
    // day: it is added (and the one it replaces dropped) at the window's opening. A file
    // that cannot be written keeps its lists, only slower. Throws DbError.
    static void addMissingIndexes();

    // A day's rows for the day grid: time, position, event, code, in time order.
    static PagedQuery dayQuery(const QDate &day);
    // Every appointment, whatever its day, in time-of-day order (one time's by day).
    static PagedQuery allQuery();

    // Look-ahead lists: "=> 09:30 - Reunião" for one day in time order, and
    // "=> 27/12/2026 - Reunião" for a range of days in day order (one day's in time
    // order), one text per row, read a page at a time: a month ahead can hold thousands.
    static PagedQuery dayAheadQuery(const QDate &day);
    static PagedQuery rangeQuery(const QDate &first, const QDate &last);
    // The number of rows of one of these lists, for its header; a count of the index
    // alone, without reading the rows.
    int rowsOf(const PagedQuery &query) const;

    // The highest row identity stored (0 for none): a list bounded by it keeps to the rows
    // there were when it was listed, whatever other desks add later.
    qint64 lastRowId() const;
    // The period search: one text per appointment of the period ("=> 21/12/2026 - 09:30 -
    // Reunião"), in time-of-day order (one time's by day); with a group, only the
    // appointments whose group is exactly that text (letter case included); only rows up
    // to `upToRow` (see lastRowId). `rows` is the list's count (searchCount): a long list
    // is read in the order of the time index, a short one sorted.
    static PagedQuery searchQuery(const QDate &first, const QDate &last, const QString &group,
        qint64 upToRow, int rows);
    int searchCount(const QDate &first, const QDate &last, const QString &group, qint64 upToRow) const;
    // The same list with no rows, for the list's header before any search.
    static PagedQuery emptySearchQuery();
    // All rows of that query, in its order, as the report prints them.
    QStringList searchRows(const QDate &first, const QDate &last, const QString &group,
        qint64 upToRow) const;

    std::optional<AgendaEntry> byCode(const QString &code) const;
    std::optional<AgendaEntry> first() const;
    std::optional<AgendaEntry> last() const;
    // The neighbours in numeric code order. next() of a code no longer stored gives the
    // first appointment; previous() of one gives nothing; either end gives nothing.
    std::optional<AgendaEntry> next(const QString &code) const;
    std::optional<AgendaEntry> previous(const QString &code) const;

    // `loaded` is the stored appointment the window shows (its row identity and values),
    // none when the window shows no stored one. A loaded one writes only the fields
    // changed since `loaded` into the row loaded. Otherwise the appointment is added: a new
    // one (no code) numbered in the write transaction, so two desks never take one code;
    // one whose code is no longer stored (deleted at another desk, before or after it was
    // loaded) under that code while no row holds it, else under a fresh one; never into
    // whatever row holds that code now.
    AgendaSaveResult save(const AgendaEntry &now, const std::optional<AgendaEntry> &loaded) const;
    // Deletes the row with this identity; false when it is no longer there.
    bool remove(qint64 id) const;

    // The first notice of AGE4.mdb for a day and month ("2512"); empty when none.
    static QString dayNotice(const QString &ddmm);

private:
    static Database db();
    std::optional<AgendaEntry> one(const QString &sqlAfterFrom, const Params &params = {}) const;
};

} // namespace velonix
