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
// API in one transaction. No ANALYZE: an office's file has no statistics either, so the
// plans timed here are the ones the program gets.
void fillAgenda()
{
    static const char *groups[] = { "ADMINISTRATIVO", "COMERCIAL", "FINANCEIRO", "OPERACIONAL" };
    static const char *events[] = { "REUNIÃO", "VISITA A CLIENTE", "LIGAÇÃO", "ENTREGA ESPECIAL", "PAGAMENTO" };
    benchfill::fill(g_path,
        "INSERT INTO AGENDA (CODIGO, A1, A2, A3, A4, A5, OB) VALUES (?, ?, ?, ?, 'ABERTA', ?, '')", g_rows,
        [](sqlite3_stmt *st, int i) {
            const int q = i % 96;
            char time[8];
            std::snprintf(time, sizeof time, "%02d:%02d", 1 + q / 4, (q % 4) * 15);
            benchfill::text(st, 1, benchfill::code(i, 7));
            benchfill::text(st, 2,
                g_first.addDays((qint64(i) * 7919) % 3650).toString(u"yyyy-MM-dd"_s).toStdString());
            benchfill::text(st, 3, time);
            sqlite3_bind_text(st, 4, groups[i % 4], -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 5, events[i % 5], -1, SQLITE_STATIC);
        });
}

// The form in which A1 is stored. Year first with fixed widths, it sorts as text in date order,
// which BETWEEN relies on.
std::string iso(const QDate &d)
{
    return d.toString(u"yyyy-MM-dd"_s).toStdString();
}

// A statement of the raw twin, prepared once on the twin's kept connection.
struct Stmt
{
    Stmt(RawDb &db, const char *sql) : st(db.prepare(sql)) { }
    ~Stmt() { sqlite3_finalize(st); }
    Stmt(const Stmt &) = delete;
    Stmt &operator=(const Stmt &) = delete;
    int run(std::initializer_list<std::string> texts = {})
    {
        int i = 1;
        for (const std::string &t : texts)
            benchfill::text(st, i++, t);
        return RawDb::drain(st);
    }
    int runInts(std::initializer_list<long long> values)
    {
        int i = 1;
        for (long long v : values)
            sqlite3_bind_int64(st, i++, v);
        return RawDb::drain(st);
    }
    sqlite3_stmt *st;
};

// The raw side of the window's reads, each statement the window runs, on one connection
// per file kept for the whole case.
struct RawAgenda
{
    RawDb db { g_path };
    RawDb positions { dataFilePath(u"AGE1.mdb"_s).toStdString() };
    RawDb groups { dataFilePath(u"AGE2.mdb"_s).toStdString() };
    RawDb events { dataFilePath(u"AGE3.mdb"_s).toStdString() };
    Stmt hasIndex { db, "SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = 'AGENDA_A2_A1'" };
    Stmt total { db, "SELECT n FROM AGENDA_TOTAL LIMIT 1" };
    Stmt positionList { positions, "SELECT AGE FROM AGE ORDER BY AGE, rowid" };
    Stmt groupList { groups, "SELECT AGE FROM AGE ORDER BY AGE, rowid" };
    Stmt eventList { events, "SELECT AGE FROM AGE ORDER BY AGE, rowid" };
    Stmt dayPage { db, "SELECT A2, A4, A5, CODIGO, A2, ID FROM AGENDA WHERE A1 = ? ORDER BY A2, ID LIMIT 200" };
    Stmt dayCount { db, "SELECT count(*) FROM AGENDA WHERE A1 = ?" };
    Stmt aheadPage { db, "SELECT '=> ' || A2 || ' - ' || A5, A2, ID FROM AGENDA WHERE A1 = ? ORDER BY A2, ID "
                         "LIMIT 200" };
    Stmt rangeCount { db, "SELECT count(*) FROM AGENDA WHERE A1 BETWEEN ? AND ?" };
    Stmt rangePage { db, "SELECT '=> ' || substr(A1, 9, 2) || '/' || substr(A1, 6, 2) || '/' || substr(A1, 1, 4) "
                         "|| ' - ' || A5, A1, A2, ID FROM AGENDA WHERE A1 BETWEEN ? AND ? ORDER BY A1, A2, ID "
                         "LIMIT 200" };

    // The three look-ahead lists: each list's count, for its header and as its total, then
    // its first screen.
    void tigri()
    {
        for (int ahead : { 1, 2 }) {
            const std::string day = iso(g_today.addDays(ahead));
            dayCount.run({ day });
            aheadPage.run({ day });
        }
        const std::string first = iso(g_today.addDays(3));
        const std::string last = iso(g_today.addDays(30));
        rangeCount.run({ first, last });
        rangePage.run({ first, last });
    }
};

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

