/*
 * Turns the JSON text of a report into a ReportDefinition, or throws a ReportError with a
 * Portuguese message at the first thing it can't accept. load() reads the file and hands its bytes
 * to parse(), which walks the sections in a fixed order through one Reader. Parameters are read
 * first because Reader::text() checks names against them, and sums are checked last because they
 * need the finished columns. The lookups at the end work on the filled definition and compare
 * names without regard to case.
 */
#include "reportdefinition.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace velonix {

// The text is kept twice: as UTF-8 bytes for what(), and as the QString itself so that a message
// box can show the accents without a conversion.
ReportError::ReportError(const QString &text)
    : std::runtime_error(text.toStdString())
    , m_text(text)
{
}

// Stops at the first piece of that kind, so a text without pieces uses nothing.
bool ReportText::uses(Piece::Kind kind) const
{
    for (const Piece &p : pieces) {
        if (p.kind == kind)
            return true;
    }
    return false;
}

namespace {

    constexpr int kLargestFontSize = 300;

    // "em" before a place of the file, contracted with its article as Portuguese writes
    // it: "no relatório", "na coluna 2", "em \"page\"".
    QString in(const QString &where)
    {
        // The article counts only with the blank after it, so a place must be given as "o ...", "a
        // ..." in small letters, or as a quoted key. "o item 3 de ..." becomes "no item 3 de ...",
        // while "\"page\"" takes the plain "em ".
        if (where.startsWith(u"o "_s) || where.startsWith(u"a "_s))
            return u"n"_s + where;
        return u"em "_s + where;
    }

    // Reads one report file; every complaint names the file and the place in it.
    class Reader
    {
    public:
        explicit Reader(QString fileName)
            : m_file(std::move(fileName))
        {
        }

        // Does not return, and the other methods rely on that: after a failed check they go
        // straight on to use the value, and alignment() ends without a return. The two-argument
        // arg() fills both places in one pass, so a "%1" inside a file name or a quoted key stays
        // as it is.
        [[noreturn]] void fail(const QString &reason) const
        {
            throw ReportError(u"O relatório %1 não pode ser usado: %2"_s.arg(m_file, reason));
        }

        // A misspelt key would otherwise be passed over in silence and its default used. The
        // comparison is exact, so "Title" is refused where "title" is known.
        void onlyKeys(const QJsonObject &o, const QString &where, const QStringList &known) const
        {
            for (auto it = o.begin(); it != o.end(); ++it) {
                if (!known.contains(it.key()))
                    fail(u"a chave \"%1\" %2 não é conhecida."_s.arg(it.key(), in(where)));
            }
        }

        // Only a missing key counts as undefined. A JSON null is a value that is not a text, so it
        // fails. With required set the key must be there, but "" still passes, which is why
        // parse() tests a column's "field" for emptiness itself.
        QString string(const QJsonObject &o, const QString &key, const QString &where,
            bool required = false) const
        {
            const QJsonValue v = o.value(key);
            if (v.isUndefined()) {
                if (required)
                    fail(u"falta \"%1\" %2."_s.arg(key, in(where)));
                return QString();
            }
            if (!v.isString())
                fail(u"\"%1\" %2 deve ser um texto entre aspas."_s.arg(key, in(where)));
            return v.toString();
        }

        // Zero and negative numbers in the file are refused, but the fallback is returned
        // unchecked. Callers use this to pass 0 as a mark for "not given", which the file itself
        // cannot produce.
        double number(const QJsonObject &o, const QString &key, const QString &where,
            double fallback, bool required = false) const
        {
            const QJsonValue v = o.value(key);
            if (v.isUndefined()) {
                if (required)
                    fail(u"falta \"%1\" %2."_s.arg(key, in(where)));
                return fallback;
            }
            if (!v.isDouble() || v.toDouble() <= 0)
                fail(u"\"%1\" %2 deve ser um número maior que zero."_s.arg(key, in(where)));
            return v.toDouble();
        }

