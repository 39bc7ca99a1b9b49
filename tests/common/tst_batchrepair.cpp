#include "batchrepair.h"
#include "database.h"
#include "testfolder.h"

#include <QFile>
#include <QtTest>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace Qt::StringLiterals;
using namespace velonix;

// A table whose keys K and L the program writes (the text A in capitals and in small
// letters) and another tool leaves empty; an A of "?" is a row that cannot be repaired.
class tst_BatchRepair : public QObject
{
    Q_OBJECT

private slots:
    void rowsRepaired_data();
    void rowsRepaired();
};

namespace {

QStringList storedRows()
{
    const RecordSet rs = Database(u"B2.Mdb"_s).query(u"SELECT A, K, L FROM fix ORDER BY ID"_s);
    QStringList rows;
    for (const auto &r : rs.rows())
        rows << u"%1,%2,%3"_s.arg(r.at(0).toString(), r.at(1).toString(), r.at(2).toString());
    return rows;
}

sqlite3 *openDesk()
{
    sqlite3 *desk = nullptr;
    sqlite3_open_v2(QFile::encodeName(dataFilePath(u"B2.Mdb"_s)).constData(), &desk,
        SQLITE_OPEN_READWRITE, nullptr);
    return desk;
}

} // namespace

void tst_BatchRepair::rowsRepaired_data()
{
    QTest::addColumn<QStringList>("rows"); // A,K,L of each row; an empty key is missing
    QTest::addColumn<int>("batch");
    QTest::addColumn<int>("deskFixes"); // the row another desk repairs after the first batch
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("repaired");
    QTest::addColumn<QString>("progress");

    QTest::newRow("nothing to repair")
        << QStringList { u"a,A,a"_s } << 2 << 0 << QStringList { u"a,A,a"_s } << 0 << QString();
    QTest::newRow("batches, with a row of the program's own among them")
        << QStringList { u"a,,"_s, u"b,,"_s, u"c,C,c"_s, u"d,,"_s, u"e,,"_s, u"f,,"_s } << 2 << 0
        << QStringList { u"a,A,a"_s, u"b,B,b"_s, u"c,C,c"_s, u"d,D,d"_s, u"e,E,e"_s, u"f,F,f"_s }
        << 5 << u"0/5 2/5 4/5 5/5"_s;
    QTest::newRow("a row lacking only its second key")
        << QStringList { u"a,A,a"_s, u"b,B,"_s, u"c,,c"_s } << 2 << 0
        << QStringList { u"a,A,a"_s, u"b,B,b"_s, u"c,C,c"_s } << 2 << u"0/2 1/2 2/2"_s;
    QTest::newRow("rows that cannot be repaired, a whole batch of them")
        << QStringList { u"?,,"_s, u"?,,"_s, u"c,,"_s } << 2 << 0
        << QStringList { u"?,,"_s, u"?,,"_s, u"c,C,c"_s } << 1 << u"0/3 2/3 3/3"_s;
    QTest::newRow("a row another desk repaired meanwhile")
        << QStringList { u"a,,"_s, u"b,,"_s, u"c,,"_s, u"d,,"_s } << 2 << 3
        << QStringList { u"a,A,a"_s, u"b,B,b"_s, u"outra,MESA,mesa"_s, u"d,D,d"_s } << 3
        << u"0/4 2/4 3/4 4/4"_s;
}

// Rows are repaired a batch at a time, each batch a write of its own (another desk writes
// at once between them), in ID order through each missing key's index; a row that
// cannot be repaired is passed once and left as it stands; a row another desk repaired
// after its batch was found is read again inside the write and left as that desk wrote it.
void tst_BatchRepair::rowsRepaired()
{
    QFETCH(QStringList, rows);
    QFETCH(int, batch);
    QFETCH(int, deskFixes);
    QFETCH(QStringList, after);
    QFETCH(int, repaired);
    QFETCH(QString, progress);

    TestFolder folder;
    folder.setUp();
    Database db(u"B2.Mdb"_s);
    db.exec(u"CREATE TABLE fix (ID INTEGER PRIMARY KEY, A TEXT NOT NULL, "
            "K TEXT NOT NULL DEFAULT '', L TEXT NOT NULL DEFAULT '')"_s);
    db.exec(u"CREATE INDEX fix_k ON fix (K, ID)"_s);
    db.exec(u"CREATE INDEX fix_l ON fix (L, ID)"_s);
    for (const QString &row : rows) {
        const QStringList v = row.split(u',');
        db.exec(u"INSERT INTO fix (A, K, L) VALUES (:a, :k, :l)"_s,
            { { u":a"_s, v.at(0) }, { u":k"_s, v.at(1) }, { u":l"_s, v.at(2) } });
    }

    int repairs = 0;
    const auto repair = [&](const QVector<QVariant> &row) {
        // A loop that keeps finding the same rows fails here instead of running on.
        if (++repairs > 2 * rows.size())
            throw std::runtime_error("the same rows were found again");
        const QString a = row.at(1).toString();
        if (a == u"?"_s)
            return false;
        db.exec(u"UPDATE fix SET K = :k, L = :l WHERE ID = :id"_s,
            { { u":k"_s, a.toUpper() }, { u":l"_s, a.toLower() }, { u":id"_s, row.at(0) } });
        return true;
    };

    sqlite3 *desk = openDesk();
    QVERIFY(desk);
    std::thread otherDesk;
    std::atomic<int> otherDeskResult = SQLITE_OK;
    QStringList heard;
    QList<int> writesBetween;
    const auto report = [&](qint64 done, qint64 total) {
        heard << u"%1/%2"_s.arg(done).arg(total);
        writesBetween << sqlite3_exec(desk, "BEGIN IMMEDIATE; ROLLBACK", nullptr, nullptr, nullptr);
        if (deskFixes != 0 && heard.size() == 2) {
            // The other desk holds the write lock while the next batch is found, and
            // repairs a row of it before this desk may write.
            std::atomic<bool> locked = false;
            otherDesk = std::thread([&, id = deskFixes] {
                sqlite3 *other = openDesk();
                sqlite3_busy_timeout(other, 5000);
                int rc = sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
                locked = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                if (rc == SQLITE_OK)
                    rc = sqlite3_exec(other,
                        QByteArray("UPDATE fix SET A = 'outra', K = 'MESA', L = 'mesa' WHERE ID = ")
                            .append(QByteArray::number(id))
                            .append("; COMMIT")
                            .constData(),
                        nullptr, nullptr, nullptr);
                otherDeskResult = rc;
                sqlite3_close(other);
            });
            while (!locked)
                std::this_thread::yield();
        }
    };

    qint64 result = -1;
    try {
        result = repairInBatches(
            db, { u"fix"_s, u"ID, A"_s, { u"K = ''"_s, u"L = ''"_s }, repair, batch, report });
    } catch (const std::exception &e) {
        qWarning("%s", e.what());
    }
    if (otherDesk.joinable())
        otherDesk.join();
    sqlite3_close(desk);

    QCOMPARE(otherDeskResult.load(), SQLITE_OK);
    QCOMPARE(result, qint64(repaired));
    QCOMPARE(storedRows(), after);
    QCOMPARE(heard.join(u' '), progress);
    QCOMPARE(writesBetween, QList<int>(heard.size(), SQLITE_OK));
}

QTEST_MAIN(tst_BatchRepair)
#include "tst_batchrepair.moc"
