/*
 * Provides a grid of individually coloured and aligned cells with fixed header rows and columns,
 * and shares spare width among a table's columns. FlexGrid checks positions and passes changes to
 * FlexGridCells, which keeps the cells in one array and notifies the view; FixedCellDelegate then
 * decides at paint time which cells look like headers. Fixed rows and columns are therefore
 * ordinary cells, told apart by m_fixedRows and m_fixedCols. Calls that name no cell work on the
 * view's current one. ColumnSharing needs just a QTableView, so other tables can use it through
 * shareColumnWidths.
 */
#include "flexgrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>
#include <memory>

namespace velonix {

namespace {

// Paints the fixed rows and columns as headers: button colour, never shown selected.
// The room the style leaves either side of a cell's text.
constexpr int kTextMargin = 4;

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
        // The base class fills the option from the model first; what follows overrides it. A fixed
        // cell thus gets the button colour even when it has a brush of its own, and a cell's own
        // alignment wins over its column's.
        QStyledItemDelegate::initStyleOption(option, index);
        if (m_grid->isFixedCell(index.row(), index.column())) {
            option->backgroundBrush = m_grid->palette().button();
            option->palette.setColor(QPalette::Text, m_grid->palette().color(QPalette::ButtonText));
            option->state &= ~QStyle::State_Selected;
        } else if (const Qt::Alignment a = m_grid->colAlignment(index.column());
                   a && !index.data(Qt::TextAlignmentRole).isValid()) {
            option->displayAlignment = a;
        }
        // Captions are padded with blanks to size their columns: blanks that do not fit
        // are no text cut, so they never turn the caption into "…".
        const int room = option->rect.width() - 2 * kTextMargin;
        // In a column 48 pixels wide the room is 48 - 2 * 4 = 40; a padded caption measuring 60
        // loses its trailing blanks, and is shortened with "…" only if the words alone still do
        // not fit.
        if (option->text.endsWith(u' ') && option->fontMetrics.horizontalAdvance(option->text) > room) {
            int end = option->text.size();
            while (end > 0 && option->text.at(end - 1) == u' ')
                --end;
            option->text.truncate(end);
        }
    }

private:
    FlexGrid *m_grid;
};

