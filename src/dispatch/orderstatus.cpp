/*
 * Reads the status names from sta.mdb, grouped and sorted under the VX collation, so names it
 * holds equal give one entry.
 */
#include "orderstatus.h"

#include "database.h"

using namespace Qt::StringLiterals;

namespace velonix {

QStringList orderStatusNames()
{
    const RecordSet rs = Database(u"sta.mdb"_s)
                             .query(u"SELECT sta FROM sta GROUP BY sta COLLATE VX "
                                    "ORDER BY sta COLLATE VX"_s);
    QStringList names;
    for (int row = 0; row < rs.recordCount(); ++row)
        names << rs.text(row, u"sta"_s);
    return names;
}

} // namespace velonix
