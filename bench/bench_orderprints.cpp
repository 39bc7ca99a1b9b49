/*
 * Times order reports, the order sheet and the opening of the report window on generated data held
 * in a temporary home. main sets up the folder and fills the files before the cases run, so they
 * share one set of orders, couriers and company details. The program's report cases read rows with
 * orderReportRows and, where layout is timed, pass them through setUpOrderReport to layOut. The
 * _Raw cases run comparable SQL on a direct SQLite connection as a yardstick. Row counts follow
 * VELONIX_BENCH_ROWS, so compare only runs of the same size.
 */
#include "atendeimpre.h"
#include "database.h"
#include "headofficerecord.h"
#include "orderreports.h"
#include "ordersheet.h"
#include "programfolder.h"
#include "reportcontrol.h"
#include "serviceorder.h"
#include "session.h"

#include <QApplication>
#include <QDate>
#include <QTemporaryDir>

#include "benchraw.h"
#include "benchwindow.h"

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

// 1,000,000 orders and clients unless VELONIX_BENCH_ROWS says otherwise.
int orderCount = 1000000;
int clientCount = 1000000;
// Stays at 30 whatever VELONIX_BENCH_ROWS says, so fewer orders also means fewer orders per
// courier.
constexpr int courierCount = 30;
// About seven years of orders, some 390 a day.
const QDate firstDay(2020, 1, 1);
const QDate lastDay(2026, 12, 31);
// The month each report case prints.
const QDate monthStart(2024, 5, 1);
const QDate monthEnd(2024, 5, 31);

// Must not be called before main has set VELONIX_HOME and set up the program folder, since the
// path comes from the program's own dataFilePath.
std::string pathOf(const char *file)
{
    return dataFilePath(QString::fromLatin1(file)).toStdString();
}

using benchfill::code;

// Index 0 gives the name the courier cases search for. Orders and the courier file both take their
// names from here with indexes 0 to 29, so each name on an order is also a registered courier.
std::string courierName(int i) { return i == 0 ? "PEDRO" : "ENTREGADOR " + std::to_string(i); }

using benchfill::text;

template<typename Bind>
void fill(const char *file, const char *insert, int count, Bind bind)
{
    benchfill::fill(pathOf(file), insert, count, bind);
}

void fillFiles()
{
    // Both end days count: 2,556 days apart plus one makes 2,557, the number of days the orders
    // are spread over.
    const qint64 days = firstDay.daysTo(lastDay) + 1;
    // Picked by i % 10, so six orders in ten are "Entregue". Reordering or resizing this list
    // changes how many rows the status cases read.
    const char *statuses[] = { "Entregue", "Entregue", "Entregue", "Entregue", "A caminho",
                               "Cancelado", "Entregue", "Entregue", "Não encontrado", "" };
    fill("atende.Mdb",
         "INSERT INTO atende (CODIGO, a1, a2, a3, a4, a6, a7, a9, a12, a13, a16, a18, a19, a20, "
         "a21, a22, ST, VE, moto) VALUES (?1, 'ANA', ?2, '10:30', '1133334444', ?3, "
         "'RUA DAS FLORES 10', 'AV. PAULISTA 1000', 'RETIRAR ENVELOPE', 'RUA AUGUSTA 200', "
         "'ENTREGAR', ?4, '25,00', ?5, 'ENTREGA EXPRESSA', 'SIM', ?6, '10,00', '0')",
         orderCount, [&](sqlite3_stmt *st, int i) {
             // Orders in date order, as an office stores them.
             const QDate day = firstDay.addDays(qint64(i - 1) * days / orderCount);
             text(st, 1, code(i, 7));
             text(st, 2, day.toString(Qt::ISODate).toStdString());
             text(st, 3, "CLIENTE " + std::to_string(i % 5000));
             // PEDRO gets the orders whose i is a multiple of 30. Those are multiples of 10 as
             // well, so all of them have the status "Entregue".
             text(st, 4, courierName(i % courierCount));
             text(st, 5, i % 3 ? "FATURAR" : "A VISTA");
             text(st, 6, statuses[i % 10]);
         });
    fill("B1.Mdb",
         "INSERT INTO B1 (CODIGO, C5, C8, K5) VALUES (?1, ?2, ?3, ?2)", clientCount,
         [](sqlite3_stmt *st, int i) {
             text(st, 1, code(i, 7));
             text(st, 2, "CLIENTE " + std::to_string(i));
             text(st, 3, "11" + std::to_string(30000000 + i));
         });
    // The table inside M1.Mdb is also called B1, but these rows are couriers; the clients are in
    // the B1 of B1.Mdb. Here i - 1 turns the row number into a courierName index, so row 1 is
    // PEDRO.
    fill("M1.Mdb", "INSERT INTO B1 (CODIGO, C1, C4, C5, C25, C28) VALUES (?1, 'ATIVO', ?2, ?2, "
                   "'Livre', '10')",
         courierCount, [](sqlite3_stmt *st, int i) {
             text(st, 1, code(i, 5));
             text(st, 2, courierName(i - 1));
         });
    // Saved here because BM_OrderSheet loads this record and its raw twin selects e1 and e2 from
    // A1.Mdb.
    HeadOfficeRecord company;
    company.e1 = u"ENTREGAS D'ÁVILA"_s;
    company.e2 = u"(11) 3333-4444"_s;
    company.save();
}