// The opening's reads: the index check, the count, the three pick lists, today's first
// screen (its rows are counted later, while idle), the look-ahead lists; then New: the
// count and the look-ahead lists again.
void BM_OpenAndNew_Raw(benchmark::State &state)
{
    RawAgenda raw;
    for (auto _ : state) {
        raw.hasIndex.run();
        raw.total.run();
        raw.positionList.run();
        raw.groupList.run();
        raw.eventList.run();
        raw.dayPage.run({ iso(g_today) });
        raw.tigri();
        raw.total.run();
        raw.tigri();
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
    RawAgenda raw;
    for (auto _ : state)
        raw.tigri();
}
BENCHMARK(BM_Tigri_Raw)->Unit(benchmark::kMillisecond);

// A year from today, the group box empty.
std::unique_ptr<AGENDA3> yearSearchWindow()
{
    auto w = std::make_unique<AGENDA3>();
    w->show();
    setBoxDay(w->A1, g_today);
    setBoxDay(w->A2, g_today.addYears(1).addDays(-1));
    QCoreApplication::processEvents();
    return w;
}

// Leaving DT.FINAL: the search up to its first screen painted.
void BM_YearSearch(benchmark::State &state)
{
    std::unique_ptr<AGENDA3> w = yearSearchWindow();
    for (auto _ : state) {
        w->periodSearch();
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = w->nr->text().toDouble();
}
BENCHMARK(BM_YearSearch)->Unit(benchmark::kMillisecond);

// What the search leaves running once its first screen is up (nothing, once the count
// TOTAL shows is the list's own).
void BM_YearSearchIdle(benchmark::State &state)
{
    std::unique_ptr<AGENDA3> w = yearSearchWindow();
    timeIdleCounts(state, [&] {
        w->periodSearch();
        return w->Grid1->pagedModel();
    });
}
// A fixed number of rounds: the idle work may be nothing at all, and the harness would
// otherwise go on searching until the nothing added up to its minimum time.
BENCHMARK(BM_YearSearchIdle)->Unit(benchmark::kMillisecond)->Iterations(5);

// The search's statements: the emptied list, the highest row, the count on the day
// index, the first screen in the time index's order.
void BM_YearSearch_Raw(benchmark::State &state)
{
    RawAgenda raw;
    Stmt empty { raw.db, "SELECT '=> ' || A1, A2, A1, ID FROM AGENDA WHERE 0 ORDER BY A2, A1, ID LIMIT 200" };
    Stmt top { raw.db, "SELECT max(ID) FROM AGENDA" };
    Stmt count { raw.db, "SELECT count(*) FROM AGENDA WHERE A1 BETWEEN ? AND ? AND +ID <= ?" };
    Stmt page { raw.db, "SELECT '=> ' || substr(A1, 9, 2) || '/' || substr(A1, 6, 2) || '/' || substr(A1, 1, 4) "
                        "|| ' - ' || A2 || ' - ' || A5, A2, A1, ID FROM AGENDA WHERE +A1 BETWEEN ? AND ? "
                        "AND +ID <= ? ORDER BY A2, A1, ID LIMIT 200" };
    const std::string a = iso(g_today);
    const std::string b = iso(g_today.addYears(1).addDays(-1));
    for (auto _ : state) {
        empty.run();
        top.run();
        benchfill::text(count.st, 1, a);
        benchfill::text(count.st, 2, b);
        sqlite3_bind_int64(count.st, 3, g_rows * 2LL);
        RawDb::drain(count.st);
        benchfill::text(page.st, 1, a);
        benchfill::text(page.st, 2, b);
        sqlite3_bind_int64(page.st, 3, g_rows * 2LL);
        RawDb::drain(page.st);
    }
}
BENCHMARK(BM_YearSearch_Raw)->Unit(benchmark::kMillisecond);

// "> VER TODOS" up to its first screen painted.
void BM_VerTodos(benchmark::State &state)
{
    std::unique_ptr<AGENDA> w = openAgenda();
    for (auto _ : state) {
        w->showAll();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_VerTodos)->Unit(benchmark::kMillisecond);

void BM_VerTodosIdle(benchmark::State &state)
{
    std::unique_ptr<AGENDA> w = openAgenda();
    timeIdleCounts(state, [&] {
        w->showAll();
        return w->Grid1->pagedModel();
    });
}
BENCHMARK(BM_VerTodosIdle)->Unit(benchmark::kMillisecond)->Iterations(5);

// The book's own count, as the list's total, and the first screen.
void BM_VerTodos_Raw(benchmark::State &state)
{
    RawAgenda raw;
    Stmt page { raw.db, "SELECT A2, A4, A5, CODIGO, A2, A1, ID FROM AGENDA ORDER BY A2, A1, ID LIMIT 200" };
    for (auto _ : state) {
        raw.total.run();
        page.run();
    }
}
BENCHMARK(BM_VerTodos_Raw)->Unit(benchmark::kMillisecond);

// The screen of rows halfway down "> VER TODOS", as a drag of the scroll bar asks for
// it: read on from the top, past half the book.
void BM_VerTodosMiddle(benchmark::State &state)
{
    std::unique_ptr<AGENDA> w = openAgenda();
    for (auto _ : state) {
        state.PauseTiming();
        w->showAll();
        state.ResumeTiming();
        const PagedModel *m = w->Grid1->pagedModel();
        benchmark::DoNotOptimize(m->text(m->rowCount() / 2, 0));
    }
}
BENCHMARK(BM_VerTodosMiddle)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_VerTodosMiddle_Raw(benchmark::State &state)
{
    RawAgenda raw;
    Stmt page { raw.db, "SELECT A2, A4, A5, CODIGO, A2, A1, ID FROM AGENDA ORDER BY A2, A1, ID LIMIT 200 OFFSET ?" };
    for (auto _ : state)
        page.runInts({ (g_rows / 2 / 200) * 200LL });
}
BENCHMARK(BM_VerTodosMiddle_Raw)->Unit(benchmark::kMillisecond);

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

void BM_NextPrevious_Raw(benchmark::State &state)
{
    RawAgenda raw;
    Stmt next { raw.db, "SELECT ID, CODIGO, A1, A2, A3, A4, A5, OB FROM AGENDA WHERE CAST(CODIGO AS INTEGER) >= ? "
                        "ORDER BY CAST(CODIGO AS INTEGER) LIMIT 2" };
    Stmt previous { raw.db, "SELECT ID, CODIGO, A1, A2, A3, A4, A5, OB FROM AGENDA WHERE CAST(CODIGO AS INTEGER) "
                            "<= ? ORDER BY CAST(CODIGO AS INTEGER) DESC LIMIT 2" };
    for (auto _ : state) {
        next.runInts({ g_rows / 2 });
        previous.runInts({ g_rows / 2 + 1 });
    }
}
BENCHMARK(BM_NextPrevious_Raw)->Unit(benchmark::kMicrosecond);

// The saves add rows; each save case takes them away again, so that every case, and
// every repetition, starts from the same book.
void removeSaved()
{
    RawDb raw(g_path);
    raw.exec(("DELETE FROM AGENDA WHERE ID > " + std::to_string(g_rows)).c_str());
}

// A new appointment of another day saved (the success box answered by the script); the
// window then clears itself, as every save does.
void BM_SaveNew(benchmark::State &state)
{
    {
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
    removeSaved();
}
BENCHMARK(BM_SaveNew)->Unit(benchmark::kMillisecond);

// The write alone, without the window's refresh that follows it.
void BM_SaveNewWrite(benchmark::State &state)
{
    AgendaEntry e;
    e.A1 = g_today.addDays(40);
    e.A2 = u"09:00"_s;
    e.A4 = u"ABERTA"_s;
    e.A5 = u"REUNIÃO"_s;
    for (auto _ : state)
        benchmark::DoNotOptimize(AgendaBook().save(e, std::nullopt));
    removeSaved();
}
BENCHMARK(BM_SaveNewWrite)->Unit(benchmark::kMillisecond);

// The write (numbered inside it), then what the window reads after a save: the count
// and the look-ahead lists.
void BM_SaveNew_Raw(benchmark::State &state)
{
    {
        RawAgenda raw;
        Stmt begin { raw.db, "BEGIN IMMEDIATE" };
        Stmt commit { raw.db, "COMMIT" };
        Stmt largest { raw.db, "SELECT CODIGO FROM AGENDA WHERE CODIGO <> '' AND CODIGO NOT GLOB '*[^0-9]*' "
                               "ORDER BY CAST(CODIGO AS INTEGER) DESC LIMIT 1" };
        Stmt insert { raw.db, "INSERT INTO AGENDA (CODIGO, A1, A2, A3, A4, A5, OB) "
                              "VALUES (?, ?, '09:00', '', 'ABERTA', 'REUNIÃO', '')" };
        long long next = 10000000LL + g_rows;
        for (auto _ : state) {
            begin.run();
            largest.run();
            insert.run({ std::to_string(++next), iso(g_today.addDays(40)) });
            commit.run();
            raw.total.run();
            raw.tigri();
        }
    }
    removeSaved();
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
