/*
 * Checks AgendaBook directly against the database, without a window: numbering, browsing, listing,
 * searching and saving from two desks. Each test and data row works in its own TestFolder, so
 * codes start again at 0000001. Rows come either from AgendaBook, which numbers them, or from
 * plain SQL where a test needs codes of its own or many rows at once. Lists are read back through
 * PagedModel, the way a grid reads them.
 */
#include "agendabook.h"
#include "database.h"
#include "testfolder.h"

#include <QtTest>

#include <thread>

using namespace Qt::StringLiterals;
using namespace velonix;

namespace {

// Builds an entry without storing it. The code stays unset because save() gives it one.
AgendaEntry entry(const QDate &day, const QString &time, const QString &event,
    const QString &group = QString())
{
    AgendaEntry e;
    e.A1 = day;
    e.A2 = time;
    e.A3 = group;
    e.A4 = u"ABERTA"_s;
    e.A5 = event;
    return e;
}

// Passing no loaded entry is what marks the save as new; the code returned is the one the book
// chose.
QString saveNew(const AgendaEntry &e)
{
    return AgendaBook().save(e, std::nullopt).code;
}

// A row written as an older version or another tool would, with a code of our choosing.
void writeCoded(const QString &code, const QDate &day = QDate(2026, 12, 21))
{
    Database db(u"AGENDA.Mdb"_s);
    db.exec(u"INSERT INTO AGENDA (CODIGO, A1, A2, A4, A5) VALUES (:c, :d, '10:00', 'ABERTA', 'X')"_s,
        { { u":c"_s, code }, { u":d"_s, day.toString(u"yyyy-MM-dd"_s) } });
}

QStringList codes()
{
    Database db(u"AGENDA.Mdb"_s);
    // Sorted by ID and not by code, so the result doesn't depend on how codes compare as text.
    const RecordSet rs = db.query(u"SELECT CODIGO FROM AGENDA ORDER BY ID"_s);
    QStringList out;
    for (int r = 0; r < rs.recordCount(); ++r)
        out << rs.text(r, u"CODIGO"_s);
    return out;
}

// Every row of a list as its grid reads them.
QStringList rowsOf(const PagedQuery &query)
{
    PagedModel model;
    model.setQuery(query);
    QStringList rows;
    for (int r = 0; r < model.totalRows(); ++r)
        rows << model.text(r, 0);
    return rows;
}

// "-" stands for no entry, which lets a data table state "nothing before" or "nothing after" as
// plain text.
QString code(const std::optional<AgendaEntry> &e)
{
    return e ? e->CODIGO : u"-"_s;
}

} // namespace

class tst_AgendaBook : public QObject
{
    Q_OBJECT

private slots:
    // Runs for each data row too, so rows stored for one case never count towards the next number
    // of another.
    void init()
    {
        m_folder = std::make_unique<TestFolder>();
        m_folder->setUp();
    }
    void cleanup() { m_folder.reset(); }

    void numbering_data();
    void numbering();
    void browsing_data();
    void browsing();
    void storedAsTyped();
    void dayListsInTimeOrder();
    void rangeAcrossMonthAndYearEnd();
    void searchAcrossYearEnd();
    void searchPagesEitherWay_data();
    void searchPagesEitherWay();
    void olderFileGetsTheTimeIndex();
    void countFollowsEveryWrite();
    void dayNoticeFirstOfTheDay();
    void twoDesksSavingNewAtOnce();
    void otherDesksFieldSurvives();
    void savedAfterDeletedElsewhere();
    void deleteAfterCodeReused();

private:
    std::unique_ptr<TestFolder> m_folder;
};

void tst_AgendaBook::numbering_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("next");

    QTest::newRow("empty book") << QStringList() << u"0000001"_s;
    // The next code is the highest plus one; the gap between 7 and 41 is not filled.
    QTest::newRow("after 0000041") << QStringList { u"0000007"_s, u"0000041"_s } << u"0000042"_s;
    QTest::newRow("past the last seven digits")
        << QStringList { u"9999999"_s, u"0000005"_s } << u"10000000"_s;
    // As text "9999999" sorts after "10000000", so a text maximum would give 10000000 a second
    // time.
    QTest::newRow("numeric, not text, largest")
        << QStringList { u"10000000"_s, u"9999999"_s } << u"10000001"_s;
    QTest::newRow("codes with letters passed over")
        << QStringList { u"0000003"_s, u"ABC"_s } << u"0000004"_s;
}

