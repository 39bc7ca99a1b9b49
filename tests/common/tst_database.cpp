/*
 * Runs the data layer against real files on disk: making and recording the data files, opening
 * them with or without a password, comparing and matching text, transactions over attached files,
 * and the wording of errors. Qt Test calls init, which sets up a folder of its own, then one test,
 * then cleanup, so a test may delete, damage or replace files freely. The tests drive a Database
 * by file name with SQL, often read the result back through a second object, and expect failures
 * as DbError. A slot ending in _data supplies the rows for the test whose name it extends.
 */
#include "database.h"
#include "desklock.h"
#include "datafiles.h"
#include "programfolder.h"
#include "settings.h"
#include "testfolder.h"
#include "textmatch.h"

#include <QFile>
#include <sqlite3.h>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace velonix;

class tst_Database : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row. Rows therefore
    // share no files: textEquality can insert code 00001 for each of its rows without meeting the
    // one before.
    void init()
    {
        // cleanup must have emptied the pointer by now. An assignment over a live folder would
        // build the new one first and destroy the old one after it.
        m_folder = std::make_unique<TestFolder>();
        m_folder->setUp();
    }
    // Qt Test calls this after a failed test too, so a test that stops half-way still gives up its
    // folder.
    void cleanup() { m_folder.reset(); }

    void firstStartCreatesEveryFile();
    void fileNameIgnoresCase();
    void missingRecordedFileIsAnError();
    void newDataFileIsCreatedAndRecorded();
    void existingFilesAreNeverOverwritten();
    void settingsFileIsOwnerOnly();
    void passwordChecked();
    void textEquality_data();
    void textEquality();
    void orderAndGroupIgnoreCase();
    void literalPrefix_data();
    void literalPrefix();
    void oldEnginePatterns_data();
    void oldEnginePatterns();
    void maxOnEmptyTableIsEmpty();
    void counterNeverReused();
    void recordSetNavigation();
    void multiFileTransactionRollsBackEverything();
    void missingFileReported();
    void damagedFileReported();
    void keptConnectionFollowsTheFile();
    void statementReuseKeepsNoOldValues();
    void attachedFilesSharedByNestedUsers();
    void failureNamesTheFileWritten_data();
    void failureNamesTheFileWritten();
    void failureSaysWhatHappened_data();
    void failureSaysWhatHappened();
    void attachedFileLockIsWaitedFor();
    void waitedTooLongNamesTheLockedFile();

private:
    // Opening the file fails naming it, and nothing is created in its place.
    static void expectMissing(const QString &name)
    {
        try {
            Database db(name);
            QFAIL("opening a missing file must fail");
        } catch (const DbError &e) {
            // The comparison is exact, case included. missingFileReported removes B3.mdb and then
            // asks for b3.mdb, so the error has to carry the name as the caller wrote it.
            QCOMPARE(e.file(), name);
            QVERIFY(e.userText().contains(u"não foi encontrado"_s));
        }
        // SQLite's default way of opening creates a file that is absent, so a failed opening has
        // to be checked for what it leaves on disk as well.
        QVERIFY(!QFile::exists(dataFilePath(name)));
    }

    // The folder of the running test; null between tests.
    std::unique_ptr<TestFolder> m_folder;
};

// The first start has already happened in init, through setUp, so this test only looks at what
// that left behind.
void tst_Database::firstStartCreatesEveryFile()
{
    for (const DataFileInfo &info : dataFiles())
        QVERIFY2(QFile::exists(dataFilePath(info.name)), qPrintable(info.name));
    QVERIFY(QFile::exists(m_folder->file(u"site.txt"_s)));
    QVERIFY(QFile::exists(m_folder->file(u"velonix.ini"_s)));
    // A name left out of the record would matter later: an absent file that is not recorded is
    // made anew, while an absent recorded one is an error, as the tests below show.
    QCOMPARE(recordedDataFiles().size(), dataFiles().size());
    // The head office ships its one row.
    Database a1(u"A1.Mdb"_s, Settings::commonDbPassword());
    QCOMPARE(a1.query(u"SELECT * FROM A1"_s).recordCount(), 1);
}

