#include "database.h"
#include "datacontrol.h"
#include "datagrid.h"
#include "pagedquery.h"
#include "testfolder.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QtTest>

#include <thread>

using namespace Qt::StringLiterals;
using namespace velonix;

// A list of `rows` entries in B2.Mdb: ID, a group of `rows / groups` entries each
// (so that equal sort terms run across page ends) and a name.
class tst_PagedQuery : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_folder = std::make_unique<TestFolder>();
        m_folder->setUp();
        fill(1000, 4);
    }
    void cleanup()
    {
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
        m_folder.reset();
    }

    void everyRowOnceInOrder_data();
    void everyRowOnceInOrder();
    void countGrowsWhileIdle();
    void newQueryStopsTheOldOne();
    void noStatementLeftOpen();
    void failedQueryKeepsTheRows();
    void ctrlEndReachesTheLastRow();
    void dataControlPagesItsQuery();

private:
    static void fill(int rows, int groups)
    {
        Database db(u"B2.Mdb"_s);
        db.exec(u"CREATE TABLE lista (ID INTEGER PRIMARY KEY AUTOINCREMENT, grupo INTEGER, "
                "nome TEXT)"_s);
        db.exec(u"CREATE INDEX lista_grupo ON lista (grupo, ID)"_s);
        Transaction t(db);
        for (int i = 1; i <= rows; ++i)
            db.exec(u"INSERT INTO lista (grupo, nome) VALUES (:g, :n)"_s,
                    { { u":g"_s, (i * 7) % groups }, { u":n"_s, u"nome %1"_s.arg(i) } });
        t.commit();
    }
    static PagedQuery query(const QString &where, const QVector<SortKey> &order)
    {
        return { u"B2.Mdb"_s, QString(), { u"ID"_s, u"nome"_s }, u"lista "_s + where, {}, order };
    }
    static QList<qlonglong> ids(const PagedModel &model)
    {
        QList<qlonglong> out;
        for (int row = 0; row < model.totalRows(); ++row)
            out << model.value(row, 0).toLongLong();
        return out;
    }

    std::unique_ptr<TestFolder> m_folder;
};

void tst_PagedQuery::everyRowOnceInOrder_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QVector<SortKey>>("order");
    QTest::addColumn<QString>("sqlOrder");
    QTest::addColumn<bool>("orderIsUnique");
    const SortKey group { u"grupo"_s, false }, id { u"ID"_s, false };
    const SortKey groupDown { u"grupo"_s, true }, idDown { u"ID"_s, true };
    QTest::newRow("group, then row") << QString() << QVector { group, id } << u"grupo, ID"_s
                                     << true;
    QTest::newRow("descending") << QString() << QVector { groupDown, idDown }
                                << u"grupo DESC, ID DESC"_s << true;
    QTest::newRow("mixed directions") << QString() << QVector { group, idDown }
                                      << u"grupo, ID DESC"_s << true;
    QTest::newRow("with a condition") << u"WHERE nome GLOB '*3*' OR grupo = 1"_s
                                      << QVector { group, id } << u"grupo, ID"_s << true;
    QTest::newRow("row identity only") << QString() << QVector { idDown } << u"ID DESC"_s << true;
    // 250 rows share each group: equal sort terms run across page ends.
    QTest::newRow("equal terms across pages")
        << QString() << QVector { group } << u"grupo"_s << false;
}

