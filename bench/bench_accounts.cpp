// The account windows at 1,000,000 entries per ledger file (codes past 99999, over seven
// years) and a client register of 1,000,000 (VELONIX_BENCH_ROWS for another size):
// opening, a name key, New, a month's search to its first frame and its count after it,
// next and previous, and a new settled entry saved with its cash posting, each beside the
// same work on raw SQLite (one kept connection a file, statements prepared once).

#include "accountregister.h"
#include "benchraw.h"
#include "benchwindow.h"
#include "cashentry.h"
#include "database.h"
#include "ledgerwidgets.h"
#include "maskedbox.h"
#include "messages.h"
#include "pagedquery.h"
#include "programfolder.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>
#include <map>
#include <memory>

using namespace Qt::StringLiterals;
using namespace velonix;

namespace {

// Both sizes are overwritten in main from the environment before anything is filled. The fills and
// middleCode read them at call time, so a change after the fills would make the stepping cases
// look for a code that is not in the middle.
int g_entries = 1000000;
int g_clients = 1000000;
// Entry days run from 2525 days ago to 30 days ahead, so today falls inside the filled range and
// the opening case finds rows. Due dates lie 30 days later still.
const QDate firstDay = QDate::currentDate().addDays(-7 * 365 + 30);
constexpr int days = 7 * 365;
const QDate searchStart = QDate::currentDate().addDays(-400);
// ISO text sorts in date order and has the form SQLite's date() writes into the ledger, so it can
// be compared with the columns directly. As globals these strings also outlive the statements that
// bind them without a copy.
const std::string today = QDate::currentDate().toString(Qt::ISODate).toStdString();
const std::string searchFirst = searchStart.toString(Qt::ISODate).toStdString();
const std::string searchLast = searchStart.addDays(30).toString(Qt::ISODate).toStdString();

// A code in the middle of the ledger, where next and previous step from.
QString middleCode() { return u"%1"_s.arg(g_entries / 2, 5, 10, QChar(u'0')); }

std::string path(const QString &file) { return dataFilePath(file).toStdString(); }

// The raw twins' connections, opened once as the program keeps its own.
RawDb &rawFile(const QString &file)
{
    // Keyed by file name and kept until the program ends, so the references handed out stay valid
    // for the statements and structs built on them.
    static std::map<QString, std::unique_ptr<RawDb>> open;
    // The first request for a file inserts an empty pointer here, which the reference then lets
    // the next lines fill in place.
    std::unique_ptr<RawDb> &db = open[file];
    if (!db)
        db = std::make_unique<RawDb>(path(file));
    return *db;
}

// Entries over seven years, half of them settled, made by one statement in one
// transaction through the C API.
void fillLedger(const QString &file, const char *open, const char *settled)
{
    // A connection of its own, not the kept one: cache_size belongs to a connection, so the
    // roughly 50 MB asked for here does not carry over to the timed statements.
    RawDb db(path(file));
    db.exec("PRAGMA cache_size = -50000");
    char sql[2048];
    // Doubled percent signs survive as single ones for SQL's own printf and modulo. Even numbers
    // are open with nothing paid, odd ones settled in full. Entry 1 costs 100 + 7919 = 8019 cents,
    // stored as '80,19' in c12 and 8019 in V12. With 1,000,000 entries, number 500000 falls on day
    // 500000 * 2555 / 1000000 = 1277 after firstDay, so codes and dates rise together.
    std::snprintf(sql, sizeof sql,
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %d), "
        "e(i, cents, day) AS (SELECT i, 100 + (i * 7919) %% 200000, i * %d / %d FROM n) "
        "INSERT INTO a1 (codigo, c1, c2, c3, c4, c5, c6, c7, c12, c13, c16, V12, V16) "
        "SELECT printf('%%05d', i), date('%s', '+' || day || ' days'), "
        "CASE WHEN i %% 2 = 0 THEN '%s' ELSE '%s' END, i, 'Serviço', 'Atendimento realizado.', "
        "printf('NOME %%06d', (i * 104729) %% 50000), "
        "CASE i %% 4 WHEN 0 THEN 'Tx.entregador' WHEN 1 THEN 'Aluguel' WHEN 2 THEN 'Impostos' "
        "ELSE 'Receita entrega/coleta' END, printf('%%d,%%02d', cents / 100, cents %% 100), "
        "date('%s', '+' || (day + 30) || ' days'), "
        "CASE WHEN i %% 2 = 0 THEN '0' ELSE printf('%%d,%%02d', cents / 100, cents %% 100) END, "
        "cents, CASE WHEN i %% 2 = 0 THEN 0 ELSE cents END FROM e",
        g_entries, days, g_entries, firstDay.toString(Qt::ISODate).toUtf8().constData(), open,
        settled, firstDay.toString(Qt::ISODate).toUtf8().constData());
    db.exec("BEGIN");
    db.exec(sql);
    db.exec("COMMIT");
}

