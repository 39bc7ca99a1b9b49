#include "atendimento.h"
#include "courierboard.h"
#include "orderstatus.h"
#include "serviceorder.h"
#include "database.h"
#include "fieldbehaviour.h"
#include "maskedbox.h"
#include "messages.h"
#include "programfolder.h"
#include "pagedquery.h"
#include "session.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "benchraw.h"
#include "benchwindow.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;
using namespace velonix;

namespace {

// VELONIX_BENCH_ROWS sets the size of every file (1,000,000 by default).
int rowsPerFile = 1000000;

std::string pathOf(const char *file) { return dataFilePath(QString::fromLatin1(file)).toStdString(); }

// The raw side: the sqlite3 C API on the same files, no Qt in between. Each twin keeps
// its connection and its prepared statements for the whole case, as our windows keep
// theirs; only the stepping is timed.
struct Raw : RawDb
{
    explicit Raw(const char *file)
        : RawDb(pathOf(file))
    {
        sqlite3_busy_timeout(handle(), 5000);
    }
    void attach(const char *file, const char *alias)
    {
        exec(("ATTACH DATABASE '" + pathOf(file) + "' AS " + alias).c_str());
    }
    // Steps the kept statement of this text to its end with text parameters; returns the
    // first column of the last row read.
    std::string run(const std::string &sql, std::initializer_list<std::string> params = {})
    {
        sqlite3_stmt *st = kept(sql);
        int i = 1;
        for (const std::string &p : params)
            sqlite3_bind_text(st, i++, p.c_str(), int(p.size()), SQLITE_TRANSIENT);
        std::string out;
        while (sqlite3_step(st) == SQLITE_ROW) {
            if (const unsigned char *t = sqlite3_column_text(st, 0))
                out = reinterpret_cast<const char *>(t);
        }
        sqlite3_reset(st);
        return out;
    }
};

// Fills a table with `count` rows through one prepared insert in one transaction.
template<typename Bind>
void fill(const char *file, const char *insert, int count, Bind bind)
{
    Raw raw(file);
    raw.exec("BEGIN");
    sqlite3_stmt *st = raw.prepare(insert);
    for (int i = 1; i <= count; ++i) {
        // bind receives the row numbers 1 to count and must set every parameter of the insert: a
        // reset keeps the old bindings, so one left out would repeat the value of the previous
        // row.
        bind(st, i);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    raw.exec("COMMIT");
}

void text(sqlite3_stmt *st, int column, const std::string &value)
{
    // Callers pass temporary strings that are gone after the call, so SQLite must take its own
    // copy.
    sqlite3_bind_text(st, column, value.c_str(), int(value.size()), SQLITE_TRANSIENT);
}

// Pads with zeros on the left up to width, which is a minimum: code(42, 7) gives 0000042, while
// code(1000000, 5) keeps all seven digits. The max() stops a negative difference from turning into
// a huge size_t.
std::string code(int n, int width)
{
    std::string s = std::to_string(n);
    return std::string(size_t(std::max(0, width - int(s.size()))), '0') + s;
}

// Gives a different ten-digit number for each row: phoneOf(654321) is 1130654321.
std::string phoneOf(int i) { return "11" + std::to_string(30000000 + i); }

void fillFiles()
{
    fill("atende.Mdb",
         "INSERT INTO atende (CODIGO, a1, a2, a4, a6, a18, a19, a20, ST, VE, moto) "
         "VALUES (?1, 'ANA', '2026-03-05', ?2, ?3, 'PEDRO', '25,00', 'FATURAR', 'Entregue', "
         "'10,00', '0')",
         rowsPerFile, [](sqlite3_stmt *st, int i) {
             text(st, 1, code(i, 7));
             text(st, 2, phoneOf(i));
             text(st, 3, "CLIENTE " + std::to_string(i));
         });
    for (const char *file : { "a15.Mdb", "a16.Mdb" }) {
        fill(file,
             "INSERT INTO a1 (codigo, c1, c2, c3, c4, c6, c12, c13, c16) "
             "VALUES (?1, '2026-03-05', 'A pagar', ?2, 'CLIENTE', 'PEDRO', '10,00', '2026-03-05', '0')",
             rowsPerFile, [](sqlite3_stmt *st, int i) {
                 text(st, 1, code(i, 5));
                 text(st, 2, code(i, 7));
             });
    }
    fill("CA.MDB",
         "INSERT INTO cada (codigo, A1, A2, A3, A5, A6) "
         "VALUES (?1, '2026-03-05', 'CRÉDITO', ?2, 2500, 'CLIENTE')",
         rowsPerFile, [](sqlite3_stmt *st, int i) {
             text(st, 1, code(i, 7));
             text(st, 2, code(i, 7));
         });
    // Clients with every search key the register writes (digits only: the key is the
    // text, a separator, the text again; an empty text's key is the separator alone), so
    // that no look-up fills keys first.
    fill("B1.Mdb",
         "INSERT INTO B1 (CODIGO, C5, C7, C8, C14, C25, K5, K6, K8, K9, K10) "
         "VALUES (?1, ?2, 'JOANA', ?3, 'RUA DAS FLORES 10', 'CONTRATO', "
         "lower(?2) || char(1) || lower(?2), "
         "char(1), ?4, char(1), char(1))",
         rowsPerFile, [](sqlite3_stmt *st, int i) {
             text(st, 1, code(i, 7));
             text(st, 2, "CLIENTE " + std::to_string(i));
             text(st, 3, phoneOf(i));
             text(st, 4, phoneOf(i) + '\x01' + phoneOf(i));
         });
    fill("M1.Mdb",
         "INSERT INTO B1 (CODIGO, C1, C4, C25, C28) VALUES (?1, 'ATIVO', ?2, 'Livre', '10')", 20,
         [](sqlite3_stmt *st, int i) {
             text(st, 1, code(i, 5));
             text(st, 2, i == 1 ? std::string("PEDRO") : "COURIER " + std::to_string(i));
         });
}

std::unique_ptr<Atendimento> openWindow()
{
    auto window = std::make_unique<Atendimento>();
    window->show();
    // focusWidget() reports only a widget of the active window, so the window is activated
    // explicitly. Opening then counts as finished when a4 has the focus, and the telephone
    // benchmark relies on finding it there.
    QApplication::setActiveWindow(window.get());
    QWidget *first = window->findChild<QWidget *>(u"a4"_s);
    while (QApplication::focusWidget() != first)
        QCoreApplication::processEvents();
    return window;
}

// Every case starts from the same files: what a save adds is taken out after it, untimed.
struct SavedRows
{
    SavedRows()
    {
        for (const auto &[file, table] : tables) {
            const std::string id = Raw(file).run(std::string("SELECT max(ID) FROM ") + table);
            top.push_back(id.empty() ? 0 : std::stoll(id));
        }
    }
    ~SavedRows()
    {
        for (std::size_t i = 0; i < tables.size(); ++i) {
            Raw db(tables[i].first);
            db.run(std::string("DELETE FROM ") + tables[i].second + " WHERE ID > ?1",
                   { std::to_string(top[i]) });
        }
        Raw("M1.Mdb").run("UPDATE B1 SET C25 = 'Livre'");
    }
    const std::vector<std::pair<const char *, const char *>> tables
        = { { "atende.Mdb", "atende" }, { "a15.Mdb", "a1" }, { "a16.Mdb", "a1" },
            { "CA.MDB", "cada" } };
    std::vector<long long> top;
};

// Opening the order window to its first frame: status list, order count, courier board
// and the list of every order.
void BM_OpenWindow(benchmark::State &state)
{
    timeWindowOpenings(state, [] { return openWindow(); });
}
BENCHMARK(BM_OpenWindow)->Unit(benchmark::kMillisecond);

// What the opening leaves running after its first frame: the list's count (the file
// keeps the number of orders, so none is left).
void BM_OpenWindow_IdleCount(benchmark::State &state)
{
    std::unique_ptr<Atendimento> window;
    timeIdleCounts(state, [&window] {
        // One order window at a time: the one before is closed first.
        window.reset();
        QCoreApplication::processEvents();
        window = openWindow();
        return window->findChild<PagedGrid *>(u"DBGrid1"_s)->pagedModel();
    });
}
BENCHMARK(BM_OpenWindow_IdleCount)->Unit(benchmark::kMillisecond)->Iterations(5);

// The reads of the opening alone, without building the window's widgets: what compares
// with the raw statements below.
void BM_OpenWindowReads(benchmark::State &state)
{
    for (auto _ : state) {
        // DoNotOptimize keeps the reads from being dropped because nobody uses their results.
        benchmark::DoNotOptimize(PromptListItems(orderStatusList()).distinctNames());
        benchmark::DoNotOptimize(ServiceOrderRepository().count());
        benchmark::DoNotOptimize(activeCouriers());
    }
}
BENCHMARK(BM_OpenWindowReads)->Unit(benchmark::kMillisecond);

void BM_OpenWindowReads_Raw(benchmark::State &state)
{
    Raw sta("sta.mdb");
    Raw orders("atende.Mdb");
    Raw couriers("M1.Mdb");
    for (auto _ : state) {
        sta.run("SELECT sta FROM sta GROUP BY sta ORDER BY sta");
        orders.run("SELECT n FROM atende_count");
        couriers.run("SELECT C4, C25 FROM B1 WHERE C1 = 'ATIVO' ORDER BY C4, ID");
    }
}
BENCHMARK(BM_OpenWindowReads_Raw)->Unit(benchmark::kMillisecond);

void BM_New(benchmark::State &state)
{
    std::unique_ptr<Atendimento> window = openWindow();
    // click() runs the connected handlers before it returns, so their work is inside the measured
    // time.
    auto *button = window->findChild<QPushButton *>(u"Command4"_s);
    for (auto _ : state)
        button->click();
}
BENCHMARK(BM_New)->Unit(benchmark::kMillisecond);

// New: the order count and today's orders, counted once over the date index, with
// their first page.
void BM_New_Raw(benchmark::State &state)
{
    Raw db("atende.Mdb");
    const std::string today = QDate::currentDate().toString(Qt::ISODate).toStdString();
    for (auto _ : state) {
        db.run("SELECT n FROM atende_count");
        db.run("SELECT count(*) FROM atende WHERE a2 >= ?1 AND a2 <= ?2", { today, today });
        db.run("SELECT CODIGO, a2, a6, ST, a21, a22, a18, a19 FROM atende WHERE a2 >= ?1 AND "
               "a2 <= ?2 ORDER BY a2, ID LIMIT 200",
               { today, today });
    }
}
BENCHMARK(BM_New_Raw)->Unit(benchmark::kMillisecond);

// A new order saved with Yes to the financial question: the order, a payable, a
// receivable and the courier's position; the print question answered No.
void BM_SaveWithPostings(benchmark::State &state)
{
    const SavedRows restore;
    std::unique_ptr<Atendimento> window = openWindow();
    auto *messages = new ScriptedMessages;
    auto *save = window->findChild<QPushButton *>(u"Command16"_s);
    for (auto _ : state) {
        state.PauseTiming();
        window->newOrder();
        window->findChild<QLineEdit *>(u"A6"_s)->setText(u"CLIENTE 42"_s);
        window->findChild<QComboBox *>(u"ST"_s)->setEditText(u"A caminho"_s);
        window->findChild<QComboBox *>(u"A18"_s)->setEditText(u"PEDRO"_s);
        window->findChild<MaskEdBox *>(u"A19"_s)->setValue(u"25,00"_s);
        window->findChild<MaskEdBox *>(u"VE"_s)->setValue(u"10,00"_s);
        messages->answer(true);
        messages->answer(false);
        messages->clear();
        state.ResumeTiming();
        save->click();
    }
    delete messages;
}
BENCHMARK(BM_SaveWithPostings)->Unit(benchmark::kMillisecond);

void BM_SaveWithPostings_Raw(benchmark::State &state)
{
    const SavedRows restore;
    Raw orders("atende.Mdb");
    Raw db("atende.Mdb");
    db.attach("a15.Mdb", "pg");
    db.attach("a16.Mdb", "rc");
    db.attach("CA.MDB", "ca");
    db.attach("M1.Mdb", "m1");
    Raw couriers("M1.Mdb");
    for (auto _ : state) {
        orders.run("BEGIN IMMEDIATE");
        const std::string top
            = orders.run("SELECT CODIGO FROM atende WHERE CODIGO <> '' AND CODIGO NOT GLOB "
                         "'*[^0-9]*' ORDER BY CAST(CODIGO AS INTEGER) DESC LIMIT 1");
        const std::string number = code(std::stoi(top) + 1, 7);
        orders.run("INSERT INTO atende (CODIGO, a1, a2, a6, a18, a19, a20, ST, VE, moto) VALUES "
                   "(?1, 'ANA', '2026-03-05', 'CLIENTE 42', 'PEDRO', '25,00', 'FATURAR', "
                   "'A caminho', '10,00', '0')",
                   { number });
        orders.run("COMMIT");
        db.run("BEGIN IMMEDIATE");
        db.run("SELECT * FROM atende WHERE CODIGO = ?1", { number });
        for (const std::string alias : { "pg", "rc" }) {
            const std::string last = db.run(
                "SELECT codigo FROM " + alias + ".a1 WHERE codigo <> '' AND codigo "
                "NOT GLOB '*[^0-9]*' ORDER BY CAST(codigo AS INTEGER) DESC LIMIT 1");
            db.run("INSERT INTO " + alias + ".a1 (codigo, c1, c2, c3, c4, c5, c6, "
                   "c7, c12, c13, c16) VALUES (?1, '2026-03-09', 'A pagar', ?2, 'CLIENTE 42', "
                   "'Atendimento realizado.', 'PEDRO', 'Tx.entregador', '10,00', '2026-03-09', "
                   "'0')",
                   { code(std::stoi(last) + 1, 5), number });
        }
        db.run("UPDATE m1.B1 SET C25 = 'A caminho' WHERE ID = (SELECT ID FROM m1.B1 WHERE C4 = "
               "'PEDRO' ORDER BY ID LIMIT 1)");
        db.run("COMMIT");
        couriers.run("SELECT C4, C25 FROM B1 WHERE C1 = 'ATIVO' ORDER BY C4, ID");
    }
}
BENCHMARK(BM_SaveWithPostings_Raw)->Unit(benchmark::kMillisecond);

// Leaving the telephone field with a number among the clients: the focus moves on from
// the field, as the clerk's Enter or Tab moves it.
void BM_TelephoneLookup(benchmark::State &state)
{
    std::unique_ptr<Atendimento> window = openWindow();
    auto *phone = window->findChild<MaskEdBox *>(u"a4"_s);
    auto *contact = window->findChild<QLineEdit *>(u"A5"_s);
    phone->setValue(QString::fromStdString(phoneOf(rowsPerFile / 2)));
    for (auto _ : state) {
        state.PauseTiming();
        phone->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        contact->setFocus(Qt::TabFocusReason);
    }
    if (window->findChild<QLineEdit *>(u"A6"_s)->text().isEmpty())
        state.SkipWithError("the look-up found no client");
}
BENCHMARK(BM_TelephoneLookup)->Unit(benchmark::kMillisecond);

void BM_TelephoneLookup_Raw(benchmark::State &state)
{
    const std::string phone = phoneOf(rowsPerFile / 2);
    Raw db("B1.Mdb");
    for (auto _ : state) {
        // The look-up's check for rows without keys, then the look-up and the client.
        db.run("SELECT ID FROM B1 WHERE K5 = '' OR K6 = '' OR K8 = '' OR K9 = '' OR K10 = '' "
               "LIMIT 1");
        const std::string c = db.run("SELECT CODIGO FROM B1 WHERE K8 = ?1 ORDER BY ID LIMIT 1",
                                     { phone + '\x01' + phone });
        db.run("SELECT * FROM B1 WHERE CODIGO = ?1", { c });
    }
}
BENCHMARK(BM_TelephoneLookup_Raw)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (const char *rows = std::getenv("VELONIX_BENCH_ROWS"))
        rowsPerFile = std::atoi(rows);
    QApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("VELONIX_HOME", home.filePath(u"home"_s).toLocal8Bit());
    setUpProgramFolder();
    Session::current().userName = u"ANA"_s;
    fillFiles();
    std::printf("rows per file: %d\n", rowsPerFile);
    return runBenchmarks(argc, argv);
}