// A month's report: the rows read through the date index and laid out as pages.
void report(benchmark::State &state, OrderReportKind kind, const QString &value)
{
    int rows = 0, pages = 0;
    for (auto _ : state) {
        const OrderReportRequest request { kind, value, monthStart, monthEnd };
        ReportControl control;
        OrderReportRows read = orderReportRows(request, orderReportFields(kind));
        // Counted before the rows are moved into setUpOrderReport; after the move their size could
        // no longer be relied on.
        rows = int(read.rows.size());
        setUpOrderReport(control, request, std::move(read));
        const ReportDocument doc = control.layOut();
        pages = int(doc.pages.size());
    }
    state.counters["rows"] = rows;
    state.counters["pages"] = pages;
}

// The same rows on raw SQLite: the same statement over the columns the report reads.
void reportRaw(benchmark::State &state, OrderReportKind kind, const char *condition,
               const std::string &value)
{
    QStringList columns;
    // Turns report field names into columns of atende: ve and vMOTO are stored as VE and moto,
    // while DI, DF and MOTO are left out of the SELECT. A new report field that is not a column of
    // the table needs a case here, or the statement will not prepare.
    for (const QString &f : orderReportFields(kind)) {
        if (f == u"ve"_s)
            columns << u"VE"_s;
        else if (f == u"vMOTO"_s)
            columns << u"moto"_s;
        else if (f != u"DI"_s && f != u"DF"_s && f != u"MOTO"_s)
            columns << f;
    }
    RawDb db(pathOf("atende.Mdb"));
    // ISO dates sort as text in calendar order, so BETWEEN works on a2 directly. The date() test
    // keeps only real days in that form: 2024-02-31 normalises to 2024-03-02, differs from the
    // stored text and is dropped.
    std::string sql = "SELECT " + columns.join(u", "_s).toStdString()
        + " FROM atende WHERE a2 BETWEEN ?1 AND ?2 AND date(a2, '+0 days') = a2";
    // The condition goes into the SQL as text and must refer to its value as ?3, because ?1 and ?2
    // are the period.
    if (*condition)
        sql += std::string(" AND ") + condition;
    sql += " ORDER BY a2, ID";
    // One connection and one prepared statement, as the program keeps them.
    sqlite3_stmt *st = db.prepare(sql.c_str());
    int rows = 0;
    for (auto _ : state) {
        text(st, 1, monthStart.toString(Qt::ISODate).toStdString());
        text(st, 2, monthEnd.toString(Qt::ISODate).toStdString());
        // Same test as when the SQL was built: without a condition the statement has no ?3 to
        // bind.
        if (*condition)
            text(st, 3, value);
        rows = RawDb::drain(st);
    }
    // Finalized while db is still open; the connection goes out of scope only when the function
    // returns.
    sqlite3_finalize(st);
    state.counters["rows"] = rows;
}

void BM_CourierMonth(benchmark::State &state)
{
    report(state, OrderReportKind::Courier, u"PEDRO"_s);
}
BENCHMARK(BM_CourierMonth)->Unit(benchmark::kMillisecond);

// At 1,000,000 orders, May 2024 holds about 12,100 of them, and one in 30 is PEDRO's, so expect
// around 400 rows.
void BM_CourierMonth_Raw(benchmark::State &state) { reportRaw(state, OrderReportKind::Courier, "a18 = ?3", "PEDRO"); }
BENCHMARK(BM_CourierMonth_Raw)->Unit(benchmark::kMillisecond);

void BM_StatusMonth(benchmark::State &state)
{
    report(state, OrderReportKind::Status, u"Entregue"_s);
}
BENCHMARK(BM_StatusMonth)->Unit(benchmark::kMillisecond);

// Six in ten of the month's orders match, roughly 7,300 rows at full size.
void BM_StatusMonth_Raw(benchmark::State &state) { reportRaw(state, OrderReportKind::Status, "ST = ?3", "Entregue"); }
BENCHMARK(BM_StatusMonth_Raw)->Unit(benchmark::kMillisecond);

void BM_AnyStatusMonth(benchmark::State &state)
{
    report(state, OrderReportKind::AnyStatus, QString());
}
BENCHMARK(BM_AnyStatusMonth)->Unit(benchmark::kMillisecond);

// The empty condition leaves only the period as a filter, so this reads the whole month.
void BM_AnyStatusMonth_Raw(benchmark::State &state) { reportRaw(state, OrderReportKind::AnyStatus, "", ""); }
BENCHMARK(BM_AnyStatusMonth_Raw)->Unit(benchmark::kMillisecond);

