#pragma once

#include <QColor>
#include <QHash>
#include <QStringList>
#include <QTableView>
#include <QVariant>

#include <functional>

namespace velonix {

// The flex grid: a read-only table of text cells whose first rows and columns may be
// fixed (painted like headers: the column titles of a list live in fixed row 0). It
// has a current cell (row(), col()), which any row may be, the fixed ones included,
// and cell colours. Rows and columns are counted with the fixed ones; the data rows
// are fixedRows() .. rows() - 1. Qt's own headers are hidden. The cells live in the
// grid's own model, one plain record each, so a list of thousands of rows costs little
// to fill and to free.
class FlexGridCells;

// The columns of a grid share its width: while the widths its window gives the columns
// add up to less than the grid shows, each column is widened in proportion to its
// width so that together they fill it, and they go back to the widths given when the
// grid narrows. A width a window sets later, or the user drags, is a given width. A
// grid whose header stretches a section of its own keeps its widths. Every grid of
// the program (FlexGrid, DataGrid, PagedGrid) shares its columns this way.
void shareColumnWidths(QTableView *view);

class FlexGrid : public QTableView
{
    Q_OBJECT

public:
    explicit FlexGrid(QWidget *parent = nullptr);

    int rows() const;
    void setRows(int rows);
    int cols() const;
    void setCols(int cols);
    int fixedRows() const { return m_fixedRows; }
    void setFixedRows(int rows);
    int fixedCols() const { return m_fixedCols; }
    void setFixedCols(int cols);

    QString textMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString &text);
    // Appends a row (or inserts it before `index`) with the given cell texts.
    void addRow(const QStringList &cells, int index = -1);
    // The same with the cells separated by tabs.
    void addItem(const QString &tabSeparated, int index = -1);
    void removeItem(int row);
    // Replaces every data row at once with one row per entry of `rows` (cells past a
    // row's texts stay empty, texts past the last column are dropped); the fixed rows
    // keep their texts. `rowColour`, given the grid row, may give the background of
    // that row's cells outside the fixed columns; an invalid colour leaves them none.
    // The way to fill a long list whole: cell by cell it is slow.
    void setDataRows(const QList<QStringList> &rows,
                     const std::function<QColor(int row)> &rowColour = {});
    // Empties every cell's text, colour, alignment and kept value; rows and columns stay.
    void clear();

    // A value kept with a cell and never shown (a row's identity); it moves with its row.
    QVariant cellData(int row, int col) const;
    void setCellData(int row, int col, const QVariant &value);
    // How a cell's text sits in it; left and centred vertically unless set.
    void setCellAlignment(int row, int col, Qt::Alignment alignment);
    // How the texts of a column's data rows sit, where a cell sets none (amounts at the
    // right); the fixed rows keep theirs.
    void setColAlignment(int col, Qt::Alignment alignment);
    Qt::Alignment colAlignment(int col) const { return m_colAlignment.value(col); }

    // The current cell. setRow keeps the current column and setCol the current row.
    int row() const;
    int col() const;
    void setRow(int row);
    void setCol(int col);
    // The current cell to the first data row, first column, and the view to the top
    // left corner: a list just filled is read from its top (striping it leaves the
    // current cell on its last cell, which would keep the view scrolled there).
    void showFromTop();

    // The text of the current cell.
    QString text() const;
    void setText(const QString &text);

    // The background of the current cell, and of any cell.
    QColor cellBackColor() const;
    void setCellBackColor(const QColor &colour);
    QColor cellBackground(int row, int col) const;
    void setCellBackground(int row, int col, const QColor &colour);
    // The grid's own background colour (that of data cells without a colour of their own).
    QColor backColor() const;
    void setBackColor(const QColor &colour);

    int colWidth(int col) const { return columnWidth(col); }
    void setColWidth(int col, int width) { setColumnWidth(col, width); }

    // Redrawing off while a handler fills or paints many cells.
    bool redraw() const { return m_redraw; }
    void setRedraw(bool on);

    bool isFixedCell(int row, int col) const { return row < m_fixedRows || col < m_fixedCols; }

signals:
    // A double-click anywhere on the grid, after the clicked cell became current.
    void dblClick();
    // A double-click on a data row (not a fixed one).
    void dataRowDoubleClicked(int row);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    FlexGridCells *m_cells;
    int m_fixedRows = 0;
    QHash<int, Qt::Alignment> m_colAlignment;
    int m_fixedCols = 0;
    bool m_redraw = true;
};

} // namespace velonix
