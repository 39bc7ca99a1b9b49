/*
 * Stores clients, couriers and orders for the dispatch tests with plain SQL and reads tables back
 * as text for comparison. Each function opens the file for its own statement and keeps nothing
 * open between calls, so a test can mix these calls with the windows it drives. The program folder
 * must be set up before the first call.
 */
#pragma once

#include "database.h"
#include "registerrepository.h"

#include <QString>
#include <QStringList>

// Rows the dispatch tests store straight into the program folder's files.
namespace dispatchfixture {

using velonix::Database;

// Contact, address, district and C25 are fixed, and tests compare against them. The search keys
// are computed from the name and phone given, so they cannot drift from the row.
inline void addClient(const QString &code, const QString &phone, const QString &name,
                      const QString &notes = QString())
{
    Database(QStringLiteral("B1.Mdb"))
        .exec(QStringLiteral("INSERT INTO B1 (CODIGO, C5, C7, C8, C14, C15, C25, C31, K5, K8) "
                             "VALUES (:c, :n, 'JOANA', :p, 'RUA DAS FLORES 10', 'CENTRO', "
                             "'CONTRATO', :o, :k5, :k8)"),
              { { QStringLiteral(":c"), code },
                { QStringLiteral(":n"), name },
                { QStringLiteral(":p"), phone },
                { QStringLiteral(":o"), notes },
                { QStringLiteral(":k5"), velonix::registerSearchKey(name) },
                { QStringLiteral(":k8"), velonix::registerSearchKey(phone) } });
}

// The name is bound once and stored in both C4 and C5. A null fee is stored as the empty text.
inline void addCourier(const QString &code, const QString &name, const QString &status,
                       const QString &position, const QString &fee)
{
    Database(QStringLiteral("M1.Mdb"))
        .exec(QStringLiteral("INSERT INTO B1 (CODIGO, C1, C4, C5, C25, C28, K5) "
                             "VALUES (:c, :s, :n, :n, :p, :f, :k)"),
              { { QStringLiteral(":c"), code },
                { QStringLiteral(":s"), status },
                { QStringLiteral(":n"), name },
                { QStringLiteral(":p"), position },
                { QStringLiteral(":f"), fee.isNull() ? QStringLiteral("") : fee },
                { QStringLiteral(":k"), velonix::registerSearchKey(name) } });
}

inline QString courierPosition(const QString &name)
{
    // Looks the courier up by C4; among couriers of the same name the lowest ID counts.
    return Database(QStringLiteral("M1.Mdb"))
        .scalar(QStringLiteral("SELECT C25 FROM B1 WHERE C4 = :n ORDER BY ID LIMIT 1"),
                { { QStringLiteral(":n"), name } });
}

// Every row of a table as "column=value" texts joined by "|", in stored order; only the
// columns named.
inline QStringList rows(const QString &file, const QString &table, const QStringList &columns)
{
    // Names cannot be bound as values, so the file's table and columns are written into the
    // statement; pass fixed names. A row reads like "CODIGO=00001|C25=Livre".
    const velonix::RecordSet rs = Database(file).query(
        QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(columns.join(u", "), table));
    QStringList out;
    for (int r = 0; r < rs.recordCount(); ++r) {
        QStringList cells;
        for (const QString &c : columns)
            cells << c + u'=' + rs.text(r, c);
        out << cells.join(u'|');
    }
    return out;
}

// An order as another tool stores it: the columns it knows, none of the search keys.
inline void addForeignOrder(const QString &code, const QString &client, const QString &courier,
                            const QString &status)
{
    // Date and amount are the same for all such orders.
    Database(QStringLiteral("atende.Mdb"))
        .exec(QStringLiteral("INSERT INTO atende (CODIGO, a2, a6, a18, ST, a19) "
                             "VALUES (:c, '2026-03-01', :n, :m, :s, '10,00')"),
              { { QStringLiteral(":c"), code },
                { QStringLiteral(":n"), client },
                { QStringLiteral(":m"), courier },
                { QStringLiteral(":s"), status } });
}

inline int rowCount(const QString &file, const QString &table)
{
    // toInt() turns an answer that is no number into 0.
    return Database(file).scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt();
}

} // namespace dispatchfixture
