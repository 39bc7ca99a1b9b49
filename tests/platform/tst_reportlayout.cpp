/*
 * Checks how report descriptions in JSON and tables of rows become laid-out pages: page breaks,
 * sums, groups, sorting, cell formats, placeholders, shortened text and refusals. A layout test
 * builds a table, parses a description with definition(), passes both to layOutReport() and
 * compares the texts of the pages band by band. The page break test first measures how many rows
 * fit on a page, since that depends on the fonts installed. Bad descriptions or data must end in a
 * ReportError whose text names the report and the reason. No state passes from one test to
 * another.
 */
#include "reportdefinition.h"
#include "reportlayout.h"

#include <QtTest>

#include <limits>

using namespace Qt::StringLiterals;
using namespace velonix;
using Band = ReportItem::Band;

namespace {

// Gives the parsed report the name teste.rpt, which badReports() looks for in the error text. A
// ReportError from parse() passes through to the caller.
ReportDefinition definition(const QString &json)
{
    return ReportDefinition::parse(json.toUtf8(), u"teste.rpt"_s);
}

// A list of orders: code, courier, value in centavos; totals and page numbers.
const QString kOrders = uR"({
    "title": "Pedidos",
    "columns": [
        { "caption": "Código", "field": "CODIGO", "width": 25 },
        { "caption": "Entregador", "field": "MOTO", "width": 80 },
        { "caption": "Valor", "field": "VE", "width": 30, "align": "right", "format": "money" }
    ],
    "sort": [ { "field": "CODIGO" } ],
    "totals": { "text": "Pedidos: {count}", "sum": ["VE"] },
    "footer": { "left": "Impresso em {date}", "right": "Página {page}/{pages}" }
})"_s;

// Row i is worth i centavos, so the sum is count * (count + 1) / 2, which pageBreaks() relies on.
// Codes are padded to seven digits (12 gives 0000012) so that sorting them as text gives the
// numeric order. A count of 0 gives a table with columns and no rows.
ReportTable orders(int count)
{
    ReportTable t { u"teste"_s, { u"CODIGO"_s, u"MOTO"_s, u"VE"_s }, {} };
    // Stored out of order, so the sort has work to do.
    for (int i = count; i >= 1; --i)
        t.rows.push_back({ u"%1"_s.arg(i, 7, 10, QChar(u'0')), u"Moto %1"_s.arg(i % 7),
                           QVariant(qint64(i)) });
    return t;
}

// Without a rule in the footer band the limit is the largest double, so the comparison in
// pageBreaks() then holds for ordinary positions.
double bodyLimit(const ReportPage &page)
{
    // The rule above the page footer.
    for (const ReportItem &item : page.items) {
        if (item.kind == ReportItem::Kind::Rule && item.band == Band::Footer)
            return item.rect.top();
    }
    return std::numeric_limits<double>::max();
}

