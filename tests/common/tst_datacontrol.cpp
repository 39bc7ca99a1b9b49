/*
 * Drives a DataControl bound to a DataGrid over a real B1.Mdb holding four clients. A test names
 * the file, binds the columns and sets the SQL; refresh() then runs the query, copies the bound
 * columns and the key into the grid and closes the file, after which rows, values and bookmarks
 * are read from the copy. The order matters: until refresh() is called again, neither new SQL nor
 * new rows in the file show. A refresh that fails must leave the earlier rows and position in
 * place.
 */
#include "database.h"
#include "datacontrol.h"
#include "datagrid.h"
#include "testfolder.h"

#include <QApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace velonix;

class tst_DataControl : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void refreshFillsTheBoundGrid();
    void currentRowValuesAndBookmark();
    void typedPatternIsBound_data();
    void typedPatternIsBound();
    void failuresLeaveTheGridAsItWas_data();
    void failuresLeaveTheGridAsItWas();

private:
    // The search grid of the client register: code, name, trade name.
    void bindClients()
    {
        // File and key are written in another case here than in the other tests, so the tests that
        // use this also cover names that differ in case.
        m_control.setDatabaseName(u"b1.mdb"_s);
        m_control.bind(&m_grid, { u"CODIGO"_s, u"C5"_s, u"C6"_s },
                       { u"Código"_s, u"Nome"_s, u"Nome Fantasia"_s }, u"codigo"_s);
    }

    std::unique_ptr<TestFolder> m_folder;
    // The grid and the control live through all tests, so each test sets file, columns and SQL
    // anew. The grid is declared first and thus destroyed last, after the control bound to it.
    DataGrid m_grid;
    DataControl m_control;
};

void tst_DataControl::init()
{
    m_folder = std::make_unique<TestFolder>();
    m_folder->setUp();
    Database b1(u"B1.Mdb"_s);
    // The names are chosen for the searches: two that begin with AN, one with an apostrophe, and
    // one in small letters with an accent.
    const QList<QStringList> clients = {
        { u"00001"_s, u"ANTONIO"_s, u"Antonio Motos"_s, u"11111111111"_s },
        { u"00002"_s, u"ANA PAULA"_s, u"Floricultura Ana"_s, u"22222222222"_s },
        { u"00003"_s, u"D'AVILA"_s, u"Avila ME"_s, u"33333333333"_s },
        { u"00004"_s, u"josé"_s, u"Zé Entregas"_s, u"44444444444"_s },
    };
    for (const QStringList &c : clients) {
        b1.exec(u"INSERT INTO B1 (CODIGO, C5, C6, C3) VALUES (:c, :n, :f, :t)"_s,
                { { u":c"_s, c[0] }, { u":n"_s, c[1] }, { u":f"_s, c[2] }, { u":t"_s, c[3] } });
    }
}

void tst_DataControl::cleanup()
{
    // The grid outlives the folder, so the rows of one test are taken out before the next begins.
    m_grid.setRows({});
    m_folder.reset();
}

void tst_DataControl::refreshFillsTheBoundGrid()
{
    bindClients();
    m_control.setRecordSource(u"SELECT * FROM B1 ORDER BY C5 COLLATE VX"_s);
    // Taken before the refresh and compared after it, so a connection left open would show as an
    // extra name.
    const QStringList before = QSqlDatabase::connectionNames();
    QSignalSpy refreshed(&m_control, &DataControl::refreshed);

    m_control.refresh();

    QCOMPARE(refreshed.size(), 1);
    QCOMPARE(QSqlDatabase::connectionNames(), before); // the file was closed again
    QCOMPARE(m_control.recordCount(), 4);
    QCOMPARE(m_grid.columns(), QStringList({ u"Código"_s, u"Nome"_s, u"Nome Fantasia"_s }));
    QCOMPARE(m_grid.rowCount(), 4);
    QCOMPARE(m_grid.text(0, 1), u"ANA PAULA"_s);
    QCOMPARE(m_grid.text(1, 1), u"ANTONIO"_s);
    QCOMPARE(m_grid.text(2, 1), u"D'AVILA"_s);
    QCOMPARE(m_grid.text(3, 1), u"josé"_s);
    QCOMPARE(m_grid.text(2, 2), u"Avila ME"_s);
    // Only the shown columns were copied.
    QCOMPARE(m_grid.dataModel()->rows().first().size(), 3);

    // A row written after the refresh appears only at the next one.
    Database(u"B1.Mdb"_s).exec(u"INSERT INTO B1 (CODIGO, C5) VALUES ('00005', 'BETO')"_s);
    // The control counts its own copy, not the table, and so still says 4 with five rows in the
    // file.
    QCOMPARE(m_control.recordCount(), 4);
    m_control.refresh();
    QCOMPARE(m_control.recordCount(), 5);
    // BETO falls between ANTONIO and D'AVILA in name order, which makes it row 2.
    QCOMPARE(m_grid.text(2, 1), u"BETO"_s);
}

