#include "agendabook.h"

#include "database.h"
#include "numbering.h"
#include "rowchanges.h"

using namespace Qt::StringLiterals;

namespace velonix {

namespace {

const QString kFile = u"AGENDA.Mdb"_s;
// ID must stay first, because entryOf() reads it by position and the other columns by name.
const QString kColumns = u"ID, CODIGO, A1, A2, A3, A4, A5, OB"_s;
// Served by the index on the same expression.
const QString kNumber = numericCodeExpression(u"CODIGO"_s);
// "yyyy-mm-dd" as dd/mm/yyyy, inside the statement, so that a list is one query.
const QString kDayFirst = u"substr(A1, 9, 2) || '/' || substr(A1, 6, 2) || '/' || substr(A1, 1, 4)"_s;

QString iso(const QDate &d)
{
    // An invalid day becomes an empty text, which entryOf() reads back as an invalid day, so an
    // appointment without a day survives loading and saving unchanged.
    return d.isValid() ? d.toString(u"yyyy-MM-dd"_s) : u""_s;
}

AgendaEntry entryOf(const RecordSet &rs, int row)
{
    AgendaEntry e;
    e.id = rs.rows().at(row).at(0).toLongLong();
    e.CODIGO = rs.text(row, u"CODIGO"_s);
    e.A1 = QDate::fromString(rs.text(row, u"A1"_s), u"yyyy-MM-dd"_s);
    e.A2 = rs.text(row, u"A2"_s);
    e.A3 = rs.text(row, u"A3"_s);
    e.A4 = rs.text(row, u"A4"_s);
    e.A5 = rs.text(row, u"A5"_s);
    e.OB = rs.text(row, u"OB"_s);
    return e;
}

// An empty field is written as an empty text, never as a missing value (a null
// QString would bind as NULL).
QString stored(const QString &text)
{
    return text.isNull() ? u""_s : text;
}

// Both the loaded and the current entry pass through here before they are compared, so a null and
// an empty text count as equal. ID and CODIGO are left out: an update does not change an
// appointment's identity or code.
FieldValues fieldsOf(const AgendaEntry &e)
{
    return { { u"A1"_s, iso(e.A1) }, { u"A2"_s, stored(e.A2) }, { u"A3"_s, stored(e.A3) },
        { u"A4"_s, stored(e.A4) }, { u"A5"_s, stored(e.A5) }, { u"OB"_s, stored(e.OB) } };
}

// Inserts under `code`, or under the next number when it is empty.
QString insertNew(const Database &db, const AgendaEntry &e, QString code = QString())
{
    if (code.isEmpty())
        code = nextNumericCode(db, { u"AGENDA"_s, u"CODIGO"_s, 7 });
    db.exec(u"INSERT INTO AGENDA (CODIGO, A1, A2, A3, A4, A5, OB) "
            u"VALUES (:c, :a1, :a2, :a3, :a4, :a5, :ob)"_s,
        { { u":c"_s, code }, { u":a1"_s, iso(e.A1) }, { u":a2"_s, stored(e.A2) },
            { u":a3"_s, stored(e.A3) }, { u":a4"_s, stored(e.A4) }, { u":a5"_s, stored(e.A5) },
            { u":ob"_s, stored(e.OB) } });
    return code;
}

QStringList texts(const RecordSet &rs)
{
    QStringList out;
    out.reserve(rs.recordCount());
    for (const auto &row : rs.rows())
        out << row.at(0).toString();
    return out;
}

// The lists by time of day, and one time's by day: served by AGENDA_A2_A1 (A2, A1, and the
// row identity every index ends in), both the page starts and the walk from one to the next.
const QVector<SortKey> kByTime { { u"A2"_s }, { u"A1"_s }, { u"ID"_s } };
const QString kByTimeSql = u"A2, A1, ID"_s;

// Above this many rows a search is read in the time index's order, its period a filter:
// a page then walks a share of the index as large as the period's share of the book, and
// never sorts. Below it the period's own rows, found by the day index, are sorted for each
// page, which costs less than looking for them among the whole book's.
constexpr int kSortedSearchRows = 2000;

// `byTimeIndex`: the period a filter (+A1) so that the time index is the way in.
QString searchWhere(const QString &group, bool byTimeIndex = false)
{
    // Exact comparison on purpose: the search finds the group as typed, case included.
    // The bound on the row identity is a filter (+ID), never the way in.
    const QString period = byTimeIndex ? u"+A1 BETWEEN :d1 AND :d2"_s : u"A1 BETWEEN :d1 AND :d2"_s;
    return u"AGENDA WHERE %1 AND +ID <= :top%2"_s.arg(period, group.isEmpty() ? u""_s : u" AND A3 = :g"_s);
}

Params searchParams(const QDate &first, const QDate &last, const QString &group, qint64 upToRow)
{
    Params p { { u":d1"_s, iso(first) }, { u":d2"_s, iso(last) }, { u":top"_s, upToRow } };
    if (!group.isEmpty())
        p.append({ u":g"_s, group });
    return p;
}

// Shared by the grid, the empty list and the report, so their texts agree. It must stay below
// kDayFirst, since constants in a file are initialized from top to bottom. Joining a NULL with ||
// gives NULL, which is one reason why stored() writes empty texts.
const QString kSearchText = u"'=> ' || %1 || ' - ' || A2 || ' - ' || A5"_s.arg(kDayFirst);

} // namespace

Database AgendaBook::db()
{
    return Database(kFile);
}

std::optional<AgendaEntry> AgendaBook::one(const QString &sqlAfterFrom, const Params &params) const
{
    const RecordSet rs = db().query(u"SELECT %1 FROM AGENDA %2"_s.arg(kColumns, sqlAfterFrom), params);
    if (rs.isEmpty())
        return std::nullopt;
    return entryOf(rs, 0);
}

int AgendaBook::count() const
{
    return db().scalar(u"SELECT n FROM AGENDA_TOTAL LIMIT 1"_s).toInt();
}

PagedQuery AgendaBook::dayQuery(const QDate &day)
{
    // ID settles equal times, so rows keep a fixed order from one page to the next.
    return { kFile, QString(), { u"A2"_s, u"A4"_s, u"A5"_s, u"CODIGO"_s }, u"AGENDA WHERE A1 = :d"_s,
        { { u":d"_s, iso(day) } }, { { u"A2"_s }, { u"ID"_s } } };
}

PagedQuery AgendaBook::allQuery()
{
    return { kFile, QString(), { u"A2"_s, u"A4"_s, u"A5"_s, u"CODIGO"_s }, u"AGENDA"_s, {}, kByTime };
}

void AgendaBook::addMissingIndexes()
{
    try {
        Database db = AgendaBook::db();
        if (db.hasIndex(u"AGENDA_A2_A1"_s))
            return;
        // Another desk opening the agenda at the same moment waits, then finds it made.
        Transaction tx(db);
        db.exec(u"CREATE INDEX IF NOT EXISTS AGENDA_A2_A1 ON AGENDA (A2, A1)"_s);
        db.exec(u"DROP INDEX IF EXISTS AGENDA_A2"_s);
        tx.commit();
    } catch (const DbError &) {
    }
}

PagedQuery AgendaBook::dayAheadQuery(const QDate &day)
{
    return { kFile, QString(), { u"'=> ' || A2 || ' - ' || A5"_s }, u"AGENDA WHERE A1 = :d"_s,
        { { u":d"_s, iso(day) } }, { { u"A2"_s }, { u"ID"_s } } };
}

PagedQuery AgendaBook::rangeQuery(const QDate &first, const QDate &last)
{
    // BETWEEN includes both end days. The day sorts before the time here, unlike in searchQuery(),
    // which sorts by time across all days.
    return { kFile, QString(), { u"'=> ' || %1 || ' - ' || A5"_s.arg(kDayFirst) },
        u"AGENDA WHERE A1 BETWEEN :d1 AND :d2"_s, { { u":d1"_s, iso(first) }, { u":d2"_s, iso(last) } },
        { { u"A1"_s }, { u"A2"_s }, { u"ID"_s } } };
}

int AgendaBook::rowsOf(const PagedQuery &query) const
{
    // Only the condition and its values are used; columns and order do not affect a count. The
    // query must be one on AGENDA.Mdb, since it runs on this book's own connection.
    return db().scalar(u"SELECT count(*) FROM "_s + query.from, query.params).toInt();
}

qint64 AgendaBook::lastRowId() const
{
    return db().scalar(u"SELECT max(ID) FROM AGENDA"_s).toLongLong();
}

PagedQuery AgendaBook::searchQuery(const QDate &first, const QDate &last, const QString &group,
    qint64 upToRow, int rows)
{
    return { kFile, QString(), { kSearchText }, searchWhere(group, rows > kSortedSearchRows),
        searchParams(first, last, group, upToRow), kByTime };
}

int AgendaBook::searchCount(const QDate &first, const QDate &last, const QString &group, qint64 upToRow) const
{
    return db().scalar(u"SELECT count(*) FROM "_s + searchWhere(group), searchParams(first, last, group, upToRow))
        .toInt();
}

PagedQuery AgendaBook::emptySearchQuery()
{
    return { kFile, QString(), { kSearchText }, u"AGENDA WHERE 0"_s, {}, kByTime };
}

QStringList AgendaBook::searchRows(const QDate &first, const QDate &last, const QString &group,
    qint64 upToRow) const
{
    return texts(db().query(u"SELECT %1 FROM %2 ORDER BY %3"_s.arg(kSearchText, searchWhere(group), kByTimeSql),
        searchParams(first, last, group, upToRow)));
}

std::optional<AgendaEntry> AgendaBook::byCode(const QString &code) const
{
    return one(u"WHERE CODIGO = :c"_s, { { u":c"_s, code } });
}

std::optional<AgendaEntry> AgendaBook::first() const
{
    // Ordered by number, not by text: as text, code 10 would come before code 9.
    return one(u"ORDER BY %1 LIMIT 1"_s.arg(kNumber));
}

std::optional<AgendaEntry> AgendaBook::last() const
{
    return one(u"ORDER BY %1 DESC LIMIT 1"_s.arg(kNumber));
}

std::optional<AgendaEntry> AgendaBook::next(const QString &code) const
{
    // The code itself and the one after it, in one seek on the numeric index.
    const RecordSet rs = db().query(u"SELECT %1 FROM AGENDA WHERE %2 >= :n ORDER BY %2 LIMIT 2"_s.arg(
                                      kColumns, kNumber),
        { { u":n"_s, code.toLongLong() } });
    // With codes 3, 5 and 8 stored, next of 5 reads 5 and 8 and gives 8. Next of 4 reads 5 first,
    // sees that it is not 4, and gives 3, the first. An empty code counts as 0 and also leads to
    // the first.
    if (rs.isEmpty() || rs.text(0, u"CODIGO"_s) != code)
        return first();
    if (rs.recordCount() < 2)
        return std::nullopt;
    return entryOf(rs, 1);
}

std::optional<AgendaEntry> AgendaBook::previous(const QString &code) const
{
    const RecordSet rs = db().query(
        u"SELECT %1 FROM AGENDA WHERE %2 <= :n ORDER BY %2 DESC LIMIT 2"_s.arg(kColumns, kNumber),
        { { u":n"_s, code.toLongLong() } });
    // With codes 3, 5 and 8, previous of 5 reads 5 and 3 and gives 3. Previous of 3 finds one row
    // only, and previous of 4 meets 3 where it expects 4, so both give nothing.
    if (rs.recordCount() < 2 || rs.text(0, u"CODIGO"_s) != code)
        return std::nullopt;
    return entryOf(rs, 1);
}

AgendaSaveResult AgendaBook::save(const AgendaEntry &now, const std::optional<AgendaEntry> &loaded) const
{
    Database db = this->db();
    Transaction tx(db);
    AgendaSaveResult result;
    if (loaded && loaded->id > 0
        && updateChangedColumns(db, u"AGENDA"_s, u"ID"_s, loaded->id, fieldsOf(*loaded), fieldsOf(now))) {
        result.code = loaded->CODIGO;
    } else {
        // A code that was stored once and is no longer there: added again, under that code
        // while it is free. The look is made inside the write, so no other desk's row can
        // take the code between the look and the insert.
        const QString wanted = loaded ? loaded->CODIGO : now.CODIGO;
        result.storedAnew = !wanted.isEmpty();
        const bool free = !wanted.isEmpty()
            && db.scalar(u"SELECT 1 FROM AGENDA WHERE CODIGO = :c"_s, { { u":c"_s, wanted } }).isEmpty();
        result.code = insertNew(db, now, free ? wanted : QString());
    }
    tx.commit();
    return result;
}

bool AgendaBook::remove(qint64 id) const
{
    return db().exec(u"DELETE FROM AGENDA WHERE ID = :id"_s, { { u":id"_s, id } }) > 0;
}

QString AgendaBook::dayNotice(const QString &ddmm)
{
    // A separate file, opened for this call alone and released on return, so no AgendaBook is
    // needed.
    Database db(u"AGE4.mdb"_s);
    return db.scalar(u"SELECT a2 FROM AGE WHERE A1 = :k ORDER BY rowid LIMIT 1"_s, { { u":k"_s, ddmm } });
}

} // namespace velonix
