#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QTableView>
#include <QVector>

namespace velonix {

// The rows a data-bound grid shows: text only, the shown columns only. They are either
// given (setRows) or read from a source model as they are drawn (setSource): a model
// that reads its rows a page at a time, so that a grid of a million rows costs what
// it shows.
class DataGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    void setColumns(const QStringList &captions);
    const QStringList &columns() const { return m_captions; }
    void setRows(QVector<QStringList> rows);
    // Shows the first columns of `source` (one per caption), following its resets and
    // the rows it adds; nullptr shows the given rows again.
    void setSource(QAbstractItemModel *source);
    QAbstractItemModel *source() const { return m_source; }
    // The shown cells of every row: the rows given, or every row of the source read
    // through it (for tests and short lists only).
    QVector<QStringList> rows() const;
    QString text(int row, int col) const;
    // The row the record selector points at.
    void setCurrentRow(int row);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

private:
    QStringList m_captions;
    QVector<QStringList> m_rows;
    QAbstractItemModel *m_source = nullptr;
    QList<QMetaObject::Connection> m_sourceConnections;
    int m_currentRow = -1;
};

// The data-bound grid: display only (no row added, changed or deleted in it), with
// column headers and a record-selector column, the whole row selected. A DataControl
// fills it; it can also be given rows directly.
class DataGrid : public QTableView
{
    Q_OBJECT

public:
    explicit DataGrid(QWidget *parent = nullptr);

    void setColumns(const QStringList &captions);
    QStringList columns() const { return m_model->columns(); }
    // Replaces every row; the current row becomes the first one (none when empty).
    void setRows(QVector<QStringList> rows);
    // Shows a source model's rows (see DataGridModel::setSource); each reset of the
    // source makes its first row current, as setRows does.
    void setSource(QAbstractItemModel *source);
    int rowCount() const { return m_model->rowCount(); }
    int columnCount() const { return m_model->columnCount(); }
    QString text(int row, int col) const { return m_model->text(row, col); }

    // The current row, -1 when there is none.
    int currentRow() const;
    void setCurrentRow(int row);
    int currentCol() const;
    void setCurrentCol(int col);
    // Adds a row to those shown selected, keeping the others.
    void addSelectedRow(int row);
    QList<int> selectedRows() const;

    DataGridModel *dataModel() const { return m_model; }

signals:
    void currentRowChanged(int row);
    // The current cell moved (row or column).
    void currentCellChanged(int row, int col);
    // Double-click or Enter on a row.
    void rowActivated(int row);
    void rowDoubleClicked(int row);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    // Ctrl+End reaches the last row even while the source is still counting its rows.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void afterReset();

    DataGridModel *m_model;
    int m_rowBeforeReset = -1;
};

} // namespace velonix
