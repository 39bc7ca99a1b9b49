#include "ajuda.h"
#include "database.h"
#include "helpentries.h"
#include "helpentryeditor.h"
#include "messages.h"
#include "programfolder.h"
#include "textmatch.h"
#include "textorder.h"

#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>

#include "benchraw.h"
#include "benchwindow.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <memory>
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

// The raw side: one connection kept for the whole run, with our text functions (the
// look-up compares as ours does) and each statement prepared once.
struct Raw
{
    RawDb db { helpFile };
    sqlite3_stmt *titles = nullptr;
    sqlite3_stmt *text = nullptr;

    Raw()
    {
        registerTextFunctions(db.handle());
        titles = db.prepare("SELECT a1 FROM topico ORDER BY rowid");
        text = db.prepare("SELECT a1 FROM conteudo WHERE length(ID) = ?1 AND ID = ?2 COLLATE VX "
                          "ORDER BY rowid LIMIT 1");
    }
    ~Raw()
    {
        sqlite3_finalize(titles);
        sqlite3_finalize(text);
    }

    // Every title read and put in the list's order, each sort key made once, as ours.
    std::vector<QString> sortedTitles()
    {
        std::vector<std::pair<TextKey, QString>> keyed;
        while (sqlite3_step(titles) == SQLITE_ROW) {
            const QString title
                = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(titles, 0)));
            keyed.emplace_back(TextKey(title), title);
        }
        sqlite3_reset(titles);
        std::stable_sort(keyed.begin(), keyed.end(),
            [](const auto &a, const auto &b) { return a.first.compare(b.first) < 0; });
        std::vector<QString> out;
        out.reserve(keyed.size());
        for (auto &entry : keyed)
            out.push_back(std::move(entry.second));
        return out;
    }
};

Raw *raw = nullptr;

// The viewer as the help button starts it: the window built, its list filled, shown and
// painted. Its raw twin reads and orders every title (the rest of the start is the
// window's own).
void BM_ViewerStart(benchmark::State &state)
{
    timeWindowOpenings(state, [] { return std::make_unique<Ajuda>(); });
}
BENCHMARK(BM_ViewerStart)->Unit(benchmark::kMillisecond);

void BM_ViewerStart_Raw(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(raw->sortedTitles().size());
}
BENCHMARK(BM_ViewerStart_Raw)->Unit(benchmark::kMillisecond);

// The titles alone, read and ordered, without the window.
void BM_Titles(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(HelpEntries::titles(HelpTable::Topics));
}
BENCHMARK(BM_Titles)->Unit(benchmark::kMillisecond);

void BM_Titles_Raw(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(raw->sortedTitles().size());
}
BENCHMARK(BM_Titles_Raw)->Unit(benchmark::kMillisecond);

// The topic maintenance window (F12) opened and painted with its list of every title.
void BM_EditorOpen(benchmark::State &state)
{
    timeWindowOpenings(state,
        [] { return std::unique_ptr<HelpEntryEditor>(createCada(nullptr, nullptr)); });
}
BENCHMARK(BM_EditorOpen)->Unit(benchmark::kMillisecond);

void BM_EditorOpen_Raw(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(raw->sortedTitles().size());
}
BENCHMARK(BM_EditorOpen_Raw)->Unit(benchmark::kMillisecond);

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
    const QString typedText = QString::fromStdString(title(topics / 2)).toUpper();
    const QByteArray typed = typedText.toUtf8();
    const qsizetype length = typedText.toUcs4().size();
    for (auto _ : state) {
        sqlite3_bind_int64(raw->text, 1, length);
        sqlite3_bind_text(raw->text, 2, typed.constData(), int(typed.size()), SQLITE_STATIC);
        std::string text;
        if (sqlite3_step(raw->text) == SQLITE_ROW)
            text = reinterpret_cast<const char *>(sqlite3_column_text(raw->text, 0));
        sqlite3_reset(raw->text);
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
    helpFile = dataFilePath(HelpEntries::FileName).toStdString();
    fillTopics();
    Raw rawConnection;
    raw = &rawConnection;
    ScriptedMessages messages;
    return runBenchmarks(argc, argv);
}
