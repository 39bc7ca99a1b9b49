/*
 * Checks the storing of orders and the posting of their movements directly against the database
 * files, without a window. ServiceOrderRepository numbers, alters, locks and deletes orders;
 * postOrderMovements() takes a stored row and writes the payable, receivable and cash files and
 * the courier's position. Each test works in a folder of its own, and other desks are played by
 * SQL sent past the repository or by further repository calls. Throughout, an order is addressed
 * by its row id, because its number can be given out again after a deletion.
 */
#include "dispatchfixture.h"
#include "orderpassword.h"
#include "orderpostings.h"
#include "serviceorder.h"
#include "settings.h"
#include "testfolder.h"

#include <QThread>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace velonix;
using namespace dispatchfixture;

namespace {

// The amounts are passed as text in whatever form a test wants to try, since turning them into the
// stored form is the repository's work. The order date, 5 March, differs from the 9 March that the
// tests post with, so a posted row shows which of the two it took.
FieldValues order(const QString &client, const QString &mode, const QString &price,
                  const QString &courierValue)
{
    FieldValues v;
    for (const QString &c : orderFieldColumns())
        v.insert(c, QString());
    v[u"a1"_s] = u"ANA"_s;
    v[u"a2"_s] = u"2026-03-05"_s;
    v[u"a6"_s] = client;
    v[u"a18"_s] = u"PEDRO"_s;
    v[u"a19"_s] = price;
    v[u"a20"_s] = mode;
    v[u"ST"_s] = u"A caminho"_s;
    v[u"VE"_s] = courierValue;
    return v;
}

// Goes past the repository, so the test picks the number itself, even one with letters that
// insert() would not give out.
void storeCode(const QString &code)
{
    Database(u"atende.Mdb"_s)
        .exec(u"INSERT INTO atende (CODIGO, a6) VALUES (:c, 'X')"_s, { { u":c"_s, code } });
}

// Serves for both a15.Mdb and a16.Mdb, whose tables share these columns. The order here is the
// order in which the expected row texts list them.
const QStringList payableColumns = { u"codigo"_s, u"c1"_s, u"c2"_s, u"c3"_s, u"c4"_s, u"c5"_s,
                                     u"c6"_s,     u"c7"_s, u"c12"_s, u"c13"_s, u"c16"_s };
const QStringList cashColumns
    = { u"codigo"_s, u"A1"_s, u"A2"_s, u"A3"_s, u"A4"_s, u"A5"_s, u"A6"_s, u"A7"_s };

} // namespace

class tst_OrderStore : public QObject
{
    Q_OBJECT

private slots:
    // The folder has to be set up before the courier is written into it. PEDRO starts as "Livre",
    // the position that a successful posting changes and a failed one must leave alone.
    void init()
    {
        m_folder = std::make_unique<TestFolder>();
        m_folder->setUp();
        addCourier(u"00001"_s, u"PEDRO"_s, u"ATIVO"_s, u"Livre"_s, u"10"_s);
    }
    void cleanup() { m_folder.reset(); }

    void numbering_data();
    void numbering();
    void twoDesksSavingAtOnceGetTwoNumbers();
    void countFollowsInsertsAndDeletes();
    void alterationWritesOnlyChangedColumns();
    void amountsAreStoredInOneForm_data();
    void amountsAreStoredInOneForm();
    void deliveredLockIsCheckedInsideTheWrite();
    void deleteAndStatusActOnTheRowLoaded();
    void movements_data();
    void movements();
    void postingWritesEveryFileRowByRow();
    void failedCashWriteLeavesNothingPosted();
    void vanishedOrderPostsNothing();
    void orderPassword();

private:
    // Held by pointer so that each test can drop the folder and begin with a fresh one.
    std::unique_ptr<TestFolder> m_folder;
};

