// The account windows at 1,000,000 entries per ledger file (codes past 99999, over seven
// years) and a client register of 1,000,000: opening, New, a month's search, next and
// previous, and a new settled entry saved with its cash posting, each beside the same
// work on raw SQLite.

#include "accountregister.h"
#include "benchraw.h"
#include "cashentry.h"
#include "database.h"
#include "ledgerwidgets.h"
#include "maskedbox.h"
#include "messages.h"
#include "pagedquery.h"
#include "programfolder.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/resource.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace velonix;

namespace {

constexpr int entries = 1000000;
constexpr int clients = 1000000;
// Entries run from 2525 days ago to 30 days ahead: the day offset is i * 2555 / 1000000, which is
// 0 for the first entry and 2555 for the last.
const QDate firstDay = QDate::currentDate().addDays(-7 * 365 + 30);
constexpr int days = 7 * 365;
// Far enough back that the whole searched month lies inside the filled years.
const QDate searchStart = QDate::currentDate().addDays(-400);

std::string path(const QString &file) { return dataFilePath(file).toStdString(); }

// A million entries over seven years, half of them settled, made by one statement in one
// transaction through the C API.
void fillLedger(const QString &file, const char *open, const char *settled)
{
    // The text passes through two formatters: snprintf fills in the counts, dates and state words,
    // and each doubled percent sign leaves a single one for SQLite's own printf and modulo. Entry
    // 1 gets 100 + 7919 = 8019 cents, so c12 is '80,19' and V12 is 8019; the text and the cents
    // must agree. Even entries are open with '0' paid, odd ones are settled in full.
    RawDb db(path(file));
    // A negative cache size is counted in KiB, so this allows about 50 MB of pages while the rows
    // and their indexes are written.
    db.exec("PRAGMA cache_size = -50000");
    char sql[2048];
    std::snprintf(sql, sizeof sql,
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %d), "
        "e(i, cents, day) AS (SELECT i, 100 + (i * 7919) %% 200000, i * %d / %d FROM n) "
        "INSERT INTO a1 (codigo, c1, c2, c3, c4, c5, c6, c7, c12, c13, c16, V12, V16) "
        "SELECT printf('%%05d', i), date('%s', '+' || day || ' days'), "
        "CASE WHEN i %% 2 = 0 THEN '%s' ELSE '%s' END, i, 'Serviço', 'Atendimento realizado.', "
        "printf('NOME %%06d', (i * 104729) %% 50000), "
        "CASE i %% 4 WHEN 0 THEN 'Tx.entregador' WHEN 1 THEN 'Aluguel' WHEN 2 THEN 'Impostos' "
        "ELSE 'Receita entrega/coleta' END, printf('%%d,%%02d', cents / 100, cents %% 100), "
        "date('%s', '+' || (day + 30) || ' days'), "
        "CASE WHEN i %% 2 = 0 THEN '0' ELSE printf('%%d,%%02d', cents / 100, cents %% 100) END, "
        "cents, CASE WHEN i %% 2 = 0 THEN 0 ELSE cents END FROM e",
        entries, days, entries, firstDay.toString(Qt::ISODate).toUtf8().constData(), open, settled,
        firstDay.toString(Qt::ISODate).toUtf8().constData());
    db.exec("BEGIN");
    db.exec(sql);
    db.exec("COMMIT");
}

// Names are numbered (i * 7919) % 1000003. The modulus is prime and larger than the client count,
// so no two clients share a name and the name order differs from the code order: client 1 is
// CLIENTE 0007919 and client 127 is CLIENTE 0005710. K5 holds the lower-case name twice, parted by
// character 1, and the name look-ups read it.
void fillClients()
{
    RawDb db(path(u"B1.Mdb"_s));
    db.exec("PRAGMA cache_size = -50000");
    char sql[512];
    std::snprintf(sql, sizeof sql,
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %d) "
        "INSERT INTO B1 (CODIGO, C1, C5, K5) SELECT printf('%%05d', i), 'ATIVO', "
        "printf('CLIENTE %%07d', (i * 7919) %% 1000003), printf('cliente %%07d', (i * 7919) "
        "%% 1000003) || char(1) || printf('cliente %%07d', (i * 7919) %% 1000003) FROM n",
        clients);
    db.exec("BEGIN");
    db.exec(sql);
    db.exec("COMMIT");
}