void fillClients()
{
    RawDb db(path(u"B1.Mdb"_s));
    db.exec("PRAGMA cache_size = -50000");
    char sql[512];
    // The multiplier scatters the names, so code order is not name order: client 1 is 'CLIENTE
    // 0007919'. As 1000003 is prime, no name repeats up to that many clients. K5 holds the
    // lower-case name twice with char(1) between, and the raw keystroke query searches its
    // beginning.
    std::snprintf(sql, sizeof sql,
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %d) "
        "INSERT INTO B1 (CODIGO, C1, C5, K5) SELECT printf('%%05d', i), 'ATIVO', "
        "printf('CLIENTE %%07d', (i * 7919) %% 1000003), printf('cliente %%07d', (i * 7919) "
        "%% 1000003) || char(1) || printf('cliente %%07d', (i * 7919) %% 1000003) FROM n",
        g_clients);
    db.exec("BEGIN");
    db.exec(sql);
    db.exec("COMMIT");
}

// The mark to take before a case adds rows. In an empty table max(ID) is NULL, which reads as 0,
// so the later removal takes out every row with a positive ID.
long long largestId(const QString &file, const char *table)
{
    sqlite3_stmt *s
        = rawFile(file).prepare((std::string("SELECT max(ID) FROM ") + table).c_str());
    sqlite3_step(s);
    const long long id = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return id;
}

// A case that adds rows takes them out again, so that every later case reads the same.
void removeAddedSince(const QString &file, const char *table, long long id)
{
    // The table name is joined into the text because SQLite binds values only, not identifiers.
    // The removal relies on added rows having an ID above the mark.
    sqlite3_stmt *s = rawFile(file).prepare(
        (std::string("DELETE FROM ") + table + " WHERE ID > ?").c_str());
    sqlite3_bind_int64(s, 1, id);
    sqlite3_step(s);
    sqlite3_finalize(s);
}

std::unique_ptr<AccountRegister> openWindow(AccountKind kind)
{
    auto w = std::make_unique<AccountRegister>(accountLedger(kind));
    w->show();
    // Lets the showing and first painting finish here, so they do not fall into the first timed
    // pass of the caller.
    QCoreApplication::processEvents();
    return w;
}

void BM_OpenPagar(benchmark::State &state)
{
    timeWindowOpenings(state,
        [] { return std::make_unique<AccountRegister>(accountLedger(AccountKind::Payable)); });
}
BENCHMARK(BM_OpenPagar)->Unit(benchmark::kMillisecond);

