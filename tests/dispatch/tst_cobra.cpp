/*
 * Drives the billing window `cobra` and its value editor `cobra1` through their fields, buttons
 * and methods, then checks both the screen and the stored rows. Helper functions seed receivables
 * and orders and read state back as '|'-joined text, so one comparison covers several columns. A
 * typical test seeds rows, opens a window on a period, lists, sets the answer to the coming
 * question, and only then settles. Many tests slip in a write by a second desk between listing and
 * settling, because the window must act on what its list showed. Receivables sit in a16.Mdb, the
 * cash book in CA.MDB and orders in atende.Mdb.
 */
#include "accountentry.h"
#include "billing.h"
#include "cobra.h"
#include "cobra1.h"
#include "orderpostings.h"
#include "serviceorder.h"
#include "database.h"
#include "maskedbox.h"
#include "pagedquery.h"
#include "windowtest.h"

#include <QComboBox>
#include <QDate>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace velonix;

namespace {

// A receivable as the order save posts it; settled at once when `status` says so.
QString receivable(const QString &date, const QString &client, const QString &document,
                   qint64 cents, const QString &status = u"A receber"_s)
{
    // Insert and optional settlement run inside one transaction, which the commit() at the end
    // keeps.
    Database db(accountFileName(AccountKind::Receivable));
    Transaction tx(db);
    AccountEntryValues v;
    v.c1 = date;
    // The row starts open whatever `status` says. Any other `status` text is never written as
    // given; it only makes the code below call settleReceivable().
    v.c2 = u"A receber"_s;
    v.c3 = document;
    v.c4 = u"COURIER"_s;
    v.c6 = client;
    // Amounts are passed in cents: 123456 is R$ 1.234,56 and is stored in c12 as the text
    // "1234,56".
    v.c12 = Money::fromCents(cents);
    v.c13 = date;
    const QString code = insertAccountEntry(db, QString(), AccountKind::Receivable, v);
    if (status != u"A receber"_s)
        settleReceivable(db, QString(), code, date, Money::fromCents(cents));
    tx.commit();
    return code;
}

// Packs state, settlement date and settled amount into one string. An open row reads "A
// receber||0", a settled one "Recebida|2026-12-20|1,00". In SQL a NULL operand makes the whole
// concatenation NULL, so an open row matches only if its c15 is empty text.
QString status(const QString &code)
{
    return Database(u"a16.Mdb"_s)
        .scalar(u"SELECT c2 || '|' || c15 || '|' || c16 FROM a1 WHERE codigo = :c"_s,
                { { u":c"_s, code } });
}

// Returns one string per cash book entry, in `codigo` order, so tests can compare the whole book
// at once. A5 is in cents, so 85,00 shows as 8500. An empty column and a NULL one both come out as
// nothing between two bars.
QStringList credits()
{
    const RecordSet rs = Database(u"CA.MDB"_s)
                             .query(u"SELECT A1, A2, A3, A4, A5, A6, A7 FROM cada ORDER BY codigo"_s);
    QStringList out;
    for (const auto &row : rs.rows()) {
        QStringList cells;
        for (const QVariant &v : row)
            cells << v.toString();
        out << cells.join(u'|');
    }
    return out;
}

// Reads one column through the paged model up to totalRows(), so the result covers the full list
// and not just the rows on display. The values are in display form, for example "1.000,00" and
// "01/12/2026".
QStringList listed(const cobra &w, int column)
{
    QStringList out;
    for (int r = 0; r < w.Grid1->pagedModel()->totalRows(); ++r)
        out << w.Grid1->pagedModel()->text(r, column);
    return out;
}

// Settling from the window stamps the current day, so expected strings are built from this ISO
// text. Direct settleListed() calls pass a day of their own, which lets a test tell who settled a
// row.
const QString today = QDate::currentDate().toString(Qt::ISODate);

// Stores a delivered order and returns it with its row id and code. Codes follow the order of
// insertion, so the second call in a test gives "0000002". The courier value `moto` is not set
// here; it reads back as "0" and is displayed as "0,00".
ServiceOrder order(const QString &date, const QString &client, const QString &clientValue)
{
    return ServiceOrderRepository().insert({ { u"a2"_s, date }, { u"a6"_s, client },
                                             { u"a18"_s, u"PEDRO"_s }, { u"a19"_s, clientValue },
                                             { u"ST"_s, u"Entregue"_s } });
}

// Gives client value and courier value as stored, for example "99,90|0", or "gone" when the row no
// longer exists.
QString orderValues(qint64 rowId)
{
    const auto o = ServiceOrderRepository().findRow(rowId);
    return o ? o->value(u"a19"_s) + u'|' + o->value(u"moto"_s) : u"gone"_s;
}

} // namespace

