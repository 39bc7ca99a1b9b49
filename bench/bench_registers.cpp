#include "database.h"
#include "programfolder.h"
#include "registerrepository.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>

using namespace Qt::StringLiterals;
using namespace velonix;

namespace {

constexpr int clients = 100000;

// 100,000 clients stored as the register stores them, in one transaction.
void fillClients()
{
    static const QStringList first = { u"ANA"_s, u"JOSÉ"_s, u"MARIA"_s, u"JOÃO"_s, u"PAULO"_s,
                                       u"CLÁUDIA"_s, u"ANTÔNIO"_s, u"LUÍS"_s, u"BEATRIZ"_s,
                                       u"RAFAEL"_s, u"ÉRICA"_s, u"MÁRCIO"_s };
    static const QStringList last = { u"SILVA"_s, u"SOUZA"_s, u"OLIVEIRA"_s, u"PEREIRA"_s,
                                      u"LIMA"_s, u"CARVALHO"_s, u"GONÇALVES"_s, u"ARAÚJO"_s };
    Database db(u"B1.Mdb"_s);
    Transaction tx(db);
    for (int i = 1; i <= clients; ++i) {
        const QString name = first.at(i % first.size()) + u' ' + last.at((i / 7) % last.size())
            + u' ' + QString::number(i * 7919 % 100003);
        const QString phone = u"(11) %1"_s.arg(30000000 + i);
        db.exec(u"INSERT INTO B1 (CODIGO, C1, C2, C5, C6, C8, C14, C31, K5, K6, K8, K9, K10) "
                "VALUES (:c, 'ATIVO', '01/02/2020', :n, '', :t, 'RUA DAS FLORES, 100', "
                "'cliente antigo', :k5, :k6, :k8, :k9, :k10)"_s,
                { { u":c"_s, u"%1"_s.arg(i, 5, 10, QChar(u'0')) },
                  { u":n"_s, name },
                  { u":t"_s, phone },
                  { u":k5"_s, registerSearchKey(name) },
                  { u":k6"_s, registerSearchKey(QString()) },
                  { u":k8"_s, registerSearchKey(phone) },
                  { u":k9"_s, registerSearchKey(QString()) },
                  { u":k10"_s, registerSearchKey(QString()) } });
    }
    tx.commit();
}

const RegisterDescription &clientRegister()
{
    return registerDescription(RegisterKind::Client);
}

void BM_Keystroke(benchmark::State &state)
{
    const RegisterRepository repo(clientRegister());
    const SearchBoxSpec &box = clientRegister().searchBoxes.first();
    for (auto _ : state) {
        const RecordSet rs = repo.run(repo.search(box, u"MAR"_s));
        benchmark::DoNotOptimize(rs.recordCount());
    }
}
BENCHMARK(BM_Keystroke)->Unit(benchmark::kMillisecond);

void BM_AllByName(benchmark::State &state)
{
    const RegisterRepository repo(clientRegister());
    for (auto _ : state) {
        const RecordSet rs = repo.run(repo.allByName());
        benchmark::DoNotOptimize(rs.recordCount());
    }
}
BENCHMARK(BM_AllByName)->Unit(benchmark::kMillisecond);

void BM_TelephoneLookup(benchmark::State &state)
{
    const RegisterRepository repo(clientRegister());
    for (auto _ : state) {
        auto code = repo.codeByPhone(u"C8"_s, u"(11) 30054321"_s);
        auto rec = repo.find(*code);
        benchmark::DoNotOptimize(rec);
    }
}
BENCHMARK(BM_TelephoneLookup)->Unit(benchmark::kMillisecond);

void BM_Save(benchmark::State &state)
{
    const RegisterRepository repo(clientRegister());
    RegisterRecord rec = *repo.find(u"05000"_s);
    for (auto _ : state) {
        auto out = repo.save(rec, rec.code(), rec.rowId());
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

void BM_NextCode(benchmark::State &state)
{
    const RegisterRepository repo(clientRegister());
    for (auto _ : state) {
        benchmark::DoNotOptimize(repo.nextCode());
        benchmark::DoNotOptimize(repo.rowCount());
    }
}
BENCHMARK(BM_NextCode)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("VELONIX_HOME", home.filePath(u"home"_s).toLocal8Bit());
    setUpProgramFolder();
    fillClients();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory: %.1f MiB\n", double(usage.ru_maxrss) / 1024.0);
    return 0;
}
