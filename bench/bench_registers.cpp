#include "database.h"
#include "datacontrol.h"
#include "datagrid.h"
#include "fieldbehaviour.h"
#include "maskedbox.h"
#include "messages.h"
#include "programfolder.h"
#include "registerdescription.h"
#include "registerform.h"
#include "registernamebox.h"
#include "registerrepository.h"
#include "textmatch.h"

#include "benchraw.h"
#include "benchwindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

using namespace Qt::StringLiterals;
using namespace velonix;

// The client register at 100,000 or 1,000,000 rows (--rows=N), each case as the window
// does it ("ours") and as the same work done on the sqlite3 C API with statements
// prepared once on one kept connection ("raw"), in the same program on the same file;
// the ratio of the medians is printed at the end (benchraw.h). A list case times its
// first frame painted; the count the list then makes while the program is idle is a
// case of its own ("_IdleCount"). No case changes what another case reads.
namespace {

int clients = 100000;
const QString phoneSought = u"(11) 30054321"_s;

// Clients stored as the register stores them (search keys included), straight into the
// file through the C API in one transaction, so that a million take seconds. Codes past
// 99999, which the window refuses, are as the order file will have them. Without keys,
// the same rows are what an import by another tool leaves.
void fillClients(const QString &file, bool withKeys)
{
    static const QStringList first = { u"ANA"_s, u"JOSÉ"_s, u"MARIA"_s, u"JOÃO"_s, u"PAULO"_s,
        u"CLÁUDIA"_s, u"ANTÔNIO"_s, u"LUÍS"_s, u"BEATRIZ"_s, u"RAFAEL"_s, u"ÉRICA"_s, u"MÁRCIO"_s };
    static const QStringList last = { u"SILVA"_s, u"SOUZA"_s, u"OLIVEIRA"_s, u"PEREIRA"_s,
        u"LIMA"_s, u"CARVALHO"_s, u"GONÇALVES"_s, u"ARAÚJO"_s };
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(dataFilePath(file)).constData(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db,
        "INSERT INTO B1 (CODIGO, C1, C2, C5, C8, C14, C31, K5, K6, K8, K9, K10) "
        "VALUES (?1, 'ATIVO', '01/02/2020', ?2, ?3, 'RUA DAS FLORES, 100', 'cliente antigo', "
        "?4, ?5, ?6, ?5, ?5)",
        -1, &insert, nullptr);
    const QByteArray none = withKeys ? registerSearchKey(QString()).toUtf8() : QByteArray("");
    for (int i = 1; i <= clients; ++i) {
        const QString name = first.at(i % first.size()) + u' ' + last.at((i / 7) % last.size())
            + u' ' + QString::number(qint64(i) * 7919 % 1000003);
        const QString phone = u"(11) %1"_s.arg(30000000 + i);
        const QByteArray code = u"%1"_s.arg(i, 5, 10, QChar(u'0')).toUtf8();
        const QByteArray n = name.toUtf8(), t = phone.toUtf8();
        const QByteArray k5 = withKeys ? registerSearchKey(name).toUtf8() : QByteArray("");
        const QByteArray k8 = withKeys ? registerSearchKey(phone).toUtf8() : QByteArray("");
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

// The imported register: the supplier file filled without keys once, kept as a copy that
// each round of the import cases starts from.
QString importedCopy;

void prepareImport()
{
    fillClients(u"B3.mdb"_s, false);
    importedCopy = dataFilePath(u"B3.mdb"_s) + u".imported"_s;
    QFile::remove(importedCopy);
    QFile::copy(dataFilePath(u"B3.mdb"_s), importedCopy);
}

void restoreImport()
{
    const QString file = dataFilePath(u"B3.mdb"_s);
    QFile::remove(file);
    QFile::copy(importedCopy, file);
}

// The raw side: one connection, each statement prepared once.
struct Raw
{
    RawDb db { QFile::encodeName(dataFilePath(u"B1.Mdb"_s)).toStdString() };

    Raw() { registerTextFunctions(db.handle()); } // the searches' pattern match is ours
    // Steps every row, reading each column as text, as a grid copies what it shows.
    int read(const std::string &sql, std::initializer_list<QByteArray> values = {})
    {
        sqlite3_stmt *stmt = db.kept(sql);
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

// Hands events on until `widget` has painted itself once more: the frame the user sees.
void processUntilPainted(QWidget *widget)
{
    struct PaintSpy : QObject
    {
        bool painted = false;
        bool eventFilter(QObject *, QEvent *event) override
        {
            painted = painted || event->type() == QEvent::Paint;
            return false;
        }
    } spy;
    widget->installEventFilter(&spy);
    widget->update();
    while (!spy.painted)
        QCoreApplication::processEvents();
    widget->removeEventFilter(&spy);
}

DataGrid *grid(RegisterForm &window) { return window.findChild<DataGrid *>(u"DBGrid1"_s); }

PagedModel *gridModel(RegisterForm &window)
{
    return window.findChild<DataControl *>(u"Data1"_s)->model();
}

void showSearchPage(RegisterForm &window)
{
    window.findChild<QTabWidget *>(u"SSTab1"_s)->setCurrentIndex(2);
    processUntilPainted(grid(window)->viewport());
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

// The search page brought forward the first time: the grid lists the register by name,
// its first page painted.
void BM_FirstView(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<RegisterForm> window = openClients();
        state.ResumeTiming();
        showSearchPage(*window);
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

// What the first view leaves running: the grid counts the whole register while idle.
void BM_FirstView_IdleCount(benchmark::State &state)
{
    std::unique_ptr<RegisterForm> window;
    timeIdleCounts(state, [&window] {
        closeWindow(window);
        window = openClients();
        showSearchPage(*window);
        return gridModel(*window);
    });
    closeWindow(window);
}

void BM_FirstView_IdleCount_Raw(benchmark::State &state)
{
    for (auto _ : state)
        raw->read("SELECT count(*) FROM B1");
}

// The name search box on the search page, `before` typed into it.
QLineEdit *nameSearchTyped(RegisterForm &window, const QString &before = u"MARI"_s)
{
    showSearchPage(window);
    auto *x1 = window.findChild<QLineEdit *>(u"X1"_s);
    x1->setFocus();
    QTest::keyClicks(x1, before);
    return x1;
}

// One letter typed into the name search box after `before`: the grid's query replaced
// and its first page painted.
void searchKey(benchmark::State &state, const QString &before, const QString &key)
{
    std::unique_ptr<RegisterForm> window = openClients();
    QLineEdit *x1 = nameSearchTyped(*window, before);
    for (auto _ : state) {
        QTest::keyClicks(x1, key);
        processUntilPainted(grid(*window)->viewport());
        state.PauseTiming();
        QTest::keyClick(x1, Qt::Key_Backspace);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    if (gridModel(*window)->rowCount() == 0)
        state.SkipWithError("the search found nothing");
    closeWindow(window);
}

// "MARI" + "A".
void BM_Keystroke(benchmark::State &state) { searchKey(state, u"MARI"_s, u"A"_s); }

// The look-ups that bound the name search's range for plain text: the first and the
// last match by the accent-keeping key, then one look-up a plain character of the first
// until a match has an accented one there.
void rawNameBounds(const QByteArray &folded)
{
    static const std::string a = "substr(K5, instr(K5, char(1)) + 1)";
    const QByteArray high = folded + "\xf4\x8f\xbf\xbf";
    sqlite3_stmt *ends = raw->db.kept("SELECT (SELECT " + a + " FROM B1 WHERE " + a + " >= ?1 AND "
        + a + " < ?2 ORDER BY " + a + " LIMIT 1), (SELECT " + a + " FROM B1 WHERE " + a
        + " >= ?1 AND " + a + " < ?2 ORDER BY " + a + " DESC LIMIT 1)");
    sqlite3_bind_text(ends, 1, folded.constData(), int(folded.size()), SQLITE_STATIC);
    sqlite3_bind_text(ends, 2, high.constData(), int(high.size()), SQLITE_STATIC);
    QByteArray first;
    if (sqlite3_step(ends) == SQLITE_ROW && sqlite3_column_text(ends, 0))
        first = reinterpret_cast<const char *>(sqlite3_column_text(ends, 0));
    sqlite3_reset(ends);
    const qsizetype end = std::min(first.size(), folded.size() + 24);
    for (qsizetype i = folded.size(); i < end && uchar(first.at(i)) < 0x80; ++i) {
        const QByteArray low = first.left(i) + "\xc2\x80";
        const QByteArray top = first.left(i) + "\xf4\x8f\xbf\xbf";
        sqlite3_stmt *hit = raw->db.kept("SELECT 1 FROM B1 WHERE " + a + " >= ?1 AND " + a
            + " < ?2 LIMIT 1");
        sqlite3_bind_text(hit, 1, low.constData(), int(low.size()), SQLITE_STATIC);
        sqlite3_bind_text(hit, 2, top.constData(), int(top.size()), SQLITE_STATIC);
        if (RawDb::drain(hit) > 0)
            break;
    }
}

// The name search's statement for a typed text as the repository makes it, run on the
// raw connection with each value bound: `head` before FROM; `ordered` adds the order and
// a first page's limit (and the look-ups that bound the range, made at the key).
void searchRaw(benchmark::State &state, const QString &typed, const std::string &head,
               bool ordered)
{
    const RegisterDescription &clientsRegister = registerDescription(RegisterKind::Client);
    const RegisterRepository repo(clientsRegister);
    const GridQuery q = repo.search(clientsRegister.searchBoxes.at(0), typed);
    QueryParts parts;
    splitQuery(q.sql, &parts);
    QStringList order;
    for (const SortKey &k : parts.order)
        order << k.expression;
    const std::string sql = head + " FROM " + parts.from.toStdString()
        + (ordered ? " ORDER BY " + order.join(u", "_s).toStdString() + ", rowid LIMIT 200"
                   : std::string());
    std::vector<std::pair<QByteArray, QByteArray>> values;
    for (const auto &[name, value] : q.params)
        values.emplace_back(name.toUtf8(), value.toString().toUtf8());
    const bool bounded = std::any_of(q.params.begin(), q.params.end(),
        [](const auto &p) { return p.first == u":prefix"_s; });
    const QByteArray folded = foldCase(typed).toUtf8();
    for (auto _ : state) {
        if (bounded && ordered) // the idle count reuses the bounds of the keystroke
            rawNameBounds(folded);
        sqlite3_stmt *stmt = raw->db.kept(sql);
        for (const auto &[name, value] : values)
            sqlite3_bind_text(stmt, sqlite3_bind_parameter_index(stmt, name.constData()),
                value.constData(), int(value.size()), SQLITE_STATIC);
        RawDb::drain(stmt);
    }
}

// The first page of the search for a typed text.
void searchKeyRaw(benchmark::State &state, const QString &typed)
{
    searchRaw(state, typed, "SELECT " + gridColumns() + ", K5, CODIGO, rowid", true);
}

void BM_Keystroke_Raw(benchmark::State &state) { searchKeyRaw(state, u"MARIA"_s); }

// The count of the "MARIA" matches that the keystroke leaves running while idle.
void BM_Keystroke_IdleCount(benchmark::State &state)
{
    std::unique_ptr<RegisterForm> window = openClients();
    QLineEdit *x1 = nameSearchTyped(*window);
    timeIdleCounts(state, [&] {
        QTest::keyClick(x1, Qt::Key_Backspace);
        QTest::keyClick(x1, Qt::Key_I);
        QTest::keyClick(x1, Qt::Key_A);
        processUntilPainted(grid(*window)->viewport());
        return gridModel(*window);
    });
    closeWindow(window);
}

void BM_Keystroke_IdleCount_Raw(benchmark::State &state)
{
    searchRaw(state, u"MARIA"_s, "SELECT count(*)", false);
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

// The first telephone look-up on the imported register: every row's keys written (with
// the progress window), then the look-up.
void BM_ImportFill(benchmark::State &state)
{
    const RegisterDescription &suppliers = registerDescription(RegisterKind::Supplier);
    for (auto _ : state) {
        state.PauseTiming();
        restoreImport();
        const RegisterRepository repo(suppliers);
        state.ResumeTiming();
        if (repo.codeByPhone(u"C8"_s, phoneSought) != u"54321"_s)
            state.SkipWithError("the client was not found");
    }
}

// The same on the C API: in one transaction the key indexes dropped, 2,000 rows at a
// time read in the order stored, their keys made by the same function and written by one
// prepared update a row, the indexes built again; then the look-up.
void BM_ImportFill_Raw(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        restoreImport();
        RawDb db(QFile::encodeName(dataFilePath(u"B3.mdb"_s)).toStdString());
        std::vector<std::string> indexes;
        sqlite3_stmt *schema = db.prepare("SELECT name, sql FROM sqlite_master WHERE type = "
                                          "'index' AND tbl_name = 'B1' AND (sql LIKE '%(K%' OR "
                                          "sql LIKE '%(substr(K5%') ORDER BY name");
        std::string drops;
        while (sqlite3_step(schema) == SQLITE_ROW) {
            drops += std::string("DROP INDEX ")
                + reinterpret_cast<const char *>(sqlite3_column_text(schema, 0)) + ";";
            indexes.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(schema, 1)));
        }
        sqlite3_finalize(schema);
        state.ResumeTiming();
        db.exec("BEGIN IMMEDIATE");
        db.exec(drops.c_str());
        sqlite3_stmt *find = db.prepare("SELECT ID, C5, C6, C8, C9, C10 FROM B1 WHERE ID > ?1 "
                                        "AND (K5 = '' OR K6 = '' OR K8 = '' OR K9 = '' OR "
                                        "K10 = '') ORDER BY ID LIMIT 2000");
        sqlite3_stmt *update = db.prepare(
            "UPDATE B1 SET K5 = ?1, K6 = ?2, K8 = ?3, K9 = ?4, K10 = ?5 WHERE ID = ?6");
        struct Row
        {
            sqlite3_int64 id;
            QByteArray keys[5];
        };
        std::vector<Row> batch;
        sqlite3_int64 last = 0;
        do {
            batch.clear();
            sqlite3_bind_int64(find, 1, last);
            while (sqlite3_step(find) == SQLITE_ROW) {
                Row row { sqlite3_column_int64(find, 0), {} };
                for (int c = 0; c < 5; ++c)
                    row.keys[c] = registerSearchKey(QString::fromUtf8(reinterpret_cast<const char *>(
                                                        sqlite3_column_text(find, c + 1))))
                                      .toUtf8();
                batch.push_back(std::move(row));
            }
            sqlite3_reset(find);
            for (const Row &row : batch) {
                for (int c = 0; c < 5; ++c)
                    sqlite3_bind_text(update, c + 1, row.keys[c].constData(),
                        int(row.keys[c].size()), SQLITE_STATIC);
                sqlite3_bind_int64(update, 6, row.id);
                sqlite3_step(update);
                sqlite3_reset(update);
            }
            if (!batch.empty())
                last = batch.back().id;
        } while (!batch.empty());
        sqlite3_finalize(find);
        sqlite3_finalize(update);
        for (const std::string &sql : indexes)
            db.exec(sql.c_str());
        db.exec("COMMIT");
        sqlite3_stmt *lookUp = db.prepare("SELECT CODIGO FROM B1 WHERE K8 = ?1 ORDER BY ID LIMIT 1");
        const QByteArray key = registerSearchKey(phoneSought).toUtf8();
        sqlite3_bind_text(lookUp, 1, key.constData(), int(key.size()), SQLITE_STATIC);
        RawDb::drain(lookUp);
        sqlite3_finalize(lookUp);
    }
}

// A name box of the client names (the receivables' C6): the text before the key typed
// untimed, then one key until the box has painted its completed text.
void nameBoxKey(benchmark::State &state, const QString &before, const QString &key)
{
    QDialog window;
    auto *box = new QComboBox(&window);
    box->setEditable(true);
    (new QVBoxLayout(&window))->addWidget(box);
    FieldBehaviour::install(&window);
    offerRegisterNames(box, RegisterKind::Client);
    window.show();
    QApplication::setActiveWindow(&window);
    box->setFocus();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        box->lineEdit()->clear();
        if (!before.isEmpty())
            QTest::keyClicks(box, before);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        QTest::keyClicks(box, key);
        processUntilPainted(box->lineEdit());
    }
    // The list was read again at the key and the type-ahead completed a name from it.
    if (box->count() == 0 || box->currentText().size() <= (before + key).size())
        state.SkipWithError("the name was not completed");
}

void nameBoxKeyRaw(benchmark::State &state, const QString &typed)
{
    const QByteArray low = foldCase(typed).toUtf8();
    const QByteArray high = low + "\xf4\x8f\xbf\xbf";
    for (auto _ : state)
        raw->read("SELECT C5 FROM B1 WHERE substr(K5, instr(K5, char(1)) + 1) >= ?1 "
                  "AND substr(K5, instr(K5, char(1)) + 1) < ?2 "
                  "ORDER BY substr(K5, instr(K5, char(1)) + 1), CODIGO LIMIT 40",
            { low, high });
}

// One case a key typed after a text (name, text before, key), each beside its raw twin
// given the whole text.
void registerKeyCases(std::initializer_list<std::tuple<const char *, QString, QString>> cases,
    void (*ours)(benchmark::State &, const QString &, const QString &),
    void (*rawTwin)(benchmark::State &, const QString &))
{
    for (const auto &[name, before, key] : cases) {
        benchmark::RegisterBenchmark(name,
            [ours, b = before, k = key](benchmark::State &state) { ours(state, b, k); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string(name) + "_Raw").c_str(),
            [rawTwin, typed = before + key](benchmark::State &state) { rawTwin(state, typed); })
            ->Unit(benchmark::kMillisecond);
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::vector<char *> args;
    bool repetitions = false;
    if (const char *rows = std::getenv("VELONIX_BENCH_ROWS"))
        clients = std::atoi(rows);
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
    fillClients(u"B1.Mdb"_s, true);
    prepareImport();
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
    for (auto [name, fn] : std::initializer_list<std::pair<const char *, void (*)(benchmark::State &)>> {
             { "BM_FirstView_IdleCount", BM_FirstView_IdleCount },
             { "BM_FirstView_IdleCount_Raw", BM_FirstView_IdleCount_Raw },
             { "BM_Keystroke_IdleCount", BM_Keystroke_IdleCount },
             { "BM_Keystroke_IdleCount_Raw", BM_Keystroke_IdleCount_Raw } })
        benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond)->Iterations(3);
    // The search page's name box: "M", then "MA" and "MAR" with the 83,000 "MÁRCIO" before
    // the first "MARIA", and "MÁ".
    registerKeyCases({ { "BM_SearchKey_M", QString(), u"M"_s }, { "BM_SearchKey_MA", u"M"_s, u"A"_s },
                         { "BM_SearchKey_MAR", u"MA"_s, u"R"_s },
                         { "BM_SearchKey_MAccent", u"M"_s, u"Á"_s } },
        searchKey, searchKeyRaw);
    // Accented names: "M" and "MA" with the 83,000 "MÁRCIO" between; "MÁ"; "JO" before
    // "JOÃO" and "JOSÉ".
    registerKeyCases({ { "BM_NameBox_M", QString(), u"M"_s }, { "BM_NameBox_MA", u"M"_s, u"A"_s },
                         { "BM_NameBox_MAccent", u"M"_s, u"Á"_s },
                         { "BM_NameBox_JO", u"J"_s, u"O"_s } },
        nameBoxKey, nameBoxKeyRaw);
    // Last, as they leave the supplier file filled: the import, one round each.
    benchmark::RegisterBenchmark("BM_ImportFill", BM_ImportFill)
        ->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::RegisterBenchmark("BM_ImportFill_Raw", BM_ImportFill_Raw)
        ->Unit(benchmark::kMillisecond)->Iterations(1);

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
