#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QTableView>
#include <QVector>

namespace velonix {

// The rows a data-bound grid shows: text only, the shown columns only.
class DataGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    void setColumns(const QStringList &captions);
    const QStringList &columns() const { return m_captions; }
    void setRows(QVector<QStringList> rows);
    const QVector<QStringList> &rows() const { return m_rows; }
    QString text(int row, int col) const;
    // The row the record selector points at.
    void setCurrentRow(int row);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QStringList m_captions;
    QVector<QStringList> m_rows;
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

private:
    DataGridModel *m_model;
};

} // namespace velonix