// The cells of one row share a top edge, so collecting distinct tops counts rows, not cells: three
// cells at 40.00 add one entry. Rounding to hundredths keeps tiny floating-point differences from
// splitting a row.
int detailRows(const ReportPage &page)
{
    QSet<qint64> tops;
    for (const ReportItem &item : page.items) {
        if (item.band == Band::Detail)
            tops.insert(qRound64(item.rect.top() * 100));
    }
    return int(tops.size());
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data is called first and fills the
// table for its namesake, which then runs once per row.
class tst_ReportLayout : public QObject
{
    Q_OBJECT

private slots:
    void pageBreaks_data();
    void pageBreaks();
    void formatCentavos_data();
    void formatCentavos();
    void sumsAreExactCentavos();
    void grouping();
    void sortOrder_data();
    void sortOrder();
    void cellFormats_data();
    void cellFormats();
    void placeholders();
    void longTextIsShortenedToItsColumn();
    void badReports_data();
    void badReports();

private:
    // Not a slot, so Qt Test does not run it as a test of its own.
    int rowsPerPage();
};

// How many detail rows a full page of kOrders holds with the fonts of this machine.
int tst_ReportLayout::rowsPerPage()
{
    // The 500 rows must overflow the first page, or the result would be the number of rows given
    // and not what a page can hold. The totals stand on the last page and so take no room from
    // this one.
    const ReportDocument doc = layOutReport(definition(kOrders), orders(500));
    return detailRows(doc.pages.first());
}

void tst_ReportLayout::pageBreaks_data()
{
    QTest::addColumn<int>("fullPages");  // rows as whole pages ...
    QTest::addColumn<int>("extraRows");  // ... plus these
    QTest::addColumn<int>("pages");

    // A report without data still prints a page, with a count of 0 and a sum of 0,00.
    QTest::newRow("no rows: one page with the totals") << 0 << 0 << 1;
    QTest::newRow("one row") << 0 << 1 << 1;
    // The rows fill the first page, so the totals need a second one that has no detail rows.
    QTest::newRow("a full page pushes the totals over") << 1 << 0 << 2;
    // If a page holds 40 rows this asks for 81, laid out as 40, 40 and 1, with the totals after
    // the last.
    QTest::newRow("two pages and a row") << 2 << 1 << 3;
}

void tst_ReportLayout::pageBreaks()
{
    QFETCH(int, fullPages);
    QFETCH(int, extraRows);
    QFETCH(int, pages);
    const int perPage = rowsPerPage();
    // With a capacity of 0 the full-page cases would shrink to no rows at all, so a measurement
    // that makes no sense stops the test here.
    QVERIFY(perPage > 10);
    const int rows = fullPages * perPage + extraRows;

    const ReportDocument doc = layOutReport(definition(kOrders), orders(rows));
    QCOMPARE(doc.pages.size(), pages);

    QStringList codes;
    for (int p = 0; p < doc.pages.size(); ++p) {
        const ReportPage &page = doc.pages.at(p);
        // Every page repeats the title and the column headers and numbers itself.
        QCOMPARE(page.texts(Band::Title), QStringList { u"Pedidos"_s });
        QCOMPARE(page.texts(Band::ColumnHeader),
                 (QStringList { u"Código"_s, u"Entregador"_s, u"Valor"_s }));
        // The page number is the last footer text. The print date before it changes from day to
        // day and is not compared.
        QCOMPARE(page.texts(Band::Footer).last(), u"Página %1/%2"_s.arg(p + 1).arg(pages));
        // Nothing runs into the page footer.
        for (const ReportItem &item : page.items) {
            // The 0.001 absorbs rounding when an item ends exactly at the rule.
            if (item.band != Band::Footer)
                QVERIFY2(item.rect.bottom() <= bodyLimit(page) + 0.001, qPrintable(item.text));
        }
        // The totals are on the last page only.
        QCOMPARE(page.texts(Band::Totals).isEmpty(), p != doc.pages.size() - 1);
        for (const ReportItem &item : page.items) {
            // Picks the cells of the code column by their left edge. Cells of the next column must
            // begin at 30 or beyond, or their texts would land in codes and upset the count.
            if (item.band == Band::Detail && item.rect.left() < 30)
                codes << item.text;
        }
    }
    // Size and order together show that no row is lost or repeated at a page break: index i must
    // hold code i + 1.
    QCOMPARE(codes.size(), rows);
    for (int i = 0; i < codes.size(); ++i)
        QCOMPARE(codes.at(i), u"%1"_s.arg(i + 1, 7, 10, QChar(u'0')));
    // Widened before multiplying, so the product is computed in 64 bits. Three rows are worth 3 *
    // 4 / 2 = 6 centavos, printed as 0,06.
    const qint64 sum = qint64(rows) * (rows + 1) / 2;
    QCOMPARE(doc.pages.last().texts(Band::Totals),
             (QStringList { u"Pedidos: %1"_s.arg(rows), velonix::formatCentavos(sum) }));
}

void tst_ReportLayout::formatCentavos_data()
{
    QTest::addColumn<qint64>("centavos");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << u"0,00"_s;
    QTest::newRow("cents only") << qint64(5) << u"0,05"_s;
    // The largest amount that needs no thousands separator.
    QTest::newRow("below a thousand") << qint64(99999) << u"999,99"_s;
    QTest::newRow("thousands") << qint64(123450) << u"1.234,50"_s;
    QTest::newRow("millions") << qint64(100000000) << u"1.000.000,00"_s;
    // In whole numbers -50 / 100 is 0, so the minus sign has to come from the amount and not from
    // the part before the comma.
    QTest::newRow("negative cents") << qint64(-50) << u"-0,50"_s;
    QTest::newRow("negative thousands") << qint64(-123456) << u"-1.234,56"_s;
    // The lowest qint64 has no positive counterpart: negating it overflows, so the digits cannot
    // be had by just changing the sign.
    QTest::newRow("smallest") << std::numeric_limits<qint64>::min()
                              << u"-92.233.720.368.547.758,08"_s;
}

void tst_ReportLayout::formatCentavos()
{
    QFETCH(qint64, centavos);
    QFETCH(QString, text);
    QCOMPARE(velonix::formatCentavos(centavos), text);
}

void tst_ReportLayout::sumsAreExactCentavos()
{
    // Amounts a binary floating-point sum gets wrong: 0,10 ten times, and cents on
    // top of a value beyond double's exact integers.
    ReportTable t { u"teste"_s, { u"CODIGO"_s, u"MOTO"_s, u"VE"_s }, {} };
    // Ten times 10 centavos for Ana make 100, printed as 1,00.
    for (int i = 0; i < 10; ++i)
        t.rows.push_back({ u"A%1"_s.arg(i), u"Ana"_s, qint64(10) });
    // This is 2^53 + 1, the first positive whole number a double cannot hold. Bia's rows give
    // 9007199254740993 + 1 - 3 = 9007199254740991.
    t.rows.push_back({ u"B1"_s, u"Bia"_s, qint64(9007199254740993) });
    t.rows.push_back({ u"B2"_s, u"Bia"_s, qint64(1) });
    t.rows.push_back({ u"B3"_s, u"Bia"_s, qint64(-3) });
    t.rows.push_back({ u"B4"_s, u"Bia"_s, QVariant() }); // no value: counted, adds nothing

    // Puts a group in front of the sort key. The replacement ends with "sort" again, so the array
    // that follows in kOrders stays attached to its key. Works on a copy, since replace() changes
    // the string in place.
    const QString json = QString(kOrders).replace(
        u"\"sort\""_s,
        uR"("group": { "field": "MOTO", "header": "{value}",
                       "footer": { "text": "{count} pedidos", "sum": ["VE"] } },
            "sort")"_s);
    const ReportDocument doc = layOutReport(definition(json), t);
    QCOMPARE(doc.pages.size(), 1);
    const ReportPage &page = doc.pages.first();
    // A group gives its text and then its sum, Ana before Bia. Bia's count is 4 because the row
    // without a value is still a row.
    QCOMPARE(page.texts(Band::GroupFooter),
             (QStringList { u"10 pedidos"_s, u"1,00"_s, u"4 pedidos"_s,
                            u"90.071.992.547.409,91"_s }));
    // Ana's 100 and Bia's 9007199254740991 give 9007199254741091 centavos, over 10 + 4 rows.
    QCOMPARE(page.texts(Band::Totals),
             (QStringList { u"Pedidos: 14"_s, u"90.071.992.547.410,91"_s }));
}

