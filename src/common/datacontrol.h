#pragma once

#include "database.h"
#include "datagrid.h"
#include "pagedquery.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVector>

namespace velonix {


// The data control a search grid is bound to: a data file, a query with its bound
// values, and the rows it last read. The rows are read a page at a time as the grid
// shows them (a PagedModel), each page by a finished statement, so no statement stays
// open between handlers and a register of a million rows costs what the grid shows.
// Only the grid's columns and the key column are read.
class DataControl : public QObject
{
    Q_OBJECT

public:
    explicit DataControl(QObject *parent = nullptr);

    // The data file by its system name ("B1.Mdb") and the password it is opened with.
    void setDatabaseName(const QString &fileName, const QString &password = QString());
    QString databaseName() const { return m_fileName; }
    // The query, "SELECT <columns or *> FROM <table> [WHERE ...] [ORDER BY ...]"; every
    // value typed by the user is one of `params`. Rows of equal sort terms keep the
    // table's row order.
    void setRecordSource(const QString &sql, const Params &params = {});
    QString recordSource() const { return m_sql; }
    const Params &recordSourceParams() const { return m_params; }

    // Binds the grid: `fields` are the query's columns it shows, under `captions`
    // (the fields' names when none are given). `keyField` identifies a row (the
    // bookmark); it need not be shown.
    void bind(DataGrid *grid, const QStringList &fields, const QStringList &captions = {},
              const QString &keyField = QString());
    DataGrid *grid() const { return m_grid; }

    // Runs the query anew and fills the grid. Throws DbError (file or query failure);
    // the grid then keeps what it showed.
    void refresh();

    // The rows counted so far, as the old engine's record count before a move to the
    // last row: all of them once the count, which goes on while the program is idle, is
    // complete (at once for a result of one page). PagedModel::totalRows() waits for it.
    int recordCount() const;
    PagedModel *model() const { return m_model; }
    // The grid's current row, -1 when there is none.
    int currentRow() const;
    // The current row's value of a copied column (a shown field or the key), matched
    // without regard to letter case; empty when there is no current row.
    QString value(const QString &field) const;
    QString value(int row, const QString &field) const;
    // The key of the current row; empty when there is none.
    QString bookmark() const;
    // Makes the row with this key current; false when no row has it.
    bool setBookmark(const QString &key);

signals:
    void refreshed();

private:
    int fieldIndex(const QString &field) const;
    PagedQuery pagedQuery() const;
    bool identifiesRows(const QString &schema, const QString &table, const QString &term) const;
    bool readIdentifiesRows(const QString &schema, const QString &table,
                            const QString &term) const;

    QString m_fileName;
    QString m_password;
    QString m_sql;
    Params m_params;
    QPointer<DataGrid> m_grid;
    QStringList m_fields;
    QStringList m_captions;
    QString m_keyField;
    PagedModel *m_model;
    mutable QHash<QString, bool> m_identifying;
};

} // namespace velonix
