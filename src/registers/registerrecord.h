#pragma once

#include <QHash>
#include <QString>

namespace velonix {

// One row of a register table B1: every column as text (CODIGO, C1 to C34, EMPE),
// a missing or Null column read as empty text, and the row's own id once stored,
// by which a window tells its own row from another desk's row with the same code.
class RegisterRecord
{
public:
    QString value(const QString &column) const { return m_values.value(column.toUpper()); }
    void setValue(const QString &column, const QString &text)
    {
        m_values.insert(column.toUpper(), text);
    }
    QString code() const { return value(QStringLiteral("CODIGO")); }

    qint64 rowId() const { return m_rowId; }
    void setRowId(qint64 id) { m_rowId = id; }

private:
    QHash<QString, QString> m_values;
    qint64 m_rowId = 0;
};

// The record types the other windows read, all three in the one column scheme.
using ClientRecord = RegisterRecord;
using SupplierRecord = RegisterRecord;
using CourierRecord = RegisterRecord;

} // namespace velonix