// A list's reads before its first frame: the highest row identity, the total and the
// first page (no count: the list counts later, while idle).
struct RawList
{
    // The bounds move into the member first, since SQLITE_STATIC makes SQLite keep pointers to
    // their characters: values must stay unchanged for as long as the statements live.
    RawList(const QString &file, const char *where, const char *order,
        std::vector<std::string> bounds)
        : values(std::move(bounds))
    {
        RawDb &db = rawFile(file);
        top = db.prepare("SELECT max(ID) FROM a1");
        // The unary plus keeps the planner from using ID to find the rows, leaving the choice of
        // index to the condition in where. With ?1 and ?2 already taken, :top becomes parameter 3.
        const std::string from
            = std::string(" FROM a1 WHERE ") + where + " AND V12 IS NOT NULL AND +ID <= :top";
        sum = db.prepare(("SELECT sum(V12)" + from).c_str());
        page = db.prepare(("SELECT c13, V12, c6, c5, V16, codigo, c7, ID" + from + " ORDER BY "
            + order + " LIMIT 200").c_str());
        count = db.prepare(("SELECT count(*)" + from).c_str());
        for (sqlite3_stmt *s : { sum, page, count }) {
            // SQLite numbers parameters from 1, so values[0] goes to ?1. Bindings survive a reset,
            // which is why once per object is enough.
            for (std::size_t i = 0; i < values.size(); ++i)
                sqlite3_bind_text(s, int(i + 1), values[i].c_str(), -1, SQLITE_STATIC);
        }
    }
    ~RawList()
    {
        for (sqlite3_stmt *s : { top, sum, page, count })
            sqlite3_finalize(s);
    }
    // Fixes the highest row identity that sum, page and count may see, so the three describe the
    // same rows even if others are added in between. On an empty table it is 0 and they select
    // nothing.
    void bound()
    {
        sqlite3_step(top);
        const long long id = sqlite3_column_int64(top, 0);
        sqlite3_reset(top);
        for (sqlite3_stmt *s : { sum, page, count })
            sqlite3_bind_int64(s, sqlite3_bind_parameter_index(s, ":top"), id);
    }
    // Calls bound on each pass, so the cost of reading the highest identity is part of the time
    // measured.
    void firstFrame()
    {
        bound();
        RawDb::drain(sum);
        RawDb::drain(page);
    }
    // Needs bound to have run once: an unbound :top is NULL, the comparison with it is never true,
    // and the count would be 0.
    void countAll() { RawDb::drain(count); }

    std::vector<std::string> values;
    sqlite3_stmt *top = nullptr;
    sqlite3_stmt *sum = nullptr;
    sqlite3_stmt *page = nullptr;
    sqlite3_stmt *count = nullptr;
};

// What the opening reads: today's open entries (first frame) and the entry count.
void rawOpen(benchmark::State &state, const QString &file, const char *open)
{
    // At 1,000,000 entries each day holds about 391, half of them open, so today's list has some
    // 195 rows and fits in one page of 200.
    RawList list(file, "c2 = ?1 AND c1 = ?2", "c1, ID", { open, today });
    // Reads a stored number instead of counting the ledger's rows.
    sqlite3_stmt *n = rawFile(file).prepare("SELECT n FROM a1_count");
    for (auto _ : state) {
        list.firstFrame();
        RawDb::drain(n);
    }
    sqlite3_finalize(n);
}

void BM_OpenPagar_Raw(benchmark::State &state) { rawOpen(state, u"a15.Mdb"_s, "A pagar"); }
BENCHMARK(BM_OpenPagar_Raw)->Unit(benchmark::kMillisecond);

void BM_OpenReceber(benchmark::State &state)
{
    timeWindowOpenings(state,
        [] { return std::make_unique<AccountRegister>(accountLedger(AccountKind::Receivable)); });
}
BENCHMARK(BM_OpenReceber)->Unit(benchmark::kMillisecond);

void BM_OpenReceber_Raw(benchmark::State &state) { rawOpen(state, u"a16.Mdb"_s, "A receber"); }
BENCHMARK(BM_OpenReceber_Raw)->Unit(benchmark::kMillisecond);