void tst_DataControl::currentRowValuesAndBookmark()
{
    // The key need not be one of the shown columns.
    m_control.setDatabaseName(u"B1.Mdb"_s);
    m_control.bind(&m_grid, { u"C5"_s, u"C3"_s }, { u"Nome"_s, u"CPF/CNPJ"_s }, u"CODIGO"_s);
    m_control.setRecordSource(u"SELECT * FROM B1 ORDER BY CODIGO"_s);
    m_control.refresh();

    // After a refresh the first row is current without anyone choosing it.
    QCOMPARE(m_control.currentRow(), 0);
    QCOMPARE(m_control.bookmark(), u"00001"_s);
    QCOMPARE(m_control.value(u"c5"_s), u"ANTONIO"_s);

    // The position belongs to the grid: moving there is enough for bookmark() and value() to
    // follow.
    m_grid.setCurrentRow(3);
    QCOMPARE(m_control.bookmark(), u"00004"_s);
    QCOMPARE(m_control.value(u"C3"_s), u"44444444444"_s);
    QCOMPARE(m_control.value(u"codigo"_s), u"00004"_s);
    // C6 is in the query's result but neither bound nor the key, so its value is empty rather than
    // an error.
    QCOMPARE(m_control.value(u"C6"_s), QString()); // not copied
    QCOMPARE(m_control.value(1, u"C5"_s), u"ANA PAULA"_s);

    QVERIFY(m_control.setBookmark(u"00002"_s));
    QCOMPARE(m_grid.currentRow(), 1);
    // An unknown key gives false and leaves the current row where it was.
    QVERIFY(!m_control.setBookmark(u"99999"_s));
    QCOMPARE(m_grid.currentRow(), 1);

    // No rows: nothing is current and every value is empty.
    m_control.setRecordSource(u"SELECT * FROM B1 WHERE CODIGO = :c"_s, { { u":c"_s, u"x"_s } });
    m_control.refresh();
    QCOMPARE(m_control.recordCount(), 0);
    QCOMPARE(m_control.currentRow(), -1);
    QCOMPARE(m_control.bookmark(), QString());
    QCOMPARE(m_control.value(u"C5"_s), QString());
}

void tst_DataControl::typedPatternIsBound_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("codes");

    // The test adds a star to what was typed, so an empty box becomes "*". The codes follow the
    // order of the names: ANA PAULA, ANTONIO, D'AVILA, josé.
    QTest::newRow("empty box lists all") << QString()
                                         << QStringList{ u"00002"_s, u"00001"_s, u"00003"_s, u"00004"_s };
    QTest::newRow("prefix, any case") << u"an"_s << QStringList{ u"00002"_s, u"00001"_s };
    QTest::newRow("apostrophe") << u"D'A"_s << QStringList{ u"00003"_s };
    // A star typed by the user keeps its meaning: "*ONIO*" finds ANTONIO.
    QTest::newRow("leading asterisk") << u"*ONIO"_s << QStringList{ u"00001"_s };
    QTest::newRow("accented capital") << u"JOSÉ"_s << QStringList{ u"00004"_s };
    // Joined into the SQL, this would end the string and start a second statement. Bound, it is a
    // pattern that no name matches.
    QTest::newRow("quote and semicolon") << u"x'; DELETE FROM B1; --"_s << QStringList{};
}

void tst_DataControl::typedPatternIsBound()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, codes);

    bindClients();
    m_control.setRecordSource(
        u"SELECT * FROM B1 WHERE vx_like(C5, :pattern) ORDER BY C5 COLLATE VX"_s,
        { { u":pattern"_s, typed + u'*' } });
    m_control.refresh();

    QStringList shown;
    for (int r = 0; r < m_grid.rowCount(); ++r)
        shown << m_grid.text(r, 0);
    QCOMPARE(shown, codes);
    // The table is counted in the file itself, since an empty grid would not tell whether the
    // clients are still there.
    QCOMPARE(Database(u"B1.Mdb"_s).scalar(u"SELECT count(*) FROM B1"_s), u"4"_s);
}

// Three stages at which a refresh can fail: opening the file, running the query, and finding the
// bound columns in its result.
void tst_DataControl::failuresLeaveTheGridAsItWas_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("reason");

    QTest::newRow("missing file") << u"B9.Mdb"_s << u"SELECT * FROM B1"_s << u"não foi encontrado"_s;
    QTest::newRow("failing query") << u"B1.Mdb"_s << u"SELECT * FROM NADA"_s << u"NADA"_s;
    // The query itself is valid; it lacks C6, which bindClients() asks for.
    QTest::newRow("shown column missing") << u"B1.Mdb"_s << u"SELECT CODIGO, C5 FROM B1"_s
                                          << u"C6"_s;
}

void tst_DataControl::failuresLeaveTheGridAsItWas()
{
    QFETCH(QString, file);
    QFETCH(QString, sql);
    QFETCH(QString, reason);

    bindClients();
    m_control.setRecordSource(u"SELECT * FROM B1 ORDER BY CODIGO"_s);
    m_control.refresh();
    // Row 2 is client 00003. A position other than the first shows later that the grid was not
    // filled again.
    m_grid.setCurrentRow(2);
    const QStringList connections = QSqlDatabase::connectionNames();

    m_control.setDatabaseName(file);
    m_control.setRecordSource(sql);
    try {
        m_control.refresh();
        QFAIL("the refresh should have failed");
    } catch (const DbError &e) {
        QVERIFY2(e.userText().contains(reason), qPrintable(e.userText()));
    }
    // Rows, key and position must still be those of the good refresh, although the control now
    // holds the failing file name and SQL.
    QCOMPARE(m_grid.rowCount(), 4);
    QCOMPARE(m_control.recordCount(), 4);
    QCOMPARE(m_control.bookmark(), u"00003"_s);
    QCOMPARE(QSqlDatabase::connectionNames(), connections);
    QVERIFY(!QFile::exists(dataFilePath(u"B9.Mdb"_s)));
}

QTEST_MAIN(tst_DataControl)
#include "tst_datacontrol.moc"
