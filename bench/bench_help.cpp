#include "ajuda.h"
#include "database.h"
#include "helpentries.h"
#include "messages.h"
#include "programfolder.h"

#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;
using namespace velonix;

namespace {

constexpr int topics = 10000;

std::string helpFile;

std::string title(int i)
{
    static const char *const words[] = { "Ordem de serviço", "Emissão de recibo", "Caixa",
        "Cobrança", "Agenda", "Cadastro de clientes", "Contas a pagar", "Relatório" };
    return std::string(words[i % 8]) + " " + std::to_string(i * 7919 % 100003);
}

// 10,000 topics, each with a text of a few lines, written straight in one transaction.
void fillTopics()
{
    sqlite3 *db = nullptr;
    sqlite3_open(helpFile.c_str(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *topic = nullptr;
    sqlite3_stmt *text = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO topico (a1) VALUES (?)", -1, &topic, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO conteudo (ID, a1) VALUES (?, ?)", -1, &text, nullptr);
    const std::string body = "Primeira linha do texto de ajuda.\nSegunda linha, com acentos: "
                             "ação, emissão.\nTerceira linha.";
    for (int i = 0; i < topics; ++i) {
        const std::string t = title(i);
        sqlite3_bind_text(topic, 1, t.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(topic);
        sqlite3_reset(topic);
        sqlite3_bind_text(text, 1, t.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(text, 2, body.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(text);
        sqlite3_reset(text);
    }
    sqlite3_finalize(topic);
    sqlite3_finalize(text);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Mean time of one iteration of each case, for the ratios printed at the end.
std::map<std::string, double> &means()
{
    static std::map<std::string, double> m;
    return m;
}

template<typename Fn>
void timed(benchmark::State &state, const char *name, Fn &&fn)
{
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        fn();
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    means()[name] = spent.count() / double(state.iterations());
}

// The viewer as the help button starts it: the window built, its list filled.
void BM_ViewerStart(benchmark::State &state)
{
    timed(state, "start", [] {
        Ajuda viewer;
        benchmark::DoNotOptimize(viewer.A1->count());
    });
}
BENCHMARK(BM_ViewerStart)->Unit(benchmark::kMillisecond);

void BM_Titles(benchmark::State &state)
{
    timed(state, "titles", [] { benchmark::DoNotOptimize(HelpEntries::titles(HelpTable::Topics)); });
}
BENCHMARK(BM_Titles)->Unit(benchmark::kMillisecond);

// The same reading on raw SQLite: open the file, read every title in order, close.
void BM_RawTitles(benchmark::State &state)
{
    timed(state, "raw start", [] {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(helpFile.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_stmt *q = nullptr;
        sqlite3_prepare_v2(db, "SELECT a1 FROM topico ORDER BY a1 COLLATE NOCASE, rowid", -1, &q,
            nullptr);
        std::vector<std::string> titles;
        while (sqlite3_step(q) == SQLITE_ROW)
            titles.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(q, 0)));
        sqlite3_finalize(q);
        sqlite3_close(db);
        benchmark::DoNotOptimize(titles.size());
    });
}
BENCHMARK(BM_RawTitles)->Unit(benchmark::kMillisecond);

// One look-up, typed in other letter case than stored.
void BM_LookUp(benchmark::State &state)
{
    const QString typed = QString::fromStdString(title(topics / 2)).toUpper();
    timed(state, "look-up", [&] { benchmark::DoNotOptimize(HelpEntries::text(typed)); });
}
BENCHMARK(BM_LookUp)->Unit(benchmark::kMillisecond);

void BM_RawLookUp(benchmark::State &state)
{
    const std::string typed = title(topics / 2);
    timed(state, "raw look-up", [&] {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(helpFile.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_stmt *q = nullptr;
        sqlite3_prepare_v2(db,
            "SELECT a1 FROM conteudo WHERE ID = ? COLLATE NOCASE ORDER BY rowid LIMIT 1", -1, &q,
            nullptr);
        sqlite3_bind_text(q, 1, typed.c_str(), -1, SQLITE_TRANSIENT);
        std::string text;
        if (sqlite3_step(q) == SQLITE_ROW)
            text = reinterpret_cast<const char *>(sqlite3_column_text(q, 0));
        sqlite3_finalize(q);
        sqlite3_close(db);
        benchmark::DoNotOptimize(text.size());
    });
}
BENCHMARK(BM_RawLookUp)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("VELONIX_HOME", home.filePath(u"home"_s).toLocal8Bit());
    setUpProgramFolder();
    helpFile = dataFilePath(HelpEntries::FileName).toStdString();
    fillTopics();
    ScriptedMessages messages;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    for (const auto &[ours, raw] : { std::pair { "start", "raw start" },
             std::pair { "look-up", "raw look-up" } }) {
        if (means().count(ours) && means().count(raw))
            std::printf("%-8s ours %.2f ms, raw SQLite %.2f ms, ratio %.1fx\n", ours,
                means()[ours], means()[raw], means()[ours] / means()[raw]);
    }
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory: %.1f MiB\n", double(usage.ru_maxrss) / 1024.0);
    return 0;
}