// One key typed into a name box: the names of the clients that begin with the text
// typed so far, read through the name key's index.
void BM_NameKeystroke(benchmark::State &state)
{
    auto w = openWindow(AccountKind::Receivable);
    w->C6->setFocus();
    QTest::keyClicks(w->C6, u"CLIENTE 012"_s);
    for (auto _ : state) {
        // Only this key is timed; the backspaces run with the clock stopped.
        QTest::keyClick(w->C6, Qt::Key_3);
        state.PauseTiming();
        QTest::keyClick(w->C6, Qt::Key_Backspace);
        QTest::keyClick(w->C6, Qt::Key_Backspace);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NameKeystroke)->Unit(benchmark::kMillisecond);

void BM_NameKeystroke_Raw(benchmark::State &state)
{
    // A prefix search written as a range, so that an index on K5 can serve it. || binds tighter
    // than <, and char(1114111) is the highest Unicode code point: 'cliente 0123400' lies inside
    // the range, 'cliente 0124000' beyond it.
    sqlite3_stmt *s = rawFile(u"B1.Mdb"_s).prepare(
        "SELECT C5 FROM B1 WHERE K5 >= 'cliente 0123' AND K5 < 'cliente 0123' || char(1114111) "
        "ORDER BY K5, CODIGO LIMIT 40");
    for (auto _ : state)
        RawDb::drain(s);
    sqlite3_finalize(s);
}
BENCHMARK(BM_NameKeystroke_Raw)->Unit(benchmark::kMillisecond);

void BM_New(benchmark::State &state)
{
    auto w = openWindow(AccountKind::Payable);
    for (auto _ : state)
        w->newEntry();
}
BENCHMARK(BM_New)->Unit(benchmark::kMillisecond);

void BM_New_Raw(benchmark::State &state)
{
    sqlite3_stmt *n = rawFile(u"a15.Mdb"_s).prepare("SELECT n FROM a1_count");
    for (auto _ : state)
        RawDb::drain(n);
    sqlite3_finalize(n);
}
BENCHMARK(BM_New_Raw)->Unit(benchmark::kMillisecond);

std::unique_ptr<AccountRegister> searchWindow()
{
    auto w = openWindow(AccountKind::Payable);
    w->SSTab2->setCurrentIndex(1);
    // The same two days as searchFirst and searchLast, both included. Change them together, or the
    // window and its raw twin search different periods.
    setDay(w->k1, searchStart);
    setDay(w->k2, searchStart.addDays(30));
    return w;
}

// The search as the user sees it: the grid's first screen painted.
PagedModel *searchAndPaint(AccountRegister &w)
{
    w.search(AccountSearch::Period);
    // repaint draws at once, where update would only queue the drawing. No events are processed
    // here, so work the list leaves for idle time stays out of the measurement.
    w.Grid1->viewport()->repaint();
    return w.Grid1->pagedModel();
}

// BETWEEN includes both ends, so this covers 31 due days: at 1,000,000 entries, 12133 entries of
// which 6066 are open.
const char *kMonthWhere = "c2 = 'A pagar' AND c13 BETWEEN ?1 AND ?2";

void BM_MonthSearch(benchmark::State &state)
{
    auto w = searchWindow();
    for (auto _ : state)
        searchAndPaint(*w);
    // Asked for after the loop, so that finding the total is not timed.
    state.counters["rows"] = w->Grid1->pagedModel()->totalRows();
}
BENCHMARK(BM_MonthSearch)->Unit(benchmark::kMillisecond);

void BM_MonthSearch_Raw(benchmark::State &state)
{
    // Many entries share a due date; ID settles their order, so the cut at 200 rows always falls
    // in the same place.
    RawList list(u"a15.Mdb"_s, kMonthWhere, "c13, ID", { searchFirst, searchLast });
    for (auto _ : state)
        list.firstFrame();
}
BENCHMARK(BM_MonthSearch_Raw)->Unit(benchmark::kMillisecond);

void BM_MonthSearchCount(benchmark::State &state)
{
    auto w = searchWindow();
    timeIdleCounts(state, [&] { return searchAndPaint(*w); });
}
BENCHMARK(BM_MonthSearchCount)->Unit(benchmark::kMillisecond);

void BM_MonthSearchCount_Raw(benchmark::State &state)
{
    RawList list(u"a15.Mdb"_s, kMonthWhere, "c13, ID", { searchFirst, searchLast });
    // Bound once outside the loop, which leaves the count alone to be timed.
    list.bound();
    for (auto _ : state)
        list.countAll();
}
BENCHMARK(BM_MonthSearchCount_Raw)->Unit(benchmark::kMillisecond);

void BM_Next(benchmark::State &state)
{
    auto w = openWindow(AccountKind::Payable);
    for (auto _ : state) {
        // Put back on each pass, so every step starts from the same entry instead of walking
        // through the ledger. The code is 500000 at the default size and 00500 with 1000 entries,
        // padded as the fill pads it.
        w->CODIGO->setText(middleCode());
        w->next();
    }
}
BENCHMARK(BM_Next)->Unit(benchmark::kMillisecond);

void BM_Previous(benchmark::State &state)
{
    auto w = openWindow(AccountKind::Payable);
    for (auto _ : state) {
        w->CODIGO->setText(middleCode());
        w->previous();
    }
}
BENCHMARK(BM_Previous)->Unit(benchmark::kMillisecond);

// The step's look-ups: the current code, a tie of its numeric value, its neighbour, the
// neighbour's entry.
void rawStep(benchmark::State &state, bool after)
{
    RawDb &db = rawFile(u"a15.Mdb"_s);
    sqlite3_stmt *here = db.prepare(
        "SELECT CAST(codigo AS INTEGER), ID FROM a1 WHERE codigo = ? ORDER BY ID LIMIT 1");
    const std::string middle = middleCode().toStdString();
    sqlite3_bind_text(here, 1, middle.c_str(), -1, SQLITE_STATIC);
    // Steps go by numeric value and then ID, so '7' and '00007' would be neighbours. The strict
    // comparison in the step statement jumps over such ties, hence this separate look-up. The
    // filled codes all differ in value, so it finds nothing, but its cost still counts.
    sqlite3_stmt *tie = db.prepare(after
            ? "SELECT codigo FROM a1 WHERE CAST(codigo AS INTEGER) = ? AND ID > ? ORDER BY ID "
              "LIMIT 1"
            : "SELECT codigo FROM a1 WHERE CAST(codigo AS INTEGER) = ? AND ID < ? ORDER BY ID DESC "
              "LIMIT 1");
    sqlite3_stmt *step = db.prepare(after
            ? "SELECT codigo FROM a1 WHERE CAST(codigo AS INTEGER) > ? ORDER BY CAST(codigo AS "
              "INTEGER), ID LIMIT 1"
            : "SELECT codigo FROM a1 WHERE CAST(codigo AS INTEGER) < ? ORDER BY CAST(codigo AS "
              "INTEGER) DESC, ID DESC LIMIT 1");
    sqlite3_stmt *entry = db.prepare("SELECT * FROM a1 WHERE codigo = ? ORDER BY ID LIMIT 1");
    for (auto _ : state) {
        sqlite3_step(here);
        const long long n = sqlite3_column_int64(here, 0), id = sqlite3_column_int64(here, 1);
        sqlite3_reset(here);
        sqlite3_bind_int64(tie, 1, n);
        sqlite3_bind_int64(tie, 2, id);
        RawDb::drain(tie);
        sqlite3_bind_int64(step, 1, n);
        sqlite3_step(step);
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(step, 0));
        // Copied before the reset below, which ends the life of SQLite's own text pointer. A null
        // text becomes an empty code.
        const std::string code = text ? text : "";
        sqlite3_reset(step);
        // SQLITE_TRANSIENT makes SQLite take a copy, because code dies at the end of the pass
        // while the statement keeps its binding.
        sqlite3_bind_text(entry, 1, code.c_str(), -1, SQLITE_TRANSIENT);
        RawDb::drain(entry);
    }
    for (sqlite3_stmt *s : { here, tie, step, entry })
        sqlite3_finalize(s);
}

