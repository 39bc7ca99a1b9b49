// The courier list over 10,000 couriers: read from M1.Mdb, laid out, written as
// PDF, as the courier register's report button does it. Peak memory is the
// process's resident peak (getrusage), reported with each run.
#include "database.h"
#include "messages.h"
#include "programfolder.h"
#include "reportcontrol.h"
#include "settings.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

using namespace Qt::StringLiterals;
using namespace velonix;

namespace {

// Also the modulus that scatters the courier names, so it must share no factor with 7919 or names
// would repeat.
constexpr int kCouriers = 10000;

// The figure is a high-water mark for the whole process: it never falls, so a later case reports
// at least the peak of the earlier ones and of the filling.
double peakMegabytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0; // kilobytes on Linux
}

void fillCouriers()
{
    Database db(u"M1.Mdb"_s);
    Transaction t(db);
    for (int i = 0; i < kCouriers; ++i) {
        const QString code = u"%1"_s.arg(i + 1, 5, 10, QChar(u'0'));
        // The cpf base is beyond 32 bits, hence qint64. Names come out of code order without
        // repeats: i = 1 gives 7919, i = 2 gives 15838 % 10000 = 5838.
        db.exec(u"INSERT INTO B1 (CODIGO, C1, C3, C4, C5, C8, C9, C25) "
                "VALUES (:k, 'ATIVO', :cpf, :n4, :n5, '(11)3333-4444', '(11)98888-7777', "
                "'Livre')"_s,
                { { u":k"_s, code },
                  { u":cpf"_s, u"%1"_s.arg(qint64(12345678900) + i, 11, 10, QChar(u'0')) },
                  { u":n4"_s, u"Moto %1"_s.arg(i) },
                  { u":n5"_s, u"Entregador %1 da Conceição"_s.arg((i * 7919) % kCouriers) } });
    }
    t.commit();
}

ReportControl courierList()
{
    ReportControl report;
    report.setDataFile(u"M1.mdb"_s);
    report.setReportFile(u"rela1.rpt"_s);
    return report;
}

void BM_LayOut(benchmark::State &state)
{
    int pages = 0;
    for (auto _ : state) {
        const ReportDocument doc = courierList().layOut();
        pages = int(doc.pages.size());
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
    state.counters["peak_MB"] = peakMegabytes();
}

// Checking the size and removing the PDF fall inside the timed loop. A failed print marks the case
// with the last message and ends it.
void BM_CourierListToPdf(benchmark::State &state)
{
    ScriptedMessages messages;
    qint64 bytes = 0;
    for (auto _ : state) {
        ReportControl report = courierList();
        if (!report.print()) {
            state.SkipWithError(messages.last().toStdString().c_str());
            return;
        }
        bytes = QFileInfo(report.lastPdfFile()).size();
        QFile::remove(report.lastPdfFile());
    }
    state.counters["pdf_kB"] = bytes / 1024.0;
    state.counters["peak_MB"] = peakMegabytes();
}

BENCHMARK(BM_LayOut)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CourierListToPdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Must precede QApplication, which loads its platform plugin on construction; a platform
    // already chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir home;
    // Set before the folder, settings and database calls that follow. The temporary directory is
    // deleted when main returns, after the last case.
    qputenv("VELONIX_HOME", QDir(home.path()).filePath(u"home"_s).toLocal8Bit());
    setUpProgramFolder();
    Settings::setValue(u"report/destination"_s, u"pdf"_s);
    fillCouriers();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
