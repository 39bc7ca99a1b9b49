/*
 * Exercises the register repository against real SQLite files in a folder made anew for each data
 * row, mostly once for clients, once for suppliers and once for couriers. Rows go in either
 * through save(), which also writes the search keys, or through plain INSERT statements that leave
 * the keys out. Results are largely read back by a separate Database object, so that a test sees
 * what the file holds and not what the repository reports. Two repositories on one file stand for
 * two desks, and the row id a save returns is what ties a later save to the same row. The last
 * tests also look at the query plans and at the locks held while missing keys are filled in.
 */
#include "database.h"
#include "registerrepository.h"
#include "testfolder.h"

#include <QtTest>

#include <sqlite3.h>

using namespace Qt::StringLiterals;
using namespace velonix;

// Qt Test carries table columns as meta types, so addColumn() and QFETCH need these declarations.
// They must stand at global scope, before the first test function that uses the types.
Q_DECLARE_METATYPE(velonix::RegisterKind)
Q_DECLARE_METATYPE(std::optional<QString>)
using Values = QMap<QString, QString>;

namespace {

// Builds a record from column and value pairs; columns not listed stay unset. The tests name just
// the columns they check, for example C5 and C4.
RegisterRecord record(std::initializer_list<std::pair<QString, QString>> values)
{
    RegisterRecord r;
    for (const auto &[column, value] : values)
        r.setValue(column, value);
    return r;
}

// A row put there by other means than the register window (no search keys).
void insertRaw(RegisterKind kind, const QString &code)
{
    Database(registerDescription(kind).fileName)
        .exec(u"INSERT INTO B1 (CODIGO) VALUES (:c)"_s, { { u":c"_s, code } });
}

// Takes the row with all its columns, the search keys included, through a Database object of its
// own. That keeps the check independent of find(), which is itself under test.
RecordSet rowOf(RegisterKind kind, const QString &code)
{
    return Database(registerDescription(kind).fileName)
        .query(u"SELECT * FROM B1 WHERE CODIGO = :c"_s, { { u":c"_s, code } });
}

// Counts rows whatever their code, so a save that inserted where it should have rewritten shows as
// 2 instead of 1.
int rows(RegisterKind kind)
{
    return Database(registerDescription(kind).fileName)
        .scalar(u"SELECT count(*) FROM B1"_s)
        .toInt();
}

const RegisterKind allKinds[]
    = { RegisterKind::Client, RegisterKind::Supplier, RegisterKind::Courier };

// The same case names are used for the three kinds; the prefix keeps the data tags distinct, so
// that one case can be told apart in the report and run alone. The temporary text may die after
// newRow(), which copies the tag.
QString tag(RegisterKind kind, const char *what)
{
    return registerDescription(kind).objectName + u": "_s + QString::fromUtf8(what);
}

} // namespace

// Qt Test calls a slot ending in _data to fill a table, then runs the slot of the same name once
// for each row of it. Between rows nothing is carried over but m_folder, which init() and
// cleanup() replace.
class tst_RegisterRepository : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each data row, not just before each test function, so expectations such as "the
    // first free code is 00001" hold in whatever order the tests run.
    void init()
    {
        m_folder = std::make_unique<TestFolder>();
        m_folder->setUp();
    }
    // Lets the old folder go before init() makes the next one. The assignment in init() alone
    // would build the new folder while the old one still exists.
    void cleanup() { m_folder.reset(); }

    void numbering_data();
    void numbering();
    void saveTwiceIsOneRow_data() { kinds(); }
    void saveTwiceIsOneRow();
    void columnsWritten_data();
    void columnsWritten();
    void twoDesksOnOneRow_data();
    void twoDesksOnOneRow();
    void shownFormStoredOnlyWhereUnchanged();
    void takenCodeGetsNextFreeCode_data() { kinds(); }
    void takenCodeGetsNextFreeCode();
    void fullRegisterRefusesNewRecord_data() { kinds(); }
    void fullRegisterRefusesNewRecord();
    void navigation_data();
    void navigation();
    void removeRow_data() { kinds(); }
    void removeRow();
    void telephoneLookup_data();
    void telephoneLookup();
    void taxNumberLookup_data() { kinds(); }
    void taxNumberLookup();
    void search_data();
    void search();
    void nameSearchAccents_data();
    void nameSearchAccents();
    void courierPositionGoesToFirstRowOfTheName();
    void rowsOfAnotherToolFound_data();
    void rowsOfAnotherToolFound();
    void importedRegisterFilled_data();
    void importedRegisterFilled();
    void namesStartingWith_data();
    void namesStartingWith();

private:
    void kinds();
    std::unique_ptr<TestFolder> m_folder;
};

// Table shared by the tests that need nothing but the kind; each of them has a _data slot that
// forwards here.
void tst_RegisterRepository::kinds()
{
    QTest::addColumn<RegisterKind>("kind");
    for (RegisterKind kind : allKinds)
        QTest::newRow(qPrintable(registerDescription(kind).objectName)) << kind;
}

void tst_RegisterRepository::numbering_data()
{
    QTest::addColumn<RegisterKind>("kind");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QString>("next");
    for (RegisterKind kind : allKinds) {
        QTest::newRow(qPrintable(tag(kind, "empty"))) << kind << QStringList() << u"00001"_s;
        // The next code is the largest plus one, not the first gap: 00001 and 00041 give 00042,
        // although 00002 is free.
        QTest::newRow(qPrintable(tag(kind, "gap below the largest")))
            << kind << QStringList { u"00001"_s, u"00041"_s } << u"00042"_s;
        // A code counts as a number only if it is digits throughout. Reading 9999X by its leading
        // digits would give 10000 instead of 00042.
        QTest::newRow(qPrintable(tag(kind, "codes with letters ignored")))
            << kind << QStringList { u"00041"_s, u"ABCDE"_s, u"9999X"_s, u""_s } << u"00042"_s;
        // Compared as text, "99" would be the largest and give 00100. Compared as numbers, 124 is
        // the largest and gives 00125, padded to five digits again.
        QTest::newRow(qPrintable(tag(kind, "read as numbers, not text")))
            << kind << QStringList { u"123"_s, u"00124"_s, u"99"_s } << u"00125"_s;
        QTest::newRow(qPrintable(tag(kind, "last code left")))
            << kind << QStringList { u"99998"_s } << u"99999"_s;
        QTest::newRow(qPrintable(tag(kind, "full")))
            << kind << QStringList { u"00001"_s, u"99999"_s } << QString();
        // This code does not fit a 64-bit integer. The register then counts as full: the answer is
        // the empty text, not a wrapped number and not 00001.
        QTest::newRow(qPrintable(tag(kind, "beyond any number")))
            << kind << QStringList { u"99999999999999999999999"_s } << QString();
    }
}