void tst_OrderStore::numbering_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("next");
    QTest::newRow("empty table") << QStringList() << u"0000001"_s;
    // Adding one to the last stored number would give 0000008 here.
    QTest::newRow("largest plus one, not the last stored")
        << QStringList { u"0000012"_s, u"0000007"_s } << u"0000013"_s;
    // Seven digits are the least width, not a limit: the number grows to eight instead of being
    // cut or starting over.
    QTest::newRow("past seven digits") << QStringList { u"9999999"_s } << u"10000000"_s;
    // As text "9999999" sorts above "10000000", so a maximum taken by text would hand out 10000000
    // a second time.
    QTest::newRow("numeric, not text, order")
        << QStringList { u"10000000"_s, u"9999999"_s } << u"10000001"_s;
    // A conversion that reads the leading digits would take 99X as 99 and go on with 0000100.
    QTest::newRow("codes with letters take no part")
        << QStringList { u"0000003"_s, u"99X"_s } << u"0000004"_s;
}

// Plants the numbers with storeCode(), lets the repository choose the next one and reads the order
// back under it. The equal row ids show that what insert() returns stands for the very row that
// was stored.
void tst_OrderStore::numbering()
{
    QFETCH(QStringList, stored);
    QFETCH(QString, next);
    for (const QString &code : stored)
        storeCode(code);
    const ServiceOrder saved = ServiceOrderRepository().insert(order(u"ACME"_s, u"FATURAR"_s,
                                                                     u"25,00"_s, u"10,00"_s));
    QCOMPARE(saved.code(), next);
    const std::optional<ServiceOrder> read = ServiceOrderRepository().find(next);
    QVERIFY(read);
    QCOMPARE(read->rowId, saved.rowId);
    // The test gives moto no value of its own; the zero comes from the insert.
    QCOMPARE(read->value(u"moto"_s), u"0"_s);
    QCOMPARE(read->value(u"a6"_s), u"ACME"_s);
    QCOMPARE(read->value(u"a2"_s), u"2026-03-05"_s);
}

// Each desk numbers inside its own write transaction: however the two interleave,
// no number is taken twice and no save is lost.
void tst_OrderStore::twoDesksSavingAtOnceGetTwoNumbers()
{
    // Being constexpr, it can be used inside the lambda without a capture.
    constexpr int perDesk = 40;
    // Builds a repository for each save, so the two threads share no object and meet only in the
    // database file.
    auto desk = [] {
        for (int i = 0; i < perDesk; ++i)
            ServiceOrderRepository().insert(order(u"ACME"_s, u"FATURAR"_s, u"1"_s, u"1"_s));
    };
    std::unique_ptr<QThread> a(QThread::create(desk));
    std::unique_ptr<QThread> b(QThread::create(desk));
    a->start();
    b->start();
    // The time limit turns a lock that is never released into a failed test instead of one that
    // hangs.
    QVERIFY(a->wait(60000));
    QVERIFY(b->wait(60000));
    // The three checks belong together. 80 rows mean no save was lost, 80 different numbers mean
    // none was given twice, and a highest number of 0000080 means none was skipped.
    QCOMPARE(rowCount(u"atende.Mdb"_s, u"atende"_s), 2 * perDesk);
    QCOMPARE(Database(u"atende.Mdb"_s).scalar(u"SELECT count(DISTINCT CODIGO) FROM atende"_s),
             QString::number(2 * perDesk));
    QCOMPARE(Database(u"atende.Mdb"_s).scalar(u"SELECT max(CODIGO) FROM atende"_s),
             u"%1"_s.arg(2 * perDesk, 7, 10, QChar(u'0')));
}

// The count has to match the table even when a row arrives past the repository, so a tally kept
// only by insert() and remove() would not pass.
void tst_OrderStore::countFollowsInsertsAndDeletes()
{
    ServiceOrderRepository repo;
    QCOMPARE(repo.count(), 0);
    const ServiceOrder first = repo.insert(order(u"A"_s, u"FATURAR"_s, u"1"_s, u"1"_s));
    repo.insert(order(u"B"_s, u"FATURAR"_s, u"1"_s, u"1"_s));
    storeCode(u"0000009"_s); // written by another tool
    QCOMPARE(repo.count(), 3);
    QVERIFY(repo.remove(first.rowId));
    QCOMPARE(repo.count(), 2);
    QCOMPARE(repo.count(), qint64(rowCount(u"atende.Mdb"_s, u"atende"_s)));
}