// Qt Test runs the private slots as tests; a slot ending in `_data` supplies the rows its namesake
// fetches with QFETCH.
class tst_Cobra : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function and again for each data row, so tests can state absolute
    // results such as one credit in the book or order number "0000002".
    void init() { m_fixture.start(); }
    void cleanup() { m_fixture.finish(); }

    void invoicedOrderBilledAndSettled();
    void lists_data();
    void lists();
    void emptyClientOrBadDate_data();
    void emptyClientOrBadDate();
    void settlesAllWithOneCreditEach();
    void settlesOnlyTheMarked();
    void staleListSettlesNothingTwice();
    void settlesWhatTheListShowed_data();
    void settlesWhatTheListShowed();
    void oneDeletedElsewhereIsToldInTheSingular();
    void unreadableRowsAreCounted_data();
    void unreadableRowsAreCounted();
    void failureHalfWayKeepsWhatWasSettled();
    void ordersOfThePeriod();
    void ordersOfAnEarlierPeriodAreNeverShown();
    void ordersReadInSlicesAreAllCounted();
    void gridsKeepTheirCaptionsAndAlignAmounts_data();
    void gridsKeepTheirCaptionsAndAlignAmounts();
    void valueEditorWritesWhatChanged_data();
    void valueEditorWritesWhatChanged();
    void valueEditorRefusesWhatIsNoAmount();

private:
    WindowTestFixture m_fixture;
    // Shows a window and fills in the period, typed day first as a user would. It starts no
    // listing itself: the caller follows with periodList(), clientList() or a button click.
    std::unique_ptr<cobra> open(const QString &first, const QString &last)
    {
        auto w = std::make_unique<cobra>();
        w->show();
        w->k1->setValue(first);
        w->k2->setValue(last);
        return w;
    }
};

// Follows one order from posting to the cash book. Both windows list the receivable before either
// settles it; listing in `stale` after the settle would find nothing and prove nothing.
void tst_Cobra::invoicedOrderBilledAndSettled()
{
    // An order saved "FATURAR" and posted as the order window does.
    const ServiceOrder saved = ServiceOrderRepository().insert(
        { { u"a2"_s, u"2026-12-10"_s }, { u"a6"_s, u"Padaria Sol"_s }, { u"a18"_s, u"PEDRO"_s },
          { u"a19"_s, u"85,00"_s }, { u"a20"_s, u"FATURAR"_s }, { u"VE"_s, u"0"_s } });
    // Posting creates the receivable, with the order's code as its document number. The listing
    // below finds it by that code.
    QCOMPARE(postOrderMovements(saved.rowId, QDate(2026, 12, 10)).outcome, PostingOutcome::Posted);

    auto w = open(u"01/12/2026"_s, u"31/12/2026"_s);
    auto stale = open(u"01/12/2026"_s, u"31/12/2026"_s);
    w->A1->setEditText(u"Padaria Sol"_s);
    w->clientList();
    stale->periodList();
    QCOMPARE(listed(*w, Document), QStringList { saved.code() });
    QCOMPARE(w->TT->text(), u"85,00"_s);
    m_fixture.messages().answer(true);
    w->settleAll();
    // No WHERE is needed, since the posted order is the only source of rows in a1 here.
    const QString code = Database(u"a16.Mdb"_s).scalar(u"SELECT codigo FROM a1"_s);
    QCOMPARE(status(code), u"Recebida|%1|85,00"_s.arg(today));
    QCOMPARE(credits(),
             QStringList { u"%1|CRÉDITO|%2||8500|Padaria Sol|Receita Atendimento-Faturamento"_s.arg(
                 today, saved.code()) });

    // The second desk's list is stale: its settle changes nothing and credits nothing.
    m_fixture.messages().answer(true);
    stale->settleAll();
    QCOMPARE(status(code), u"Recebida|%1|85,00"_s.arg(today));
    QCOMPARE(credits().size(), 1);
}

void tst_Cobra::lists_data()
{
    QTest::addColumn<QString>("client"); // empty: the period list
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    // Expected totals follow from the cents seeded in lists(): 100000 + 30000 gives 1.300,00 for
    // the client, and the other client's 50 cents bring the period to 1.300,50.
    QTest::addColumn<QStringList>("documents");
    QTest::addColumn<QString>("total");
    QTest::newRow("client, both ends included")
        << u"Padaria Sol"_s << u"01/12/2026"_s << u"31/12/2026"_s
        << QStringList { u"0000001"_s, u"0000003"_s } << u"1.300,00"_s;
    // The client filter compares exactly, capitals included.
    QTest::newRow("client typed in other capitals lists nothing")
        << u"PADARIA SOL"_s << u"01/12/2026"_s << u"31/12/2026"_s << QStringList() << u"0,00"_s;
    QTest::newRow("period, every client, date order")
        << QString() << u"01/12/2026"_s << u"31/12/2026"_s
        << QStringList { u"0000001"_s, u"0000002"_s, u"0000003"_s } << u"1.300,50"_s;
    // A reversed period matches no row, and the total still reads "0,00" instead of staying blank.
    QTest::newRow("start after end") << QString() << u"31/12/2026"_s << u"01/12/2026"_s
                                     << QStringList() << u"0,00"_s;
}

void tst_Cobra::lists()
{
    QFETCH(QString, client);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QStringList, documents);
    QFETCH(QString, total);
    // The rows on 1 and 31 December check that both ends of the period count. 0000004 falls one
    // day after it and 0000005 is already settled, so neither may appear in any expected list.
    receivable(u"2026-12-01"_s, u"Padaria Sol"_s, u"0000001"_s, 100000);
    receivable(u"2026-12-15"_s, u"Outro"_s, u"0000002"_s, 50);
    receivable(u"2026-12-31"_s, u"Padaria Sol"_s, u"0000003"_s, 30000);
    receivable(u"2027-01-01"_s, u"Padaria Sol"_s, u"0000004"_s, 700);
    receivable(u"2026-12-10"_s, u"Padaria Sol"_s, u"0000005"_s, 900, u"Recebida"_s);
    auto w = open(first, last);
    if (client.isEmpty()) {
        w->periodList();
    } else {
        w->A1->setEditText(client);
        w->clientList();
    }
    QCOMPARE(listed(*w, Document), documents);
    QCOMPARE(w->TT->text(), total);
    // first() needs a non-empty list, so the cell checks are skipped for rows that expect nothing.
    if (!documents.isEmpty()) {
        // The two listings differ here: the period list fills the status column, the client list
        // leaves it blank.
        QCOMPARE(listed(*w, Status).first(), client.isEmpty() ? u"A receber"_s : QString());
        QCOMPARE(listed(*w, DueDate).first(), u"01/12/2026"_s);
        QCOMPARE(listed(*w, Amount).first(), u"1.000,00"_s);
    }
}

