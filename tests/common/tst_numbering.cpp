/*
 * Checks how codes kept as text in a database column are numbered: which code follows those
 * stored, and which stored or typed codes leave no number to follow. Most tests work on table cada
 * in B2.Mdb, set up anew with the index from numberingIndexSql(), and compare the answer of
 * nextNumericCode() with a code worked out by hand. The last test ties codeStopsNumbering(), the
 * check on a typed code, to what nextNumericCode() can continue from.
 */
#include "database.h"
#include "numbering.h"
#include "testfolder.h"

#include <QtTest>

#include <optional>

using namespace Qt::StringLiterals;
using namespace velonix;

class tst_Numbering : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this before every data row, not once per test function, so codes stored by one
    // row cannot shift the number expected in the next.
    void init()
    {
        m_folder = std::make_unique<TestFolder>();
        m_folder->setUp();
        Database db(u"B2.Mdb"_s);
        db.exec(u"CREATE TABLE cada (id INTEGER PRIMARY KEY AUTOINCREMENT, codigo TEXT UNIQUE)"_s);
        db.exec(numberingIndexSql(u"cada_num"_s, u"cada"_s, u"codigo"_s));
    }
    void cleanup() { m_folder.reset(); }

    void nextCode_data();
    void nextCode();
    void attachedTable();
    void codesPastAnyNumberRefused_data();
    void codesPastAnyNumberRefused();
    void registersKeepTheIndex();
    void typedCodesThatStopNumbering_data();
    void typedCodesThatStopNumbering();

private:
    std::unique_ptr<TestFolder> m_folder;
};

// Both ends are included and width is a minimum: codes(1, 41, 5) gives 00001 to 00041, and a
// longer number would not be cut.
static QStringList codes(int from, int to, int width)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << u"%1"_s.arg(i, width, 10, QChar(u'0'));
    return out;
}

void tst_Numbering::nextCode_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("next");
    QTest::newRow("empty table") << QStringList() << 7 << u"0000001"_s;
    QTest::newRow("hand-typed 7 among 00001-00041")
        << (codes(1, 41, 5) << u"7"_s) << 5 << u"00042"_s;
    // As text, 9 sorts after 0099 and would count as the largest. As numbers 99 is, so 100
    // follows, padded to five digits.
    QTest::newRow("numeric, not text, order") << QStringList { u"9"_s, u"00010"_s, u"0099"_s }
                                              << 5 << u"00100"_s;
    // The width only pads: 9999999 + 1 needs eight digits and must keep them all.
    QTest::newRow("across 9999999") << QStringList { u"9999998"_s, u"9999999"_s } << 7
                                    << u"10000000"_s;
    QTest::newRow("after a wider code") << QStringList { u"10000000"_s, u"9999999"_s } << 7
                                        << u"10000001"_s;
    // Only 00005 is made of digits from end to end. Reading the 99 in 0099X, or ignoring the blank
    // before 0100, would give 00100 or 00101 instead of 00006.
    QTest::newRow("codes with other characters passed over")
        << QStringList { u"00005"_s, u"A0099"_s, u"0099X"_s, u" 0100"_s, u"-0200"_s, u"1.5"_s,
                         u""_s }
        << 5 << u"00006"_s;
    QTest::newRow("only codes with other characters") << QStringList { u"ABC"_s, u"12-3"_s }
                                                      << 3 << u"001"_s;
}

void tst_Numbering::nextCode()
{
    QFETCH(QStringList, stored);
    QFETCH(int, width);
    QFETCH(QString, next);
    Database db(u"B2.Mdb"_s);
    for (const QString &code : stored)
        db.exec(u"INSERT INTO cada (codigo) VALUES (:c)"_s, { { u":c"_s, code } });
    QCOMPARE(nextNumericCode(db, { u"cada"_s, u"codigo"_s, width }), next);
    // The code is free: the row goes in under it.
    db.exec(u"INSERT INTO cada (codigo) VALUES (:c)"_s, { { u":c"_s, next } });
}

// The table may carry the alias its file is attached under: through the connection to B1.Mdb,
// ca.cada finds 0000041 in B2.Mdb.
void tst_Numbering::attachedTable()
{
    Database(u"B2.Mdb"_s).exec(u"INSERT INTO cada (codigo) VALUES ('0000041')"_s);
    Database db(u"B1.Mdb"_s);
    db.attach(u"B2.Mdb"_s, u"ca"_s);
    Transaction t(db);
    QCOMPARE(nextNumericCode(db, { u"ca.cada"_s, u"codigo"_s, 7 }), u"0000042"_s);
}