// Read page after page by the sort key, the rows are exactly those of the query, each
// once, in its order.
void tst_PagedQuery::everyRowOnceInOrder()
{
    QFETCH(QString, where);
    QFETCH(QVector<SortKey>, order);
    QFETCH(QString, sqlOrder);
    QFETCH(bool, orderIsUnique);
    PagedModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setQuery(query(where, order));
    const RecordSet expected = Database(u"B2.Mdb"_s).query(
        u"SELECT ID, grupo FROM lista %1 ORDER BY %2"_s.arg(where, sqlOrder));
    QList<qlonglong> wanted;
    for (const auto &row : expected.rows())
        wanted << row.at(0).toLongLong();

    auto check = [&](const QList<qlonglong> &got) {
        QCOMPARE(got.size(), wanted.size());
        if (orderIsUnique) {
            QCOMPARE(got, wanted);
        } else {
            QCOMPARE(QSet<qlonglong>(got.begin(), got.end()).size(), got.size());
            QCOMPARE(QSet<qlonglong>(got.begin(), got.end()),
                     QSet<qlonglong>(wanted.begin(), wanted.end()));
        }
    };
    // Counted at once by the engine: the pages past the first read on from it or back
    // from the last row.
    const QList<qlonglong> got = ids(model);
    check(got);
    // Counted while idle, each page's start noted: every page read from its start.
    PagedModel walked;
    walked.setQuery(query(where, order));
    QTRY_VERIFY(walked.counted());
    check(ids(walked));
    // Each slice out of time at its first page end: the walk goes on from the start
    // it noted last, in the middle of a run of equal terms as well.
    PagedModel sliced;
    QAbstractItemModelTester slicedTester(&sliced,
                                          QAbstractItemModelTester::FailureReportingMode::QtTest);
    sliced.setSliceMilliseconds(0);
    sliced.setQuery(query(where, order));
    QTRY_VERIFY(sliced.counted());
    QCOMPARE(sliced.rowCount(), int(wanted.size()));
    check(ids(sliced));
    // Counted by the caller: that total at once, no walk, and every page read on from
    // the top or back from the end.
    PagedModel told;
    QAbstractItemModelTester toldTester(&told, QAbstractItemModelTester::FailureReportingMode::QtTest);
    told.setQuery(query(where, order), int(wanted.size()));
    QVERIFY(told.counted());
    QCOMPARE(told.rowCount(), int(wanted.size()));
    QList<qlonglong> middleFirst;
    for (int row = told.rowCount() / 2; row < told.rowCount(); ++row)
        middleFirst << told.value(row, 0).toLongLong();
    for (int row = told.rowCount() / 2 - 1; row >= 0; --row)
        middleFirst.prepend(told.value(row, 0).toLongLong());
    check(middleFirst);
    // Read again from the end backwards (pages dropped and read anew): the same rows.
    QList<qlonglong> backwards;
    for (int row = model.rowCount() - 1; row >= 0; --row)
        backwards.prepend(model.value(row, 0).toLongLong());
    QCOMPARE(backwards, got);
}

void tst_PagedQuery::countGrowsWhileIdle()
{
    PagedModel model;
    QSignalSpy finished(&model, &PagedModel::countFinished);
    model.setQuery(query(QString(), { { u"ID"_s, false } }));
    // The first page at once; the rest counted while the program waits for input.
    QCOMPARE(model.rowCount(), PagedModel::pageSize);
    QVERIFY(!model.counted());
    QTRY_VERIFY(model.counted());
    QCOMPARE(model.rowCount(), 1000);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toInt(), 1000);

    // A row past those counted, asked for by code, is read at once: the last one.
    model.setQuery(query(QString(), { { u"ID"_s, false } }));
    QCOMPARE(model.value(999, 0).toLongLong(), 1000);
    QVERIFY(!model.value(1000, 0).isValid());
    QCOMPARE(model.totalRows(), 1000);
    // Also after a slice, when the rows counted may not be told to the views yet.
    model.setQuery(query(QString(), { { u"ID"_s, false } }));
    QCoreApplication::processEvents();
    QCOMPARE(model.value(999, 0).toLongLong(), 1000);
    QCOMPARE(model.rowCount(), 1000);
    QVERIFY(model.counted());

    // One page or less: counted at once.
    model.setQuery(query(u"WHERE ID <= 200"_s, { { u"ID"_s, false } }));
    QCOMPARE(model.totalRows(), 200);
    model.setQuery(query(u"WHERE ID < 0"_s, { { u"ID"_s, false } }));
    QVERIFY(model.counted());
    QCOMPARE(model.rowCount(), 0);
}

// Each keystroke replaces the query: nothing of the old one is counted further.
void tst_PagedQuery::newQueryStopsTheOldOne()
{
    PagedModel model;
    model.setQuery(query(QString(), { { u"ID"_s, false } }));
    model.setQuery(query(u"WHERE grupo = 1"_s, { { u"ID"_s, false } }));
    QTRY_VERIFY(model.counted());
    QCOMPARE(model.rowCount(), 250);
    QTest::qWait(20);
    QCOMPARE(model.rowCount(), 250);
}

