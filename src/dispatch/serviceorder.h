#pragma once

#include "database.h"
#include "rowchanges.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace velonix {

// The status that marks a delivered order: such an order is altered only with the
// order password and its status is never changed again. Compared exactly.
inline const QString DeliveredStatus = QStringLiteral("Entregue");

// One service order, a row of table atende in atende.Mdb: every column as text (a2
// ISO yyyy-mm-dd), and the row's identity once stored.
struct ServiceOrder
{
    FieldValues values; // CODIGO, a1 .. a22, ST, VE, moto
    qint64 rowId = 0;

    QString value(const QString &column) const { return values.value(column); }
    QString code() const { return value(QStringLiteral("CODIGO")); }
};

// The columns the order window writes: every column but CODIGO and moto.
const QStringList &orderFieldColumns();

// All SQL of the service orders. Each call opens atende.Mdb, works and closes it.
class ServiceOrderRepository
{
public:
    static constexpr int codeWidth = 7;

    // The order stored under this number, if any.
    std::optional<ServiceOrder> find(const QString &code) const;
    // The row with this identity, if it still exists.
    std::optional<ServiceOrder> findRow(qint64 rowId) const;
    // How many orders there are (kept by the file, so no table scan).
    qint64 count() const;

    // Stores a new order under the next number, taken inside the write, with moto "0".
    ServiceOrder insert(const FieldValues &fields) const;

    enum class WriteResult { Written, Delivered, Gone };
    // Writes into the row loaded the columns changed since it was loaded. Unless
    // `unlocked` (the order password was given), the row must not be delivered at
    // the moment of the write.
    WriteResult alter(qint64 rowId, const FieldValues &loaded, const FieldValues &now,
                      bool unlocked) const;
    // Writes the status alone, into the row loaded, while that row is not delivered.
    WriteResult setStatus(qint64 rowId, const QString &status) const;
    // Removes the row loaded; false when it is gone already.
    bool remove(qint64 rowId) const;
};

} // namespace velonix
