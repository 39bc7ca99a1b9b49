// The order list and navigation over 1,000,000 orders, the client search over 1,000,000
// clients and the price table over 10,000 services, each beside the same queries on raw
// SQLite (the sqlite3 C API on the same file).

#include "atendecli.h"
#include "benchraw.h"
#include "benchwindow.h"
#include "database.h"
#include "datagrid.h"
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
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

using namespace Qt::StringLiterals;
using namespace velonix;

namespace {

// VELONIX_BENCH_ROWS sets the orders and the clients (1,000,000 each by default).
int orders = 1000000;
int clients = 1000000;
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
             const std::string client = "cliente " + std::to_string(i % 50000);
             const std::string courier = "courier " + std::to_string(i % 40);
             text(st, 1, code(i, 7));
             text(st, 2, firstDay.addDays(qint64(i) * days / orders).toString(Qt::ISODate).toStdString());
             std::string upper = client;
             std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
             text(st, 3, upper);
             text(st, 4, courier);
             text(st, 5, statuses[i % 5]);
             text(st, 6, keyOf(client));
             text(st, 7, keyOf(courier));
             const std::string sk = statusKeys[i % 5];
             text(st, 8, sk.find('\x01') == std::string::npos ? keyOf(sk) : sk);
         });
    // Every key the register writes, so that no search fills keys first.
    fill("B1.Mdb",
         "INSERT INTO B1 (CODIGO, C5, C7, C8, C14, C15, C25, K5, K6, K8, K9, K10) "
         "VALUES (?1, ?2, 'JOANA', '1133334444', 'RUA DAS FLORES 10', 'CENTRO', 'CONTRATO', ?3, "
         "char(1), '1133334444' || char(1) || '1133334444', char(1), char(1))",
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
             const std::string n = std::to_string((i * 7919) % services);
             text(st, 1, code(i, 6));
             text(st, 2, "SERVIÇO " + n);
             text(st, 3, "servico " + n + '\x01' + "serviço " + n);
         });
}

// The raw side keeps one connection per file and its statements prepared, as our lists
// keep theirs; only the stepping is timed.
class Raw : public RawDb
{
public:
    explicit Raw(const char *file)
        : RawDb(pathOf(file))
    {
    }
    // Steps the kept statement of this text with text parameters to its end.
    int run(const std::string &sql, std::initializer_list<std::string> params = {})
    {
        sqlite3_stmt *st = kept(sql);
        int i = 1;
        for (const std::string &p : params)
            sqlite3_bind_text(st, i++, p.c_str(), int(p.size()), SQLITE_TRANSIENT);
        return RawDb::drain(st);
    }
};

const std::string high = "\xF4\x8F\xBF\xBF"; // U+10FFFF, the top of a prefix range
const std::string listColumns = "CODIGO, a2, a6, ST, a21, a22, a18, a19";

// The first page the grid shows, as the raw side reads it. Our typed filters count
// nothing (the list reads on as it is scrolled), so neither does this.
void rawPage(Raw &db, const std::string &where, const char *order,
             std::initializer_list<std::string> params)
{
    db.run("SELECT " + listColumns + " FROM atende" + where + " ORDER BY " + order + " LIMIT 200",
           params);
}