void tst_Cobra::emptyClientOrBadDate_data()
{
    QTest::addColumn<QString>("client");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // The period is valid in this row, so the missing client is the only thing to complain about.
    QTest::newRow("no client") << QString() << u"01/12/2026"_s
                               << u"Selecione o cliente antes."_s << u"A1"_s;
    // The client is filled in here and in the next row, so it is the date check that stops the
    // listing. This one is complete but no real date; the next still has blanks of the mask in it.
    QTest::newRow("eight nines") << u"X"_s << u"99/99/9999"_s
                                 << u"O campo [DATA INICIO], não contém uma data válida."_s
                                 << u"k1"_s;
    QTest::newRow("incomplete") << u"X"_s << u"01/12/20__"_s
                                << u"O campo [DATA INICIO], não contém uma data válida."_s
                                << u"k1"_s;
}

void tst_Cobra::emptyClientOrBadDate()
{
    QFETCH(QString, client);
    QFETCH(QString, first);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    auto w = open(first, u"31/12/2026"_s);
    // Keyboard focus exists only in an active window, so focusWidget() below depends on this
    // activation having taken effect.
    QApplication::setActiveWindow(w.get());
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    w->A1->setEditText(client);
    w->clientList();
    // Exactly one message is expected, so a second complaint after the first would fail too.
    QCOMPARE(m_fixture.messages().shown(), QStringList { message });
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QCOMPARE(w->Grid1->pagedModel()->totalRows(), 0);
}

// Settling goes by the listed row, not by document number: `handMade` shares 0000001 with `a` but
// is dated in November, and it must stay open.
void tst_Cobra::settlesAllWithOneCreditEach()
{
    const QString a = receivable(u"2026-12-01"_s, u"Padaria Sol"_s, u"0000001"_s, 123456);
    const QString b = receivable(u"2026-12-02"_s, u"Outro"_s, u"0000002"_s, 500);
    // A hand-made receivable sharing the order's document number, outside the list.
    const QString handMade = receivable(u"2026-11-01"_s, u"Padaria Sol"_s, u"0000001"_s, 700);
    auto w = open(u"01/12/2026"_s, u"31/12/2026"_s);
    w->periodList();
    // An answer serves one question only. The later settleAll() that is not preceded by a new
    // answer therefore counts as a No.
    m_fixture.messages().answer(true);
    w->settleAll();
    QCOMPARE(m_fixture.messages().last(), u"Operação realizada com sucesso."_s);
    // The same amount has two forms: 123456 cents is the text "1234,56" in the receivable, without
    // a thousands point, and "123456" in the cash book.
    QCOMPARE(status(a), u"Recebida|%1|1234,56"_s.arg(today));
    QCOMPARE(status(b), u"Recebida|%1|5,00"_s.arg(today));
    QCOMPARE(status(handMade), u"A receber||0"_s);
    QCOMPARE(credits(),
             (QStringList { u"%1|CRÉDITO|0000001||123456|Padaria Sol|Receita Atendimento-Faturamento"_s.arg(today),
                            u"%1|CRÉDITO|0000002||500|Outro|Receita Atendimento-Faturamento"_s.arg(today) }));
    // The list is read again after settling, so settled rows leave it and the total drops to zero.
    QCOMPARE(w->Grid1->pagedModel()->totalRows(), 0);
    QCOMPARE(w->TT->text(), u"0,00"_s);

    // No on the question writes nothing; nothing listed settles nothing and still says so.
    w->settleAll();
    QCOMPARE(credits().size(), 2);
    m_fixture.messages().answer(true);
    w->settleAll();
    QCOMPARE(m_fixture.messages().last(), u"Operação realizada com sucesso."_s);
    QCOMPARE(credits().size(), 2);
}

void tst_Cobra::settlesOnlyTheMarked()
{
    const QString a = receivable(u"2026-12-01"_s, u"C1"_s, u"0000001"_s, 100);
    const QString b = receivable(u"2026-12-02"_s, u"C2"_s, u"0000002"_s, 200);
    const QString c = receivable(u"2026-12-03"_s, u"C3"_s, u"0000003"_s, 300);
    auto w = open(u"01/12/2026"_s, u"31/12/2026"_s);
    w->periodList();
    // Marks toggle: row 0 is switched on and off again, row 2 once, so "Ok" is left on the third
    // row alone and only the 300-cent receivable is settled.
    w->toggleMark(0);
    w->toggleMark(2);
    w->toggleMark(0); // off again
    QCOMPARE(listed(*w, Mark), (QStringList { QString(), QString(), u"Ok"_s }));
    m_fixture.messages().answer(true);
    w->settleMarked();
    QVERIFY(status(a).startsWith(u"A receber"_s));
    QVERIFY(status(b).startsWith(u"A receber"_s));
    QVERIFY(status(c).startsWith(u"Recebida"_s));
    QCOMPARE(credits().size(), 1);
    // The list is the period's again, the marks gone.
    QCOMPARE(listed(*w, Document), (QStringList { u"0000001"_s, u"0000002"_s }));
    QCOMPARE(listed(*w, Mark), (QStringList { QString(), QString() }));
}