// Uses a small table with known groups, then 400 rows for the page breaks. The raw string has the
// delimiter J because the header text contains a parenthesis followed by a quote, which would end
// a plain one.
void tst_ReportLayout::grouping()
{
    // Groups equal ignoring letter case gather, wherever they stand in the data;
    // accents keep groups apart.
    const QString json = uR"J({
        "columns": [
            { "caption": "Código", "field": "CODIGO", "width": 30 },
            { "caption": "Valor", "field": "VE", "width": 30, "format": "money" }
        ],
        "group": { "field": "MOTO", "header": "Entregador: {value} ({row.CODIGO})",
                   "footer": { "text": "Subtotal {value}: {count}", "sum": ["VE"] } },
        "sort": [ { "field": "CODIGO", "descending": true } ]
    })J"_s;
    ReportTable t { u"teste"_s, { u"CODIGO"_s, u"MOTO"_s, u"VE"_s }, {} };
    const QStringList motos { u"Zé"_s, u"ana"_s, u"Ze"_s, u"ANA"_s, u"zé"_s, u"Ana"_s };
    // Rows get codes 1 to 6 and 100 to 600 centavos. With one digit per code, text order and
    // numeric order agree.
    for (int i = 0; i < motos.size(); ++i)
        t.rows.push_back({ u"%1"_s.arg(i + 1), motos.at(i), qint64(100 * (i + 1)) });

    const ReportPage page = layOutReport(definition(json), t).pages.first();
    // The first row of a group (after the sort: highest code first) names it.
    QCOMPARE(page.texts(Band::GroupHeader),
             (QStringList { u"Entregador: Ana (6)"_s, u"Entregador: Ze (3)"_s,
                            u"Entregador: zé (5)"_s }));
    // Ana gathers codes 6, 4 and 2: 600 + 400 + 200 = 1200 centavos, or 12,00. Ze keeps code 3
    // alone, and zé has 5 and 1, which give 6,00.
    QCOMPARE(page.texts(Band::GroupFooter),
             (QStringList { u"Subtotal Ana: 3"_s, u"12,00"_s, u"Subtotal Ze: 1"_s, u"3,00"_s,
                            u"Subtotal zé: 2"_s, u"6,00"_s }));
    // Starts at the second line of the page: the group header, then its rows by descending code,
    // with the cells of a line joined by a bar.
    QCOMPARE(page.lines().mid(1, 4),
             (QStringList { u"Entregador: Ana (6)"_s, u"6 | 6,00"_s, u"4 | 4,00"_s,
                            u"2 | 2,00"_s }));

    // Across pages, a group header never stands alone at the foot of a page.
    t.rows.clear();
    // The divisor runs from 1 to 5, so groups differ in size and their headers fall at different
    // heights. M079 gathers rows 237, 318 and 399, while a name above M198, such as M395, has a
    // single row.
    for (int i = 0; i < 400; ++i)
        t.rows.push_back({ u"%1"_s.arg(i, 4, 10, QChar(u'0')), u"M%1"_s.arg(i / (1 + i % 5), 3, 10, QChar(u'0')),
                           qint64(i) });
    const ReportDocument doc = layOutReport(definition(json), t);
    // More than two pages, so there are several page ends at which a header could be left alone.
    QVERIFY(doc.pages.size() > 2);
    for (const ReportPage &p : doc.pages) {
        for (const ReportItem &h : p.items) {
            if (h.band != Band::GroupHeader)
                continue;
            // Compares tops within one page, as positions on another page say nothing about what
            // stands under this header.
            const bool rowBelow = std::any_of(p.items.begin(), p.items.end(), [&](const auto &d) {
                return d.band == Band::Detail && d.rect.top() > h.rect.top();
            });
            QVERIFY2(rowBelow, qPrintable(h.text));
        }
    }
}

