#pragma once

#include "database.h"
#include "pagedquery.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>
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
// never pasted into the SQL. The book keeps its connection to AGENDA.Mdb from its first
// use for as long as it lives (a window's lifetime): opening a file costs more than
// most of these statements. No statement stays open between calls.
class AgendaBook
{
public:
    AgendaBook();
    ~AgendaBook();
    AgendaBook(const AgendaBook &) = delete;
    AgendaBook &operator=(const AgendaBook &) = delete;

    // The number of appointments (kept by the file itself, so no count of the table).
    int count() const;

    // A day's rows for the day grid: time, position, event, code, in time order.
    static PagedQuery dayQuery(const QDate &day);
    // Every appointment, whatever its day, in time-of-day order.
    static PagedQuery allQuery();

    // Look-ahead lists: "=> 09:30 - Reunião" for one day in time order, and
    // "=> 27/12/2026 - Reunião" for a range of days in day order (one day's in time
    // order), one text per row, read a page at a time: a month ahead can hold thousands.
    static PagedQuery dayAheadQuery(const QDate &day);
    static PagedQuery rangeQuery(const QDate &first, const QDate &last);
    // The number of rows of one of these lists, for its header; a count of the index
    // alone, without reading the rows.
    int rowsOf(const PagedQuery &query) const;

    // The period search: one text per appointment of the period ("=> 21/12/2026 - 09:30 -
    // Reunião"), in time-of-day order; with a group, only the appointments whose group is
    // exactly that text (letter case included).
    static PagedQuery searchQuery(const QDate &first, const QDate &last, const QString &group = QString());
    // The same list with no rows, for the list's header before any search.
    static PagedQuery emptySearchQuery();
    // All rows of that query, as the report prints them.
    QStringList searchRows(const QDate &first, const QDate &last, const QString &group = QString()) const;

    std::optional<AgendaEntry> byCode(const QString &code) const;
    std::optional<AgendaEntry> first() const;
    std::optional<AgendaEntry> last() const;
    // The neighbours in numeric code order. next() of a code no longer stored gives the
    // first appointment; previous() of one gives nothing; either end gives nothing.
    std::optional<AgendaEntry> next(const QString &code) const;
    std::optional<AgendaEntry> previous(const QString &code) const;

    // A new appointment (no `loaded`) is numbered and inserted in one write transaction,
    // so two desks never take one code. A loaded one writes only the fields changed since
    // `loaded` into the row loaded; when another desk has deleted that row meanwhile, the
    // appointment is inserted again under a fresh code.
    AgendaSaveResult save(const AgendaEntry &now, const std::optional<AgendaEntry> &loaded) const;
    // Deletes the row with this identity; false when it is no longer there.
    bool remove(qint64 id) const;

    // The first notice of AGE4.mdb for a day and month ("2512"); empty when none.
    static QString dayNotice(const QString &ddmm);

private:
    Database &db() const;
    std::optional<AgendaEntry> one(const QString &sqlAfterFrom, const Params &params = {}) const;

    mutable std::unique_ptr<Database> m_db;
};

} // namespace velonix