// The widths a grid's window gave its columns, and the sharing of the room left over.
class ColumnSharing : public QObject
{
public:
    explicit ColumnSharing(QTableView *view)
        : QObject(view)
        , m_view(view)
    {
        QHeaderView *header = view->horizontalHeader();
        // The viewport is watched rather than the view, because its width is the room the columns
        // really have: it also changes when a vertical scroll bar comes or goes.
        view->viewport()->installEventFilter(this);
        connect(header, &QHeaderView::sectionResized, this,
                [this](int section, int old, int size) { given(section, old, size); });
        connect(header, &QHeaderView::sectionCountChanged, this, [this] { share(); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_view->viewport() && event->type() == QEvent::Resize)
            share();
        return false;
    }

private:
    void given(int section, int old, int size)
    {
        // resizeSection in share() signals back here at once; without this test the shared-out
        // widths would be stored as given ones and the original proportions lost.
        if (m_applying || section < 0)
            return;
        // Hiding a column (its width becomes 0) or showing it again (from 0) is no width
        // given: the others share its room, and it comes back with the width it had.
        if (size > 0 && old > 0) {
            if (QApplication::mouseButtons() & Qt::LeftButton) {
                // The user drags a column's edge: what the grid shows is what it keeps.
                QHeaderView *header = m_view->horizontalHeader();
                // Every shown column is recorded, not just the dragged one, because the others
                // currently have scaled widths and the new proportions must be those on screen.
                // Hidden columns keep the width they had.
                m_given.resize(header->count(), -1);
                for (int c = 0; c < header->count(); ++c) {
                    if (!header->isSectionHidden(c))
                        m_given[c] = header->sectionSize(c);
                }
                return;
            }
            if (section >= int(m_given.size()))
                m_given.resize(section + 1, -1);
            m_given[section] = size;
        }
        // Shared once the header has finished with the section.
        if (!m_pending) {
            // Queued, so a window setting ten widths in a row causes one sharing, after the last
            // of them, instead of ten.
            m_pending = true;
            QMetaObject::invokeMethod(this, [this] {
                m_pending = false;
                share();
            }, Qt::QueuedConnection);
        }
    }

    // Widths are worked out from m_given each time, not from the present sizes, so repeated
    // resizing of the window does not pile up rounding errors.
    void share()
    {
        QHeaderView *header = m_view->horizontalHeader();
        const int count = header->count();
        if (count == 0 || header->stretchLastSection())
            return;
        if (int(m_given.size()) < count)
            m_given.resize(count, -1);
        QVector<int> shown;
        int total = 0;
        for (int c = 0; c < count; ++c) {
            if (header->isSectionHidden(c))
                continue;
            // Stretched or fit-to-contents columns are sized by the header itself, so a table
            // having one is left alone.
            if (header->sectionResizeMode(c) != QHeaderView::Interactive
                && header->sectionResizeMode(c) != QHeaderView::Fixed)
                return;
            // A column nobody has sized yet counts as given the width it has now.
            if (m_given[c] < 0)
                m_given[c] = header->sectionSize(c);
            shown << c;
            total += m_given[c];
        }
        const int room = m_view->viewport()->width();
        if (shown.isEmpty() || total <= 0)
            return;
        m_applying = true;
        // Too little room: the given widths are restored unscaled and the table scrolls sideways.
        if (total >= room) {
            for (int c : std::as_const(shown))
                header->resizeSection(c, m_given[c]);
        } else {
            // Each column its share of the room; the last one takes what rounding leaves.
            int used = 0;
            // Given 100, 200 and 100 with room 601, the first two get 150 and 300 (rounded down)
            // and the last 601 - 450 = 151, so no gap is left. The product is taken in 64 bits to
            // keep it from overflowing.
            for (qsizetype i = 0; i < shown.size(); ++i) {
                const int c = shown.at(i);
                const int width = i + 1 == shown.size()
                    ? room - used
                    : int(qint64(m_given[c]) * room / total);
                header->resizeSection(c, width);
                used += width;
            }
        }
        m_applying = false;
    }

    QTableView *m_view;
    // Indexed by logical column; -1 marks one whose width is not known yet.
    std::vector<int> m_given;
    bool m_applying = false;
    bool m_pending = false;
};

} // namespace

void shareColumnWidths(QTableView *view)
{
    // The property marks a table already served, so a second call does nothing. Two sharers would
    // take each other's scaled widths for given ones.
    if (!view || view->property("velonixSharesColumns").toBool())
        return;
    view->setProperty("velonixSharesColumns", true);
    new ColumnSharing(view);
}

// The cells of a grid, row after row in one array: no object per cell, so that filling
// and freeing a long list costs a copy of its texts.
class FlexGridCells : public QAbstractTableModel
{
public:
    // What few cells have, apart: a cell of a long list stays a text and a brush.
    struct Extra
    {
        QVariant data;
        Qt::Alignment alignment;
    };
    // The unique_ptr makes a cell movable but not copyable, so code that shifts cells about must
    // move them.
    struct Cell
    {
        QString text;
        QBrush background;
        std::unique_ptr<Extra> extra;
    };

    using QAbstractTableModel::QAbstractTableModel;

    int rows() const { return m_rows; }
    int cols() const { return m_cols; }
    bool contains(int row, int col) const
    {
        return row >= 0 && row < m_rows && col >= 0 && col < m_cols;
    }
    // No bounds check here: callers test contains() first. With 4 columns, row 2, column 1 is
    // element 2 * 4 + 1 = 9.
    const Cell &at(int row, int col) const { return m_cells[std::size_t(row) * m_cols + col]; }
    Cell &at(int row, int col) { return m_cells[std::size_t(row) * m_cols + col]; }