void tst_AgendaBook::numbering()
{
    QFETCH(QStringList, stored);
    QFETCH(QString, next);
    for (const QString &c : stored)
        writeCoded(c);
    // The entries above were written by SQL, so this is the first code that the book itself hands
    // out.
    QCOMPARE(saveNew(entry(QDate(2026, 12, 21), u"09:00"_s, u"Reunião"_s)), next);
}

void tst_AgendaBook::browsing_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("previous");

    // Stored: 0000002, 9999999, 10000000 (numeric order).
    QTest::newRow("first") << u"0000002"_s << u"9999999"_s << u"-"_s;
    QTest::newRow("across 9999999") << u"9999999"_s << u"10000000"_s << u"0000002"_s;
    QTest::newRow("last") << u"10000000"_s << u"-"_s << u"9999999"_s;
    // 0000005 would fall between two stored codes, yet next() answers with the first entry and not
    // with 9999999, and previous() finds nothing.
    QTest::newRow("code no longer stored") << u"0000005"_s << u"0000002"_s << u"-"_s;
}

void tst_AgendaBook::browsing()
{
    QFETCH(QString, from);
    QFETCH(QString, next);
    QFETCH(QString, previous);
    // Stored out of numeric order, so browsing by row id would give other neighbours.
    for (const QString &c : { u"10000000"_s, u"0000002"_s, u"9999999"_s })
        writeCoded(c);
    QCOMPARE(code(AgendaBook().first()), u"0000002"_s);
    QCOMPARE(code(AgendaBook().last()), u"10000000"_s);
    QCOMPARE(code(AgendaBook().next(from)), next);
    QCOMPARE(code(AgendaBook().previous(from)), previous);
}

// The values are chosen to be awkward: a leap day, a time just after midnight, an apostrophe that
// would end an SQL string if it were pasted in, a lower-case group and a line break.
void tst_AgendaBook::storedAsTyped()
{
    AgendaEntry e = entry(QDate(2024, 2, 29), u"00:30"_s, u"Reunião d'Ávila"_s, u"comercial"_s);
    e.OB = u"primeira linha\nsegunda"_s;
    const QString c = saveNew(e);
    const std::optional<AgendaEntry> back = AgendaBook().byCode(c);
    QVERIFY(back);
    QCOMPARE(back->A1, QDate(2024, 2, 29));
    QCOMPARE(back->A2, e.A2);
    QCOMPARE(back->A3, e.A3);
    QCOMPARE(back->A5, e.A5);
    QCOMPARE(back->OB, e.OB);
    // The day is kept as ISO text, so that ranges and order work in any tool.
    Database db(u"AGENDA.Mdb"_s);
    QCOMPARE(db.scalar(u"SELECT A1 FROM AGENDA"_s), u"2024-02-29"_s);
}

void tst_AgendaBook::dayListsInTimeOrder()
{
    const QDate day(2026, 12, 21);
    saveNew(entry(day, u"10:00"_s, u"B"_s));
    saveNew(entry(day, u"00:30"_s, u"A"_s));
    saveNew(entry(day, u"09:30"_s, u"C"_s));
    saveNew(entry(day.addDays(1), u"08:00"_s, u"outro dia"_s));
    // Saved as 10:00, 00:30, 09:30 and expected by time. The appointment at 08:00 belongs to the
    // next day and must not show.
    QCOMPARE(rowsOf(AgendaBook::dayAheadQuery(day)),
        (QStringList { u"=> 00:30 - A"_s, u"=> 09:30 - C"_s, u"=> 10:00 - B"_s }));

    PagedModel model;
    model.setQuery(AgendaBook().dayQuery(day));
    QCOMPARE(model.totalRows(), 3);
    QCOMPARE(model.text(0, 0), u"00:30"_s);
    QCOMPARE(model.text(0, 1), u"ABERTA"_s);
    QCOMPARE(model.text(0, 2), u"A"_s);
    // The last row is B at 10:00, which was saved first and so holds code 0000001. The columns are
    // time, status, event and code.
    QCOMPARE(model.text(2, 3), u"0000001"_s);

    model.setQuery(AgendaBook().allQuery());
    QCOMPARE(model.totalRows(), 4);
    QCOMPARE(model.text(0, 0), u"00:30"_s);
    QCOMPARE(model.text(1, 0), u"08:00"_s); // other days mixed in, by time of day alone
}