void tst_Database::fileNameIgnoresCase()
{
    // On a file system that tells capitals from small letters, a name handed on as it stands would
    // find just one of these spellings.
    for (const QString &name : { u"B1.Mdb"_s, u"b1.mdb"_s, u"B1.MDB"_s }) {
        Database db(name);
        // scalar gives its result as text, so a count is compared with a string here and below.
        QCOMPARE(db.scalar(u"SELECT count(*) FROM B1"_s), u"0"_s);
    }
}

// The list of recorded files still names A8.MDB, and that tells a lost file from a new one. An
// empty file made quietly in its place would hide the loss of the data.
void tst_Database::missingRecordedFileIsAnError()
{
    QVERIFY(QFile::remove(dataFilePath(u"A8.MDB"_s)));
    try {
        setUpProgramFolder();
        QFAIL("a recorded file that went missing must not be recreated");
    } catch (const DbError &e) {
        QVERIFY(e.file().contains(u"A8.MDB"_s));
    }
    QVERIFY(!QFile::exists(dataFilePath(u"A8.MDB"_s)));
}

// Both the file and its line in datafiles.lst have to go. With the line kept, the repeated set-up
// would stop with an error, as in missingRecordedFileIsAnError.
void tst_Database::newDataFileIsCreatedAndRecorded()
{
    // A folder set up by a version that lacked B2.Mdb: it is made now and recorded.
    QVERIFY(QFile::remove(dataFilePath(u"B2.Mdb"_s)));
    QFile manifest(m_folder->file(u"datafiles.lst"_s));
    QVERIFY(manifest.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(manifest.readAll());
    manifest.close();
    // The line end goes with the name, so no blank line stays in the list.
    text.remove(u"B2.Mdb\n"_s);
    QVERIFY(manifest.open(QIODevice::WriteOnly | QIODevice::Truncate));
    manifest.write(text.toUtf8());
    manifest.close();
    // remove changes nothing when it does not find the text, so this makes sure the edit took
    // effect before the set-up runs again.
    QVERIFY(!recordedDataFiles().contains(u"B2.Mdb"_s));

    setUpProgramFolder();
    QVERIFY(QFile::exists(dataFilePath(u"B2.Mdb"_s)));
    QVERIFY(recordedDataFiles().contains(u"B2.Mdb"_s));
}

// Two kinds of content must outlive a second set-up: a row written to a data file and a text file
// changed by hand.
void tst_Database::existingFilesAreNeverOverwritten()
{
    {
        // The block ends this object before the set-up runs again; the row is read back through
        // one opened afterwards.
        Database db(u"B1.Mdb"_s);
        db.exec(u"INSERT INTO B1 (CODIGO, C5) VALUES ('00001', 'Ana')"_s);
    }
    QFile site(m_folder->file(u"site.txt"_s));
    QVERIFY(site.open(QIODevice::WriteOnly | QIODevice::Truncate));
    site.write("Filial Centro\n");
    site.close();

    setUpProgramFolder();
    Database db(u"B1.Mdb"_s);
    QCOMPARE(db.scalar(u"SELECT C5 FROM B1"_s), u"Ana"_s);
    QVERIFY(site.open(QIODevice::ReadOnly));
    QCOMPARE(site.readAll(), QByteArray("Filial Centro\n"));
}

void tst_Database::settingsFileIsOwnerOnly()
{
    const auto perms = QFile::permissions(m_folder->file(u"velonix.ini"_s));
    QVERIFY(perms & QFileDevice::ReadOwner);
    // Both bits are masked together, so read access for either the group or others is enough to
    // fail.
    QVERIFY(!(perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther)));
    QCOMPARE(Settings::commonDbPassword(), u"BLUKMERSTON"_s);
    QCOMPARE(Settings::rightsDbPassword(), u"tervolinquapa"_s);
}

