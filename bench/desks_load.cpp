// Four desks on one program folder at once, as an office works: four processes of this
// program, each saving orders with their postings, cash entries, receipts, appointments,
// payables and receivables in turn. Reports how many saves each kind stored and how many
// were refused, and the longest save. Run by hand: desks_load [--rounds=N] [--desks=N].

#include "accountentry.h"
#include "agendabook.h"
#include "cashentry.h"
#include "database.h"
#include "orderpostings.h"
#include "programfolder.h"
#include "receiptrecord.h"
#include "serviceorder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <array>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace velonix;

namespace {

// Runs as parent or as desk, depending on --desk. The parent prepares a temporary program folder,
// starts this same executable once per desk, and adds up what the desks print. A desk goes through
// its rounds calling saveOne() for each kind, then writes one line of numbers per kind to its
// standard output. The enumerator values tie the two sides together: they index the arrays, set
// the order of the saves and are the first number of each line.
enum Kind { Posting, Cash, ReceiptKind, Appointment, Payable, Receivable, Kinds };
const std::array<const char *, Kinds> kindNames
    = { "pedido com lançamentos", "caixa", "recibo", "agenda", "contas a pagar",
        "contas a receber" };

// Holds one desk's own figures in runDesk() and the sums over the desks in main().
struct Tally
{
    std::array<int, Kinds> stored {};
    std::array<int, Kinds> refused {};
    std::array<qint64, Kinds> longestMs {};
};

FieldValues orderFields(int desk, int round)
{
    FieldValues v;
    // Every column gets an empty string first, so those not set below are still present in the
    // values inserted.
    for (const QString &c : orderFieldColumns())
        v.insert(c, QString());
    v[u"a1"_s] = u"DESK%1"_s.arg(desk);
    v[u"a2"_s] = u"2026-03-05"_s;
    v[u"a6"_s] = u"CLIENTE %1-%2"_s.arg(desk).arg(round);
    v[u"a18"_s] = u"PEDRO"_s;
    v[u"a19"_s] = u"25,00"_s;
    v[u"a20"_s] = round % 2 ? u"A VISTA"_s : u"FATURAR"_s;
    v[u"VE"_s] = u"10,00"_s;
    return v;
}

void saveOne(Kind kind, int desk, int round, AgendaBook &agenda)
{
    switch (kind) {
    case Posting: {
        const ServiceOrder order = ServiceOrderRepository().insert(orderFields(desk, round));
        // The posting needs the row id of the order just inserted. Any outcome but Posted becomes
        // a DbError, which runDesk() counts as refused.
        if (postOrderMovements(order.rowId, QDate(2026, 3, 9)).outcome != PostingOutcome::Posted)
            throw DbError(u"atende.Mdb"_s, u"lançamentos não gravados"_s);
        return;
    }
    case Cash:
        postCashEntryRow({ u"2026-03-05"_s, cashCredit(), u"D%1"_s.arg(round), QString(),
                           Money::fromCents(100 + round), u"desk %1"_s.arg(desk), u"VENDAS"_s });
        return;
    case ReceiptKind: {
        // Another desk can take the number between reading it and inserting with it, so a result
        // other than Saved asks for a new number. These retries are not counted as refusals, but
        // their time is part of the save's.
        for (;;) {
            Receipt r;
            r.number = nextReceiptNumber();
            r.text.insert(u"R2"_s, u"desk %1"_s.arg(desk));
            if (insertReceipt(r) == ReceiptSave::Saved)
                return;
        }
    }
    case Appointment: {
        AgendaEntry e;
        e.A1 = QDate(2026, 3, 5);
        e.A2 = u"09:30"_s;
        e.A3 = u"COMERCIAL"_s;
        e.A5 = u"desk %1 round %2"_s.arg(desk).arg(round);
        agenda.save(e, std::nullopt);
        return;
    }
    case Payable:
    case Receivable: {
        const AccountKind which = kind == Payable ? AccountKind::Payable : AccountKind::Receivable;
        Database db(accountFileName(which));
        Transaction tx(db);
        AccountEntryValues v;
        v.c1 = u"2026-03-05"_s;
        v.c2 = kind == Payable ? u"A pagar"_s : u"A receber"_s;
        v.c3 = u"D%1"_s.arg(round);
        v.c6 = u"desk %1"_s.arg(desk);
        v.c12 = Money::fromCents(500 + round);
        v.c13 = u"2026-03-05"_s;
        insertAccountEntry(db, QString(), which, v);
        tx.commit();
        return;
    }
    // Only the count of the kinds; the modulo in runDesk() never yields it.
    case Kinds:
        break;
    }
}

int runDesk(int desk, int rounds)
{
    Tally t;
    AgendaBook agenda;
    for (int round = 0; round < rounds; ++round) {
        for (int k = 0; k < Kinds; ++k) {
            // Each desk starts its round at another kind: desk 2 goes 2, 3, 4, 5, 0, 1. Desk 6
            // would start like desk 0.
            const Kind kind = Kind((k + desk) % Kinds);
            QElapsedTimer clock;
            clock.start();
            try {
                saveOne(kind, desk, round, agenda);
                ++t.stored[kind];
            } catch (const DbError &e) {
                ++t.refused[kind];
                // Goes to stderr because the parent parses standard output as numbers.
                std::fprintf(stderr, "desk %d: %s\n", desk, qPrintable(e.userText()));
            }
            // Outside the try, so a refused save counts towards the longest too.
            t.longestMs[kind] = std::max(t.longestMs[kind], clock.elapsed());
        }
    }
    // "3 50 0 12" reads as kind 3, 50 stored, 0 refused, longest 12 ms; main() extracts the fields
    // in this order.
    for (int k = 0; k < Kinds; ++k)
        std::printf("%d %d %d %lld\n", k, t.stored[k], t.refused[k],
                    static_cast<long long>(t.longestMs[k]));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Stays -1 in the parent; zero and up make the process a desk.
    int desk = -1;
    int rounds = 50;
    int desks = 4;
    for (const QString &arg : app.arguments()) {
        if (arg.startsWith(u"--desk="_s))
            desk = arg.mid(7).toInt();
        else if (arg.startsWith(u"--rounds="_s))
            rounds = arg.mid(9).toInt();
        else if (arg.startsWith(u"--desks="_s))
            desks = arg.mid(8).toInt();
    }
    if (desk >= 0)
        return runDesk(desk, rounds);

    QTemporaryDir dir;
    const QString home = dir.filePath(u"home"_s);
    // Set before the children start, since they inherit the environment and so work on the same
    // folder.
    qputenv("VELONIX_HOME", home.toLocal8Bit());
    setUpProgramFolder();
    Database(u"M1.Mdb"_s)
        .exec(u"INSERT INTO B1 (CODIGO, C1, C4, C5, C25, C28) "
              "VALUES ('00001', 'ATIVO', 'PEDRO', 'PEDRO', 'Livre', '10')"_s);

    // All desks are started before the first is waited for, so that their saves overlap.
    std::vector<std::unique_ptr<QProcess>> running;
    for (int d = 0; d < desks; ++d) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(app.applicationFilePath(),
                 { u"--desk=%1"_s.arg(d), u"--rounds=%1"_s.arg(rounds) });
        running.push_back(std::move(p));
    }
    Tally total;
    for (auto &p : running) {
        p->waitForFinished(-1);
        QTextStream out(p->readAllStandardOutput());
        while (!out.atEnd()) {
            int k = 0, stored = 0, refused = 0;
            qint64 longest = 0;
            out >> k >> stored >> refused >> longest;
            // Checked before k is used as an index; an unreadable line ends this desk's figures.
            if (out.status() != QTextStream::Ok || k < 0 || k >= Kinds)
                break;
            total.stored[k] += stored;
            total.refused[k] += refused;
            // The longest is a maximum, not a sum: 12 and 30 give 30.
            total.longestMs[k] = std::max(total.longestMs[k], longest);
            // Takes the line end, so that atEnd() holds after the last line.
            out.skipWhiteSpace();
        }
    }
    std::printf("%d desks, %d rounds each\n%-24s %8s %8s %12s\n", desks, rounds, "save",
                "stored", "refused", "longest ms");
    for (int k = 0; k < Kinds; ++k)
        std::printf("%-24s %8d %8d %12lld\n", kindNames[k], total.stored[k], total.refused[k],
                    static_cast<long long>(total.longestMs[k]));
    // Counted in the database files after every desk has ended, independently of the tallies the
    // desks reported.
    std::printf("postings in a15 %s, a16 %s, CA %s\n",
                qPrintable(Database(u"a15.Mdb"_s).scalar(u"SELECT count(*) FROM a1"_s)),
                qPrintable(Database(u"a16.Mdb"_s).scalar(u"SELECT count(*) FROM a1"_s)),
                qPrintable(Database(u"CA.MDB"_s).scalar(u"SELECT count(*) FROM cada"_s)));
    return 0;
}