void tst_Numbering::codesPastAnyNumberRefused_data()
{
    QTest::addColumn<QString>("table");
    QTest::newRow("own file") << u"cada"_s;
    QTest::newRow("attached file") << u"ca.cada"_s;
}

// The failure names the file whose numbering stopped, also when it is attached to
// another file's connection (an order's postings).
void tst_Numbering::codesPastAnyNumberRefused()
{
    QFETCH(QString, table);
    // The first code is the largest signed 64-bit integer, so adding one would overflow; the
    // second is already too large for that type.
    Database(u"B2.Mdb"_s)
        .exec(u"INSERT INTO cada (codigo) VALUES ('9223372036854775807'), ('99999999999999999999')"_s);
    // Declared outside the if block because db refers to this connection until the end of the
    // test.
    std::optional<Database> b1;
    if (table.contains(u'.')) {
        b1.emplace(u"B1.Mdb"_s);
        b1->attach(u"B2.Mdb"_s, u"ca"_s);
    }
    const Database b2(u"B2.Mdb"_s);
    const Database &db = b1 ? *b1 : b2;
    try {
        nextNumericCode(db, { table, u"codigo"_s, 7 });
        QFAIL("no code follows these");
    } catch (const DbError &e) {
        QCOMPARE(e.file(), u"B2.Mdb"_s);
    }
}

// The register files carry the index nextNumericCode() reads, exactly as it builds it.
void tst_Numbering::registersKeepTheIndex()
{
    for (const QString &file : { u"B1.Mdb"_s, u"B3.mdb"_s, u"M1.Mdb"_s }) {
        // SQLite keeps the index definition as text, so this compares its wording and not just the
        // indexed column.
        const QString stored = Database(file).scalar(
            u"SELECT sql FROM sqlite_master WHERE type = 'index' AND name = 'B1_NUM'"_s);
        QCOMPARE(stored, numberingIndexSql(u"B1_NUM"_s, u"B1"_s, u"CODIGO"_s));
    }
}

QTEST_GUILESS_MAIN(tst_Numbering)
#include "tst_numbering.moc"

void tst_Numbering::typedCodesThatStopNumbering_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("stops");
    QTest::newRow("short") << u"00001"_s << false;
    QTest::newRow("18 digits") << u"999999999999999999"_s << false;
    // One code is still left after this one, the top itself; after the top there is none.
    QTest::newRow("one below the top") << u"9223372036854775806"_s << false;
    QTest::newRow("the top") << u"9223372036854775807"_s << true;
    QTest::newRow("19 nines") << u"9999999999999999999"_s << true;
    // Longer than the top number but worth only 1, so the length of a code cannot decide.
    QTest::newRow("leading zeros, small") << u"0000000000000000000001"_s << false;
    QTest::newRow("25 digits") << u"1234567890123456789012345"_s << true;
    QTest::newRow("letters are passed over") << u"99999999999999999999X"_s << false;
    // A typed code is judged without the blanks around it, whereas the stored " 0100" above is
    // passed over.
    QTest::newRow("blanks around") << u" 99999999999999999999 "_s << true;
    QTest::newRow("empty") << QString() << false;
}

void tst_Numbering::typedCodesThatStopNumbering()
{
    QFETCH(QString, code);
    QFETCH(bool, stops);
    QCOMPARE(codeStopsNumbering(code), stops);
    // Left out are the empty code, which gives nothing to store, and the one with an X, which
    // numbering passes over.
    if (!stops && !code.trimmed().isEmpty() && !code.contains(u'X')) {
        // What the boxes accept, the numbering continues from.
        Database db(u"B2.Mdb"_s);
        db.exec(u"INSERT INTO cada (codigo) VALUES (:c)"_s, { { u":c"_s, code.trimmed() } });
        Transaction t(db);
        // A DbError or an empty answer here would mean that the two functions disagree on where
        // numbering ends.
        QVERIFY(!nextNumericCode(db, { u"cada"_s, u"codigo"_s, 7 }).isEmpty());
    }
}