void tst_Cobra::staleListSettlesNothingTwice()
{
    const QString a = receivable(u"2026-12-01"_s, u"C1"_s, u"0000001"_s, 100);
    auto w = open(u"01/12/2026"_s, u"31/12/2026"_s);
    w->periodList();
    w->toggleMark(0);
    // Another desk settles the same receivable from its own list first.
    BillingSelection december { QDate(2026, 12, 1), QDate(2026, 12, 31), QString(), true };
    // Lists without a window. The returned rows carry what was seen at that moment, and
    // settleListed() checks them against the stored row.
    const ReceivablesListing other = listReceivables(december);
    QCOMPARE(other.rows.size(), 1);
    QCOMPARE(settleListed(other.rows.first(), QDate(2026, 12, 20)), SettleOutcome::Settled);
    // The row is already settled for 20 December. Repeating the call with today's date must report
    // that and change nothing.
    QCOMPARE(settleListed(other.rows.first(), QDate::currentDate()),
             SettleOutcome::AlreadySettled);
    m_fixture.messages().answer(true);
    // The window still shows the row as open and marked. The date 2026-12-20 checked next shows
    // that the first settlement was not overwritten.
    w->settleMarked();
    QCOMPARE(status(a), u"Recebida|2026-12-20|1,00"_s);
    QCOMPARE(credits().size(), 1);
}

void tst_Cobra::settlesWhatTheListShowed_data()
{
    QTest::addColumn<bool>("onlyMarked");
    QTest::newRow("> Baixar contas para todos") << false;
    QTest::newRow("> Baixar contas selecionadas, every row marked") << true;
}

// Five receivables are listed, then three of them change under the window. Only the two that still
// match the list may be settled, and the closing message must account for the others by reason.
void tst_Cobra::settlesWhatTheListShowed()
{
    QFETCH(bool, onlyMarked);
    const QString kept = receivable(u"2026-12-01"_s, u"C1"_s, u"0000001"_s, 100000);
    const QString changed = receivable(u"2026-12-02"_s, u"C2"_s, u"0000002"_s, 5000);
    const QString settledElsewhere = receivable(u"2026-12-03"_s, u"C3"_s, u"0000003"_s, 10000);
    const QString renamed = receivable(u"2026-12-04"_s, u"C4"_s, u"0000004"_s, 200);
    const QString alsoKept = receivable(u"2026-12-05"_s, u"C5"_s, u"0000005"_s, 9800);
    auto w = open(u"01/12/2026"_s, u"31/12/2026"_s);
    w->Command3->click();
    // 100000 + 5000 + 10000 + 200 + 9800 = 125000 cents.
    QCOMPARE(w->TT->text(), u"1.250,00"_s);
    // Marking all five rows makes the "selected" button act on the same rows as the "all" button,
    // so both data rows share one set of expectations.
    if (onlyMarked) {
        for (int r = 0; r < 5; ++r)
            w->toggleMark(r);
    }

    // Another desk, between the listing and the settle: posts a receivable of the
    // period, changes a listed amount, settles one and changes another's client.
    const QString added = receivable(u"2026-12-06"_s, u"C6"_s, u"0000006"_s, 77700);
    {
        Database other(u"a16.Mdb"_s);
        // The amount is held twice, as text in c12 and in cents in V12. Both are changed so that
        // the row stays readable and differs only in value: 9999,00 is 999900 cents.
        other.exec(u"UPDATE a1 SET c12 = '9999,00', V12 = 999900 WHERE codigo = :c"_s,
                   { { u":c"_s, changed } });
        other.exec(u"UPDATE a1 SET c6 = 'OUTRO' WHERE codigo = :c"_s, { { u":c"_s, renamed } });
    }
    BillingSelection december { QDate(2026, 12, 1), QDate(2026, 12, 31), QString(), true };
    for (const ListedReceivable &row : listReceivables(december).rows) {
        // 10000 cents picks out `settledElsewhere`; no other open row has that amount, as
        // `changed` now stands at 999900.
        if (row.amount.cents() == 10000)
            QCOMPARE(settleListed(row, QDate(2026, 12, 20)), SettleOutcome::Settled);
    }
    // Counted after the other desk's settlement, so mid() below leaves that desk's credit out of
    // the comparison.
    const int creditsBefore = int(credits().size());

    m_fixture.messages().answer(true);
    (onlyMarked ? w->Command5 : w->Command4)->click();
    QCOMPARE(status(kept), u"Recebida|%1|1000,00"_s.arg(today));
    QCOMPARE(status(alsoKept), u"Recebida|%1|98,00"_s.arg(today));
    // A row whose amount or client no longer matches the list stays open: the user agreed to
    // settle what was on screen, not the new content.
    QCOMPARE(status(changed), u"A receber||0"_s);
    QCOMPARE(status(renamed), u"A receber||0"_s);
    QCOMPARE(status(added), u"A receber||0"_s);
    QCOMPARE(status(settledElsewhere), u"Recebida|2026-12-20|100,00"_s);
    // The cash book gains the two settled amounts and nothing else.
    const QStringList after = credits().mid(creditsBefore);
    QCOMPARE(after,
             (QStringList { u"%1|CRÉDITO|0000001||100000|C1|Receita Atendimento-Faturamento"_s.arg(today),
                            u"%1|CRÉDITO|0000005||9800|C5|Receita Atendimento-Faturamento"_s.arg(today) }));
    // Settled and skipped add up to the five listed rows, 2 + 3. `added` was never on the list, so
    // the message does not count it.
    QCOMPARE(m_fixture.messages().last(),
             u"Operação realizada: 2 contas baixadas, cada uma com o seu crédito no caixa.\n"
             "3 contas da lista não foram baixadas, porque mudaram depois de listadas:\n"
             "- 1: já baixada em outra estação\n"
             "- 1: com o valor alterado em outra estação\n"
             "- 1: com a data, o documento ou o cliente alterado em outra estação"_s);
    // The list is the period's again: what is still open, the other desk's row included.
    QCOMPARE(listed(*w, Document),
             (QStringList { u"0000002"_s, u"0000004"_s, u"0000006"_s }));
    // What remains open is 999900 + 200 + 77700 = 1077800 cents.
    QCOMPARE(w->TT->text(), u"10.778,00"_s);
}

