/*
 * Times the appointment windows beside the same reads and writes made through the SQLite C API.
 * main prepares a temporary program folder, fills the AGENDA table and runs the registered cases,
 * in which a window case is mostly followed by its raw counterpart. They share one file through
 * g_path, which has to be set before fillAgenda or a Raw opens it. The cases that save add rows to
 * that file, and they are registered after those that read.
 */
#include "agenda.h"
#include "agenda3.h"
#include "agendabook.h"
#include "agendadates.h"
#include "benchraw.h"
#include "benchwindow.h"
#include "database.h"
#include "maskedbox.h"
#include "messages.h"
#include "pagedquery.h"
#include "programfolder.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

using namespace Qt::StringLiterals;
using namespace velonix;

namespace {

// The default size, replaced in main when VELONIX_BENCH_ROWS is set.
int g_rows = 100000;
std::string g_path;
// Taken once at start-up, so that the filled days and the searched days are counted from the same
// date.
const QDate g_today = QDate::currentDate();
const QDate g_first = g_today.addDays(-1825); // five years back and five ahead

// Appointments spread over ten years around today, straight into the file with the C
// API in one transaction.
void fillAgenda()
{
    // One statement is prepared and then bound, stepped and reset for each row, inside a single
    // transaction; committing row by row would make the fill far slower.
    sqlite3 *db = nullptr;
    sqlite3_open(g_path.c_str(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db,
        "INSERT INTO AGENDA (CODIGO, A1, A2, A3, A4, A5, OB) VALUES (?, ?, ?, ?, 'ABERTA', ?, '')",
        -1, &st, nullptr);
    static const char *groups[] = { "ADMINISTRATIVO", "COMERCIAL", "FINANCEIRO", "OPERACIONAL" };
    static const char *events[] = { "REUNIÃO", "VISITA A CLIENTE", "LIGAÇÃO", "ENTREGA ESPECIAL", "PAGAMENTO" };
    char code[16];
    char time[8];
    for (int i = 1; i <= g_rows; ++i) {
        std::snprintf(code, sizeof code, "%07d", i);
        // 7919 has no common factor with 3650, so the rows spread evenly over the days, about 27 a
        // day at 100,000 rows. Row 1 falls 619 days after g_first. The product is made in 64 bits
        // because it passes the range of int beyond row 271,181.
        const QByteArray day = g_first.addDays((qint64(i) * 7919) % 3650).toString(u"yyyy-MM-dd"_s).toLatin1();
        const int q = i % 96;
        std::snprintf(time, sizeof time, "%02d:%02d", 1 + q / 4, (q % 4) * 15);
        // The code, day and time buffers are reused or destroyed on each pass, so SQLite is told
        // to copy them; the static group and event names are bound without a copy.
        sqlite3_bind_text(st, 1, code, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, day.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, time, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 4, groups[i % 4], -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 5, events[i % 5], -1, SQLITE_STATIC);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    // Collects statistics about the indexes, which SQLite's planner uses for the windows and the
    // raw statements alike.
    sqlite3_exec(db, "ANALYZE", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// The same statements on raw SQLite: the file opened once, each statement prepared,
// stepped to its end and finalised.
struct Raw
{
    // Opens the file named by g_path at that moment, so no Raw may be built before main has set
    // it.
    Raw() { sqlite3_open(g_path.c_str(), &db); }
    ~Raw() { sqlite3_close(db); }
    // Binds the parameters in order from 1 and returns the number of rows, which is 0 for an
    // INSERT. Each column is fetched as text, and the value is kept from the optimiser, so that
    // the cost of reading the row is really paid.
    long long run(const char *sql, std::initializer_list<std::string> params = {})
    {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        int i = 1;
        for (const std::string &p : params)
            sqlite3_bind_text(st, i++, p.c_str(), -1, SQLITE_TRANSIENT);
        long long n = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(st, c));
            ++n;
        }
        sqlite3_finalize(st);
        return n;
    }
    // Open to the callers, so that BM_SaveNew_Raw can begin and commit a transaction around its
    // calls to run.
    sqlite3 *db = nullptr;
};

// The form in which A1 is stored. Year first with fixed widths, it sorts as text in date order,
// which BETWEEN relies on.
std::string iso(const QDate &d)
{
    return d.toString(u"yyyy-MM-dd"_s).toStdString();
}

// The day grid's first screen and count, as the paged grid reads them.
void rawDay(Raw &raw, const QDate &day)
{
    raw.run("SELECT count(*) FROM AGENDA WHERE A1 = ?", { iso(day) });
    raw.run("SELECT A2, A4, A5, CODIGO FROM AGENDA WHERE A1 = ? ORDER BY A2, ID LIMIT 200", { iso(day) });
}

// The three look-ahead lists as the window reads them: each list's count, for its
// header and as the grid's total, then its first screen.
void rawTigri(Raw &raw)
{
    // Tomorrow and the day after are listed one by one, and days 3 to 30 as a single range. On 1
    // June that means 2 June, 3 June, and then 4 June to 1 July.
    const std::string d1 = iso(g_today.addDays(1));
    const std::string d2 = iso(g_today.addDays(2));
    for (const std::string &day : { d1, d2 }) {
        raw.run("SELECT count(*) FROM AGENDA WHERE A1 = ?", { day });
        raw.run("SELECT '=> ' || A2 || ' - ' || A5 FROM AGENDA WHERE A1 = ? ORDER BY A2, ID LIMIT 200", { day });
    }
    const std::string first = iso(g_today.addDays(3));
    const std::string last = iso(g_today.addDays(30));
    raw.run("SELECT count(*) FROM AGENDA WHERE A1 BETWEEN ? AND ?", { first, last });
    // The range list shows the day instead of the time, turned round from its stored form:
    // 2026-12-05 becomes 05/12/2026.
    raw.run("SELECT '=> ' || substr(A1, 9, 2) || '/' || substr(A1, 6, 2) || '/' || substr(A1, 1, 4) "
            "|| ' - ' || A5 FROM AGENDA WHERE A1 BETWEEN ? AND ? ORDER BY A1, A2, ID LIMIT 200",
        { first, last });
}

// The event pass finishes the opening here, so that its work does not fall into the first timed
// pass of the caller.
std::unique_ptr<AGENDA> openAgenda()
{
    auto w = std::make_unique<AGENDA>();
    w->show();
    QCoreApplication::processEvents();
    return w;
}

void BM_OpenAndNew(benchmark::State &state)
{
    timeWindowOpenings(state, [] { return std::make_unique<AGENDA>(); },
                       [](AGENDA &w) { w.newEntry(); });
}
BENCHMARK(BM_OpenAndNew)->Unit(benchmark::kMillisecond);

void BM_OpenBuild(benchmark::State &state)
{
    timeWindowBuilds(state, [] { return std::make_unique<AGENDA>(); });
}
BENCHMARK(BM_OpenBuild)->Unit(benchmark::kMillisecond);

// The look-ahead lists are read twice, for the opening and again for New, while the day grid is
// read once.
void BM_OpenAndNew_Raw(benchmark::State &state)
{
    Raw raw;
    for (auto _ : state) {
        raw.run("SELECT n FROM AGENDA_TOTAL LIMIT 1");
        rawDay(raw, g_today);
        rawTigri(raw);
        raw.run("SELECT n FROM AGENDA_TOTAL LIMIT 1"); // New
        rawTigri(raw);
    }
}
BENCHMARK(BM_OpenAndNew_Raw)->Unit(benchmark::kMillisecond);

void BM_Tigri(benchmark::State &state)
{
    std::unique_ptr<AGENDA> w = openAgenda();
    for (auto _ : state)
        w->tigri();
}
BENCHMARK(BM_Tigri)->Unit(benchmark::kMillisecond);

void BM_Tigri_Raw(benchmark::State &state)
{
    Raw raw;
    for (auto _ : state)
        rawTigri(raw);
}
BENCHMARK(BM_Tigri_Raw)->Unit(benchmark::kMillisecond);

// One year with both ends included: stepping back a day keeps the same date next year out. A year
// is a tenth of the filled span, so about 10,000 of 100,000 appointments match.
void BM_YearSearch(benchmark::State &state)
{
    AGENDA3 w;
    w.show();
    setBoxDay(w.A1, g_today);
    setBoxDay(w.A2, g_today.addYears(1).addDays(-1));
    for (auto _ : state) {
        w.periodSearch();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_YearSearch)->Unit(benchmark::kMillisecond);

// The list is ordered by time and then ID, not by day, so the whole year must be considered before
// the first 200 rows are known.
void BM_YearSearch_Raw(benchmark::State &state)
{
    Raw raw;
    const std::string a = iso(g_today);
    const std::string b = iso(g_today.addYears(1).addDays(-1));
    for (auto _ : state) {
        raw.run("SELECT count(*) FROM AGENDA WHERE A1 BETWEEN ? AND ?", { a, b });
        raw.run("SELECT '=> ' || A1 || ' - ' || A2 || ' - ' || A5 FROM AGENDA WHERE A1 BETWEEN ? AND ? "
                "ORDER BY A2, ID LIMIT 200",
            { a, b });
    }
}
BENCHMARK(BM_YearSearch_Raw)->Unit(benchmark::kMillisecond);

void BM_VerTodos(benchmark::State &state)
{
    std::unique_ptr<AGENDA> w = openAgenda();
    for (auto _ : state) {
        w->showAll();
        QCoreApplication::processEvents(); // the first screen painted
    }
}
BENCHMARK(BM_VerTodos)->Unit(benchmark::kMillisecond);

// There is no day filter, so the count covers the whole table, while the list stops at its first
// 200 rows.
void BM_VerTodos_Raw(benchmark::State &state)
{
    Raw raw;
    for (auto _ : state) {
        raw.run("SELECT count(*) FROM AGENDA");
        raw.run("SELECT A2, A4, A5, CODIGO FROM AGENDA ORDER BY A2, ID LIMIT 200");
    }
}
BENCHMARK(BM_VerTodos_Raw)->Unit(benchmark::kMillisecond);

void BM_NextPrevious(benchmark::State &state)
{
    std::unique_ptr<AGENDA> w = openAgenda();
    // From the middle of the book.
    w->CODIGO->setText(u"%1"_s.arg(g_rows / 2, 7, 10, QLatin1Char('0')));
    // One step forward and one back, so each pass starts from the same code: with 100,000 rows,
    // 0050000 to 0050001 and back.
    for (auto _ : state) {
        w->goNext();
        w->goPrevious();
    }
}
BENCHMARK(BM_NextPrevious)->Unit(benchmark::kMicrosecond);

// Each query reads two rows, the current appointment and its neighbour: 50000 and 50001 going up,
// then 50001 and 50000 going down. The numbers are bound as text, but the CAST gives its side
// integer affinity, so SQLite converts them before comparing.
void BM_NextPrevious_Raw(benchmark::State &state)
{
    Raw raw;
    const std::string n = std::to_string(g_rows / 2);
    const std::string n1 = std::to_string(g_rows / 2 + 1);
    for (auto _ : state) {
        raw.run("SELECT ID, CODIGO, A1, A2, A3, A4, A5, OB FROM AGENDA WHERE CAST(CODIGO AS INTEGER) >= ? "
                "ORDER BY CAST(CODIGO AS INTEGER) LIMIT 2",
            { n });
        raw.run("SELECT ID, CODIGO, A1, A2, A3, A4, A5, OB FROM AGENDA WHERE CAST(CODIGO AS INTEGER) <= ? "
                "ORDER BY CAST(CODIGO AS INTEGER) DESC LIMIT 2",
            { n1 });
    }
}
BENCHMARK(BM_NextPrevious_Raw)->Unit(benchmark::kMicrosecond);

// A new appointment of another day saved (the success box answered by the script); the
// window then clears itself, as every save does.
void BM_SaveNew(benchmark::State &state)
{
    // The fields are filled again on each pass, with the timer paused, because a save clears them.
    // Forty days ahead lies beyond the 30 days of the look-ahead lists, so the saved rows do not
    // lengthen what the refresh reads.
    std::unique_ptr<AGENDA> w = openAgenda();
    for (auto _ : state) {
        state.PauseTiming();
        w->A5->setEditText(u"REUNIÃO"_s);
        w->A2->setEditText(u"09:00"_s);
        setBoxDay(w->A1, g_today.addDays(40));
        state.ResumeTiming();
        w->save();
    }
}
BENCHMARK(BM_SaveNew)->Unit(benchmark::kMillisecond);

// The write alone, without the window's refresh that follows it.
void BM_SaveNewWrite(benchmark::State &state)
{
    // The entry is built once and saved unchanged in every pass; a new AgendaBook is made each
    // time, so its construction is part of the figure.
    AgendaEntry e;
    e.A1 = g_today.addDays(40);
    e.A2 = u"09:00"_s;
    e.A4 = u"ABERTA"_s;
    e.A5 = u"REUNIÃO"_s;
    for (auto _ : state)
        benchmark::DoNotOptimize(AgendaBook().save(e, std::nullopt));
}
BENCHMARK(BM_SaveNewWrite)->Unit(benchmark::kMillisecond);

// The highest numeric code is looked up for its cost, but the inserted code is an X and a random
// number. The letter keeps these rows out of the digits-only look-up, so its answer stays the same
// from pass to pass.
void BM_SaveNew_Raw(benchmark::State &state)
{
    Raw raw;
    for (auto _ : state) {
        sqlite3_exec(raw.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        raw.run("SELECT CODIGO FROM AGENDA WHERE CODIGO <> '' AND CODIGO NOT GLOB '*[^0-9]*' "
                "ORDER BY CAST(CODIGO AS INTEGER) DESC LIMIT 1");
        raw.run("INSERT INTO AGENDA (CODIGO, A1, A2, A3, A4, A5, OB) "
                "VALUES ('X' || random(), ?, '09:00', '', 'ABERTA', 'REUNIÃO', '')",
            { iso(g_today.addDays(40)) });
        sqlite3_exec(raw.db, "COMMIT", nullptr, nullptr, nullptr);
    }
}
BENCHMARK(BM_SaveNew_Raw)->Unit(benchmark::kMillisecond);

} // namespace

// The environment is set before the objects that read it, and g_path is taken before the fill.
// fillAgenda inserts into a table it does not create, so setUpProgramFolder has to run first.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (const char *rows = std::getenv("VELONIX_BENCH_ROWS"))
        g_rows = std::atoi(rows);
    QApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("VELONIX_HOME", home.filePath(u"home"_s).toLocal8Bit());
    setUpProgramFolder();
    g_path = dataFilePath(u"AGENDA.Mdb"_s).toStdString();
    fillAgenda();
    std::printf("appointments: %d\n", g_rows);
    ScriptedMessages messages;
    return runBenchmarks(argc, argv);
}
