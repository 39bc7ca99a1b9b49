#include "datacontrol.h"

#include "datagrid.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace velonix {

DataControl::DataControl(QObject *parent)
    : QObject(parent)
{
}

void DataControl::setDatabaseName(const QString &fileName, const QString &password)
{
    m_fileName = fileName;
    m_password = password;
}

void DataControl::setRecordSource(const QString &sql, const Params &params)
{
    m_sql = sql;
    m_params = params;
}

void DataControl::bind(DataGrid *grid, const QStringList &fields, const QStringList &captions,
                       const QString &keyField)
{
    m_grid = grid;
    m_fields = fields;
    m_captions = captions.isEmpty() ? fields : captions;
    m_keyField = keyField;
    m_keys.clear();
    if (m_grid)
        m_grid->setColumns(m_captions);
}

void DataControl::refresh()
{
    QVector<QStringList> rows;
    QVector<QString> keys;
    {
        Database db(m_fileName, m_password);
        // Read straight from the query, taking only the columns the grid shows, so a
        // large register never sits in memory whole.
        QSqlQuery q(db.connection());
        q.setForwardOnly(true);
        if (!q.prepare(m_sql))
            throw DbError(m_fileName, q.lastError().text());
        for (const auto &[name, value] : m_params)
            q.bindValue(name, value);
        if (!q.exec())
            throw DbError(m_fileName, q.lastError().text());

        const QSqlRecord record = q.record();
        auto columnOf = [&](const QString &field) {
            for (int i = 0; i < record.count(); ++i) {
                if (record.fieldName(i).compare(field, Qt::CaseInsensitive) == 0)
                    return i;
            }
            throw DbError(m_fileName, u"a consulta não traz a coluna %1."_s.arg(field));
        };
        QVector<int> shown;
        for (const QString &field : std::as_const(m_fields))
            shown << columnOf(field);
        const int key = m_keyField.isEmpty() ? -1 : columnOf(m_keyField);

        while (q.next()) {
            QStringList cells;
            cells.reserve(shown.size());
            for (int column : std::as_const(shown))
                cells << q.value(column).toString();
            rows << std::move(cells);
            keys << (key >= 0 ? q.value(key).toString() : QString());
        }
        if (q.lastError().isValid())
            throw DbError(m_fileName, q.lastError().text());
        q.finish();
    }
    m_keys = std::move(keys);
    if (m_grid)
        m_grid->setRows(std::move(rows));
    emit refreshed();
}

int DataControl::currentRow() const
{
    if (!m_grid)
        return m_keys.isEmpty() ? -1 : 0;
    return m_grid->currentRow();
}

int DataControl::fieldIndex(const QString &field) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString DataControl::value(const QString &field) const
{
    return value(currentRow(), field);
}

QString DataControl::value(int row, const QString &field) const
{
    if (row < 0 || row >= m_keys.size())
        return QString();
    const int index = fieldIndex(field);
    if (index >= 0 && m_grid)
        return m_grid->text(row, index);
    if (!m_keyField.isEmpty() && m_keyField.compare(field, Qt::CaseInsensitive) == 0)
        return m_keys[row];
    return QString();
}

QString DataControl::bookmark() const
{
    const int row = currentRow();
    return row >= 0 && row < m_keys.size() ? m_keys[row] : QString();
}

bool DataControl::setBookmark(const QString &key)
{
    const qsizetype row = m_keys.indexOf(key);
    if (row < 0 || !m_grid)
        return false;
    m_grid->setCurrentRow(int(row));
    return true;
}

} // namespace velonix
