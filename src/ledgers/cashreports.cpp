/*
 * Builds the two printed cash reports as ReportControl objects returned to the caller. The day
 * sheet reads its day from the cash file again, while the period list copies the rows of the
 * grid's own listing.
 */
#include "cashreports.h"

#include "ledgerwidgets.h"

#include <QDate>

using namespace Qt::StringLiterals;

namespace velonix {

ReportControl cashDayReport(QWidget *window, const QString &isoDay, const QString &companyName)
{
    // An invalid date, or totals too large to hold, throws DbError here, before any report exists.
    const CashDay d = CashBook::day(isoDay);
    QVector<QVector<QVariant>> rows;
    rows.reserve(d.entries.size());
    for (const CashEntryRow &e : d.entries) {
        const bool debit = e.operation == cashDebit();
        const QVariant cents(e.amount.cents());
        // One of DE and CR stays Null: a debit of 12,50 gives 1250, Null, "D".
        rows.append({ e.code, e.date, e.operation, e.document, e.type, e.description, e.group,
            debit ? cents : QVariant(), debit ? QVariant() : cents, debit ? u"D"_s : u"C"_s });
    }
    ReportControl report(window);
    report.setReportFile(u"CX1.rpt"_s);
    report.setRows(cashFileName(),
        { u"CODIGO"_s, u"A1"_s, u"A2"_s, u"A3"_s, u"A4"_s, u"A6"_s, u"PLANO"_s, u"DE"_s, u"CR"_s,
            u"L"_s },
        std::move(rows));
    report.setParameter(u"nome"_s, companyName);
    report.setParameter(u"dia"_s, QDate::fromString(isoDay, Qt::ISODate).toString(u"dd/MM/yyyy"_s));
    report.setParameter(u"limi"_s, d.opening.format());
    // Opening 100,00 with debits 30,00 and credits 50,00 prints 120,00.
    report.setParameter(u"SALDO"_s, d.closing().format());
    return report;
}

ReportControl cashPeriodReport(QWidget *window, const PagedModel &grid)
{
    QVector<QVector<QVariant>> rows;
    // Kept whole while its rows are copied: a loop over the rows of a temporary would
    // read them after it is gone.
    const RecordSet listed = listedRows(grid);
    // Drops codigo and ID, the last two of the listing's ten columns; the order must match the
    // fields below.
    for (const auto &r : listed.rows())
        rows.append(r.mid(0, 8));
    ReportControl report(window);
    report.setReportFile(u"TMP.rpt"_s);
    report.setRows(cashFileName(),
        { u"A1"_s, u"A2"_s, u"A3"_s, u"A4"_s, u"A5"_s, u"A6"_s, u"A7"_s, u"A8"_s },
        std::move(rows));
    return report;
}

} // namespace velonix
