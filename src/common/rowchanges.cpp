/*
 * Turns the difference between two column maps into an UPDATE naming only the columns that differ.
 * The shown-columns save runs this once for the user's edits, then again, one column at a time,
 * where the displayed text differs from the stored one. Both run on the Database passed in and
 * report whether the row was matched.
 */
#include "rowchanges.h"

using namespace Qt::StringLiterals;

namespace velonix {

QStringList changedColumns(const FieldValues &loaded, const FieldValues &now)
{
    QStringList changed;
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        const auto was = loaded.constFind(it.key());
        if (was == loaded.cend() || was.value() != it.value())
            changed << it.key();
    }
    return changed;
}

bool updateChangedColumns(const Database &db, const QString &table, const QString &idColumn,
                          qint64 rowId, const FieldValues &loaded, const FieldValues &now,
                          const QString &condition, const Params &conditionParams)
{
    const QStringList changed = changedColumns(loaded, now);
    Params params = conditionParams;
    params.append({ u":vx_row"_s, rowId });
    QString where = u"%1 = :vx_row"_s.arg(idColumn);
    // The parentheses keep an OR inside the condition from bypassing the row test.
    if (!condition.isEmpty())
        where += u" AND (%1)"_s.arg(condition);

    // An UPDATE needs at least one assignment, so with no changes a SELECT over the same WHERE
    // gives the answer.
    if (changed.isEmpty())
        return !db.scalar(u"SELECT 1 FROM %1 WHERE %2"_s.arg(table, where), params).isEmpty();

    QStringList assignments;
    for (int i = 0; i < changed.size(); ++i) {
        const QString name = u":vx_c%1"_s.arg(i);
        assignments << u"%1 = %2"_s.arg(changed[i], name);
        // A field left empty is stored as the empty text, never as Null.
        const QString value = now.value(changed[i]);
        params.append({ name, value.isNull() ? u""_s : value });
    }
    return db.exec(u"UPDATE %1 SET %2 WHERE %3"_s.arg(table, assignments.join(u", "_s), where),
                   params)
        > 0;
}

bool updateShownColumns(const Database &db, const QString &table, const QString &idColumn,
    qint64 rowId, const LoadedRow &loaded, const FieldValues &now)
{
    const bool found = updateChangedColumns(db, table, idColumn, rowId, loaded.shown, now);
    // A row not found in the first write ends the loop before it starts.
    for (auto it = now.cbegin(); found && it != now.cend(); ++it) {
        const auto shown = loaded.shown.constFind(it.key());
        const auto stored = loaded.stored.constFind(it.key());
        if (shown == loaded.shown.cend() || shown.value() != it.value()
            || stored == loaded.stored.cend() || stored.value() == it.value())
            continue;
        // With stored "5" and both shown and now "5,00", this writes "5,00" only while the row
        // still holds "5". The result is ignored: no match just means the column keeps its newer
        // text.
        updateChangedColumns(db, table, idColumn, rowId, { { it.key(), stored.value() } },
            { { it.key(), it.value() } }, u"%1 = :vx_was"_s.arg(it.key()),
            { { u":vx_was"_s, stored.value() } });
    }
    return found;
}

} // namespace velonix
