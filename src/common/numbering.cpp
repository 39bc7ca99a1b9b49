#include "numbering.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace velonix {

QString numericCodeExpression(const QString &column)
{
    return u"CAST(%1 AS INTEGER)"_s.arg(column);
}

namespace {

// The codes that take part in the numbering.
QString allDigits(const QString &column)
{
    return u"%1 <> '' AND %1 NOT GLOB '*[^0-9]*'"_s.arg(column);
}

} // namespace

QString numberingIndexSql(const QString &indexName, const QString &table, const QString &column)
{
    return u"CREATE INDEX %1 ON %2 (%3)"_s.arg(indexName, table, numericCodeExpression(column));
}

QString largestNumericCode(const Database &db, const NumberedTable &t)
{
    // Walks the numeric index from its top and stops at the first all-digit code: codes
    // holding other characters are rare, so this reads a row or two whatever the size.
    return db.scalar(u"SELECT %1 FROM %2 WHERE %3 ORDER BY %4 DESC LIMIT 1"_s.arg(
        t.column, t.table, allDigits(t.column), numericCodeExpression(t.column)));
}

namespace {

bool continuable(const QString &digits, qulonglong *value)
{
    bool ok = false;
    *value = digits.toULongLong(&ok);
    return ok && *value < qulonglong(std::numeric_limits<qint64>::max());
}

} // namespace

bool codeStopsNumbering(const QString &code)
{
    const QString t = code.trimmed();
    if (t.isEmpty())
        return false;
    for (const QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    qulonglong value = 0;
    return !continuable(t, &value);
}

QString numberingLimitMessage()
{
    return u"O código digitado é grande demais: os códigos seguintes não poderiam ser numerados. "
           "Digite um código de no máximo 18 algarismos."_s;
}

QString nextNumericCode(const Database &db, const NumberedTable &t)
{
    const QString top = largestNumericCode(db, t);
    qulonglong next = 1;
    if (!top.isEmpty()) {
        // The engine reads a code past the largest 64-bit number as that number, so
        // such codes cannot be told apart nor continued.
        qulonglong value = 0;
        if (!continuable(top, &value))
            throw DbError(db.fileOfTable(t.table), u"não há código seguinte a %1."_s.arg(top));
        next = value + 1;
    }
    return u"%1"_s.arg(next, t.width, 10, QLatin1Char('0'));
}

} // namespace velonix