// Showing the window and then running the event loop once puts the handling of the queued show and
// paint events inside the time of whoever calls this.
std::unique_ptr<AccountRegister> openWindow(AccountKind kind)
{
    auto w = std::make_unique<AccountRegister>(accountLedger(kind));
    w->show();
    QCoreApplication::processEvents();
    return w;
}

// Times construction, showing and the first event pass. The window is destroyed, and the events
// this leaves are handled, while the timer is paused, so that no pass pays for closing the one
// before.
void BM_OpenPagar(benchmark::State &state)
{
    for (auto _ : state) {
        auto w = openWindow(AccountKind::Payable);
        state.PauseTiming();
        w.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenPagar)->Unit(benchmark::kMillisecond);

// What the opening reads: today's open entries (total, count, first page) and the entry
// count.
void rawOpen(const QString &file, const char *open)
{
    // Bound below with SQLITE_STATIC, which makes no copy, so the string has to outlive the
    // statements.
    const std::string today = QDate::currentDate().toString(Qt::ISODate).toStdString();
    {
        // The connection is built on every call, so the raw figure includes opening the file, as a
        // window's opening would.
        RawDb db(path(file));
        // The sum and the count visit every matching entry, while the last statement stops at 200
        // rows, one page of the grid.
        for (const char *sql :
            { "SELECT sum(V12) FROM a1 WHERE c2 = ? AND c1 = ? AND V12 IS NOT NULL",
                "SELECT count(*) FROM a1 WHERE c2 = ? AND c1 = ? AND V12 IS NOT NULL",
                "SELECT c1, V12, c6, c5, V16, codigo, c7, ID FROM a1 WHERE c2 = ? AND c1 = ? AND "
                "V12 IS NOT NULL ORDER BY c1, ID LIMIT 200" }) {
            sqlite3_stmt *s = db.prepare(sql);
            sqlite3_bind_text(s, 1, open, -1, SQLITE_STATIC);
            sqlite3_bind_text(s, 2, today.c_str(), -1, SQLITE_STATIC);
            RawDb::drain(s);
            sqlite3_finalize(s);
        }
        // The number of entries comes from the a1_count table, which spares a count over a million
        // rows.
        sqlite3_stmt *n = db.prepare("SELECT n FROM a1_count");
        RawDb::drain(n);
        sqlite3_finalize(n);
    }
}

// One key typed into a name box: the names of 1,000,000 clients that begin with the
// text typed so far, read through the name key's index.
void BM_NameKeystroke(benchmark::State &state)
{
    // The text before the measured key is typed once. Each pass times the key 3 alone, and the
    // backspaces that follow it run with the timer paused.
    auto w = openWindow(AccountKind::Receivable);
    w->C6->setFocus();
    QTest::keyClicks(w->C6, u"CLIENTE 012"_s);
    for (auto _ : state) {
        QTest::keyClick(w->C6, Qt::Key_3);
        state.PauseTiming();
        QTest::keyClick(w->C6, Qt::Key_Backspace);
        QTest::keyClick(w->C6, Qt::Key_Backspace);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NameKeystroke)->Unit(benchmark::kMillisecond);

// Reads the names from 'cliente 0123' up to, but not including, that text followed by the highest
// Unicode character. This half-open range holds every key with the prefix and can be walked on an
// index, in lower case like K5. In the filled register the prefix matches the 1,000 names numbered
// 0123000 to 0123999, of which 40 are read.
void BM_NameKeystroke_Raw(benchmark::State &state)
{
    RawDb db(path(u"B1.Mdb"_s));
    // Prepared once outside the loop, so the passes time the reading without the parsing.
    sqlite3_stmt *s = db.prepare(
        "SELECT C5 FROM B1 WHERE K5 >= 'cliente 0123' AND K5 < 'cliente 0123' || char(1114111) "
        "ORDER BY K5, CODIGO LIMIT 40");
    for (auto _ : state)
        RawDb::drain(s);
    sqlite3_finalize(s);
}
BENCHMARK(BM_NameKeystroke_Raw)->Unit(benchmark::kMillisecond);

// The state word must be the one fillLedger wrote as open for this file; with another word the
// three reads would match nothing and time an empty search.
void BM_OpenPagar_Raw(benchmark::State &state)
{
    for (auto _ : state)
        rawOpen(u"a15.Mdb"_s, "A pagar");
}
BENCHMARK(BM_OpenPagar_Raw)->Unit(benchmark::kMillisecond);

void BM_OpenReceber(benchmark::State &state)
{
    for (auto _ : state) {
        auto w = openWindow(AccountKind::Receivable);
        state.PauseTiming();
        w.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenReceber)->Unit(benchmark::kMillisecond);

// The receivables have their own file and their own word for an open entry.
void BM_OpenReceber_Raw(benchmark::State &state)
{
    for (auto _ : state)
        rawOpen(u"a16.Mdb"_s, "A receber");
}
BENCHMARK(BM_OpenReceber_Raw)->Unit(benchmark::kMillisecond);

// One window serves every pass, so newEntry is timed without the cost of building the form.
void BM_New(benchmark::State &state)
{
    auto w = openWindow(AccountKind::Payable);
    for (auto _ : state)
        w->newEntry();
}
BENCHMARK(BM_New)->Unit(benchmark::kMillisecond);

// Opens the ledger and reads the stored entry count, with no look at the entries themselves.
void BM_New_Raw(benchmark::State &state)
{
    for (auto _ : state) {
        RawDb db(path(u"a15.Mdb"_s));
        sqlite3_stmt *n = db.prepare("SELECT n FROM a1_count");
        RawDb::drain(n);
        sqlite3_finalize(n);
    }
}
BENCHMARK(BM_New_Raw)->Unit(benchmark::kMillisecond);

// The page and the two dates are set once, before the timing. Each pass searches and then repaints
// the grid's viewport; repaint draws at once, where update would leave the drawing to a later
// event pass outside the measurement.
void BM_MonthSearch(benchmark::State &state)
{
    auto w = openWindow(AccountKind::Payable);
    w->SSTab2->setCurrentIndex(1);
    setDay(w->k1, searchStart);
    setDay(w->k2, searchStart.addDays(30));
    for (auto _ : state) {
        w->search(AccountSearch::Period);
        w->Grid1->viewport()->repaint();
    }
    // Reports how many entries the search matched, so that the time can be judged against the size
    // of the result.
    state.counters["rows"] = w->Grid1->pagedModel()->totalRows();
}
BENCHMARK(BM_MonthSearch)->Unit(benchmark::kMillisecond);

// The due date c13 is 30 days after c1, so the 31 days searched hold entries dated 430 to 400 days
// ago. At about 391 entries a day, half of them open, some 6,000 match. The sum and the count go
// through them all, and the list reads the first 200.
void BM_MonthSearch_Raw(benchmark::State &state)
{
    const std::string d1 = searchStart.toString(Qt::ISODate).toStdString();
    const std::string d2 = searchStart.addDays(30).toString(Qt::ISODate).toStdString();
    for (auto _ : state) {
        RawDb db(path(u"a15.Mdb"_s));
        // The three statements share this tail, so the total, the count and the page describe the
        // same entries. A change to the filter belongs here and not in one of them.
        const char *where
            = " FROM a1 WHERE c2 = 'A pagar' AND c13 BETWEEN ? AND ? AND V12 IS NOT NULL";
        for (const std::string &sql :
            { std::string("SELECT sum(V12)") + where, std::string("SELECT count(*)") + where,
                std::string("SELECT c13, V12, c6, c5, V16, codigo, c7, ID") + where
                    + " ORDER BY c13, ID LIMIT 200" }) {
            sqlite3_stmt *s = db.prepare(sql.c_str());
            sqlite3_bind_text(s, 1, d1.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_text(s, 2, d2.c_str(), -1, SQLITE_STATIC);
            RawDb::drain(s);
            sqlite3_finalize(s);
        }
    }
}
BENCHMARK(BM_MonthSearch_Raw)->Unit(benchmark::kMillisecond);

// The code is put back to 500000 before each step, so every pass measures the same step from the
// middle of the ledger instead of walking along it.
void BM_Next(benchmark::State &state)
{
    auto w = openWindow(AccountKind::Payable);
    for (auto _ : state) {
        w->CODIGO->setText(u"500000"_s);
        w->next();
    }
}
BENCHMARK(BM_Next)->Unit(benchmark::kMillisecond);

// The same fixed starting point, stepping down towards 499999.
void BM_Previous(benchmark::State &state)
{
    auto w = openWindow(AccountKind::Payable);
    for (auto _ : state) {
        w->CODIGO->setText(u"500000"_s);
        w->previous();
    }
}
BENCHMARK(BM_Previous)->Unit(benchmark::kMillisecond);

// The step's look-ups: the current code, a tie of its numeric value, its neighbour, the
// neighbour's entry.
void rawStep(bool after)
{
    RawDb db(path(u"a15.Mdb"_s));
    // Codes are compared as numbers, because as text '100000' sorts before '99999'. The ID is read
    // as well, to order entries whose codes have the same numeric value, such as '00500' and
    // '500'.
    sqlite3_stmt *here = db.prepare(
        "SELECT CAST(codigo AS INTEGER), ID FROM a1 WHERE codigo = '500000' ORDER BY ID LIMIT 1");
    sqlite3_step(here);
    const long long n = sqlite3_column_int64(here, 0), id = sqlite3_column_int64(here, 1);
    sqlite3_finalize(here);
    // Looks for another entry with the same number, further along in ID order in the direction of
    // the step. The filled codes are all different numbers, so this gives no row and the neighbour
    // below is the one that counts.
    sqlite3_stmt *tie = db.prepare(after
            ? "SELECT codigo FROM a1 WHERE CAST(codigo AS INTEGER) = ? AND ID > ? ORDER BY ID "
              "LIMIT 1"
            : "SELECT codigo FROM a1 WHERE CAST(codigo AS INTEGER) = ? AND ID < ? ORDER BY ID DESC "
              "LIMIT 1");
    sqlite3_bind_int64(tie, 1, n);
    sqlite3_bind_int64(tie, 2, id);
    RawDb::drain(tie);
    sqlite3_finalize(tie);
    // The nearest number above or below; the ID settles the order among equal numbers, and it runs
    // downwards too when stepping back.
    sqlite3_stmt *step = db.prepare(after
            ? "SELECT codigo FROM a1 WHERE CAST(codigo AS INTEGER) > ? ORDER BY CAST(codigo AS "
              "INTEGER), ID LIMIT 1"
            : "SELECT codigo FROM a1 WHERE CAST(codigo AS INTEGER) < ? ORDER BY CAST(codigo AS "
              "INTEGER) DESC, ID DESC LIMIT 1");
    sqlite3_bind_int64(step, 1, n);
    sqlite3_step(step);
    // Copied into a string before the statement is finalised, because SQLite's text pointer is no
    // longer valid after that. The code 500000 has a filled neighbour on both sides.
    const std::string code = reinterpret_cast<const char *>(sqlite3_column_text(step, 0));
    sqlite3_finalize(step);
    sqlite3_stmt *entry = db.prepare("SELECT * FROM a1 WHERE codigo = ? ORDER BY ID LIMIT 1");
    sqlite3_bind_text(entry, 1, code.c_str(), -1, SQLITE_STATIC);
    RawDb::drain(entry);
    sqlite3_finalize(entry);
}

// Every pass opens the file again, since rawStep builds its own connection.
void BM_Next_Raw(benchmark::State &state)
{
    for (auto _ : state)
        rawStep(true);
}
BENCHMARK(BM_Next_Raw)->Unit(benchmark::kMillisecond);

void BM_Previous_Raw(benchmark::State &state)
{
    for (auto _ : state)
        rawStep(false);
}
BENCHMARK(BM_Previous_Raw)->Unit(benchmark::kMillisecond);

// The form is filled with the timer paused and save alone is timed. The amount paid equals the
// amount due, and the payment date is today. Each pass starts with newEntry, so it adds another
// entry instead of changing the last one.
void BM_SaveWithCash(benchmark::State &state)
{
    auto w = openWindow(AccountKind::Payable);
    for (auto _ : state) {
        state.PauseTiming();
        w->newEntry();
        w->C2->setCurrentIndex(1);
        w->C5->setText(u"Conta de luz"_s);
        w->C12->setValue(u"250,75"_s);
        w->C15->setValue(QDate::currentDate().toString(u"dd/MM/yyyy"_s));
        w->C16->setValue(u"250,75"_s);
        state.ResumeTiming();
        w->save();
    }
}
BENCHMARK(BM_SaveWithCash)->Unit(benchmark::kMillisecond);

// Writes the ledger entry and then the cash entry, each in its own file, connection and
// transaction: the ledger row is committed before the cash row is begun.
void BM_SaveWithCash_Raw(benchmark::State &state)
{
    const std::string today = QDate::currentDate().toString(Qt::ISODate).toStdString();
    auto post = [&](const std::string &file, const char *table, int width, const char *insertSql) {
        RawDb db(file);
        // IMMEDIATE takes the write lock before the highest code is read, so no other connection
        // can use the same next number before the commit.
        db.exec("BEGIN IMMEDIATE");
        // Keeps codes made of digits alone. The empty code needs its own test, because it holds no
        // character that the pattern could reject.
        const std::string top = std::string("SELECT codigo FROM ") + table
            + " WHERE codigo <> '' AND codigo NOT GLOB '*[^0-9]*' ORDER BY CAST(codigo AS INTEGER) "
              "DESC LIMIT 1";
        sqlite3_stmt *max = db.prepare(top.c_str());
        sqlite3_step(max);
        const long long next = sqlite3_column_int64(max, 0) + 1;
        sqlite3_finalize(max);
        char code[24];
        // The width is a minimum: 42 at width 7 becomes 0000042, while 1000001 at width 5 keeps
        // its seven digits.
        std::snprintf(code, sizeof code, "%0*lld", width, next);
        sqlite3_stmt *insert = db.prepare(insertSql);
        sqlite3_bind_text(insert, 1, code, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, today.c_str(), -1, SQLITE_STATIC);
        sqlite3_step(insert);
        sqlite3_finalize(insert);
        db.exec("COMMIT");
    };
    for (auto _ : state) {
        // Parameter 2 is used three times, giving the entry the same issue, due and payment day.
        // The amounts are stored as text and again as cents: '250,75' and 25075.
        post(path(u"a15.Mdb"_s), "a1", 5,
            "INSERT INTO a1 (codigo, c1, c2, c5, c12, c13, c15, c16, V12, V16) VALUES (?1, ?2, "
            "'Paga', 'Conta de luz', '250,75', ?2, ?2, '250,75', 25075, 25075)");
        post(path(u"CA.MDB"_s), "cada", 7,
            "INSERT INTO cada (codigo, A1, A2, A5, A6) VALUES (?, ?, 'DÉBITO', 25075, 'Conta de "
            "luz')");
    }
}
BENCHMARK(BM_SaveWithCash_Raw)->Unit(benchmark::kMillisecond);

} // namespace

// Order matters here. The platform is chosen before QApplication reads it, and the home folder is
// set before setUpProgramFolder, so the data goes to a temporary folder that is deleted when main
// returns. The fills insert into existing tables, so they come after the folder has been set up.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("VELONIX_HOME", home.filePath(u"home"_s).toLocal8Bit());
    setUpProgramFolder();
    fillLedger(u"a15.Mdb"_s, "A pagar", "Paga");
    fillLedger(u"a16.Mdb"_s, "A receber", "Recebida");
    fillClients();
    ScriptedMessages messages;
    // Answers are queued before the first benchmark, because nobody is there to press a button if
    // a window shows a message box.
    for (int i = 0; i < 100000; ++i)
        messages.answer(true);
    return runBenchmarks(argc, argv);
}
