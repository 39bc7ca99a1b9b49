/*
 * Drives a display-only table widget through its public calls, its model and simulated mouse and
 * key input. Every test builds its own grid on the stack, sets the columns before the rows, and
 * reads back cell texts, the current row, the selection or the signals sent. The tests that send
 * input show the grid and wait for it to be exposed first, because cell rectangles and clicks
 * depend on a laid-out viewport. The shared data has three clients, so the valid rows are 0 to 2.
 */
#include "datagrid.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace velonix;

class tst_DataGrid : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function. The grids are locals and gone by then, so a
    // top-level widget still alive here is a leak and fails the test.
    void cleanup() { QVERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void modelKeepsQtsRules();
    void rowsAndCurrentRow();
    void displayOnly();
    void pickSignals();
    void selectedRowsAccumulate();

private:
    static QVector<QStringList> clients()
    {
        return { { u"00001"_s, u"ANA PAULA"_s, u"Floricultura Ana"_s },
                 { u"00002"_s, u"ANTONIO"_s, u""_s },
                 { u"00003"_s, u"JOSÉ"_s, u"Zé Entregas"_s } };
    }
};

void tst_DataGrid::modelKeepsQtsRules()
{
    DataGrid grid;
    // The tester listens to the model's signals from here on and checks every change, so it must
    // be attached before the columns and rows are set.
    QAbstractItemModelTester tester(grid.dataModel(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    grid.setColumns({ u"Código"_s, u"Nome"_s, u"Nome Fantasia"_s });
    grid.setRows(clients());
    grid.setRows({});
    grid.setRows(clients());
    // A short row reads as empty cells rather than past its end.
    grid.setRows({ { u"00009"_s } });
    QCOMPARE(grid.text(0, 2), QString());
    QCOMPARE(grid.dataModel()->headerData(1, Qt::Horizontal).toString(), u"Nome"_s);
    // New columns drop the rows: the single short row set above is gone afterwards.
    grid.setColumns({ u"Código"_s });
    QCOMPARE(grid.rowCount(), 0);
}

void tst_DataGrid::rowsAndCurrentRow()
{
    DataGrid grid;
    grid.setColumns({ u"Código"_s, u"Nome"_s, u"Nome Fantasia"_s });
    QCOMPARE(grid.currentRow(), -1);
    // Created after the first check, so it records only the moves caused by the calls below.
    QSignalSpy moved(&grid, &DataGrid::currentRowChanged);

    grid.setRows(clients());
    QCOMPARE(grid.rowCount(), 3);
    QCOMPARE(grid.currentRow(), 0);
    QCOMPARE(grid.text(2, 1), u"JOSÉ"_s);
    QCOMPARE(grid.text(5, 1), QString());

    grid.setCurrentRow(2);
    QCOMPARE(grid.currentRow(), 2);
    // The record selector points at the current row only.
    QVERIFY(!grid.dataModel()->headerData(2, Qt::Vertical).toString().isEmpty());
    QCOMPARE(grid.dataModel()->headerData(0, Qt::Vertical).toString(), QString());
    grid.setCurrentCol(1);
    QCOMPARE(grid.currentCol(), 1);
    QCOMPARE(grid.currentRow(), 2);
    grid.setCurrentRow(7); // no such row: stays
    QCOMPARE(grid.currentRow(), 2);

    grid.setRows({});
    QCOMPARE(grid.currentRow(), -1);
    QCOMPARE(moved.last().first().toInt(), -1);
    QList<int> rows;
    for (const QList<QVariant> &signal : std::as_const(moved))
        rows << signal.first().toInt();
    // Filling gives 0, setCurrentRow(2) gives 2 and emptying gives -1. The column change and the
    // refused row 7 add no entry.
    QCOMPARE(rows, QList<int>({ 0, 2, -1 }));
}

void tst_DataGrid::displayOnly()
{
    DataGrid grid;
    grid.setColumns({ u"Código"_s, u"Nome"_s, u"Nome Fantasia"_s });
    grid.setRows(clients());
    const QModelIndex name = grid.dataModel()->index(1, 1);
    QVERIFY(!grid.dataModel()->setData(name, u"X"_s));

    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    grid.setFocus();
    grid.setCurrentIndex(name);
    // visualRect() is in viewport coordinates, so the click goes to the viewport, not the grid.
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(name).center());
    QTest::keyClick(&grid, Qt::Key_F2);
    QTest::keyClicks(&grid, u"xyz"_s);
    QVERIFY(!grid.findChild<QLineEdit *>()); // no cell editor was opened
    QCOMPARE(grid.text(1, 1), u"ANTONIO"_s);
    QCOMPARE(grid.rowCount(), 3);
    // The whole row is shown selected.
    QCOMPARE(grid.selectionModel()->selectedIndexes().size(), 3);
}

void tst_DataGrid::pickSignals()
{
    DataGrid grid;
    grid.setColumns({ u"Código"_s, u"Nome"_s, u"Nome Fantasia"_s });
    grid.setRows(clients());
    grid.resize(400, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QSignalSpy doubleClicked(&grid, &DataGrid::rowDoubleClicked);
    QSignalSpy activated(&grid, &DataGrid::rowActivated);

    const QPoint jose = grid.visualRect(grid.dataModel()->index(2, 1)).center();
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, jose);
    QCOMPARE(doubleClicked.size(), 1);
    QCOMPARE(doubleClicked.first().first().toInt(), 2);
    QCOMPARE(grid.currentRow(), 2);

    grid.setFocus();
    // The double click left row 2 current; moving to 1 makes the row reported by Return
    // distinguishable from it.
    grid.setCurrentRow(1);
    QTest::keyClick(&grid, Qt::Key_Return);
    QCOMPARE(activated.last().first().toInt(), 1);
}

void tst_DataGrid::selectedRowsAccumulate()
{
    DataGrid grid;
    grid.setColumns({ u"Código"_s, u"Nome"_s });
    grid.setRows(clients());
    grid.clearSelection();
    grid.addSelectedRow(2);
    grid.addSelectedRow(0);
    grid.addSelectedRow(9);
    // The rows come back in ascending order, not in the order added, and row 9 is ignored because
    // the grid has three.
    QCOMPARE(grid.selectedRows(), QList<int>({ 0, 2 }));
}

QTEST_MAIN(tst_DataGrid)
#include "tst_datagrid.moc"
