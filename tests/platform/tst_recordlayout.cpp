/*
 * Covers reports that put each record on a page of its own, with texts, lines and boxes at fixed
 * places. A JSON definition is parsed, laid out with a table and optional parameters, and becomes
 * a document of pages whose items the tests examine by kind, band and rectangle. Mistakes in the
 * definition or in the match between it and the data arrive as ReportError, and the tests look for
 * parts of its Portuguese user text. The last test writes a PDF and reads it back with the
 * external program pdftotext.
 */
#include "reportdefinition.h"
#include "reportlayout.h"
#include "reportoutput.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace velonix;

namespace {

// A small sheet: a heading that reads the page's own record, placed fields with a
// money and a date format, a wrapped note, a signature line and a frame.
const QByteArray sheet = R"({
    "title": "Atendimento {row.A1}",
    "font": { "family": "DejaVu Sans", "size": 10 },
    "parameters": { "EMPRESA": "" },
    "header": [ "{EMPRESA}" ],
    "record": {
        "fields": { "A19": "money", "A2": "date" },
        "items": [
            { "box": [0, 0, 190, 40] },
            { "text": "Número: {row.A1}", "at": [2, 2], "width": 80, "bold": true },
            { "text": "Data: {row.A2}", "at": [100, 2], "width": 80 },
            { "text": "Valor: R$ {row.A19}", "at": [2, 10], "width": 80, "align": "right" },
            { "text": "{row.OBS}", "at": [2, 20], "width": 60, "lines": 3 },
            { "line": [20, 120, 120, 120] },
            { "text": "Assinatura", "at": [20, 121], "width": 100, "align": "center", "size": 8 }
        ]
    },
    "footer": { "right": "Página {page}/{pages}" }
})";

// Two records, so that page counts and per-page values can be told apart. The cells follow the
// order of the columns. Money is held in whole cents: 123456 prints as 1.234,56 and 5 as 0,05. The
// second note is long on purpose, to overflow its three lines.
ReportTable orders()
{
    ReportTable t;
    t.source = u"atende.Mdb"_s;
    t.columns = { u"A1"_s, u"A2"_s, u"A19"_s, u"OBS"_s };
    t.rows = {
        { u"0000042"_s, u"2026-12-24"_s, qint64(123456), u"Entregar na portaria"_s },
        { u"0000043"_s, u"2026-12-25"_s, qint64(5), u"Subir até o décimo andar, procurar a "
                                                    "recepção do escritório de contabilidade e "
                                                    "deixar o envelope com a secretária Ana, "
                                                    "que assina o protocolo em duas vias"_s },
    };
    return t;
}

// Gives the first text item on the page that starts with the prefix, or null. The pointer refers
// into the page, so the document must outlive it.
const ReportItem *findText(const ReportPage &page, const QString &prefix)
{
    for (const ReportItem &item : page.items) {
        if (item.kind == ReportItem::Kind::Text && item.text.startsWith(prefix))
            return &item;
    }
    return nullptr;
}

} // namespace

class tst_RecordLayout : public QObject
{
    Q_OBJECT

private slots:
    void eachRecordOnItsOwnPage();
    void longTextWrapsIntoItsLines();
    void badRecordLayouts_data();
    void badRecordLayouts();
    void noRecordIsAnError();
    void printsToPdf();
};