// Between events no statement is left half-read, so another desk can write the file
// while a long list is shown and still being counted.
void tst_PagedQuery::noStatementLeftOpen()
{
    PagedModel model;
    model.setQuery(query(QString(), { { u"ID"_s, false } }));
    model.value(450, 1);
    QString failure;
    std::thread otherDesk([&failure] {
        try {
            Database db(u"B2.Mdb"_s);
            Transaction t(db);
            db.exec(u"INSERT INTO lista (grupo, nome) VALUES (9, 'outra mesa')"_s);
            t.commit();
        } catch (const DbError &e) {
            failure = e.userText();
        }
    });
    otherDesk.join();
    QCOMPARE(failure, QString());
}

void tst_PagedQuery::failedQueryKeepsTheRows()
{
    PagedModel model;
    model.setQuery(query(u"WHERE ID <= 3"_s, { { u"ID"_s, false } }));
    QVERIFY_THROWS_EXCEPTION(DbError, model.setQuery(query(u"WHERE nada = 1"_s, {})));
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.text(2, 1), u"nome 3"_s);
    PagedQuery missing = query(QString(), {});
    missing.fileName = u"B9.Mdb"_s;
    QVERIFY_THROWS_EXCEPTION(DbError, model.setQuery(missing));
    QCOMPARE(model.query().fileName, u"B2.Mdb"_s);
    model.refresh();
    QCOMPARE(model.rowCount(), 3);
}

// Ctrl+End goes to the last row of the query, not of the rows counted so far.
void tst_PagedQuery::ctrlEndReachesTheLastRow()
{
    PagedGrid paged;
    paged.pagedModel()->setQuery(query(QString(), { { u"ID"_s, false } }));
    DataGrid grid;
    DataControl control;
    control.setDatabaseName(u"B2.Mdb"_s);
    control.bind(&grid, { u"ID"_s, u"nome"_s }, {}, u"ID"_s);
    control.setRecordSource(u"SELECT * FROM lista ORDER BY ID"_s);
    control.refresh();
    for (QTableView *view : std::initializer_list<QTableView *> { &paged, &grid }) {
        view->resize(300, 200);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        view->setFocus();
        QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(view->currentIndex().row(), 999);
        QCOMPARE(view->model()->data(view->currentIndex().siblingAtColumn(1)).toString(),
                 u"nome 1000"_s);
    }
    QCOMPARE(control.bookmark(), u"1000"_s);
    QCOMPARE(control.recordCount(), 1000);
}

// The control's query text is read a page at a time, only its shown columns and key.
void tst_PagedQuery::dataControlPagesItsQuery()
{
    DataGrid grid;
    QAbstractItemModelTester tester(grid.dataModel(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    DataControl control;
    control.setDatabaseName(u"B2.Mdb"_s);
    control.bind(&grid, { u"nome"_s }, { u"Nome"_s }, u"ID"_s);
    control.setRecordSource(u"SELECT ID, nome FROM lista WHERE grupo = :g ORDER BY nome DESC"_s,
                            { { u":g"_s, 2 } });
    control.refresh();
    QVERIFY(!control.model()->counted());
    QCOMPARE(control.model()->columnCount(), 2);
    QCOMPARE(control.model()->totalRows(), 250);
    QCOMPARE(grid.rowCount(), 250);
    const RecordSet expected = Database(u"B2.Mdb"_s).query(
        u"SELECT nome, ID FROM lista WHERE grupo = 2 ORDER BY nome DESC"_s);
    for (int row = 0; row < 250; ++row) {
        QCOMPARE(grid.text(row, 0), expected.text(row, u"nome"_s));
        QCOMPARE(control.value(row, u"id"_s), expected.text(row, u"ID"_s));
    }
    QVERIFY(control.setBookmark(expected.text(240, u"ID"_s)));
    QCOMPARE(grid.currentRow(), 240);
}

QTEST_MAIN(tst_PagedQuery)
#include "tst_pagedquery.moc"
