#include "flexgrid.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

namespace velonix {

namespace {

// Paints the fixed rows and columns as headers: button colour, never shown selected.
class FixedCellDelegate : public QStyledItemDelegate
{
public:
    FixedCellDelegate(FlexGrid *grid)
        : QStyledItemDelegate(grid)
        , m_grid(grid)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (m_grid->isFixedCell(index.row(), index.column())) {
            option->backgroundBrush = m_grid->palette().button();
            option->palette.setColor(QPalette::Text, m_grid->palette().color(QPalette::ButtonText));
            option->state &= ~QStyle::State_Selected;
        }
    }

private:
    FlexGrid *m_grid;
};

} // namespace

FlexGrid::FlexGrid(QWidget *parent)
    : QTableWidget(parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setWordWrap(false);
    setItemDelegate(new FixedCellDelegate(this));
    setBackColor(Qt::white);
}

void FlexGrid::setRows(int rows)
{
    setRowCount(qMax(rows, 0));
    m_fixedRows = qMin(m_fixedRows, rowCount());
}

void FlexGrid::setCols(int cols)
{
    setColumnCount(qMax(cols, 0));
    m_fixedCols = qMin(m_fixedCols, columnCount());
}

void FlexGrid::setFixedRows(int rows)
{
    m_fixedRows = qMax(rows, 0);
    if (rowCount() < m_fixedRows)
        setRowCount(m_fixedRows);
    viewport()->update();
}

void FlexGrid::setFixedCols(int cols)
{
    m_fixedCols = qMax(cols, 0);
    if (columnCount() < m_fixedCols)
        setColumnCount(m_fixedCols);
    viewport()->update();
}

QTableWidgetItem *FlexGrid::newCell(const QString &text)
{
    // A cell without text holds no text at all, not an empty one: it reads as never set.
    auto *it = text.isNull() ? new QTableWidgetItem : new QTableWidgetItem(text);
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return it;
}

QTableWidgetItem *FlexGrid::cell(int row, int col)
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= columnCount())
        return nullptr;
    QTableWidgetItem *it = item(row, col);
    if (!it) {
        it = newCell(QString());
        setItem(row, col, it);
    }
    return it;
}

QString FlexGrid::textMatrix(int row, int col) const
{
    const QTableWidgetItem *it = item(row, col);
    return it ? it->text() : QString();
}

void FlexGrid::setTextMatrix(int row, int col, const QString &text)
{
    if (QTableWidgetItem *it = cell(row, col))
        it->setText(text);
}

void FlexGrid::addRow(const QStringList &cells, int index)
{
    const int at = (index < 0 || index > rowCount()) ? rowCount() : index;
    insertRow(at);
    for (int c = 0; c < cells.size() && c < columnCount(); ++c)
        setTextMatrix(at, c, cells[c]);
}

void FlexGrid::addItem(const QString &tabSeparated, int index)
{
    addRow(tabSeparated.split(u'\t'), index);
}

void FlexGrid::removeItem(int row)
{
    if (row >= 0 && row < rowCount())
        removeRow(row);
}

// Each cell set on a grid in place tells the model, which tells the view, several
// times (text, colour): tens of thousands of notices for a list of thousands of rows.
// Here every cell is built whole before it goes in, while the model is silent: the
// view hears of the new rows once, as they are inserted empty, and is then repainted
// (a change notice over the whole range would cost more than the repaint).
void FlexGrid::setDataRows(const QList<QStringList> &rows,
                           const std::function<QColor(int row)> &rowColour)
{
    const bool sorting = isSortingEnabled();
    setSortingEnabled(false);
    const bool updates = updatesEnabled();
    setUpdatesEnabled(false);
    setRowCount(m_fixedRows);
    setRowCount(m_fixedRows + int(rows.size()));
    const int columns = columnCount();
    {
        const QSignalBlocker silent(model());
        for (int i = 0; i < rows.size(); ++i) {
            const int row = m_fixedRows + i;
            const QStringList &texts = rows.at(i);
            const QColor colour = rowColour ? rowColour(row) : QColor();
            // One brush for the row: its cells share it rather than each making its own.
            const QBrush brush = colour.isValid() ? QBrush(colour) : QBrush();
            for (int c = 0; c < columns; ++c) {
                QTableWidgetItem *it = newCell(c < texts.size() ? texts.at(c) : QString());
                if (colour.isValid() && c >= m_fixedCols)
                    it->setBackground(brush);
                setItem(row, c, it);
            }
        }
    }
    viewport()->update();
    setUpdatesEnabled(updates);
    setSortingEnabled(sorting);
}

void FlexGrid::clear()
{
    for (int r = 0; r < rowCount(); ++r) {
        for (int c = 0; c < columnCount(); ++c)
            delete takeItem(r, c);
    }
}

int FlexGrid::row() const
{
    return currentRow();
}

int FlexGrid::col() const
{
    return currentColumn();
}

void FlexGrid::setRow(int row)
{
    const int c = col() >= 0 ? col() : qMin(m_fixedCols, columnCount() - 1);
    setCurrentCell(row, c);
}

void FlexGrid::setCol(int col)
{
    const int r = row() >= 0 ? row() : qMin(m_fixedRows, rowCount() - 1);
    setCurrentCell(r, col);
}

void FlexGrid::showFromTop()
{
    if (rows() > fixedRows() && cols() > 0)
        setCurrentCell(fixedRows(), 0);
    scrollToTop();
    horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
}

QString FlexGrid::text() const
{
    return textMatrix(row(), col());
}

void FlexGrid::setText(const QString &text)
{
    setTextMatrix(row(), col(), text);
}

QColor FlexGrid::cellBackColor() const
{
    return cellBackground(row(), col());
}

void FlexGrid::setCellBackColor(const QColor &colour)
{
    setCellBackground(row(), col(), colour);
}

QColor FlexGrid::cellBackground(int row, int col) const
{
    const QTableWidgetItem *it = item(row, col);
    if (it && it->background().style() != Qt::NoBrush)
        return it->background().color();
    return backColor();
}

void FlexGrid::setCellBackground(int row, int col, const QColor &colour)
{
    if (QTableWidgetItem *it = cell(row, col))
        it->setBackground(colour);
}

QColor FlexGrid::backColor() const
{
    return palette().color(QPalette::Base);
}

void FlexGrid::setBackColor(const QColor &colour)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, colour);
    setPalette(p);
}

void FlexGrid::setRedraw(bool on)
{
    m_redraw = on;
    setUpdatesEnabled(on);
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableWidget::mouseDoubleClickEvent(event);
    emit dblClick();
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && index.row() >= m_fixedRows)
        emit dataRowDoubleClicked(index.row());
}

} // namespace velonix