    // Creates the extra part on first use, so it is for writing; readers test the pointer and
    // allocate nothing.
    Extra &extra(int row, int col)
    {
        auto &extra = at(row, col).extra;
        if (!extra)
            extra = std::make_unique<Extra>();
        return *extra;
    }

    void changed(int row, int col)
    {
        const QModelIndex i = index(row, col);
        emit dataChanged(i, i);
    }

    void setRows(int rows)
    {
        if (rows > m_rows)
            insertRowsAt(m_rows, rows - m_rows);
        else if (rows < m_rows)
            removeRowsAt(rows, m_rows - rows);
    }

    void setCols(int cols)
    {
        if (cols == m_cols)
            return;
        // Rare (a grid's shape is set once): the array is laid out anew.
        std::vector<Cell> cells(std::size_t(m_rows) * cols);
        // A cell's place depends on the column count: going from 3 to 4 columns, row 1, column 0
        // moves from element 3 to 4. The old m_cols must stay in force until this copy is done, as
        // at() uses it.
        for (int r = 0; r < m_rows; ++r)
            for (int c = 0; c < std::min(cols, m_cols); ++c)
                cells[std::size_t(r) * cols + c] = std::move(at(r, c));
        if (cols > m_cols)
            beginInsertColumns(QModelIndex(), m_cols, cols - 1);
        else
            beginRemoveColumns(QModelIndex(), cols, m_cols - 1);
        m_cells = std::move(cells);
        // Kept before m_cols is overwritten, so that the closing notice matches the opening one.
        const bool more = cols > m_cols;
        m_cols = cols;
        if (more)
            endInsertColumns();
        else
            endRemoveColumns();
    }

    // `count` empty rows before row `at`.
    void insertRowsAt(int at, int count)
    {
        if (count <= 0)
            return;
        beginInsertRows(QModelIndex(), at, at + count - 1);
        const std::size_t old = m_cells.size();
        // The new cells are added at the end and rotated into place. Inserting one row at 1 in 3
        // rows of 2 columns grows 6 cells to 8, then brings cells 6 and 7 to 2 and 3. Appending
        // leaves nothing to move.
        m_cells.resize(old + std::size_t(count) * m_cols);
        std::rotate(m_cells.begin() + std::ptrdiff_t(at) * m_cols,
                    m_cells.begin() + std::ptrdiff_t(old), m_cells.end());
        m_rows += count;
        endInsertRows();
    }

    void removeRowsAt(int at, int count)
    {
        // Removing nothing must send no notice; replaceRowsFrom relies on this when there are no
        // rows after `at`.
        if (count <= 0)
            return;
        beginRemoveRows(QModelIndex(), at, at + count - 1);
        const auto first = m_cells.begin() + std::ptrdiff_t(at) * m_cols;
        m_cells.erase(first, first + std::ptrdiff_t(count) * m_cols);
        m_rows -= count;
        endRemoveRows();
    }