void tst_ReportLayout::sortOrder_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QStringList>("printed");

    // Plain code point order would put émile after zeca and Ana before ana. Here é sorts with e,
    // and ana stays before Ana because the two are equal and came in that order. The null value
    // leaves no text in the expected list.
    QTest::newRow("text: Portuguese order, case ignored, stable")
        << u"text"_s << false
        << QVariantList { u"zeca"_s, u"émile"_s, u"ana"_s, u"Eduardo"_s, u"Ana"_s, QVariant() }
        << QStringList { u"ana"_s, u"Ana"_s, u"Eduardo"_s, u"émile"_s, u"zeca"_s };
    // As text, 10000 would come before 900.
    QTest::newRow("money: by amount, not by text")
        << u"money"_s << false << QVariantList { qint64(10000), qint64(900), qint64(-5) }
        << QStringList { u"-0,05"_s, u"9,00"_s, u"100,00"_s };
    // The three values are a day-first text, an ISO text and a QDate. They have to be read as
    // dates before comparing, and they print in one form.
    QTest::newRow("date: stored forms mixed, newest first")
        << u"date"_s << true
        << QVariantList { u"01/02/2023"_s, u"2024-01-02"_s, QDate(2023, 12, 31) }
        << QStringList { u"02/01/2024"_s, u"31/12/2023"_s, u"01/02/2023"_s };
}

