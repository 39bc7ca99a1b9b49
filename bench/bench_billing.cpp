// Billing and receipts over a busy office's files: 1,000,000 clients, receivables over
// seven years, orders and receipts (VELONIX_BENCH_ROWS=100000 for a tenth). Each case runs the program's own code
// and, beside it, the same statements on raw SQLite (the sqlite3 C API on the same file,
// statements prepared once), and prints the ratio.
#include "benchraw.h"
#include "billing.h"
#include "cobra.h"
#include "database.h"
#include "maskedbox.h"
#include "messages.h"
#include "pagedquery.h"
#include "programfolder.h"
#include "receiptrecord.h"
#include "recibo.h"
#include "benchwindow.h"
#include "registerrepository.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QDate>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace Qt::StringLiterals;
using namespace velonix;

namespace {

// Rows of each file: 1,000,000 unless VELONIX_BENCH_ROWS says otherwise.
int kClients = 1000000;
int kReceivables = 1000000;
int kReceipts = 1000000;
int kOrders = 1000000;
// Fixed dates, unlike a fill counted from today, give the same rows in each month on every run.
const QDate kFirstDay(2020, 1, 1);
// The month that is listed. The settling cases work on June 2024 and on June and July 2025, so the
// entries they settle do not shrink this list.
const QDate kMonthFirst(2023, 6, 1);
const QDate kMonthLast(2023, 6, 30);

// The same file, opened by the sqlite3 C API with nothing of ours; each statement is
// prepared once (kept()) and bound by position.
class Raw : public RawDb
{
public:
    explicit Raw(const QString &systemName)
        : RawDb(QFile::encodeName(dataFilePath(systemName)).toStdString())
    {
    }
    // Runs a statement to its end; returns the number of rows it gave.
    int run(const char *sql, std::initializer_list<QByteArray> texts = {})
    {
        sqlite3_stmt *st = kept(sql);
        int i = 1;
        for (const QByteArray &t : texts)
            sqlite3_bind_text(st, i++, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        int rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            ++rows;
        return rows;
    }
};

std::string pathOf(const QString &systemName)
{
    return dataFilePath(systemName).toStdString();
}

std::string utf8(const QString &text)
{
    return text.toStdString();
}

// Repeats every 2555 days, so the dates run from 2020-01-01 to 2026-12-29 with about 391 rows on
// each day.
std::string isoDay(int i)
{
    return utf8(kFirstDay.addDays(i % 2555).toString(Qt::ISODate));
}

// Loads the four files through benchfill::fill, giving each its INSERT, its row count and a
// function that binds row i. The tables must already exist.
void fill()
{
    using benchfill::code;
    using benchfill::text;
    static const QStringList first = { u"ANA"_s, u"JOSÉ"_s, u"MARIA"_s, u"JOÃO"_s,
                                       u"PAULO"_s, u"CLÁUDIA"_s, u"ANTÔNIO"_s, u"LUÍS"_s };
    benchfill::fill(pathOf(u"B1.Mdb"_s), "INSERT INTO B1 (CODIGO, C5, K5) VALUES (?, ?, ?)",
                    kClients, [](sqlite3_stmt *st, int i) {
                        // The number makes each name different, and the remainder by 8 picks the
                        // first name: client 10 is MARIA CLIENTE 10. K5 is made by
                        // registerSearchKey, the program's own function, so that look-ups by key
                        // can find these rows.
                        const QString name = first.at(i % first.size()) + u" CLIENTE "_s
                            + QString::number(i);
                        text(st, 1, code(i, 7));
                        text(st, 2, utf8(name));
                        text(st, 3, utf8(registerSearchKey(name)));
                    });
    benchfill::fill(pathOf(u"a16.Mdb"_s),
                    "INSERT INTO a1 (codigo, c1, c2, c3, c4, c6, c12, c13, c16, V12, V16) "
                    "VALUES (?1, ?2, ?3, ?4, 'COURIER', ?5, '10,00', ?2, '0', 1000, 0)",
                    kReceivables, [](sqlite3_stmt *st, int i) {
                        // Parameter 2 gives both the entry date and the due date. Two entries in
                        // three are open, since i % 3 is zero for the third, and 5,000 client
                        // names are shared by the million rows, 200 entries to a name. The amount
                        // 10,00 is also stored as 1000 cents.
                        text(st, 1, code(i, 5));
                        text(st, 2, isoDay(i));
                        text(st, 3, i % 3 ? "A receber" : "Recebida");
                        text(st, 4, code(i, 7));
                        text(st, 5, "CLIENTE " + std::to_string(i % 5000));
                    });
    benchfill::fill(pathOf(u"atende.Mdb"_s),
                    "INSERT INTO atende (CODIGO, a2, a6, a18, a19, a20, ST, moto) "
                    "VALUES (?, ?, ?, 'PEDRO', '25,00', 'FATURAR', 'Entregue', '0')",
                    kOrders, [](sqlite3_stmt *st, int i) {
                        text(st, 1, code(i, 7));
                        text(st, 2, isoDay(i));
                        text(st, 3, "CLIENTE " + std::to_string(i % 5000));
                    });
    benchfill::fill(pathOf(u"RECI.Mdb"_s),
                    "INSERT INTO RECI (CODIGO, R2, R4, R9, R11, R13) VALUES (?, ?, '20/12/2026', "
                    "'10,00', 'Entregas', 'ANA')",
                    kReceipts, [](sqlite3_stmt *st, int i) {
                        text(st, 1, code(i, 5));
                        text(st, 2, "PAGADOR " + std::to_string(i));
                    });
}

// The window is shown and its queued events handled before it is returned. In the opening cases
// this is the measured work; in the others it is over before the loop.
template<typename W>
std::unique_ptr<W> openWindow()
{
    auto w = std::make_unique<W>();
    w->show();
    QCoreApplication::processEvents();
    return w;
}

// Closing the window, and the events this leaves behind, fall in the paused stretch, so the figure
// is for opening alone.
void BM_OpenRecibo(benchmark::State &state)
{
    for (auto _ : state) {
        auto w = openWindow<RECIBO>();
        state.PauseTiming();
        w.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenRecibo)->Unit(benchmark::kMillisecond);

// What the window's opening reads: the next number, the employees, the head office.
void BM_OpenRecibo_Raw(benchmark::State &state)
{
    // The three files are opened once, before the loop, so the raw figure covers the reads without
    // the opening of connections.
    Raw reci(u"RECI.Mdb"_s), a8(u"A8.MDB"_s), a1(u"A1.Mdb"_s);
    for (auto _ : state) {
        reci.run("SELECT CODIGO FROM RECI WHERE CODIGO <> '' AND CODIGO NOT GLOB '*[^0-9]*' "
                 "ORDER BY CAST(CODIGO AS INTEGER) DESC LIMIT 1");
        // A condition that is false for every row, so the answer is 0 without a walk through the
        // receipts.
        reci.run("SELECT count(*) FROM RECI WHERE 0");
        a8.run("SELECT x1 FROM a3 ORDER BY x1");
        a1.run("SELECT * FROM A1 ORDER BY rowid LIMIT 1");
    }
}
BENCHMARK(BM_OpenRecibo_Raw)->Unit(benchmark::kMillisecond);

// The window is built once, so each pass times limpa without the cost of opening.
void BM_ReciboNew(benchmark::State &state)
{
    auto w = openWindow<RECIBO>();
    for (auto _ : state)
        w->limpa();
}
BENCHMARK(BM_ReciboNew)->Unit(benchmark::kMillisecond);

void BM_ReciboNew_Raw(benchmark::State &state)
{
    Raw reci(u"RECI.Mdb"_s);
    for (auto _ : state)
        reci.run("SELECT CODIGO FROM RECI WHERE CODIGO <> '' AND CODIGO NOT GLOB '*[^0-9]*' "
                 "ORDER BY CAST(CODIGO AS INTEGER) DESC LIMIT 1");
}
BENCHMARK(BM_ReciboNew_Raw)->Unit(benchmark::kMillisecond);

// "Mostrar": the list of every receipt, highest number first, its first screen painted.
void BM_ReceiptListFirstScreen(benchmark::State &state)
{
    auto w = openWindow<RECIBO>();
    w->SSTab1->setCurrentIndex(1);
    for (auto _ : state) {
        w->showList();
        benchmark::DoNotOptimize(w->Grid1->viewport()->grab());
    }
}
BENCHMARK(BM_ReceiptListFirstScreen)->Unit(benchmark::kMillisecond);

// The same statements: the check for numbers to fill in, the first page; no count, as
// the window counts after its first frame.
void BM_ReceiptListFirstScreen_Raw(benchmark::State &state)
{
    Raw reci(u"RECI.Mdb"_s);
    for (auto _ : state) {
        reci.run("SELECT count(*) FROM pragma_table_info('RECI') WHERE name = 'N'");
        reci.run("SELECT 1 FROM RECI WHERE N IS NULL LIMIT 1");
        reci.run("SELECT CODIGO, R4, R9, R2, ID, N, ID FROM RECI ORDER BY N DESC, ID DESC "
                 "LIMIT 200");
    }
}
BENCHMARK(BM_ReceiptListFirstScreen_Raw)->Unit(benchmark::kMillisecond);

// The count the list makes after its first frame, in idle slices, to its end.
void BM_ReceiptListIdleCount(benchmark::State &state)
{
    auto w = openWindow<RECIBO>();
    w->SSTab1->setCurrentIndex(1);
    timeIdleCounts(state, [&w] {
        w->showList();
        return w->Grid1->pagedModel();
    });
}
BENCHMARK(BM_ReceiptListIdleCount)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ReceiptListIdleCount_Raw(benchmark::State &state)
{
    // The same walk: the list's sort key of every row, in its order.
    Raw reci(u"RECI.Mdb"_s);
    for (auto _ : state)
        reci.run("SELECT N, ID FROM RECI ORDER BY N DESC, ID DESC");
}
BENCHMARK(BM_ReceiptListIdleCount_Raw)->Unit(benchmark::kMillisecond);

void BM_OpenCobra(benchmark::State &state)
{
    for (auto _ : state) {
        auto w = openWindow<cobra>();
        state.PauseTiming();
        w.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenCobra)->Unit(benchmark::kMillisecond);

const char *kReceivablesWhere = "FROM a1 WHERE c1 BETWEEN ?1 AND ?2 "
                                "AND c1 GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]' "
                                "AND c2 = 'A receber' AND V12 IS NOT NULL AND ID <= ?3";
const char *kOrdersWhere = "FROM atende WHERE CAST(CODIGO AS INTEGER) BETWEEN ?3 AND ?4 AND +a2 "
                           "BETWEEN ?1 AND ?2 AND a2 GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]'";

// A period's receivables on raw SQLite, as the window reads them before its first frame:
// their highest row, every row's amount and fingerprint columns, the unreadable ones
// counted, the first page.
void rawPeriodReceivables(Raw &a16, const QDate &first, const QDate &last)
{
    const QByteArray d1 = first.toString(Qt::ISODate).toUtf8();
    const QByteArray d2 = last.toString(Qt::ISODate).toUtf8();
    sqlite3_stmt *top = a16.kept("SELECT max(ID) FROM a1");
    sqlite3_step(top);
    const QByteArray upTo = QByteArray::number(sqlite3_column_int64(top, 0));
    sqlite3_reset(top);
    static const std::string listed
        = "SELECT ID, c1, c2, c3, c6, V12 FROM a1 WHERE c1 BETWEEN ?1 AND ?2 AND c2 = 'A receber' "
          "AND ID <= ?3 ORDER BY c1, ID";
    static const std::string page = std::string("SELECT c3, c13, c6, c4, V12, ID, c2, ID, c1, ID ")
        + kReceivablesWhere + " ORDER BY c1, ID LIMIT 200";
    a16.run(listed.c_str(), { d1, d2, upTo });
#define VX_OTHER " AND c1 NOT GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]' AND c1 NOT BETWEEN ?1 AND ?2)"
    a16.run("SELECT (SELECT count(*) FROM a1 WHERE c2 = 'A receber' AND ID <= ?3 AND c1 < '1900'"
            VX_OTHER " + (SELECT count(*) FROM a1 WHERE c2 = 'A receber' AND ID <= ?3 AND c1 >= "
            "'19:' AND c1 < '2000'" VX_OTHER " + (SELECT count(*) FROM a1 WHERE c2 = 'A receber' "
            "AND ID <= ?3 AND c1 >= '2100'" VX_OTHER,
            { d1, d2, upTo });
#undef VX_OTHER
    a16.run(page.c_str(), { d1, d2, upTo });
}

// The period's orders after that frame: their count and bounds in one statement (the
// window gathers them in slices of the date index, so this is the floor), their first page.
void rawPeriodOrders(Raw &atende, const QDate &first, const QDate &last)
{
    const QByteArray d1 = first.toString(Qt::ISODate).toUtf8();
    const QByteArray d2 = last.toString(Qt::ISODate).toUtf8();
    sqlite3_stmt *bounds = atende.kept(
        "SELECT count(*), min(CAST(CODIGO AS INTEGER)), max(CAST(CODIGO AS INTEGER)) FROM atende "
        "WHERE a2 BETWEEN ?1 AND ?2 AND a2 GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]'");
    sqlite3_bind_text(bounds, 1, d1.constData(), int(d1.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(bounds, 2, d2.constData(), int(d2.size()), SQLITE_TRANSIENT);
    sqlite3_step(bounds);
    const QByteArray low = QByteArray::number(sqlite3_column_int64(bounds, 1));
    const QByteArray high = QByteArray::number(sqlite3_column_int64(bounds, 2));
    sqlite3_reset(bounds);
    static const std::string orders
        = std::string("SELECT CODIGO, a2, a6, a18, a19, moto, ID, CAST(CODIGO AS INTEGER) ")
        + kOrdersWhere + " ORDER BY CAST(CODIGO AS INTEGER) LIMIT 200";
    atende.run(orders.c_str(), { d1, d2, low, high });
}

void BM_OpenCobra_Raw(benchmark::State &state)
{
    Raw a16(u"a16.Mdb"_s), atende(u"atende.Mdb"_s);
    for (auto _ : state) {
        static const std::string page = std::string("SELECT c3, c13, c6, c4, V12, ID, c2, ID ")
            + kReceivablesWhere + " ORDER BY c1, ID LIMIT 200";
        a16.run(page.c_str(), { "2000-01-02", "2000-01-01", "0" });
        sqlite3_stmt *bounds = atende.kept(
            "SELECT count(*), min(CAST(CODIGO AS INTEGER)), max(CAST(CODIGO AS INTEGER)) FROM "
            "atende WHERE a2 BETWEEN '2000-01-02' AND '2000-01-01'");
        sqlite3_step(bounds);
        sqlite3_reset(bounds);
        static const std::string orders = std::string("SELECT CODIGO, a2 ") + kOrdersWhere
            + " ORDER BY CAST(CODIGO AS INTEGER) LIMIT 200";
        atende.run(orders.c_str(), { "2000-01-02", "2000-01-01", "1", "0" });
    }
}
BENCHMARK(BM_OpenCobra_Raw)->Unit(benchmark::kMillisecond);

// A period list to its first frame: the receivables' tab painted, the total and the
// listing the settle takes complete; the orders, on the other tab, are read after it,
// untimed. With `withOrders` the whole list: the first frame, then the orders read and
// their grid painted.
void timePeriodList(benchmark::State &state, const QDate &first, const QDate &last,
                    bool withOrders)
{
    auto w = openWindow<cobra>();
    w->k1->setValue(first.toString(u"dd/MM/yyyy"_s));
    w->k2->setValue(last.toString(u"dd/MM/yyyy"_s));
    for (auto _ : state) {
        w->periodList();
        benchmark::DoNotOptimize(w->Grid1->viewport()->grab());
        benchmark::DoNotOptimize(w->TT->grab());
        if (!withOrders)
            state.PauseTiming();
        // Every slice of the orders' count, to their grid set (each period listed has
        // orders).
        do
            QCoreApplication::processEvents();
        while (w->Grid2->pagedModel()->totalRows() == 0);
        if (withOrders)
            benchmark::DoNotOptimize(w->Grid2->grab());
        else
            state.ResumeTiming();
    }
    state.counters["receivables"] = w->Grid1->pagedModel()->totalRows();
    state.counters["orders"] = w->Grid2->pagedModel()->totalRows();
}

// One month of every client's open receivables.
void BM_PeriodList(benchmark::State &state)
{
    timePeriodList(state, kMonthFirst, kMonthLast, false);
}
BENCHMARK(BM_PeriodList)->Unit(benchmark::kMillisecond);

void BM_PeriodList_Raw(benchmark::State &state)
{
    Raw a16(u"a16.Mdb"_s);
    for (auto _ : state)
        rawPeriodReceivables(a16, kMonthFirst, kMonthLast);
}
BENCHMARK(BM_PeriodList_Raw)->Unit(benchmark::kMillisecond);

void BM_PeriodListWithOrders(benchmark::State &state)
{
    timePeriodList(state, kMonthFirst, kMonthLast, true);
}
BENCHMARK(BM_PeriodListWithOrders)->Unit(benchmark::kMillisecond);

void BM_PeriodListWithOrders_Raw(benchmark::State &state)
{
    Raw a16(u"a16.Mdb"_s), atende(u"atende.Mdb"_s);
    for (auto _ : state) {
        rawPeriodReceivables(a16, kMonthFirst, kMonthLast);
        rawPeriodOrders(atende, kMonthFirst, kMonthLast);
    }
}
BENCHMARK(BM_PeriodListWithOrders_Raw)->Unit(benchmark::kMillisecond);

// A year: what an office lists at its year's end.
void BM_PeriodYear(benchmark::State &state)
{
    timePeriodList(state, QDate(2023, 1, 1), QDate(2023, 12, 31), false);
}
BENCHMARK(BM_PeriodYear)->Unit(benchmark::kMillisecond);

void BM_PeriodYear_Raw(benchmark::State &state)
{
    Raw a16(u"a16.Mdb"_s);
    for (auto _ : state)
        rawPeriodReceivables(a16, QDate(2023, 1, 1), QDate(2023, 12, 31));
}
BENCHMARK(BM_PeriodYear_Raw)->Unit(benchmark::kMillisecond);

void BM_PeriodYearWithOrders(benchmark::State &state)
{
    timePeriodList(state, QDate(2023, 1, 1), QDate(2023, 12, 31), true);
}
BENCHMARK(BM_PeriodYearWithOrders)->Unit(benchmark::kMillisecond);

void BM_PeriodYearWithOrders_Raw(benchmark::State &state)
{
    Raw a16(u"a16.Mdb"_s), atende(u"atende.Mdb"_s);
    for (auto _ : state) {
        rawPeriodReceivables(a16, QDate(2023, 1, 1), QDate(2023, 12, 31));
        rawPeriodOrders(atende, QDate(2023, 1, 1), QDate(2023, 12, 31));
    }
}
BENCHMARK(BM_PeriodYearWithOrders_Raw)->Unit(benchmark::kMillisecond);

// What the lists leave running after their first frame: the orders' count, read a slice
// at a time between events, to the orders' grid set; both grids take the counts made so,
// and no idle count follows.
void BM_PeriodYearIdleCount(benchmark::State &state)
{
    auto w = openWindow<cobra>();
    w->k1->setValue(u"01/01/2023"_s);
    w->k2->setValue(u"31/12/2023"_s);
    double longest = 0;
    double slices = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w->periodList();
        state.ResumeTiming();
        QElapsedTimer slice;
        do {
            slice.start();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            longest = std::max(longest, double(slice.nsecsElapsed()) / 1e6);
            ++slices;
        } while (w->Grid2->pagedModel()->totalRows() == 0 || !w->Grid2->pagedModel()->counted());
    }
    state.counters["longest_slice_ms"] = longest;
    state.counters["slices"] = benchmark::Counter(slices, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PeriodYearIdleCount)->Unit(benchmark::kMillisecond)->Iterations(5);

// The last page of a year's orders, as the end key reads it.
void BM_PeriodYearLastPage(benchmark::State &state)
{
    auto w = openWindow<cobra>();
    w->k1->setValue(u"01/01/2023"_s);
    w->k2->setValue(u"31/12/2023"_s);
    w->SSTab1->setCurrentIndex(1);
    w->periodList();
    PagedModel *orders = w->Grid2->pagedModel();
    const int last = orders->totalRows() - 1;
    for (auto _ : state) {
        state.PauseTiming();
        orders->setQuery(orders->query(), orders->totalRows());
        state.ResumeTiming();
        benchmark::DoNotOptimize(orders->text(last, 0));
    }
}
BENCHMARK(BM_PeriodYearLastPage)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_PeriodYearLastPage_Raw(benchmark::State &state)
{
    Raw atende(u"atende.Mdb"_s);
    static const std::string sql = std::string("SELECT CODIGO, a2, a6, a18, a19, moto, ID ")
        + kOrdersWhere + " ORDER BY CAST(CODIGO AS INTEGER) DESC LIMIT 200";
    sqlite3_stmt *bounds = atende.kept(
        "SELECT min(CAST(CODIGO AS INTEGER)), max(CAST(CODIGO AS INTEGER)) FROM atende WHERE a2 "
        "BETWEEN '2023-01-01' AND '2023-12-31'");
    sqlite3_step(bounds);
    const QByteArray low = QByteArray::number(sqlite3_column_int64(bounds, 0));
    const QByteArray high = QByteArray::number(sqlite3_column_int64(bounds, 1));
    sqlite3_reset(bounds);
    for (auto _ : state)
        atende.run(sql.c_str(), { "2023-01-01", "2023-12-31", low, high });
}
BENCHMARK(BM_PeriodYearLastPage_Raw)->Unit(benchmark::kMillisecond);

// Each save case takes its rows out again, so that every case lists the same receipts.
void dropReceiptsFrom(int first)
{
    Raw reci(u"RECI.Mdb"_s);
    reci.run("DELETE FROM RECI WHERE N >= ?", { QByteArray::number(first) });
}

void BM_ReceiptSave(benchmark::State &state)
{
    int n = 5000000;
    for (auto _ : state) {
        Receipt r;
        r.number = QString::number(++n);
        r.text[u"R2"_s] = u"PAGADOR"_s;
        r.text[u"R4"_s] = u"20/12/2026"_s;
        r.text[u"R9"_s] = u"10,00"_s;
        insertReceipt(r);
    }
    dropReceiptsFrom(5000000);
}
BENCHMARK(BM_ReceiptSave)->Unit(benchmark::kMillisecond);

void BM_ReceiptSave_Raw(benchmark::State &state)
{
    Raw reci(u"RECI.Mdb"_s);
    int n = 8000000;
    for (auto _ : state) {
        const QByteArray code = QByteArray::number(++n);
        reci.exec("BEGIN IMMEDIATE");
        reci.run("SELECT 1 FROM RECI WHERE CODIGO = ?", { code });
        reci.run("INSERT INTO RECI (CODIGO, R2, R4, R9) VALUES (?, 'PAGADOR', '20/12/2026', "
                 "'10,00')",
                 { code });
        reci.exec("COMMIT");
    }
    dropReceiptsFrom(8000000);
}
BENCHMARK(BM_ReceiptSave_Raw)->Unit(benchmark::kMillisecond);

// One letter typed in the client box: the names that begin so, from 1,000,000 clients.
void BM_ClientKeystroke(benchmark::State &state)
{
    auto w = openWindow<cobra>();
    // Keyboard focus goes to a widget of the active window, so the window is made active before
    // the box takes the focus.
    QApplication::setActiveWindow(w.get());
    w->A1->setFocus();
    QTest::keyClicks(w->A1, u"MARIA CLIENTE 12"_s);
    for (auto _ : state) {
        // The one key that is timed. After it the text begins names such as MARIA CLIENTE 1234,
        // since 1234 % 8 is 2; client 123 has another first name.
        QTest::keyClick(w->A1, Qt::Key_3);
        state.PauseTiming();
        QTest::keyClick(w->A1, Qt::Key_Backspace);
        QTest::keyClick(w->A1, Qt::Key_Backspace);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ClientKeystroke)->Unit(benchmark::kMillisecond);

void BM_ClientKeystroke_Raw(benchmark::State &state)
{
    Raw b1(u"B1.Mdb"_s);
    const QByteArray low = u"maria cliente 123"_s.toUtf8();
    // The added bytes sort after any character that could follow the prefix, so the range from low
    // up to high holds every key beginning with it, and the index can be read from one end to the
    // other.
    const QByteArray high = low + "\xf4\x8f\xbf\xbf";
    for (auto _ : state)
        b1.run("SELECT C5 FROM B1 WHERE K5 >= ? AND K5 < ? ORDER BY K5, CODIGO LIMIT 40",
               { low, high });
}
BENCHMARK(BM_ClientKeystroke_Raw)->Unit(benchmark::kMillisecond);

QVector<ListedReceivable> openRows(int count)
{
    // Two months of open receivables: a list as an office settles it.
    BillingSelection s { kMonthFirst.addYears(2), kMonthFirst.addYears(2).addDays(60), QString(),
                         true };
    QVector<ListedReceivable> rows = listReceivables(s).rows;
    rows.resize(std::min<qsizetype>(count, rows.size()));
    return rows;
}

void BM_SettleOne(benchmark::State &state)
{
    const QVector<ListedReceivable> rows = openRows(2000);
    int i = 0;
    for (auto _ : state)
        settleListed(rows.at(i++ % rows.size()), QDate::currentDate());
}
BENCHMARK(BM_SettleOne)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_SettleOne_Raw(benchmark::State &state)
{
    const QVector<ListedReceivable> rows = openRows(4000);
    Raw a16(u"a16.Mdb"_s);
    a16.exec(("ATTACH '" + dataFilePath(u"CA.MDB"_s).toUtf8() + "' AS ca").constData());
    int i = 2000;
    for (auto _ : state) {
        const ListedReceivable &r = rows.at(i++ % rows.size());
        a16.exec("BEGIN IMMEDIATE");
        // The row as it stands, under the lock, then its settle and its credit.
        sqlite3_stmt *row = a16.kept("SELECT c1, c2, c3, c6, V12, codigo FROM a1 WHERE ID = ?");
        sqlite3_bind_int64(row, 1, r.rowId);
        QByteArray code, document;
        if (sqlite3_step(row) == SQLITE_ROW) {
            document = reinterpret_cast<const char *>(sqlite3_column_text(row, 2));
            code = reinterpret_cast<const char *>(sqlite3_column_text(row, 5));
        }
        sqlite3_reset(row);
        a16.run("UPDATE a1 SET c2 = 'Recebida', c15 = '2026-12-26', c16 = '10,00', V16 = 1000 "
                "WHERE codigo = ? AND c2 = 'A receber'",
                { code });
        a16.run("SELECT codigo FROM ca.cada WHERE codigo <> '' AND codigo NOT GLOB '*[^0-9]*' "
                "ORDER BY CAST(codigo AS INTEGER) DESC LIMIT 1");
        a16.run("INSERT INTO ca.cada (codigo, A1, A2, A3, A4, A5, A6, A7) VALUES (?, "
                "'2026-12-26', 'CRÉDITO', ?, '', 1000, 'X', 'Receita Atendimento-Faturamento')",
                { QByteArray::number(9000000 + i), document });
        a16.exec("COMMIT");
    }
}
BENCHMARK(BM_SettleOne_Raw)->Unit(benchmark::kMillisecond)->Iterations(200);

// Lists June 2024 again with the timer paused, marks its first 100 rows and times the settling of
// them together. The fixed three passes use 300 entries, far fewer than the month's 7,800 or so
// open ones, so each pass finds 100 rows to mark.
void BM_Settle100Marked(benchmark::State &state)
{
    auto w = openWindow<cobra>();
    for (auto _ : state) {
        state.PauseTiming();
        w->k1->setValue(kMonthFirst.addYears(1).toString(u"dd/MM/yyyy"_s));
        w->k2->setValue(kMonthLast.addYears(1).toString(u"dd/MM/yyyy"_s));
        w->periodList();
        for (int r = 0; r < 100; ++r)
            w->toggleMark(r);
        state.ResumeTiming();
        w->settleMarked();
    }
}
BENCHMARK(BM_Settle100Marked)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

// Answers every question Yes, so that the settle runs.
class YesMessages : public Messages
{
public:
    // Installs itself for as long as it lives. The destructor takes it out again, so no message is
    // sent to an object that is gone.
    YesMessages() { Messages::install(this); }
    ~YesMessages() override { Messages::install(nullptr); }

protected:
    // Every kind of box gets true at once, without a window, so a benchmark does not stop to wait
    // for a click.
    bool show(QWidget *, Kind, const QString &, const QString &) override { return true; }
    QString ask(QWidget *, const QString &, const QString &, const QString &) override
    {
        return QString();
    }
};

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (const char *rows = std::getenv("VELONIX_BENCH_ROWS"))
        kClients = kReceivables = kReceipts = kOrders = std::atoi(rows);
    QTemporaryDir home;
    qputenv("VELONIX_HOME", home.filePath(u"home"_s).toLocal8Bit());
    // The files are filled by a child process, so that the peak memory printed at the
    // end is the windows' and not that of writing three million rows.
    if (const pid_t child = fork(); child == 0) {
        QCoreApplication filler(argc, argv);
        setUpProgramFolder();
        fill();
        std::fflush(stdout);
        _exit(0);
    } else {
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return 1;
    }
    QApplication app(argc, argv);
    // The offscreen platform says at each window that it cannot pass size hints on.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
        if (!text.contains(u"propagateSizeHints"_s))
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    YesMessages messages;
    return runBenchmarks(argc, argv);
}