void tst_RegisterRepository::numbering()
{
    QFETCH(RegisterKind, kind);
    QFETCH(QStringList, codes);
    QFETCH(QString, next);
    for (const QString &code : codes)
        insertRaw(kind, code);
    const RegisterRepository repo(registerDescription(kind));
    QCOMPARE(repo.nextCode(), next);
    // rowCount() includes the rows whose codes numbering skips, such as ABCDE and the empty code.
    QCOMPARE(repo.rowCount(), codes.size());
}

void tst_RegisterRepository::saveTwiceIsOneRow()
{
    QFETCH(RegisterKind, kind);
    const RegisterRepository repo(registerDescription(kind));
    const QString code = repo.nextCode();
    // Row id 0 says that the record has no row yet. The id in the outcome must be handed to the
    // next save, or that save is taken for another new record.
    const SaveOutcome first
        = repo.save(record({ { u"C5"_s, u"ANA"_s }, { u"C4"_s, u"A"_s } }), code, 0);
    QCOMPARE(first.result, SaveOutcome::Saved);
    QCOMPARE(first.code, u"00001"_s);
    // 0 is kept for "no row", so a stored row must have another id.
    QVERIFY(first.rowId != 0);

    const SaveOutcome second
        = repo.save(record({ { u"C5"_s, u"ANA LUZ"_s }, { u"C4"_s, u"A"_s } }), code, first.rowId);
    QCOMPARE(second.result, SaveOutcome::Saved);
    QCOMPARE(second.rowId, first.rowId);
    QCOMPARE(rows(kind), 1);
    QCOMPARE(repo.find(code)->value(u"C5"_s), u"ANA LUZ"_s);
    QCOMPARE(repo.find(code)->rowId(), first.rowId);
}

void tst_RegisterRepository::columnsWritten_data()
{
    QTest::addColumn<RegisterKind>("kind");
    QTest::addColumn<QStringList>("kept"); // keep what other means stored there
    QTest::addColumn<QStringList>("empty"); // written as the empty text
    QTest::addColumn<QString>("position"); // C25 after the save
    // C21 to C30, ten columns that saving a supplier leaves as they were. C25 is among them, but
    // the test gives it a value of its own, so its expected text comes from the position column.
    QStringList supplierKept;
    for (int i = 21; i <= 30; ++i)
        supplierKept << u"C%1"_s.arg(i);
    QTest::newRow("cliente") << RegisterKind::Client << QStringList { u"C29"_s } << QStringList()
                             << u"novo"_s;
    QTest::newRow("forne") << RegisterKind::Supplier << supplierKept << QStringList { u"C34"_s }
                           << u"A caminho"_s;
    // For a courier the position ends as "Livre" whatever the record or the row held, and C32 and
    // C33 are emptied.
    QTest::newRow("MOTO") << RegisterKind::Courier << QStringList { u"C29"_s }
                          << QStringList { u"C32"_s, u"C33"_s } << u"Livre"_s;
}

// A row whose every column was set by other means ("antigo"), saved from a record
// that holds "novo" everywhere but an empty date of birth.
void tst_RegisterRepository::columnsWritten()
{
    QFETCH(RegisterKind, kind);
    QFETCH(QStringList, kept);
    QFETCH(QStringList, empty);
    QFETCH(QString, position);
    const RegisterRepository repo(registerDescription(kind));
    const SaveOutcome stored = repo.save(record({ { u"C5"_s, u"X"_s } }), u"00001"_s, 0);
    QStringList sets;
    for (int i = 1; i <= 34; ++i)
        sets << u"C%1 = 'antigo'"_s.arg(i);
    // C25 is set twice in this statement. SQLite uses the rightmost assignment, so the row ends
    // with 'A caminho' there and 'antigo' in the other C columns.
    Database(registerDescription(kind).fileName)
        .exec(u"UPDATE B1 SET "_s + sets.join(u", "_s) + u", C25 = 'A caminho'"_s);
    Database(registerDescription(kind).fileName).exec(u"UPDATE B1 SET C29 = 'antigo'"_s);

    RegisterRecord changed;
    for (int i = 1; i <= 34; ++i)
        changed.setValue(u"C%1"_s.arg(i), u"novo"_s);
    // For clients and couriers an empty date of birth does not erase the stored one: C29 must
    // still read 'antigo' afterwards. For suppliers C29 is among the columns left alone anyway.
    changed.setValue(u"C29"_s, QString());
    changed.setValue(u"EMPE"_s, u"MARTA"_s);
    // No loaded record is passed, so save() has nothing to compare with and writes the record's
    // values over the row, apart from the exceptions in the table.
    repo.save(changed, u"00001"_s, stored.rowId);

    const RecordSet row = rowOf(kind, u"00001"_s);
    for (int i = 1; i <= 34; ++i) {
        const QString column = u"C%1"_s.arg(i);
        QString expected = u"novo"_s;
        // The order of these branches matters: for a supplier C25 is also in the kept list, yet it
        // holds 'A caminho' and not 'antigo', so the position has to be tested first.
        if (empty.contains(column))
            expected = QString();
        else if (column == u"C25"_s)
            expected = position;
        else if (kept.contains(column))
            expected = u"antigo"_s;
        QCOMPARE(row.text(column), expected);
    }
    QCOMPARE(row.text(u"EMPE"_s), u"MARTA"_s);

    // A new row with an empty date of birth has none.
    repo.save(changed, u"00002"_s, 0);
    QCOMPARE(rowOf(kind, u"00002"_s).text(u"C29"_s), QString());
}

void tst_RegisterRepository::twoDesksOnOneRow_data()
{
    QTest::addColumn<RegisterKind>("kind");
    QTest::addColumn<Values>("editA"); // desk A's changes, saved first
    QTest::addColumn<Values>("editB"); // desk B's changes, saved second
    QTest::addColumn<Values>("stored"); // the row afterwards
    const Values email = { { u"C11"_s, u"ana@correio.com"_s } };
    const Values site = { { u"C12"_s, u"www.ana.com"_s } };
    for (RegisterKind kind : allKinds) {
        QTest::newRow(qPrintable(tag(kind, "different fields: both kept")))
            << kind << email << site
            << Values { { u"C11"_s, email[u"C11"_s] }, { u"C12"_s, site[u"C12"_s] },
                   { u"C5"_s, u"ANA"_s } };
        // C12 is touched by neither desk and must come out as first stored, velho.com.
        QTest::newRow(qPrintable(tag(kind, "same field: the later save stands")))
            << kind << email << Values { { u"C11"_s, u"outro@correio.com"_s } }
            << Values { { u"C11"_s, u"outro@correio.com"_s }, { u"C12"_s, u"velho.com"_s } };
        // Desk B still holds the old name ANA when it saves the site. Writing its whole record
        // back would undo ANA LUZ.
        QTest::newRow(qPrintable(tag(kind, "name on one desk, site on the other")))
            << kind << Values { { u"C5"_s, u"ANA LUZ"_s } } << site
            << Values { { u"C5"_s, u"ANA LUZ"_s }, { u"C12"_s, site[u"C12"_s] } };
    }
}