void tst_ReportLayout::sortOrder()
{
    QFETCH(QString, format);
    QFETCH(bool, descending);
    QFETCH(QVariantList, values);
    QFETCH(QStringList, printed);
    // The second marker becomes a bare true or false, since a JSON boolean has no quotes.
    const QString json = uR"({
        "columns": [ { "caption": "X", "field": "X", "width": 50, "format": "%1" } ],
        "sort": [ { "field": "X", "descending": %2 } ] })"_s.arg(format,
                                                              descending ? u"true"_s : u"false"_s);
    ReportTable t { u"teste"_s, { u"X"_s }, {} };
    for (const QVariant &v : values)
        t.rows.push_back({ v });
    // With a single column, the detail texts are the sorted values from top to bottom.
    QCOMPARE(layOutReport(definition(json), t).pages.first().texts(Band::Detail), printed);
}

void tst_ReportLayout::cellFormats_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("printed");

    QTest::newRow("money") << u"money"_s << QVariant(qint64(150050)) << u"1.500,50"_s;
    QTest::newRow("money left empty") << u"money"_s << QVariant(u""_s) << QString();
    QTest::newRow("date stored as ISO") << u"date"_s << QVariant(u"2026-12-21"_s)
                                        << u"21/12/2026"_s;
    QTest::newRow("date with a time") << u"date"_s << QVariant(u"2026-12-21 14:30:00"_s)
                                      << u"21/12/2026"_s;
    QTest::newRow("date day first stays") << u"date"_s << QVariant(u"05/01/2020"_s)
                                          << u"05/01/2020"_s;
    // February has no 31st, so the value is not read as a date: it is neither blanked nor moved on
    // into March.
    QTest::newRow("not a date prints as stored") << u"date"_s << QVariant(u"31/02/2020"_s)
                                                 << u"31/02/2020"_s;
    // Leading and doubled spaces must survive the layout.
    QTest::newRow("text as stored") << u"text"_s << QVariant(u"  dois  espaços"_s)
                                    << u"  dois  espaços"_s;
}

void tst_ReportLayout::cellFormats()
{
    QFETCH(QString, format);
    QFETCH(QVariant, value);
    QFETCH(QString, printed);
    const QString json
        = uR"({ "columns": [ { "caption": "X", "field": "X", "width": 50, "format": "%1" } ] })"_s
              .arg(format);
    const ReportDocument doc
        = layOutReport(definition(json), ReportTable { u"teste"_s, { u"X"_s }, { { value } } });
    const QStringList cells = doc.pages.first().texts(Band::Detail);
    // value(0) gives an empty string when the band has no text, so a cell without output compares
    // equal to QString(), while at(0) would need an entry.
    QCOMPARE(cells.value(0), printed);
}