// The window's own period, 01/01/2013 to the last day: a courier's seven years are
// laid out; every order of them is refused after reading one more than the limit.
void BM_CourierAllYears(benchmark::State &state)
{
    int rows = 0;
    for (auto _ : state) {
        // Orders start in 2020, so the years from 2013 add no rows. At full size PEDRO has 33,333
        // orders in the period.
        const OrderReportRequest request { OrderReportKind::Courier, u"PEDRO"_s, QDate(2013, 1, 1),
                                           lastDay };
        ReportControl control;
        OrderReportRows read = orderReportRows(request, orderReportFields(request.kind));
        rows = int(read.rows.size());
        setUpOrderReport(control, request, std::move(read));
        benchmark::DoNotOptimize(control.layOut());
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_CourierAllYears)->Unit(benchmark::kMillisecond);

void BM_AnyStatusAllYearsRefused(benchmark::State &state)
{
    for (auto _ : state) {
        const OrderReportRows rows
            = orderReportRows({ OrderReportKind::AnyStatus, QString(), QDate(2013, 1, 1), lastDay },
                              orderReportFields(OrderReportKind::AnyStatus));
        // Guards the meaning of the timing: if the rows were not refused, the case reports an
        // error instead of a figure for different work. A small VELONIX_BENCH_ROWS can keep the
        // orders under the limit and bring this about.
        if (!rows.tooMany)
            state.SkipWithError("not refused");
    }
}
BENCHMARK(BM_AnyStatusAllYearsRefused)->Unit(benchmark::kMillisecond);

// The rows alone, without the layout: what compares with the raw statement.
void BM_AnyStatusMonthRows(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(
            orderReportRows({ OrderReportKind::AnyStatus, QString(), monthStart, monthEnd },
                            orderReportFields(OrderReportKind::AnyStatus)));
}
BENCHMARK(BM_AnyStatusMonthRows)->Unit(benchmark::kMillisecond);

// Compare with BM_StatusMonth_Raw for the cost of reading through the program, and with
// BM_StatusMonth for what the layout adds.
void BM_StatusMonthRows(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(
            orderReportRows({ OrderReportKind::Status, u"Entregue"_s, monthStart, monthEnd },
                            orderReportFields(OrderReportKind::Status)));
}
BENCHMARK(BM_StatusMonthRows)->Unit(benchmark::kMillisecond);

// The order sheet of one order among a million: the company, the stored row, the page.
void BM_OrderSheet(benchmark::State &state)
{
    for (auto _ : state) {
        // Loaded inside the loop, so reading the company is part of each timing, as it is in the
        // raw twin.
        const HeadOfficeRecord company = HeadOfficeRecord::load();
        const std::optional<ServiceOrder> order = ServiceOrderRepository().find(u"0054321"_s);
        ReportControl control;
        setUpOrderSheet(control, *order, company, false);
        benchmark::DoNotOptimize(control.layOut());
    }
}
BENCHMARK(BM_OrderSheet)->Unit(benchmark::kMillisecond);

void BM_OrderSheet_Raw(benchmark::State &state)
{
    // Company and orders are in separate files, hence two connections.
    RawDb a1(pathOf("A1.Mdb"));
    RawDb db(pathOf("atende.Mdb"));
    sqlite3_stmt *company = a1.prepare("SELECT e1, e2 FROM A1 ORDER BY rowid LIMIT 1");
    sqlite3_stmt *order = db.prepare("SELECT * FROM atende WHERE CODIGO = ?1 ORDER BY ID LIMIT 1");
    for (auto _ : state) {
        RawDb::drain(company);
        text(order, 1, "0054321");
        RawDb::drain(order);
    }
    sqlite3_finalize(company);
    sqlite3_finalize(order);
}
BENCHMARK(BM_OrderSheet_Raw)->Unit(benchmark::kMillisecond);

// Opening the report window with a million clients: the couriers are read, the clients
// are not.
void BM_OpenReportWindow(benchmark::State &state)
{
    timeWindowOpenings(state, [] { return std::make_unique<atendeimpre>(); });
}
BENCHMARK(BM_OpenReportWindow)->Unit(benchmark::kMillisecond);

void BM_OpenReportWindow_Raw(benchmark::State &state)
{
    RawDb db(pathOf("M1.Mdb"));
    // Reads the 30 couriers, all stored as 'ATIVO', so the row count does not change with
    // VELONIX_BENCH_ROWS.
    sqlite3_stmt *st = db.prepare("SELECT C4, C25 FROM B1 WHERE C1 = 'ATIVO' ORDER BY C4, ID");
    for (auto _ : state)
        RawDb::drain(st);
    sqlite3_finalize(st);
}
BENCHMARK(BM_OpenReportWindow_Raw)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Has to be set before QApplication is constructed, which is when Qt picks its platform
    // plugin; offscreen lets the window cases run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (const char *rows = std::getenv("VELONIX_BENCH_ROWS"))
        orderCount = clientCount = std::atoi(rows);
    QApplication app(argc, argv);
    // Deletes the folder and the filled files when main returns, so it has to outlive
    // runBenchmarks.
    QTemporaryDir home;
    qputenv("VELONIX_HOME", home.filePath(u"home"_s).toLocal8Bit());
    // Comes after VELONIX_HOME is set and before fillFiles, which only inserts rows and relies on
    // the tables being there.
    setUpProgramFolder();
    Session::current().userName = u"ANA"_s;
    fillFiles();
    return runBenchmarks(argc, argv);
}