// Two desks load one record; each changes some fields and saves.
void tst_RegisterRepository::twoDesksOnOneRow()
{
    QFETCH(RegisterKind, kind);
    // The alias Values also keeps the comma of the map type out of the macro, which would split
    // its arguments there.
    QFETCH(Values, editA);
    QFETCH(Values, editB);
    QFETCH(Values, stored);
    const RegisterDescription &d = registerDescription(kind);
    const RegisterRepository deskA(d);
    const RegisterRepository deskB(d);
    const SaveOutcome first = deskA.save(
        record({ { u"C5"_s, u"ANA"_s }, { u"C12"_s, u"velho.com"_s } }), u"00001"_s, 0);

    // Both desks must load before either saves; this makes desk B's copy out of date by the time
    // it saves.
    const RegisterRecord loadedA = *deskA.find(u"00001"_s);
    const RegisterRecord loadedB = *deskB.find(u"00001"_s);
    // Takes the record by value, so loadedA and loadedB stay as they were loaded and can serve as
    // the state to compare with. EMPE gets the user's name, so both desks change that column.
    const auto edit = [](RegisterRecord r, const Values &changes, const QString &user) {
        for (auto it = changes.cbegin(); it != changes.cend(); ++it)
            r.setValue(it.key(), it.value());
        r.setValue(u"EMPE"_s, user);
        return r;
    };
    QCOMPARE(deskA
                 .save(edit(loadedA, editA, u"ANA"_s), u"00001"_s, first.rowId,
                     LoadedRecord<RegisterRecord> { loadedA, loadedA })
                 .result,
        SaveOutcome::Saved);
    QCOMPARE(deskB
                 .save(edit(loadedB, editB, u"BETO"_s), u"00001"_s, first.rowId,
                     LoadedRecord<RegisterRecord> { loadedB, loadedB })
                 .result,
        SaveOutcome::Saved);

    QCOMPARE(rows(kind), 1);
    const RecordSet row = rowOf(kind, u"00001"_s);
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        QCOMPARE(row.text(it.key()), it.value());
    // Both desks wrote EMPE, so the later save stands. In the case where desk A renamed the
    // record, the key check below shows that K5 is made from the name in the row and not from desk
    // B's old copy.
    QCOMPARE(row.text(u"EMPE"_s), u"BETO"_s);
    // The search keys follow the name either desk wrote.
    QCOMPARE(row.text(u"K5"_s), registerSearchKey(row.text(u"C5"_s)));
}

// A field that shows a stored text otherwise (a value written by other means, shown
// in the field's own form) stores what it shows, unless another desk changed it.
void tst_RegisterRepository::shownFormStoredOnlyWhereUnchanged()
{
    const RegisterRepository deskA(registerDescription(RegisterKind::Client));
    const RegisterRepository deskB(registerDescription(RegisterKind::Client));
    const SaveOutcome first = deskA.save(
        record({ { u"C5"_s, u"ANA"_s }, { u"C7"_s, u"ana"_s }, { u"C12"_s, u"ana.com"_s } }),
        u"00001"_s, 0);
    RegisterRecord stored = *deskA.find(u"00001"_s);
    RegisterRecord shown = stored;
    // stored is what the row held and shown is what the fields display. The two differ here in C7
    // and C12 without the user having typed anything.
    shown.setValue(u"C7"_s, u"ANA"_s);
    shown.setValue(u"C12"_s, u"ANA.COM"_s);

    const RegisterRecord loadedB = *deskB.find(u"00001"_s);
    RegisterRecord other = loadedB;
    other.setValue(u"C12"_s, u"outro.com"_s);
    // Puts outro.com in C12 after desk A loaded ana.com, so one of desk A's two differing columns
    // now has another desk's change under it.
    deskB.save(other, u"00001"_s, first.rowId, LoadedRecord<RegisterRecord> { loadedB, loadedB });

    RegisterRecord changed = shown;
    changed.setValue(u"C11"_s, u"ana@correio.com"_s);
    // Passes both states, the stored one first. C7 is still 'ana' in the row, so the shown ANA is
    // stored. C12 is no longer the ana.com that was loaded, so the shown ANA.COM is dropped. C11
    // differs from what was shown, so it counts as typed and is written.
    deskA.save(changed, u"00001"_s, first.rowId, LoadedRecord<RegisterRecord> { stored, shown });
    const RecordSet row = rowOf(RegisterKind::Client, u"00001"_s);
    QCOMPARE(row.text(u"C11"_s), u"ana@correio.com"_s);
    QCOMPARE(row.text(u"C7"_s), u"ANA"_s);
    QCOMPARE(row.text(u"C12"_s), u"outro.com"_s);
}

void tst_RegisterRepository::takenCodeGetsNextFreeCode()
{
    QFETCH(RegisterKind, kind);
    const RegisterDescription &d = registerDescription(kind);
    // Two desks on one program folder: both opened a new record when 00001 was free.
    const RegisterRepository deskA(d);
    const RegisterRepository deskB(d);
    // nextCode() reserves nothing: both desks are given 00001, and the clash is settled when they
    // save.
    const QString codeA = deskA.nextCode();
    const QString codeB = deskB.nextCode();
    QCOMPARE(codeA, codeB);

    const SaveOutcome b = deskB.save(record({ { u"C5"_s, u"DA MESA B"_s } }), codeB, 0);
    QCOMPARE(b.result, SaveOutcome::Saved);
    // Row id 0 with a taken code gives a new row under the next free code instead of an overwrite.
    // The caller must go on with a.code and a.rowId, not with the code it asked for.
    const SaveOutcome a = deskA.save(record({ { u"C5"_s, u"DA MESA A"_s } }), codeA, 0);
    QCOMPARE(a.result, SaveOutcome::Renumbered);
    QCOMPARE(a.code, u"00002"_s);
    QCOMPARE(rowOf(kind, u"00001"_s).text(u"C5"_s), u"DA MESA B"_s);
    QCOMPARE(rowOf(kind, u"00002"_s).text(u"C5"_s), u"DA MESA A"_s);

    // From then on desk A's own row is 00002, and its next save rewrites it.
    const SaveOutcome again = deskA.save(record({ { u"C5"_s, u"A DE NOVO"_s } }), a.code, a.rowId);
    QCOMPARE(again.result, SaveOutcome::Saved);
    QCOMPARE(rows(kind), 2);
    QCOMPARE(rowOf(kind, u"00002"_s).text(u"C5"_s), u"A DE NOVO"_s);

    // Desk B deletes its row and stores another one under the freed code: desk A,
    // still showing the old row of 00001, must not overwrite the new one.
    QVERIFY(deskB.remove(b.rowId));
    const SaveOutcome reused = deskB.save(record({ { u"C5"_s, u"OUTRO"_s } }), u"00001"_s, 0);
    const SaveOutcome stale = deskA.save(record({ { u"C5"_s, u"VELHO"_s } }), u"00001"_s, b.rowId);
    // Code 00001 exists again, but under another row id than the one desk A holds. The save
    // therefore counts as a new record, and with 00001 and 00002 taken it becomes 00003.
    QCOMPARE(stale.result, SaveOutcome::Renumbered);
    QCOMPARE(stale.code, u"00003"_s);
    QCOMPARE(rowOf(kind, u"00001"_s).text(u"C5"_s), u"OUTRO"_s);
    // The check by row id works only because the new row did not get the id of the deleted one.
    QVERIFY(reused.rowId != b.rowId);
}