void BM_Next_Raw(benchmark::State &state) { rawStep(state, true); }
BENCHMARK(BM_Next_Raw)->Unit(benchmark::kMillisecond);

void BM_Previous_Raw(benchmark::State &state) { rawStep(state, false); }
BENCHMARK(BM_Previous_Raw)->Unit(benchmark::kMillisecond);

void BM_SaveWithCash(benchmark::State &state)
{
    // Both marks are read before the first save; a settled entry also posts to the cash file, so
    // both files need cleaning afterwards.
    const long long entriesBefore = largestId(u"a15.Mdb"_s, "a1");
    const long long cashBefore = largestId(u"CA.MDB"_s, "cada");
    {
        // The inner block closes the window before the added rows are deleted from under it.
        auto w = openWindow(AccountKind::Payable);
        for (auto _ : state) {
            // Filling in the form is not timed, only the save. The text and amount match what the
            // raw twin inserts.
            state.PauseTiming();
            w->newEntry();
            w->C2->setCurrentIndex(1);
            w->C5->setText(u"Conta de luz"_s);
            w->C12->setValue(u"250,75"_s);
            w->C15->setValue(QDate::currentDate().toString(u"dd/MM/yyyy"_s));
            w->C16->setValue(u"250,75"_s);
            state.ResumeTiming();
            w->save();
        }
    }
    removeAddedSince(u"a15.Mdb"_s, "a1", entriesBefore);
    removeAddedSince(u"CA.MDB"_s, "cada", cashBefore);
}
BENCHMARK(BM_SaveWithCash)->Unit(benchmark::kMillisecond);