// A keyed filter first checks for orders stored without their keys.
void rawKeyCheck(Raw &db)
{
    db.run("SELECT ID, a6, a18, ST FROM atende WHERE K6 = '' OR K18 = '' OR KST = '' LIMIT 2000");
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

// The list's first frame: the grid painted with what the change gave it.
void paintList()
{
    page->findChild<PagedGrid *>(u"DBGrid1"_s)->viewport()->repaint();
    QCoreApplication::processEvents();
}

PagedModel *listModel() { return page->findChild<PagedGrid *>(u"DBGrid1"_s)->pagedModel(); }

// A keystroke in "POR CLIENTE:": "CLIENTE 1234" lists 220 orders.
void BM_ClientFilterKeystroke(benchmark::State &state)
{
    auto *box = listPage().findChild<QLineEdit *>(u"Text1"_s);
    for (auto _ : state) {
        box->setText(u"CLIENTE 123"_s);
        paintList();
        box->setText(u"CLIENTE 1234"_s);
        paintList();
    }
    state.SetLabel("two keystrokes");
}
BENCHMARK(BM_ClientFilterKeystroke)->Unit(benchmark::kMillisecond);

void BM_ClientFilterKeystroke_Raw(benchmark::State &state)
{
    Raw db("atende.Mdb");
    for (auto _ : state) {
        for (const std::string p : { "cliente 123", "cliente 1234" }) {
            rawKeyCheck(db);
            rawPage(db, keyRange, "K6, ID", { p, p + high, p });
        }
    }
}
BENCHMARK(BM_ClientFilterKeystroke_Raw)->Unit(benchmark::kMillisecond);

// The first letter typed: every order matches.
void BM_ClientFilterFirstLetter(benchmark::State &state)
{
    auto *box = listPage().findChild<QLineEdit *>(u"Text1"_s);
    for (auto _ : state) {
        box->setText(u"c"_s);
        paintList();
        state.PauseTiming();
        box->clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ClientFilterFirstLetter)->Unit(benchmark::kMillisecond);

void BM_ClientFilterFirstLetter_Raw(benchmark::State &state)
{
    Raw db("atende.Mdb");
    for (auto _ : state) {
        rawKeyCheck(db);
        rawPage(db, keyRange, "K6, ID", { "c", "c" + high, "c" });
    }
}
BENCHMARK(BM_ClientFilterFirstLetter_Raw)->Unit(benchmark::kMillisecond);

// A keystroke in "POR NÚMERO:": "00123" lists 100 orders, in numeric order.
void BM_NumberFilterKeystroke(benchmark::State &state)
{
    auto *box = listPage().findChild<QLineEdit *>(u"Text3"_s);
    for (auto _ : state) {
        box->setText(u"00123"_s);
        paintList();
        state.PauseTiming();
        box->clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NumberFilterKeystroke)->Unit(benchmark::kMillisecond);

void BM_NumberFilterKeystroke_Raw(benchmark::State &state)
{
    Raw db("atende.Mdb");
    for (auto _ : state)
        rawPage(db, " WHERE length(CODIGO) = 7 AND CODIGO >= ?1 AND CODIGO < ?2",
                "length(CODIGO), CODIGO, ID", { "00123", "00123" + high });
}
BENCHMARK(BM_NumberFilterKeystroke_Raw)->Unit(benchmark::kMillisecond);

void setMonth(OrderListPage &p)
{
    p.findChild<MaskEdBox *>(u"k1"_s)->setValue(u"01032024"_s);
    p.findChild<MaskEdBox *>(u"k2"_s)->setValue(u"31032024"_s);
}

// The period search of one month (about 27,000 orders at a million): its one count
// (shown in itt, and the list's size) and its first page.
void BM_PeriodMonth(benchmark::State &state)
{
    OrderListPage &p = listPage();
    setMonth(p);
    for (auto _ : state) {
        p.periodSearch();
        paintList();
    }
}
BENCHMARK(BM_PeriodMonth)->Unit(benchmark::kMillisecond);

void BM_PeriodMonth_Raw(benchmark::State &state)
{
    Raw db("atende.Mdb");
    for (auto _ : state) {
        db.run("SELECT count(*) FROM atende WHERE a2 >= ?1 AND a2 <= ?2",
               { "2024-03-01", "2024-03-31" });
        rawPage(db, " WHERE a2 >= ?1 AND a2 <= ?2", "a2, ID", { "2024-03-01", "2024-03-31" });
    }
}
BENCHMARK(BM_PeriodMonth_Raw)->Unit(benchmark::kMillisecond);

// What the period search leaves running after its first frame.
void BM_PeriodMonth_IdleCount(benchmark::State &state)
{
    OrderListPage &p = listPage();
    setMonth(p);
    timeIdleCounts(state, [&p] {
        p.periodSearch();
        paintList();
        return listModel();
    });
}
BENCHMARK(BM_PeriodMonth_IdleCount)->Unit(benchmark::kMillisecond)->Iterations(5);

// "Ver todos" (and the window's load): every order, its number kept by the file.
void BM_EveryOrder(benchmark::State &state)
{
    OrderListPage &p = listPage();
    for (auto _ : state) {
        p.showAllOrders();
        paintList();
    }
}
BENCHMARK(BM_EveryOrder)->Unit(benchmark::kMillisecond);

void BM_EveryOrder_Raw(benchmark::State &state)
{
    Raw db("atende.Mdb");
    for (auto _ : state) {
        db.run("SELECT n FROM atende_count");
        rawPage(db, "", "ID", {});
    }
}
BENCHMARK(BM_EveryOrder_Raw)->Unit(benchmark::kMillisecond);

void BM_EveryOrder_IdleCount(benchmark::State &state)
{
    OrderListPage &p = listPage();
    timeIdleCounts(state, [&p] {
        p.showAllOrders();
        paintList();
        return listModel();
    });
}
BENCHMARK(BM_EveryOrder_IdleCount)->Unit(benchmark::kMillisecond)->Iterations(5);

// From the order in the middle of the file.
void BM_NextAndPrevious(benchmark::State &state)
{
    const QString middle = QString::fromStdString(code(orders / 2, 7));
    for (auto _ : state) {
        benchmark::DoNotOptimize(nextOrderCode(middle));
        benchmark::DoNotOptimize(previousOrderCode(middle));
    }
    state.SetLabel("both");
}
BENCHMARK(BM_NextAndPrevious)->Unit(benchmark::kMillisecond);

void BM_NextAndPrevious_Raw(benchmark::State &state)
{
    Raw db("atende.Mdb");
    const std::string middle = code(orders / 2, 7);
    const std::string number = std::to_string(orders / 2);
    for (auto _ : state) {
        for (const char *op : { ">", "<" }) {
            db.run("SELECT CAST(CODIGO AS INTEGER), ID FROM atende WHERE CODIGO = ?1", { middle });
            const std::string sql = std::string("SELECT CODIGO FROM atende WHERE CAST(CODIGO AS INTEGER) ")
                + op + "= CAST(?1 AS INTEGER) AND (CAST(CODIGO AS INTEGER), ID) " + op
                + " (CAST(?1 AS INTEGER), CAST(?1 AS INTEGER)) ORDER BY CAST(CODIGO AS INTEGER)"
                + (op[0] == '<' ? " DESC" : "") + " LIMIT 1";
            db.run(sql, { number });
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

// The search checks for clients stored without keys, then reads its first page; it
// counts nothing.
void BM_ClientSearchOpen_Raw(benchmark::State &state)
{
    Raw db("B1.Mdb");
    for (auto _ : state) {
        db.run("SELECT ID FROM B1 WHERE K5 = '' OR K6 = '' OR K8 = '' OR K9 = '' OR K10 = '' LIMIT 1");
        db.run("SELECT CODIGO, C5 FROM B1 ORDER BY K5, CODIGO LIMIT 200");
    }
}
BENCHMARK(BM_ClientSearchOpen_Raw)->Unit(benchmark::kMillisecond);

// A keystroke in the client search, its grid painted: "CLIENTE 12345" lists 11 clients,
// "C" every one of them.
void clientSearchKeystroke(benchmark::State &state, const QString &typed)
{
    NoTarget target;
    atendecli window(&target);
    window.show();
    auto *box = window.findChild<QLineEdit *>(u"X1"_s);
    auto *grid = window.findChild<DataGrid *>(u"DBGrid1"_s);
    for (auto _ : state) {
        box->setText(typed);
        grid->viewport()->repaint();
        QCoreApplication::processEvents();
        state.PauseTiming();
        box->blockSignals(true);
        box->clear();
        box->blockSignals(false);
        state.ResumeTiming();
    }
}

void rawClientSearchKeystroke(benchmark::State &state, const std::string &folded)
{
    Raw db("B1.Mdb");
    for (auto _ : state) {
        db.run("SELECT ID FROM B1 WHERE K5 = '' OR K6 = '' OR K8 = '' OR K9 = '' OR K10 = '' LIMIT 1");
        db.run("SELECT CODIGO, C5 FROM B1 WHERE K5 >= ?1 AND K5 < ?2 ORDER BY K5, CODIGO LIMIT 200",
               { folded, folded + high });
    }
}

void BM_ClientSearchKeystroke(benchmark::State &state)
{
    clientSearchKeystroke(state, u"CLIENTE 12345"_s);
}
BENCHMARK(BM_ClientSearchKeystroke)->Unit(benchmark::kMillisecond);

void BM_ClientSearchKeystroke_Raw(benchmark::State &state)
{
    rawClientSearchKeystroke(state, "cliente 12345");
}
BENCHMARK(BM_ClientSearchKeystroke_Raw)->Unit(benchmark::kMillisecond);

void BM_ClientSearchFirstLetter(benchmark::State &state) { clientSearchKeystroke(state, u"C"_s); }
BENCHMARK(BM_ClientSearchFirstLetter)->Unit(benchmark::kMillisecond);

void BM_ClientSearchFirstLetter_Raw(benchmark::State &state)
{
    rawClientSearchKeystroke(state, "c");
}
BENCHMARK(BM_ClientSearchFirstLetter_Raw)->Unit(benchmark::kMillisecond);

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
    Raw db("SERVI.mdb");
    for (auto _ : state) {
        db.run("SELECT ID, A1 FROM SERVI WHERE K1 = '' LIMIT 2000");
        db.run("SELECT cod, A1, A2, ID FROM SERVI ORDER BY K1, ID");
    }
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

// A save adds a service: what each case added is taken out after it, untimed, so every
// case starts from the same table.
struct AddedServices
{
    AddedServices() { top = maxId(); }
    ~AddedServices()
    {
        Raw("SERVI.mdb").run("DELETE FROM SERVI WHERE ID > ?1", { std::to_string(top) });
    }
    static long long maxId()
    {
        RawDb db(pathOf("SERVI.mdb"));
        sqlite3_stmt *st = db.prepare("SELECT max(ID) FROM SERVI");
        sqlite3_step(st);
        const long long id = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        return id;
    }
    long long top = 0;
};

void BM_PriceSave(benchmark::State &state)
{
    const AddedServices restore;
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
    const AddedServices restore;
    Raw db("SERVI.mdb");
    sqlite3_stmt *top = db.prepare("SELECT cod FROM SERVI WHERE cod <> '' AND cod NOT GLOB "
                                   "'*[^0-9]*' ORDER BY CAST(cod AS INTEGER) DESC LIMIT 1");
    for (auto _ : state) {
        db.run("BEGIN IMMEDIATE");
        sqlite3_step(top);
        const long long next = sqlite3_column_int64(top, 0) + 1;
        sqlite3_reset(top);
        db.run("INSERT INTO SERVI (cod, A1, A2, K1) VALUES (?1, 'NOVO SERVIÇO', '12,50', "
               "'novo servico' || char(1) || 'novo serviço')",
               { code(int(next), 6) });
        db.run("COMMIT");
    }
    sqlite3_finalize(top);
}
BENCHMARK(BM_PriceSave_Raw)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (const char *rows = std::getenv("VELONIX_BENCH_ROWS"))
        orders = clients = std::atoi(rows);
    QApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("VELONIX_HOME", home.filePath(u"home"_s).toLocal8Bit());
    setUpProgramFolder();
    ScriptedMessages messages;
    fillFiles();
    std::printf("orders and clients: %d\n", orders);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    page.reset();
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory: %.1f MiB\n", double(usage.ru_maxrss) / 1024.0);
    return 0;
}