void tst_RegisterRepository::fullRegisterRefusesNewRecord()
{
    QFETCH(RegisterKind, kind);
    const RegisterRepository repo(registerDescription(kind));
    const SaveOutcome last = repo.save(record({ { u"C5"_s, u"ÚLTIMO"_s } }), u"99999"_s, 0);
    // One row is enough to fill the register when its code is 99999, since numbering goes on from
    // the largest code and does not return to gaps.
    QCOMPARE(repo.nextCode(), QString());

    // A new record is refused both without a code, which is what nextCode() gave, and with the
    // taken 99999, for which no next code exists to move to. Neither attempt may leave a row or
    // change the stored one.
    QCOMPARE(repo.save(record({ { u"C5"_s, u"NOVO"_s } }), QString(), 0).result, SaveOutcome::Full);
    QCOMPARE(
        repo.save(record({ { u"C5"_s, u"NOVO"_s } }), u"99999"_s, 0).result, SaveOutcome::Full);
    QCOMPARE(rows(kind), 1);
    QCOMPARE(rowOf(kind, u"99999"_s).text(u"C5"_s), u"ÚLTIMO"_s);
    // The records already stored can still be changed.
    QCOMPARE(repo.save(record({ { u"C5"_s, u"MUDADO"_s } }), u"99999"_s, last.rowId).result,
        SaveOutcome::Saved);
}

void tst_RegisterRepository::navigation_data()
{
    QTest::addColumn<RegisterKind>("kind");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("from");
    QTest::addColumn<std::optional<QString>>("to");
    // Stored out of code order, so that first, last and the steps between must go by code and not
    // by the order of storing.
    const QStringList three = { u"00005"_s, u"00003"_s, u"00009"_s };
    const std::optional<QString> none;
    for (RegisterKind kind : allKinds) {
        auto row = [&](const char *name, const QStringList &codes, const char *step,
                       const QString &from, std::optional<QString> to) {
            QTest::newRow(qPrintable(tag(kind, name)))
                << kind << codes << QString::fromLatin1(step) << from << to;
        };
        row("first", three, "first", QString(), u"00003"_s);
        row("last", three, "last", QString(), u"00009"_s);
        row("previous", three, "previous", u"00005"_s, u"00003"_s);
        row("previous of the first", three, "previous", u"00003"_s, none);
        // Stepping back needs the starting code to exist: 00004 is not stored, so there is no
        // answer, although 00003 lies below it.
        row("previous of a deleted code", three, "previous", u"00004"_s, none);
        row("next", three, "next", u"00005"_s, u"00009"_s);
        row("next of the last", three, "next", u"00009"_s, none);
        // Stepping forward from a code that is not stored begins again at the first code, so 00004
        // leads to 00003 and not to 00005.
        row("next of a deleted code", three, "next", u"00004"_s, u"00003"_s);
        row("first of nothing", {}, "first", QString(), none);
        row("last of nothing", {}, "last", QString(), none);
        row("next in nothing", {}, "next", u"00001"_s, none);
        row("previous in nothing", {}, "previous", u"00001"_s, none);
    }
}

void tst_RegisterRepository::navigation()
{
    QFETCH(RegisterKind, kind);
    QFETCH(QStringList, codes);
    QFETCH(QString, step);
    QFETCH(QString, from);
    QFETCH(std::optional<QString>, to);
    for (const QString &code : codes)
        insertRaw(kind, code);
    const RegisterRepository repo(registerDescription(kind));
    std::optional<QString> got;
    // The step names match the table in navigation_data(). Any name other than the first three
    // runs as "next", so a new step needs a branch here.
    if (step == u"first"_s)
        got = repo.firstCode();
    else if (step == u"last"_s)
        got = repo.lastCode();
    else if (step == u"previous"_s)
        got = repo.previousCode(from);
    else
        got = repo.nextCodeAfter(from);
    QCOMPARE(got, to);
}

void tst_RegisterRepository::removeRow()
{
    QFETCH(RegisterKind, kind);
    const RegisterRepository repo(registerDescription(kind));
    for (int i = 1; i <= 41; ++i)
        insertRaw(kind, u"%1"_s.arg(i, 5, 10, QChar(u'0')));
    // find() supplies the row id that remove() works on; the row was inserted without search keys
    // and is still found by its code.
    const qint64 last = repo.find(u"00041"_s)->rowId();
    QVERIFY(repo.remove(last));
    QVERIFY(!repo.find(u"00041"_s));
    QCOMPARE(repo.rowCount(), 40);
    // With 00041 gone the largest code is 00040, so the freed code is given out again.
    QCOMPARE(repo.nextCode(), u"00041"_s);
    // Removing an id that no longer exists reports false and must not touch another row.
    QVERIFY(!repo.remove(last));
    QCOMPARE(repo.rowCount(), 40);
}