void tst_AgendaBook::rangeAcrossMonthAndYearEnd()
{
    // From the third to the thirtieth day after 26/12/2026: 29/12/2026 to 25/01/2027.
    const QDate base(2026, 12, 26);
    // This row and the one on 26/01/2027 lie one day outside the range on either side, while 29/12
    // and 25/01 lie on its ends, which count. Within 29/12 the 08:00 row comes first although it
    // was saved after the 11:00 one.
    saveNew(entry(QDate(2026, 12, 28), u"09:00"_s, u"antes"_s));
    saveNew(entry(QDate(2027, 1, 25), u"09:00"_s, u"último dia"_s));
    saveNew(entry(QDate(2026, 12, 29), u"11:00"_s, u"primeiro dia, depois"_s));
    saveNew(entry(QDate(2026, 12, 29), u"08:00"_s, u"primeiro dia"_s));
    saveNew(entry(QDate(2027, 1, 1), u"09:00"_s, u"ano novo"_s));
    saveNew(entry(QDate(2027, 1, 26), u"09:00"_s, u"depois"_s));
    QCOMPARE(rowsOf(AgendaBook::rangeQuery(base.addDays(3), base.addDays(30))),
        (QStringList { u"=> 29/12/2026 - primeiro dia"_s, u"=> 29/12/2026 - primeiro dia, depois"_s,
            u"=> 01/01/2027 - ano novo"_s, u"=> 25/01/2027 - último dia"_s }));
    // Leap day and the month end.
    saveNew(entry(QDate(2024, 2, 29), u"09:00"_s, u"bissexto"_s));
    // The day after 28/02/2024 is 29/02, not 01/03.
    QCOMPARE(rowsOf(AgendaBook::dayAheadQuery(QDate(2024, 2, 28).addDays(1))), QStringList { u"=> 09:00 - bissexto"_s });
}

void tst_AgendaBook::searchAcrossYearEnd()
{
    saveNew(entry(QDate(2026, 12, 31), u"10:00"_s, u"réveillon"_s, u"REUNIAO"_s));
    saveNew(entry(QDate(2027, 1, 2), u"09:30"_s, u"volta"_s, u"reuniao"_s));
    saveNew(entry(QDate(2027, 1, 1), u"11:00"_s, u"feriado"_s));
    saveNew(entry(QDate(2027, 1, 3), u"08:00"_s, u"fora"_s, u"REUNIAO"_s));

    const QDate first(2026, 12, 30);
    const QDate last(2027, 1, 2);
    // The row id marks where the listing ends. It has to be taken before the next save, whose row
    // at 07:00 would otherwise head the list.
    const qint64 top = AgendaBook().lastRowId();
    // Rows added after the listing stay out of it.
    saveNew(entry(QDate(2027, 1, 1), u"07:00"_s, u"depois"_s, u"REUNIAO"_s));
    QCOMPARE(AgendaBook().searchRows(first, last, QString(), top),
        (QStringList { u"=> 02/01/2027 - 09:30 - volta"_s, u"=> 31/12/2026 - 10:00 - réveillon"_s,
            u"=> 01/01/2027 - 11:00 - feriado"_s }));
    // The group as typed, letter case included; no group never matches a group.
    QCOMPARE(AgendaBook().searchRows(first, last, u"REUNIAO"_s, top),
        QStringList { u"=> 31/12/2026 - 10:00 - réveillon"_s });
    QCOMPARE(AgendaBook().searchRows(first, last, u"Reuniao"_s, top), QStringList());

    PagedModel model;
    // The count goes in twice: the query uses it to choose how to read the list, and the model
    // takes it as its number of rows.
    model.setQuery(AgendaBook().searchQuery(first, last, u"reuniao"_s, top, 1), 1);
    QCOMPARE(model.totalRows(), 1);
    QCOMPARE(model.text(0, 0), u"=> 02/01/2027 - 09:30 - volta"_s);
}

