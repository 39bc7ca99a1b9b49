/*
 * Copies the rows of an account list into a new report control, gives it the title and period, and
 * returns it to the caller still unprinted.
 */
#include "accountreport.h"

using namespace Qt::StringLiterals;

namespace velonix {

ReportControl accountsReport(QWidget *window, const AccountLedger &ledger, const RecordSet &rows,
    const QString &periodStart, const QString &periodEnd)
{
    QVector<QVector<QVariant>> out;
    out.reserve(rows.recordCount());
    for (const auto &r : rows.rows()) {
        QVariant settled = r.value(4);
        // Only a null becomes 0, and only in a ledger that asks for it; elsewhere the null goes
        // through, so the field stays without a value.
        if (settled.isNull() && ledger.zeroEmptySettled)
            settled = qint64(0);
        out.append(
            { r.value(0), r.value(1), r.value(2), r.value(3), settled, r.value(5), r.value(6) });
    }
    ReportControl report(window);
    report.setReportFile(u"contas.rpt"_s);
    report.setRows(ledger.fileName,
        { u"A1"_s, u"A2"_s, u"A3"_s, u"A4"_s, u"A5"_s, u"A6"_s, u"A7"_s }, std::move(out));
    report.setParameter(u"nome"_s, ledger.reportTitle);
    report.setParameter(u"DI"_s, periodStart);
    report.setParameter(u"DF"_s, periodEnd);
    return report;
}

} // namespace velonix
