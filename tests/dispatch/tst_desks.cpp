/*
 * Runs saves that write more than one data file while a DeskLock holds one of those files, and
 * expects the save to succeed with its rows in place afterwards. The tests share the temporary
 * folder and the courier PEDRO that init() prepares. The save is called inside the scope of the
 * lock object and the files are read once that scope has ended, so a save that gives up on a taken
 * file fails the test.
 */
#include "accountentry.h"
#include "billing.h"
#include "branchrecord.h"
#include "cashentry.h"
#include "datafiles.h"
#include "desklock.h"
#include "dispatchfixture.h"
#include "employeerecord.h"
#include "orderpostings.h"
#include "serviceorder.h"
#include "testfolder.h"

#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace velonix;
using namespace dispatchfixture;

// Multi-file saves while another desk writes one of their files: each waits for the other
// desk's lock and lands, instead of being refused because the lock was taken by someone
// else a moment before.
class tst_Desks : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_folder = std::make_unique<TestFolder>();
        m_folder->setUp();
        addCourier(u"00001"_s, u"PEDRO"_s, u"ATIVO"_s, u"Livre"_s, u"10"_s);
    }
    void cleanup() { m_folder.reset(); }

    void postingWaitsForAnotherDesksLock_data();
    void postingWaitsForAnotherDesksLock();
    void settleWaitsForTheCashBooksLock();
    void employeeAndCompanyWaitForTheirSecondFile_data();
    void employeeAndCompanyWaitForTheirSecondFile();

private:
    std::unique_ptr<TestFolder> m_folder;
};

void tst_Desks::postingWaitsForAnotherDesksLock_data()
{
    QTest::addColumn<QString>("locked");
    QTest::addColumn<QString>("mode");
    // The mode has to be one that writes the locked file, or the posting would have nothing to
    // wait for. A billed order reaches a16.Mdb, an order paid at once reaches CA.MDB, and a15.Mdb
    // gets its row either way.
    QTest::newRow("payables, billed order") << u"a15.Mdb"_s << u"FATURAR"_s;
    QTest::newRow("receivables, billed order") << u"a16.Mdb"_s << u"FATURAR"_s;
    QTest::newRow("cash book, paid at once") << u"CA.MDB"_s << u"A VISTA"_s;
    QTest::newRow("couriers") << u"M1.Mdb"_s << u"A VISTA"_s;
}

void tst_Desks::postingWaitsForAnotherDesksLock()
{
    QFETCH(QString, locked);
    QFETCH(QString, mode);
    FieldValues v;
    for (const QString &c : orderFieldColumns())
        v.insert(c, QString());
    v[u"a1"_s] = u"ANA"_s;
    v[u"a2"_s] = u"2026-03-05"_s;
    v[u"a6"_s] = u"ACME"_s;
    v[u"a18"_s] = u"PEDRO"_s;
    v[u"a19"_s] = u"25,00"_s;
    v[u"a20"_s] = mode;
    v[u"VE"_s] = u"10,00"_s;
    // The order's own save runs a transaction on the order file's connection first.
    const ServiceOrder order = ServiceOrderRepository().insert(v);
    {
        DeskLock otherDesk(dataFilePath(locked), std::chrono::milliseconds(300));
        // Without this check the test would also pass when the lock was not taken and nothing
        // stood in the way of the posting.
        QVERIFY(otherDesk.held());
        QCOMPARE(postOrderMovements(order.rowId, QDate(2026, 3, 9)).outcome,
                 PostingOutcome::Posted);
    }
    QCOMPARE(rowCount(u"a15.Mdb"_s, u"a1"_s), 1);
    // FATURAR gives 1 row here and 0 in the cash book; A VISTA gives the reverse.
    QCOMPARE(rowCount(u"a16.Mdb"_s, u"a1"_s), mode == u"FATURAR"_s ? 1 : 0);
    QCOMPARE(rowCount(u"CA.MDB"_s, u"cada"_s), mode == u"A VISTA"_s ? 1 : 0);
    QCOMPARE(courierPosition(u"PEDRO"_s), u"A caminho"_s);
}

void tst_Desks::settleWaitsForTheCashBooksLock()
{
    QString code;
    {
        // The block commits the receivable and closes its connection before the lock is taken. The
        // settlement then finds a stored entry whose date, 5 March, lies inside the listed range
        // of 1 to 31 March.
        Database db(accountFileName(AccountKind::Receivable));
        Transaction tx(db);
        AccountEntryValues v;
        v.c1 = u"2026-03-05"_s;
        v.c2 = u"A receber"_s;
        v.c3 = u"0000001"_s;
        v.c6 = u"ACME"_s;
        v.c12 = Money::fromCents(2500);
        v.c13 = u"2026-03-05"_s;
        code = insertAccountEntry(db, QString(), AccountKind::Receivable, v);
        tx.commit();
    }
    {
        DeskLock otherDesk(dataFilePath(cashFileName()), std::chrono::milliseconds(300));
        QVERIFY(otherDesk.held());
        const ReceivablesListing listed
            = listReceivables({ QDate(2026, 3, 1), QDate(2026, 3, 31), QString(), true });
        // QCOMPARE leaves the test on a mismatch, so first() is not reached with an empty list.
        QCOMPARE(listed.rows.size(), 1);
        QCOMPARE(settleListed(listed.rows.first(), QDate(2026, 3, 9)), SettleOutcome::Settled);
    }
    // The cash row carries the receivable's c3 as A3 and its 2500 cents as A5, which shows that
    // the right entry was settled and not just that some row was written.
    QCOMPARE(rows(cashFileName(), u"cada"_s, { u"A3"_s, u"A5"_s }),
             QStringList { u"A3=0000001|A5=2500"_s });
}

void tst_Desks::employeeAndCompanyWaitForTheirSecondFile_data()
{
    QTest::addColumn<QString>("locked");
    QTest::newRow("employee with the rights file") << u"a5us.Mdb"_s;
    QTest::newRow("company with the branches") << u"A3.Mdb"_s;
}

void tst_Desks::employeeAndCompanyWaitForTheirSecondFile()
{
    QFETCH(QString, locked);
    {
        DeskLock otherDesk(dataFilePath(locked), std::chrono::milliseconds(300));
        QVERIFY(otherDesk.held());
        // The locked file picks the save: the rights file belongs to the employee's save, the
        // branches file to the company's.
        if (locked == u"a5us.Mdb"_s) {
            EmployeeRecord e;
            e.x1 = u"BIA"_s;
            QCOMPARE(saveEmployee(e, u"segredo"_s, { { u"Funcionários"_s, u"Sim"_s } }).outcome,
                     EmployeeSaveResult::Saved);
        } else {
            HeadOfficeRecord office;
            office.e1 = u"ENTREGAS LTDA"_s;
            BranchRecord branch;
            branch.x1 = u"CENTRO"_s;
            QVERIFY(saveCompany(office, branch) > 0);
        }
    }
    // Looks into the file that was locked, since a reported success alone would not show that the
    // second file got its row.
    if (locked == u"a5us.Mdb"_s)
        QCOMPARE(Database(u"a5us.Mdb"_s, databasePassword(DbPassword::Rights))
                     .scalar(u"SELECT count(*) FROM a1"_s),
                 u"1"_s);
    else
        QCOMPARE(BranchRecord::all().size(), 1);
}

QTEST_GUILESS_MAIN(tst_Desks)
#include "tst_desks.moc"