// One numbered insert in its own write transaction, statements prepared once.
struct RawPosting
{
    RawPosting(const QString &file, const char *table, int width, const char *insertSql)
        : db(rawFile(file))
        , width(width)
    {
        begin = db.prepare("BEGIN IMMEDIATE");
        commit = db.prepare("COMMIT");
        // Only all-digit codes count. The empty one is excluded by name, since it contains no
        // non-digit for GLOB to catch. Sorting by value matters once codes outgrow their padding:
        // as text, '99999' would rank above '100000'.
        top = db.prepare((std::string("SELECT codigo FROM ") + table
            + " WHERE codigo <> '' AND codigo NOT GLOB '*[^0-9]*' ORDER BY CAST(codigo AS "
              "INTEGER) DESC LIMIT 1").c_str());
        insert = db.prepare(insertSql);
    }
    ~RawPosting()
    {
        for (sqlite3_stmt *s : { begin, commit, top, insert })
            sqlite3_finalize(s);
    }
    void post()
    {
        // IMMEDIATE takes the write lock before the highest code is read, so no other connection
        // can use the same number between the read and the insert.
        sqlite3_step(begin);
        sqlite3_reset(begin);
        sqlite3_step(top);
        // With no numbered row yet the column reads as 0 and numbering starts at 1.
        const long long next = sqlite3_column_int64(top, 0) + 1;
        sqlite3_reset(top);
        char code[24];
        // The width is a minimum: 1 becomes 00001 at width 5, while 1000001 keeps all its seven
        // digits.
        std::snprintf(code, sizeof code, "%0*lld", width, next);
        // code is local to this call and must be copied; today is a global and need not be.
        sqlite3_bind_text(insert, 1, code, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, today.c_str(), -1, SQLITE_STATIC);
        sqlite3_step(insert);
        sqlite3_reset(insert);
        sqlite3_step(commit);
        sqlite3_reset(commit);
    }

    RawDb &db;
    int width;
    sqlite3_stmt *begin = nullptr;
    sqlite3_stmt *commit = nullptr;
    sqlite3_stmt *top = nullptr;
    sqlite3_stmt *insert = nullptr;
};

void BM_SaveWithCash_Raw(benchmark::State &state)
{
    const long long entriesBefore = largestId(u"a15.Mdb"_s, "a1");
    const long long cashBefore = largestId(u"CA.MDB"_s, "cada");
    {
        // ?2 fills three date columns from one binding. Both inserts take the code first and the
        // day second, which lets post serve them alike.
        RawPosting entry(u"a15.Mdb"_s, "a1", 5,
            "INSERT INTO a1 (codigo, c1, c2, c5, c12, c13, c15, c16, V12, V16) VALUES (?1, ?2, "
            "'Paga', 'Conta de luz', '250,75', ?2, ?2, '250,75', 25075, 25075)");
        RawPosting cash(u"CA.MDB"_s, "cada", 7,
            "INSERT INTO cada (codigo, A1, A2, A5, A6) VALUES (?, ?, 'DÉBITO', 25075, 'Conta de "
            "luz')");
        for (auto _ : state) {
            // Two files mean two separate transactions, so each pass pays for two commits.
            entry.post();
            cash.post();
        }
    }
    removeAddedSince(u"a15.Mdb"_s, "a1", entriesBefore);
    removeAddedSince(u"CA.MDB"_s, "cada", cashBefore);
}
BENCHMARK(BM_SaveWithCash_Raw)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Has to precede the QApplication, which picks its platform plugin while it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir home;
    // Set before the folder is set up, so that the run works on files in a temporary directory,
    // removed when home goes out of scope.
    qputenv("VELONIX_HOME", home.filePath(u"home"_s).toLocal8Bit());
    setUpProgramFolder();
    // Must come before the fills, which take their row counts from these two variables.
    if (const char *rows = std::getenv("VELONIX_BENCH_ROWS"))
        g_entries = g_clients = std::atoi(rows);
    // The status words must match those in the raw queries exactly, or the raw twins would find no
    // open entries.
    fillLedger(u"a15.Mdb"_s, "A pagar", "Paga");
    fillLedger(u"a16.Mdb"_s, "A receber", "Recebida");
    fillClients();
    std::printf("entries per ledger and clients: %d\n", g_entries);
    ScriptedMessages messages;
    // Queued in advance and in plenty, because the benchmark library decides for itself how many
    // rounds, and so how many saves, a case runs.
    for (int i = 0; i < 100000; ++i)
        messages.answer(true);
    return runBenchmarks(argc, argv);
}
