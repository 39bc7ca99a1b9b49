#pragma once

#include "database.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace velonix {

// Column -> text, as a window loaded a row or holds it now.
using FieldValues = QMap<QString, QString>;

// The columns whose value in `now` differs from what the window loaded (a column the
// window did not load counts as changed).
QStringList changedColumns(const FieldValues &loaded, const FieldValues &now);

// Two desks on one record: writes into the row the window loaded (`rowId` in
// `idColumn`) only the columns the user changed since loading, so another desk's
// change to other fields survives and, on one field, the later save stands.
// `condition` (SQL on the row's columns, with its bound values) must also hold, for a
// lock checked inside the write ("ST <> 'Entregue'"). Returns true when the row is
// there (and the condition held): written, or nothing to write; false when it is gone
// or the condition failed, and nothing was written. Column names come from the
// program, never from the user. Runs on the caller's connection and transaction.
bool updateChangedColumns(const Database &db, const QString &table, const QString &idColumn,
                          qint64 rowId, const FieldValues &loaded, const FieldValues &now,
                          const QString &condition = QString(), const Params &conditionParams = {});

} // namespace velonix
