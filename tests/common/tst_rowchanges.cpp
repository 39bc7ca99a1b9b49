/*
 * Checks that saving a loaded row writes only the columns the operator changed, so two desks
 * holding the same row do not undo each other's work, and that a row deleted or locked meanwhile
 * is not written at all. init() builds the ficha table with one row for each test, and loaded()
 * repeats that row's values as the snapshot a desk starts from. Each test passes the snapshot and
 * the edited values to updateChangedColumns inside a transaction, checks the returned flag, then
 * looks at what the table holds.
 */
#include "database.h"
#include "rowchanges.h"
#include "testfolder.h"

#include <QtTest>

#include <thread>

using namespace Qt::StringLiterals;
using namespace velonix;

// Two desks are two connections: desk B's saves run on a thread of their own, which
// keeps a connection of its own.
class tst_RowChanges : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_folder = std::make_unique<TestFolder>();
        m_folder->setUp();
        Database db(u"B2.Mdb"_s);
        // email, site and ST refuse Null, so a null QString that reached the statement as Null
        // would make the update fail instead of storing an empty text.
        db.exec(u"CREATE TABLE ficha (ID INTEGER PRIMARY KEY AUTOINCREMENT, codigo TEXT, "
                "email TEXT NOT NULL DEFAULT '', site TEXT NOT NULL DEFAULT '', "
                "ST TEXT NOT NULL DEFAULT '')"_s);
        db.exec(u"INSERT INTO ficha (codigo, email, site, ST) VALUES "
                "('00001', 'a@velha', 'velho.com', 'Aberto')"_s);
        m_row = db.lastInsertId();
    }
    void cleanup() { m_folder.reset(); }

    void twoDesksOneRow_data();
    void twoDesksOneRow();
    void rowGoneOrLockedWritesNothing_data();
    void rowGoneOrLockedWritesNothing();

private:
    // Must stay equal to the row that init() inserts. If the two drift apart, the snapshot no
    // longer describes the stored row and the comparisons lose their meaning.
    static FieldValues loaded()
    {
        return { { u"email"_s, u"a@velha"_s }, { u"site"_s, u"velho.com"_s } };
    }
    static FieldValues stored(qint64 row)
    {
        const RecordSet rs = Database(u"B2.Mdb"_s)
                                 .query(u"SELECT email, site FROM ficha WHERE ID = :id"_s,
                                        { { u":id"_s, row } });
        return { { u"email"_s, rs.text(u"email"_s) }, { u"site"_s, rs.text(u"site"_s) } };
    }

    std::unique_ptr<TestFolder> m_folder;
    qint64 m_row = 0;
};

void tst_RowChanges::twoDesksOneRow_data()
{
    // The A and B columns are the one edit each desk makes; email and site are what the row must
    // hold once both have saved.
    QTest::addColumn<QString>("fieldA");
    QTest::addColumn<QString>("valueA");
    QTest::addColumn<QString>("fieldB");
    QTest::addColumn<QString>("valueB");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("site");
    QTest::newRow("different fields: both kept") << u"email"_s << u"a@nova"_s << u"site"_s
                                                 << u"novo.com"_s << u"a@nova"_s << u"novo.com"_s;
    QTest::newRow("same field: the later save stands") << u"email"_s << u"a@nova"_s << u"email"_s
                                                       << u"b@nova"_s << u"b@nova"_s
                                                       << u"velho.com"_s;
    QTest::newRow("a field emptied stays empty, not Null")
        << u"site"_s << QString() << u"email"_s << u"b@nova"_s << u"b@nova"_s << QString();
}

void tst_RowChanges::twoDesksOneRow()
{
    QFETCH(QString, fieldA);
    QFETCH(QString, valueA);
    QFETCH(QString, fieldB);
    QFETCH(QString, valueB);
    QFETCH(QString, email);
    QFETCH(QString, site);
    // Both desks loaded the row before either saved.
    FieldValues nowA = loaded();
    nowA[fieldA] = valueA;
    // Desk B starts from the old values, not from desk A's result. In the first data row its email
    // is still a@velha, so writing every column would put that back over a@nova.
    FieldValues nowB = loaded();
    nowB[fieldB] = valueB;

    Database deskA(u"B2.Mdb"_s);
    {
        // The block ends desk A's transaction before desk B starts, so the saves follow one
        // another and "later" in the data is well defined.
        Transaction t(deskA);
        QVERIFY(updateChangedColumns(deskA, u"ficha"_s, u"ID"_s, m_row, loaded(), nowA));
        t.commit();
    }
    bool savedB = false;
    std::thread deskB([&] {
        Database db(u"B2.Mdb"_s);
        Transaction t(db);
        // The result is carried out of the thread and checked after join(), because QVERIFY
        // returns only from the function it stands in, here the lambda.
        savedB = updateChangedColumns(db, u"ficha"_s, u"ID"_s, m_row, loaded(), nowB);
        t.commit();
    });
    deskB.join();
    QVERIFY(savedB);
    const FieldValues after = stored(m_row);
    QCOMPARE(after.value(u"email"_s), email);
    QCOMPARE(after.value(u"site"_s), site);
    QCOMPARE(Database(u"B2.Mdb"_s).scalar(u"SELECT count(*) FROM ficha WHERE site IS NULL"_s),
             u"0"_s);
}

void tst_RowChanges::rowGoneOrLockedWritesNothing_data()
{
    QTest::addColumn<QString>("otherDesk"); // what another desk did first
    QTest::addColumn<bool>("changed");
    QTest::addColumn<bool>("saved");
    QTest::newRow("row deleted, field changed") << u"DELETE FROM ficha"_s << true << false;
    // With no column to write the answer must still be false, so the call has to notice the
    // missing row even when there is nothing to update.
    QTest::newRow("row deleted, nothing changed") << u"DELETE FROM ficha"_s << false << false;
    QTest::newRow("lock set meanwhile") << u"UPDATE ficha SET ST = 'Entregue'"_s << true << false;
    // This statement stores the value ST already has. The row still meets the ST condition, and a
    // save without changes counts as done.
    QTest::newRow("nothing changed, row there") << u"UPDATE ficha SET ST = 'Aberto'"_s << false
                                                << true;
}

void tst_RowChanges::rowGoneOrLockedWritesNothing()
{
    QFETCH(QString, otherDesk);
    QFETCH(bool, changed);
    QFETCH(bool, saved);
    // Joined at once, so the other desk's statement is finished before this desk opens its
    // transaction.
    std::thread([&otherDesk] { Database(u"B2.Mdb"_s).exec(otherDesk); }).join();
    FieldValues now = loaded();
    if (changed)
        now[u"email"_s] = u"a@nova"_s;
    Database db(u"B2.Mdb"_s);
    Transaction t(db);
    // The extra condition holds while ST is 'Aberto' and fails once it is 'Entregue', which turns
    // the lock into a refused save.
    QCOMPARE(updateChangedColumns(db, u"ficha"_s, u"ID"_s, m_row, loaded(), now,
                                  u"ST <> :st"_s, { { u":st"_s, u"Entregue"_s } }),
             saved);
    t.commit();
    // Zero in each data row: either the save was refused or the new address was never asked for.
    QCOMPARE(db.scalar(u"SELECT count(*) FROM ficha WHERE email = 'a@nova'"_s), u"0"_s);
}

QTEST_GUILESS_MAIN(tst_RowChanges)
#include "tst_rowchanges.moc"