void tst_RecordLayout::eachRecordOnItsOwnPage()
{
    const ReportDefinition def = ReportDefinition::parse(sheet, u"ATENDE.rpt"_s);
    ReportContext ctx;
    ctx.setParameter(u"EMPRESA"_s, u"Entregas D'Ávila {row.A1}"_s);
    const ReportDocument doc = layOutReport(def, orders(), ctx);
    QCOMPARE(doc.pages.size(), 2);
    // The document's title is filled from the first record, while each page's title uses its own.
    QCOMPARE(doc.title, u"Atendimento 0000042"_s);

    const ReportPage &first = doc.pages.at(0);
    QCOMPARE(first.texts(ReportItem::Band::Title), QStringList { u"Atendimento 0000042"_s });
    // A parameter prints as given, never read as a placeholder.
    QCOMPARE(first.texts(ReportItem::Band::Header), QStringList { u"Entregas D'Ávila {row.A1}"_s });
    // lines() joins texts that stand at the same height with " | "; both items are placed at 2
    // from the top. The date format turns 2026-12-24 into 24/12/2026.
    QVERIFY(first.lines().contains(u"Número: 0000042 | Data: 24/12/2026"_s));
    QVERIFY(first.lines().contains(u"Valor: R$ 1.234,56"_s));
    QVERIFY(first.lines().contains(u"Página 1/2"_s));
    QCOMPARE(doc.pages.at(1).texts(ReportItem::Band::Title),
             QStringList { u"Atendimento 0000043"_s });
    QVERIFY(doc.pages.at(1).lines().contains(u"Valor: R$ 0,05"_s));
    QVERIFY(doc.pages.at(1).lines().contains(u"Página 2/2"_s));

    // Placed where the file says, inside the margins and below the heading lines.
    const ReportItem *number = findText(first, u"Número"_s);
    const ReportItem *date = findText(first, u"Data"_s);
    QVERIFY(number && date);
    QVERIFY(number->bold);
    // The items are placed at 100 and 2. Comparing their distance cancels out the page margin.
    QCOMPARE(date->rect.left() - number->rect.left(), 98.0);
    QCOMPARE(number->rect.top(), date->rect.top());
    QVERIFY(number->rect.top() > 10 + 2);
    const ReportItem *value = findText(first, u"Valor"_s);
    // The alignment is a set of flags, so only the bit for the right side is tested.
    QVERIFY(value->align & Qt::AlignRight);

    int boxes = 0, rules = 0;
    for (const ReportItem &item : first.items) {
        if (item.kind == ReportItem::Kind::Box) {
            ++boxes;
            QCOMPARE(item.rect.size(), QSizeF(190, 40));
        }
        // Only rules of the record band are counted, which leaves out any that belong to another
        // part of the page.
        if (item.kind == ReportItem::Kind::Rule && item.band == ReportItem::Band::Record) {
            ++rules;
            // The line's numbers are two end points, from 20,120 to 120,120, hence 100 wide and
            // without height.
            QCOMPARE(item.rect.width(), 100.0);
            QCOMPARE(item.rect.height(), 0.0);
        }
    }
    QCOMPARE(boxes, 1);
    QCOMPARE(rules, 1);
}

void tst_RecordLayout::longTextWrapsIntoItsLines()
{
    const ReportDefinition def = ReportDefinition::parse(sheet, u"ATENDE.rpt"_s);
    const ReportDocument doc = layOutReport(def, orders());
    const auto noteLines = [](const ReportPage &page) {
        QVector<const ReportItem *> out;
        for (const ReportItem &item : page.items) {
            // The note is the only text in the record that is 60 wide; the others are 80 or 100.
            // Giving another item that width would break this selection.
            if (item.kind == ReportItem::Kind::Text && item.band == ReportItem::Band::Record
                && item.rect.width() == 60)
                out << &item;
        }
        return out;
    };
    const auto shortNote = noteLines(doc.pages.at(0));
    // Three lines are a limit, not a fixed count: a note that fits on one line produces one item.
    QCOMPARE(shortNote.size(), 1);
    QCOMPARE(shortNote.first()->text, u"Entregar na portaria"_s);

    const auto longNote = noteLines(doc.pages.at(1));
    QCOMPARE(longNote.size(), 3);
    QString joined;
    for (const ReportItem *line : longNote) {
        // The small tolerance lets the first line be compared with itself without depending on
        // exact floating-point equality.
        QVERIFY(line->rect.top() > longNote.first()->rect.top() - 0.001);
        // Lines break between words, so a space puts back what the break removed and a phrase can
        // be found even when it spans two lines.
        joined += line->text + u' ';
    }
    QVERIFY(joined.startsWith(u"Subir até o décimo andar"_s));
    // More text than three lines hold: the last line says so.
    QVERIFY(longNote.last()->text.endsWith(u"…"_s));
    // These words end the note, so their absence shows that the rest was cut and not squeezed in.
    QVERIFY(!joined.contains(u"duas vias"_s));
    QVERIFY(longNote.at(1)->rect.top() > longNote.at(0)->rect.top());
}