void tst_RegisterRepository::telephoneLookup_data()
{
    QTest::addColumn<RegisterKind>("kind");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("number");
    QTest::addColumn<std::optional<QString>>("code");
    for (RegisterKind kind : allKinds) {
        auto row = [&](const char *name, const char *column, const QString &number,
                       std::optional<QString> code) {
            QTest::newRow(qPrintable(tag(kind, name)))
                << kind << QString::fromLatin1(column) << number << code;
        };
        // 00001 and 00002 share this number. 00002 was stored first and wins, although its code is
        // the larger.
        row("first stored of two equal", "C8", u"3333-1111"_s, u"00002"_s);
        row("telephone 2 not sought as 1", "C8", u"9999-0000"_s, std::nullopt);
        row("telephone 2", "C9", u"9999-0000"_s, u"00001"_s);
        // The stored text has a small ó. SQLite's built-in case folding covers ASCII letters only
        // and would miss this match, which is why the comparison goes through a search key.
        row("telephone 3", "C10", u"ramal Ótimo"_s, u"00003"_s);
        row("letter case ignored", "C10", u"RAMAL óTIMO"_s, u"00003"_s);
        row("accents count", "C10", u"ramal otimo"_s, std::nullopt);
        // Blanks are compared as typed; the caller must trim if it wants to.
        row("no trimming", "C8", u" 3333-1111"_s, std::nullopt);
    }
}

void tst_RegisterRepository::telephoneLookup()
{
    QFETCH(RegisterKind, kind);
    QFETCH(QString, column);
    QFETCH(QString, number);
    QFETCH(std::optional<QString>, code);
    const RegisterRepository repo(registerDescription(kind));
    // Stored out of code order, so "first" means first stored.
    repo.save(record({ { u"C8"_s, u"3333-1111"_s } }), u"00002"_s, 0);
    repo.save(record({ { u"C8"_s, u"3333-1111"_s }, { u"C9"_s, u"9999-0000"_s } }), u"00001"_s, 0);
    repo.save(record({ { u"C10"_s, u"Ramal ótimo"_s } }), u"00003"_s, 0);
    QCOMPARE(repo.codeByPhone(column, number), code);
}

void tst_RegisterRepository::taxNumberLookup()
{
    QFETCH(RegisterKind, kind);
    const RegisterRepository repo(registerDescription(kind));
    repo.save(record({ { u"C3"_s, u"11144477735"_s } }), u"00001"_s, 0);
    repo.save(record({ { u"C3"_s, u"11222333000181"_s } }), u"00002"_s, 0);
    QCOMPARE(repo.codeByTaxNumber(u"11222333000181"_s), u"00002"_s);
    QCOMPARE(repo.codeByTaxNumber(u"11144477735"_s), u"00001"_s);
    // The first ten digits of a stored eleven-digit number: a look-up compares the whole number,
    // unlike the X2 search box, which matches its beginning.
    QCOMPARE(repo.codeByTaxNumber(u"1114447773"_s), std::nullopt);
}

void tst_RegisterRepository::search_data()
{
    QTest::addColumn<RegisterKind>("kind");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("names"); // C5 of the rows listed, in grid order
    // The order ignores accents and letter case: Élio stands between D and J, and the three JOSE
    // names follow their second word, A, D, P. Matching does count accents, so order and match
    // must not use the same form of the name.
    const QStringList all = { u"ANA MARIA"_s, u"D'AVILA"_s, u"Élio"_s, u"José Almeida"_s,
        u"JOSÉ DA SILVA"_s, u"JOSE PEREIRA"_s, u"MARIA [TESTE"_s, u"zé"_s };
    for (RegisterKind kind : allKinds) {
        auto row = [&](const char *name, const char *box, const QString &typed,
                       const QStringList &names) {
            QTest::newRow(qPrintable(tag(kind, name)))
                << kind << QString::fromLatin1(box) << typed << names;
        };
        row("empty box lists all by name", "X1", QString(), all);
        // The typed text stops before the accented letter, so it finds names with É and with E
        // alike; one letter more, in the two cases below, separates them.
        row("small letters find capitals", "X1", u"jos"_s,
            { u"José Almeida"_s, u"JOSÉ DA SILVA"_s, u"JOSE PEREIRA"_s });
        row("accented capital", "X1", u"JOSÉ"_s, { u"José Almeida"_s, u"JOSÉ DA SILVA"_s });
        row("accents count", "X1", u"jose"_s, { u"JOSE PEREIRA"_s });
        row("accented first letter", "X1", u"éL"_s, { u"Élio"_s });
        row("apostrophe is plain", "X1", u"d'a"_s, { u"D'AVILA"_s });
        row("leading star finds anywhere", "X1", u"*maria"_s,
            { u"ANA MARIA"_s, u"MARIA [TESTE"_s });
        row("question mark", "X1", u"?na"_s, { u"ANA MARIA"_s });
        // A bracketed set stands for one character, here at the start of the name.
        row("set of letters", "X1", u"[dz]"_s, { u"D'AVILA"_s, u"zé"_s });
        // Without its closing bracket the set is no pattern, and the bracket is looked for as an
        // ordinary character.
        row("open bracket is plain", "X1", u"maria [t"_s, { u"MARIA [TESTE"_s });
        row("nothing", "X1", u"xyz"_s, {});
        // JOSE PEREIRA is stored first but listed second, so the result is sorted by name and not
        // by number or storing order.
        row("tax number in name order", "X2", u"111"_s, { u"D'AVILA"_s, u"JOSE PEREIRA"_s });
        // The sign # stands for one digit, so the number must have 2 in second place:
        // 12345678000195 fits, those beginning with 11 do not.
        row("tax number digit pattern", "X2", u"#2"_s, { u"ANA MARIA"_s });
        if (kind != RegisterKind::Courier) {
            // Sorted by trade name: BAR (zé) comes before BOLO (ANA MARIA), the reverse of the
            // order by name.
            row("trade name in its own order", "Text1", u"b"_s, { u"zé"_s, u"ANA MARIA"_s });
            // The six rows without a trade name come first, among themselves in the order they
            // were stored, then BAR and BOLO.
            row("empty trade name lists all by trade name", "Text1", QString(),
                { u"JOSE PEREIRA"_s, u"JOSÉ DA SILVA"_s, u"D'AVILA"_s, u"José Almeida"_s,
                    u"MARIA [TESTE"_s, u"Élio"_s, u"zé"_s, u"ANA MARIA"_s });
        }
    }
}