void tst_Database::passwordChecked()
{
    // Three refusals: a wrong password, none at all, and the password of another file. a5us.Mdb
    // opens with the rights password, so the common one must not open it.
    QVERIFY_THROWS_EXCEPTION(DbError, Database(u"A8.MDB"_s, u"errada"_s));
    QVERIFY_THROWS_EXCEPTION(DbError, Database(u"A8.MDB"_s));
    QVERIFY_THROWS_EXCEPTION(DbError, Database(u"a5us.Mdb"_s, Settings::commonDbPassword()));
    // No check follows these openings, since a refusal would throw out of the test and fail it.
    Database ok(u"A8.MDB"_s, Settings::commonDbPassword());
    Database rights(u"a5us.Mdb"_s, Settings::rightsDbPassword());
    // A file without a password accepts the common one, or none.
    Database b1(u"B1.Mdb"_s, Settings::commonDbPassword());
    // The password itself is stored nowhere in the file.
    QFile f(dataFilePath(u"A8.MDB"_s));
    // The whole file is searched as raw bytes, so the password would be found wherever it stood as
    // plain text.
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(!f.readAll().contains("BLUKMERSTON"));
    // And attaching checks it too.
    QVERIFY_THROWS_EXCEPTION(DbError, b1.attach(u"A3.Mdb"_s, u"f"_s, u"x"_s));
}

// Accented letters must match whatever their case, which SQLite's own NOCASE does not give: it
// folds the 26 ASCII letters and would keep José and JOSÉ apart. The accent itself still counts,
// so SÃO is not SAO.
void tst_Database::textEquality_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("equal");
    QTest::newRow("capitals") << u"José"_s << u"JOSÉ"_s << true;
    QTest::newRow("cedilla") << u"Conceição"_s << u"CONCEIÇÃO"_s << true;
    QTest::newRow("accent significant") << u"SÃO"_s << u"SAO"_s << false;
    QTest::newRow("apostrophe") << u"D'Ávila"_s << u"d'ávila"_s << true;
    QTest::newRow("different") << u"Ana"_s << u"Anna"_s << false;
}

void tst_Database::textEquality()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, equal);
    Database db(u"B1.Mdb"_s);
    db.exec(u"INSERT INTO B1 (CODIGO, C5) VALUES ('00001', :n)"_s, { { u":n"_s, stored } });
    // The collation is written into the comparison, where it takes precedence over the one the
    // column was declared with. Both texts go in as bound values, so the apostrophe of D'Ávila
    // needs no doubling.
    const RecordSet rs = db.query(u"SELECT CODIGO FROM B1 WHERE C5 = :n COLLATE VX"_s,
                                  { { u":n"_s, typed } });
    // The table holds a single row, so an empty result means that the two texts were found
    // different.
    QCOMPARE(!rs.isEmpty(), equal);
}

// Árvore belongs among the A's, after abacate. By plain bytes it would come last, because its
// first letter lies above ASCII in UTF-8, and the capitals of CENTRO would come before abacate.
void tst_Database::orderAndGroupIgnoreCase()
{
    Database db(u"B1.Mdb"_s);
    const QStringList names = { u"centro"_s, u"Árvore"_s, u"CENTRO"_s, u"abacate"_s, u"Centro"_s,
                                u"Bela Vista"_s };
    // Gives each row a code of its own, as CODIGO may not repeat.
    int code = 1;
    for (const QString &n : names)
        db.exec(u"INSERT INTO B1 (CODIGO, C15) VALUES (:c, :n)"_s,
                { { u":c"_s, QString::number(code++) }, { u":n"_s, n } });
    const RecordSet groups
        = db.query(u"SELECT C15, count(*) FROM B1 GROUP BY C15 COLLATE VX ORDER BY C15 COLLATE VX"_s);
    // Six names make four groups, because the three spellings of centro fall together.
    QCOMPARE(groups.recordCount(), 4);
    QCOMPARE(groups.text(0, u"C15"_s), u"abacate"_s);
    QCOMPARE(groups.text(1, u"C15"_s), u"Árvore"_s);
    QCOMPARE(groups.text(2, u"C15"_s), u"Bela Vista"_s);
    // Any of the three spellings may stand for the group, so the case is taken out before
    // comparing.
    QCOMPARE(groups.text(3, u"C15"_s).toLower(), u"centro"_s);
    QCOMPARE(groups.rows().at(3).at(1).toInt(), 3);
}

// With LIKE the underscore and the percent sign would be wildcards: the prefix ana_ would find ANA
// PAULA too, its space matching the underscore, and % would find all four names.
void tst_Database::literalPrefix_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("plain") << u"ana"_s << QStringList { u"ANA PAULA"_s, u"Ana_Maria"_s };
    QTest::newRow("underscore literal") << u"ana_"_s << QStringList { u"Ana_Maria"_s };
    QTest::newRow("percent literal") << u"100%"_s << QStringList { u"100% Entregas"_s };
    QTest::newRow("percent not wildcard") << u"%"_s << QStringList {};
    QTest::newRow("apostrophe") << u"d'á"_s << QStringList { u"D'Ávila"_s };
    QTest::newRow("empty finds all") << QString()
                                     << QStringList { u"100% Entregas"_s, u"ANA PAULA"_s,
                                                      u"Ana_Maria"_s, u"D'Ávila"_s };
}

