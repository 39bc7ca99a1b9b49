#include "database.h"
#include "datagrid.h"
#include "maskedbox.h"
#include "messages.h"
#include "programfolder.h"
#include "registerdescription.h"
#include "registerform.h"
#include "registerrepository.h"
#include "textmatch.h"

#include "benchraw.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

using namespace Qt::StringLiterals;
using namespace velonix;

// The client register at 100,000 or 1,000,000 rows (--rows=N), each case as the window
// does it ("ours") and as the same work done on the sqlite3 C API with statements
// prepared once ("raw"), in the same program on the same file; the ratio of the
// medians is printed at the end (benchraw.h).
namespace {

int clients = 100000;
const QString phoneSought = u"(11) 30054321"_s;

// Clients stored as the register stores them (search keys included), straight into the
// file through the C API in one transaction, so that a million take seconds. Codes past
// 99999, which the window refuses, are as the order file will have them.
void fillClients()
{
    static const QStringList first = { u"ANA"_s, u"JOSÉ"_s, u"MARIA"_s, u"JOÃO"_s, u"PAULO"_s,
        u"CLÁUDIA"_s, u"ANTÔNIO"_s, u"LUÍS"_s, u"BEATRIZ"_s, u"RAFAEL"_s, u"ÉRICA"_s, u"MÁRCIO"_s };
    static const QStringList last = { u"SILVA"_s, u"SOUZA"_s, u"OLIVEIRA"_s, u"PEREIRA"_s,
        u"LIMA"_s, u"CARVALHO"_s, u"GONÇALVES"_s, u"ARAÚJO"_s };
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(dataFilePath(u"B1.Mdb"_s)).constData(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db,
        "INSERT INTO B1 (CODIGO, C1, C2, C5, C8, C14, C31, K5, K6, K8, K9, K10) "
        "VALUES (?1, 'ATIVO', '01/02/2020', ?2, ?3, 'RUA DAS FLORES, 100', 'cliente antigo', "
        "?4, ?5, ?6, ?5, ?5)",
        -1, &insert, nullptr);
    const QByteArray none = registerSearchKey(QString()).toUtf8();
    for (int i = 1; i <= clients; ++i) {
        const QString name = first.at(i % first.size()) + u' ' + last.at((i / 7) % last.size())
            + u' ' + QString::number(qint64(i) * 7919 % 1000003);
        const QString phone = u"(11) %1"_s.arg(30000000 + i);
        const QByteArray code = u"%1"_s.arg(i, 5, 10, QChar(u'0')).toUtf8();
        const QByteArray n = name.toUtf8(), t = phone.toUtf8();
        const QByteArray k5 = registerSearchKey(name).toUtf8(), k8 = registerSearchKey(phone).toUtf8();
        sqlite3_bind_text(insert, 1, code.constData(), int(code.size()), SQLITE_STATIC);
        sqlite3_bind_text(insert, 2, n.constData(), int(n.size()), SQLITE_STATIC);
        sqlite3_bind_text(insert, 3, t.constData(), int(t.size()), SQLITE_STATIC);
        sqlite3_bind_text(insert, 4, k5.constData(), int(k5.size()), SQLITE_STATIC);
        sqlite3_bind_text(insert, 5, none.constData(), int(none.size()), SQLITE_STATIC);
        sqlite3_bind_text(insert, 6, k8.constData(), int(k8.size()), SQLITE_STATIC);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// The raw side: one connection, each statement prepared once.
struct Raw
{
    RawDb db { QFile::encodeName(dataFilePath(u"B1.Mdb"_s)).toStdString() };
    std::map<std::string, sqlite3_stmt *> statements;

    Raw() { registerTextFunctions(db.handle()); } // the searches' pattern match is ours
    ~Raw()
    {
        for (auto &[sql, stmt] : statements)
            sqlite3_finalize(stmt);
    }
    // Steps every row, reading each column as text, as a grid copies what it shows.
    int read(const std::string &sql, std::initializer_list<QByteArray> values = {})
    {
        sqlite3_stmt *&stmt = statements[sql];
        if (!stmt)
            stmt = db.prepare(sql.c_str());
        int i = 1;
        for (const QByteArray &v : values)
            sqlite3_bind_text(stmt, i++, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        return RawDb::drain(stmt);
    }
    void exec(const std::string &sql) { read(sql); }
};

Raw *raw = nullptr;

std::string gridColumns()
{
    QStringList columns;
    for (const GridColumnSpec &c : registerDescription(RegisterKind::Client).gridColumns)
        columns << c.column;
    return columns.join(u", "_s).toStdString();
}

// The client window as the main menu opens it, shown until its first field has the focus.
std::unique_ptr<RegisterForm> openClients()
{
    auto window = std::make_unique<RegisterForm>(RegisterKind::Client);
    window->show();
    QApplication::setActiveWindow(window.get());
    QWidget *first = window->findChild<QWidget *>(u"c3"_s);
    while (QApplication::focusWidget() != first)
        QCoreApplication::processEvents();
    return window;
}

void closeWindow(std::unique_ptr<RegisterForm> &window)
{
    window.reset();
    QCoreApplication::processEvents();
}

void showSearchPage(RegisterForm &window)
{
    window.findChild<QTabWidget *>(u"SSTab1"_s)->setCurrentIndex(2);
    QCoreApplication::processEvents();
}

// Opening the window: New (the next code, the row count) and the form built.
void BM_OpenWindow(benchmark::State &state)
{
    for (auto _ : state) {
        std::unique_ptr<RegisterForm> window = openClients();
        state.PauseTiming();
        closeWindow(window);
        state.ResumeTiming();
    }
}

void BM_New(benchmark::State &state)
{
    std::unique_ptr<RegisterForm> window = openClients();
    auto *button = window->findChild<QPushButton *>(u"Command4"_s);
    for (auto _ : state)
        button->click();
}

void BM_New_Raw(benchmark::State &state)
{
    for (auto _ : state) {
        raw->read("SELECT CODIGO FROM B1 WHERE CODIGO <> '' AND CODIGO NOT GLOB '*[^0-9]*' "
                  "ORDER BY CAST(CODIGO AS INTEGER) DESC LIMIT 1");
        raw->read("SELECT n FROM vx_count WHERE tbl = 'B1'");
    }
}

// The search page brought forward the first time: the grid lists the register by name.
void BM_FirstView(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<RegisterForm> window = openClients();
        state.ResumeTiming();
        showSearchPage(*window);
        benchmark::DoNotOptimize(window->findChild<DataGrid *>(u"DBGrid1"_s)->rowCount());
        state.PauseTiming();
        closeWindow(window);
        state.ResumeTiming();
    }
}

void BM_FirstView_Raw(benchmark::State &state)
{
    const std::string sql = "SELECT " + gridColumns()
        + ", K5, CODIGO, rowid FROM B1 ORDER BY K5, CODIGO, rowid LIMIT 200";
    for (auto _ : state)
        raw->read(sql);
}

// One letter typed into the name search box ("MARI" + "A"): the grid's query replaced.
void BM_Keystroke(benchmark::State &state)
{
    std::unique_ptr<RegisterForm> window = openClients();
    showSearchPage(*window);
    auto *x1 = window->findChild<QLineEdit *>(u"X1"_s);
    x1->setFocus();
    QTest::keyClicks(x1, u"MARI"_s);
    for (auto _ : state) {
        QTest::keyClick(x1, Qt::Key_A);
        state.PauseTiming();
        QCoreApplication::processEvents();
        QTest::keyClick(x1, Qt::Key_Backspace);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_Keystroke_Raw(benchmark::State &state)
{
    const std::string sql = "SELECT " + gridColumns()
        + ", K5, CODIGO, rowid FROM B1 WHERE K5 >= ?1 AND K5 < ?2 AND vx_like(C5, ?3) "
          "ORDER BY K5, CODIGO, rowid LIMIT 200";
    const QByteArray low = "maria", high = "maria\xf4\x8f\xbf\xbf", pattern = "MARIA*";
    for (auto _ : state)
        raw->read(sql, { low, high, pattern });
}

// Ctrl+End in the grid of the whole register: the last row, counted and shown.
void BM_ScrollToEnd(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<RegisterForm> window = openClients();
        showSearchPage(*window);
        auto *grid = window->findChild<DataGrid *>(u"DBGrid1"_s);
        grid->setFocus();
        state.ResumeTiming();
        QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
        QCoreApplication::processEvents();
        if (grid->currentRow() != clients - 1)
            state.SkipWithError("the last row was not reached");
        state.PauseTiming();
        closeWindow(window);
        state.ResumeTiming();
    }
}

void BM_ScrollToEnd_Raw(benchmark::State &state)
{
    const std::string sql = "SELECT " + gridColumns()
        + ", K5, CODIGO, rowid FROM B1 ORDER BY K5 DESC, CODIGO DESC, rowid DESC LIMIT 200";
    for (auto _ : state) {
        raw->read("SELECT count(*) FROM B1");
        raw->read(sql);
    }
}

// The search button beside telephone 1: look-up and loading of the record found.
void BM_TelephoneLookup(benchmark::State &state)
{
    std::unique_ptr<RegisterForm> window = openClients();
    window->findChild<MaskEdBox *>(u"C8"_s)->setValue(phoneSought);
    auto *button = window->findChild<QPushButton *>(u"Command6"_s);
    for (auto _ : state)
        button->click();
}

void BM_TelephoneLookup_Raw(benchmark::State &state)
{
    const QByteArray key = registerSearchKey(u"(11) 30054321"_s).toUtf8();
    for (auto _ : state) {
        raw->read("SELECT CODIGO FROM B1 WHERE K8 = ?1 ORDER BY ID LIMIT 1", { key });
        raw->read("SELECT * FROM B1 WHERE CODIGO = ?1", { "54321" });
    }
}

// Saving a loaded client with its address changed (the message box answered by the
// script): the save writes what changed.
void BM_Save(benchmark::State &state)
{
    std::unique_ptr<RegisterForm> window = openClients();
    window->findChild<MaskEdBox *>(u"C8"_s)->setValue(phoneSought);
    window->findChild<QPushButton *>(u"Command6"_s)->click();
    auto *button = window->findChild<QPushButton *>(u"Command16"_s);
    auto *address = window->findChild<QLineEdit *>(u"C19"_s);
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        address->setText(u"RUA %1"_s.arg(++n));
        state.ResumeTiming();
        button->click();
    }
}

void BM_Save_Raw(benchmark::State &state)
{
    int n = 0;
    for (auto _ : state) {
        const QByteArray address = QByteArray("RUA ") + QByteArray::number(++n);
        raw->exec("BEGIN IMMEDIATE");
        raw->read("SELECT ID FROM B1 WHERE CODIGO = ?1", { "54321" });
        raw->read("UPDATE B1 SET C19 = ?1 WHERE CODIGO = ?2", { address, "54321" });
        raw->exec("COMMIT");
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::vector<char *> args;
    bool repetitions = false;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--rows=", 7) == 0) {
            clients = std::atoi(argv[i] + 7);
            continue;
        }
        repetitions = repetitions || std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0;
        args.push_back(argv[i]);
    }
    static char threeRuns[] = "--benchmark_repetitions=3";
    static char aggregates[] = "--benchmark_report_aggregates_only=true";
    if (!repetitions) {
        args.push_back(threeRuns);
        args.push_back(aggregates);
    }
    int count = int(args.size());
    QApplication app(count, args.data());
    QTemporaryDir home;
    qputenv("VELONIX_HOME", home.filePath(u"home"_s).toLocal8Bit());
    setUpProgramFolder();
    fillClients();
    Raw rawConnection;
    raw = &rawConnection;
    ScriptedMessages messages;

    for (auto [name, fn] : std::initializer_list<std::pair<const char *, void (*)(benchmark::State &)>> {
             { "BM_OpenWindow", BM_OpenWindow }, { "BM_New", BM_New }, { "BM_New_Raw", BM_New_Raw },
             { "BM_FirstView", BM_FirstView }, { "BM_FirstView_Raw", BM_FirstView_Raw },
             { "BM_Keystroke", BM_Keystroke }, { "BM_Keystroke_Raw", BM_Keystroke_Raw },
             { "BM_ScrollToEnd", BM_ScrollToEnd }, { "BM_ScrollToEnd_Raw", BM_ScrollToEnd_Raw },
             { "BM_TelephoneLookup", BM_TelephoneLookup },
             { "BM_TelephoneLookup_Raw", BM_TelephoneLookup_Raw }, { "BM_Save", BM_Save },
             { "BM_Save_Raw", BM_Save_Raw } })
        benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond);

    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\n%d clients", clients);
    reporter.printRatios();

    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory: %.1f MiB\n", double(usage.ru_maxrss) / 1024.0);
    return 0;
}