void tst_AgendaBook::searchPagesEitherWay_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<bool>("longList"); // read by the time index, else sorted

    QTest::newRow("sorted") << QString() << false;
    QTest::newRow("by the time index") << QString() << true;
    QTest::newRow("one group, sorted") << u"G1"_s << false;
    QTest::newRow("one group, by the time index") << u"G1"_s << true;
}

// Several pages of a period with many appointments at each time: whichever way the list
// is read, and from either end, it holds the period's rows by time, then day, then code,
// as the print does.
void tst_AgendaBook::searchPagesEitherWay()
{
    QFETCH(QString, group);
    QFETCH(bool, longList);
    const QDate base(2027, 3, 1);
    // Times are compared as text, so "24:45" is simply the last of the five, although no clock
    // shows it.
    const QStringList times { u"10:00"_s, u"08:30"_s, u"09:00"_s, u"00:30"_s, u"24:45"_s };
    struct Row
    {
        QString time;
        QDate day;
        int id;
        QString group;
    };
    // A copy of what is stored, from which the expected list is worked out without any SQL.
    QVector<Row> stored;
    {
        Database db(u"AGENDA.Mdb"_s);
        Transaction tx(db);
        for (int i = 1; i <= 2000; ++i) {
            // For i = 1 this gives 08:30, base + 7 days and G1. The pattern of time and day
            // repeats every 20 rows, so 2000 rows make 20 pairs of 100 appointments each, and
            // within a pair the code alone settles the order.
            const Row r { times.at(i % 5), base.addDays((i * 7) % 20), i, u"G%1"_s.arg(i % 3) };
            db.exec(u"INSERT INTO AGENDA (CODIGO, A1, A2, A3, A4, A5) VALUES (:c, :d, :t, :g, 'ABERTA', :e)"_s,
                { { u":c"_s, u"%1"_s.arg(i, 7, 10, QLatin1Char('0')) }, { u":d"_s, r.day.toString(u"yyyy-MM-dd"_s) },
                    { u":t"_s, r.time }, { u":g"_s, r.group }, { u":e"_s, u"e%1"_s.arg(i) } });
            stored << r;
        }
        tx.commit();
    }
    const QDate first = base.addDays(3);
    const QDate last = base.addDays(15);
    // std::tie compares time first, then day, then id. The code is the id padded with zeros to
    // seven digits, so sorting by id is the same as sorting by code.
    std::sort(stored.begin(), stored.end(), [](const Row &a, const Row &b) {
        return std::tie(a.time, a.day, a.id) < std::tie(b.time, b.day, b.id);
    });
    QStringList expected;
    for (const Row &r : std::as_const(stored)) {
        // Both end days count, and an empty group means no limit by group.
        if (r.day >= first && r.day <= last && (group.isEmpty() || r.group == group))
            expected << u"=> %1 - %2 - e%3"_s.arg(r.day.toString(u"dd/MM/yyyy"_s), r.time).arg(r.id);
    }
    // Guards the test data: with fewer rows the later page boundaries would not be crossed.
    QVERIFY(expected.size() > 2 * PagedModel::pageSize);

    const AgendaBook book;
    const qint64 top = book.lastRowId();
    const int count = book.searchCount(first, last, group, top);
    QCOMPARE(count, int(expected.size()));
    QCOMPARE(book.searchRows(first, last, group, top), expected);
    // The count the window passes decides the way in; a long list's count is taken as is.
    for (const bool fromTheEnd : { false, true }) {
        // A new model for each direction, so that no page read from the start is reused when
        // reading from the end.
        PagedModel model;
        // Passing 100000 makes the query treat the list as long, whatever its real size. The model
        // is still told the true count.
        model.setQuery(AgendaBook::searchQuery(first, last, group, top, longList ? 100000 : count), count);
        QCOMPARE(model.rowCount(), count);
        QStringList rows(count);
        // Each text is put at its own row number, so both directions fill the same list and
        // compare with the same expectation.
        for (int i = 0; i < count; ++i) {
            const int r = fromTheEnd ? count - 1 - i : i;
            rows[r] = model.text(r, 0);
        }
        QCOMPARE(rows, expected);
    }
}

