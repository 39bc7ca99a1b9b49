#include "flexgrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace velonix;

class tst_FlexGrid : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void cellsAndRows();
    void currentCell();
    void cellColours();
    void keptValuesMoveWithTheirRows();
    void bulkFillReplacesDataRows();
    void doubleClickOnDataAndFixedRows();
    void cellsCannotBeEdited();
    void paddedCaptionsAreNotCut();
    void columnAlignmentPlacesDataRows();

private:
    // The colour the grid gives the view for a cell: none where the cell has none.
    static QVariant background(const FlexGrid &grid, int row, int col)
    {
        return grid.model()->data(grid.model()->index(row, col), Qt::BackgroundRole);
    }
    // The rights grid of the employee window: a header row over module/access rows.
    static void fillRights(FlexGrid &grid)
    {
        grid.setCols(2);
        grid.setRows(1);
        grid.setFixedRows(1);
        grid.setTextMatrix(0, 0, u"Módulo"_s);
        grid.setTextMatrix(0, 1, u"Acesso"_s);
        grid.addItem(u"Atendimento\tSim"_s);
        grid.addRow({ u"Clientes"_s, u"Não"_s });
        grid.addItem(u"  \tNão"_s);
    }
};

void tst_FlexGrid::cellsAndRows()
{
    FlexGrid grid;
    fillRights(grid);
    QCOMPARE(grid.rows(), 4);
    QCOMPARE(grid.textMatrix(1, 0), u"Atendimento"_s);
    QCOMPARE(grid.textMatrix(2, 1), u"Não"_s);
    QCOMPARE(grid.textMatrix(3, 0), u"  "_s);
    QCOMPARE(grid.textMatrix(9, 9), QString());

    grid.addItem(u"Caixa\tSim"_s, 1);
    QCOMPARE(grid.textMatrix(1, 0), u"Caixa"_s);
    QCOMPARE(grid.textMatrix(2, 0), u"Atendimento"_s);
    grid.removeItem(1);
    QCOMPARE(grid.textMatrix(1, 0), u"Atendimento"_s);

    // Emptying down to the header row, as the windows refill their lists.
    grid.setRows(1);
    QCOMPARE(grid.rows(), 1);
    QCOMPARE(grid.textMatrix(0, 1), u"Acesso"_s);
    grid.setRows(3);
    QCOMPARE(grid.textMatrix(1, 0), QString());

    // clear() empties the texts and keeps the shape.
    grid.clear();
    QCOMPARE(grid.rows(), 3);
    QCOMPARE(grid.cols(), 2);
    QCOMPARE(grid.textMatrix(0, 0), QString());

    // Fewer rows than fixed ones leaves no fixed row beyond the grid.
    grid.setRows(0);
    QCOMPARE(grid.fixedRows(), 0);
}

void tst_FlexGrid::currentCell()
{
    FlexGrid grid;
    fillRights(grid);
    grid.setRow(2);
    QCOMPARE(grid.row(), 2);
    QCOMPARE(grid.col(), 0);
    grid.setCol(1);
    QCOMPARE(grid.row(), 2);
    QCOMPARE(grid.text(), u"Não"_s);
    grid.setRow(1);
    QCOMPARE(grid.col(), 1);
    QCOMPARE(grid.text(), u"Sim"_s);
    grid.setText(u"Não"_s);
    QCOMPARE(grid.textMatrix(1, 1), u"Não"_s);
    // The header row may be current too; the windows test for it.
    grid.setRow(0);
    QCOMPARE(grid.row(), 0);
}

void tst_FlexGrid::cellColours()
{
    FlexGrid grid;
    fillRights(grid);
    QCOMPARE(grid.cellBackground(1, 1), grid.backColor());
    grid.setRow(2);
    grid.setCol(1);
    grid.setCellBackColor(Qt::cyan);
    QCOMPARE(grid.cellBackColor(), QColor(Qt::cyan));
    QCOMPARE(grid.cellBackground(2, 1), QColor(Qt::cyan));
    QCOMPARE(grid.cellBackground(2, 0), grid.backColor());

    grid.setBackColor(Qt::yellow);
    QCOMPARE(grid.cellBackground(1, 0), QColor(Qt::yellow));
    QCOMPARE(grid.cellBackground(2, 1), QColor(Qt::cyan));
}

