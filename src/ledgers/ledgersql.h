#pragma once

#include <QString>

namespace velonix {

// An unset text field is stored empty, never Null (the ledger columns are NOT NULL).
inline QString notNull(const QString &text)
{
    return text.isNull() ? QString(QLatin1String("")) : text;
}

// A table as a statement names it: on the main file, or on a file attached as `alias`.
inline QString qualifiedTable(const QString &alias, const QString &table)
{
    return alias.isEmpty() ? table : alias + u'.' + table;
}

} // namespace velonix