        // No page takes three rows of a font this large, and from about 1000 points the
        // font engine's measures overflow: the text would count as fitting and print blank.
        double fontSize(const QJsonObject &o, const QString &where, double fallback) const
        {
            const double size = number(o, u"size"_s, where, fallback);
            if (size > kLargestFontSize)
                fail(u"\"size\" %1 deve ser de no máximo %2 pontos."_s.arg(in(where)).arg(
                    kLargestFontSize));
            return size;
        }

        // A missing key gives an empty object, so that callers read its members the usual way and
        // get their defaults. They can't tell a missing section from "{ }" by the result; where
        // that matters, parse() asks root.contains() instead.
        QJsonObject object(const QJsonObject &o, const QString &key) const
        {
            const QJsonValue v = o.value(key);
            if (v.isUndefined())
                return QJsonObject();
            if (!v.isObject())
                fail(u"\"%1\" deve ser um objeto { ... }."_s.arg(key));
            return v.toObject();
        }

        // As with object(), a missing key and an empty list look the same to the caller.
        QJsonArray array(const QJsonObject &o, const QString &key, const QString &where) const
        {
            const QJsonValue v = o.value(key);
            if (v.isUndefined())
                return QJsonArray();
            if (!v.isArray())
                fail(u"\"%1\" %2 deve ser uma lista [ ... ]."_s.arg(key, in(where)));
            return v.toArray();
        }

        // Empty texts are refused along with other types, so the names in a "sum" list are not
        // blank.
        QStringList strings(const QJsonObject &o, const QString &key, const QString &where) const
        {
            QStringList out;
            for (const QJsonValue &v : array(o, key, where)) {
                if (!v.isString() || v.toString().isEmpty())
                    fail(u"\"%1\" %2 deve ser uma lista de textos."_s.arg(key, in(where)));
                out << v.toString();
            }
            return out;
        }

        // Splits a text into literal runs and placeholders. Which placeholders a band
        // may use is checked here, so that "{count}" in a page header is an error of
        // the file, not an empty space on paper.
        ReportText text(
            const QString &source, const QString &where, bool allowCount, bool allowValue) const
        {
            using Kind = ReportText::Piece::Kind;
            // One pass over the source, gathering plain characters in literal until a placeholder
            // ends the run. "Pág. {page} {{x}}" gives three pieces: the literal "Pág. ", Page, and
            // the literal " {x}". An empty source gives no pieces.
            ReportText out;
            QString literal;
            // Empty runs add no piece, so "{page}{pages}" yields just the two placeholders.
            auto flush = [&] {
                if (!literal.isEmpty())
                    out.pieces.push_back({ Kind::Literal, literal });
                literal.clear();
            };
            for (qsizetype i = 0; i < source.size(); ++i) {
                const QChar c = source.at(i);
                // The brace that closes a placeholder doesn't reach this test, because the index
                // jumps over it below. What arrives here is either the first of a doubled "}}" or
                // a stray one.
                if (c == u'}') {
                    if (i + 1 < source.size() && source.at(i + 1) == u'}') {
                        literal += u'}';
                        ++i;
                        continue;
                    }
                    fail(u"\"}\" sem \"{\" %1 (use \"}}\" para uma chave)."_s.arg(in(where)));
                }
                if (c != u'{') {
                    literal += c;
                    continue;
                }
                // The doubled brace must be tested before a closing one is sought. In "{{{page}}}"
                // the first two give a literal "{", then "{page}" is the placeholder, and the last
                // two give a literal "}".
                if (i + 1 < source.size() && source.at(i + 1) == u'{') {
                    literal += u'{';
                    ++i;
                    continue;
                }
                const qsizetype close = source.indexOf(u'}', i + 1);
                if (close < 0)
                    fail(u"\"{\" sem \"}\" %1 (use \"{{\" para uma chave)."_s.arg(in(where)));
                // Blanks around the name are dropped, so "{ page }" reads as "{page}".
                const QString name = source.mid(i + 1, close - i - 1).trimmed();
                // Leaves the index on the closing brace; the loop's own step then moves past it.
                i = close;
                // The literal run before the placeholder has to go out first, or the pieces would
                // be out of order.
                flush();
                if (name.isEmpty())
                    fail(u"\"{}\" vazio %1."_s.arg(in(where)));
                // The fixed words are tried before the parameters and only in small letters. A
                // parameter called "page" is therefore not reached by "{page}", while "{Page}" is
                // looked up as a parameter.
                if (name.startsWith(u"row."_s)) {
                    const QString field = name.mid(4).trimmed();
                    if (field.isEmpty())
                        fail(u"\"{row.}\" sem o nome do campo %1."_s.arg(in(where)));
                    out.pieces.push_back({ Kind::Field, field });
                } else if (name == u"page"_s) {
                    out.pieces.push_back({ Kind::Page, QString() });
                } else if (name == u"pages"_s) {
                    out.pieces.push_back({ Kind::Pages, QString() });
                } else if (name == u"date"_s) {
                    out.pieces.push_back({ Kind::Date, QString() });
                } else if (name == u"time"_s) {
                    out.pieces.push_back({ Kind::Time, QString() });
                } else if (name == u"count"_s) {
                    if (!allowCount)
                        fail(u"{count} só pode ser usado nos totais (%1)."_s.arg(in(where)));
                    out.pieces.push_back({ Kind::Count, QString() });
                } else if (name == u"value"_s) {
                    if (!allowValue)
                        fail(u"{value} só pode ser usado no grupo (%1)."_s.arg(in(where)));
                    out.pieces.push_back({ Kind::Value, QString() });
                } else {
                    if (!parameters.contains(name.toCaseFolded()))
                        fail(u"o parâmetro {%1} usado %2 não foi declarado em \"parameters\"."_s
                                 .arg(name, in(where)));
                    // The piece keeps the name as the text spells it, not as it was declared.
                    // "{Cliente}" passes for a declared "cliente", so whoever looks up its value
                    // must ignore case too.
                    out.pieces.push_back({ Kind::Parameter, name });
                }
            }
            flush();
            return out;
        }

