#include "orderreports.h"

#include "database.h"
#include "reportcontrol.h"

using namespace Qt::StringLiterals;

namespace velonix {

namespace {

    // The column of the order that each report selects by.
    QString selectingColumn(OrderReportKind kind)
    {
        switch (kind) {
        case OrderReportKind::Courier:
            return u"a18"_s;
        case OrderReportKind::Client:
            return u"a6"_s;
        case OrderReportKind::Status:
            return u"ST"_s;
        case OrderReportKind::Payment:
            return u"a20"_s;
        case OrderReportKind::AnyStatus:
            break;
        }
        return QString();
    }

    const QStringList &orderColumns()
    {
        static const QStringList columns = [] {
            QStringList c { u"CODIGO"_s, u"a1"_s, u"ST"_s };
            for (int i = 2; i <= 22; ++i)
                c << u"a%1"_s.arg(i);
            return c;
        }();
        return columns;
    }

} // namespace

QString orderReportFile(OrderReportKind kind)
{
    switch (kind) {
    case OrderReportKind::Courier:
        return u"rela3.rpt"_s;
    case OrderReportKind::Client:
        return u"rela4.rpt"_s;
    case OrderReportKind::Status:
    case OrderReportKind::Payment:
        return u"rela5.rpt"_s;
    case OrderReportKind::AnyStatus:
        break;
    }
    return u"rela5x.rpt"_s;
}

OrderReportRows orderReportRows(const OrderReportRequest &request)
{
    const bool courier = request.kind == OrderReportKind::Courier;
    QStringList select = orderColumns();
    if (courier)
        select << u"VE"_s << u"moto"_s;

    // A stored text that only looks like a date of the period ("2026-02-31",
    // "2026-03-05x") is no date: SQLite's date() with a modifier rolls a day past the
    // month's end over, and gives nothing for the rest. The range keeps out the others.
    QString sql = u"SELECT %1 FROM atende WHERE a2 BETWEEN :first AND :last "
                  "AND date(a2, '+0 days') = a2"_s.arg(select.join(u", "_s));
    Params params { { u":first"_s, request.first.toString(Qt::ISODate) },
                    { u":last"_s, request.last.toString(Qt::ISODate) } };
    const QString column = selectingColumn(request.kind);
    if (!column.isEmpty()) {
        sql += u" AND %1 = :value COLLATE VX"_s.arg(column);
        // An empty choice selects the orders whose column is empty, never NULL.
        params.push_back({ u":value"_s, request.value.isNull() ? u""_s : request.value });
    }
    // The index over (a2, ID) gives this order without sorting.
    sql += u" ORDER BY a2, ID"_s;

    const RecordSet rs = Database(u"atende.Mdb"_s).query(sql, params);

    OrderReportRows out;
    out.columns = { u"DI"_s, u"DF"_s, u"MOTO"_s };
    if (courier)
        out.columns << u"ve"_s;
    out.columns << orderColumns();
    if (courier)
        out.columns << u"vMOTO"_s;

    const QVariant first = request.first.toString(u"dd/MM/yyyy"_s);
    const QVariant last = request.last.toString(u"dd/MM/yyyy"_s);
    const QVariant chosen = request.value;
    const qsizetype orderCount = orderColumns().size();
    out.rows.reserve(rs.recordCount());
    for (const QVector<QVariant> &row : rs.rows()) {
        QVector<QVariant> r;
        r.reserve(out.columns.size());
        r << first << last << chosen;
        if (courier)
            r << row.at(orderCount);
        for (qsizetype c = 0; c < orderCount; ++c)
            r << row.at(c);
        if (courier)
            r << row.at(orderCount + 1);
        out.rows.push_back(std::move(r));
    }
    return out;
}

void setUpOrderReport(ReportControl &report, const OrderReportRequest &request,
                      OrderReportRows rows)
{
    // This desk's rows, in its own memory: no work table that another desk's report
    // would empty or fill meanwhile.
    report.setRows(u"atende.Mdb"_s, rows.columns, std::move(rows.rows));
    report.setReportFile(orderReportFile(request.kind));
    report.setParameter(u"DI"_s, request.first.toString(u"dd/MM/yyyy"_s));
    report.setParameter(u"DF"_s, request.last.toString(u"dd/MM/yyyy"_s));
    report.setParameter(u"MOTO"_s, request.value);
    if (request.kind == OrderReportKind::Status)
        report.setParameter(u"TIPO"_s, u"Status"_s);
    else if (request.kind == OrderReportKind::Payment)
        report.setParameter(u"TIPO"_s, u"Recebimento"_s);
}

} // namespace velonix