void tst_RecordLayout::badRecordLayouts_data()
{
    // Each row holds a complete definition with one mistake, and a part of the message expected
    // for it.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");
    // A valid item, shared by the rows whose mistake lies elsewhere, so that no item error can be
    // reported in its place.
    const QByteArray item = R"({ "text": "x", "at": [0, 0], "width": 10 })";
    QTest::newRow("neither") << QByteArray(R"({ "title": "x" })") << u"nem \"record\""_s;
    QTest::newRow("both") << QByteArray(R"({ "columns": [ { "caption": "a", "field": "A", "width": 10 } ],
        "record": { "items": [ )" + item + R"( ] } })")
                          << u"use um dos dois"_s;
    QTest::newRow("totals") << QByteArray(R"({ "totals": { "text": "t" },
        "record": { "items": [ )" + item + R"( ] } })")
                            << u"não tem \"group\" nem \"totals\""_s;
    QTest::newRow("no items") << QByteArray(R"({ "record": { "items": [] } })")
                              << u"não tem \"items\""_s;
    // Items are counted from 1 in messages, so the first one is "item 1".
    QTest::newRow("unknown key") << QByteArray(R"({ "record": { "items": [
        { "text": "x", "at": [0, 0], "width": 10, "colour": "red" } ] } })")
                                 << u"a chave \"colour\" no item 1"_s;
    // Both coordinates change between the end points, so the line is neither horizontal nor
    // vertical.
    QTest::newRow("slanted line") << QByteArray(R"({ "record": { "items": [
        { "line": [0, 0, 10, 10] } ] } })")
                                  << u"horizontal ou vertical"_s;
    QTest::newRow("box of three") << QByteArray(R"({ "record": { "items": [
        { "box": [0, 0, 10] } ] } })")
                                  << u"quatro números"_s;
    QTest::newRow("no width") << QByteArray(R"({ "record": { "items": [
        { "text": "x", "at": [0, 0] } ] } })")
                              << u"falta \"width\""_s;
    QTest::newRow("half lines") << QByteArray(R"({ "record": { "items": [
        { "text": "x", "at": [0, 0], "width": 10, "lines": 1.5 } ] } })")
                                << u"número inteiro"_s;
    QTest::newRow("text of 2000 points") << QByteArray(R"({ "record": { "items": [
        { "text": "x", "at": [0, 0], "width": 10, "size": 2000 } ] } })")
                                         << u"no máximo 300 pontos"_s;
}

void tst_RecordLayout::badRecordLayouts()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    try {
        ReportDefinition::parse(file, u"RECI.rpt"_s);
        // Reached only if parse() returns normally; without it an accepted bad file would pass
        // unnoticed.
        QFAIL("the file was accepted");
    } catch (const ReportError &e) {
        // The message must name the file as well as the mistake. QVERIFY2 prints the actual text
        // when a check fails.
        QVERIFY2(e.userText().contains(u"RECI.rpt"_s), qPrintable(e.userText()));
        QVERIFY2(e.userText().contains(message), qPrintable(e.userText()));
    }
}

void tst_RecordLayout::noRecordIsAnError()
{
    ReportTable none = orders();
    none.rows.clear();
    // Runs parsing and layout together and returns the error text. If nothing is thrown the result
    // is empty, so the contains() checks below fail.
    const auto layOut = [&](const QByteArray &file, const ReportTable &table) -> QString {
        try {
            layOutReport(ReportDefinition::parse(file, u"RECI.rpt"_s), table);
        } catch (const ReportError &e) {
            return e.userText();
        }
        return QString();
    };
    QVERIFY(layOut(sheet, none).contains(u"não há registro para imprimir"_s));
    // What does not fit on the paper is refused, never cut off at its edge.
    QVERIFY(layOut(R"({ "record": { "items": [ { "text": "x", "at": [150, 0], "width": 50 } ] } })",
                   orders())
                .contains(u"largura útil"_s));
    // The box would reach down to 280 + 10 = 290, past the usable height.
    QVERIFY(layOut(R"({ "record": { "items": [ { "box": [0, 280, 10, 10] } ] } })", orders())
                .contains(u"altura útil"_s));
    // The message has to give both the unknown format and the field that asks for it.
    QVERIFY(layOut(R"({ "record": { "fields": { "A19": "moeda" },
        "items": [ { "text": "{row.A19}", "at": [0, 0], "width": 50 } ] } })",
                   orders())
                .contains(u"o formato \"moeda\" do campo A19 não existe"_s));
    // The table's source name appears in the message, to show where the field was looked for.
    QVERIFY(layOut(R"({ "record": { "items": [ { "text": "{row.XX}", "at": [0, 0], "width": 50 } ] } })",
                   orders())
                .contains(u"o campo XX não existe em atende.Mdb"_s));
}

void tst_RecordLayout::printsToPdf()
{
    // The directory and the PDF in it are removed when this object goes out of scope.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"sheet.pdf"_s);
    const ReportDocument doc = layOutReport(ReportDefinition::parse(sheet, u"ATENDE.rpt"_s), orders());
    writeReportPdf(doc, path, 2);
    QProcess p;
    // The final "-" sends the text to standard output, and -layout keeps words that share a line
    // together.
    p.start(u"pdftotext"_s, { u"-layout"_s, path, u"-"_s });
    // Also false when the program could not be started, so the test fails where pdftotext is not
    // installed.
    QVERIFY(p.waitForFinished());
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // The title carries the number too, but without "Número: ", so each copy counts once.
    QCOMPARE(text.count(u"Número: 0000042"_s), 2); // two copies
    QVERIFY(text.contains(u"R$ 1.234,56"_s));
    QVERIFY(text.contains(u"Assinatura"_s));
}

QTEST_MAIN(tst_RecordLayout)
#include "tst_recordlayout.moc"