// alter() is given the values as loaded and as they are now, and writes the columns where the two
// differ. The price is 25,00 in both, so the 30,00 stored meanwhile stays; writing the whole row
// would bring the old price back.
void tst_OrderStore::alterationWritesOnlyChangedColumns()
{
    ServiceOrderRepository repo;
    const ServiceOrder loaded = repo.insert(order(u"ACME"_s, u"FATURAR"_s, u"25,00"_s, u"10"_s));
    // Another desk: the value editor gives the order a new price, then someone edits notes.
    Database(u"atende.Mdb"_s).exec(u"UPDATE atende SET a19 = '30,00', a17 = 'outra mesa'"_s);

    // Starts as a copy of the loaded values, so the two fields set below are the only differences.
    FieldValues now = loaded.values;
    now[u"a13"_s] = u"RUA NOVA 5"_s;
    now[u"a17"_s] = u"esta mesa"_s;
    QCOMPARE(repo.alter(loaded.rowId, loaded.values, now, false),
             ServiceOrderRepository::WriteResult::Written);
    const ServiceOrder stored = *repo.findRow(loaded.rowId);
    QCOMPARE(stored.value(u"a13"_s), u"RUA NOVA 5"_s);
    QCOMPARE(stored.value(u"a19"_s), u"30,00"_s); // the value editor's price survives
    QCOMPARE(stored.value(u"a17"_s), u"esta mesa"_s); // on one field the later save stands
    QCOMPARE(stored.value(u"moto"_s), u"0"_s);
}

// The stored form has a decimal comma, two decimals and no grouping: "1.234,50" becomes "1234,50"
// and ",5" becomes "0,50". Empty stays empty and is not turned into zero.
void tst_OrderStore::amountsAreStoredInOneForm_data()
{
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("courierValue");
    QTest::addColumn<QString>("storedPrice");
    QTest::addColumn<QString>("storedCourierValue");
    QTest::newRow("picked from the table") << u"1.234,50"_s << u"10"_s << u"1234,50"_s << u"10,00"_s;
    QTest::newRow("typed") << u"1250,75"_s << u"7,5"_s << u"1250,75"_s << u"7,50"_s;
    QTest::newRow("millions grouped") << u"1.000.000,00"_s << u",5"_s << u"1000000,00"_s << u"0,50"_s;
    QTest::newRow("empty") << QString() << QString() << QString() << QString();
}

// Takes each pair of amounts through insert() and the price through alter() as well, since both
// must store the same form. In the second half the courier value changes only in its spelling.
void tst_OrderStore::amountsAreStoredInOneForm()
{
    QFETCH(QString, price);
    QFETCH(QString, courierValue);
    QFETCH(QString, storedPrice);
    QFETCH(QString, storedCourierValue);
    const QStringList columns { u"a19"_s, u"VE"_s };
    const QString stored = u"a19=%1|VE=%2"_s.arg(storedPrice, storedCourierValue);
    ServiceOrderRepository repo;
    const ServiceOrder inserted = repo.insert(order(u"ACME"_s, u"FATURAR"_s, price, courierValue));
    QCOMPARE(rows(u"atende.Mdb"_s, u"atende"_s, columns), QStringList { stored });

    // An order an earlier version stored with the grouped form: altered in the same
    // form the insert writes, and left alone where only the form would differ.
    Database(u"atende.Mdb"_s).exec(u"UPDATE atende SET a19 = '2.000,00', VE = '3.000,00'"_s);
    // The row was just changed by SQL, so the loaded values are set to match, as if the window had
    // read the order after that change.
    FieldValues loaded = inserted.values;
    loaded[u"a19"_s] = u"2.000,00"_s;
    loaded[u"VE"_s] = u"3.000,00"_s;
    FieldValues now = loaded;
    now[u"a19"_s] = price;
    // "3000" and "3.000,00" are the same amount. alter() has to compare amounts and not texts
    // here, so the column counts as unchanged and keeps its grouped form.
    now[u"VE"_s] = u"3000"_s;
    QCOMPARE(repo.alter(inserted.rowId, loaded, now, false),
             ServiceOrderRepository::WriteResult::Written);
    QCOMPARE(rows(u"atende.Mdb"_s, u"atende"_s, columns),
             QStringList { u"a19=%1|VE=3.000,00"_s.arg(storedPrice) });
}