// With one row settled and one skipped, both sentences of the message must use singular wording.
// The deletion has to come after the listing, or the row would not be on the list to be missed.
void tst_Cobra::oneDeletedElsewhereIsToldInTheSingular()
{
    const QString kept = receivable(u"2026-12-01"_s, u"C1"_s, u"0000001"_s, 1000);
    const QString deleted = receivable(u"2026-12-02"_s, u"C2"_s, u"0000002"_s, 2000);
    auto w = open(u"01/12/2026"_s, u"31/12/2026"_s);
    w->Command3->click();
    QCOMPARE(w->TT->text(), u"30,00"_s);
    Database(u"a16.Mdb"_s).exec(u"DELETE FROM a1 WHERE codigo = :c"_s, { { u":c"_s, deleted } });

    m_fixture.messages().answer(true);
    w->Command4->click();
    QCOMPARE(status(kept), u"Recebida|%1|10,00"_s.arg(today));
    QCOMPARE(credits().size(), 1);
    QCOMPARE(m_fixture.messages().last(),
             u"Operação realizada: 1 conta baixada, com o seu crédito no caixa.\n"
             "1 conta da lista não foi baixada, porque mudou depois de listada:\n"
             "- 1: excluída em outra estação"_s);
}

void tst_Cobra::unreadableRowsAreCounted_data()
{
    QTest::addColumn<QString>("client"); // empty: the period list
    QTest::addColumn<QString>("leftOut");
    // The three are the rows `dayFirst`, `shortDate` and `noCents` seeded in the test.
    QTest::newRow("period: a day-first date, a short date and an amount without centavos")
        << QString()
        << u"3 contas a receber em aberto não estão na lista: a sua data ou o seu valor não "
           "pode ser lido no arquivo a16.Mdb."_s;
    // C1 has two damaged rows, but `outside` has a readable January date and is not counted, which
    // leaves the day-first one.
    QTest::newRow("client: only that client's")
        << u"C1"_s
        << u"1 conta a receber em aberto não está na lista: a sua data ou o seu valor não pode "
           "ser lido no arquivo a16.Mdb."_s;
    // With nothing left out, the empty text stands for a hidden label.
    QTest::newRow("a client with none") << u"C2"_s << QString();
}

void tst_Cobra::unreadableRowsAreCounted()
{
    QFETCH(QString, client);
    QFETCH(QString, leftOut);
    receivable(u"2026-12-01"_s, u"C1"_s, u"0000001"_s, 100);
    receivable(u"2026-12-02"_s, u"C2"_s, u"0000002"_s, 200);
    const QString dayFirst = receivable(u"2026-12-03"_s, u"C1"_s, u"0000003"_s, 300);
    const QString noCents = receivable(u"2026-12-04"_s, u"C3"_s, u"0000004"_s, 400);
    // Within the period in text order, but no date of the form the program writes.
    const QString shortDate = receivable(u"2026-12-05"_s, u"C3"_s, u"0000006"_s, 600);
    // Outside the period, an amount that cannot be read is no part of this list.
    const QString outside = receivable(u"2027-01-04"_s, u"C1"_s, u"0000005"_s, 500);
    // As another tool writes them.
    {
        Database other(u"a16.Mdb"_s);
        // As text, "03/12/2026" sorts before "2026-12-01" and so falls outside the period's range.
        // It must be counted all the same, since an unreadable date cannot show that the row
        // belongs elsewhere.
        other.exec(u"UPDATE a1 SET c1 = '03/12/2026' WHERE codigo = :c"_s,
                   { { u":c"_s, dayFirst } });
        // "2026-12-1" sorts between "2026-12-01" and "2026-12-31", so a plain text comparison
        // would accept it. It has to be left out of the list and counted.
        other.exec(u"UPDATE a1 SET c1 = '2026-12-1' WHERE codigo = :c"_s,
                   { { u":c"_s, shortDate } });
        // Only V12 is cleared, so c12 still holds a text amount; the row is unreadable
        // nonetheless.
        other.exec(u"UPDATE a1 SET V12 = NULL WHERE codigo IN (:a, :b)"_s,
                   { { u":a"_s, noCents }, { u":b"_s, outside } });
    }
    auto w = open(u"01/12/2026"_s, u"31/12/2026"_s);
    if (client.isEmpty()) {
        w->Command3->click();
        QCOMPARE(listed(*w, Document), (QStringList { u"0000001"_s, u"0000002"_s }));
    } else {
        w->A1->setEditText(client);
        w->Command2->click();
    }
    // The label is compared relative to its window, which tells whether it is meant to show
    // regardless of the window's own state.
    QCOMPARE(w->leftOut->isVisibleTo(w.get()), !leftOut.isEmpty());
    if (!leftOut.isEmpty())
        QCOMPARE(w->leftOut->text(), leftOut);
    // The notice stays inside the window; listing must not interrupt the user with a message box.
    QVERIFY(m_fixture.messages().shown().isEmpty());
}