    // The rows from `at` on replaced by `rows`, each built whole before the views hear
    // of it: one notice for the rows gone, one for the rows come.
    void replaceRowsFrom(int at, const QList<QStringList> &rows, int fixedCols,
                         const std::function<QColor(int row)> &rowColour)
    {
        removeRowsAt(at, m_rows - at);
        if (rows.isEmpty())
            return;
        // Built past the rows the views know of, then told of in one notice.
        m_cells.resize(std::size_t(m_rows + rows.size()) * m_cols);
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const QStringList &texts = rows.at(i);
            // The function gets the grid's row number, fixed rows counted: under one header row
            // the first data row is 1. An invalid colour leaves the cells without a brush, so they
            // show the grid's background.
            const QColor colour = rowColour ? rowColour(at + int(i)) : QColor();
            // One brush for the row: its cells share it rather than each making its own.
            const QBrush brush = colour.isValid() ? QBrush(colour) : QBrush();
            Cell *row = &m_cells[std::size_t(at + i) * m_cols];
            // Surplus texts are dropped and cells without one stay null. Fixed columns get no
            // brush, as the delegate paints them in the button colour.
            for (int c = 0; c < m_cols; ++c) {
                if (c < texts.size())
                    row[c].text = texts.at(c);
                if (c >= fixedCols)
                    row[c].background = brush;
            }
        }
        beginInsertRows(QModelIndex(), at, at + int(rows.size()) - 1);
        m_rows += int(rows.size());
        endInsertRows();
    }

    // Empties the fixed cells too, along with colours, alignments and attached data; the numbers
    // of rows and columns stay.
    void clearCells()
    {
        for (Cell &cell : m_cells)
            cell = Cell();
        if (m_rows > 0 && m_cols > 0)
            emit dataChanged(index(0, 0), index(m_rows - 1, m_cols - 1));
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_rows;
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_cols;
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || !contains(index.row(), index.column()))
            return QVariant();
        const Cell &cell = at(index.row(), index.column());
        switch (role) {
        case Qt::DisplayRole:
            // A cell without text holds no text at all, not an empty one.
            return cell.text.isNull() ? QVariant() : QVariant(cell.text);
        case Qt::BackgroundRole:
            return cell.background.style() != Qt::NoBrush ? QVariant(cell.background) : QVariant();
        case Qt::TextAlignmentRole:
            return cell.extra && cell.extra->alignment ? QVariant(int(cell.extra->alignment))
                                                       : QVariant();
        default:
            return QVariant();
        }
    }

private:
    std::vector<Cell> m_cells;
    int m_rows = 0;
    int m_cols = 0;
};

FlexGrid::FlexGrid(QWidget *parent)
    : QTableView(parent)
    , m_cells(new FlexGridCells(this))
{
    setModel(m_cells);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setWordWrap(false);
    // A view does not own its delegate; having the grid as parent is what frees this one.
    setItemDelegate(new FixedCellDelegate(this));
    setBackColor(Qt::white);
    shareColumnWidths(this);
}

int FlexGrid::rows() const
{
    return m_cells->rows();
}

int FlexGrid::cols() const
{
    return m_cells->cols();
}

void FlexGrid::setRows(int rows)
{
    // The cells change first, because the next line lowers the fixed count to the rows that are
    // left. setFixedRows works the other way and adds rows when there are too few.
    m_cells->setRows(qMax(rows, 0));
    m_fixedRows = qMin(m_fixedRows, m_cells->rows());
}

void FlexGrid::setCols(int cols)
{
    m_cells->setCols(qMax(cols, 0));
    m_fixedCols = qMin(m_fixedCols, m_cells->cols());
}

void FlexGrid::setFixedRows(int rows)
{
    m_fixedRows = qMax(rows, 0);
    if (m_cells->rows() < m_fixedRows)
        m_cells->setRows(m_fixedRows);
    viewport()->update();
}

void FlexGrid::setFixedCols(int cols)
{
    m_fixedCols = qMax(cols, 0);
    if (m_cells->cols() < m_fixedCols)
        m_cells->setCols(m_fixedCols);
    viewport()->update();
}

QString FlexGrid::textMatrix(int row, int col) const
{
    return m_cells->contains(row, col) ? m_cells->at(row, col).text : QString();
}

void FlexGrid::setTextMatrix(int row, int col, const QString &text)
{
    if (!m_cells->contains(row, col))
        return;
    m_cells->at(row, col).text = text;
    m_cells->changed(row, col);
}

void FlexGrid::addRow(const QStringList &cells, int index)
{
    // A negative index, or one past the end, appends. The row is inserted empty and its texts are
    // announced afterwards, so listeners get two notices.
    const int at = (index < 0 || index > rows()) ? rows() : index;
    m_cells->insertRowsAt(at, 1);
    for (int c = 0; c < cells.size() && c < cols(); ++c)
        m_cells->at(at, c).text = cells[c];
    if (!cells.isEmpty() && cols() > 0)
        emit m_cells->dataChanged(m_cells->index(at, 0), m_cells->index(at, cols() - 1));
}

