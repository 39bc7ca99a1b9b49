#include "batchrepair.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace velonix {

qint64 repairInBatches(Database &db, const RowRepair &r)
{
    qint64 repaired = 0;
    qint64 done = 0;
    // Counted when the first row to repair is found: a file with nothing to repair is
    // never counted.
    qint64 total = -1;
    std::pair<qint64, qint64> heard { -1, -1 };
    const auto report = [&](qint64 n) {
        const std::pair<qint64, qint64> now { std::min(n, total), total };
        if (r.progress && now != heard)
            r.progress(now.first, now.second);
        heard = now;
    };
    for (const QString &missing : r.missing) {
        const QString find = u"SELECT %1 FROM %2 WHERE (%3) AND ID > :after ORDER BY ID "
                             "LIMIT :n"_s.arg(r.columns, r.table, missing);
        qint64 after = 0;
        for (;;) {
            const Params at { { u":after"_s, after }, { u":n"_s, r.batch } };
            // Only where the batch ends is kept: one batch in memory at a time.
            qint64 lastFound = 0;
            {
                const RecordSet found = db.query(find, at);
                if (found.isEmpty())
                    break;
                lastFound = found.rows().constLast().at(0).toLongLong();
            }
            if (total < 0) {
                if (r.progress) {
                    QStringList any;
                    for (const QString &m : r.missing)
                        any << u"(%1)"_s.arg(m);
                    total = db.scalar(u"SELECT count(*) FROM %1 WHERE %2"_s.arg(
                                          r.table, any.join(u" OR "_s)))
                                .toLongLong();
                } else {
                    total = 0;
                }
                report(0);
            }
            Transaction tx(db);
            // Read again inside the write: a row another desk repaired meanwhile is no
            // longer found, and is not written over with what was read before.
            const RecordSet rows = db.query(find, at);
            for (const auto &row : rows.rows()) {
                if (r.repair(row))
                    ++repaired;
            }
            tx.commit();
            done += rows.recordCount();
            report(done);
            if (rows.recordCount() < r.batch)
                break;
            // On past the batch, repaired or not: a row that cannot be repaired is not
            // found again by this pass.
            after = std::max(lastFound, rows.rows().constLast().at(0).toLongLong());
        }
    }
    if (total >= 0)
        report(total);
    return repaired;
}

} // namespace velonix
