#include "accountentry.h"
#include "cobra.h"
#include "database.h"
#include "maskedbox.h"
#include "pagedquery.h"
#include "windowtest.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;
using namespace velonix;

namespace {

// A receivable as the order save posts it; settled at once when `status` says so.
QString receivable(const QString &date, const QString &client, const QString &document,
                   qint64 cents, const QString &status = u"A receber"_s)
{
    Database db(accountFileName(AccountKind::Receivable));
    Transaction tx(db);
    AccountEntryValues v;
    v.c1 = date;
    v.c2 = u"A receber"_s;
    v.c3 = document;
    v.c4 = u"COURIER"_s;
    v.c6 = client;
    v.c12 = Money::fromCents(cents);
    v.c13 = date;
    const QString code = insertAccountEntry(db, QString(), AccountKind::Receivable, v);
    if (status != u"A receber"_s)
        settleReceivable(db, QString(), code, date, Money::fromCents(cents));
    tx.commit();
    return code;
}

QString status(const QString &code)
{
    return Database(u"a16.Mdb"_s)
        .scalar(u"SELECT c2 || '|' || c15 || '|' || c16 FROM a1 WHERE codigo = :c"_s,
                { { u":c"_s, code } });
}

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

QStringList listed(const cobra &w, int column)
{
    QStringList out;
    for (int r = 0; r < w.Grid1->pagedModel()->totalRows(); ++r)
        out << w.Grid1->pagedModel()->text(r, column);
    return out;
}

const QString today = QDate::currentDate().toString(Qt::ISODate);

} // namespace

class tst_Cobra : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_fixture.start(); }
    void cleanup() { m_fixture.finish(); }

    void lists_data();
    void lists();
    void emptyClientOrBadDate_data();
    void emptyClientOrBadDate();
    void settlesAllWithOneCreditEach();
    void settlesOnlyTheMarked();
    void staleListSettlesNothingTwice();
    void failureHalfWayKeepsWhatWasSettled();

private:
    WindowTestFixture m_fixture;
    std::unique_ptr<cobra> open(const QString &first, const QString &last)
    {
        auto w = std::make_unique<cobra>();
        w->show();
        w->k1->setValue(first);
        w->k2->setValue(last);
        return w;
    }
};

void tst_Cobra::lists_data()
{
    QTest::addColumn<QString>("client"); // empty: the period list
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QStringList>("documents");
    QTest::addColumn<QString>("total");
    QTest::newRow("client, both ends included")
        << u"Padaria Sol"_s << u"01/12/2026"_s << u"31/12/2026"_s
        << QStringList { u"0000001"_s, u"0000003"_s } << u"1.300,00"_s;
    QTest::newRow("client typed in other capitals lists nothing")
        << u"PADARIA SOL"_s << u"01/12/2026"_s << u"31/12/2026"_s << QStringList() << u"0,00"_s;
    QTest::newRow("period, every client, date order")
        << QString() << u"01/12/2026"_s << u"31/12/2026"_s
        << QStringList { u"0000001"_s, u"0000002"_s, u"0000003"_s } << u"1.300,50"_s;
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
    if (!documents.isEmpty()) {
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
    QTest::newRow("no client") << QString() << u"01/12/2026"_s
                               << u"Selecione o cliente antes."_s << u"A1"_s;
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
    QApplication::setActiveWindow(w.get());
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    w->A1->setEditText(client);
    w->clientList();
    QCOMPARE(m_fixture.messages().shown(), QStringList { message });
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QCOMPARE(w->Grid1->pagedModel()->totalRows(), 0);
}

void tst_Cobra::settlesAllWithOneCreditEach()
{
    const QString a = receivable(u"2026-12-01"_s, u"Padaria Sol"_s, u"0000001"_s, 123456);
    const QString b = receivable(u"2026-12-02"_s, u"Outro"_s, u"0000002"_s, 500);
    // A hand-made receivable sharing the order's document number, outside the list.
    const QString handMade = receivable(u"2026-11-01"_s, u"Padaria Sol"_s, u"0000001"_s, 700);
    auto w = open(u"01/12/2026"_s, u"31/12/2026"_s);
    w->periodList();
    m_fixture.messages().answer(true);
    w->settleAll();
    QCOMPARE(m_fixture.messages().last(), u"Operação realizada com sucesso."_s);
    QCOMPARE(status(a), u"Recebida|%1|1234,56"_s.arg(today));
    QCOMPARE(status(b), u"Recebida|%1|5,00"_s.arg(today));
    QCOMPARE(status(handMade), u"A receber||0"_s);
    QCOMPARE(credits(),
             (QStringList { u"%1|CRÉDITO|0000001||123456|Padaria Sol|Receita Atendimento-Faturamento"_s.arg(today),
                            u"%1|CRÉDITO|0000002||500|Outro|Receita Atendimento-Faturamento"_s.arg(today) }));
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
    QVERIFY(settleWithCashCredit({ a, u"0000001"_s, u"C1"_s, Money::fromCents(100) },
                                 QDate(2026, 12, 20)));
    QVERIFY(!settleWithCashCredit({ a, u"0000001"_s, u"C1"_s, Money::fromCents(100) },
                                  QDate::currentDate()));
    m_fixture.messages().answer(true);
    w->settleMarked();
    QCOMPARE(status(a), u"Recebida|2026-12-20|1,00"_s);
    QCOMPARE(credits().size(), 1);
}

void tst_Cobra::failureHalfWayKeepsWhatWasSettled()
{
    const QString a = receivable(u"2026-12-01"_s, u"C1"_s, u"0000001"_s, 100);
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
    QVERIFY(status(a).startsWith(u"Recebida"_s));
    QCOMPARE(status(b), u"A receber||0"_s);
    QCOMPARE(status(c), u"A receber||0"_s);
    QCOMPARE(credits().size(), 1);
    const QString shown = m_fixture.messages().last();
    QVERIFY2(shown.contains(u"1 de 3 contas foram baixadas"_s), qPrintable(shown));
    QVERIFY(!m_fixture.messages().shown().contains(u"Operação realizada com sucesso."_s));
    QCOMPARE(listed(*w, Document), (QStringList { u"FALHA"_s, u"0000003"_s }));
}

QTEST_MAIN(tst_Cobra)
#include "tst_cobra.moc"