void tst_Cobra::failureHalfWayKeepsWhatWasSettled()
{
    const QString a = receivable(u"2026-12-01"_s, u"C1"_s, u"0000001"_s, 100);
    // The credit takes the receivable's document number into A3, so this value is what sets off
    // the trigger below.
    const QString b = receivable(u"2026-12-02"_s, u"C2"_s, u"FALHA"_s, 200);
    const QString c = receivable(u"2026-12-03"_s, u"C3"_s, u"0000003"_s, 300);
    // The cash book refuses the second credit.
    Database(u"CA.MDB"_s)
        .exec(u"CREATE TRIGGER refuse BEFORE INSERT ON cada WHEN NEW.A3 = 'FALHA' "
              "BEGIN SELECT RAISE(ABORT, 'disco cheio'); END"_s);
    auto w = open(u"01/12/2026"_s, u"31/12/2026"_s);
    w->periodList();
    m_fixture.messages().answer(true);
    w->settleAll();
    // Rows are settled one after another in list order, each together with its own credit. The
    // first is kept, the second loses its settlement along with the refused credit, and the run
    // stops before the third.
    QVERIFY(status(a).startsWith(u"Recebida"_s));
    QCOMPARE(status(b), u"A receber||0"_s);
    QCOMPARE(status(c), u"A receber||0"_s);
    QCOMPARE(credits().size(), 1);
    const QString shown = m_fixture.messages().last();
    // The message counts against the whole list, so the user learns how far the run came.
    QVERIFY2(shown.contains(u"1 de 3 contas foram baixadas"_s), qPrintable(shown));
    QVERIFY(!m_fixture.messages().shown().contains(u"Operação realizada com sucesso."_s));
    // The list is read again after a failure as well, and shows just what is still open.
    QCOMPARE(listed(*w, Document), (QStringList { u"FALHA"_s, u"0000003"_s }));
}

void tst_Cobra::ordersOfThePeriod()
{
    // Orders are numbered as inserted: this one is 0000001 and lies outside the period, so the
    // grid starts at 0000002.
    order(u"2026-11-30"_s, u"Antes"_s, u"1,00"_s);
    // The value is given with one decimal and must be shown as "1.234,50".
    const ServiceOrder first = order(u"2026-12-01"_s, u"Padaria Sol"_s, u"1234,5"_s);
    order(u"2026-12-31"_s, u"Último dia"_s, QString());
    order(u"2027-01-01"_s, u"Depois"_s, u"1,00"_s);
    receivable(u"2026-12-01"_s, u"Padaria Sol"_s, first.code(), 123450);
    auto w = open(u"01/12/2026"_s, u"31/12/2026"_s);
    w->periodList();
    const PagedModel *orders = w->Grid2->pagedModel();
    // Read once the receivables are on screen, without a click on their tab.
    QTRY_COMPARE(orders->totalRows(), 2);
    QCOMPARE(orders->text(0, OrderNumber), u"0000002"_s);
    QCOMPARE(orders->text(0, OrderDate), u"01/12/2026"_s);
    QCOMPARE(orders->text(0, ClientValue), u"1.234,50"_s);
    QCOMPARE(orders->text(0, CourierValue), u"0,00"_s);
    QCOMPARE(orders->text(1, OrderClient), u"Último dia"_s);
    QCOMPARE(orders->text(1, ClientValue), u"0,00"_s);

    // A double-click opens the value editor on the order; it changes the order only.
    QTimer::singleShot(0, this, [] {
        // Runs while editOrder() below is waiting on the modal editor, so the timer has to be set
        // before that call.
        auto *editor = qobject_cast<cobra1 *>(QApplication::activeModalWidget());
        QVERIFY(editor);
        QCOMPARE(editor->A1->text(), u"0000002"_s);
        QCOMPARE(editor->A2->text(), u"Padaria Sol"_s);
        QCOMPARE(editor->a3->value(), u"1.234,50"_s);
        editor->a3->setValue(u"99,9"_s);
        editor->Altera->click();
    });
    w->editOrder(0);
    QCOMPARE(m_fixture.messages().last(), u"Alterado com sucesso."_s);
    // "99,9" is stored with two decimals, and the untouched courier value stays at "0".
    QCOMPARE(orderValues(first.rowId), u"99,90|0"_s);
    // The receivable keeps the amount it was posted with; editing an order does not carry over to
    // it.
    QCOMPARE(Database(u"a16.Mdb"_s).scalar(u"SELECT c12 FROM a1"_s), u"1234,50"_s);
    // The list is not read again when the editor closes.
    QCOMPARE(orders->text(0, ClientValue), u"1.234,50"_s);

    // An order of the period saved late, after one dated outside it: in number order,
    // the other passed over.
    order(u"2026-12-15"_s, u"Atrasado"_s, u"2,00"_s);
    // With the orders tab in front, periodList() reads the orders before it returns, so the checks
    // that follow need no waiting.
    w->SSTab1->setCurrentIndex(1);
    w->periodList();
    QCOMPARE(orders->totalRows(), 3);
    QCOMPARE(orders->text(1, OrderNumber), u"0000003"_s);
    QCOMPARE(orders->text(2, OrderNumber), u"0000005"_s);
    QCOMPARE(orders->text(2, OrderClient), u"Atrasado"_s);
}

