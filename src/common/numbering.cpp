#include "numbering.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace velonix {

QString numericCodeExpression(const QString &column)
{
    return u"CAST(%1 AS INTEGER)"_s.arg(column);
}

QString numberingIndexSql(const QString &indexName, const QString &table, const QString &column)
{
    return u"CREATE INDEX %1 ON %2 (%3)"_s.arg(indexName, table, numericCodeExpression(column));
}

QString nextNumericCode(const Database &db, const NumberedTable &t)
{
    // Walks the numeric index from its top and stops at the first all-digit code: codes
    // holding other characters are rare, so this reads a row or two.
    const QString top = db.scalar(u"SELECT %1 FROM %2 WHERE %1 <> '' AND %1 NOT GLOB '*[^0-9]*' "
                                  "ORDER BY %3 DESC LIMIT 1"_s.arg(t.column, t.table,
                                                                   numericCodeExpression(t.column)));
    qulonglong next = 1;
    if (!top.isEmpty()) {
        // A code of more digits than a 64-bit number holds cannot be continued.
        bool ok = false;
        const qulonglong value = top.toULongLong(&ok);
        if (!ok || value == std::numeric_limits<qulonglong>::max())
            throw DbError(db.fileName(), u"não há código seguinte a %1."_s.arg(top));
        next = value + 1;
    }
    return u"%1"_s.arg(next, t.width, 10, QLatin1Char('0'));
}

} // namespace velonix