void tst_RegisterRepository::search()
{
    QFETCH(RegisterKind, kind);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QStringList, names);
    const RegisterDescription &d = registerDescription(kind);
    const RegisterRepository repo(d);
    const QList<QStringList> fixture = {
        // C5, C6, C3
        { u"JOSE PEREIRA"_s, u""_s, u"11144477735"_s },
        { u"ANA MARIA"_s, u"BOLO"_s, u"12345678000195"_s },
        { u"zé"_s, u"BAR"_s, u""_s },
        { u"JOSÉ DA SILVA"_s, u""_s, u""_s },
        { u"D'AVILA"_s, u""_s, u"11100000000"_s },
        { u"José Almeida"_s, u""_s, u""_s },
        { u"MARIA [TESTE"_s, u""_s, u""_s },
        { u"Élio"_s, u""_s, u""_s },
    };
    for (const QStringList &r : fixture) {
        // Asks for a new code for each row, so the codes follow the fixture from 00001 to 00008.
        repo.save(record({ { u"C5"_s, r.at(0) }, { u"C6"_s, r.at(1) }, { u"C3"_s, r.at(2) } }),
            repo.nextCode(), 0);
    }
    const SearchBoxSpec *fs = nullptr;
    for (const SearchBoxSpec &b : d.searchBoxes) {
        if (b.name == box)
            fs = &b;
    }
    // Stops here if the register has no box of that name, since fs is dereferenced below.
    QVERIFY(fs);
    const RecordSet rs = repo.run(repo.search(*fs, typed));
    // search() only builds the statement and its parameters; run() executes it.
    QStringList got;
    for (int i = 0; i < rs.recordCount(); ++i)
        got << rs.text(i, u"C5"_s);
    QCOMPARE(got, names);
    QCOMPARE(rs.columns().size(), d.gridColumns.size());
    if (typed.isEmpty() && box == u"X1"_s)
        QCOMPARE(repo.run(repo.allByName()).rows(), rs.rows());
}

void tst_RegisterRepository::nameSearchAccents_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("names"); // C5 of the rows listed, in grid order
    QTest::addColumn<int>("walked"); // rows of the key range the list walks; -1: a pattern
    // Inside this function the name rows means this lambda and not the helper that counts rows.
    const auto rows = [](const char *name, const QString &typed, const QStringList &names,
                          int walked) {
        // Adds each case twice. The test recognises the second one by the end of its tag, so no
        // case name may itself end in "index", and the wording of this suffix must stay in step
        // with the check there.
        for (const bool indexed : { true, false }) {
            QTest::newRow(qPrintable(QString::fromUtf8(name)
                              + (indexed ? u""_s : u", a folder without the index"_s)))
                << typed << names << walked;
        }
    };
    // MÁBEL before every "ma", MÁRCIO and MÁRIO between them: the first stays out of the
    // range walked, the others are walked past (as the plain names are for "má").
    rows("accents count, in dictionary order", u"ma"_s,
        { u"MARCIA"_s, u"MARIA ÁGUAS"_s, u"maria josé"_s, u"MARIA LIMA"_s, u"MARIAO"_s,
            u"MARIÃO"_s, u"MARTA"_s },
        9);
    // Runs from MÁBEL to MÁRIO in dictionary order. The nine rows include six plain names that are
    // read and dropped; MARTA lies behind the last match and is not read.
    rows("the accented letter typed", u"má"_s, { u"MÁBEL"_s, u"MÁRCIO SILVA"_s, u"MÁRIO"_s }, 9);
    rows("capitals typed", u"MÁR"_s, { u"MÁRCIO SILVA"_s, u"MÁRIO"_s }, 7);
    // The smallest match begins "maria j", but "MARIA ÁGUAS" sorts before it.
    rows("an accented letter past the text", u"maria "_s,
        { u"MARIA ÁGUAS"_s, u"maria josé"_s, u"MARIA LIMA"_s }, 3);
    rows("a whole name", u"maria lima"_s, { u"MARIA LIMA"_s }, 1);
    // MARIAO has the same unaccented text as the one match, MARIÃO, so the range takes in both and
    // the accent is checked row by row.
    rows("the accent at the end", u"mariã"_s, { u"MARIÃO"_s }, 2);
    // With no match the range must be empty, not the whole table.
    rows("nothing", u"mã"_s, {}, 0);
    rows("a pattern as before", u"mar?a"_s,
        { u"MARIA ÁGUAS"_s, u"maria josé"_s, u"MARIA LIMA"_s, u"MARIAO"_s, u"MARTA"_s }, -1);
}

// The name search of plain text lists what the pattern did (accents counting, in the
// key's order) while it walks only the rows between the first match and the last.
void tst_RegisterRepository::nameSearchAccents()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, names);
    QFETCH(int, walked);
    const RegisterDescription &d = registerDescription(RegisterKind::Client);
    const RegisterRepository repo(d);
    for (const QString &name : { u"MARTA"_s, u"MÁRIO"_s, u"MARIA LIMA"_s, u"MARIÃO"_s,
             u"MÁRCIO SILVA"_s, u"maria josé"_s, u"MARIAO"_s, u"MARIA ÁGUAS"_s, u"MARCIA"_s,
             u"MÁBEL"_s, u"JOSÉ"_s })
        repo.save(record({ { u"C5"_s, name } }), repo.nextCode(), 0);
    Database db(d.fileName);
    // The data tag alone carries whether this run starts without the index; see the suffix added
    // in nameSearchAccents_data().
    const bool indexed = !QString::fromUtf8(QTest::currentDataTag()).endsWith(u"index"_s);
    if (!indexed)
        db.exec(u"DROP INDEX B1_K5A"_s);

    const GridQuery q = repo.search(d.searchBoxes.at(0), typed);
    const RecordSet rs = repo.run(q);
    QStringList got;
    for (int i = 0; i < rs.recordCount(); ++i)
        got << rs.text(i, u"C5"_s);
    QCOMPARE(got, names);
    // Pattern searches end here, because their query need not have the :low and :high parameters
    // used below.
    if (walked < 0)
        return;
    // A folder set up before the index has it from the first search on.
    QCOMPARE(db.scalar(u"SELECT count(*) FROM sqlite_master WHERE name = 'B1_K5A'"_s), u"1"_s);
    // Collects the range limits out of the search's own parameters. The prefix is left out because
    // the count below has no such placeholder.
    Params range;
    for (const auto &p : q.params) {
        if (p.first != u":prefix"_s)
            range << p;
    }
    // Counts what the list has to read, matches or not, by running the same limits over K5 without
    // the test for accents.
    QCOMPARE(db.scalar(u"SELECT count(*) FROM B1 WHERE K5 >= :low AND K5 < :high"_s, range)
                 .toInt(),
        walked);
    // The list is read in the order of the name key's index, never sorted.
    const RecordSet plan = db.query(u"EXPLAIN QUERY PLAN "_s + q.sql, q.params);
    // Compared with the exact wording of SQLite's plan. "Covering" means that the index holds all
    // the columns the query needs, so the table is not visited; dropping a column from B1_K5 or
    // adding one to the grid would change this text.
    QCOMPARE(plan.text(0, u"detail"_s),
        u"SEARCH B1 USING COVERING INDEX B1_K5 (K5>? AND K5<?)"_s);
}