void tst_ReportLayout::placeholders()
{
    const QString json = uR"({
        "title": "{nome}",
        "parameters": { "nome": "Sem nome", "periodo": "" },
        "header": [ "Período: {periodo} {{literal}} de {row.DI}", "Em {date} às {time}" ],
        "columns": [ { "caption": "X", "field": "X", "width": 50 } ],
        "sort": [ { "field": "X" } ]
    })"_s;
    // The row with X = b comes first in the data, but the report sorts by X, so {row.DI} in the
    // header must print 01, from the row with X = a.
    const ReportTable t { u"teste"_s, { u"X"_s, u"DI"_s }, { { u"b"_s, u"02"_s }, { u"a"_s, u"01"_s } } };
    ReportContext ctx;
    // A fixed moment makes {date} and {time} predictable: 21/12/2026 and 09:05, with the hour
    // padded.
    ctx.printedAt = QDateTime(QDate(2026, 12, 21), QTime(9, 5));
    // A parameter that is not given prints the report's default.
    QCOMPARE(layOutReport(definition(json), t, ctx).pages.first().texts(Band::Title),
             QStringList { u"Sem nome"_s });

    // Values are printed as they are: braces in a value are not placeholders.
    ctx.setParameter(u"NOME"_s, u"D'Ávila & Cia {periodo}"_s);
    ctx.setParameter(u"periodo"_s, u"dezembro"_s);
    // The parameter declared as nome was set as NOME, so this also checks that names match
    // whatever their case.
    const ReportDocument doc = layOutReport(definition(json), t, ctx);
    QCOMPARE(doc.title, u"D'Ávila & Cia {periodo}"_s);
    // Doubled braces print as single ones: {{literal}} becomes {literal} and is not looked up as a
    // placeholder.
    QCOMPARE(doc.pages.first().texts(Band::Header),
             (QStringList { u"Período: dezembro {literal} de 01"_s, u"Em 21/12/2026 às 09:05"_s }));
}

void tst_ReportLayout::longTextIsShortenedToItsColumn()
{
    const QString json = uR"({ "columns": [
        { "caption": "Nome", "field": "N", "width": 20 },
        { "caption": "Cidade", "field": "C", "width": 30 } ] })"_s;
    const QString longName = u"Maria da Conceição Aparecida dos Santos Figueiredo"_s;
    const ReportDocument doc = layOutReport(
        definition(json), ReportTable { u"teste"_s, { u"N"_s, u"C"_s }, { { longName, u"Rio"_s } } });
    const QStringList cells = doc.pages.first().texts(Band::Detail);
    QVERIFY(cells.at(0).endsWith(u"…"_s));
    // Takes off the ellipsis; what is left must be an unchanged beginning of the name.
    QVERIFY(longName.startsWith(cells.at(0).chopped(1)));
    QCOMPARE(cells.at(1), u"Rio"_s);
}