        // Shared by the report's totals and the group's footer. Both may use {count}, but {value}
        // is left to the caller because only a group has one.
        ReportTotals totals(const QJsonObject &o, const QString &where, bool allowValue) const
        {
            ReportTotals t;
            t.text = text(string(o, u"text"_s, where), where, true, allowValue);
            t.sums = strings(o, u"sum"_s, where);
            return t;
        }

        QSet<QString> parameters; // declared names, folded

    private:
        QString m_file;
};

// A missing "align" and an empty one both mean left. Other spellings, "Right" among them, are
// refused.
ReportColumn::Align alignment(const Reader &r, const QString &value, const QString &where)
{
    if (value.isEmpty() || value == u"left"_s)
        return ReportColumn::Align::Left;
    if (value == u"right"_s)
        return ReportColumn::Align::Right;
    if (value == u"center"_s)
        return ReportColumn::Align::Center;
    r.fail(u"\"align\" %1 deve ser \"left\", \"center\" ou \"right\"."_s.arg(in(where)));
}

// Four numbers of a line or a box: [x, y, width, height] or [x1, y1, x2, y2].
std::array<double, 4> fourNumbers(const Reader &r, const QJsonValue &v, const QString &where)
{
    // toArray() gives an empty list for a value of another type, so the test below catches a wrong
    // type and a wrong count alike. Zero is allowed here, unlike in number(), because a position
    // may lie on the edge.
    const QJsonArray a = v.toArray();
    if (!v.isArray() || a.size() != 4)
        r.fail(u"%1 deve ter quatro números (mm)."_s.arg(where));
    std::array<double, 4> out {};
    for (int i = 0; i < 4; ++i) {
        if (!a.at(i).isDouble() || a.at(i).toDouble() < 0)
            r.fail(u"%1 deve ter quatro números de zero para cima (mm)."_s.arg(where));
        out[i] = a.at(i).toDouble();
    }
    return out;
}

// Fills def.fieldFormats and def.record. An item's kind follows from the key it carries: "line" is
// looked for first, then "box", and the rest are texts. Each kind has its own list of known keys,
// so an item with both "line" and "box" is refused instead of losing one of them.
void readRecord(Reader &r, const QJsonObject &record, ReportDefinition &def)
{
    r.onlyKeys(record, u"\"record\""_s, { u"fields"_s, u"items"_s });
    const QJsonObject fields = r.object(record, u"fields"_s);
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        if (!it.value().isString() || it.value().toString().isEmpty())
            r.fail(u"o formato do campo \"%1\" em \"record\".\"fields\" deve ser um texto."_s
                       .arg(it.key()));
        def.fieldFormats.push_back({ it.key(), it.value().toString() });
    }
    const QJsonArray items = r.array(record, u"items"_s, u"\"record\""_s);
    if (items.isEmpty())
        r.fail(u"\"record\" não tem \"items\"."_s);
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString where = u"o item %1 de \"record\""_s.arg(i + 1);
        if (!items.at(i).isObject())
            r.fail(u"%1 deve ser um objeto { ... }."_s.arg(where));
        const QJsonObject o = items.at(i).toObject();
        ReportRecordItem item;
        if (o.contains(u"line"_s)) {
            r.onlyKeys(o, where, { u"line"_s });
            const auto n = fourNumbers(r, o.value(u"line"_s), where + u" (\"line\")"_s);
            // Slanted means that both x and y differ between the ends. [10, 20, 110, 20] passes as
            // horizontal, and [10, 20, 110, 25] is refused.
            if (n[0] != n[2] && n[1] != n[3])
                r.fail(u"%1: uma linha é horizontal ou vertical."_s.arg(where));
            item.kind = ReportRecordItem::Kind::Line;
            // Turns two end points into a corner and a size, whichever end comes first in the
            // file. [110, 20, 10, 20] gives x 10, y 20, width 100 and height 0.
            item.x = std::min(n[0], n[2]);
            item.y = std::min(n[1], n[3]);
            item.width = std::abs(n[2] - n[0]);
            item.height = std::abs(n[3] - n[1]);
        } else if (o.contains(u"box"_s)) {
            r.onlyKeys(o, where, { u"box"_s });
            const auto n = fourNumbers(r, o.value(u"box"_s), where + u" (\"box\")"_s);
            item.kind = ReportRecordItem::Kind::Box;
            item.x = n[0];
            item.y = n[1];
            item.width = n[2];
            item.height = n[3];
        } else {
            r.onlyKeys(o, where,
                       { u"text"_s, u"at"_s, u"width"_s, u"align"_s, u"bold"_s, u"size"_s,
                         u"lines"_s });
            // Neither {count} nor {value} is allowed, since a report with "record" has no totals
            // and no group.
            item.text = r.text(r.string(o, u"text"_s, where, true), where, false, false);
            const QJsonArray at = r.array(o, u"at"_s, where);
            if (at.size() != 2 || !at.at(0).isDouble() || !at.at(1).isDouble()
                || at.at(0).toDouble() < 0 || at.at(1).toDouble() < 0)
                r.fail(u"\"at\" %1 deve ter dois números de zero para cima: [x, y] (mm)."_s
                           .arg(in(where)));
            item.x = at.at(0).toDouble();
            item.y = at.at(1).toDouble();
            item.width = r.number(o, u"width"_s, where, 0, true);
            item.align = alignment(r, r.string(o, u"align"_s, where), where);
            const QJsonValue bold = o.value(u"bold"_s);
            if (!bold.isUndefined() && !bold.isBool())
                r.fail(u"\"bold\" %1 deve ser true ou false."_s.arg(in(where)));
            item.bold = bold.toBool(false);
            // 0 stands for an item that names no size of its own.
            item.pointSize = r.fontSize(o, where, 0);
            const double lines = r.number(o, u"lines"_s, where, 1);
            // number() has already refused zero and less, so being whole also means being at least
            // 1: 0.5 fails because its floor is 0. The upper limit keeps the cast below exact.
            if (lines != std::floor(lines) || lines > 100)
                r.fail(u"\"lines\" %1 deve ser um número inteiro de 1 a 100."_s.arg(in(where)));
            item.lines = int(lines);
        }
        def.record << item;
    }
}

} // namespace

