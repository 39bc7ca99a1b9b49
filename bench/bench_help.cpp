/*
 * Times the help viewer, its list of titles and a text look-up over 10,000 topics, with raw SQLite
 * reads beside the viewer start and the look-up. main creates a temporary program folder, keeps
 * the path of the help file in helpFile and fills two tables: topico with the titles and conteudo
 * with the texts, keyed by title. The benchmarks only read these tables, so all of them meet the
 * same data.
 */
#include "ajuda.h"
#include "database.h"
#include "helpentries.h"
#include "messages.h"
#include "programfolder.h"

#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>

#include "benchraw.h"

#include <sys/resource.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;
using namespace velonix;

namespace {

constexpr int topics = 10000;

// Set in main once the program folder exists; fillTopics() and the raw benchmarks open this path,
// so it must be set before they run.
std::string helpFile;

std::string title(int i)
{
    static const char *const words[] = { "Ordem de serviço", "Emissão de recibo", "Caixa",
        "Cobrança", "Agenda", "Cadastro de clientes", "Contas a pagar", "Relatório" };
    // The multiplication scatters the numbers, so titles are not inserted in sorted order. 7919
    // and 100003 share no factor, so no number repeats within the 10,000 topics. title(1) is
    // "Emissão de recibo 7919".
    return std::string(words[i % 8]) + " " + std::to_string(i * 7919 % 100003);
}

// 10,000 topics, each with a text of a few lines, written straight in one transaction.
void fillTopics()
{
    RawDb db(helpFile);
    db.exec("BEGIN");
    sqlite3_stmt *topic = db.prepare("INSERT INTO topico (a1) VALUES (?)");
    sqlite3_stmt *text = db.prepare("INSERT INTO conteudo (ID, a1) VALUES (?, ?)");
    const std::string body = "Primeira linha do texto de ajuda.\nSegunda linha, com acentos: "
                             "ação, emissão.\nTerceira linha.";
    for (int i = 0; i < topics; ++i) {
        const std::string t = title(i);
        sqlite3_bind_text(topic, 1, t.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(topic);
        sqlite3_reset(topic);
        // The ID of conteudo is the title itself, so both tables must receive exactly the same
        // string.
        sqlite3_bind_text(text, 1, t.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(text, 2, body.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(text);
        sqlite3_reset(text);
    }
    sqlite3_finalize(topic);
    sqlite3_finalize(text);
    db.exec("COMMIT");
}

// The viewer as the help button starts it: the window built, its list filled. Its raw
// twin reads every title in order (the rest of the start is building the window).
void BM_ViewerStart(benchmark::State &state)
{
    for (auto _ : state) {
        // The viewer is destroyed at the end of each pass with the clock running, so that time
        // counts too.
        Ajuda viewer;
        benchmark::DoNotOptimize(viewer.A1->count());
    }
}
BENCHMARK(BM_ViewerStart)->Unit(benchmark::kMillisecond);

void BM_ViewerStart_Raw(benchmark::State &state)
{
    for (auto _ : state) {
        RawDb db(helpFile);
        // rowid settles the order of titles that differ only in ASCII letter case.
        sqlite3_stmt *q = db.prepare("SELECT a1 FROM topico ORDER BY a1 COLLATE NOCASE, rowid");
        std::vector<std::string> titles;
        while (sqlite3_step(q) == SQLITE_ROW)
            titles.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(q, 0)));
        sqlite3_finalize(q);
        benchmark::DoNotOptimize(titles.size());
    }
}
BENCHMARK(BM_ViewerStart_Raw)->Unit(benchmark::kMillisecond);

// The titles alone, read and sorted, without the window.
void BM_Titles(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(HelpEntries::titles(HelpTable::Topics));
}
BENCHMARK(BM_Titles)->Unit(benchmark::kMillisecond);

// One look-up, typed in other letter case than stored, of a title halfway down.
void BM_LookUp(benchmark::State &state)
{
    // title(5000) is "Ordem de serviço 93815", which becomes "ORDEM DE SERVIÇO 93815".
    const QString typed = QString::fromStdString(title(topics / 2)).toUpper();
    for (auto _ : state)
        benchmark::DoNotOptimize(HelpEntries::text(typed));
}
BENCHMARK(BM_LookUp)->Unit(benchmark::kMillisecond);

void BM_LookUp_Raw(benchmark::State &state)
{
    // NOCASE folds only the letters A to Z, so Ç would not match ç. The raw query therefore gets
    // the title as it is stored.
    const std::string typed = title(topics / 2);
    for (auto _ : state) {
        RawDb db(helpFile);
        sqlite3_stmt *q = db.prepare(
            "SELECT a1 FROM conteudo WHERE ID = ? COLLATE NOCASE ORDER BY rowid LIMIT 1");
        sqlite3_bind_text(q, 1, typed.c_str(), -1, SQLITE_TRANSIENT);
        std::string text;
        if (sqlite3_step(q) == SQLITE_ROW)
            text = reinterpret_cast<const char *>(sqlite3_column_text(q, 0));
        sqlite3_finalize(q);
        benchmark::DoNotOptimize(text.size());
    }
}
BENCHMARK(BM_LookUp_Raw)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("VELONIX_HOME", home.filePath(u"home"_s).toLocal8Bit());
    setUpProgramFolder();
    // The path is taken after VELONIX_HOME is set and the folder prepared, and before fillTopics()
    // opens it.
    helpFile = dataFilePath(HelpEntries::FileName).toStdString();
    fillTopics();
    ScriptedMessages messages;
    return runBenchmarks(argc, argv);
}
