// The order list and navigation over 1,000,000 orders, the client search over 1,000,000
// clients and the price table over 10,000 services, each beside the same queries on raw
// SQLite (the sqlite3 C API on the same file).

#include "atendecli.h"
#include "benchraw.h"
#include "benchwindow.h"
#include "database.h"
#include "maskedbox.h"
#include "messages.h"
#include "orderentry.h"
#include "orderlist.h"
#include "orderlistpage.h"
#include "programfolder.h"
#include "servi2.h"
#include "servicerecord.h"

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <memory>
#include <string>

using namespace Qt::StringLiterals;
using namespace velonix;

namespace {

// The counts are tied to the searches below: with 50,000 client names over 1,000,000 orders, each
// name has twenty, so "CLIENTE 1234" matches 1234 and 12340 to 12349, eleven names and 220 orders.
// Changing a count changes what those cases list.
constexpr int orders = 1000000;
constexpr int clients = 1000000;
constexpr int services = 10000;
const QDate firstDay(2023, 1, 1);
// 1,095 days give about 913 orders a day, and they take in March 2024, the month that
// BM_PeriodMonth asks for.
constexpr int days = 3 * 365;

std::string pathOf(const char *file) { return dataFilePath(QString::fromLatin1(file)).toStdString(); }

using benchfill::code;

// The search key of a text without accents or capitals: the text, a separator, the text.
std::string keyOf(const std::string &lower) { return lower + '\x01' + lower; }

using benchfill::text;

template<typename Bind>
void fill(const char *file, const char *insert, int count, Bind bind)
{
    benchfill::fill(pathOf(file), insert, count, bind);
}

const char *statuses[] = { "A caminho", "Entregue", "Não encontrado", "Cancelado", "Outros" };
// One key for each entry of statuses, in the same order, since fillFiles picks both with i % 5.
// The third already holds both halves because its folded text differs from the accented one; the
// others are doubled by keyOf.
const char *statusKeys[] = { "a caminho", "entregue", "nao encontrado\x01não encontrado",
                             "cancelado", "outros" };

void fillFiles()
{
    // A million orders over three years, 50,000 clients of twenty orders each, forty
    // couriers.
    fill("atende.Mdb",
         "INSERT INTO atende (CODIGO, a1, a2, a6, a18, a19, a20, a21, a22, ST, VE, moto, K6, K18, "
         "KST) VALUES (?1, 'ANA', ?2, ?3, ?4, '25,00', 'FATURAR', 'ENTREGA', 'NÃO', ?5, '10,00', "
         "'0', ?6, ?7, ?8)",
         orders, [](sqlite3_stmt *st, int i) {
             // 50,000 is a multiple of both 40 and 5, so the twenty orders of one client share one
             // courier and one status.
             const std::string client = "cliente " + std::to_string(i % 50000);
             const std::string courier = "courier " + std::to_string(i % 40);
             text(st, 1, code(i, 7));
             // Spreads the orders evenly and in date order: i = 500,000 gives 547 days after the
             // first, 2024-07-01. ISO text sorts as the dates do, which the period's range on a2
             // relies on.
             text(st, 2, firstDay.addDays(qint64(i) * days / orders).toString(Qt::ISODate).toStdString());
             std::string upper = client;
             // Changing byte by byte is enough here, as the name is plain ASCII.
             std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
             text(st, 3, upper);
             text(st, 4, courier);
             text(st, 5, statuses[i % 5]);
             text(st, 6, keyOf(client));
             text(st, 7, keyOf(courier));
             const std::string sk = statusKeys[i % 5];
             // A key that already holds the separator is stored as it is; doubling it would put a
             // second separator in the key.
             text(st, 8, sk.find('\x01') == std::string::npos ? keyOf(sk) : sk);
         });
    fill("B1.Mdb",
         "INSERT INTO B1 (CODIGO, C5, C7, C8, C14, C15, C25, K5) "
         "VALUES (?1, ?2, 'JOANA', '1133334444', 'RUA DAS FLORES 10', 'CENTRO', 'CONTRATO', ?3)",
         clients, [](sqlite3_stmt *st, int i) {
             const std::string name = "cliente " + std::to_string(i);
             text(st, 1, code(i, 7));
             std::string upper = name;
             std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
             text(st, 2, upper);
             text(st, 3, keyOf(name));
         });
    fill("SERVI.mdb", "INSERT INTO SERVI (cod, A1, A2, K1) VALUES (?1, ?2, '25,00', ?3)",
         services, [](sqlite3_stmt *st, int i) {
             // 7919 shares no factor with 10,000, so the numbers are shuffled without repeats: 1
             // gives 7919, 2 gives 5838. The order by name therefore differs from the order of
             // insertion, and reading by K1 is not just reading the file through.
             const std::string n = std::to_string((i * 7919) % services);
             text(st, 1, code(i, 6));
             text(st, 2, "SERVIÇO " + n);
             // The two halves differ here, the folded "servico" and the accented "serviço", so
             // keyOf cannot build this key.
             text(st, 3, "servico " + n + '\x01' + "serviço " + n);
         });
}

// Steps a statement with text parameters to its end.
int run(RawDb &db, const char *sql, std::initializer_list<std::string> params = {})
{
    // The statement is prepared and finalized on each call, so the raw times include compiling the
    // SQL.
    sqlite3_stmt *st = db.prepare(sql);
    // SQLite numbers its parameters from 1, so the first value goes to ?1.
    int i = 1;
    for (const std::string &p : params)
        sqlite3_bind_text(st, i++, p.c_str(), int(p.size()), SQLITE_TRANSIENT);
    const int rows = RawDb::drain(st);
    sqlite3_finalize(st);
    return rows;
}

const std::string high = "\xF4\x8F\xBF\xBF"; // U+10FFFF, the top of a prefix range
const char *listColumns = "CODIGO, a2, a6, ST, a21, a22, a18, a19";

// The list the grid shows: the count and the first page, as the raw side reads it.
void rawList(RawDb &db, const std::string &where, const char *order,
             std::initializer_list<std::string> params)
{
    // The count and the page take the same parameters, so the condition must number them alike for
    // both. The joined string lives until the end of the whole call, which keeps the c_str()
    // pointer valid while run uses it.
    run(db, ("SELECT count(*) FROM atende" + where).c_str(), params);
    run(db, ("SELECT " + std::string(listColumns) + " FROM atende" + where + " ORDER BY " + order
             + " LIMIT 200").c_str(),
        params);
}

// The client filter's condition: the key's range, then its folded part, accents counting.
const std::string keyRange = " WHERE K6 >= ?1 AND K6 < ?2 "
                             "AND substr(K6, instr(K6, char(1)) + 1, length(?3)) = ?3";

// One page shared by the order list cases. What a case leaves in its boxes is still there when the
// next one starts. It is a global, so main has to destroy it before the QApplication goes.
std::unique_ptr<OrderListPage> page;

OrderListPage &listPage()
{
    // Built on first use because a widget needs the QApplication, which exists only once main
    // runs. The cases call this before their timed loop, so the building is not measured.
    if (!page) {
        page = std::make_unique<OrderListPage>();
        page->resize(1100, 600);
        page->show();
        // Handles the events that showing the page has queued, so that they do not fall into the
        // first timed pass.
        QCoreApplication::processEvents();
    }
    return *page;
}

// A keystroke in "POR CLIENTE:": "CLIENTE 1234" lists 220 orders.
void BM_ClientFilterKeystroke(benchmark::State &state)
{
    // Found by its object name, so the name given in the window and the one here must agree.
    auto *box = listPage().findChild<QLineEdit *>(u"Text1"_s);
    for (auto _ : state) {
        // QLineEdit signals a change only when the text differs. Two alternating texts make each
        // setText a real change, in later passes too, with no untimed clearing between them. This
        // first text matches 111 names, 2,220 orders.
        box->setText(u"CLIENTE 123"_s);
        box->setText(u"CLIENTE 1234"_s);
        // Inside the timing, so the repaint that follows the filter counts as well.
        QCoreApplication::processEvents();
    }
    state.SetLabel("two keystrokes");
}
BENCHMARK(BM_ClientFilterKeystroke)->Unit(benchmark::kMillisecond);

void BM_ClientFilterKeystroke_Raw(benchmark::State &state)
{
    RawDb db(pathOf("atende.Mdb"));
    for (auto _ : state) {
        // K6 is stored in lower case, so the prefix is given in lower case too. It is passed
        // twice: ?1 starts the range and ?3 is compared with the folded part.
        for (const std::string p : { "cliente 123", "cliente 1234" })
            rawList(db, keyRange, "K6, ID", { p, p + high, p });
    }
}
BENCHMARK(BM_ClientFilterKeystroke_Raw)->Unit(benchmark::kMillisecond);

// The first letter typed: every order matches.
void BM_ClientFilterFirstLetter(benchmark::State &state)
{
    auto *box = listPage().findChild<QLineEdit *>(u"Text1"_s);
    for (auto _ : state) {
        box->setText(u"c"_s);
        QCoreApplication::processEvents();
        state.PauseTiming();
        // Without the clearing, the next setText would find the same "c" and signal no change. The
        // list's reaction to the empty box is left out of the time.
        box->clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ClientFilterFirstLetter)->Unit(benchmark::kMillisecond);

void BM_ClientFilterFirstLetter_Raw(benchmark::State &state)
{
    RawDb db(pathOf("atende.Mdb"));
    for (auto _ : state)
        rawList(db, keyRange, "K6, ID", { "c", "c" + high, "c" });
}
BENCHMARK(BM_ClientFilterFirstLetter_Raw)->Unit(benchmark::kMillisecond);

// A keystroke in "POR NÚMERO:": "00123" lists 100 orders, in numeric order.
void BM_NumberFilterKeystroke(benchmark::State &state)
{
    auto *box = listPage().findChild<QLineEdit *>(u"Text3"_s);
    for (auto _ : state) {
        // The codes 0012300 to 0012399 match.
        box->setText(u"00123"_s);
        QCoreApplication::processEvents();
        state.PauseTiming();
        box->clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NumberFilterKeystroke)->Unit(benchmark::kMillisecond);

void BM_NumberFilterKeystroke_Raw(benchmark::State &state)
{
    // With the length fixed at seven, comparing the codes as text orders them as numbers would.
    RawDb db(pathOf("atende.Mdb"));
    for (auto _ : state)
        rawList(db, " WHERE length(CODIGO) = 7 AND CODIGO >= ?1 AND CODIGO < ?2",
                "length(CODIGO), CODIGO, ID", { "00123", "00123" + high });
}
BENCHMARK(BM_NumberFilterKeystroke_Raw)->Unit(benchmark::kMillisecond);

// The period search of one month (about 27,000 orders) with its count.
void BM_PeriodMonth(benchmark::State &state)
{
    OrderListPage &p = listPage();
    // Day, month and year as digits alone. Both ends are set once, before the loop, so only the
    // search is timed.
    p.findChild<MaskEdBox *>(u"k1"_s)->setValue(u"01032024"_s);
    p.findChild<MaskEdBox *>(u"k2"_s)->setValue(u"31032024"_s);
    for (auto _ : state) {
        p.periodSearch();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_PeriodMonth)->Unit(benchmark::kMillisecond);

void BM_PeriodMonth_Raw(benchmark::State &state)
{
    RawDb db(pathOf("atende.Mdb"));
    for (auto _ : state) {
        // Both ends are included, and a2 holds a date without a time, so the orders of the 31st
        // are not cut off.
        rawList(db, " WHERE a2 >= ?1 AND a2 <= ?2", "a2, ID", { "2024-03-01", "2024-03-31" });
        // A second count, on top of the one in rawList: a pass is two counts and one page.
        run(db, "SELECT count(*) FROM atende WHERE a2 >= ?1 AND a2 <= ?2",
            { "2024-03-01", "2024-03-31" });
    }
}
BENCHMARK(BM_PeriodMonth_Raw)->Unit(benchmark::kMillisecond);

// "Ver todos" (and the window's load): every order.
void BM_EveryOrder(benchmark::State &state)
{
    OrderListPage &p = listPage();
    for (auto _ : state) {
        p.showAllOrders();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_EveryOrder)->Unit(benchmark::kMillisecond);

void BM_EveryOrder_Raw(benchmark::State &state)
{
    RawDb db(pathOf("atende.Mdb"));
    for (auto _ : state)
        rawList(db, "", "ID", {});
}
BENCHMARK(BM_EveryOrder_Raw)->Unit(benchmark::kMillisecond);

void BM_NextAndPrevious(benchmark::State &state)
{
    for (auto _ : state) {
        // The result is not used, so DoNotOptimize keeps the compiler from dropping the work.
        benchmark::DoNotOptimize(nextOrderCode(u"0500000"_s));
        benchmark::DoNotOptimize(previousOrderCode(u"0500000"_s));
    }
    state.SetLabel("both");
}
BENCHMARK(BM_NextAndPrevious)->Unit(benchmark::kMillisecond);

void BM_NextAndPrevious_Raw(benchmark::State &state)
{
    RawDb db(pathOf("atende.Mdb"));
    for (auto _ : state) {
        for (const char *op : { ">", "<" }) {
            // Finds the starting order's number and ID; the statement below has both written in as
            // 500000.
            run(db, "SELECT CAST(CODIGO AS INTEGER), ID FROM atende WHERE CODIGO = ?1", { "0500000" });
            // Comparing number and ID as a pair steps past the starting order itself but still
            // finds another row with the same number. The operator also gives the plain bound, ">=
            // 500000" or "<= 500000".
            const std::string sql = std::string("SELECT CODIGO FROM atende WHERE CAST(CODIGO AS INTEGER) ")
                + op + "= 500000 AND (CAST(CODIGO AS INTEGER), ID) " + op + " (500000, 500000) ORDER BY "
                + "CAST(CODIGO AS INTEGER)" + (op[0] == '<' ? " DESC" : "") + " LIMIT 1";
            // Going back, the DESC puts the nearest lower number first, so LIMIT 1 takes 499999
            // and not the lowest number in the file.
            run(db, sql.c_str());
        }
    }
}
BENCHMARK(BM_NextAndPrevious_Raw)->Unit(benchmark::kMillisecond);

// The client search window is given an order entry to work for; this one ignores what is picked,
// so no order window is needed.
class NoTarget : public OrderEntry
{
public:
    void pickClient(ClientPickMode, const ClientRecord &) override {}
    void pickService(const QString &, const QString &) override {}
};

// The client search's first screen: every client by name.
void BM_ClientSearchOpen(benchmark::State &state)
{
    NoTarget target;
    timeWindowOpenings(state, [&target] {
        auto window = std::make_unique<atendecli>(&target);
        window->listAll();
        return window;
    });
}
// Iterations(3) fixes the number of passes, which the library would otherwise choose from the time
// measured.
BENCHMARK(BM_ClientSearchOpen)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ClientSearchOpen_Raw(benchmark::State &state)
{
    RawDb db(pathOf("B1.Mdb"));
    for (auto _ : state)
        run(db, "SELECT CODIGO, C5 FROM B1 ORDER BY K5, CODIGO LIMIT 200");
}
BENCHMARK(BM_ClientSearchOpen_Raw)->Unit(benchmark::kMillisecond);

// A keystroke in the client search: "CLIENTE 12345" lists 11 clients.
void BM_ClientSearchKeystroke(benchmark::State &state)
{
    // Declared before the window, so it is destroyed after the window that was given its address.
    NoTarget target;
    atendecli window(&target);
    window.show();
    auto *box = window.findChild<QLineEdit *>(u"X1"_s);
    for (auto _ : state) {
        box->setText(u"CLIENTE 12345"_s);
        QCoreApplication::processEvents();
        state.PauseTiming();
        // The box has to be emptied so that the next setText is a change, but with its signals
        // blocked the emptying starts no search of its own.
        box->blockSignals(true);
        box->clear();
        box->blockSignals(false);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ClientSearchKeystroke)->Unit(benchmark::kMillisecond);

void BM_ClientSearchKeystroke_Raw(benchmark::State &state)
{
    RawDb db(pathOf("B1.Mdb"));
    for (auto _ : state)
        run(db, "SELECT CODIGO, C5 FROM B1 WHERE K5 >= ?1 AND K5 < ?2 ORDER BY K5, CODIGO LIMIT 200",
            { "cliente 12345", "cliente 12345" + high });
}
BENCHMARK(BM_ClientSearchKeystroke_Raw)->Unit(benchmark::kMillisecond);

void BM_PriceTableOpen(benchmark::State &state)
{
    timeWindowOpenings(state, [] { return std::make_unique<SERVI2>(); });
}
BENCHMARK(BM_PriceTableOpen)->Unit(benchmark::kMillisecond);

void BM_PriceTableBuild(benchmark::State &state)
{
    timeWindowBuilds(state, [] { return std::make_unique<SERVI2>(); });
}
BENCHMARK(BM_PriceTableBuild)->Unit(benchmark::kMillisecond);

void BM_PriceTableOpen_Raw(benchmark::State &state)
{
    // There is no LIMIT here: the price table is read whole, all its services in one go.
    RawDb db(pathOf("SERVI.mdb"));
    for (auto _ : state)
        run(db, "SELECT cod, A1, A2, ID FROM SERVI ORDER BY K1, ID");
}
BENCHMARK(BM_PriceTableOpen_Raw)->Unit(benchmark::kMillisecond);

// The read alone, without the grid.
void BM_PriceTableRead(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ServicePriceRepository().all());
}
BENCHMARK(BM_PriceTableRead)->Unit(benchmark::kMillisecond);

void BM_PriceTableRead_Raw(benchmark::State &state)
{
    // The raw read is the same whether or not a grid is filled from it, so both price cases are
    // set against one statement.
    BM_PriceTableOpen_Raw(state);
}
BENCHMARK(BM_PriceTableRead_Raw)->Unit(benchmark::kMillisecond);

void BM_PriceSave(benchmark::State &state)
{
    // The save cases are registered last, and benchmarks run in the order registered, so the price
    // table reads above come before the rows that saving adds.
    SERVI2 window;
    window.show();
    auto *a1 = window.findChild<QLineEdit *>(u"A1"_s);
    auto *a2 = window.findChild<MaskEdBox *>(u"A2"_s);
    for (auto _ : state) {
        a1->setText(u"NOVO SERVIÇO"_s);
        a2->setValue(u"12,50"_s);
        window.save();
    }
}
BENCHMARK(BM_PriceSave)->Unit(benchmark::kMillisecond);

void BM_PriceSave_Raw(benchmark::State &state)
{
    RawDb db(pathOf("SERVI.mdb"));
    for (auto _ : state) {
        // Takes the write lock before the highest code is read, so no other connection can add a
        // code between the reading and the insert.
        db.exec("BEGIN IMMEDIATE");
        // Empty codes and codes with anything but digits are left out, as the CAST would turn them
        // into 0 or a leading number. Sorting by the number, not the text, keeps codes of
        // different lengths in order.
        sqlite3_stmt *top = db.prepare(
            "SELECT cod FROM SERVI WHERE cod <> '' AND cod NOT GLOB '*[^0-9]*' "
            "ORDER BY CAST(cod AS INTEGER) DESC LIMIT 1");
        sqlite3_step(top);
        // SQLite converts the text as it is read: "009999" becomes 9999, and the next code is
        // 10000.
        const long long next = sqlite3_column_int64(top, 0) + 1;
        sqlite3_finalize(top);
        run(db, "INSERT INTO SERVI (cod, A1, A2) VALUES (?1, 'NOVO SERVIÇO', '12,50')",
            { code(int(next), 6) });
        // Inside the timing, with one transaction for each price saved.
        db.exec("COMMIT");
    }
}
BENCHMARK(BM_PriceSave_Raw)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Must come before the QApplication, which picks its platform when it is built. With
    // "offscreen" no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir home;
    // Set before the program folder is set up, so that the files go to a temporary folder, which
    // QTemporaryDir removes at the end.
    qputenv("VELONIX_HOME", home.filePath(u"home"_s).toLocal8Bit());
    setUpProgramFolder();
    ScriptedMessages messages;
    // Only inserts rows, so the files and their tables have to be set up first.
    fillFiles();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    // The page must go while the QApplication still exists. Left to the end of the program, it
    // would be destroyed after app, which is local to main.
    page.reset();
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in KiB, so dividing by 1024 makes MiB. The peak is that of the whole
    // run, the filling included.
    std::printf("peak memory: %.1f MiB\n", double(usage.ru_maxrss) / 1024.0);
    return 0;
}