// The loaded values still say "A caminho", so a refusal can come only from the status in the
// stored row at the time of writing.
void tst_OrderStore::deliveredLockIsCheckedInsideTheWrite()
{
    ServiceOrderRepository repo;
    const ServiceOrder loaded = repo.insert(order(u"ACME"_s, u"FATURAR"_s, u"25,00"_s, u"10"_s));
    // Delivered at another desk after this one loaded the order.
    Database(u"atende.Mdb"_s).exec(u"UPDATE atende SET ST = 'Entregue'"_s);
    FieldValues now = loaded.values;
    now[u"a16"_s] = u"ENTREGAR NA PORTARIA"_s;

    QCOMPARE(repo.alter(loaded.rowId, loaded.values, now, false),
             ServiceOrderRepository::WriteResult::Delivered);
    QCOMPARE(repo.setStatus(loaded.rowId, u"Cancelado"_s),
             ServiceOrderRepository::WriteResult::Delivered);
    // A refused change must leave nothing behind: the field is still empty, as it was inserted.
    QCOMPARE(repo.findRow(loaded.rowId)->value(u"a16"_s), QString());
    QCOMPARE(repo.findRow(loaded.rowId)->value(u"ST"_s), u"Entregue"_s);

    // The lock compares exactly: a status in other letters is not delivered.
    Database(u"atende.Mdb"_s).exec(u"UPDATE atende SET ST = 'entregue'"_s);
    QCOMPARE(repo.setStatus(loaded.rowId, u"Outros"_s),
             ServiceOrderRepository::WriteResult::Written);

    // With the order password given the delivered order takes the change.
    Database(u"atende.Mdb"_s).exec(u"UPDATE atende SET ST = 'Entregue'"_s);
    // The last argument is what lifts the lock; the same call with false was turned down above.
    QCOMPARE(repo.alter(loaded.rowId, loaded.values, now, true),
             ServiceOrderRepository::WriteResult::Written);
    QCOMPARE(repo.findRow(loaded.rowId)->value(u"a16"_s), u"ENTREGAR NA PORTARIA"_s);
}

void tst_OrderStore::deleteAndStatusActOnTheRowLoaded()
{
    ServiceOrderRepository repo;
    // Keeps 0000001 taken, so that the order tested gets 0000002 and the number falls free again
    // once that order is removed.
    repo.insert(order(u"ANTES"_s, u"FATURAR"_s, u"1"_s, u"1"_s));
    const ServiceOrder loaded = repo.insert(order(u"ACME"_s, u"FATURAR"_s, u"1"_s, u"1"_s));
    QCOMPARE(loaded.code(), u"0000002"_s);
    // Another desk deletes it and saves a new order, which takes the number again.
    QVERIFY(repo.remove(loaded.rowId));
    const ServiceOrder other = repo.insert(order(u"OUTRO"_s, u"FATURAR"_s, u"1"_s, u"1"_s));
    QCOMPARE(other.code(), u"0000002"_s);

    // These three calls use the id of the removed row and must all miss. That holds only as long
    // as row ids are not given out again the way numbers are: the removed row was the newest one,
    // and its id going to the new order would let every call strike OUTRO.
    QVERIFY(!repo.remove(loaded.rowId));
    QCOMPARE(repo.setStatus(loaded.rowId, u"Cancelado"_s),
             ServiceOrderRepository::WriteResult::Gone);
    FieldValues now = loaded.values;
    now[u"a6"_s] = u"MUDOU"_s;
    QCOMPARE(repo.alter(loaded.rowId, loaded.values, now, false),
             ServiceOrderRepository::WriteResult::Gone);
    const ServiceOrder kept = *repo.find(u"0000002"_s);
    QCOMPARE(kept.value(u"a6"_s), u"OUTRO"_s);
    QCOMPARE(kept.value(u"ST"_s), u"A caminho"_s);
    QCOMPARE(repo.count(), 2);
}