void tst_Cobra::ordersOfAnEarlierPeriodAreNeverShown()
{
    order(u"2026-12-01"_s, u"Dezembro"_s, u"1,00"_s);
    order(u"2027-01-05"_s, u"Janeiro"_s, u"2,00"_s);
    auto w = open(u"01/12/2026"_s, u"31/12/2026"_s);
    w->periodList();
    const PagedModel *orders = w->Grid2->pagedModel();
    QTRY_COMPARE(orders->totalRows(), 1);
    w->k1->setValue(u"01/01/2027"_s);
    w->k2->setValue(u"31/01/2027"_s);
    w->periodList();
    // Until January's orders are read, December's are gone; showing the tab reads them.
    QCOMPARE(orders->totalRows(), 0);
    // Switching tabs reads the pending orders at once, hence a plain comparison instead of
    // QTRY_COMPARE.
    w->SSTab1->setCurrentIndex(1);
    QCOMPARE(orders->totalRows(), 1);
    QCOMPARE(orders->text(0, OrderClient), u"Janeiro"_s);
    // A pick on the grid before the orders were read finds them read first.
    w->SSTab1->setCurrentIndex(0);
    // Only the start changes; k2 still holds 31/01/2027, so both orders are in the period.
    // December's comes first because it has the lower number.
    w->k1->setValue(u"01/12/2026"_s);
    w->periodList();
    QTimer::singleShot(0, this, [] {
        auto *editor = qobject_cast<cobra1 *>(QApplication::activeModalWidget());
        QVERIFY(editor);
        QCOMPARE(editor->A2->text(), u"Dezembro"_s);
        editor->reject();
    });
    // Called straight after the listing, before the event loop could read the orders. Row 0 must
    // mean the new period's first order, not a row left from the previous list.
    w->editOrder(0);
}

void tst_Cobra::ordersReadInSlicesAreAllCounted()
{
    // More orders than one slice reads, all of one day, numbered downwards as they were
    // stored: the slice boundary falls inside the day and the lowest number is in the last
    // slice.
    const int n = 8005;
    {
        Database db(u"atende.Mdb"_s);
        Transaction tx(db);
        // Numbers run down from 108004 at the first insert to 100000 at the last, so the stored
        // sequence is the reverse of the expected display.
        for (int i = 0; i < n; ++i)
            db.exec(u"INSERT INTO atende (CODIGO, a2, a6) VALUES (:c, '2026-12-10', 'X')"_s,
                    { { u":c"_s, QString::number(100000 + n - 1 - i) } });
        // Has the lowest number but a date outside the period, so it must neither be counted nor
        // take the first row.
        db.exec(u"INSERT INTO atende (CODIGO, a2, a6) VALUES ('1', '2027-01-01', 'Depois')"_s);
        tx.commit();
    }
    auto w = open(u"01/12/2026"_s, u"31/12/2026"_s);
    w->periodList();
    const PagedModel *orders = w->Grid2->pagedModel();
    QTRY_COMPARE(orders->totalRows(), n);
    // The first row is the order inserted last, so the rows must be sorted over all slices
    // together and not within each one.
    QCOMPARE(orders->text(0, OrderNumber), u"100000"_s);
    QCOMPARE(orders->text(n - 1, OrderNumber), QString::number(100000 + n - 1));
}

void tst_Cobra::gridsKeepTheirCaptionsAndAlignAmounts_data()
{
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QList<int>>("amounts");
    QTest::newRow("receivables") << u"Grid1"_s << QList<int> { Amount };
    QTest::newRow("orders") << u"Grid2"_s << QList<int> { ClientValue, CourierValue };
}

