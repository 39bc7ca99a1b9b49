/*
 * Reads and writes the head office row through one column table, which serves the SELECT, the
 * INSERT and the update alike, so their column order cannot drift apart. save() opens the file and
 * a transaction and leaves the writing to store(), which a caller with its own connection can also
 * use.
 */
#include "headofficerecord.h"

#include "database.h"
#include "datafiles.h"
#include "textcolumns.h"

using namespace Qt::StringLiterals;

namespace velonix {

namespace {

    // Table A1, described once: each column with the member that holds it.
    const TextColumns<HeadOfficeRecord> &columns()
    {
        // Built once, on first use, and shared by later calls.
        static const TextColumns<HeadOfficeRecord> cols {
            { u"e1"_s, &HeadOfficeRecord::e1 },
            { u"e2"_s, &HeadOfficeRecord::e2 },
            { u"e3"_s, &HeadOfficeRecord::e3 },
            { u"e4"_s, &HeadOfficeRecord::e4 },
            { u"e5"_s, &HeadOfficeRecord::e5 },
            { u"e6"_s, &HeadOfficeRecord::e6 },
            { u"e7"_s, &HeadOfficeRecord::e7 },
            { u"e8"_s, &HeadOfficeRecord::e8 },
            { u"e9"_s, &HeadOfficeRecord::e9 },
        };
        return cols;
    }

} // namespace

HeadOfficeRecord HeadOfficeRecord::load()
{
    Database db(u"A1.Mdb"_s, databasePassword(DbPassword::Common));
    const RecordSet rs
        = db.query(u"SELECT %1 FROM A1 ORDER BY rowid LIMIT 1"_s.arg(columns().names()));
    HeadOfficeRecord r;
    // Without a row the record keeps its default empty strings.
    if (!rs.isEmpty())
        columns().read(rs, 0, r);
    return r;
}

void HeadOfficeRecord::store(Database &db, const QString &schema,
    const std::optional<LoadedRecord<HeadOfficeRecord>> &loaded) const
{
    // min() over an empty table yields NULL and not a row number, so empty text here selects the
    // insert. Otherwise the lowest rowid is updated, the same row that load() reads.
    const QString row = db.scalar(u"SELECT min(rowid) FROM %1.A1"_s.arg(schema));
    if (row.isEmpty()) {
        db.exec(u"INSERT INTO %1.A1 (%2) VALUES (%3)"_s.arg(
                    schema, columns().names(), columns().placeholders()),
            columns().bindings(*this));
        return;
    }
    // Without a snapshot an empty LoadedRow is passed on.
    updateShownColumns(db, schema + u".A1"_s, u"rowid"_s, row.toLongLong(),
        loaded ? columns().loadedRow(*loaded) : LoadedRow(), columns().values(*this));
}

void HeadOfficeRecord::save(const std::optional<LoadedRecord<HeadOfficeRecord>> &loaded) const
{
    Database db(u"A1.Mdb"_s, databasePassword(DbPassword::Common));
    Transaction t(db);
    store(db, u"main"_s, loaded);
    t.commit();
}

} // namespace velonix