void tst_AgendaBook::olderFileGetsTheTimeIndex()
{
    // Opens the database anew on each call and so reports the indexes as they stand then. The
    // pattern matches the earlier name as well as the present one.
    const auto indexes = [] {
        Database db(u"AGENDA.Mdb"_s);
        const RecordSet rs = db.query(
            u"SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE 'AGENDA_A2%' ORDER BY name"_s);
        QStringList names;
        for (int r = 0; r < rs.recordCount(); ++r)
            names << rs.text(r, u"name"_s);
        return names;
    };
    // A new file already has the index, before addMissingIndexes() is called here.
    QCOMPARE(indexes(), QStringList { u"AGENDA_A2_A1"_s });
    {
        // As an earlier version set the file up.
        Database db(u"AGENDA.Mdb"_s);
        db.exec(u"DROP INDEX AGENDA_A2_A1"_s);
        db.exec(u"CREATE INDEX AGENDA_A2 ON AGENDA (A2)"_s);
    }
    // Stored while the file is in its earlier state, so that the count at the end shows the row
    // outlived the change of index.
    saveNew(entry(QDate(2027, 1, 5), u"09:00"_s, u"antes"_s));
    AgendaBook::addMissingIndexes();
    // AGENDA_A2 is gone as well: the new index replaces it and doesn't stand beside it.
    QCOMPARE(indexes(), QStringList { u"AGENDA_A2_A1"_s });
    AgendaBook::addMissingIndexes(); // once made, nothing more
    QCOMPARE(indexes(), QStringList { u"AGENDA_A2_A1"_s });
    QCOMPARE(AgendaBook().count(), 1);
}

void tst_AgendaBook::countFollowsEveryWrite()
{
    QCOMPARE(AgendaBook().count(), 0);
    saveNew(entry(QDate(2026, 12, 21), u"09:00"_s, u"a"_s));
    const QString c = saveNew(entry(QDate(2026, 12, 21), u"10:00"_s, u"b"_s));
    writeCoded(u"0000100"_s); // another tool's row counts too
    QCOMPARE(AgendaBook().count(), 3);
    // remove() goes by row id, not by code, and returns true when it deleted a row.
    QVERIFY(AgendaBook().remove(AgendaBook().byCode(c)->id));
    QCOMPARE(AgendaBook().count(), 2);
}

void tst_AgendaBook::dayNoticeFirstOfTheDay()
{
    {
        Database db(u"AGE4.mdb"_s);
        // Two notices for the same day, keyed as day and month without a year: 0503 is 5 March.
        // The first one stored is the one shown.
        db.exec(u"INSERT INTO AGE (A1, a2) VALUES ('0503', 'primeiro'), ('0503', 'segundo')"_s);
    }
    QCOMPARE(AgendaBook().dayNotice(u"0503"_s), u"primeiro"_s);
    QCOMPARE(AgendaBook().dayNotice(u"2512"_s), u"Feriado: Natal."_s);
    // 6 March has neither a stored notice nor a holiday, which gives an empty string and no error.
    QCOMPARE(AgendaBook().dayNotice(u"0603"_s), QString());
}

void tst_AgendaBook::twoDesksSavingNewAtOnce()
{
    constexpr int perDesk = 25;
    // Each save makes its own AgendaBook inside the thread, so the two desks share nothing but the
    // file.
    const auto desk = [](const QString &event) {
        for (int i = 0; i < perDesk; ++i)
            saveNew(entry(QDate(2026, 12, 21), u"09:00"_s, event));
    };
    std::thread a(desk, u"mesa A"_s);
    std::thread b(desk, u"mesa B"_s);
    a.join();
    b.join();
    const QStringList stored = codes();
    // A lost save would shorten the list, and a code given twice would shrink the set made from
    // it.
    QCOMPARE(stored.size(), 2 * perDesk);
    QCOMPARE(QSet<QString>(stored.begin(), stored.end()).size(), 2 * perDesk);
    QCOMPARE(AgendaBook().count(), 2 * perDesk);
}