void tst_Database::literalPrefix()
{
    QFETCH(QString, prefix);
    QFETCH(QStringList, found);
    Database db(u"B1.Mdb"_s);
    int code = 1;
    // Inserted in an order other than the expected one: the third name is listed first in the
    // result, so the comparison also depends on the ORDER BY.
    for (const QString &n : { u"ANA PAULA"_s, u"Ana_Maria"_s, u"100% Entregas"_s, u"D'Ávila"_s })
        db.exec(u"INSERT INTO B1 (CODIGO, C5) VALUES (:c, :n)"_s,
                { { u":c"_s, QString::number(code++) }, { u":n"_s, n } });
    const RecordSet rs = db.query(
        u"SELECT C5 FROM B1 WHERE vx_prefix(C5, :p) ORDER BY C5 COLLATE VX"_s, { { u":p"_s, prefix } });
    QStringList got;
    for (int i = 0; i < rs.recordCount(); ++i)
        got << rs.text(i, u"C5"_s);
    QCOMPARE(got, found);
}

// The rows set out the pattern language: a star stands for any run of characters, an empty one
// included, ? for one character, # for one digit, [ab] for one of a set and [!ab] for one outside
// it. A bracket that is not closed stands for itself, and % has no special meaning.
void tst_Database::oldEnginePatterns_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("match");
    QTest::newRow("trailing star") << u"Antônio Silva"_s << u"ANT*"_s << true;
    QTest::newRow("leading star anywhere") << u"Antônio Silva"_s << u"*silva*"_s << true;
    QTest::newRow("question one char") << u"Ana"_s << u"A?a"_s << true;
    QTest::newRow("question needs a char") << u"Aa"_s << u"A?a"_s << false;
    QTest::newRow("hash digit") << u"R2D2"_s << u"R#D#"_s << true;
    QTest::newRow("hash not letter") << u"RXD2"_s << u"R#D#"_s << false;
    QTest::newRow("set") << u"Bela"_s << u"[ab]ela"_s << true;
    QTest::newRow("range") << u"Mara"_s << u"[a-m]ara"_s << true;
    QTest::newRow("negated set") << u"Zara"_s << u"[!a-m]ara"_s << true;
    QTest::newRow("unbalanced bracket literal") << u"[abc"_s << u"[abc*"_s << true;
    QTest::newRow("unbalanced no match") << u"abc"_s << u"[abc*"_s << false;
    QTest::newRow("accent significant") << u"São Paulo"_s << u"SAO*"_s << false;
    QTest::newRow("accent case") << u"são paulo"_s << u"SÃO*"_s << true;
    QTest::newRow("percent literal") << u"100%"_s << u"100%"_s << true;
    QTest::newRow("percent not wildcard") << u"100 reais"_s << u"100%"_s << false;
    // The first star takes nothing, ab matches, and the second star has to stretch over cab to
    // reach the d.
    QTest::newRow("stars need the right split") << u"abcabd"_s << u"*ab*d"_s << true;
    QTest::newRow("set after star") << u"xx7-b"_s << u"*[0-9]-[ab]"_s << true;
    QTest::newRow("star matches empty") << u""_s << u"**"_s << true;
    // Patterns that made a backtracking matcher try every split of the text.
    const QString sixtyA(60, u'a');
    // Six letters spread over sixty a's can be placed in about 50 million ways, and none leads to
    // a b. The step limit for this row is 61 x 15 = 915.
    QTest::newRow("many stars, no match") << sixtyA << u"*a*a*a*a*a*a*b"_s << false;
    QTest::newRow("more stars, no match") << sixtyA << u"*a*a*a*a*a*a*a*a*a*a*b"_s << false;
    QTest::newRow("many stars, match") << sixtyA + u'b' << u"*a*a*a*a*a*a*a*b"_s << true;
    QTest::newRow("long name") << QString(200, u'a') << u"*a*a*a*a*a*a*a*a*a*a*a*a*?#"_s << false;
    // A long literal run can cost as much as many stars, since it nearly matches at each start.
    // The limit here is 201 x 23 = 4623 steps.
    QTest::newRow("long run after the star")
        << QString(200, u'a') << u"*"_s + QString(20, u'a') + u"b"_s << false;
    QTest::newRow("stars and sets")
        << QString(200, u'a') << u"*[a-c]*[!x]*[a]*[a-z]*[ab]*[!b]*b"_s << false;
}

