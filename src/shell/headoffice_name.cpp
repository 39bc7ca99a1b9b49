/*
 * Reads the company name straight from its table, without loading the rest of the record.
 */
#include "headoffice_name.h"

#include "database.h"
#include "datafiles.h"

using namespace Qt::StringLiterals;

namespace velonix {

QString headOfficeName()
{
    Database db(u"A1.Mdb"_s, databasePassword(DbPassword::Common));
    return db.scalar(u"SELECT e1 FROM A1 ORDER BY rowid LIMIT 1"_s);
}

} // namespace velonix