void FlexGrid::addItem(const QString &tabSeparated, int index)
{
    addRow(tabSeparated.split(u'\t'), index);
}

void FlexGrid::removeItem(int row)
{
    if (row >= 0 && row < rows())
        m_cells->removeRowsAt(row, 1);
}

void FlexGrid::setDataRows(const QList<QStringList> &rows,
                           const std::function<QColor(int row)> &rowColour)
{
    // The previous state is put back rather than simply switched on, so a caller that turned
    // drawing off with setRedraw(false) keeps it off.
    const bool updates = updatesEnabled();
    setUpdatesEnabled(false);
    m_cells->replaceRowsFrom(m_fixedRows, rows, m_fixedCols, rowColour);
    setUpdatesEnabled(updates);
    viewport()->update();
}

void FlexGrid::clear()
{
    m_cells->clearCells();
}

QVariant FlexGrid::cellData(int row, int col) const
{
    if (!m_cells->contains(row, col))
        return QVariant();
    const auto &extra = m_cells->at(row, col).extra;
    return extra ? extra->data : QVariant();
}

void FlexGrid::setCellData(int row, int col, const QVariant &value)
{
    // No change is announced, because this value is not drawn and is read back just through
    // cellData.
    if (m_cells->contains(row, col))
        m_cells->extra(row, col).data = value;
}

void FlexGrid::setCellAlignment(int row, int col, Qt::Alignment alignment)
{
    if (!m_cells->contains(row, col))
        return;
    m_cells->extra(row, col).alignment = alignment;
    m_cells->changed(row, col);
}

void FlexGrid::setColAlignment(int col, Qt::Alignment alignment)
{
    m_colAlignment.insert(col, alignment);
    viewport()->update();
}

int FlexGrid::row() const
{
    return currentIndex().row();
}

int FlexGrid::col() const
{
    return currentIndex().column();
}

void FlexGrid::setRow(int row)
{
    // With no current cell, the first column that is not fixed is used, or the last one if all are
    // fixed. A row out of range gives an invalid index, which leaves no cell current.
    const int c = col() >= 0 ? col() : qMin(m_fixedCols, cols() - 1);
    setCurrentIndex(m_cells->index(row, c));
}

void FlexGrid::setCol(int col)
{
    const int r = row() >= 0 ? row() : qMin(m_fixedRows, rows() - 1);
    setCurrentIndex(m_cells->index(r, col));
}

void FlexGrid::showFromTop()
{
    if (rows() > fixedRows() && cols() > 0)
        setCurrentIndex(m_cells->index(fixedRows(), 0));
    // Scrolling comes last, since making a cell current may itself scroll the view. A grid with
    // just its fixed rows keeps its current cell and is still scrolled back.
    scrollToTop();
    horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
}

QString FlexGrid::text() const
{
    return textMatrix(row(), col());
}

void FlexGrid::setText(const QString &text)
{
    // With no current cell, row and column are -1 and setTextMatrix ignores the call.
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

// Gives the stored colour, or the grid's when the cell has none; for a fixed cell this is not the
// button colour seen on screen.
QColor FlexGrid::cellBackground(int row, int col) const
{
    if (m_cells->contains(row, col)) {
        const QBrush &brush = m_cells->at(row, col).background;
        if (brush.style() != Qt::NoBrush)
            return brush.color();
    }
    return backColor();
}

void FlexGrid::setCellBackground(int row, int col, const QColor &colour)
{
    if (!m_cells->contains(row, col))
        return;
    m_cells->at(row, col).background = QBrush(colour);
    m_cells->changed(row, col);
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
    QTableView::mouseDoubleClickEvent(event);
    // Sent for a double-click anywhere, fixed rows and empty space included. dataRowDoubleClicked
    // follows only for a row below the fixed ones, found after dblClick's listeners have run and
    // numbered with the fixed rows counted.
    emit dblClick();
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && index.row() >= m_fixedRows)
        emit dataRowDoubleClicked(index.row());
}

} // namespace velonix
