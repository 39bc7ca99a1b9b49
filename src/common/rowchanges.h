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

// A row as a window loaded it: the texts stored, and the same columns as the
// window's fields showed them right after loading (with a mask's prompts, a money
// format), which is what the user starts editing from.
struct LoadedRow
{
    FieldValues stored;
    FieldValues shown;
};

// The same for a window's own record type, as it keeps them.
template <typename Record> struct LoadedRecord
{
    Record stored;
    Record shown;
};

// updateChangedColumns for a window whose fields may show a stored text otherwise
// than stored: the columns the user changed (`now` against `loaded.shown`) are
// written; a column the user left as shown but whose shown text differs from the
// stored one is written only where the row still holds the text loaded, so the
// window keeps storing what it shows without undoing another desk's change.
// Returns as updateChangedColumns does for the user's changes.
bool updateShownColumns(const Database &db, const QString &table, const QString &idColumn,
    qint64 rowId, const LoadedRow &loaded, const FieldValues &now);

} // namespace velonix