// A missing file is told apart from one that can't be opened, so the first message can name the
// folder searched. Messages from parse() carry the file name without its folder.
ReportDefinition ReportDefinition::load(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    QFile f(path);
    if (!f.exists())
        throw ReportError(
            u"O arquivo de relatório %1 não foi encontrado na pasta do programa (%2)."_s.arg(
                name, QFileInfo(path).absolutePath()));
    if (!f.open(QIODevice::ReadOnly))
        throw ReportError(u"O arquivo de relatório %1 não pode ser aberto: %2."_s.arg(
            name, f.errorString()));
    return parse(f.readAll(), name);
}

// Works on bytes alone, with fileName used for the messages and kept in the definition. Either a
// complete definition is returned or a ReportError is thrown; a half-read one does not get out.
ReportDefinition ReportDefinition::parse(const QByteArray &text, const QString &fileName)
{
    Reader r(fileName);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError) {
        const int line = int(text.left(error.offset).count('\n')) + 1;
        r.fail(u"erro de escrita na linha %1 (%2)."_s.arg(line).arg(error.errorString()));
    }
    if (!doc.isObject())
        r.fail(u"o arquivo deve ser um objeto { ... }."_s);
    const QJsonObject root = doc.object();
    r.onlyKeys(root, u"o relatório"_s,
               { u"title"_s, u"table"_s, u"page"_s, u"font"_s, u"parameters"_s, u"header"_s,
                 u"columns"_s, u"record"_s, u"sort"_s, u"group"_s, u"totals"_s, u"footer"_s });

    ReportDefinition def;
    def.fileName = fileName;

    // Parameters first: every text below may name them.
    const QJsonObject params = r.object(root, u"parameters"_s);
    for (auto it = params.begin(); it != params.end(); ++it) {
        if (!it.value().isString())
            r.fail(u"o valor padrão do parâmetro \"%1\" deve ser um texto."_s.arg(it.key()));
        def.parameters.push_back({ it.key(), it.value().toString() });
        // Folded here and folded again in Reader::text(); both sides must use the same folding for
        // a name to be found.
        r.parameters.insert(it.key().toCaseFolded());
    }

    def.title = r.text(r.string(root, u"title"_s, u"o relatório"_s), u"\"title\""_s, false, false);
    def.table = r.string(root, u"table"_s, u"o relatório"_s);

    const QJsonObject page = r.object(root, u"page"_s);
    r.onlyKeys(page, u"\"page\""_s, { u"size"_s, u"orientation"_s, u"margins"_s });
    const QString size = r.string(page, u"size"_s, u"\"page\""_s);
    if (size.isEmpty() || size == u"A4"_s)
        def.pageSize = QPageSize(QPageSize::A4);
    else if (size == u"A5"_s)
        def.pageSize = QPageSize(QPageSize::A5);
    else if (size == u"Letter"_s)
        def.pageSize = QPageSize(QPageSize::Letter);
    else if (size == u"Legal"_s)
        def.pageSize = QPageSize(QPageSize::Legal);
    else
        r.fail(u"o tamanho de página \"%1\" não é conhecido (A4, A5, Letter, Legal)."_s.arg(size));
    const QString orientation = r.string(page, u"orientation"_s, u"\"page\""_s);
    if (orientation.isEmpty() || orientation == u"portrait"_s)
        def.orientation = QPageLayout::Portrait;
    else if (orientation == u"landscape"_s)
        def.orientation = QPageLayout::Landscape;
    else
        r.fail(u"\"orientation\" deve ser \"portrait\" ou \"landscape\"."_s);
    const QJsonArray margins = r.array(page, u"margins"_s, u"\"page\""_s);
    // Without margins, or with an empty list, def.margins keeps the value it started with.
    if (!margins.isEmpty()) {
        if (margins.size() != 4)
            r.fail(u"\"margins\" deve ter quatro números: topo, direita, base, esquerda (mm)."_s);
        double m[4];
        for (int i = 0; i < 4; ++i) {
            if (!margins.at(i).isDouble() || margins.at(i).toDouble() < 0)
                r.fail(u"\"margins\" deve ter quatro números de zero para cima."_s);
            m[i] = margins.at(i).toDouble();
        }
        // The file gives top, right, bottom, left, while QMarginsF takes left, top, right, bottom.
        // [10, 15, 20, 25] becomes QMarginsF(25, 10, 15, 20).
        def.margins = QMarginsF(m[3], m[0], m[1], m[2]);
    }

    const QJsonObject font = r.object(root, u"font"_s);
    r.onlyKeys(font, u"\"font\""_s, { u"family"_s, u"size"_s });
    def.fontFamily = r.string(font, u"family"_s, u"\"font\""_s);
    def.fontSize = r.fontSize(font, u"\"font\""_s, 9);

    const QJsonArray header = r.array(root, u"header"_s, u"o relatório"_s);
    for (qsizetype i = 0; i < header.size(); ++i) {
        if (!header.at(i).isString())
            r.fail(u"\"header\" deve ser uma lista de linhas de texto."_s);
        def.header << r.text(header.at(i).toString(), u"\"header\""_s, false, false);
    }

    const QJsonArray columns = r.array(root, u"columns"_s, u"o relatório"_s);
    const QJsonObject record = r.object(root, u"record"_s);
    // An empty "columns" or "record" counts as not given, so exactly one of the two has content
    // after these tests. The rest of parse() relies on this: the column loop does nothing for a
    // record report.
    if (columns.isEmpty() && record.isEmpty())
        r.fail(u"o relatório não tem \"columns\" nem \"record\"."_s);
    if (!columns.isEmpty() && !record.isEmpty())
        r.fail(u"o relatório tem \"columns\" e \"record\": use um dos dois."_s);
    if (!record.isEmpty()) {
        // Asks for the keys themselves, so even an empty "group" or "totals" is refused beside a
        // "record". "sort" remains allowed.
        if (root.contains(u"group"_s) || root.contains(u"totals"_s))
            r.fail(u"um relatório com \"record\" não tem \"group\" nem \"totals\"."_s);
        readRecord(r, record, def);
    }
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const QString where = u"a coluna %1"_s.arg(i + 1);
        if (!columns.at(i).isObject())
            r.fail(u"%1 deve ser um objeto { ... }."_s.arg(where));
        const QJsonObject c = columns.at(i).toObject();
        r.onlyKeys(c, where, { u"caption"_s, u"field"_s, u"width"_s, u"align"_s, u"format"_s });
        ReportColumn col;
        col.caption = r.string(c, u"caption"_s, where);
        col.field = r.string(c, u"field"_s, where, true);
        if (col.field.isEmpty())
            r.fail(u"\"field\" %1 está vazio."_s.arg(in(where)));
        col.width = r.number(c, u"width"_s, where, 0, true);
        col.align = alignment(r, r.string(c, u"align"_s, where), where);
        col.format = r.string(c, u"format"_s, where);
        // The same default that formatFor() gives for a field with no format.
        if (col.format.isEmpty())
            col.format = u"text"_s;
        def.columns << col;
    }

    const QJsonArray sort = r.array(root, u"sort"_s, u"o relatório"_s);
    for (qsizetype i = 0; i < sort.size(); ++i) {
        const QString where = u"a ordem %1"_s.arg(i + 1);
        if (!sort.at(i).isObject())
            r.fail(u"%1 deve ser um objeto { \"field\": ... }."_s.arg(where));
        const QJsonObject s = sort.at(i).toObject();
        r.onlyKeys(s, where, { u"field"_s, u"descending"_s });
        ReportSortKey key;
        key.field = r.string(s, u"field"_s, where, true);
        const QJsonValue desc = s.value(u"descending"_s);
        if (!desc.isUndefined() && !desc.isBool())
            r.fail(u"\"descending\" %1 deve ser true ou false."_s.arg(in(where)));
        key.descending = desc.toBool(false);
        def.sort << key;
    }

    const QJsonObject group = r.object(root, u"group"_s);
    // An empty "group" is treated as none, and group.field then stays empty.
    if (!group.isEmpty()) {
        r.onlyKeys(group, u"\"group\""_s, { u"field"_s, u"header"_s, u"footer"_s });
        def.group.field = r.string(group, u"field"_s, u"\"group\""_s, true);
        // The group's header may show {value} but not {count}; its footer, read through totals(),
        // may use both.
        def.group.header = r.text(r.string(group, u"header"_s, u"\"group\""_s),
                                  u"\"group\".\"header\""_s, false, true);
        const QJsonObject footer = r.object(group, u"footer"_s);
        r.onlyKeys(footer, u"\"group\".\"footer\""_s, { u"text"_s, u"sum"_s });
        def.group.footer = r.totals(footer, u"\"group\".\"footer\""_s, true);
    }

    // Tested by key and not by content: "totals": { } still sets hasTotals, with no text and no
    // sums.
    if (root.contains(u"totals"_s)) {
        const QJsonObject totals = r.object(root, u"totals"_s);
        r.onlyKeys(totals, u"\"totals\""_s, { u"text"_s, u"sum"_s });
        def.totals = r.totals(totals, u"\"totals\""_s, false);
        def.hasTotals = true;
    }

    const QJsonObject footer = r.object(root, u"footer"_s);
    r.onlyKeys(footer, u"\"footer\""_s, { u"left"_s, u"right"_s });
    def.footerLeft = r.text(r.string(footer, u"left"_s, u"\"footer\""_s),
                            u"\"footer\".\"left\""_s, false, false);
    def.footerRight = r.text(r.string(footer, u"right"_s, u"\"footer\""_s),
                             u"\"footer\".\"right\""_s, false, false);

    // A sum is printed under its column, so it must be a money column.
    const auto checkSums = [&](const QStringList &sums, const QString &where) {
        for (const QString &f : sums) {
            const ReportColumn *c = def.columnFor(f);
            if (!c || c->format != u"money"_s)
                r.fail(u"o campo %1 somado %2 não é uma coluna com \"format\": \"money\"."_s
                           .arg(f, in(where)));
        }
    };
    // Must come after the columns are read, because columnFor() searches them. The field is
    // matched without regard to case but the format exactly. For a record report both lists are
    // empty, as its "group" and "totals" were refused above.
    checkSums(def.totals.sums, u"\"totals\""_s);
    checkSums(def.group.footer.sums, u"\"group\".\"footer\""_s);
    return def;
}