// A row's identity kept in a cell goes with the row as rows come and go before it, and
// goes with the row removed; clear() drops it with the texts.
void tst_FlexGrid::keptValuesMoveWithTheirRows()
{
    FlexGrid grid;
    fillRights(grid);
    grid.setCellData(2, 1, 42);
    grid.setCellAlignment(2, 1, Qt::AlignRight | Qt::AlignVCenter);
    grid.setCellData(9, 9, 1); // outside the grid: ignored
    QCOMPARE(grid.cellData(2, 1).toInt(), 42);
    QVERIFY(!grid.cellData(1, 1).isValid());

    grid.addItem(u"Caixa\tSim"_s, 1);
    QCOMPARE(grid.textMatrix(3, 0), u"Clientes"_s);
    QCOMPARE(grid.cellData(3, 1).toInt(), 42);
    QCOMPARE(grid.model()->data(grid.model()->index(3, 1), Qt::TextAlignmentRole).toInt(),
             int(Qt::AlignRight | Qt::AlignVCenter));
    QVERIFY(!grid.cellData(2, 1).isValid());
    grid.removeItem(1);
    QCOMPARE(grid.cellData(2, 1).toInt(), 42);
    grid.removeItem(2);
    for (int r = 0; r < grid.rows(); ++r)
        QVERIFY(!grid.cellData(r, 1).isValid());

    grid.setCellData(1, 0, u"x"_s);
    grid.clear();
    QVERIFY(!grid.cellData(1, 0).isValid());
}

void tst_FlexGrid::bulkFillReplacesDataRows()
{
    // A grid with a fixed row and a fixed column, already holding rows from a first fill.
    FlexGrid grid;
    grid.setCols(3);
    grid.setRows(1);
    grid.setFixedRows(1);
    grid.setFixedCols(1);
    grid.setTextMatrix(0, 1, u"Serviço"_s);
    grid.addRow({ u"x"_s, u"velho"_s, u"1,00"_s });
    grid.addRow({ u"x"_s, u"velho"_s, u"2,00"_s });
    grid.addRow({ u"x"_s, u"velho"_s, u"3,00"_s });
    grid.setCellBackground(3, 1, Qt::red);

    const QList<QStringList> rows = {
        { u"1"_s, u"Entrega"_s, u"25,00"_s },
        { u"2"_s, u"Coleta"_s }, // short: the last cell stays empty
        { u"3"_s, u"Banco"_s, u"9,90"_s, u"sobra"_s }, // long: the extra text is dropped
    };
    QList<int> asked;
    grid.setDataRows(rows, [&asked](int row) {
        asked << row;
        return row == 2 ? QColor(Qt::yellow) : QColor();
    });

    QCOMPARE(grid.rows(), 4);
    QCOMPARE(grid.fixedRows(), 1);
    QCOMPARE(grid.textMatrix(0, 1), u"Serviço"_s);
    QCOMPARE(asked, QList<int>({ 1, 2, 3 }));
    const QStringList expected[] = { { u"1"_s, u"Entrega"_s, u"25,00"_s },
                                     { u"2"_s, u"Coleta"_s, QString() },
                                     { u"3"_s, u"Banco"_s, u"9,90"_s } };
    for (int r = 1; r <= 3; ++r) {
        for (int c = 0; c < 3; ++c)
            QCOMPARE(grid.textMatrix(r, c), expected[r - 1].at(c));
    }
    // The colour goes to the row's cells outside the fixed column; the other rows have
    // none, not even the colour a cell had before the fill.
    QCOMPARE(grid.cellBackground(2, 1), QColor(Qt::yellow));
    QCOMPARE(grid.cellBackground(2, 2), QColor(Qt::yellow));
    QVERIFY(!background(grid, 2, 0).isValid());
    QVERIFY(!background(grid, 3, 1).isValid());
    grid.setBackColor(Qt::cyan);
    QCOMPARE(grid.cellBackground(3, 1), QColor(Qt::cyan));

    // The cells are the grid's own: not editable, and the model reports them.
    QCOMPARE(grid.model()->flags(grid.model()->index(1, 1)), Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    QCOMPARE(grid.model()->data(grid.model()->index(2, 2), Qt::BackgroundRole).value<QBrush>().color(),
             QColor(Qt::yellow));

    // Rows added and removed afterwards behave as in any other grid.
    grid.addRow({ u"4"_s, u"Malote"_s });
    grid.removeItem(1);
    QCOMPARE(grid.rows(), 4);
    QCOMPARE(grid.textMatrix(1, 1), u"Coleta"_s);
    QCOMPARE(grid.textMatrix(3, 1), u"Malote"_s);

    // Filling with nothing leaves the fixed rows alone.
    grid.setDataRows({});
    QCOMPARE(grid.rows(), 1);
    QCOMPARE(grid.textMatrix(0, 1), u"Serviço"_s);
}

void tst_FlexGrid::doubleClickOnDataAndFixedRows()
{
    FlexGrid grid;
    fillRights(grid);
    grid.resize(300, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QSignalSpy any(&grid, &FlexGrid::dblClick);
    QSignalSpy data(&grid, &FlexGrid::dataRowDoubleClicked);

    const QPoint clientsAccess = grid.visualRect(grid.model()->index(2, 1)).center();
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, clientsAccess);
    QCOMPARE(any.size(), 1);
    QCOMPARE(data.size(), 1);
    QCOMPARE(data.first().first().toInt(), 2);
    QCOMPARE(grid.row(), 2);
    QCOMPARE(grid.col(), 1);

    const QPoint header = grid.visualRect(grid.model()->index(0, 0)).center();
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, header);
    QCOMPARE(any.size(), 2);
    QCOMPARE(data.size(), 1);
    QCOMPARE(grid.row(), 0);
}