void tst_Database::oldEnginePatterns()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(bool, match);
    // likeMatch reports its work here. The limit adds one to both lengths so that an empty text
    // still leaves room: for the pattern ** it is 1 x 3 = 3.
    qint64 steps = 0;
    QCOMPARE(likeMatch(text, pattern, &steps), match);
    // The work stays within the text's length times the pattern's, whatever the stars.
    QVERIFY2(steps <= (text.size() + 1) * (pattern.size() + 1), qPrintable(QString::number(steps)));
    // The same pair goes through the SQL function as well, so that a query and a direct call
    // cannot give different answers.
    Database db(u"B1.Mdb"_s);
    QCOMPARE(db.scalar(u"SELECT vx_like(:t, :p)"_s, { { u":t"_s, text }, { u":p"_s, pattern } }),
             match ? u"1"_s : u"0"_s);
}

void tst_Database::maxOnEmptyTableIsEmpty()
{
    Database db(u"M1.Mdb"_s);
    // Over no rows, SQL's max still returns one row, holding Null; scalar has to turn that into an
    // empty text instead of failing.
    QCOMPARE(db.scalar(u"SELECT max(CODIGO) FROM B1"_s), QString());
    const RecordSet rs = db.query(u"SELECT * FROM B1"_s);
    // A record set without rows stands at its end from the start, so a loop that runs until eof
    // does nothing.
    QVERIFY(rs.eof());
    db.exec(u"INSERT INTO B1 (CODIGO) VALUES ('00007')"_s);
    // Codes are text: the leading zeros come back as they were stored.
    QCOMPARE(db.scalar(u"SELECT max(CODIGO) FROM B1"_s), u"00007"_s);
}

// SQLite may hand out the highest row number again once its row is deleted, unless the column is
// declared AUTOINCREMENT. Deleting the newest row is thus the case that would show a number used
// twice.
void tst_Database::counterNeverReused()
{
    Database db(u"A3.Mdb"_s, Settings::commonDbPassword());
    db.exec(u"INSERT INTO a3 (x1) VALUES ('a')"_s);
    db.exec(u"INSERT INTO a3 (x1) VALUES ('b')"_s);
    // Taken before the next insert, which replaces it.
    const qint64 second = db.lastInsertId();
    db.exec(u"DELETE FROM a3 WHERE cd = :c"_s, { { u":c"_s, second } });
    db.exec(u"INSERT INTO a3 (x1) VALUES ('c')"_s);
    QVERIFY(db.lastInsertId() > second);
}

void tst_Database::recordSetNavigation()
{
    Database db(u"B3.mdb"_s);
    for (const QString &c : { u"00001"_s, u"00002"_s, u"00003"_s })
        db.exec(u"INSERT INTO B1 (CODIGO) VALUES (:c)"_s, { { u":c"_s, c } });
    RecordSet rs = db.query(u"SELECT CODIGO, C1 FROM B1 ORDER BY CODIGO"_s);
    QCOMPARE(rs.recordCount(), 3);
    // A field is found by name whatever the case: the query asked for CODIGO.
    QCOMPARE(rs.text(u"codigo"_s), u"00001"_s);
    QCOMPARE(rs.text(u"C1"_s), QString()); // empty, never Null
    rs.moveLast();
    // A lone number picks the column of the current row; with a name after it, as in
    // orderAndGroupIgnoreCase, the number picks the row.
    QCOMPARE(rs.text(0), u"00003"_s);
    // The position can go one step past either end: moveNext from the last row gives eof,
    // movePrevious from the first gives bof.
    rs.moveNext();
    QVERIFY(rs.eof());
    rs.moveFirst();
    rs.movePrevious();
    QVERIFY(rs.bof());
}