void tst_RegisterRepository::rowsOfAnotherToolFound_data()
{
    QTest::addColumn<QString>("column"); // a search box, or a telephone column
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("codes");
    // Ana, JOSÉ, Zuleica: the two rows without keys must be sorted in with the one that has them,
    // instead of gathering at one end.
    QTest::newRow("all by name") << u"X1"_s << QString()
                                 << QStringList { u"00002"_s, u"00001"_s, u"00003"_s };
    QTest::newRow("name") << u"X1"_s << u"josé"_s << QStringList { u"00001"_s };
    QTest::newRow("name, accents count") << u"X1"_s << u"jose"_s << QStringList {};
    QTest::newRow("trade name") << u"Text1"_s << u"bar"_s << QStringList { u"00002"_s };
    QTest::newRow("telephone 1") << u"C8"_s << u"3333-1111"_s << QStringList { u"00001"_s };
    QTest::newRow("telephone 2") << u"C9"_s << u"(11) 9999-0000"_s << QStringList { u"00002"_s };
    QTest::newRow("telephone 3, letter case") << u"C10"_s << u"RAMAL"_s
                                              << QStringList { u"00003"_s };
}

// Rows written straight into the file by another tool (no search keys) are found by
// every search, as the ones the window saved.
void tst_RegisterRepository::rowsOfAnotherToolFound()
{
    QFETCH(QString, column);
    QFETCH(QString, typed);
    QFETCH(QStringList, codes);
    const RegisterDescription &d = registerDescription(RegisterKind::Client);
    const RegisterRepository repo(d);
    // One row saved with keys and two inserted without them, so a search that looked at keys alone
    // would find just this one.
    repo.save(record({ { u"C5"_s, u"Zuleica"_s }, { u"C10"_s, u"ramal"_s } }), u"00003"_s, 0);
    Database db(d.fileName);
    db.exec(u"INSERT INTO B1 (CODIGO, C5, C8) VALUES ('00001', 'JOSÉ', '3333-1111')"_s);
    db.exec(u"INSERT INTO B1 (CODIGO, C5, C6, C9) VALUES ('00002', 'Ana', 'Bar', '(11) 9999-0000')"_s);

    QStringList found;
    // Telephone columns begin with C and the search boxes used here do not; that letter decides
    // which look-up the case runs.
    if (column.startsWith(u'C')) {
        if (const std::optional<QString> code = repo.codeByPhone(column, typed))
            found << *code;
    } else {
        const auto box = std::find_if(d.searchBoxes.begin(), d.searchBoxes.end(),
                                      [&](const SearchBoxSpec &b) { return b.name == column; });
        // Guards the dereference of box below: a name not among the search boxes gives the end
        // iterator.
        QVERIFY(box != d.searchBoxes.end());
        const RecordSet rs = repo.run(repo.search(*box, typed));
        for (int i = 0; i < rs.recordCount(); ++i)
            found << rs.text(i, u"CODIGO"_s);
    }
    QCOMPARE(found, codes);
    // Their keys are now stored: the index serves them from here on.
    QCOMPARE(db.scalar(u"SELECT K5 FROM B1 WHERE CODIGO = '00001'"_s), registerSearchKey(u"JOSÉ"_s));
}

void tst_RegisterRepository::courierPositionGoesToFirstRowOfTheName()
{
    const RegisterRepository repo(registerDescription(RegisterKind::Courier));
    // The names differ in letter case only, and the larger code is stored first, so both the
    // case-blind match and the choice of the first stored row are tested.
    repo.save(record({ { u"C4"_s, u"BETO"_s } }), u"00002"_s, 0);
    repo.save(record({ { u"C4"_s, u"Beto"_s } }), u"00001"_s, 0);
    setCourierPosition(u"beto"_s, u"A caminho"_s);
    QCOMPARE(rowOf(RegisterKind::Courier, u"00002"_s).text(u"C25"_s), u"A caminho"_s);
    QCOMPARE(rowOf(RegisterKind::Courier, u"00001"_s).text(u"C25"_s), u"Livre"_s);
    // An unknown name is not an error and leaves the position set before as it is.
    setCourierPosition(u"NINGUÉM"_s, u"Faltou"_s);
    QCOMPARE(rowOf(RegisterKind::Courier, u"00002"_s).text(u"C25"_s), u"A caminho"_s);
}

// The class has Q_OBJECT in a .cpp file, so the moc output must be included here, after the class
// is declared. The member functions below may follow it, as they were declared in the class.
QTEST_MAIN(tst_RegisterRepository)
#include "tst_registerrepository.moc"

void tst_RegisterRepository::importedRegisterFilled_data()
{
    QTest::addColumn<int>("imported");
    QTest::addColumn<bool>("oneTransaction");
    // The two sizes lie on either side of the point where filling changes from separate batches to
    // a single transaction. If that point is moved, these sizes may have to move with it.
    QTest::newRow("a few batches, each on its own") << 4500 << false;
    QTest::newRow("an import: the indexes built again") << 25000 << true;
}