void tst_ReportLayout::badReports_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<QString>("message");

    // A valid set of columns to build other cases on, so that the mistake under test is the reason
    // for the refusal.
    const QString col = uR"("columns": [ { "caption": "X", "field": "X", "width": 50 } ])"_s;
    const QStringList x { u"X"_s };
    // The colon after "columns" is missing on the third line.
    QTest::newRow("not JSON, line told") << u"{\n\"title\": \"a\",\n\"columns\" [ ] }"_s << x
                                         << QVariant() << QString() << u"linha 3"_s;
    QTest::newRow("misspelt key") << u"{ %1, \"colums\": [] }"_s.arg(col) << x << QVariant()
                                  << QString() << u"a chave \"colums\" no relatório não é conhecida"_s;
    QTest::newRow("column without a width")
        << uR"({ "columns": [ { "caption": "X", "field": "X" } ] })"_s << x << QVariant()
        << QString() << u"falta \"width\" na coluna 1."_s;
    QTest::newRow("misspelt page key")
        << u"{ %1, \"page\": { \"sise\": \"A4\" } }"_s.arg(col) << x << QVariant() << QString()
        << u"a chave \"sise\" em \"page\" não é conhecida"_s;
    QTest::newRow("no columns") << u"{ \"title\": \"a\" }"_s << x << QVariant() << QString()
                                << u"\"columns\""_s;
    QTest::newRow("undeclared parameter")
        << u"{ %1, \"title\": \"{empresa}\" }"_s.arg(col) << x << QVariant() << QString()
        << u"{empresa}"_s;
    QTest::newRow("count outside the totals")
        << u"{ %1, \"header\": [\"{count}\"] }"_s.arg(col) << x << QVariant() << QString()
        << u"{count}"_s;
    QTest::newRow("unclosed brace") << u"{ %1, \"title\": \"a {b\" }"_s.arg(col) << x
                                    << QVariant() << QString() << u"\"{{\""_s;
    // A column without a format is not a money column, so it cannot be summed.
    QTest::newRow("sum over a text column")
        << u"{ %1, \"totals\": { \"sum\": [\"X\"] } }"_s.arg(col) << x << QVariant() << QString()
        << u"\"money\""_s;
    // The description parses, as parse() never sees the data. The refusal comes from the layout,
    // when the table offers Y and not X.
    QTest::newRow("field the data lacks") << u"{ %1 }"_s.arg(col) << QStringList { u"Y"_s }
                                          << QVariant() << QString() << u"campo X"_s;
    QTest::newRow("unknown format")
        << uR"({ "columns": [ { "caption": "X", "field": "X", "width": 50, "format": "cep" } ] })"_s
        << x << QVariant() << QString() << u"\"cep\""_s;
    QTest::newRow("columns wider than the page")
        << uR"({ "columns": [ { "caption": "X", "field": "X", "width": 300 } ] })"_s << x
        << QVariant() << QString() << u"300,0 mm"_s;
    // Money values are whole centavos, and 12.5 is a double with a fraction.
    QTest::newRow("money that is not centavos")
        << uR"({ "columns": [ { "caption": "X", "field": "X", "width": 50, "format": "money" } ] })"_s
        << x << QVariant(12.5) << QString() << u"centavos"_s;
    // Too large for three rows on the page; the largest ones the font engine measures
    // wrongly (negative or tiny line heights), so they would print a blank page.
    const QString fontOf = u"{ %1, \"font\": { \"size\": %2 } }"_s;
    // The first arg() fills %1 and the second %2. This works because col holds no place marker of
    // its own.
    QTest::newRow("font of 150 points")
        << fontOf.arg(col).arg(150) << x << QVariant() << QString() << u"não deixam lugar"_s;
    // Unlike 150 points, these sizes must be refused with a message that names 300 points, not
    // with the one about missing room.
    for (const int size : { 1060, 2000, 10000 })
        QTest::addRow("font of %d points", size)
            << fontOf.arg(col).arg(size) << x << QVariant() << QString() << u"300 pontos"_s;
    // The report itself is valid; the run sets a parameter, nome, that it does not declare.
    QTest::newRow("parameter the report lacks") << u"{ %1 }"_s.arg(col) << x << QVariant()
                                                << u"nome"_s << u"parâmetro nome"_s;
}

// Parsing and layout share one try block, because a case may be refused at either step. The text
// for the user must name the file as well as the reason.
void tst_ReportLayout::badReports()
{
    QFETCH(QString, json);
    QFETCH(QStringList, columns);
    QFETCH(QVariant, value);
    QFETCH(QString, parameter);
    QFETCH(QString, message);
    try {
        ReportContext ctx;
        if (!parameter.isEmpty())
            ctx.setParameter(parameter, u"x"_s);
        layOutReport(definition(json), ReportTable { u"dados"_s, columns, { { value } } }, ctx);
        QFAIL("the report must be refused");
    } catch (const ReportError &e) {
        QVERIFY2(e.userText().contains(u"teste.rpt"_s), qPrintable(e.userText()));
        QVERIFY2(e.userText().contains(message), qPrintable(e.userText()));
    }
}

// Starts a GUI application around the tests, which Qt needs for measuring text with fonts.
QTEST_MAIN(tst_ReportLayout)
#include "tst_reportlayout.moc"
