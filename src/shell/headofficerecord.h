#pragma once

#include "rowchanges.h"

#include <QString>

#include <optional>

namespace velonix {

class Database;

// The company's head office: the one row of table A1 in A1.Mdb (common password).
// Every column is text; the masked ones keep what their box shows, literals and
// "_" prompts included, so an untouched postal code reads "_____-___".
struct HeadOfficeRecord
{
    QString e1; // company name
    QString e2; // telephone, free text
    QString e3; // street address
    QString e4; // district
    QString e5; // city
    QString e6; // state
    QString e7; // postal code, "#####-###"
    QString e8; // e-mail
    QString e9; // CNPJ, "##.###.###/####-##"

    // The first row of A1 in the order written; an empty record when there is none.
    static HeadOfficeRecord load();
    // Writes the first row of A1; adds it when the table has no row, so a file
    // whose row was lost gets it back at the next save. With `loaded` (the record as
    // stored and as the window showed it when it loaded or last saved it) only the
    // columns changed since are written, so another desk's change to other columns
    // stays (see updateShownColumns).
    void save(const std::optional<LoadedRecord<HeadOfficeRecord>> &loaded = std::nullopt) const;
    // The same write on a connection that has A1.Mdb open as `schema`, inside the
    // caller's transaction.
    void store(Database &db, const QString &schema,
        const std::optional<LoadedRecord<HeadOfficeRecord>> &loaded = std::nullopt) const;

    bool operator==(const HeadOfficeRecord &) const = default;
};

} // namespace velonix