void tst_Cobra::gridsKeepTheirCaptionsAndAlignAmounts()
{
    QFETCH(QString, grid);
    QFETCH(QList<int>, amounts);
    receivable(u"2026-12-01"_s, u"Padaria Sol"_s, u"0000001"_s, 123456);
    order(u"2026-12-01"_s, u"Padaria Sol"_s, u"1234,50"_s);
    auto w = open(u"01/12/2026"_s, u"31/12/2026"_s);
    w->periodList();
    auto *view = w->findChild<PagedGrid *>(grid);
    // The grid's parent is its tab page. It must be in front for the header to be drawn and for
    // visualRect() to give a real position to click.
    w->SSTab1->setCurrentWidget(view->parentWidget());
    QHeaderView *header = view->horizontalHeader();
    // Qt can draw the header of a selected cell differently, for instance in bold, so the header
    // is compared pixel by pixel before and after the pick.
    const QImage before = header->grab().toImage();
    // A row picked, as the double-click picks it, leaves the captions as they were.
    view->setCurrentRow(0);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {},
                       view->visualRect(view->model()->index(0, 0)).center());
    QCoreApplication::processEvents();
    QCOMPARE(header->grab().toImage(), before);
    // Widths are measured in bold, the wider case, so a caption fits whichever way it is drawn.
    QFont bold = header->font();
    bold.setBold(true);
    for (int c = 0; c < view->model()->columnCount(); ++c) {
        if (view->isColumnHidden(c))
            continue;
        const QString caption = view->model()->headerData(c, Qt::Horizontal).toString();
        QVERIFY2(header->sectionSize(c) > QFontMetrics(bold).horizontalAdvance(caption),
                 qPrintable(caption));
        // A cell that gives no alignment has an invalid variant and counts as not right-aligned.
        const auto align = view->model()->index(0, c).data(Qt::TextAlignmentRole);
        const bool right = align.isValid() && (align.value<Qt::Alignment>() & Qt::AlignRight);
        QCOMPARE(right, amounts.contains(c));
    }
}

void tst_Cobra::valueEditorWritesWhatChanged_data()
{
    QTest::addColumn<QString>("clientValue");
    QTest::addColumn<QString>("courierValue");
    QTest::addColumn<QString>("stored");
    // The editor is loaded with 100,00 and 0 while the stored order moves on to 120,00 and 30,00.
    // A field is written only if it differs from what was loaded, so an untouched one keeps the
    // other desk's value.
    QTest::newRow("client value only: the other desk's courier value stays")
        << u"150,5"_s << u"0,00"_s << u"150,50|30,00"_s;
    QTest::newRow("courier value only: the other desk's client value stays")
        << u"100,00"_s << u"12"_s << u"120,00|12,00"_s;
    QTest::newRow("both") << u"7"_s << u"5"_s << u"7,00|5,00"_s;
    // Clearing the field is a change, and it is stored as "0,00". The courier value stays at
    // 30,00.
    QTest::newRow("client value left empty stores zero") << QString() << u"0,00"_s
                                                        << u"0,00|30,00"_s;
    // "100" and "0,00" are the same amounts as the loaded "100,00" and "0". Fields are compared by
    // value and not by text, so nothing is written.
    QTest::newRow("nothing changed") << u"100"_s << u"0,00"_s << u"120,00|30,00"_s;
}

void tst_Cobra::valueEditorWritesWhatChanged()
{
    QFETCH(QString, clientValue);
    QFETCH(QString, courierValue);
    QFETCH(QString, stored);
    const ServiceOrder o = order(u"2026-12-01"_s, u"Padaria Sol"_s, u"100,00"_s);
    cobra1 editor;
    editor.show();
    // These values are the baseline for telling what the user changed, so the editor must be
    // loaded before the order is altered below.
    editor.setOrder(o.rowId, o.code(), u"Padaria Sol"_s, u"100,00"_s, u"0"_s);
    // Meanwhile the order window changed both values of the order.
    ServiceOrderRepository().alter(o.rowId, o.values,
                                   { { u"a19"_s, u"120,00"_s }, { u"moto"_s, u"30,00"_s } }, true);
    QApplication::setActiveWindow(&editor);
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    // Focus is moved from field to field as a user would, because a field completes its text when
    // it is left.
    editor.a3->setFocus();
    editor.a3->setValue(clientValue);
    editor.a4->setFocus();
    editor.a4->setValue(courierValue);
    editor.Altera->setFocus(); // leaving a4: an empty value becomes "0,00"
    editor.Altera->click();
    QCOMPARE(orderValues(o.rowId), stored);
    QVERIFY(!editor.isVisible());
}

void tst_Cobra::valueEditorRefusesWhatIsNoAmount()
{
    const ServiceOrder o = order(u"2026-12-01"_s, u"Padaria Sol"_s, u"100,00"_s);
    cobra1 editor;
    editor.show();
    editor.setOrder(o.rowId, o.code(), u"Padaria Sol"_s, u"100,00"_s, u"0"_s);
    // A lone comma has no digits, so it is refused and the editor stays open.
    editor.a3->setValue(u","_s);
    editor.altera();
    QCOMPARE(m_fixture.messages().last(), u"O campo [Valor Cliente], não contém um valor válido."_s);
    QVERIFY(editor.isVisible());
    // The client value is made valid so that the check of the courier value is reached.
    editor.a3->setValue(u"1"_s);
    // Three decimals are refused rather than rounded or read as thousands.
    editor.a4->setValue(u"1,234"_s);
    editor.altera();
    QCOMPARE(m_fixture.messages().last(), u"O campo [Valor Courier], não contém um valor válido."_s);
    // The valid client value "1" was not stored either: both fields must pass before anything is
    // written.
    QCOMPARE(orderValues(o.rowId), u"100,00|0"_s);

    // An order deleted meanwhile: the editor closes and writes nothing.
    ServiceOrderRepository().remove(o.rowId);
    // A valid amount is entered and the earlier messages are cleared, so the silent close that
    // follows is down to the missing order and not to another refusal.
    editor.a4->setValue(u"2"_s);
    m_fixture.messages().clear();
    editor.altera();
    QVERIFY(m_fixture.messages().shown().isEmpty());
    QVERIFY(!editor.isVisible());
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_Cobra)
#include "tst_cobra.moc"
