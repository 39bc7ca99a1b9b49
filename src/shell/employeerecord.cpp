#include "employeerecord.h"

#include "database.h"
#include "datafiles.h"

using namespace Qt::StringLiterals;

namespace velonix {

QStringList employeeNames()
{
    Database db(u"A8.MDB"_s, databasePassword(DbPassword::Common));
    const RecordSet rs = db.query(u"SELECT x1 FROM a3 ORDER BY x1 COLLATE VX"_s);
    QStringList names;
    for (int i = 0; i < rs.recordCount(); ++i)
        names << rs.text(i, u"x1"_s);
    return names;
}

} // namespace velonix
