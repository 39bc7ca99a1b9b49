#pragma once

#include "headofficerecord.h"

#include <QString>
#include <QVector>

#include <optional>

namespace velonix {

class Database;

// One branch of the company: a row of table a3 in A3.Mdb (common password). The
// branch is known by its name x1 when saved and by its counter cd when picked or
// deleted. Masked values are kept as shown, literals and "_" prompts included.
struct BranchRecord
{
    qint64 cd = 0; // given by the database; 0 for a branch never stored
    QString x1; // branch name
    QString x2; // telephone, "(##)####-####"
    QString x3; // street address
    QString x4; // district
    QString x5; // city
    QString x6; // state
    QString x7; // postal code, "#####-###"
    QString x8; // e-mail
    QString x9; // CNPJ, "##.###.###/####-##"

    // Every branch in name order.
    static QVector<BranchRecord> all();
    static std::optional<BranchRecord> find(qint64 cd);
    // Deletes the branch with this counter; false when it was already gone.
    static bool remove(qint64 cd);

    // Stores the branch under its name: the first branch whose name equals x1,
    // ignoring letter case, gets every column (and the name as now written);
    // without one a row is added. Returns the counter of the row written.
    // A branch without a name is not stored and gives 0. When that row is the one
    // `loaded` came from (the branch as stored and as the window showed it when it
    // loaded or last saved it), only the columns changed since are written.
    qint64 save(const std::optional<LoadedRecord<BranchRecord>> &loaded = std::nullopt) const;
    // The same on a connection that has A3.Mdb open as `schema`, inside the
    // caller's transaction.
    qint64 store(Database &db, const QString &schema,
        const std::optional<LoadedRecord<BranchRecord>> &loaded = std::nullopt) const;

    bool operator==(const BranchRecord &) const = default;
};

// The company window's save: the branch (when it has a name) and the head-office
// row, written together or not at all, each with only the columns changed since
// the window loaded it when `loaded…` is given. Returns the branch's counter (0 when
// no branch was stored).
qint64 saveCompany(const HeadOfficeRecord &office, const BranchRecord &branch,
    const std::optional<LoadedRecord<HeadOfficeRecord>> &loadedOffice = std::nullopt,
    const std::optional<LoadedRecord<BranchRecord>> &loadedBranch = std::nullopt);

} // namespace velonix