// The rules behind the rows: a courier value other than zero makes a payable, "A VISTA" makes a
// cash entry and "FATURAR" a receivable. The modes are compared exactly, so "a vista" makes
// neither of the last two. A courier value that can't be read stops all three and names its field.
void tst_OrderStore::movements_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("courierValue");
    QTest::addColumn<bool>("payable");
    QTest::addColumn<bool>("cash");
    QTest::addColumn<bool>("receivable");
    QTest::addColumn<QString>("invalid");
    QTest::newRow("billed with courier") << u"FATURAR"_s << u"10,00"_s << true << false << true
                                         << QString();
    QTest::newRow("paid at once") << u"A VISTA"_s << u"1.234,50"_s << true << true << false
                                  << QString();
    QTest::newRow("zero courier value") << u"FATURAR"_s << u"0,00"_s << false << false << true
                                        << QString();
    QTest::newRow("empty courier value") << u"A VISTA"_s << QString() << false << true << false
                                         << QString();
    QTest::newRow("mode neither") << u"a vista"_s << u"5"_s << true << false << false
                                  << QString();
    QTest::newRow("courier value no amount") << u"FATURAR"_s << u","_s << false << false << false
                                             << u"VLR.ENTREGADOR"_s;
}

// Works out the movements from an order held in memory, so nothing is stored here and CODIGO has
// to be set by hand.
void tst_OrderStore::movements()
{
    QFETCH(QString, mode);
    QFETCH(QString, courierValue);
    QFETCH(bool, payable);
    QFETCH(bool, cash);
    QFETCH(bool, receivable);
    QFETCH(QString, invalid);
    ServiceOrder o;
    o.values = order(u"ACME"_s, mode, u"25,00"_s, courierValue);
    o.values[u"CODIGO"_s] = u"0000042"_s;
    const OrderMovements m = orderMovements(o, QDate(2026, 3, 9));
    QCOMPARE(m.invalidField, invalid);
    QCOMPARE(bool(m.payable), payable);
    QCOMPARE(bool(m.cash), cash);
    QCOMPARE(bool(m.receivable), receivable);
    if (m.payable)
        QCOMPARE(m.payable->c12, *Money::parse(courierValue));
    // The cash amount is the order's price, 25,00 or 2500 cents, and not the courier value.
    if (m.cash)
        QCOMPARE(m.cash->amount, Money::fromCents(2500));
}

// Posts one billed order and one paid at once, then compares the complete rows. The payable
// carries the posting date, 9 March, while the receivable and the cash entry carry the order's own
// date, 5 March.
void tst_OrderStore::postingWritesEveryFileRowByRow()
{
    ServiceOrderRepository repo;
    const ServiceOrder billed = repo.insert(order(u"ACME"_s, u"FATURAR"_s, u"1.234,5"_s, u"10"_s));
    QCOMPARE(postOrderMovements(billed.rowId, QDate(2026, 3, 9)).outcome, PostingOutcome::Posted);
    // A courier value of zero makes no payable, which is why a15.Mdb still has a single row after
    // this posting.
    const ServiceOrder atOnce = repo.insert(order(u"BETA"_s, u"A VISTA"_s, u"25"_s, u"0,00"_s));
    QCOMPARE(postOrderMovements(atOnce.rowId, QDate(2026, 3, 9)).outcome, PostingOutcome::Posted);

    // The payable names the client in c4 and the courier in c6; the receivable swaps them.
    QCOMPARE(rows(u"a15.Mdb"_s, u"a1"_s, payableColumns),
             QStringList { u"codigo=00001|c1=2026-03-09|c2=A pagar|c3=0000001|c4=ACME|"
                           "c5=Atendimento realizado.|c6=PEDRO|c7=Tx.entregador|c12=10,00|"
                           "c13=2026-03-09|c16=0"_s });
    QCOMPARE(rows(u"a16.Mdb"_s, u"a1"_s, payableColumns),
             QStringList { u"codigo=00001|c1=2026-03-05|c2=A receber|c3=0000001|c4=PEDRO|"
                           "c5=Atendimento realizado.|c6=ACME|c7=Receita entrega/coleta|"
                           "c12=1234,50|c13=2026-03-05|c16=0"_s });
    // The cash file numbers its own entries: codigo 0000001 is the entry, and A3 holds the order's
    // number 0000002. Its amount is kept in cents, 2500 for 25, whereas the other two files hold
    // text such as 10,00.
    QCOMPARE(rows(u"CA.MDB"_s, u"cada"_s, cashColumns),
             QStringList { u"codigo=0000001|A1=2026-03-05|A2=CRÉDITO|A3=0000002|A4=PEDRO|"
                           "A5=2500|A6=BETA|A7=Receita entrega/coleta"_s });
    QCOMPARE(courierPosition(u"PEDRO"_s), u"A caminho"_s);

    // Each confirmed movement posts again.
    QCOMPARE(postOrderMovements(billed.rowId, QDate(2026, 3, 9)).outcome, PostingOutcome::Posted);
    // A repeated call adds rows and doesn't replace the earlier ones, so each file goes from one
    // row to two. Whoever calls postOrderMovements() decides whether a second posting is wanted.
    QCOMPARE(rowCount(u"a15.Mdb"_s, u"a1"_s), 2);
    QCOMPARE(rowCount(u"a16.Mdb"_s, u"a1"_s), 2);
}