void tst_Database::multiFileTransactionRollsBackEverything()
{
    Database db(u"B1.Mdb"_s);
    db.attach(u"M1.Mdb"_s, u"m"_s);
    // Written before the transaction begins, so it is stored by itself and must outlive the
    // rollback.
    db.exec(u"INSERT INTO B1 (CODIGO, C5) VALUES ('00001', 'antes')"_s);
    try {
        // Declared inside the try block, so it is destroyed without a commit before the handler
        // runs, and the checks below see the files after the rollback.
        Transaction t(db);
        db.exec(u"UPDATE B1 SET C5 = 'depois'"_s);
        db.exec(u"INSERT INTO m.B1 (CODIGO) VALUES ('00001')"_s);
        // The key is unique: the second insert fails half-way.
        db.exec(u"INSERT INTO m.B1 (CODIGO) VALUES ('00001')"_s);
        t.commit();
        QFAIL("the duplicate code must fail");
    } catch (const DbError &) {
    }
    QCOMPARE(db.scalar(u"SELECT C5 FROM B1"_s), u"antes"_s);
    QCOMPARE(db.scalar(u"SELECT count(*) FROM m.B1"_s), u"0"_s);
    // Opened under its own name, M1.Mdb shows what the file holds without going through the
    // attachment.
    Database m1(u"M1.Mdb"_s);
    QCOMPARE(m1.scalar(u"SELECT count(*) FROM B1"_s), u"0"_s);
}

void tst_Database::missingFileReported()
{
    QVERIFY(QFile::remove(dataFilePath(u"B3.mdb"_s)));
    expectMissing(u"b3.mdb"_s);
}

void tst_Database::damagedFileReported()
{
    QFile f(dataFilePath(u"B2.Mdb"_s));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QByteArray(4096, 'x'));
    f.close();
    // SQLite reads a file's header on first use, not when it opens the file. The constructor must
    // therefore look into the file for the damage to show here and not in a later query.
    QVERIFY_THROWS_EXCEPTION(DbError, Database(u"B2.Mdb"_s));
}

// Each thread keeps a file open once it has opened it: the file on disk must still be
// the one read, or an error naming it when it has gone.
void tst_Database::keptConnectionFollowsTheFile()
{
    Database(u"B1.Mdb"_s).exec(u"INSERT INTO B1 (CODIGO, C5) VALUES ('00001', 'antiga')"_s);
    const QString path = dataFilePath(u"B1.Mdb"_s);
    // On Unix-like systems an open connection follows a renamed file, so without a look at the
    // path the old rows would still be read.
    QVERIFY(QFile::rename(path, path + u".old"_s));
    expectMissing(u"b1.mdb"_s);

    // Another register file put in its place (a restored backup) is read, not the old one.
    QVERIFY(QFile::copy(dataFilePath(u"M1.Mdb"_s), path));
    // M1.Mdb has a table B1 too, so its copy passes for a B1.Mdb without rows; a count of 1 would
    // mean that the old file was still being read.
    QCOMPARE(Database(u"B1.Mdb"_s).scalar(u"SELECT count(*) FROM B1"_s), u"0"_s);
    Database(u"B1.Mdb"_s).exec(u"INSERT INTO B1 (CODIGO, C5) VALUES ('00002', 'nova')"_s);
    QCOMPARE(Database(u"B1.Mdb"_s).scalar(u"SELECT group_concat(C5) FROM B1"_s), u"nova"_s);

    // A file with a password put in place of one without: the password is asked again.
    QVERIFY(QFile::remove(path));
    QVERIFY(QFile::copy(dataFilePath(u"A8.MDB"_s), path));
    QVERIFY_THROWS_EXCEPTION(DbError, Database(u"B1.Mdb"_s));
    QVERIFY_THROWS_EXCEPTION(DbError, Database(u"B1.Mdb"_s, u"errada"_s));
    Database(u"B1.Mdb"_s, Settings::commonDbPassword());
    // And a wrong one is refused even after the right one opened the file.
    QVERIFY_THROWS_EXCEPTION(DbError, Database(u"A8.MDB"_s, Settings::commonDbPassword()
                                                                + u"x"_s));
}

