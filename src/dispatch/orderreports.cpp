#include "orderreports.h"

#include "database.h"
#include "money.h"
#include "programfolder.h"
#include "reportdefinition.h"

#include <QLocale>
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

    // An amount column in the words of the order window.
    QString amountName(const QString &column)
    {
        if (column == u"a19"_s)
            return u"valor do cliente"_s;
        if (column == u"VE"_s)
            return u"valor do entregador"_s;
        return u"valor courier"_s;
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

QStringList orderReportFields(OrderReportKind kind)
{
    try {
        return ReportDefinition::load(programFile(orderReportFile(kind))).fields();
    } catch (const ReportError &) {
        return {}; // the print names the file and what is wrong with it
    }
}

QString tooManyOrdersText()
{
    return u"O período tem mais de %1 atendimentos para este relatório; escolha um período "
           "menor."_s.arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(maxOrderReportRows));
}

OrderReportRows orderReportRows(const OrderReportRequest &request, const QStringList &fields,
                                int limit)
{
    const bool courier = request.kind == OrderReportKind::Courier;
    // Each column of the rows: a value of the report (the period, the choice) or a
    // column of the order read by the query.
    struct Source
    {
        QString name;
        QString column; // empty for a value of the report
        QVariant value;
    };
    QVector<Source> sources = {
        { u"DI"_s, {}, request.first.toString(u"dd/MM/yyyy"_s) },
        { u"DF"_s, {}, request.last.toString(u"dd/MM/yyyy"_s) },
        { u"MOTO"_s, {}, request.value.isNull() ? u""_s : request.value },
    };
    if (courier)
        sources.push_back({ u"ve"_s, u"VE"_s, {} });
    for (const QString &c : orderColumns())
        sources.push_back({ c, c, {} });
    if (courier)
        sources.push_back({ u"vMOTO"_s, u"moto"_s, {} });
    // A month of a busy office is thousands of rows: only what the report prints is read.
    if (!fields.isEmpty()) {
        sources.removeIf([&fields](const Source &s) {
            return !fields.contains(s.name, Qt::CaseInsensitive);
        });
    }

    OrderReportRows out;
    QStringList select;
    for (const Source &s : sources) {
        out.columns << s.name;
        if (!s.column.isEmpty())
            select << s.column;
    }
    // The number names an order left out, whether the report prints it or not.
    select << u"CODIGO"_s;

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
    sql += u" ORDER BY a2, ID LIMIT :limit"_s;
    params.push_back({ u":limit"_s, limit + 1 });

    const RecordSet rs = Database(u"atende.Mdb"_s).query(sql, params);
    if (rs.recordCount() > limit) {
        out.tooMany = true;
        return out;
    }
    // The order date as a date and the amounts in centavos, as the report engine takes
    // them, so that it neither parses nor copies them again.
    enum class Kind { Value, Text, Date, Money };
    QVector<Kind> kinds;
    for (const Source &s : sources) {
        if (s.column.isEmpty())
            kinds << Kind::Value;
        else if (s.column == u"a2"_s)
            kinds << Kind::Date;
        else if (s.column == u"a19"_s || s.column == u"VE"_s || s.column == u"moto"_s)
            kinds << Kind::Money;
        else
            kinds << Kind::Text;
    }
    out.rows.reserve(rs.recordCount());
    for (const QVector<QVariant> &row : rs.rows()) {
        QVector<QVariant> r;
        r.reserve(sources.size());
        qsizetype c = 0;
        QString bad;
        for (qsizetype i = 0; i < sources.size(); ++i) {
            switch (kinds.at(i)) {
            case Kind::Value:
                r << sources.at(i).value;
                continue;
            case Kind::Text:
                r << row.at(c);
                break;
            case Kind::Date:
                r << QVariant(QDate::fromString(row.at(c).toString(), Qt::ISODate));
                break;
            case Kind::Money: {
                const QString text = row.at(c).toString();
                const std::optional<Money> amount = Money::parse(text);
                if (amount)
                    r << QVariant(amount->cents());
                else if (text.trimmed().isEmpty())
                    r << QVariant();
                else if (bad.isEmpty())
                    bad = u"%1 \"%2\""_s.arg(amountName(sources.at(i).column), text);
                break;
            }
            }
            ++c;
        }
        if (!bad.isEmpty()) {
            out.leftOut << row.last().toString() + u": "_s + bad;
            continue;
        }
        out.rows.push_back(std::move(r));
    }
    return out;
}

QString leftOutOrdersText(const QStringList &leftOut)
{
    return (leftOut.size() == 1
                ? u"O relatório sai sem o atendimento abaixo, porque um valor gravado nele não é "
                  "um valor:\n"_s
                : u"O relatório sai sem os %1 atendimentos abaixo, porque um valor gravado neles "
                  "não é um valor:\n"_s.arg(leftOut.size()))
        + leftOut.join(u'\n');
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
