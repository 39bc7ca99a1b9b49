/*
 * Reads, deletes and stores branches through one column table that serves the select, insert and
 * update alike. The reading and deleting calls each open their own connection. Both ways of saving
 * go through store(), which looks the branch up by name, updates the row found or inserts a new
 * one, and leaves the transaction to its caller: save() for a branch alone, saveCompany() for
 * branch and head office together.
 */
#include "branchrecord.h"

#include "database.h"
#include "datafiles.h"
#include "headofficerecord.h"
#include "textcolumns.h"

using namespace Qt::StringLiterals;

namespace velonix {

namespace {

    // Table a3, described once (cd apart: the database gives it).
    const TextColumns<BranchRecord> &columns()
    {
        // Built on the first call and shared afterwards. A text field missing from this list would
        // be neither read nor written.
        static const TextColumns<BranchRecord> cols {
            { u"x1"_s, &BranchRecord::x1 },
            { u"x2"_s, &BranchRecord::x2 },
            { u"x3"_s, &BranchRecord::x3 },
            { u"x4"_s, &BranchRecord::x4 },
            { u"x5"_s, &BranchRecord::x5 },
            { u"x6"_s, &BranchRecord::x6 },
            { u"x7"_s, &BranchRecord::x7 },
            { u"x8"_s, &BranchRecord::x8 },
            { u"x9"_s, &BranchRecord::x9 },
        };
        return cols;
    }

    QString columnList() { return u"cd, "_s + columns().names(); }

    BranchRecord fromRow(const RecordSet &rs, int row)
    {
        BranchRecord r;
        // Text that is not a number converts to 0, the same value a branch never stored has.
        r.cd = rs.text(row, u"cd"_s).toLongLong();
        columns().read(rs, row, r);
        return r;
    }

    Database openBranches() { return Database(u"A3.Mdb"_s, databasePassword(DbPassword::Common)); }

} // namespace

QVector<BranchRecord> BranchRecord::all()
{
    const Database db = openBranches();
    // The counter breaks ties between names that compare equal, so their order stays the same from
    // one call to the next.
    const RecordSet rs
        = db.query(u"SELECT %1 FROM a3 ORDER BY x1 COLLATE VX, cd"_s.arg(columnList()));
    QVector<BranchRecord> out;
    out.reserve(rs.recordCount());
    for (int i = 0; i < rs.recordCount(); ++i)
        out << fromRow(rs, i);
    return out;
}

std::optional<BranchRecord> BranchRecord::find(qint64 cd)
{
    const Database db = openBranches();
    const RecordSet rs
        = db.query(u"SELECT %1 FROM a3 WHERE cd = :cd"_s.arg(columnList()), { { u":cd"_s, cd } });
    if (rs.isEmpty())
        return std::nullopt;
    return fromRow(rs, 0);
}

bool BranchRecord::remove(qint64 cd)
{
    const Database db = openBranches();
    // The number of deleted rows decides the result, so a second call with the same counter gives
    // false.
    return db.exec(u"DELETE FROM a3 WHERE cd = :cd"_s, { { u":cd"_s, cd } }) > 0;
}

qint64 BranchRecord::store(Database &db, const QString &schema,
    const std::optional<LoadedRecord<BranchRecord>> &loaded) const
{
    if (x1.isEmpty())
        return 0;
    // The lookup goes by name even when a row was loaded. If row 4 is loaded as "Centro" and saved
    // as "Norte", row 4 stays as it was, and "Norte" is updated if it exists or added if not.
    // Among equal names the lowest counter wins.
    const QString found = db.scalar(
        u"SELECT cd FROM %1.a3 WHERE x1 = :x1 COLLATE VX ORDER BY cd LIMIT 1"_s.arg(schema),
        { { u":x1"_s, x1 } });
    if (!found.isEmpty()) {
        const qint64 cd = found.toLongLong();
        // Loaded values are a valid basis for comparison only with the row they came from. If row
        // 3 was loaded but the name matches row 7, an empty LoadedRow is passed instead.
        const bool own = loaded && loaded->stored.cd == cd;
        updateShownColumns(db, schema + u".a3"_s, u"cd"_s, cd,
            own ? columns().loadedRow(*loaded) : LoadedRow(), columns().values(*this));
        return cd;
    }
    db.exec(u"INSERT INTO %1.a3 (%2) VALUES (%3)"_s.arg(
                schema, columns().names(), columns().placeholders()),
        columns().bindings(*this));
    // Must be read straight after the INSERT, because a later insert on this connection would
    // replace the value.
    return db.lastInsertId();
}

qint64 BranchRecord::save(const std::optional<LoadedRecord<BranchRecord>> &loaded) const
{
    if (x1.isEmpty())
        return 0;
    Database db = openBranches();
    // Covers both the name lookup and the write that depends on its answer.
    Transaction t(db);
    const qint64 cd = store(db, u"main"_s, loaded);
    t.commit();
    return cd;
}

qint64 saveCompany(const HeadOfficeRecord &office, const BranchRecord &branch,
    const std::optional<LoadedRecord<HeadOfficeRecord>> &loadedOffice,
    const std::optional<LoadedRecord<BranchRecord>> &loadedBranch)
{
    Database db(u"A1.Mdb"_s, databasePassword(DbPassword::Common));
    // Attaching the branch file to the head-office connection lets one transaction span both
    // files; the alias is the schema name given to the branch's store().
    db.attach(u"A3.Mdb"_s, u"filiais"_s, databasePassword(DbPassword::Common));
    Transaction t(db);
    // A nameless branch gives 0 here and the head office is still stored.
    const qint64 cd = branch.store(db, u"filiais"_s, loadedBranch);
    office.store(db, u"main"_s, loadedOffice);
    t.commit();
    return cd;
}

} // namespace velonix