void tst_Database::statementReuseKeepsNoOldValues()
{
    Database db(u"B3.mdb"_s);
    // ifnull makes a leftover visible: were Ana still bound, the second row would read Ana instead
    // of sem nome.
    const QString insert = u"INSERT INTO B1 (CODIGO, C5) VALUES (:c, ifnull(:n, 'sem nome'))"_s;
    db.exec(insert, { { u":c"_s, u"00001"_s }, { u":n"_s, u"Ana"_s } });
    // The same text again without :n: it reads as Null, never as the last value bound.
    db.exec(insert, { { u":c"_s, u"00002"_s } });
    QCOMPARE(db.scalar(u"SELECT C5 FROM B1 WHERE CODIGO = :c"_s, { { u":c"_s, u"00002"_s } }),
             u"sem nome"_s);
    // A failing use leaves the statement ready for the next one.
    QVERIFY_THROWS_EXCEPTION(DbError,
                             db.exec(insert, { { u":c"_s, u"00001"_s }, { u":n"_s, u"x"_s } }));
    db.exec(insert, { { u":c"_s, u"00003"_s }, { u":n"_s, u"Bia"_s } });
    // The inner query sets the order in which the names are joined.
    QCOMPARE(db.scalar(u"SELECT group_concat(C5, ',') FROM (SELECT C5 FROM B1 ORDER BY CODIGO)"_s),
             u"Ana,sem nome,Bia"_s);
}

// Two objects of one file share the thread's connection: the second one attaching the
// same file, and going first, leaves the first one's attachment in place.
void tst_Database::attachedFilesSharedByNestedUsers()
{
    Database outer(u"B1.Mdb"_s);
    outer.attach(u"M1.Mdb"_s, u"m"_s);
    {
        Database inner(u"B1.Mdb"_s);
        inner.attach(u"M1.Mdb"_s, u"m"_s);
        // The alias belongs to the shared connection, so it can stand for one file at a time. The
        // refusal leaves m as it was, and the insert below still reaches M1.Mdb.
        QVERIFY_THROWS_EXCEPTION(DbError, inner.attach(u"B3.mdb"_s, u"m"_s));
        inner.exec(u"INSERT INTO m.B1 (CODIGO) VALUES ('00001')"_s);
    }
    QCOMPARE(outer.scalar(u"SELECT count(*) FROM m.B1"_s), u"1"_s);
    {
        // outer writes through an alias that inner attached while the transaction was open. The
        // commit comes before the block ends, where inner is destroyed first and t after it.
        Transaction t(outer);
        Database inner(u"B1.Mdb"_s);
        inner.attach(u"B3.mdb"_s, u"s"_s);
        outer.exec(u"INSERT INTO s.B1 (CODIGO) VALUES ('00009')"_s);
        t.commit();
    }
    QCOMPARE(Database(u"B3.mdb"_s).scalar(u"SELECT CODIGO FROM B1"_s), u"00009"_s);
}

void tst_Database::failureNamesTheFileWritten_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("said");
    QTest::newRow("attached file") << u"INSERT INTO m.B1 (CODIGO) VALUES ('00001')"_s
                                   << u"M1.Mdb"_s << u"recusada"_s;
    // The table cada exists in M1.Mdb alone. The statement does not say so, yet the error has to
    // name that file and not the main one.
    QTest::newRow("attached, unqualified") << u"INSERT INTO cada (CODIGO) VALUES ('00001')"_s
                                           << u"M1.Mdb"_s << u"recusada"_s;
    QTest::newRow("main file") << u"INSERT INTO main.B1 (CODIGO) VALUES ('00001')"_s
                               << u"B1.Mdb"_s << u"recusada"_s;
    QTest::newRow("no such table") << u"SELECT * FROM NADA"_s << u"B1.Mdb"_s << u"NADA"_s;
}

void tst_Database::failureNamesTheFileWritten()
{
    QFETCH(QString, sql);
    QFETCH(QString, file);
    QFETCH(QString, said);
    {
        // Puts code 00001 into all three tables beforehand, so that the insert of each data row is
        // a duplicate. The objects are gone before the one under test opens.
        Database m1(u"M1.Mdb"_s);
        m1.exec(u"CREATE TABLE cada (CODIGO TEXT UNIQUE)"_s);
        m1.exec(u"INSERT INTO cada (CODIGO) VALUES ('00001')"_s);
        m1.exec(u"INSERT INTO B1 (CODIGO) VALUES ('00001')"_s);
        Database(u"B1.Mdb"_s).exec(u"INSERT INTO B1 (CODIGO) VALUES ('00001')"_s);
    }
    Database db(u"B1.Mdb"_s);
    db.attach(u"M1.Mdb"_s, u"m"_s);
    try {
        Transaction t(db);
        db.exec(sql);
        t.commit();
        QFAIL("the statement should have failed");
    } catch (const DbError &e) {
        QCOMPARE(e.file(), file);
        QVERIFY2(e.userText().contains(said), qPrintable(e.userText()));
    }
}

