#include "datagrid.h"
#include "flexgrid.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QtTest>

#include <functional>
#include <memory>
#include <numeric>

using namespace Qt::StringLiterals;
using namespace velonix;

namespace {

// A grid of either kind with its columns given the widths a window gives them.
struct Grid
{
    std::unique_ptr<QTableView> view;
    std::function<void(int, int)> setWidth;
};

Grid makeGrid(const QString &kind, const QStringList &captions)
{
    Grid g;
    if (kind == u"FlexGrid"_s) {
        auto *grid = new FlexGrid;
        grid->setCols(int(captions.size()));
        grid->setRows(2);
        grid->setFixedRows(1);
        for (int c = 0; c < captions.size(); ++c)
            grid->setTextMatrix(0, c, captions.at(c));
        g.view.reset(grid);
        g.setWidth = [grid](int c, int w) { grid->setColWidth(c, w); };
    } else {
        auto *grid = new DataGrid;
        grid->dataModel()->setColumns(captions);
        g.view.reset(grid);
        g.setWidth = [grid](int c, int w) { grid->setColumnWidth(c, w); };
    }
    return g;
}

QVector<int> widths(const QTableView &view)
{
    QVector<int> out;
    for (int c = 0; c < view.horizontalHeader()->count(); ++c)
        out << view.columnWidth(c);
    return out;
}

int sum(const QVector<int> &values)
{
    return std::accumulate(values.begin(), values.end(), 0);
}

} // namespace

// The columns of every grid share its width: what a window's widths leave free is
// shared in proportion to them, and a grid narrower than its columns scrolls them at
// the widths given.
class tst_GridColumns : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY(QApplication::topLevelWidgets().isEmpty()); }
    void columnsShareTheWidth_data();
    void columnsShareTheWidth();
};

void tst_GridColumns::columnsShareTheWidth_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QVector<int>>("given");
    QTest::addColumn<int>("room");
    QTest::addColumn<QVector<int>>("shown");
    for (const QString &kind : { u"FlexGrid"_s, u"DataGrid"_s }) {
        const QByteArray k = kind.toLatin1();
        QTest::newRow(k + ", room to share") << kind << QVector<int> { 100, 50, 50 } << 400
                                             << QVector<int> { 200, 100, 100 };
        QTest::newRow(k + ", rounding to the last") << kind << QVector<int> { 100, 100, 100 } << 400
                                                    << QVector<int> { 133, 133, 134 };
        QTest::newRow(k + ", exactly the room") << kind << QVector<int> { 150, 250 } << 400
                                                << QVector<int> { 150, 250 };
        QTest::newRow(k + ", narrower than its columns") << kind << QVector<int> { 300, 200 } << 400
                                                         << QVector<int> { 300, 200 };
    }
}

void tst_GridColumns::columnsShareTheWidth()
{
    QFETCH(QString, kind);
    QFETCH(QVector<int>, given);
    QFETCH(int, room);
    QFETCH(QVector<int>, shown);
    QStringList captions;
    for (int c = 0; c < given.size(); ++c)
        captions << u"  Coluna %1   "_s.arg(c);
    Grid g = makeGrid(kind, captions);
    QTableView &view = *g.view;
    for (int c = 0; c < given.size(); ++c)
        g.setWidth(c, given.at(c));
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.resize(view.width() - view.viewport()->width() + room, 200);
    QTRY_COMPARE(view.viewport()->width(), room);
    QCOMPARE(widths(view), shown);

    // Narrowed again, the columns go back to the widths given; widened, they share.
    view.resize(view.width() - room + 100, 200);
    QTRY_COMPARE(widths(view), given);
    view.resize(view.width() - 100 + room, 200);
    QTRY_COMPARE(widths(view), shown);
    // A width the window sets later is a given width too.
    g.setWidth(0, given.at(0) * 2);
    QVector<int> twice = given;
    twice[0] *= 2;
    const auto shared = [&] {
        if (sum(twice) >= room)
            QTRY_COMPARE(widths(view), twice);
        else
            QTRY_COMPARE(sum(widths(view)), room);
    };
    shared();
    // A hidden column takes no share, and comes back with its own.
    view.hideColumn(0);
    QCOMPARE(view.columnWidth(0), 0);
    QTRY_COMPARE(sum(widths(view).mid(1)), std::max(room, sum(given.mid(1))));
    view.showColumn(0);
    shared();
    // The captions keep the blanks that pad them, and read from the left as given.
    QCOMPARE(view.model()->index(0, 0).isValid() && kind == u"FlexGrid"_s
                 ? view.model()->index(0, 0).data().toString()
                 : view.model()->headerData(0, Qt::Horizontal).toString(),
             captions.at(0));
    if (kind == u"DataGrid"_s)
        QVERIFY(view.horizontalHeader()->defaultAlignment() & Qt::AlignLeft);
    view.hide();
}

QTEST_MAIN(tst_GridColumns)
#include "tst_gridcolumns.moc"