// The order is one that makes both a payable and a cash entry, which go to different files. When
// the cash insert fails, the payable must not stay behind, and the courier must not have moved.
void tst_OrderStore::failedCashWriteLeavesNothingPosted()
{
    ServiceOrderRepository repo;
    const ServiceOrder o = repo.insert(order(u"ACME"_s, u"A VISTA"_s, u"25,00"_s, u"10,00"_s));
    // The trigger makes the database itself refuse the insert, so the error comes from within the
    // posting at the moment of the write.
    Database(u"CA.MDB"_s)
        .exec(u"CREATE TRIGGER full_disk BEFORE INSERT ON cada "
              "BEGIN SELECT RAISE(ABORT, 'disco cheio'); END"_s);
    // Tells an exception from a quiet return, which would otherwise pass the try block unnoticed.
    bool failed = false;
    try {
        postOrderMovements(o.rowId, QDate(2026, 3, 9));
    } catch (const DbError &e) {
        failed = true;
        QVERIFY2(e.reason().contains(u"disco cheio"_s), qPrintable(e.reason()));
    }
    QVERIFY(failed);
    QCOMPARE(rowCount(u"a15.Mdb"_s, u"a1"_s), 0);
    QCOMPARE(rowCount(u"CA.MDB"_s, u"cada"_s), 0);
    QCOMPARE(courierPosition(u"PEDRO"_s), u"Livre"_s);
}

// The posting gets only a row id and looks the order up itself. A missing row is an ordinary
// outcome, not an exception, and touches none of the files nor the courier.
void tst_OrderStore::vanishedOrderPostsNothing()
{
    ServiceOrderRepository repo;
    const ServiceOrder o = repo.insert(order(u"ACME"_s, u"FATURAR"_s, u"25,00"_s, u"10,00"_s));
    QVERIFY(repo.remove(o.rowId));
    QCOMPARE(postOrderMovements(o.rowId, QDate(2026, 3, 9)).outcome, PostingOutcome::Gone);
    QCOMPARE(rowCount(u"a15.Mdb"_s, u"a1"_s), 0);
    QCOMPARE(rowCount(u"a16.Mdb"_s, u"a1"_s), 0);
    QCOMPARE(courierPosition(u"PEDRO"_s), u"Livre"_s);
}

// Letter case is ignored but a trailing blank is not, and an empty entry never matches. Setting a
// new password puts the former one out of use.
void tst_OrderStore::orderPassword()
{
    // The delivered password, in any letter case; nothing else.
    QVERIFY(orderPasswordMatches(u"FRUNDELK"_s));
    QVERIFY(orderPasswordMatches(u"frundelk"_s));
    QVERIFY(!orderPasswordMatches(u"FRUNDELK "_s));
    QVERIFY(!orderPasswordMatches(QString()));
    QVERIFY(!Settings::orderPasswordHash().contains(u"FRUNDELK"_s, Qt::CaseInsensitive));

    QVERIFY(setOrderPassword(u"Nova-Senha"_s));
    QVERIFY(orderPasswordMatches(u"NOVA-SENHA"_s));
    QVERIFY(!orderPasswordMatches(u"FRUNDELK"_s));
    // Reads the settings file itself to see what reaches the disk. The text is put in capitals
    // before the search, so the password would be found in any spelling.
    QFile ini(m_folder->file(u"velonix.ini"_s));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    const QByteArray text = ini.readAll();
    QVERIFY(text.contains("argon2id"));
    QVERIFY(!text.toUpper().contains("NOVA-SENHA"));
}

// No widget is used here, so the tests run without a GUI application and need no display.
QTEST_GUILESS_MAIN(tst_OrderStore)
#include "tst_orderstore.moc"