void tst_Database::failureSaysWhatHappened_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("said");
    QTest::newRow("another desk's lock") << SQLITE_BUSY << u"sendo usado em outro computador"_s;
    // An extended code: the low byte holds the main one, so 1032 has to be read as 1032 mod 256 =
    // 8, SQLITE_READONLY, to get these words.
    QTest::newRow("read-only file") << SQLITE_READONLY_DBMOVED << u"somente leitura"_s;
    QTest::newRow("disk full") << SQLITE_FULL << u"disco está cheio"_s;
    QTest::newRow("not a database") << SQLITE_NOTADB << u"não é um banco de dados"_s;
    QTest::newRow("damaged") << SQLITE_CORRUPT << u"danificado"_s;
}

void tst_Database::failureSaysWhatHappened()
{
    QFETCH(int, code);
    QFETCH(QString, said);
    const QString text = Database::describeFailure(code, u"engine words"_s);
    QVERIFY2(text.contains(said), qPrintable(text));
    // The engine's own text comes after the words, for whoever looks into it.
    QVERIFY(text.indexOf(u"engine words"_s) > text.indexOf(said));
}

// A transaction over attached files takes every file's write lock when it begins, and so
// waits for another desk's lock on an attached file, even when the connection ran a
// transaction of its own before the files were attached.
void tst_Database::attachedFileLockIsWaitedFor()
{
    Database db(u"B1.Mdb"_s);
    {
        Transaction t(db);
        db.exec(u"INSERT INTO B1 (CODIGO) VALUES ('00001')"_s);
        t.commit();
    }
    db.attach(u"M1.Mdb"_s, u"m"_s);
    {
        DeskLock otherDesk(dataFilePath(u"M1.Mdb"_s), std::chrono::milliseconds(300));
        // Without this check the test could pass without having waited for a lock.
        QVERIFY(otherDesk.held());
        // Were the write lock left until the first write, the count would be read first, and
        // SQLite may refuse to raise a read lock to a write lock at once instead of waiting.
        Transaction t(db);
        // A read of the attached file before its write, as numbering does.
        const QString count = db.scalar(u"SELECT count(*) FROM m.B1"_s);
        db.exec(u"INSERT INTO m.B1 (CODIGO) VALUES (:c)"_s, { { u":c"_s, count } });
        db.exec(u"UPDATE B1 SET C5 = 'gravado'"_s);
        t.commit();
    }
    QCOMPARE(Database(u"M1.Mdb"_s).scalar(u"SELECT count(*) FROM B1"_s), u"1"_s);
    QCOMPARE(db.scalar(u"SELECT C5 FROM B1"_s), u"gravado"_s);
}

void tst_Database::waitedTooLongNamesTheLockedFile()
{
    Database db(u"B1.Mdb"_s);
    db.attach(u"M1.Mdb"_s, u"m"_s);
    DeskLock otherDesk(dataFilePath(u"M1.Mdb"_s));
    QVERIFY(otherDesk.held());
    try {
        // The wait happens as the transaction begins, so the constructor throws, and the file it
        // names is the attached one and not the main file.
        Transaction t(db);
        QFAIL("the lock was never released");
    } catch (const DbError &e) {
        QCOMPARE(e.file(), u"M1.Mdb"_s);
        QVERIFY2(e.userText().contains(u"sendo usado em outro computador"_s),
                 qPrintable(e.userText()));
    }
    // A constructor that throws gets no destructor call, so it has to end what it had begun
    // itself; otherwise the connection would stay inside a transaction.
    QVERIFY(!db.inTransaction());
}

// No widgets are used, so the test runs on a QCoreApplication and needs no display.
QTEST_GUILESS_MAIN(tst_Database)
#include "tst_database.moc"