// Columns are asked first, then the formats of a record's fields. A field found in neither, such
// as one used only for sorting, is plain text.
QString ReportDefinition::formatFor(const QString &field) const
{
    if (const ReportColumn *c = columnFor(field))
        return c->format;
    for (const auto &f : fieldFormats) {
        if (f.first.compare(field, Qt::CaseInsensitive) == 0)
            return f.second;
    }
    return u"text"_s;
}

// The first match wins when a field has several columns. The pointer leads into columns, so it
// holds only while this definition lives and its columns are not changed.
const ReportColumn *ReportDefinition::columnFor(const QString &field) const
{
    for (const ReportColumn &c : columns) {
        if (c.field.compare(field, Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

bool ReportDefinition::declaresParameter(const QString &name) const
{
    for (const auto &p : parameters) {
        if (p.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Gathers the field names the report refers to, each once, in the order met. Names that differ
// only in case count as one and the first spelling is kept: a column "Nome" and a sort key "NOME"
// give just "Nome". Summed fields are not gathered on their own, since parse() accepts only those
// that are columns already.
QStringList ReportDefinition::fields() const
{
    QStringList out;
    QSet<QString> seen;
    const auto add = [&](const QString &f) {
        // The empty test lets group.field be added below without asking first whether there is a
        // group.
        if (!f.isEmpty() && !seen.contains(f.toCaseFolded())) {
            seen.insert(f.toCaseFolded());
            out << f;
        }
    };
    const auto addText = [&](const ReportText &t) {
        for (const ReportText::Piece &p : t.pieces) {
            if (p.kind == ReportText::Piece::Kind::Field)
                add(p.text);
        }
    };
    for (const ReportColumn &c : columns)
        add(c.field);
    for (const ReportRecordItem &item : record)
        addText(item.text);
    for (const ReportSortKey &k : sort)
        add(k.field);
    add(group.field);
    addText(title);
    for (const ReportText &t : header)
        addText(t);
    addText(group.header);
    addText(group.footer.text);
    addText(totals.text);
    addText(footerLeft);
    addText(footerRight);
    return out;
}

} // namespace velonix