// A register another tool filled (thousands of rows, no keys): the keys are written a
// batch at a time; a few batches leave the file free for another desk's write between
// them, a whole import is one transaction that drops and builds again the key indexes.
void tst_RegisterRepository::importedRegisterFilled()
{
    QFETCH(int, imported);
    QFETCH(bool, oneTransaction);
    const RegisterDescription &d = registerDescription(RegisterKind::Client);
    Database db(d.fileName);
    // The recursive query counts from 1 to imported, so row 4321 has code 04321, name 'NOME 4321'
    // and telephone 'TEL 4321'. arg() replaces just the lowest marker, %1, which leaves the %05d
    // of printf alone; a second arg() call could take it for a marker.
    db.exec(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "INSERT INTO B1 (CODIGO, C5, C8) SELECT printf('%05d', i), 'NOME ' || i, "
            "'TEL ' || i FROM n"_s.arg(imported));
    // Joins the definitions of the table and its indexes in name order into one text. Compared
    // again after the fill, it shows that indexes dropped on the way came back unchanged.
    const QString schema = u"SELECT group_concat(sql, ';') FROM (SELECT sql FROM sqlite_master "
                           "WHERE tbl_name = 'B1' ORDER BY name)"_s;
    const QString indexesBefore = db.scalar(schema);
    // A plain connection without a busy timeout: a lock held by the repository gives SQLITE_BUSY
    // at once instead of a wait, which is what the test records. Opening without the create flag
    // makes a wrong path fail rather than yield a new empty file.
    sqlite3 *otherDesk = nullptr;
    QCOMPARE(sqlite3_open_v2(QFile::encodeName(dataFilePath(d.fileName)).constData(), &otherDesk,
                 SQLITE_OPEN_READWRITE, nullptr),
        SQLITE_OK);
    QList<std::pair<qint64, qint64>> heard;
    QList<int> otherDeskWrites;
    RegisterRepository repo(d);
    // The callback is run from within the fill, so the write it attempts shows whether the
    // repository holds the write lock at that very moment. It uses the lists and the connection by
    // reference, and they must live as long as reports can come.
    repo.setFillProgress([&](qint64 done, qint64 total) {
        heard.append({ done, total });
        otherDeskWrites << sqlite3_exec(otherDesk,
            "BEGIN IMMEDIATE; UPDATE B1 SET C7 = 'OUTRA MESA' WHERE CODIGO = '00001'; COMMIT",
            nullptr, nullptr, nullptr);
        // If the UPDATE or COMMIT failed, the open transaction would block the repository's next
        // batch. After a successful commit or a refused BEGIN there is nothing to roll back, and
        // the error from that is ignored.
        sqlite3_exec(otherDesk, "ROLLBACK", nullptr, nullptr, nullptr);
    });
    // This look-up sets off the fill, since it needs the keys. Row 4321 exists in both sizes, and
    // the small letters show that the answer came by way of the key.
    QCOMPARE(repo.codeByPhone(u"C8"_s, u"tel 4321"_s), std::optional<QString>(u"04321"_s));
    sqlite3_close(otherDesk);

    // At least four reports: the one at the start, the one at the end and two or more between,
    // without which the lock check below would prove nothing.
    QVERIFY(heard.size() > 3);
    QCOMPARE(heard.first(), (std::pair<qint64, qint64>(0, imported)));
    QCOMPARE(heard.last(), (std::pair<qint64, qint64>(imported, imported)));
    for (qsizetype i = 1; i < heard.size(); ++i)
        QVERIFY(heard.at(i).first >= heard.at(i - 1).first);
    // Before the fill and after it another desk writes at once; in between only where
    // each batch is a transaction of its own.
    QList<int> writes(heard.size(), oneTransaction ? SQLITE_BUSY : SQLITE_OK);
    // The first report comes before the large transaction begins and the last after it is
    // committed, so the other desk's write succeeds at both ends in either mode.
    writes.first() = writes.last() = SQLITE_OK;
    QCOMPARE(otherDeskWrites, writes);

    // An empty key marks a row not yet filled. C6, C9 and C10 were never given a value, and their
    // keys must still not be empty, or those rows would be filled again at each look-up.
    QCOMPARE(db.scalar(u"SELECT count(*) FROM B1 WHERE K5 = '' OR K6 = '' OR K8 = '' OR K9 = '' "
                       "OR K10 = ''"_s),
        u"0"_s);
    QCOMPARE(db.scalar(u"SELECT K5 FROM B1 WHERE CODIGO = '04500'"_s),
        registerSearchKey(u"NOME 4500"_s));
    QCOMPARE(db.scalar(schema), indexesBefore);
    // Nothing to fill any more: the next look-up writes nothing and reports nothing.
    heard.clear();
    QVERIFY(repo.codeByPhone(u"C8"_s, u"TEL 1"_s));
    QVERIFY(heard.isEmpty());
}

void tst_RegisterRepository::namesStartingWith_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QStringList>("names");
    // Finds maria josé by "MA" but not MÁRCIO SILVA, whose second letter is accented.
    QTest::newRow("accents count, the plain ones") << u"MA"_s << 10
                                                  << QStringList { u"maria josé"_s,
                                                         u"MARIA LIMA"_s, u"MARIÃO"_s };
    QTest::newRow("accents count, the accented one") << u"má"_s << 10
                                                    << QStringList { u"MÁRCIO SILVA"_s };
    // By character code ã comes after s, which would give JOANA, JOSÉ, JOÃO. The names are
    // expected in dictionary order, where JOÃO comes second.
    QTest::newRow("in dictionary order") << u"JO"_s << 10
                                         << QStringList { u"JOANA"_s, u"JOÃO"_s, u"JOSÉ"_s };
    QTest::newRow("first letter plain") << u"e"_s << 10 << QStringList { u"erica"_s };
    QTest::newRow("first letter accented") << u"É"_s << 10 << QStringList { u"ÉRICA"_s };
    // Three names match; the limit keeps the first two in the order shown and drops MARIÃO.
    QTest::newRow("the first ones only") << u"ma"_s << 2
                                         << QStringList { u"maria josé"_s, u"MARIA LIMA"_s };
    QTest::newRow("none") << u"X"_s << 10 << QStringList {};
}

// The names a name box offers: those that begin with the text typed, letter case
// ignored and accents counting, read straight from the index of the accented name,
// also in a file set up before that index existed.
void tst_RegisterRepository::namesStartingWith()
{
    QFETCH(QString, typed);
    QFETCH(int, limit);
    QFETCH(QStringList, names);
    const RegisterDescription &d = registerDescription(RegisterKind::Client);
    const RegisterRepository repo(d);
    for (const QString &name : { u"MÁRCIO SILVA"_s, u"MARIA LIMA"_s, u"maria josé"_s,
             u"MARIÃO"_s, u"JOSÉ"_s, u"JOÃO"_s, u"JOANA"_s, u"ÉRICA"_s, u"erica"_s })
        repo.save(record({ { u"C5"_s, name } }), repo.nextCode(), 0);
    Database db(d.fileName);
    db.exec(u"DROP INDEX B1_K5A"_s);

    // Must run before the check below: it is this call that has to create the dropped index again
    // and still give the right names.
    QCOMPARE(repo.namesStartingWith(typed, limit), names);
    QCOMPARE(db.scalar(u"SELECT count(*) FROM sqlite_master WHERE name = 'B1_K5A'"_s), u"1"_s);
    const RecordSet plan = db.query(u"EXPLAIN QUERY PLAN SELECT C5 FROM B1 "
                                    "WHERE substr(K5, instr(K5, char(1)) + 1) >= 'ma' "
                                    "AND substr(K5, instr(K5, char(1)) + 1) < 'mb' "
                                    "ORDER BY substr(K5, instr(K5, char(1)) + 1), CODIGO LIMIT 5"_s);
    QStringList steps;
    for (int i = 0; i < plan.recordCount(); ++i)
        steps << plan.text(i, u"detail"_s);
    // A single step means that SQLite reads the rows in index order; a sort would add a step for a
    // temporary B-tree. It uses an index on an expression only if the query spells the same
    // expression, here the part of K5 after char(1), so the two must be changed together. The
    // range from 'ma' up to 'mb' covers the texts that begin with "ma".
    QCOMPARE(steps, QStringList { u"SEARCH B1 USING INDEX B1_K5A (<expr>>? AND <expr><?)"_s });
}
