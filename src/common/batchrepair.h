#pragma once

#include "database.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>

namespace velonix {

// How far a repair has come: the rows handled of those there were to repair, first with
// none done, last with all. Nothing at all is heard when there is nothing to repair.
using RepairProgress = std::function<void(qint64 done, qint64 total)>;

// Rows another tool stored without a column the program writes (a search key, the
// centavos of an amount) and what gives it to them.
struct RowRepair
{
    QString table;
    // What each row is read with, the row's ID first.
    QString columns;
    // What a row to repair is like ("K5 = ''", "V12 IS NULL"): each an index with the ID
    // serves, so that a batch is one seek. The rows of each are taken in ID order, in
    // turn; a repaired row must no longer match any of them.
    QStringList missing;
    // Writes what one row read lacks, inside the batch's write; false for a row that
    // cannot be repaired (an amount that is no amount), which is left as it stands.
    std::function<bool(const QVector<QVariant> &row)> repair;
    int batch = 2000;
    RepairProgress progress = {};
};

// Repairs the rows a batch at a time, each batch its own short write transaction, so that
// another desk's write never waits longer than one batch and memory holds one batch
// whatever the file's size. A batch is found without the write lock (nothing to repair
// writes nothing and waits for nobody), then read again inside the write, since another
// desk may have repaired some of it meanwhile. The batches follow the ID, so a row that
// cannot be repaired is passed once, never found again. Returns how many rows were
// repaired.
qint64 repairInBatches(Database &db, const RowRepair &repair);

} // namespace velonix
