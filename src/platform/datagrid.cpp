/*
 * Shows rows of text in a table that cannot be edited, held in a stored list or read live from
 * another model. The view asks DataGridModel for cells, which answers from m_rows or, while
 * m_source is set, passes the question on; the source's resets, inserts and data changes come back
 * as the model's own. The number of columns comes from m_captions in both cases. A reset ends in
 * DataGrid::afterReset, which makes the first row current. Moves of the current cell travel from
 * the selection model to the record-selector mark, then out as signals. Captions must be set
 * before rows, because setColumns drops the stored ones.
 */
#include "datagrid.h"

#include "flexgrid.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>

using namespace Qt::StringLiterals;

namespace velonix {

// Stored rows go with the old captions, since their cells were laid out for them. A source stays
// attached and is simply read through the new number of columns.
void DataGridModel::setColumns(const QStringList &captions)
{
    beginResetModel();
    m_captions = captions;
    m_rows.clear();
    m_currentRow = -1;
    endResetModel();
}

// Also the way to leave a source: its connections are cut before m_source is cleared, so a source
// that lives on can no longer start resets or inserts here.
void DataGridModel::setRows(QVector<QStringList> rows)
{
    beginResetModel();
    for (const auto &connection : std::as_const(m_sourceConnections))
        disconnect(connection);
    m_sourceConnections.clear();
    m_source = nullptr;
    m_rows = std::move(rows);
    m_currentRow = -1;
    endResetModel();
}

void DataGridModel::setSource(QAbstractItemModel *source)
{
    if (!source) {
        setRows({});
        return;
    }
    // This complete reset detaches the old source first. A grid that had a current row therefore
    // reports -1 here, and then 0 if the new source already has rows.
    setRows({});
    beginResetModel();
    m_source = source;
    m_sourceConnections = {
        connect(source, &QAbstractItemModel::modelAboutToBeReset, this,
                [this] { beginResetModel(); }),
        connect(source, &QAbstractItemModel::modelReset, this,
                [this] {
                    m_currentRow = -1;
                    endResetModel();
                }),
        connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this,
                [this](const QModelIndex &, int first, int last) {
                    // The row count is read straight from the source, so its "about to" and "done"
                    // signals must both be passed on, in step: views have to hear of the insert
                    // before the count grows.
                    beginInsertRows(QModelIndex(), first, last);
                }),
        connect(source, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); }),
        connect(source, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex &from, const QModelIndex &to) {
                    // The whole shown row is announced, whichever source columns changed, because
                    // the source may have more columns than there are captions.
                    emit dataChanged(index(from.row(), 0),
                                     index(to.row(), qMax(0, columnCount() - 1)));
                }),
        connect(source, &QObject::destroyed, this, [this] { setRows({}); }),
    };
    endResetModel();
}

// With a source, this copies the rows it counts now and asks it to fetch no more.
QVector<QStringList> DataGridModel::rows() const
{
    if (!m_source)
        return m_rows;
    QVector<QStringList> out;
    for (int row = 0; row < rowCount(); ++row) {
        QStringList cells;
        for (int col = 0; col < columnCount(); ++col)
            cells << text(row, col);
        out << cells;
    }
    return out;
}

bool DataGridModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_source && m_source->canFetchMore(QModelIndex());
}

void DataGridModel::fetchMore(const QModelIndex &parent)
{
    if (!parent.isValid() && m_source)
        m_source->fetchMore(QModelIndex());
}

// A row out of range means no pointer. Both the row left and the row entered are announced, so
// that the old pointer is erased as the new one is drawn; the old row is checked again because the
// list may have shrunk since.
void DataGridModel::setCurrentRow(int row)
{
    const int previous = m_currentRow;
    m_currentRow = row >= 0 && row < rowCount() ? row : -1;
    if (previous >= 0 && previous < rowCount())
        emit headerDataChanged(Qt::Vertical, previous, previous);
    if (m_currentRow >= 0 && m_currentRow != previous)
        emit headerDataChanged(Qt::Vertical, m_currentRow, m_currentRow);
}

QString DataGridModel::text(int row, int col) const
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= columnCount())
        return QString();
    if (m_source)
        return m_source->data(m_source->index(row, col)).toString();
    const QStringList &cells = m_rows[row];
    // A row may be shorter than the captions; its absent cells read as empty.
    return col < cells.size() ? cells[col] : QString();
}

int DataGridModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return m_source ? m_source->rowCount() : int(m_rows.size());
}

int DataGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_captions.size());
}

QVariant DataGridModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return QVariant();
    // The tooltip repeats the cell's text, so a value cut by a narrow column can still be read.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return text(index.row(), index.column());
    return QVariant();
}

