#include "branchrecord.h"
#include "database.h"
#include "datafiles.h"
#include "headofficerecord.h"
#include "testfolder.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace velonix;

namespace {

QString common() { return databasePassword(DbPassword::Common); }

int rowCount(const QString &file, const QString &table)
{
    Database db(file, common());
    return db.scalar(u"SELECT count(*) FROM "_s + table).toInt();
}

HeadOfficeRecord office(const QString &name)
{
    HeadOfficeRecord r;
    r.e1 = name;
    r.e2 = u"(11) 3333-4444 ramal 2"_s;
    r.e6 = u"SP"_s;
    r.e7 = u"01310-___"_s;
    r.e9 = u"__.___.___/____-__"_s;
    return r;
}

BranchRecord branch(const QString &name, const QString &city = u"Santos"_s)
{
    BranchRecord b;
    b.x1 = name;
    b.x2 = u"(13)3222-____"_s;
    b.x5 = city;
    b.x7 = u"_____-___"_s;
    return b;
}

} // namespace

class tst_Empe : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void companySavedWithAndWithoutBranch();
    void branchFoundByNameIgnoringCase_data();
    void branchFoundByNameIgnoringCase();
    void emptyHeadOfficeTableGetsItsOneRow();
    void failedSaveWritesNeither();
    void pickAndDeleteByCounter();

private:
    std::unique_ptr<TestFolder> m_folder;
};

void tst_Empe::init()
{
    m_folder = std::make_unique<TestFolder>();
    m_folder->setUp();
}

void tst_Empe::cleanup() { m_folder.reset(); }

void tst_Empe::companySavedWithAndWithoutBranch()
{
    saveCompany(office(u"RÁPIDO ENTREGAS"_s), BranchRecord {});
    QCOMPARE(HeadOfficeRecord::load(), office(u"RÁPIDO ENTREGAS"_s));
    QCOMPARE(rowCount(u"A1.Mdb"_s, u"A1"_s), 1);
    QCOMPARE(rowCount(u"A3.Mdb"_s, u"a3"_s), 0);

    saveCompany(office(u"RÁPIDO ENTREGAS LTDA"_s), branch(u"FILIAL SANTOS"_s));
    QCOMPARE(HeadOfficeRecord::load().e1, u"RÁPIDO ENTREGAS LTDA"_s);
    QCOMPARE(rowCount(u"A1.Mdb"_s, u"A1"_s), 1);
    const QVector<BranchRecord> all = BranchRecord::all();
    QCOMPARE(all.size(), 1);
    BranchRecord expected = branch(u"FILIAL SANTOS"_s);
    expected.cd = all.first().cd;
    QCOMPARE(all.first(), expected);
    QVERIFY(all.first().cd > 0);
}

void tst_Empe::branchFoundByNameIgnoringCase_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("rows");

    QTest::newRow("same name twice") << u"FILIAL CENTRO"_s << u"FILIAL CENTRO"_s << 1;
    QTest::newRow("other capitals") << u"Filial Centro"_s << u"FILIAL CENTRO"_s << 1;
    QTest::newRow("accented capitals") << u"são josé"_s << u"SÃO JOSÉ"_s << 1;
    QTest::newRow("accents differ") << u"SAO JOSE"_s << u"SÃO JOSÉ"_s << 2;
    QTest::newRow("another name") << u"FILIAL CENTRO"_s << u"FILIAL SUL"_s << 2;
}

void tst_Empe::branchFoundByNameIgnoringCase()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, rows);

    BranchRecord older = branch(u"ALFA"_s);
    older.save();
    const qint64 firstCd = branch(first, u"Santos"_s).save();
    const qint64 secondCd = branch(second, u"Guarujá"_s).save();

    QCOMPARE(rowCount(u"A3.Mdb"_s, u"a3"_s), rows + 1);
    QCOMPARE(secondCd == firstCd, rows == 1);
    const std::optional<BranchRecord> stored = BranchRecord::find(secondCd);
    QVERIFY(stored);
    // The branch now bears the name as last typed, with every column of that save.
    QCOMPARE(stored->x1, second);
    QCOMPARE(stored->x5, u"Guarujá"_s);
    QCOMPARE(BranchRecord::find(BranchRecord::all().first().cd)->x1, u"ALFA"_s);
}

void tst_Empe::emptyHeadOfficeTableGetsItsOneRow()
{
    {
        Database db(u"A1.Mdb"_s, common());
        db.exec(u"DELETE FROM A1"_s);
    }
    QCOMPARE(HeadOfficeRecord::load(), HeadOfficeRecord {});
    office(u"PRIMEIRA"_s).save();
    office(u"SEGUNDA"_s).save();
    QCOMPARE(rowCount(u"A1.Mdb"_s, u"A1"_s), 1);
    QCOMPARE(HeadOfficeRecord::load().e1, u"SEGUNDA"_s);
}

void tst_Empe::failedSaveWritesNeither()
{
    saveCompany(office(u"ANTES"_s), BranchRecord {});
    {
        // A head-office file whose table is gone: the branch, written first, must not stay.
        Database db(u"A1.Mdb"_s, common());
        db.exec(u"ALTER TABLE A1 RENAME TO A1_perdida"_s);
    }
    QVERIFY_THROWS_EXCEPTION(DbError, saveCompany(office(u"DEPOIS"_s), branch(u"NOVA"_s)));
    QCOMPARE(rowCount(u"A3.Mdb"_s, u"a3"_s), 0);
}

void tst_Empe::pickAndDeleteByCounter()
{
    const qint64 cd = branch(u"FILIAL SUL"_s).save();
    branch(u"FILIAL NORTE"_s).save();
    QCOMPARE(BranchRecord::all().first().x1, u"FILIAL NORTE"_s);

    QVERIFY(BranchRecord::remove(cd));
    QVERIFY(!BranchRecord::find(cd));
    QVERIFY(!BranchRecord::remove(cd));
    // A counter is never given again, so a stale pick never reaches another branch.
    const qint64 next = branch(u"FILIAL OESTE"_s).save();
    QVERIFY(next > cd);
    QCOMPARE(rowCount(u"A3.Mdb"_s, u"a3"_s), 2);
}

QTEST_MAIN(tst_Empe)
#include "tst_empe.moc"
