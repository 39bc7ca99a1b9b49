#include "database.h"
#include "datagrid.h"
#include "maskedbox.h"
#include "messages.h"
#include "programfolder.h"
#include "registerform.h"
#include "registerrepository.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;
using namespace velonix;

namespace {

constexpr int clients = 100000;

// 100,000 clients stored as the register stores them (search keys included), in one
// transaction so that building them takes seconds, not hours.
void fillClients()
{
    static const QStringList first = { u"ANA"_s, u"JOSÉ"_s, u"MARIA"_s, u"JOÃO"_s, u"PAULO"_s,
        u"CLÁUDIA"_s, u"ANTÔNIO"_s, u"LUÍS"_s, u"BEATRIZ"_s, u"RAFAEL"_s, u"ÉRICA"_s, u"MÁRCIO"_s };
    static const QStringList last = { u"SILVA"_s, u"SOUZA"_s, u"OLIVEIRA"_s, u"PEREIRA"_s,
        u"LIMA"_s, u"CARVALHO"_s, u"GONÇALVES"_s, u"ARAÚJO"_s };
    Database db(u"B1.Mdb"_s);
    Transaction tx(db);
    const QString none = registerSearchKey(QString());
    for (int i = 1; i <= clients; ++i) {
        const QString name = first.at(i % first.size()) + u' ' + last.at((i / 7) % last.size())
            + u' ' + QString::number(i * 7919 % 100003);
        const QString phone = u"(11) %1"_s.arg(30000000 + i);
        db.exec(u"INSERT INTO B1 (CODIGO, C1, C2, C5, C8, C14, C31, K5, K6, K8, K9, K10) "
                "VALUES (:c, 'ATIVO', '01/02/2020', :n, :t, 'RUA DAS FLORES, 100', "
                "'cliente antigo', :k5, :none, :k8, :none, :none)"_s,
            { { u":c"_s, u"%1"_s.arg(i, 5, 10, QChar(u'0')) }, { u":n"_s, name },
                { u":t"_s, phone }, { u":k5"_s, registerSearchKey(name) },
                { u":k8"_s, registerSearchKey(phone) }, { u":none"_s, none } });
    }
    tx.commit();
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

void BM_OpenClientWindow(benchmark::State &state)
{
    for (auto _ : state) {
        std::unique_ptr<RegisterForm> window = openClients();
        state.PauseTiming();
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenClientWindow)->Unit(benchmark::kMillisecond);

// The search page brought forward the first time: the grid lists all 100,000 by name.
void BM_FirstViewOfTheSearchPage(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<RegisterForm> window = openClients();
        state.ResumeTiming();
        window->findChild<QTabWidget *>(u"SSTab1"_s)->setCurrentIndex(2);
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(window->findChild<DataGrid *>(u"DBGrid1"_s)->rowCount());
        state.PauseTiming();
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstViewOfTheSearchPage)->Unit(benchmark::kMillisecond);

// One letter typed into the name search box: the grid is filled again.
void BM_NameSearchKeystroke(benchmark::State &state)
{
    std::unique_ptr<RegisterForm> window = openClients();
    window->findChild<QTabWidget *>(u"SSTab1"_s)->setCurrentIndex(2);
    auto *x1 = window->findChild<QLineEdit *>(u"X1"_s);
    x1->setFocus();
    QTest::keyClicks(x1, u"MARI"_s);
    for (auto _ : state) {
        QTest::keyClick(x1, Qt::Key_A);
        state.PauseTiming();
        QTest::keyClick(x1, Qt::Key_Backspace);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NameSearchKeystroke)->Unit(benchmark::kMillisecond);

// The search button beside telephone 1: look-up and loading of the record found.
void BM_TelephoneLookup(benchmark::State &state)
{
    std::unique_ptr<RegisterForm> window = openClients();
    window->findChild<MaskEdBox *>(u"C8"_s)->setValue(u"(11) 30054321"_s);
    auto *button = window->findChild<QPushButton *>(u"Command6"_s);
    for (auto _ : state)
        button->click();
}
BENCHMARK(BM_TelephoneLookup)->Unit(benchmark::kMillisecond);

// Saving a loaded client again (the message box answered by the script).
void BM_Save(benchmark::State &state)
{
    std::unique_ptr<RegisterForm> window = openClients();
    window->findChild<MaskEdBox *>(u"C8"_s)->setValue(u"(11) 30054321"_s);
    window->findChild<QPushButton *>(u"Command6"_s)->click();
    auto *button = window->findChild<QPushButton *>(u"Command16"_s);
    for (auto _ : state)
        button->click();
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("VELONIX_HOME", home.filePath(u"home"_s).toLocal8Bit());
    setUpProgramFolder();
    fillClients();
    ScriptedMessages messages;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory: %.1f MiB\n", double(usage.ru_maxrss) / 1024.0);
    return 0;
}