QVariant DataGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < m_captions.size() ? QVariant(m_captions[section]) : QVariant();
    // Record selectors carry no number; the current row's shows a pointer.
    if (section < 0 || section >= rowCount())
        return QVariant();
    return section == m_currentRow ? QVariant(u"\u25B8"_s) : QVariant(QString());
}

Qt::ItemFlags DataGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

DataGrid::DataGrid(QWidget *parent)
    : QTableView(parent)
    , m_model(new DataGridModel(this))
{
    setModel(m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // Fixed heights: the view never measures rows, so large result sets stay quick.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setFixedWidth(16);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    // Captions read as given: the blanks that pad them indent them, as in the old grid.
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    shareColumnWidths(this);

    // Must follow setModel, which creates the selection model. The record selector is moved before
    // currentRowChanged goes out, so listeners find it already on the new row; a move within one
    // row reports just the cell.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current, const QModelIndex &previous) {
                if (current.row() != previous.row()) {
                    m_model->setCurrentRow(current.row());
                    emit currentRowChanged(current.row());
                }
                emit currentCellChanged(current.row(), current.column());
            });
    connect(this, &QAbstractItemView::activated, this,
            [this](const QModelIndex &index) { emit rowActivated(index.row()); });
    // The row is noted before the reset because the view then forgets its current index without a
    // signal. afterReset is connected after setModel made the view's own connections, so it runs
    // once the view has been cleared.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this,
            [this] { m_rowBeforeReset = currentRow(); });
    connect(m_model, &QAbstractItemModel::modelReset, this, &DataGrid::afterReset);
}

// Since the index was cleared, making row 0 current counts as a change even if row 0 was current
// before, so listeners reload their details. An emptied list sends -1 only if some row was
// current.
void DataGrid::afterReset()
{
    if (m_model->rowCount() > 0)
        setCurrentRow(0);
    else if (m_rowBeforeReset >= 0)
        emit currentRowChanged(-1);
    m_rowBeforeReset = -1;
}

void DataGrid::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_End && (event->modifiers() & Qt::ControlModifier)) {
        // A source that can count its rows at once says so with fetchAll().
        QAbstractItemModel *source = m_model->source();
        // The rows must be in before the base class handles the key, as it jumps to the last row
        // the model knows. invokeMethod returns false when the source has no invokable fetchAll;
        // pages are then fetched until canFetchMore says no.
        if (!source || !QMetaObject::invokeMethod(source, "fetchAll")) {
            while (m_model->canFetchMore(QModelIndex()))
                m_model->fetchMore(QModelIndex());
        }
    }
    QTableView::keyPressEvent(event);
}

void DataGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    // Looked up after the base class has run, since its signals, rowActivated possibly among them,
    // may already have changed the rows.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid())
        emit rowDoubleClicked(index.row());
}

void DataGrid::setColumns(const QStringList &captions)
{
    m_model->setColumns(captions);
}

void DataGrid::setRows(QVector<QStringList> rows)
{
    m_model->setRows(std::move(rows));
}

void DataGrid::setSource(QAbstractItemModel *source)
{
    m_model->setSource(source);
}

int DataGrid::currentRow() const
{
    const QModelIndex index = currentIndex();
    return index.isValid() ? index.row() : -1;
}

void DataGrid::setCurrentRow(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    // Keeps the current column, or takes the first when there is none, held within the columns
    // that exist.
    const int col = qMax(currentCol(), 0);
    setCurrentIndex(m_model->index(row, qMin(col, qMax(m_model->columnCount() - 1, 0))));
}

int DataGrid::currentCol() const
{
    const QModelIndex index = currentIndex();
    return index.isValid() ? index.column() : -1;
}

void DataGrid::setCurrentCol(int col)
{
    const int row = currentRow();
    if (row < 0 || col < 0 || col >= m_model->columnCount())
        return;
    // NoUpdate moves the current cell without touching the selection, so rows added by
    // addSelectedRow stay selected.
    selectionModel()->setCurrentIndex(m_model->index(row, col), QItemSelectionModel::NoUpdate);
}

void DataGrid::addSelectedRow(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    // Goes straight to the selection model: the view's single-selection mode limits what the user
    // selects, not this call.
    selectionModel()->select(m_model->index(row, 0),
                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

QList<int> DataGrid::selectedRows() const
{
    QList<int> rows;
    const QModelIndexList indexes = selectionModel()->selectedRows();
    for (const QModelIndex &index : indexes)
        rows << index.row();
    // The selection model promises no order, so the rows are sorted from top to bottom.
    std::sort(rows.begin(), rows.end());
    return rows;
}

} // namespace velonix