void tst_FlexGrid::cellsCannotBeEdited()
{
    FlexGrid grid;
    fillRights(grid);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    grid.setFocus();
    grid.setRow(1);
    grid.setCol(1);
    const QPoint cell = grid.visualRect(grid.model()->index(1, 1)).center();
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cell);
    QTest::keyClicks(&grid, u"xyz"_s);
    QTest::keyClick(&grid, Qt::Key_F2);
    QVERIFY(!grid.findChild<QLineEdit *>()); // no cell editor was opened
    QCOMPARE(grid.textMatrix(1, 1), u"Sim"_s);
}

// A caption padded with blanks past its column draws as the caption alone, never as a
// cut text ending in "…".
void tst_FlexGrid::paddedCaptionsAreNotCut()
{
    auto draw = [](const QString &caption) {
        FlexGrid grid;
        grid.setRows(2);
        grid.setCols(1);
        grid.setFixedRows(1);
        grid.setColWidth(0, 80);
        grid.setTextMatrix(0, 0, caption);
        grid.resize(84, 60);
        return grid.grab().toImage();
    };
    QCOMPARE(draw(u"Nome"_s + QString(42, u' ')), draw(u"Nome"_s));
    QVERIFY(draw(u"Nome comprido demais para a coluna"_s) != draw(u"Nome"_s));
}

// A column's alignment places the texts of its data rows (an amount at the right edge),
// while a fixed row and a cell with an alignment of its own keep theirs.
void tst_FlexGrid::columnAlignmentPlacesDataRows()
{
    FlexGrid grid;
    grid.setRows(3);
    grid.setCols(1);
    grid.setFixedRows(1);
    grid.setColWidth(0, 200);
    grid.resize(204, 90);
    grid.setTextMatrix(0, 0, u"VALOR"_s);
    grid.setTextMatrix(1, 0, u"1.234,50"_s);
    grid.setTextMatrix(2, 0, u"7,00"_s);
    grid.setCellAlignment(2, 0, Qt::AlignLeft | Qt::AlignVCenter);
    grid.setColAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
    const QImage image = grid.grab().toImage();
    // The leftmost and rightmost dark pixel of a row's text.
    auto inkSpan = [&](int row) {
        const QRect cell = grid.visualRect(grid.model()->index(row, 0));
        int left = image.width(), right = -1;
        for (int y = cell.top() + 2; y < cell.bottom() - 1; ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                if (qGray(image.pixel(x + grid.viewport()->x(), y + grid.viewport()->y())) < 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return std::pair { left, right };
    };
    QVERIFY(inkSpan(1).first > 100); // the amount at the right
    QVERIFY(inkSpan(0).first < 40);  // the caption where it was
    QVERIFY(inkSpan(2).first < 40);  // the cell's own alignment
}

QTEST_MAIN(tst_FlexGrid)
#include "tst_flexgrid.moc"
