// The cash book at 1,000,000 entries (VELONIX_BENCH_ROWS for another size): opening CAIXA,
// "Iniciar", a save, a month's period listing and "> Ver todos" to their first frame, and
// the count each listing leaves running after it (the month's also after an entry recorded
// late for one of its days), each beside the same work on raw SQLite
// (one kept connection, statements prepared once).

#include "benchraw.h"
#include "benchwindow.h"
#include "caixa.h"
#include "cashentry.h"
#include "database.h"
#include "flexgrid.h"
#include "ledgerwidgets.h"
#include "maskedbox.h"
#include "messages.h"
#include "pagedquery.h"
#include "programfolder.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>
#include <random>

using namespace Qt::StringLiterals;
using namespace velonix;

namespace {

// Set once in main() from VELONIX_BENCH_ROWS, before fillCash() reads it. Text that is no number
// gives 0 through atoi; the fill loop then never runs, so the division by this count is not
// reached either.
int g_entries = 1000000;
const QDate firstDay(2019, 1, 1);
constexpr int days = 7 * 365;
// The middle of the book: 2555 / 2 = 1277 days after 2019-01-01 is 2022-07-01. monthStart is then
// 2022-06-01 and monthEnd 2022-07-01, so the "month" is 31 days with both ends counted. These
// strings live as long as the program, which is why statements can bind them as SQLITE_STATIC.
const QDate shownDay = firstDay.addDays(days / 2);
const std::string monthStart = shownDay.addDays(-30).toString(Qt::ISODate).toStdString();
const std::string monthEnd = shownDay.toString(Qt::ISODate).toStdString();

std::string cashPath() { return dataFilePath(cashFileName()).toStdString(); }

// The raw twins' connection to CA.MDB, opened once as the program keeps its own.
RawDb &rawCash()
{
    // Opened at the first call and not at program start, so no connection exists before main() has
    // set the home folder and filled the file. Callers prepare and finalize their own statements
    // on it.
    static RawDb db(cashPath());
    return db;
}

// Entries over seven years, written straight through the C API in one transaction.
void fillCash()
{
    RawDb db(cashPath());
    // A negative size is in KiB, so about 50 MB. The setting belongs to this connection alone and
    // does not reach the one rawCash() keeps for the measurements.
    db.exec("PRAGMA cache_size = -50000");
    db.exec("BEGIN");
    sqlite3_stmt *insert = db.prepare(
        "INSERT INTO cada (codigo, A1, A2, A3, A4, A5, A6, A7) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    // The fixed seed gives the same kinds, amounts and groups on each run, so that runs of the
    // same size can be compared.
    std::mt19937 random(7);
    const char *groups[] = { "Combustível", "Receita entrega/coleta", "Aluguel", "Salários",
        "Manutenção", "Receita Atendimento-Faturamento", "Impostos", "Diversos" };
    for (int i = 1; i <= g_entries; ++i) {
        char code[16];
        std::snprintf(code, sizeof code, "%07d", i);
        // Days rise with the codes, about 391 entries to a day at full size, so a month fills one
        // unbroken run of codes: 2022-06-01 to 2022-07-01 holds 488063 to 500195. The product is
        // widened first, because 1,000,000 * 2555 does not fit in a 32-bit int.
        const std::string day
            = firstDay.addDays(qint64(i) * days / g_entries).toString(Qt::ISODate).toStdString();
        const bool credit = random() % 3 != 0;
        // Copied by SQLite (TRANSIENT), as the buffer is local to this pass of the loop; the
        // literals below can stay STATIC.
        sqlite3_bind_text(insert, 1, code, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, day.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, credit ? "CRÉDITO" : "DÉBITO", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 4, code, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 5, "Dinheiro", -1, SQLITE_STATIC);
        // Whole cents, from 100 to 50099, that is 1,00 to 500,99.
        sqlite3_bind_int64(insert, 6, qint64(random() % 50000) + 100);
        sqlite3_bind_text(insert, 7, "Entrega avulsa", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 8, groups[random() % 8], -1, SQLITE_STATIC);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    db.exec("COMMIT");
}

long long largestId()
{
    // On an empty table max() gives NULL, which reads here as 0.
    sqlite3_stmt *s = rawCash().prepare("SELECT max(ID) FROM cada");
    sqlite3_step(s);
    const long long id = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return id;
}

// A case that adds entries takes them out again, so that every later case lists the
// same rows.
void removeAddedSince(long long id)
{
    // Relies on added rows getting an ID above the largest one noted before. Take that ID before
    // the first insert, or the added rows stay in the book for later cases.
    sqlite3_stmt *s = rawCash().prepare("DELETE FROM cada WHERE ID > ?");
    sqlite3_bind_int64(s, 1, id);
    sqlite3_step(s);
    sqlite3_finalize(s);
}

std::unique_ptr<CAIXA> openWindow()
{
    auto w = std::make_unique<CAIXA>();
    w->show();
    // Handles the events that showing the window posts, so that they do not fall into the first
    // timed pass.
    QCoreApplication::processEvents();
    return w;
}

void BM_OpenWindow(benchmark::State &state)
{
    timeWindowOpenings(state, [] { return std::make_unique<CAIXA>(); });
}
BENCHMARK(BM_OpenWindow)->Unit(benchmark::kMillisecond);

// What the opening reads: the two lists.
void BM_OpenWindow_Raw(benchmark::State &state)
{
    RawDb types(dataFilePath(u"BB6.Mdb"_s).toStdString());
    RawDb groups(dataFilePath(u"CB6.Mdb"_s).toStdString());
    sqlite3_stmt *a = types.prepare("SELECT A1 FROM A1 GROUP BY A1 ORDER BY A1");
    sqlite3_stmt *b = groups.prepare("SELECT A1 FROM A1 GROUP BY A1 ORDER BY A1");
    for (auto _ : state) {
        RawDb::drain(a);
        RawDb::drain(b);
    }
    sqlite3_finalize(a);
    sqlite3_finalize(b);
}
BENCHMARK(BM_OpenWindow_Raw)->Unit(benchmark::kMillisecond);

void BM_Iniciar(benchmark::State &state)
{
    std::unique_ptr<CAIXA> w = openWindow();
    setDay(w->A1, shownDay);
    for (auto _ : state) {
        w->startDay();
        // repaint() paints at once, where update() would only post an event and leave the painting
        // outside the measured time.
        w->Grid1->repaint();
    }
    state.counters["rows"] = w->Grid1->rows() - 1;
}
BENCHMARK(BM_Iniciar)->Unit(benchmark::kMillisecond);

void BM_Iniciar_Raw(benchmark::State &state)
{
    // The balance brought forward covers the days up to the one before the day shown, here
    // 2022-06-30. It is summed from the day totals, not from the entries.
    const std::string before = shownDay.addDays(-1).toString(Qt::ISODate).toStdString();
    sqlite3_stmt *sum = rawCash().prepare(
        "SELECT sum(DE), sum(CR) FROM cada_day WHERE A1 BETWEEN '1980-01-01' AND ?");
    sqlite3_bind_text(sum, 1, before.c_str(), -1, SQLITE_STATIC);
    sqlite3_stmt *rows = rawCash().prepare(
        "SELECT ID, codigo, A1, A2, A3, A4, A5, A6, A7 FROM cada WHERE A1 = ? AND A2 IN "
        "('DÉBITO', 'CRÉDITO') ORDER BY CAST(codigo AS INTEGER), ID");
    // monthEnd is shownDay in ISO form, so this is the day the window case starts.
    sqlite3_bind_text(rows, 1, monthEnd.c_str(), -1, SQLITE_STATIC);
    for (auto _ : state) {
        RawDb::drain(sum);
        RawDb::drain(rows);
    }
    sqlite3_finalize(sum);
    sqlite3_finalize(rows);
}
BENCHMARK(BM_Iniciar_Raw)->Unit(benchmark::kMillisecond);

void BM_Save(benchmark::State &state)
{
    const long long before = largestId();
    {
        // The inner block destroys the window before its entries are deleted below. The deletion
        // comes after the timed loop and is not measured.
        std::unique_ptr<CAIXA> w = openWindow();
        setDay(w->A1, shownDay);
        w->startDay();
        for (auto _ : state) {
            w->A6->setEditText(u"Gasolina"_s);
            w->A5->setValue(u"45,90"_s);
            w->save();
        }
    }
    removeAddedSince(before);
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

void BM_Save_Raw(benchmark::State &state)
{
    const long long before = largestId();
    RawDb &db = rawCash();
    // IMMEDIATE takes the write lock before the highest code is read, so no other writer can take
    // the same next code between the read and the insert.
    sqlite3_stmt *begin = db.prepare("BEGIN IMMEDIATE");
    sqlite3_stmt *commit = db.prepare("COMMIT");
    // Codes are compared as numbers, since as text "9999999" would sort above "10000000". The GLOB
    // leaves out codes with anything but digits.
    sqlite3_stmt *max = db.prepare("SELECT codigo FROM cada WHERE codigo <> '' AND codigo NOT GLOB "
                                   "'*[^0-9]*' ORDER BY CAST(codigo AS INTEGER) DESC LIMIT 1");
    sqlite3_stmt *insert = db.prepare("INSERT INTO cada (codigo, A1, A2, A3, A4, A5, A6, A7) "
                                      "VALUES (?, ?, 'DÉBITO', '', '', 4590, 'Gasolina', '')");
    for (auto _ : state) {
        sqlite3_step(begin);
        sqlite3_reset(begin);
        sqlite3_step(max);
        // SQLite converts the text to a number: "1000000" reads as 1000000 and the next code is
        // 1000001. It must be read before the reset, which ends the row.
        const long long next = sqlite3_column_int64(max, 0) + 1;
        sqlite3_reset(max);
        char code[24];
        std::snprintf(code, sizeof code, "%07lld", next);
        sqlite3_bind_text(insert, 1, code, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, monthEnd.c_str(), -1, SQLITE_STATIC);
        sqlite3_step(insert);
        sqlite3_reset(insert);
        // The commit is part of each pass, so its cost counts in every save.
        sqlite3_step(commit);
        sqlite3_reset(commit);
    }
    for (sqlite3_stmt *s : { begin, commit, max, insert })
        sqlite3_finalize(s);
    removeAddedSince(before);
}
BENCHMARK(BM_Save_Raw)->Unit(benchmark::kMillisecond);

// A listing as the user sees it: the grid's first screen painted. The count goes on
// afterwards while idle, timed by the *Count cases.
PagedModel *listAndPaint(CAIXA &w, CashListing kind)
{
    w.list(kind);
    // Paints the cells now, inside the caller's timing.
    w.Grid2->viewport()->repaint();
    return w.Grid2->pagedModel();
}

std::unique_ptr<CAIXA> periodWindow()
{
    std::unique_ptr<CAIXA> w = openWindow();
    // Chosen before any listing, because repaint() does nothing on a widget that is not visible.
    // The two dates match monthStart and monthEnd, which the raw cases bind.
    w->SSTab1->setCurrentIndex(1);
    setDay(w->k1, shownDay.addDays(-30));
    setDay(w->k2, shownDay);
    return w;
}

// What a listing reads before its first frame: the highest row identity, for a period the
// span of its codes, the totals (from the day totals) and the first page. No count: the
// list counts later.
struct RawListing
{
    // `where` and `order` are pasted into the SQL; a period adds the span statement and dates. For
    // a period without entries the span gives 1 and 0, a range that holds no code.
    RawListing(const char *where, const char *order, bool period)
    {
        RawDb &db = rawCash();
        top = db.prepare("SELECT max(ID) FROM cada");
        if (period)
            span = db.prepare("SELECT coalesce(min(N), 1), coalesce(max(N), 0) FROM cada WHERE A1 "
                              "BETWEEN ? AND ?");
        sums = db.prepare(period ? "SELECT sum(DE), sum(CR) FROM cada_day WHERE A1 BETWEEN ? AND ?"
                                 : "SELECT sum(DE), sum(CR) FROM cada_day");
        // :top keeps the page and the count to rows that existed when bound() ran. The unary plus
        // keeps SQLite from using an index on ID for this test, leaving the choice to the other
        // conditions and the order.
        const std::string from = std::string(" FROM cada WHERE ") + where + " AND +ID <= :top";
        page = db.prepare(("SELECT A1, A2, A3, A4, A6, A7, A5, codigo, ID" + from + " ORDER BY "
                              + order + " LIMIT 200")
                              .c_str());
        count = db.prepare(("SELECT count(*)" + from).c_str());
        if (period) {
            // The dates are parameters 1 and 2 in all four statements, whether written ? or ?1 and
            // ?2.
            for (sqlite3_stmt *s : { span, sums, page, count }) {
                sqlite3_bind_text(s, 1, monthStart.c_str(), -1, SQLITE_STATIC);
                sqlite3_bind_text(s, 2, monthEnd.c_str(), -1, SQLITE_STATIC);
            }
        }
    }
    ~RawListing()
    {
        // span is null when the listing has no period; sqlite3_finalize() accepts null and does
        // nothing.
        for (sqlite3_stmt *s : { top, span, sums, page, count })
            sqlite3_finalize(s);
    }
    // Must run before page or count is stepped: an unbound :top is NULL, and a comparison with
    // NULL matches no row. Bindings outlast a reset, so one call serves any number of countAll()
    // passes.
    long long bound()
    {
        sqlite3_step(top);
        const long long id = sqlite3_column_int64(top, 0);
        sqlite3_reset(top);
        // Found by name, as its number depends on `where`: 5 after the ?3 and ?4 of kMonthWhere, 1
        // when `where` has no parameters.
        for (sqlite3_stmt *s : { page, count })
            sqlite3_bind_int64(s, sqlite3_bind_parameter_index(s, ":top"), id);
        if (span) {
            sqlite3_step(span);
            for (sqlite3_stmt *s : { page, count }) {
                sqlite3_bind_int64(s, 3, sqlite3_column_int64(span, 0));
                sqlite3_bind_int64(s, 4, sqlite3_column_int64(span, 1));
            }
            sqlite3_reset(span);
        }
        return id;
    }
    void firstFrame()
    {
        // Repeated for each frame, so that reading the bounds is part of the measured time.
        bound();
        RawDb::drain(sums);
        RawDb::drain(page);
    }
    void countAll() { RawDb::drain(count); }

    sqlite3_stmt *top = nullptr;
    sqlite3_stmt *span = nullptr;
    sqlite3_stmt *sums = nullptr;
    sqlite3_stmt *page = nullptr;
    sqlite3_stmt *count = nullptr;
};

// The month in code order, walked along the code index between the month's codes.
const char *kMonthWhere
    = "N >= ?3 AND N <= ?4 AND +A1 BETWEEN ?1 AND ?2 AND A2 IN ('DÉBITO', 'CRÉDITO')";

void BM_MonthListing(benchmark::State &state)
{
    std::unique_ptr<CAIXA> w = periodWindow();
    for (auto _ : state)
        listAndPaint(*w, CashListing::Period);
    state.counters["rows"] = w->Grid2->pagedModel()->totalRows();
}
BENCHMARK(BM_MonthListing)->Unit(benchmark::kMillisecond);

void BM_MonthListing_Raw(benchmark::State &state)
{
    RawListing raw(kMonthWhere, "N, ID", true);
    for (auto _ : state)
        raw.firstFrame();
}
BENCHMARK(BM_MonthListing_Raw)->Unit(benchmark::kMillisecond);

void BM_MonthListingCount(benchmark::State &state)
{
    std::unique_ptr<CAIXA> w = periodWindow();
    timeIdleCounts(state, [&] { return listAndPaint(*w, CashListing::Period); });
}
BENCHMARK(BM_MonthListingCount)->Unit(benchmark::kMillisecond);

void BM_MonthListingCount_Raw(benchmark::State &state)
{
    RawListing raw(kMonthWhere, "N, ID", true);
    // Called once outside the loop, so that only the count is timed.
    raw.bound();
    for (auto _ : state)
        raw.countAll();
}
BENCHMARK(BM_MonthListingCount_Raw)->Unit(benchmark::kMillisecond);

// The same month after one entry was recorded late for one of its days: its code lies
// past every other, so the month's codes spread over the rest of the book.
void postLateEntry()
{
    // With this entry the month's codes run from 488063 to 9999999 instead of ending at 500195, so
    // about half a million entries of later days lie between them.
    sqlite3_stmt *s = rawCash().prepare("INSERT INTO cada (codigo, A1, A2, A5) VALUES ("
                                        "'9999999', ?, 'DÉBITO', 100)");
    sqlite3_bind_text(s, 1, monthStart.c_str(), -1, SQLITE_STATIC);
    sqlite3_step(s);
    sqlite3_finalize(s);
}

void BM_MonthLateCount(benchmark::State &state)
{
    // Noted before the late entry goes in, so that the clean-up removes that entry too.
    const long long before = largestId();
    postLateEntry();
    {
        std::unique_ptr<CAIXA> w = periodWindow();
        timeIdleCounts(state, [&] { return listAndPaint(*w, CashListing::Period); });
    }
    removeAddedSince(before);
}
BENCHMARK(BM_MonthLateCount)->Unit(benchmark::kMillisecond);

void BM_MonthLateCount_Raw(benchmark::State &state)
{
    const long long before = largestId();
    postLateEntry();
    {
        RawListing raw("A1 BETWEEN ?1 AND ?2 AND A2 IN ('DÉBITO', 'CRÉDITO')", "N, ID", true);
        raw.bound();
        for (auto _ : state)
            raw.countAll();
    }
    removeAddedSince(before);
}
BENCHMARK(BM_MonthLateCount_Raw)->Unit(benchmark::kMillisecond);

void BM_VerTodos(benchmark::State &state)
{
    std::unique_ptr<CAIXA> w = periodWindow();
    for (auto _ : state)
        listAndPaint(*w, CashListing::All);
    state.counters["rows"] = w->Grid2->pagedModel()->totalRows();
}
BENCHMARK(BM_VerTodos)->Unit(benchmark::kMillisecond);

void BM_VerTodos_Raw(benchmark::State &state)
{
    // The condition "1" holds for every row, and without a period the day totals are summed over
    // the whole book. ID settles the order among equal codes.
    RawListing raw("1", "N, ID", false);
    for (auto _ : state)
        raw.firstFrame();
}
BENCHMARK(BM_VerTodos_Raw)->Unit(benchmark::kMillisecond);

void BM_VerTodosCount(benchmark::State &state)
{
    std::unique_ptr<CAIXA> w = periodWindow();
    timeIdleCounts(state, [&] { return listAndPaint(*w, CashListing::All); });
}
BENCHMARK(BM_VerTodosCount)->Unit(benchmark::kMillisecond);

void BM_VerTodosCount_Raw(benchmark::State &state)
{
    RawListing raw("1", "N, ID", false);
    raw.bound();
    for (auto _ : state)
        raw.countAll();
}
BENCHMARK(BM_VerTodosCount_Raw)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Has to be set before QApplication is built, which picks its platform then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (const char *rows = std::getenv("VELONIX_BENCH_ROWS"))
        g_entries = std::atoi(rows);
    QApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("VELONIX_HOME", home.filePath(u"home"_s).toLocal8Bit());
    // Comes after VELONIX_HOME is set and before the fill, which inserts into the table cada
    // without creating it.
    setUpProgramFolder();
    fillCash();
    std::printf("cash entries: %d\n", g_entries);
    // Declared here so that it lives until the last case has run.
    ScriptedMessages messages;
    return runBenchmarks(argc, argv);
}
