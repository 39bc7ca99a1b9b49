// The cash book at 1,000,000 entries: opening CAIXA, "Iniciar", a save, a month's
// period listing and "> Ver todos", each beside the same work on raw SQLite.

#include "benchraw.h"
#include "caixa.h"
#include "cashentry.h"
#include "database.h"
#include "flexgrid.h"
#include "ledgerwidgets.h"
#include "maskedbox.h"
#include "messages.h"
#include "numbering.h"
#include "pagedquery.h"
#include "programfolder.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QTabWidget>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <memory>
#include <random>

using namespace Qt::StringLiterals;
using namespace velonix;

namespace {

// The fill writes this many rows before the benchmarks run; the raw save then adds one more for
// each of its passes.
constexpr int entries = 1000000;
const QDate firstDay(2019, 1, 1);
// Seven years of 365 days make 2,555 days, about 391 entries on each. Leap days are left out, so
// the last entry falls on 2025-12-30.
constexpr int days = 7 * 365;
// 2555 / 2 gives 1277 days after the first, which is 2022-07-01. About half of the entries lie
// before it.
const QDate shownDay = firstDay.addDays(days / 2);

std::string cashPath() { return dataFilePath(cashFileName()).toStdString(); }

// A million entries over seven years, written straight through the C API in one
// transaction.
void fillCash()
{
    RawDb db(cashPath());
    // A negative cache_size is counted in KiB, so this connection may keep about 50 MB of pages in
    // memory during the fill.
    db.exec("PRAGMA cache_size = -50000");
    db.exec("BEGIN");
    sqlite3_stmt *insert = db.prepare(
        "INSERT INTO cada (codigo, A1, A2, A3, A4, A5, A6, A7) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    // The fixed seed writes the same kinds, amounts and groups on each run, so the figures of two
    // runs can be compared.
    std::mt19937 random(7);
    const char *groups[] = { "Combustível", "Receita entrega/coleta", "Aluguel", "Salários",
        "Manutenção", "Receita Atendimento-Faturamento", "Impostos", "Diversos" };
    for (int i = 1; i <= entries; ++i) {
        char code[16];
        std::snprintf(code, sizeof code, "%07d", i);
        // The product needs 64 bits: 1,000,000 * 2555 passes the limit of a 32-bit int. Dates rise
        // with the code: entry 1 falls on day 0, entry 500,000 on day 1277.
        const std::string day
            = firstDay.addDays(qint64(i) * days / entries).toString(Qt::ISODate).toStdString();
        // A remainder of 0 makes a debit, so about two entries in three are credits.
        const bool credit = random() % 3 != 0;
        // code and day last for one pass only, so SQLite has to copy them (SQLITE_TRANSIENT). The
        // literals outlive the statement and can be bound as SQLITE_STATIC.
        sqlite3_bind_text(insert, 1, code, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, day.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, credit ? "CRÉDITO" : "DÉBITO", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 4, code, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 5, "Dinheiro", -1, SQLITE_STATIC);
        // Amounts are whole cents, here 100 to 50,099, that is 1,00 to 500,99. The two save
        // benchmarks pair them the same way: 45,90 typed, 4590 stored.
        sqlite3_bind_int64(insert, 6, qint64(random() % 50000) + 100);
        sqlite3_bind_text(insert, 7, "Entrega avulsa", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 8, groups[random() % 8], -1, SQLITE_STATIC);
        sqlite3_step(insert);
        // A statement that has been stepped accepts new bindings only after a reset.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    db.exec("COMMIT");
}

// Handles the pending events before returning, so a caller that times this call also times the
// work that show() queued.
std::unique_ptr<CAIXA> openWindow()
{
    auto w = std::make_unique<CAIXA>();
    w->show();
    QCoreApplication::processEvents();
    return w;
}

void BM_OpenWindow(benchmark::State &state)
{
    for (auto _ : state) {
        std::unique_ptr<CAIXA> w = openWindow();
        // Destroying the window, and handling the events that follow, stays outside the measured
        // time.
        state.PauseTiming();
        w.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenWindow)->Unit(benchmark::kMillisecond);

// What the opening reads: the two lists.
void BM_OpenWindow_Raw(benchmark::State &state)
{
    for (auto _ : state) {
        for (const char *file : { "BB6.Mdb", "CB6.Mdb" }) {
            // The connection is opened inside the loop, as in the other raw twins here, so its
            // cost is part of their figures. The grouping returns each value once.
            RawDb db(dataFilePath(QString::fromLatin1(file)).toStdString());
            sqlite3_stmt *s = db.prepare("SELECT A1 FROM A1 GROUP BY A1 ORDER BY A1");
            RawDb::drain(s);
            sqlite3_finalize(s);
        }
    }
}
BENCHMARK(BM_OpenWindow_Raw)->Unit(benchmark::kMillisecond);

void BM_Iniciar(benchmark::State &state)
{
    // The window is opened before the loop, so a pass measures startDay() and its events alone.
    std::unique_ptr<CAIXA> w = openWindow();
    setDay(w->A1, shownDay);
    for (auto _ : state) {
        w->startDay();
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = w->Grid1->rows() - 1;
}
BENCHMARK(BM_Iniciar)->Unit(benchmark::kMillisecond);

void BM_Iniciar_Raw(benchmark::State &state)
{
    const std::string day = shownDay.toString(Qt::ISODate).toStdString();
    // The balance carried into the day ends the day before, 2022-06-30. Summing the day totals
    // avoids adding up about half a million single entries.
    const std::string before = shownDay.addDays(-1).toString(Qt::ISODate).toStdString();
    for (auto _ : state) {
        RawDb db(cashPath());
        sqlite3_stmt *sum = db.prepare(
            "SELECT sum(DE), sum(CR) FROM cada_day WHERE A1 BETWEEN '1980-01-01' AND ?");
        sqlite3_bind_text(sum, 1, before.c_str(), -1, SQLITE_STATIC);
        RawDb::drain(sum);
        sqlite3_finalize(sum);
        // Codes are text, so the cast puts them in numeric order; ID settles the order of entries
        // that share a code. ISO dates already sort correctly as text.
        sqlite3_stmt *rows = db.prepare(
            "SELECT ID, codigo, A1, A2, A3, A4, A5, A6, A7 FROM cada WHERE A1 = ? AND A2 IN "
            "('DÉBITO', 'CRÉDITO') ORDER BY CAST(codigo AS INTEGER), ID");
        sqlite3_bind_text(rows, 1, day.c_str(), -1, SQLITE_STATIC);
        RawDb::drain(rows);
        sqlite3_finalize(rows);
    }
}
BENCHMARK(BM_Iniciar_Raw)->Unit(benchmark::kMillisecond);

void BM_Save(benchmark::State &state)
{
    std::unique_ptr<CAIXA> w = openWindow();
    setDay(w->A1, shownDay);
    w->startDay();
    for (auto _ : state) {
        // Both fields are filled again in each pass, and that counts in its time.
        w->A6->setEditText(u"Gasolina"_s);
        w->A5->setValue(u"45,90"_s);
        w->save();
    }
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

// Each pass leaves a row dated shownDay in the file. The month listings registered after it
// therefore read these rows too.
void BM_Save_Raw(benchmark::State &state)
{
    const std::string day = shownDay.toString(Qt::ISODate).toStdString();
    const std::string top
        = u"SELECT codigo FROM cada WHERE codigo <> '' AND codigo NOT GLOB "
          "'*[^0-9]*' ORDER BY CAST(codigo AS INTEGER) DESC LIMIT 1"_s.toStdString();
    for (auto _ : state) {
        RawDb db(cashPath());
        // The write lock is taken before the highest code is read, so no other connection can use
        // the same next number before the insert.
        db.exec("BEGIN IMMEDIATE");
        sqlite3_stmt *max = db.prepare(top.c_str());
        sqlite3_step(max);
        // The text code is read as a number, and must be read before the finalize. From 1000000
        // the next code is 1000001; the GLOB filter has already dropped codes holding anything but
        // digits.
        const long long next = sqlite3_column_int64(max, 0) + 1;
        sqlite3_finalize(max);
        char code[24];
        std::snprintf(code, sizeof code, "%07lld", next);
        sqlite3_stmt *insert = db.prepare("INSERT INTO cada (codigo, A1, A2, A3, A4, A5, A6, A7) "
                                          "VALUES (?, ?, 'DÉBITO', '', '', 4590, 'Gasolina', '')");
        sqlite3_bind_text(insert, 1, code, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, day.c_str(), -1, SQLITE_STATIC);
        sqlite3_step(insert);
        sqlite3_finalize(insert);
        db.exec("COMMIT");
    }
}
BENCHMARK(BM_Save_Raw)->Unit(benchmark::kMillisecond);

// The listing as the user sees it: the grid's first screen drawn.
void listAndDraw(CAIXA &w, CashListing kind)
{
    w.list(kind);
    // repaint() paints before it returns, where update() would only queue the painting and leave
    // it out of the time.
    w.Grid2->viewport()->repaint();
}

void BM_MonthListing(benchmark::State &state)
{
    std::unique_ptr<CAIXA> w = openWindow();
    w->SSTab1->setCurrentIndex(1);
    // Both ends are included: 2022-06-01 to 2022-07-01 is 31 days, about 12,100 of the filled
    // entries.
    setDay(w->k1, shownDay.addDays(-30));
    setDay(w->k2, shownDay);
    for (auto _ : state)
        listAndDraw(*w, CashListing::Period);
    state.counters["rows"] = w->Grid2->pagedModel()->totalRows();
}
BENCHMARK(BM_MonthListing)->Unit(benchmark::kMillisecond);

// Totals (from the day totals), count and the first page of the same query.
void rawListing(const char *where, const std::vector<std::string> &bounds)
{
    // bounds must be empty or hold exactly two dates, and where must have as many placeholders as
    // bounds has items. Each of the three statements then takes the same parameters, so one loop
    // binds them all.
    RawDb db(cashPath());
    const std::string from = std::string(" FROM cada") + where;
    const std::string days = bounds.empty()
        ? std::string(" FROM cada_day")
        : std::string(" FROM cada_day WHERE A1 BETWEEN ? AND ?");
    for (const std::string &sql : { "SELECT sum(DE), sum(CR)" + days, "SELECT count(*)" + from,
             "SELECT A1, A2, A3, A4, A6, A7, A5, codigo, ID" + from
                 + " ORDER BY CAST(codigo AS INTEGER), ID LIMIT 200" }) {
        sqlite3_stmt *s = db.prepare(sql.c_str());
        for (std::size_t i = 0; i < bounds.size(); ++i)
            sqlite3_bind_text(s, int(i + 1), bounds[i].c_str(), -1, SQLITE_STATIC);
        RawDb::drain(s);
        sqlite3_finalize(s);
    }
}

void BM_MonthListing_Raw(benchmark::State &state)
{
    const std::vector<std::string> bounds {
        shownDay.addDays(-30).toString(Qt::ISODate).toStdString(),
        shownDay.toString(Qt::ISODate).toStdString()
    };
    for (auto _ : state)
        rawListing(" WHERE A1 BETWEEN ? AND ? AND A2 IN ('DÉBITO', 'CRÉDITO')", bounds);
}
BENCHMARK(BM_MonthListing_Raw)->Unit(benchmark::kMillisecond);

void BM_VerTodos(benchmark::State &state)
{
    std::unique_ptr<CAIXA> w = openWindow();
    w->SSTab1->setCurrentIndex(1);
    for (auto _ : state)
        listAndDraw(*w, CashListing::All);
    state.counters["rows"] = w->Grid2->pagedModel()->totalRows();
}
BENCHMARK(BM_VerTodos)->Unit(benchmark::kMillisecond);

void BM_VerTodos_Raw(benchmark::State &state)
{
    // With no condition and no bounds, the totals cover all days and the count all entries,
    // whatever their A2.
    for (auto _ : state)
        rawListing("", {});
}
BENCHMARK(BM_VerTodos_Raw)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Qt reads the platform name while QApplication is built, so it must be set before that. With
    // offscreen no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("VELONIX_HOME", home.filePath(u"home"_s).toLocal8Bit());
    // fillCash() creates no table, so the folder has to be set up first. The data lies in a
    // temporary directory that is removed when main returns.
    setUpProgramFolder();
    fillCash();
    ScriptedMessages messages;
    return runBenchmarks(argc, argv);
}
