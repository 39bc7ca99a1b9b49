/*
 * Checks the functions that write rows to the cash file and the two account files: how the next
 * code is chosen, what is stored, what is refused and what a rollback leaves. PostCashEntry is
 * called in two forms. The short one takes only the values; the long one also takes an open
 * connection and the schema name of an attached file, empty for the connection's own file, and
 * leaves the commit to the caller. insertAccountEntry and settleReceivable follow the second
 * pattern. Each run has a new test folder, so the numbering starts again at 1.
 */
#include "accountentry.h"
#include "cashentry.h"
#include "database.h"
#include "numbering.h"
#include "testfolder.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace velonix;

namespace {

// The date and the operation are passed on unchecked, so that the tests can also build entries
// that PostCashEntry has to refuse.
CashEntryValues cash(const QString &date, const QString &op, qint64 cents)
{
    return { date, op, u"DOC"_s, u"TIPO"_s, Money::fromCents(cents), u"desc"_s, u"grupo"_s };
}

// Only the status varies. The amount 1234'50 is 123450 cents, which insertedAccountRow() expects
// back both as text and as a number.
AccountEntryValues account(const QString &status)
{
    AccountEntryValues e;
    e.c1 = u"2026-03-01"_s;
    e.c2 = status;
    e.c3 = u"000123"_s;
    e.c4 = u"CLIENTE X"_s;
    e.c5 = u"Atendimento realizado."_s;
    e.c6 = u"MOTOBOY Y"_s;
    e.c7 = u"Tx.entregador"_s;
    e.c12 = Money::fromCents(1234'50);
    e.c13 = u"2026-03-01"_s;
    return e;
}

} // namespace

class tst_LedgerRecords : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // A new folder for each run, each data row included. The tests' Database objects are
        // locals, so they are closed before cleanup() destroys the folder.
        m_folder = std::make_unique<TestFolder>();
        m_folder->setUp();
    }
    void cleanup() { m_folder.reset(); }

    // The shipped numbering indexes must be the ones the numbering query is served by.
    void schemaHasNumberingIndexes_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("table");
        QTest::newRow("cash") << u"CA.MDB"_s << u"cada_codigo_n"_s << u"cada"_s;
        QTest::newRow("payables") << u"a15.Mdb"_s << u"a1_codigo_n"_s << u"a1"_s;
        QTest::newRow("receivables") << u"a16.Mdb"_s << u"a1_codigo_n"_s << u"a1"_s;
    }
    void schemaHasNumberingIndexes()
    {
        QFETCH(QString, file);
        QFETCH(QString, index);
        QFETCH(QString, table);
        Database db(file);
        // This compares the SQL text SQLite keeps for the index, so numberingIndexSql() and the
        // shipped files have to change together, down to the spacing.
        QCOMPARE(
            db.scalar(u"SELECT sql FROM sqlite_master WHERE name = :n"_s, { { u":n"_s, index } }),
            numberingIndexSql(index, table, u"codigo"_s));
    }

    void cashCodes_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("next");
        QTest::newRow("empty") << QStringList() << u"0000001"_s;
        // The next code is the highest number plus one, padded with zeros to seven digits; the gap
        // from 2 to 8 is not filled.
        QTest::newRow("after gap") << QStringList { u"0000001"_s, u"0000009"_s } << u"0000010"_s;
        QTest::newRow("past seven digits") << QStringList { u"9999999"_s } << u"10000000"_s;
        // As text, 9999999 sorts after 10000000, and its successor would be a code already taken.
        // Compared as numbers, the highest is 10000000 and the next 10000001.
        QTest::newRow("numeric, not text")
            << QStringList { u"10000000"_s, u"9999999"_s } << u"10000001"_s;
        QTest::newRow("hand-typed code passed over")
            << QStringList { u"0000004"_s, u"ABC"_s } << u"0000005"_s;
    }
    void cashCodes()
    {
        QFETCH(QStringList, stored);
        QFETCH(QString, next);
        {
            Database db(cashFileName());
            for (const QString &code : stored)
                db.exec(u"INSERT INTO cada (codigo, A1, A2) VALUES (:c, '2026-01-01', 'DÉBITO')"_s,
                    { { u":c"_s, code } });
        }
        QCOMPARE(PostCashEntry(cash(u"2026-01-02"_s, cashCredit(), 0)), next);
    }

    void postedCashRowIsExact()
    {
        const QString code = PostCashEntry(cash(u"2026-02-28"_s, cashDebit(), 1234'56));
        Database db(cashFileName());
        const RecordSet r
            = db.query(u"SELECT * FROM cada WHERE codigo = :c"_s, { { u":c"_s, code } });
        QCOMPARE(r.recordCount(), 1);
        QCOMPARE(r.text(u"A1"_s), u"2026-02-28"_s);
        QCOMPARE(r.text(u"A2"_s), u"DÉBITO"_s);
        // The amount is kept as a whole number of cents, 1234,56 as 123456, so nothing is rounded.
        QCOMPARE(r.value(u"A5"_s).toLongLong(), 123456);
        QCOMPARE(r.text(u"A7"_s), u"grupo"_s);
    }

    // The deleted highest code comes back; a lower gap stays.
    void deletedHighestCodeComesBack()
    {
        for (int i = 0; i < 3; ++i)
            PostCashEntry(cash(u"2026-01-01"_s, cashCredit(), 100));
        Database(cashFileName()).exec(u"DELETE FROM cada WHERE codigo = '0000003'"_s);
        QCOMPARE(PostCashEntry(cash(u"2026-01-01"_s, cashCredit(), 100)), u"0000003"_s);
        // Codes 0000002 and 0000003 remain, so the next one is 0000004 and 0000001 stays unused.
        Database(cashFileName()).exec(u"DELETE FROM cada WHERE codigo = '0000001'"_s);
        QCOMPARE(PostCashEntry(cash(u"2026-01-01"_s, cashCredit(), 100)), u"0000004"_s);
    }

    void refusedCashEntries_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<qint64>("cents");
        // 30 February has the right form but is no calendar day, so checking the pattern alone
        // would let it through. The amounts are written as qint64(1) because the column was
        // declared with that type and a plain 1 is an int.
        QTest::newRow("no day") << u"2026-02-30"_s << cashDebit() << qint64(1);
        QTest::newRow("day-first") << u"01/02/2026"_s << cashDebit() << qint64(1);
        QTest::newRow("operation case") << u"2026-02-01"_s << u"débito"_s << qint64(1);
        QTest::newRow("operation unaccented") << u"2026-02-01"_s << u"DEBITO"_s << qint64(1);
        QTest::newRow("negative") << u"2026-02-01"_s << cashCredit() << qint64(-1);
    }
    void refusedCashEntries()
    {
        QFETCH(QString, date);
        QFETCH(QString, operation);
        QFETCH(qint64, cents);
        QVERIFY_THROWS_EXCEPTION(DbError, PostCashEntry(cash(date, operation, cents)));
        // The refusal has to leave the table empty as well as throw.
        QCOMPARE(Database(cashFileName()).scalar(u"SELECT count(*) FROM cada"_s), u"0"_s);
    }

    // Two desks post one after the other on their own connections: two codes.
    void twoDesksGetTwoCodes()
    {
        Database desk1(cashFileName());
        Database desk2(cashFileName());
        QString c1, c2;
        {
            Transaction t(desk1);
            c1 = PostCashEntry(desk1, QString(), cash(u"2026-01-01"_s, cashCredit(), 1));
            t.commit();
        }
        {
            // The first desk's commit comes before this transaction starts, so the second
            // connection sees 0000001 and goes on to 0000002.
            Transaction t(desk2);
            c2 = PostCashEntry(desk2, QString(), cash(u"2026-01-01"_s, cashDebit(), 2));
            t.commit();
        }
        QCOMPARE(c1, u"0000001"_s);
        QCOMPARE(c2, u"0000002"_s);
        // The code column itself refuses a second row under a taken code.
        QVERIFY_THROWS_EXCEPTION(
            DbError, desk1.exec(u"INSERT INTO cada (codigo) VALUES ('0000002')"_s));
    }

    // The dispatch save: an account entry and a cash entry in one transaction; a failure
    // after both leaves neither.
    void postingsOnCallersTransactionAreAllOrNothing()
    {
        {
            // The connection belongs to the cash file, with the receivables attached as rec. That
            // is why the account insert names a schema and the cash insert passes an empty one.
            Database db(cashFileName());
            db.attach(accountFileName(AccountKind::Receivable), u"rec"_s);
            // Declared after db and so destroyed before it: the rollback runs while the connection
            // is still open, and it covers the attached file too.
            Transaction t(db);
            QCOMPARE(
                insertAccountEntry(db, u"rec"_s, AccountKind::Receivable, account(u"A receber"_s)),
                u"00001"_s);
            QCOMPARE(
                PostCashEntry(db, QString(), cash(u"2026-03-01"_s, cashCredit(), 5)), u"0000001"_s);
            // no commit: rolled back
        }
        QCOMPARE(Database(cashFileName()).scalar(u"SELECT count(*) FROM cada"_s), u"0"_s);
        QCOMPARE(Database(u"a16.Mdb"_s).scalar(u"SELECT count(*) FROM a1"_s), u"0"_s);

        // The same pair with the roles swapped: the account file is the connection's own and the
        // cash file is attached as ca. Both codes start at 1 again, since the rollback left no
        // rows to count from.
        Database db(u"a15.Mdb"_s);
        db.attach(cashFileName(), u"ca"_s);
        Transaction t(db);
        QCOMPARE(insertAccountEntry(db, QString(), AccountKind::Payable, account(u"A pagar"_s)),
            u"00001"_s);
        QCOMPARE(PostCashEntry(db, u"ca"_s, cash(u"2026-03-01"_s, cashCredit(), 5)), u"0000001"_s);
        t.commit();
        QCOMPARE(Database(cashFileName()).scalar(u"SELECT count(*) FROM cada"_s), u"1"_s);
    }

    void accountCodes_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("next");
        QTest::newRow("empty") << QStringList() << u"00001"_s;
        // Codes are compared as numbers, so 7 ranks below 00041 in spite of its missing zeros, and
        // the next is 42 padded to five digits.
        QTest::newRow("hand-typed 7 among 00001-00041")
            << QStringList { u"00001"_s, u"00041"_s, u"7"_s } << u"00042"_s;
        QTest::newRow("past five digits") << QStringList { u"99999"_s } << u"100000"_s;
        QTest::newRow("numeric order") << QStringList { u"100000"_s, u"99999"_s } << u"100001"_s;
    }
    void accountCodes()
    {
        QFETCH(QStringList, stored);
        QFETCH(QString, next);
        // Payables and receivables are separate files, each with its own numbering by the same
        // rule.
        for (AccountKind kind : { AccountKind::Payable, AccountKind::Receivable }) {
            Database db(accountFileName(kind));
            for (const QString &code : stored)
                db.exec(u"INSERT INTO a1 (codigo) VALUES (:c)"_s, { { u":c"_s, code } });
            Transaction t(db);
            QCOMPARE(insertAccountEntry(db, QString(), kind, account(u"A pagar"_s)), next);
            t.commit();
        }
    }

    void insertedAccountRow()
    {
        Database db(u"a16.Mdb"_s);
        Transaction t(db);
        const QString code
            = insertAccountEntry(db, QString(), AccountKind::Receivable, account(u"A receber"_s));
        t.commit();
        const RecordSet r
            = db.query(u"SELECT * FROM a1 WHERE codigo = :c"_s, { { u":c"_s, code } });
        // The amount is stored twice and the two must agree: c12 is text with a decimal comma and
        // no thousands point, V12 the number of cents.
        QCOMPARE(r.text(u"c12"_s), u"1234,50"_s);
        QCOMPARE(r.value(u"V12"_s).toLongLong(), 123450);
        // Nothing has been settled yet, so the settlement date is empty and the settled amount is
        // the text 0.
        QCOMPARE(r.text(u"c15"_s), QString());
        QCOMPARE(r.text(u"c16"_s), u"0"_s);
        QCOMPARE(r.text(u"c1"_s), u"2026-03-01"_s);
    }

    // Billing settles by code only while the receivable is open; a second settle, or a
    // gone code, changes nothing.
    void settleReceivableOnce()
    {
        Database db(u"a16.Mdb"_s);
        QString code;
        {
            Transaction t(db);
            code = insertAccountEntry(
                db, QString(), AccountKind::Receivable, account(u"A receber"_s));
            t.commit();
        }
        Transaction t(db);
        // The return value tells whether a row was changed: true for the open receivable, then
        // false once it is settled and false for a code that does not exist.
        QVERIFY(settleReceivable(db, QString(), code, u"2026-03-05"_s, Money::fromCents(1000'00)));
        QVERIFY(!settleReceivable(db, QString(), code, u"2026-03-06"_s, Money::fromCents(1)));
        QVERIFY(!settleReceivable(db, QString(), u"99999"_s, u"2026-03-06"_s, Money::fromCents(1)));
        t.commit();
        const RecordSet r
            = db.query(u"SELECT * FROM a1 WHERE codigo = :c"_s, { { u":c"_s, code } });
        QCOMPARE(r.text(u"c2"_s), u"Recebida"_s);
        // The date and the 1000,00 of the first call are still there; the second call, with one
        // cent a day later, has overwritten nothing.
        QCOMPARE(r.text(u"c15"_s), u"2026-03-05"_s);
        QCOMPARE(r.text(u"c16"_s), u"1000,00"_s);
        QCOMPARE(r.value(u"V16"_s).toLongLong(), 100000);
    }

private:
    std::unique_ptr<TestFolder> m_folder;
};

// No widgets are used here, so this macro creates only a QCoreApplication and the tests run
// without a display.
QTEST_GUILESS_MAIN(tst_LedgerRecords)
#include "tst_ledgerrecords.moc"
