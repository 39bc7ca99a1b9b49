/*
 * Feeds small JSON layouts and in-memory tables through ReportDefinition::parse() and
 * layOutReport(), then checks the finished pages item by item: their text, their band and where
 * their rectangles lie. Positions are compared as differences between items, or with the margin of
 * 10 added, because a layout counts from inside the margins and below the heading. Layouts and
 * tables that cannot be printed must end in a ReportError whose text tells the user what is wrong.
 * The last test goes on to writeReportPdf() and reads the file back with pdftotext. Tests build
 * their own documents and share nothing but the constant sheet and the rows of orders().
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

// The second row is the awkward one: its amount is below one unit, and its note is too long for
// the three lines that the sheet keeps.
ReportTable orders()
{
    ReportTable t;
    t.source = u"atende.Mdb"_s;
    t.columns = { u"A1"_s, u"A2"_s, u"A19"_s, u"OBS"_s };
    // Cells stand in the order of the columns above, so index 3 is the note. Amounts are whole
    // hundredths: with the money format 123456 prints as 1.234,56 and 5 as 0,05. Dates are ISO
    // text, and 2026-12-24 prints as 24/12/2026.
    t.rows = {
        { u"0000042"_s, u"2026-12-24"_s, qint64(123456), u"Entregar na portaria"_s },
        { u"0000043"_s, u"2026-12-25"_s, qint64(5), u"Subir até o décimo andar, procurar a "
                                                    "recepção do escritório de contabilidade e "
                                                    "deixar o envelope com a secretária Ana, "
                                                    "que assina o protocolo em duas vias"_s },
    };
    return t;
}

// The result points into the page's own items, so the document must outlive it. The first match in
// item order wins, and null means that no text begins with the prefix.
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
    void growingTextMovesWhatStandsBelow_data();
    void growingTextMovesWhatStandsBelow();
    void recordRunsOntoTheNextPage();
    void amountIsNeverCut();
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
    // The document as a whole takes its title from the first record, while the Title band of a
    // page is filled from the record on that page.
    QCOMPARE(doc.title, u"Atendimento 0000042"_s);

    const ReportPage &first = doc.pages.at(0);
    QCOMPARE(first.texts(ReportItem::Band::Title), QStringList { u"Atendimento 0000042"_s });
    // A parameter prints as given, never read as a placeholder.
    QCOMPARE(first.texts(ReportItem::Band::Header), QStringList { u"Entregas D'Ávila {row.A1}"_s });
    // lines() joins texts that stand at the same height with a bar. Both items are placed at 2
    // from the top, so they come back as one line, the left one first.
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
    // The layout puts the two at 100 and 2 from the left, and 100 - 2 = 98. Taking the difference
    // leaves the margin out of the sum.
    QCOMPARE(date->rect.left() - number->rect.left(), 98.0);
    QCOMPARE(number->rect.top(), date->rect.top());
    // With no heading the text would stand at exactly 12, the margin of 10 plus its own 2. Being
    // strictly lower shows that the title and header took their room first.
    QVERIFY(number->rect.top() > 10 + 2);
    const ReportItem *value = findText(first, u"Valor"_s);
    QVERIFY(value->align & Qt::AlignRight);

    int boxes = 0, rules = 0;
    for (const ReportItem &item : first.items) {
        if (item.kind == ReportItem::Kind::Box) {
            ++boxes;
            QCOMPARE(item.rect.size(), QSizeF(190, 40));
        }
        // The band has to be checked because a footer can bring a rule of its own, which would
        // spoil the count.
        if (item.kind == ReportItem::Kind::Rule && item.band == ReportItem::Band::Record) {
            ++rules;
            // The line runs from 20 to 120 at one height, so its rectangle is 100 wide and has no
            // height at all.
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
    // A wrapped text becomes one item per printed line, and each keeps the width of the box, not
    // that of its words. The width of 60 is enough to pick the note out, since the sheet's other
    // texts are 80 or 100 wide. The pointers lead into the document's pages.
    const auto noteLines = [](const ReportPage &page) {
        QVector<const ReportItem *> out;
        for (const ReportItem &item : page.items) {
            if (item.kind == ReportItem::Kind::Text && item.band == ReportItem::Band::Record
                && item.rect.width() == 60)
                out << &item;
        }
        return out;
    };
    const auto shortNote = noteLines(doc.pages.at(0));
    QCOMPARE(shortNote.size(), 1);
    QCOMPARE(shortNote.first()->text, u"Entregar na portaria"_s);

    // More text than the three lines kept for it: it takes the lines it needs, the
    // whole text, one line under the other.
    const auto longNote = noteLines(doc.pages.at(1));
    QVERIFY(longNote.size() > 3);
    QStringList joined;
    for (qsizetype i = 0; i < longNote.size(); ++i) {
        joined << longNote.at(i)->text;
        if (i > 0)
            QVERIFY(longNote.at(i)->rect.top() > longNote.at(i - 1)->rect.top());
    }
    // The blank at which a line is broken is dropped from both lines, so joining them with one
    // blank must give back the cell exactly. A lost or repeated word would show here.
    QCOMPARE(joined.join(u' '), orders().rows.at(1).at(3).toString());
    QVERIFY(!joined.join(u' ').contains(u"…"_s));
}

// A text that needs more lines than the layout keeps for it moves what stands below
// its room down by the lines it added, boxes around it grow with it, and what stands
// beside it or above stays where the layout puts it.
void tst_RecordLayout::growingTextMovesWhatStandsBelow_data()
{
    QTest::addColumn<QString>("notes");
    // The number of lines expected on paper. The layout of the test keeps two, so rows with 1 or 2
    // must move nothing, and rows with 5 or 6 add three or four lines.
    QTest::addColumn<int>("lines");
    QTest::newRow("fits its room") << u"uma linha"_s << 1;
    QTest::newRow("as many lines as it keeps") << u"primeira\nsegunda"_s << 2;
    QTest::newRow("three more lines")
        << u"primeira\nsegunda\nterceira\nquarta\nquinta"_s << 5;
    // There is no blank to break at, so the word is split between letters. The count of six
    // depends on the font and size that the layout names.
    QTest::newRow("one word wider than the box")
        << u"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"_s << 6;
    // Both blanks must survive in the single line, which joining the lines afterwards could not
    // restore.
    QTest::newRow("two blanks kept") << u"RUA 10  CENTRO"_s << 1;
    QTest::newRow("wrapped at blanks") << u"RUA DAS FLORES 10 CENTRO DA CIDADE"_s << 2;
}

void tst_RecordLayout::growingTextMovesWhatStandsBelow()
{
    QFETCH(QString, notes);
    QFETCH(int, lines);
    // The heights are chosen around the note, which starts at 12: the title ends the part above
    // it, the box from 10 to 30 encloses it, the text at 14 begins beside it, and the rule at 24
    // and the text at 40 stand below its two lines.
    const QByteArray layout = R"({
        "font": { "family": "DejaVu Sans", "size": 10 },
        "record": { "items": [
            { "text": "Título {row.A1}", "at": [0, 0], "width": 100 },
            { "box": [0, 10, 100, 20] },
            { "text": "{row.OBS}", "at": [2, 12], "width": 40, "lines": 2 },
            { "text": "ao lado", "at": [50, 14], "width": 40 },
            { "line": [0, 24, 100, 24] },
            { "text": "abaixo", "at": [2, 40], "width": 40 }
        ] }
    })";
    ReportTable t;
    t.source = u"atende.Mdb"_s;
    t.columns = { u"A1"_s, u"OBS"_s };
    t.rows = { { u"1"_s, notes } };
    const ReportDocument doc = layOutReport(ReportDefinition::parse(layout, u"ATENDE.rpt"_s), t);
    QCOMPARE(doc.pages.size(), 1);
    const ReportPage &page = doc.pages.first();

    QVector<const ReportItem *> note;
    const ReportItem *title = nullptr, *beside = nullptr, *below = nullptr, *box = nullptr,
                     *rule = nullptr;
    // The fixed items are recognised first, and whatever Record text remains is a line of the
    // note. A row whose note began with the title's word or equalled one of the fixed texts would
    // be sorted wrongly.
    for (const ReportItem &item : page.items) {
        if (item.kind == ReportItem::Kind::Box)
            box = &item;
        else if (item.kind == ReportItem::Kind::Rule && item.band == ReportItem::Band::Record)
            rule = &item;
        else if (item.text.startsWith(u"Título"_s))
            title = &item;
        else if (item.text == u"ao lado"_s)
            beside = &item;
        else if (item.text == u"abaixo"_s)
            below = &item;
        else if (item.kind == ReportItem::Kind::Text && item.band == ReportItem::Band::Record)
            note << &item;
    }
    QVERIFY(title && beside && below && box && rule);
    QCOMPARE(int(note.size()), lines);
    QStringList text;
    for (const ReportItem *line : std::as_const(note)) {
        // The title is placed at 0 from the left, so its left edge is the margin. Adding it turns
        // the note's right limit, 2 + 40, into a position on the page; the 0.001 allows for
        // rounding.
        QVERIFY(line->rect.right() <= 2 + 40 + 0.001 + title->rect.left());
        text << line->text;
    }
    // What was dropped at a break depends on its kind: a line end, a blank, or nothing inside a
    // long word. The line end is tested first because it decides the breaks in the rows that have
    // one.
    if (notes.contains(u'\n'))
        QCOMPARE(text.join(u'\n'), notes);
    else if (notes.contains(u' '))
        QCOMPARE(text.join(u' '), notes);
    else
        QCOMPARE(text.join(QString()), notes);

    // The title stands at 0 from the top, so its top is the point from which the layout's heights
    // are counted.
    const double top = title->rect.top();
    const double lh = note.first()->rect.height();
    // Five lines in a room for two give 3 * lh. One line gives max(0, -1) = 0: a short note leaves
    // its room as it is, and nothing moves up.
    const double grown = std::max(0, lines - 2) * lh;
    QCOMPARE(note.first()->rect.top() - top, 12.0);
    // This text starts at 14, below the note's top but within its room, so it counts as beside the
    // note and must not move.
    QCOMPARE(beside->rect.top() - top, 14.0);
    QCOMPARE(box->rect.top() - top, 10.0);
    // The box encloses the note, so its top stays at 10 and the added lines go into its height.
    // The rule and the last text keep their size and move down by the same amount.
    QVERIFY(qAbs(box->rect.height() - (20 + grown)) < 0.001);
    QVERIFY(qAbs(rule->rect.top() - top - (24 + grown)) < 0.001);
    QVERIFY(qAbs(below->rect.top() - top - (40 + grown)) < 0.001);
    // The rule and the box's foot stay under the note's last line.
    QVERIFY(rule->rect.top() >= note.last()->rect.bottom() - 0.001 || lines <= 2);
}

// A record longer than a page goes on onto the next one, the page's heading repeated
// there; no line of text is split across the page end, and a box across it is drawn
// on both pages.
void tst_RecordLayout::recordRunsOntoTheNextPage()
{
    const QByteArray layout = R"({
        "title": "Atendimento {row.A1}",
        "font": { "family": "DejaVu Sans", "size": 10 },
        "parameters": { "EMPRESA": "" },
        "header": [ "{EMPRESA}" ],
        "record": { "items": [
            { "text": "Número: {row.A1}", "at": [0, 0], "width": 80 },
            { "box": [0, 150, 180, 30] },
            { "text": "{row.OBS}", "at": [2, 152], "width": 170, "lines": 6 },
            { "line": [20, 200, 120, 200] },
            { "text": "Assinatura", "at": [20, 201], "width": 100, "align": "center" }
        ] },
        "footer": { "right": "Página {page}/{pages}" }
    })";
    QStringList notes;
    // Sixty short lines with their own line ends: none is wide enough to wrap in 170, so each
    // becomes one item and can be compared one to one with this list.
    for (int i = 1; i <= 60; ++i)
        notes << u"nota %1"_s.arg(i);
    ReportTable t;
    t.source = u"atende.Mdb"_s;
    t.columns = { u"A1"_s, u"OBS"_s };
    t.rows = { { u"0000042"_s, notes.join(u'\n') }, { u"0000043"_s, u"curta"_s } };
    ReportContext ctx;
    ctx.setParameter(u"EMPRESA"_s, u"ENTREGAS D'ÁVILA"_s);
    const ReportDocument doc
        = layOutReport(ReportDefinition::parse(layout, u"ATENDE.rpt"_s), t, ctx);
    // The long record takes two pages and the short one a third, although the second would still
    // have found room under the first.
    QCOMPARE(doc.pages.size(), 3);

    // Lowest point a record may reach when the footer draws no rule, with a bottom margin of 10.
    const double paperBottom = doc.paperSize().height() - 10;
    QStringList printed;
    for (int p = 0; p < 2; ++p) {
        const ReportPage &page = doc.pages.at(p);
        QCOMPARE(page.texts(ReportItem::Band::Title), QStringList { u"Atendimento 0000042"_s });
        QCOMPARE(page.texts(ReportItem::Band::Header), QStringList { u"ENTREGAS D'ÁVILA"_s });
        QCOMPARE(page.texts(ReportItem::Band::Footer), QStringList { u"Página %1/3"_s.arg(p + 1) });
        double footTop = paperBottom;
        // The footer's rule is looked up in a pass of its own, since the limit must be known
        // before the first record item is measured, whatever the order of the items.
        for (const ReportItem &item : page.items) {
            if (item.band == ReportItem::Band::Footer && item.kind == ReportItem::Kind::Rule)
                footTop = item.rect.top();
        }
        int boxes = 0;
        for (const ReportItem &item : page.items) {
            if (item.band != ReportItem::Band::Record)
                continue;
            // Comparing the bottom edge, not the top, is what shows that no line of text hangs
            // over into the footer.
            QVERIFY2(item.rect.bottom() <= footTop + 0.001, qPrintable(item.text));
            if (item.kind == ReportItem::Kind::Box)
                ++boxes;
            if (item.kind == ReportItem::Kind::Text && item.text.startsWith(u"nota"_s))
                printed << item.text;
        }
        // The box is cut at the page end into two closed parts, one on each page, and must not be
        // drawn twice on either.
        QCOMPARE(boxes, 1);
    }
    // Collected over both pages in item order, so a line lost, repeated or out of order at the
    // page change fails here.
    QCOMPARE(printed, notes);
    // On the page it goes on to, the box opens above its first line, not on it.
    const ReportItem *box = nullptr, *firstLine = nullptr;
    for (const ReportItem &item : doc.pages.at(1).items) {
        if (item.kind == ReportItem::Kind::Box)
            box = &item;
        else if (!firstLine && item.text.startsWith(u"nota"_s))
            firstLine = &item;
    }
    QVERIFY(box && firstLine);
    // The layout leaves 2 between the box's top and the note, and at least 1 of it has to remain
    // where the box is opened again.
    QVERIFY(firstLine->rect.top() - box->rect.top() >= 1);
    // The signature is placed at 201, below the note's room, so the 54 added lines push it over to
    // the second page.
    QVERIFY(doc.pages.at(1).lines().contains(u"Assinatura"_s));
    QVERIFY(!doc.pages.at(0).lines().contains(u"Assinatura"_s));
    // The next record begins on a page of its own, with its own heading.
    QCOMPARE(doc.pages.at(2).texts(ReportItem::Band::Title),
             QStringList { u"Atendimento 0000043"_s });
    QVERIFY(doc.pages.at(2).lines().contains(u"Página 3/3"_s));
    QVERIFY(doc.pages.at(2).lines().contains(u"curta"_s));
}

// An amount is never broken nor shortened: in a box too narrow for it, it stays whole
// on its line and reaches past the box on the side it is aligned from.
void tst_RecordLayout::amountIsNeverCut()
{
    const QByteArray layout = R"({
        "font": { "family": "DejaVu Sans", "size": 10 },
        "record": { "fields": { "A19": "money" }, "items": [
            { "text": "R$ {row.A19}", "at": [100, 0], "width": 20, "align": "right" },
            { "text": "{row.OBS}", "at": [0, 10], "width": 20 }
        ] }
    })";
    ReportTable t = orders();
    // The money cell and the note hold the same characters once printed, 99999999999 hundredths
    // being 999.999.999,99. Whether the text may be broken therefore depends on the field's
    // format, not on how it looks.
    t.rows = { { u"1"_s, u"2026-12-24"_s, qint64(99999999999), u"R$ 999.999.999,99"_s } };
    const ReportDocument doc = layOutReport(ReportDefinition::parse(layout, u"RECI.rpt"_s), t);
    const ReportItem *amount = findText(doc.pages.first(), u"R$ 999"_s);
    QVERIFY(amount);
    QCOMPARE(amount->text, u"R$ 999.999.999,99"_s);
    // The advance is the measured width of the text and the rectangle is still the box of 20, so a
    // larger advance means that the text overflows.
    QVERIFY(amount->advance > amount->rect.width());
    // The box ends at 100 + 20, plus the margin of 10. The right edge holds, so the overflow goes
    // to the left.
    QCOMPARE(amount->rect.right(), 10 + 120.0);
    // The same text that is no amount wraps inside its box like any other.
    QVERIFY(doc.pages.first().lines().contains(u"R$"_s));
}

void tst_RecordLayout::badRecordLayouts_data()
{
    QTest::addColumn<QByteArray>("file");
    // A part of the message is enough, as the test also looks for the file's name in it.
    QTest::addColumn<QString>("message");
    // A valid item, so that the rows using it fail for the clash between sections and not for the
    // item.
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
    // Items are counted from 1 in messages, so the first one is reported as item 1.
    QTest::newRow("unknown key") << QByteArray(R"({ "record": { "items": [
        { "text": "x", "at": [0, 0], "width": 10, "colour": "red" } ] } })")
                                 << u"a chave \"colour\" no item 1"_s;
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
        // Parsing alone has to refuse these files, before there is any table to lay out. An
        // exception of another type is not caught here and fails the test.
        ReportDefinition::parse(file, u"RECI.rpt"_s);
        QFAIL("the file was accepted");
    } catch (const ReportError &e) {
        QVERIFY2(e.userText().contains(u"RECI.rpt"_s), qPrintable(e.userText()));
        QVERIFY2(e.userText().contains(message), qPrintable(e.userText()));
    }
}

void tst_RecordLayout::noRecordIsAnError()
{
    // The columns stay and the rows go, so the error comes from the missing record and not from an
    // unknown field.
    ReportTable none = orders();
    none.rows.clear();
    // Gives the error's text, or an empty string when the layout is accepted, in which case the
    // contains() checks below fail. Parsing is inside the try too, so it does not matter which of
    // the two steps refuses the file.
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
    // Both this box and the text above start on the paper and end past the usable area: 150 + 50 =
    // 200 across, where the sheet's box fills 190, and 280 + 10 = 290 down.
    QVERIFY(layOut(R"({ "record": { "items": [ { "box": [0, 280, 10, 10] } ] } })", orders())
                .contains(u"altura útil"_s));
    QVERIFY(layOut(R"({ "record": { "fields": { "A19": "moeda" },
        "items": [ { "text": "{row.A19}", "at": [0, 0], "width": 50 } ] } })",
                   orders())
                .contains(u"o formato \"moeda\" do campo A19 não existe"_s));
    // The message names the table by its source, which orders() sets, so the user learns which
    // file lacks the field.
    QVERIFY(layOut(R"({ "record": { "items": [ { "text": "{row.XX}", "at": [0, 0], "width": 50 } ] } })",
                   orders())
                .contains(u"o campo XX não existe em atende.Mdb"_s));
}

void tst_RecordLayout::printsToPdf()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"sheet.pdf"_s);
    const ReportDocument doc = layOutReport(ReportDefinition::parse(sheet, u"ATENDE.rpt"_s), orders());
    writeReportPdf(doc, path, 2);
    QProcess p;
    // The dash sends the text to standard output, and -layout keeps words that share a line
    // together. If pdftotext cannot be started, waitForFinished() returns false and the test fails
    // there.
    p.start(u"pdftotext"_s, { u"-layout"_s, path, u"-"_s });
    QVERIFY(p.waitForFinished());
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // The number stands once on the first record's page, so two hits mean that the whole document
    // was written twice.
    QCOMPARE(text.count(u"Número: 0000042"_s), 2); // two copies
    QVERIFY(text.contains(u"R$ 1.234,56"_s));
    QVERIFY(text.contains(u"Assinatura"_s));
}

// The class is declared in a source file, so the moc file has to be included after it or its slots
// would not be known.
QTEST_MAIN(tst_RecordLayout)
#include "tst_recordlayout.moc"