void tst_AgendaBook::otherDesksFieldSurvives()
{
    const QString c = saveNew(entry(QDate(2026, 12, 21), u"09:00"_s, u"Reunião"_s));
    // Both copies are loaded before either is saved, so desk A's copy doesn't know of desk B's
    // changes.
    const AgendaEntry loadedA = *AgendaBook().byCode(c);
    const AgendaEntry loadedB = *AgendaBook().byCode(c);

    AgendaEntry b = loadedB;
    b.A5 = u"Visita"_s;
    b.A2 = u"11:00"_s;
    AgendaBook().save(b, loadedB);

    AgendaEntry a = loadedA;
    a.OB = u"levar contrato"_s;
    a.A2 = u"10:00"_s; // both changed the time: the later save stands
    // save() compares the entry with the one loaded and writes the fields that differ. Here A5 is
    // "Reunião" in both, so it is left alone and desk B's "Visita" stays.
    const AgendaSaveResult r = AgendaBook().save(a, loadedA);
    QCOMPARE(r.code, c);
    QVERIFY(!r.storedAnew);

    const AgendaEntry now = *AgendaBook().byCode(c);
    QCOMPARE(now.A5, u"Visita"_s);
    QCOMPARE(now.OB, u"levar contrato"_s);
    QCOMPARE(now.A2, u"10:00"_s);
    QCOMPARE(codes(), QStringList { c });
}

void tst_AgendaBook::savedAfterDeletedElsewhere()
{
    saveNew(entry(QDate(2026, 12, 21), u"08:00"_s, u"fica"_s));
    // This is 0000002. Once it is deleted the highest code left is 0000001, so the next new
    // appointment gets 0000002 again.
    const QString c = saveNew(entry(QDate(2026, 12, 21), u"09:00"_s, u"Reunião"_s));
    const AgendaEntry loaded = *AgendaBook().byCode(c);
    QVERIFY(AgendaBook().remove(loaded.id)); // the other desk
    const QString reused = saveNew(entry(QDate(2026, 12, 22), u"07:00"_s, u"outra mesa"_s));
    QCOMPARE(reused, c); // the highest code is given again

    AgendaEntry edited = loaded;
    edited.OB = u"alterado"_s;
    // The row id loaded no longer exists, so the entry is stored whole as a new row under the next
    // code, even though its old code is in use.
    const AgendaSaveResult r = AgendaBook().save(edited, loaded);
    QVERIFY(r.storedAnew);
    QCOMPARE(r.code, u"0000003"_s);
    // The other desk's appointment under the reused code is untouched.
    QCOMPARE(AgendaBook().byCode(c)->A5, u"outra mesa"_s);
    QCOMPARE(AgendaBook().byCode(r.code)->OB, u"alterado"_s);
    QCOMPARE(AgendaBook().byCode(r.code)->A5, u"Reunião"_s);
}

// A stale delete must not reach the appointment that has taken over the code. A plain SQLite row
// id would be handed out again once the table is empty, so this also holds the table to ids that
// are not reused.
void tst_AgendaBook::deleteAfterCodeReused()
{
    const QString c = saveNew(entry(QDate(2026, 12, 21), u"09:00"_s, u"Reunião"_s));
    const AgendaEntry loaded = *AgendaBook().byCode(c);
    QVERIFY(AgendaBook().remove(loaded.id));
    QCOMPARE(saveNew(entry(QDate(2026, 12, 22), u"07:00"_s, u"outra mesa"_s)), c);
    // The row has already gone, which is reported as false.
    QVERIFY(!AgendaBook().remove(loaded.id));
    QCOMPARE(codes(), QStringList { c });
    QCOMPARE(AgendaBook().byCode(c)->A5, u"outra mesa"_s);
}

QTEST_MAIN(tst_AgendaBook)
#include "tst_agendabook.moc"
