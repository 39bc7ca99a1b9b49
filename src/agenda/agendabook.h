#pragma once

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

// Every statement on the appointment book and the day notices. Each call opens the
// file, works and closes it; values are bound, never pasted into the SQL.
namespace AgendaBook {

// The number of appointments (kept by the file itself, so no count of the table).
int count();

// A day's rows for the day grid: time, position, event, code, in time order.
PagedQuery dayQuery(const QDate &day);
// Every appointment, whatever its day, in time-of-day order.
PagedQuery allQuery();

// Look-ahead lists: "=> 09:30 - Reunião" for one day in time order, and
// "=> 27/12/2026 - Reunião" for a range of days in day order.
QStringList dayList(const QDate &day);
QStringList rangeList(const QDate &first, const QDate &last);

// The period search: one text per appointment of the period ("=> 21/12/2026 - 09:30 -
// Reunião"), in time-of-day order; with a group, only the appointments whose group is
// exactly that text (letter case included).
PagedQuery searchQuery(const QDate &first, const QDate &last, const QString &group = QString());
// The same list with no rows, for the list's header before any search.
PagedQuery emptySearchQuery();
// All rows of that query, as the report prints them.
QStringList searchRows(const QDate &first, const QDate &last, const QString &group = QString());

std::optional<AgendaEntry> byCode(const QString &code);
std::optional<AgendaEntry> first();
std::optional<AgendaEntry> last();
// The neighbours in numeric code order. next() of a code no longer stored gives the
// first appointment; previous() of one gives nothing; either end gives nothing.
std::optional<AgendaEntry> next(const QString &code);
std::optional<AgendaEntry> previous(const QString &code);

// A new appointment (no `loaded`) is numbered and inserted in one write transaction,
// so two desks never take one code. A loaded one writes only the fields changed since
// `loaded` into the row loaded; when another desk has deleted that row meanwhile, the
// appointment is inserted again under a fresh code.
AgendaSaveResult save(const AgendaEntry &now, const std::optional<AgendaEntry> &loaded);
// Deletes the row with this identity; false when it is no longer there.
bool remove(qint64 id);

// The first notice of AGE4.mdb for a day and month ("2512"); empty when none.
QString dayNotice(const QString &ddmm);

} // namespace AgendaBook

} // namespace velonix
