/*
 * Turns a report definition, a table of rows and a context into pages of texts, rules and boxes
 * placed in millimetres. layOutReport() builds a Layout for one run: check() refuses a report that
 * does not match its data and works out the printing area, sortRows() fixes the print order, and
 * then run() either flows rows and group bands down the pages or lets runRecord() give each row
 * its own page. Titles, headings and footers are added last by addPageFrame(), when the number of
 * pages is known. Widths come from Metrics, and m_page and m_y carry the writing position between
 * the steps.
 */
#include "reportlayout.h"

#include "textorder.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QLocale>

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <memory>
#include <numeric>
#include <optional>

using namespace Qt::StringLiterals;

namespace velonix {

// The name is case-folded here and resolve() folds the name it looks up, so "Setor" and "SETOR"
// reach the same entry; setting a name again replaces its value.
void ReportContext::setParameter(const QString &name, const QString &value)
{
    parameters.insert(name.toCaseFolded(), value);
}

// Money travels as a whole number of centavos, so just the integer types pass: a double 12.5 or
// the string "1250" is refused. formatCell() and Layout::centavos() turn a refusal into a
// ReportError.
bool isCentavos(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// A4 is 210 x 297 mm, swapped to 297 x 210 mm in landscape. check() takes the printing area from
// this, so pageSize and orientation have to be set on the document first.
QSizeF ReportDocument::paperSize() const
{
    const QSizeF s = pageSize.size(QPageSize::Millimeter);
    return orientation == QPageLayout::Landscape ? s.transposed() : s;
}

// Gives the page as plain text from top to bottom, whatever order the items were added in;
// addPageFrame() adds titles after the body. Tops are keyed in hundredths of a millimetre, so
// 25.401 and 25.404 both become 2540 and count as one line.
QStringList ReportPage::lines() const
{
    // Items of one line share their top edge; gather them by it, then left to right.
    std::map<qint64, QVector<const ReportItem *>> byTop;
    for (const ReportItem &item : items) {
        if (item.kind == ReportItem::Kind::Text && !item.text.isEmpty())
            byTop[qRound64(item.rect.top() * 100)].push_back(&item);
    }
    QStringList out;
    for (auto &[top, row] : byTop) {
        std::stable_sort(row.begin(), row.end(), [](const ReportItem *a, const ReportItem *b) {
            return a->rect.left() < b->rect.left();
        });
        QStringList texts;
        for (const ReportItem *item : row)
            texts << item->text;
        out << texts.join(u" | "_s);
    }
    return out;
}

// Keeps the order in which the items were added and, unlike lines(), keeps empty texts too.
QStringList ReportPage::texts(ReportItem::Band band) const
{
    QStringList out;
    for (const ReportItem &item : items) {
        if (item.kind == ReportItem::Kind::Text && item.band == band)
            out << item.text;
    }
    return out;
}

namespace {

using Band = ReportItem::Band;
using Kind = ReportText::Piece::Kind;

// Text is measured in dots at this resolution and converted at 25.4 mm to the inch: a line spacing
// of 180 dots is 180 * 25.4 / 1200 = 3.81 mm.
constexpr double kDpi = 1200;
constexpr double kPad = 1.0;      // mm between a cell's text and its column's edges
constexpr double kGap = 2.0;      // mm between the page header and the column headers

// Font measurements in millimetres, at a fixed high resolution so that the layout
// does not depend on the screen.
class Metrics
{
public:
    Metrics(const QString &family, double pointSize, bool bold)
        : m_font(family)
    {
        m_font.setPointSizeF(pointSize);
        m_font.setBold(bold);
        m_font.setHintingPreference(QFont::PreferNoHinting);
        // Made only after the font is fully set up, because font metrics keep the font as it was
        // when they were created; the optional allows for that delay.
        m_fm.emplace(m_font, &device());
        m_lineHeight = m_fm->lineSpacing() * 25.4 / kDpi;
    }

    double lineHeight() const { return m_lineHeight; }

    // The text as it fits into a width, shortened with "…" when it does not. Most
    // cells fit with room to spare: an estimate from the characters' own widths
    // settles those without shaping the text; only a close call is measured.
    QString fit(const QString &text, double widthMm) const
    {
        // A 25.4 mm cell is 1200 dots wide, so an estimate up to 1080 returns at once. The tenth
        // held back covers the difference between adding up single characters and measuring the
        // shaped text.
        const double px = widthMm * kDpi / 25.4;
        if (estimate(text) <= px * 0.9)
            return text;
        if (m_fm->horizontalAdvance(text) <= px)
            return text;
        return m_fm->elidedText(text, Qt::ElideRight, px);
    }

    double advanceMm(const QString &text) const
    {
        return m_fm->horizontalAdvance(text) * 25.4 / kDpi;
    }

private:
    // A one-dot image that exists to carry the resolution: 1200 / 0.0254 rounds to 47244 dots per
    // metre. It is created on first use and shared by every Metrics.
    static const QImage &device()
    {
        static const QImage image = [] {
            QImage i(1, 1, QImage::Format_Mono);
            i.setDotsPerMeterX(qRound(kDpi / 0.0254));
            i.setDotsPerMeterY(qRound(kDpi / 0.0254));
            return i;
        }();
        return image;
    }

    double estimate(const QString &text) const
    {
        double w = 0;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            // A character past the end of the width table makes the estimate as large as possible,
            // which sends the text on to the real measurement in fit().
            if (u >= m_charWidth.size())
                return std::numeric_limits<double>::max();
            double &cw = m_charWidth[u];
            if (cw < 0)
                cw = m_fm->horizontalAdvance(c);
            w += cw;
        }
        return w;
    }

    QFont m_font;
    std::optional<QFontMetricsF> m_fm;
    double m_lineHeight = 0;
    // Widths by character code, with -1 for one not measured yet. estimate() fills an entry the
    // first time the character turns up, hence mutable in a const method.
    mutable std::array<double, 0x250> m_charWidth = [] {
        std::array<double, 0x250> a;
        a.fill(-1);
        return a;
    }();
};

// Decides where one group ends and the next begins. Null and the empty string count as the same
// value, and case is ignored, so "CENTRO" and "Centro" share a group.
bool sameText(const QVariant &a, const QVariant &b)
{
    const QString sa = a.isNull() ? QString() : a.toString();
    const QString sb = b.isNull() ? QString() : b.toString();
    return sa.toCaseFolded() == sb.toCaseFolded();
}

// Blank is not the same as zero: a blank money cell prints nothing, while 0 prints as an amount.
// In sums and sort keys Layout::centavos() counts a blank as 0.
bool isBlank(const QVariant &v)
{
    return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

// Accepts a date, a date with time, text whose first ten characters are "yyyy-MM-dd", or text that
// is exactly "dd/MM/yyyy". Anything else gives an invalid date, which formatCell() prints as the
// original text and sortRows() ranks below every real date.
QDate dateOf(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString s = v.toString().trimmed();
    if (s.size() >= 10 && s.at(4) == u'-')
        return QDate::fromString(s.left(10), u"yyyy-MM-dd"_s);
    if (s.size() == 10 && s.at(2) == u'/')
        return QDate::fromString(s, u"dd/MM/yyyy"_s);
    return QDate();
}

// How the rows of one report are read: field positions, cell formats, sort keys.
class Layout
{
public:
    // Holds references to the definition, table and context, so all three must outlive the object.
    // With a 9 point report the title is 13 points and the footer 8; the footer does not go below
    // 6.
    Layout(const ReportDefinition &def, const ReportTable &table, const ReportContext &ctx)
        : m_def(def)
        , m_table(table)
        , m_ctx(ctx)
        , m_family(def.fontFamily.isEmpty() ? u"Sans Serif"_s : def.fontFamily)
        , m_body(m_family, def.fontSize, false)
        , m_bold(m_family, def.fontSize, true)
        , m_title(m_family, def.fontSize + 4, true)
        , m_small(m_family, std::max(6.0, def.fontSize - 1), false)
    {
    }

    // Good for one call: check() appends to the column lists, and the finished document is moved
    // out of m_doc.
    ReportDocument run();

private:
    struct Cursor
    {
        int page = 0;
        // While this is negative, addResolved() queues a text that prints "{pages}" so that it can
        // be filled in later.
        int pages = -1;             // not known until the body is laid out
        int count = 0;
        int firstRow = -1;          // the row that "{row.X}" reads
        QString value;
    };

    // Throws, so a caller does not get part of a document: m_doc is handed over only at the end of
    // a run.
    [[noreturn]] void fail(const QString &reason) const
    {
        throw ReportError(u"O relatório %1 não pode ser impresso: %2"_s.arg(m_def.fileName, reason));
    }

    void check();
    int fieldIndex(const QString &field) const;
    qsizetype columnPos(const QString &field) const;
    QString formatCell(const QVariant &v, const QString &format, const QString &field) const;
    QString money(qint64 centavos) const
    {
        return formatCentavos(centavos);
    }
    QString formatField(int row, const QString &field) const;
    qint64 centavos(int row, int column, const QString &field) const;
    QString resolve(const ReportText &t, const Cursor &c) const;
    void sortRows();

    // Page building.
    void newPage();
    void addText(Band band, const QRectF &r, const QString &text, Qt::Alignment align,
                 const Metrics &m, double pointSize, bool bold, bool shorten = true);
    void addResolved(Band band, const QRectF &r, const ReportText &t, const Cursor &c,
                     Qt::Alignment align, const Metrics &m, double pointSize, bool bold);
    void addRule(Band band, double y);
    void ensureRoom(double height);
    double sumsLeft(const ReportTotals &t) const;
    bool totalsTextOwnLine(const ReportTotals &t) const;
    double totalsHeight(const ReportTotals &t) const;
    void addTotals(Band band, const ReportTotals &t, const QVector<int> &rows, Cursor c);
    void addPageFrame(int pageIndex, int pages);
    ReportDocument runRecord();
    void addRecordItem(const ReportRecordItem &item, double top, const Cursor &c);
    const Metrics &metrics(double pointSize, bool bold);

    const ReportDefinition &m_def;
    const ReportTable &m_table;
    const ReportContext &m_ctx;
    // Declared before the Metrics members because their initialisers read it, and members are
    // initialised in the order of declaration.
    QString m_family;
    Metrics m_body;
    Metrics m_bold;
    Metrics m_title;
    Metrics m_small;

    QVector<int> m_columnIndex;     // table column of each report column
    QVector<double> m_columnX;      // left edge of each report column
    QVector<int> m_order;           // rows in print order
    QHash<QString, int> m_fields;   // folded field name -> table column

    ReportDocument m_doc;
    double m_left = 0, m_right = 0, m_top = 0, m_bottom = 0;
    // m_y is the top of the next band. The body's limits must be set before the first newPage(),
    // which starts m_y at m_bodyTop.
    double m_rowHeight = 0, m_bodyTop = 0, m_bodyBottom = 0, m_y = 0;
    int m_page = -1;                // the page items go to

    // Page and item are kept as indexes because both vectors may move their contents as they grow.
    // The text points into m_def and the metrics at a member of the Layout, so both last until the
    // run ends.
    struct Deferred
    {
        int page;
        qsizetype item;
        const ReportText *text;
        Cursor cursor;
        const Metrics *metrics;
    };
    QVector<Deferred> m_deferred;   // texts that print "{pages}"
    std::map<std::pair<double, bool>, std::unique_ptr<Metrics>> m_metrics; // record texts
};

int Layout::fieldIndex(const QString &field) const
{
    return m_fields.value(field.toCaseFolded(), -1);
}

// Position among the report's columns, not the table's: a field the table has but the report does
// not show gives -1.
qsizetype Layout::columnPos(const QString &field) const
{
    for (qsizetype i = 0; i < m_def.columns.size(); ++i) {
        if (m_def.columns.at(i).field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Runs before anything is placed, so that a mismatch between report, data and context stops the
// run with a message. It also leaves behind what the later steps read: the field index, the column
// positions and the printing area.
void Layout::check()
{
    // Filled first because fieldIndex() reads it. If two table columns differ only in case, the
    // later one is the one found.
    for (qsizetype i = 0; i < m_table.columns.size(); ++i)
        m_fields.insert(m_table.columns.at(i).toCaseFolded(), int(i));
    for (const QString &f : m_def.fields()) {
        if (fieldIndex(f) < 0)
            fail(u"o campo %1 não existe em %2."_s.arg(f, m_table.source));
    }
    const auto known = [&](const QString &format) {
        return format == u"text"_s || format == u"money"_s || format == u"date"_s
            || m_ctx.formats.contains(format);
    };
    for (const ReportColumn &c : m_def.columns) {
        if (!known(c.format))
            fail(u"o formato \"%1\" da coluna %2 não existe."_s.arg(c.format, c.field));
    }
    for (const auto &[field, format] : m_def.fieldFormats) {
        if (!known(format))
            fail(u"o formato \"%1\" do campo %2 não existe."_s.arg(format, field));
    }
    // A parameter the caller gives but the report does not declare is refused. The reverse is
    // fine, since resolve() falls back to the declared default.
    for (auto it = m_ctx.parameters.begin(); it != m_ctx.parameters.end(); ++it) {
        if (!m_def.declaresParameter(it.key()))
            fail(u"o relatório não tem o parâmetro %1."_s.arg(it.key()));
    }

    const QSizeF paper = m_doc.paperSize();
    m_left = m_def.margins.left();
    m_right = paper.width() - m_def.margins.right();
    m_top = m_def.margins.top();
    m_bottom = paper.height() - m_def.margins.bottom();
    double width = 0;
    for (const ReportColumn &c : m_def.columns) {
        // Each column starts where the one before it ended: with a 10 mm margin and widths of 20
        // and 30 mm the edges are 10 and 30, and width ends at 50.
        m_columnX << m_left + width;
        m_columnIndex << fieldIndex(c.field);
        width += c.width;
    }
    // The 0.001 mm lets widths that add up to exactly the usable width pass in spite of
    // floating-point rounding. On upright A4 with 10 mm margins the limit is 190 mm.
    if (width > m_right - m_left + 0.001)
        fail(u"as colunas somam %1 mm, mais que os %2 mm de largura útil da página."_s
                 .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(width, 'f', 1),
                      QLocale(QLocale::Portuguese, QLocale::Brazil)
                          .toString(m_right - m_left, 'f', 1)));
}

// Turns a raw value into the text of a cell. Under "money" a value that is not in centavos stops
// the whole run; under "date" one that cannot be read as a date prints as it stands.
QString Layout::formatCell(const QVariant &v, const QString &format, const QString &field) const
{
    if (format == u"text"_s)
        return v.isNull() ? QString() : v.toString();
    if (format == u"money"_s) {
        if (isBlank(v))
            return QString();
        if (!isCentavos(v))
            fail(u"o valor \"%1\" do campo %2 não está em centavos."_s.arg(v.toString(), field));
        return money(v.toLongLong());
    }
    if (format == u"date"_s) {
        const QDate d = dateOf(v);
        if (d.isValid())
            return d.toString(u"dd/MM/yyyy"_s);
        return v.isNull() ? QString() : v.toString();
    }
    // check() has refused format names the context lacks, so the lookup finds a function here. It
    // gets the raw value, nulls included.
    return m_ctx.formats.value(format)(v);
}

// Reads a field for a placeholder. Row -1, used when the report has no rows, gives an empty text,
// so titles and footers still print.
QString Layout::formatField(int row, const QString &field) const
{
    if (row < 0)
        return QString();
    // value() rather than at(): a row shorter than the table's column list yields a null value
    // instead of reading past the end.
    const QVariant &v = m_table.rows.at(row).value(fieldIndex(field));
    return formatCell(v, m_def.formatFor(field), field);
}

// Takes the amount for sums and sort keys from the stored value, not from the printed text, so
// formatting cannot alter a total.
qint64 Layout::centavos(int row, int column, const QString &field) const
{
    const QVariant &v = m_table.rows.at(row).value(column);
    if (isBlank(v))
        return 0;
    if (!isCentavos(v))
        fail(u"o valor \"%1\" do campo %2 não está em centavos."_s.arg(v.toString(), field));
    return v.toLongLong();
}

QString Layout::resolve(const ReportText &t, const Cursor &c) const
{
    QString out;
    for (const ReportText::Piece &p : t.pieces) {
        switch (p.kind) {
        case Kind::Literal:
            out += p.text;
            break;
        case Kind::Parameter: {
            const auto it = m_ctx.parameters.constFind(p.text.toCaseFolded());
            if (it != m_ctx.parameters.constEnd()) {
                out += it.value();
            } else {
                for (const auto &d : m_def.parameters) {
                    if (d.first.compare(p.text, Qt::CaseInsensitive) == 0)
                        out += d.second;
                }
            }
            break;
        }
        case Kind::Field:
            out += formatField(c.firstRow, p.text);
            break;
        case Kind::Page:
            out += QString::number(c.page + 1);
            break;
        case Kind::Pages:
            // Empty while the count is unknown; run() resolves the text again once the body is
            // laid out.
            out += c.pages < 0 ? QString() : QString::number(c.pages);
            break;
        case Kind::Date:
            out += m_ctx.printedAt.date().toString(u"dd/MM/yyyy"_s);
            break;
        case Kind::Time:
            out += m_ctx.printedAt.time().toString(u"HH:mm"_s);
            break;
        case Kind::Count:
            out += QString::number(c.count);
            break;
        case Kind::Value:
            out += c.value;
            break;
        }
    }
    return out;
}

// Builds m_order, a list of row numbers, and leaves the table untouched. With no sort keys and no
// group the rows keep the table's order: 0, 1, 2 and so on.
void Layout::sortRows()
{
    m_order.resize(m_table.rows.size());
    std::iota(m_order.begin(), m_order.end(), 0);

    QVector<ReportSortKey> keys;
    if (!m_def.group.field.isEmpty()) {
        // Rows of one group must be together; the group's own sort key, when the
        // report gives one, decides the direction.
        ReportSortKey g { m_def.group.field, false };
        // For a report grouped by "setor" and sorted by "nome", then "setor" descending, the keys
        // become "setor" descending, then "nome".
        for (const ReportSortKey &k : m_def.sort) {
            if (k.field.compare(g.field, Qt::CaseInsensitive) == 0)
                g.descending = k.descending;
        }
        keys << g;
    }
    for (const ReportSortKey &k : m_def.sort) {
        if (m_def.group.field.isEmpty() || k.field.compare(m_def.group.field, Qt::CaseInsensitive))
            keys << k;
    }
    if (keys.isEmpty())
        return;

    // One comparable value per row and key, made once rather than in every comparison.
    struct Key
    {
        // The type decides which of the two lists is filled, with one entry for each row in table
        // order; number holds centavos or day numbers.
        enum class Type { Text, Number, Date } type;
        bool descending;
        QVector<TextKey> text;
        QVector<qint64> number;
    };
    QVector<Key> prepared;
    for (const ReportSortKey &k : keys) {
        const int col = fieldIndex(k.field);
        const ReportColumn *shown = m_def.columnFor(k.field);
        // A key sorts by how its column prints; a field without a column is compared as text.
        const QString format = shown ? shown->format : u"text"_s;
        Key key { Key::Type::Text, k.descending, {}, {} };
        if (format == u"money"_s) {
            key.type = Key::Type::Number;
            for (int r = 0; r < m_table.rows.size(); ++r)
                key.number << centavos(r, col, k.field);
        } else if (format == u"date"_s) {
            key.type = Key::Type::Date;
            for (int r = 0; r < m_table.rows.size(); ++r) {
                const QDate d = dateOf(m_table.rows.at(r).value(col));
                // A value that is no date takes the smallest number, so it comes first in
                // ascending order and last in descending order.
                key.number << (d.isValid() ? d.toJulianDay() : std::numeric_limits<qint64>::min());
            }
        } else {
            key.text.reserve(m_table.rows.size());
            for (int r = 0; r < m_table.rows.size(); ++r) {
                const QVariant &v = m_table.rows.at(r).value(col);
                key.text << TextKey(v.isNull() ? QString() : v.toString());
            }
        }
        prepared << std::move(key);
    }
    // Compares key by key and stops at the first that differs. Descending flips the comparison
    // instead of reversing the result, so rows equal in all keys keep the table's order either
    // way.
    std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
        for (const Key &k : prepared) {
            int c = 0;
            if (k.type == Key::Type::Text)
                c = k.text.at(a).compare(k.text.at(b));
            else
                c = k.number.at(a) < k.number.at(b) ? -1 : (k.number.at(a) > k.number.at(b));
            if (c != 0)
                return k.descending ? c > 0 : c < 0;
        }
        return false;
    });
}

// Starts an empty page and moves the writing position to the top of its body. The title and
// headings are not placed here; addPageFrame() adds them afterwards.
void Layout::newPage()
{
    m_doc.pages.push_back(ReportPage());
    m_page = int(m_doc.pages.size() - 1);
    m_y = m_bodyTop;
}

// Places one text on the current page, so m_page must already be set. With shorten false the text
// is kept whole even when it is wider than its box, as amounts need.
void Layout::addText(Band band, const QRectF &r, const QString &text, Qt::Alignment align,
                     const Metrics &m, double pointSize, bool bold, bool shorten)
{
    ReportItem item;
    item.band = band;
    item.rect = r;
    item.text = shorten ? m.fit(text, r.width()) : text;
    // Right-aligned and centred texts carry their measured width in millimetres; for left-aligned
    // ones the measuring is skipped.
    if (!(align & Qt::AlignLeft))
        item.advance = m.advanceMm(item.text);
    item.align = align;
    item.bold = bold;
    item.pointSize = pointSize;
    m_doc.pages[m_page].items.push_back(std::move(item));
}

void Layout::addResolved(Band band, const QRectF &r, const ReportText &t, const Cursor &c,
                         Qt::Alignment align, const Metrics &m, double pointSize, bool bold)
{
    addText(band, r, resolve(t, c), align, m, pointSize, bold);
    // A text that asks for the page count before it is known is placed without it and queued. The
    // index must be taken right after addText(), while the item is the last one on its page.
    if (c.pages < 0 && t.uses(Kind::Pages))
        m_deferred.push_back({ m_page, m_doc.pages[m_page].items.size() - 1, &t, c, &m });
}

void Layout::addRule(Band band, double y)
{
    ReportItem item;
    item.kind = ReportItem::Kind::Rule;
    item.band = band;
    item.rect = QRectF(m_left, y, m_right - m_left, 0);
    m_doc.pages[m_page].items.push_back(std::move(item));
}

// With the body ending at 280 mm and m_y at 276, a 5 mm band moves to a new page and a 4 mm one
// stays. The 0.001 absorbs rounding from repeated additions.
void Layout::ensureRoom(double height)
{
    // A band taller than a whole page body still goes on a page of its own.
    if (m_y + height > m_bodyBottom + 0.001 && m_y > m_bodyTop + 0.001)
        newPage();
}

// Left edge of the first column that carries a sum; the right margin when none does.
double Layout::sumsLeft(const ReportTotals &t) const
{
    // Starting at the right margin gives the text of a footer without sums the full width. Each
    // sum has to name a field shown as a column, because its position is used directly as an
    // index.
    double x = m_right;
    for (const QString &s : t.sums)
        x = std::min(x, m_columnX.at(columnPos(s)));
    return x;
}

// The text shares the line with the sums when there is room left of them.
bool Layout::totalsTextOwnLine(const ReportTotals &t) const
{
    // With the margin at 10 mm, a first sum at 35 leaves 25 mm, below the 30 mm limit, so the text
    // takes a line of its own; a first sum at 60 leaves 50 mm and both share a line.
    return !t.sums.isEmpty() && !t.text.isEmpty() && sumsLeft(t) - m_left < 30;
}

// Must agree with what addTotals() draws, which moves m_y by this amount: with 4.6 mm rows it is
// 5.6 mm, or 10.2 mm when the text has its own line.
double Layout::totalsHeight(const ReportTotals &t) const
{
    return m_rowHeight * (totalsTextOwnLine(t) ? 2 : 1) + 1; // the rule above and a little air
}

void Layout::addTotals(Band band, const ReportTotals &t, const QVector<int> &rows, Cursor c)
{
    ensureRoom(totalsHeight(t));
    // Set after ensureRoom(), which may have started a new page; "{page}" would otherwise name the
    // page before. The cursor is a copy, so the caller's stays as it was.
    c.page = m_page;
    addRule(band, m_y + 0.5);
    double y = m_y + 1;
    if (!t.text.isEmpty()) {
        const double right = totalsTextOwnLine(t) ? m_right : sumsLeft(t);
        addResolved(band, QRectF(m_left + kPad, y, right - m_left - 2 * kPad, m_rowHeight), t.text,
                    c, Qt::AlignLeft | Qt::AlignVCenter, m_bold, m_def.fontSize, true);
        if (totalsTextOwnLine(t))
            y += m_rowHeight;
    }
    for (const QString &s : t.sums) {
        const qsizetype i = columnPos(s);
        const ReportColumn &col = m_def.columns.at(i);
        qint64 sum = 0;
        for (int r : rows)
            sum += centavos(r, m_columnIndex.at(i), s);
        // A shortened amount would read as another amount: it may reach to the left.
        addText(band, QRectF(m_columnX.at(i) + kPad, y, col.width - 2 * kPad, m_rowHeight),
                money(sum), Qt::AlignRight | Qt::AlignVCenter, m_bold, m_def.fontSize,
                true, false);
    }
    m_y += totalsHeight(t);
}

// Adds title, header lines, column headings and footer to a page whose body is already there. It
// retraces the heights from which run() and runRecord() computed m_bodyTop, so a change to the
// spacing here has to be made there too.
void Layout::addPageFrame(int pageIndex, int pages)
{
    m_page = pageIndex;
    Cursor c;
    c.page = pageIndex;
    c.pages = pages;
    // A record layout's page shows its own record; a list's first row heads every page.
    if (m_def.isRecordLayout())
        c.firstRow = m_order.at(pageIndex);
    else
        c.firstRow = m_order.isEmpty() ? -1 : m_order.first();
    const double width = m_right - m_left;
    double y = m_top;
    if (!m_def.title.isEmpty()) {
        addResolved(Band::Title, QRectF(m_left, y, width, m_title.lineHeight()), m_def.title, c,
                    Qt::AlignHCenter | Qt::AlignVCenter, m_title, m_def.fontSize + 4, true);
        y += m_title.lineHeight();
    }
    for (const ReportText &line : m_def.header) {
        addResolved(Band::Header, QRectF(m_left, y, width, m_body.lineHeight()), line, c,
                    Qt::AlignLeft | Qt::AlignVCenter, m_body, m_def.fontSize, false);
        y += m_body.lineHeight();
    }
    if (m_def.isRecordLayout())
        y = m_bodyTop; // the record's items are placed by the record itself
    else
        y += kGap;
    for (qsizetype i = 0; i < m_def.columns.size(); ++i) {
        const ReportColumn &col = m_def.columns.at(i);
        const Qt::Alignment a = col.align == ReportColumn::Align::Right
            ? Qt::AlignRight
            : (col.align == ReportColumn::Align::Center ? Qt::AlignHCenter : Qt::AlignLeft);
        addText(Band::ColumnHeader,
                QRectF(m_columnX.at(i) + kPad, y, col.width - 2 * kPad, m_rowHeight), col.caption,
                a | Qt::AlignVCenter, m_bold, m_def.fontSize, true);
    }
    if (!m_def.isRecordLayout())
        addRule(Band::ColumnHeader, y + m_rowHeight);

    if (!m_def.footerLeft.isEmpty() || !m_def.footerRight.isEmpty()) {
        // The footer text sits on the bottom margin with its rule 0.5 mm above. The body ends 1.5
        // mm above the text, which leaves 1 mm between the end of the body and the rule.
        const double fy = m_bottom - m_small.lineHeight();
        addRule(Band::Footer, fy - 0.5);
        // Has to match the size m_small was built with in the constructor, or the footer would be
        // measured at one size and printed at another.
        const double smallSize = std::max(6.0, m_def.fontSize - 1);
        if (!m_def.footerLeft.isEmpty())
            addResolved(Band::Footer, QRectF(m_left, fy, width / 2, m_small.lineHeight()),
                        m_def.footerLeft, c, Qt::AlignLeft | Qt::AlignVCenter, m_small, smallSize,
                        false);
        if (!m_def.footerRight.isEmpty())
            addResolved(Band::Footer,
                        QRectF(m_left + width / 2, fy, width / 2, m_small.lineHeight()),
                        m_def.footerRight, c, Qt::AlignRight | Qt::AlignVCenter, m_small,
                        smallSize, false);
    }
}

// Page size and orientation are set before check(), which needs them, and check() comes before
// sortRows(), which uses the field index. For a list the body is laid out first, then the page
// count is taken, then the queued texts and the page frames are completed.
ReportDocument Layout::run()
{
    m_doc.fileName = m_def.fileName;
    m_doc.pageSize = m_def.pageSize;
    m_doc.orientation = m_def.orientation;
    m_doc.fontFamily = m_family;
    m_doc.rowCount = int(m_table.rows.size());
    check();
    sortRows();
    if (m_def.isRecordLayout())
        return runRecord();

    m_rowHeight = m_body.lineHeight() * 1.15;
    m_bodyTop = m_top + (m_def.title.isEmpty() ? 0 : m_title.lineHeight())
        + m_def.header.size() * m_body.lineHeight() + kGap + m_rowHeight + 1;
    const bool footer = !m_def.footerLeft.isEmpty() || !m_def.footerRight.isEmpty();
    m_bodyBottom = m_bottom - (footer ? m_small.lineHeight() + 1.5 : 0);
    // With a line height of 4 mm a row takes 4.6 mm, so the body needs at least 13.8 mm. This also
    // makes sure that a group header and its first row fit on one page.
    if (m_bodyBottom - m_bodyTop < 3 * m_rowHeight)
        fail(u"as margens e o cabeçalho não deixam lugar para as linhas na página."_s);

    // Made even when there are no rows, so an empty list still prints one page with its headings.
    newPage();
    const bool grouped = !m_def.group.field.isEmpty();
    const int groupColumn = grouped ? fieldIndex(m_def.group.field) : -1;
    const QString groupFormat = grouped && m_def.columnFor(m_def.group.field)
        ? m_def.columnFor(m_def.group.field)->format
        : u"text"_s;
    const bool groupFooter = grouped
        && (!m_def.group.footer.text.isEmpty() || !m_def.group.footer.sums.isEmpty());

    qsizetype i = 0;
    while (i < m_order.size()) {
        // One group (or, ungrouped, every row) at a time.
        qsizetype end = m_order.size();
        Cursor gc;
        if (grouped) {
            const QVariant &first = m_table.rows.at(m_order.at(i)).value(groupColumn);
            // A group has at least its first row, so the outer loop moves forward. sortRows() has
            // ordered the rows by the group's field first, which lets a group end at the first row
            // whose value differs.
            end = i + 1;
            while (end < m_order.size()
                   && sameText(first, m_table.rows.at(m_order.at(end)).value(groupColumn)))
                ++end;
            // The same cursor serves the group's header and footer, so "{row.X}" in either reads
            // the group's first row and "{count}" gives the group's rows, not the report's.
            gc.firstRow = m_order.at(i);
            gc.count = int(end - i);
            gc.value = formatCell(first, groupFormat, m_def.group.field);
            if (!m_def.group.header.isEmpty()) {
                // Never leave a group header alone at the foot of a page.
                ensureRoom(2 * m_rowHeight);
                // Read after ensureRoom(), since the header may have moved to a new page. The
                // header is printed once and not repeated when the group runs on to further pages.
                gc.page = m_page;
                addResolved(Band::GroupHeader,
                            QRectF(m_left + kPad, m_y, m_right - m_left - 2 * kPad, m_rowHeight),
                            m_def.group.header, gc, Qt::AlignLeft | Qt::AlignVCenter, m_bold,
                            m_def.fontSize, true);
                m_y += m_rowHeight;
            }
        }
        for (qsizetype k = i; k < end; ++k) {
            ensureRoom(m_rowHeight);
            const int row = m_order.at(k);
            const QVector<QVariant> &values = m_table.rows.at(row);
            for (qsizetype c = 0; c < m_def.columns.size(); ++c) {
                const ReportColumn &col = m_def.columns.at(c);
                const Qt::Alignment a = col.align == ReportColumn::Align::Right
                    ? Qt::AlignRight
                    : (col.align == ReportColumn::Align::Center ? Qt::AlignHCenter
                                                                : Qt::AlignLeft);
                const QString text = formatCell(values.value(m_columnIndex.at(c)), col.format,
                                                col.field);
                // An empty cell adds no item, so it leaves no trace in texts() or lines().
                if (text.isEmpty())
                    continue;
                addText(Band::Detail,
                        QRectF(m_columnX.at(c) + kPad, m_y, col.width - 2 * kPad, m_rowHeight),
                        text, a | Qt::AlignVCenter, m_body, m_def.fontSize, false,
                        col.format != u"money"_s);
            }
            m_y += m_rowHeight;
        }
        if (groupFooter)
            addTotals(Band::GroupFooter, m_def.group.footer,
                      QVector<int>(m_order.begin() + i, m_order.begin() + end), gc);
        i = end;
    }
    if (m_def.hasTotals) {
        // Totals are printed for a report without rows as well, with a count of 0 and no first row
        // for "{row.X}" to read.
        Cursor tc;
        tc.count = int(m_order.size());
        tc.firstRow = m_order.isEmpty() ? -1 : m_order.first();
        addTotals(Band::Totals, m_def.totals, m_order, tc);
    }

    const int pages = int(m_doc.pages.size());
    for (const Deferred &d : m_deferred) {
        Cursor c = d.cursor;
        c.pages = pages;
        ReportItem &item = m_doc.pages[d.page].items[d.item];
        // A group header "Folha {page}/{pages}" on the second of 5 pages was placed as "Folha 2/"
        // and now becomes "Folha 2/5". The item's advance needs no update, because the texts
        // queued are left-aligned.
        item.text = d.metrics->fit(resolve(*d.text, c), item.rect.width());
    }
    m_deferred.clear();
    for (int p = 0; p < pages; ++p)
        addPageFrame(p, pages);

    // The document's own title is resolved apart from the pages, so it is not shortened to a
    // width; "{page}" in it reads 1.
    Cursor first;
    first.pages = pages;
    first.firstRow = m_order.isEmpty() ? -1 : m_order.first();
    m_doc.title = resolve(m_def.title, first);
    // m_doc is a member, so returning it without std::move would copy it.
    return std::move(m_doc);
}

// Builds the metrics for a size and weight once and reuses them for later records. They are held
// through pointers in the map, so a reference handed out stays good when other sizes are added.
const Metrics &Layout::metrics(double pointSize, bool bold)
{
    auto &m = m_metrics[{ pointSize, bold }];
    if (!m)
        m = std::make_unique<Metrics>(m_family, pointSize, bold);
    return *m;
}

// Breaks a text at blanks into lines that fit the width (a word longer than the width
// is shortened); at most `lines` lines, the last one ending in "…" when text is left.
QStringList wrapText(const QString &text, double widthMm, int lines, const Metrics &m)
{
    QStringList out;
    const QStringList paragraphs = text.split(u'\n');
    for (const QString &paragraph : paragraphs) {
        QString line;
        for (const QString &word : paragraph.split(u' ', Qt::SkipEmptyParts)) {
            const QString candidate = line.isEmpty() ? word : line + u' ' + word;
            // The first word of a line is taken even when it is too wide, or an empty line would
            // be put out before it; fit() shortens it at the end.
            if (line.isEmpty() || m.advanceMm(candidate) <= widthMm) {
                line = candidate;
                continue;
            }
            out << line;
            line = word;
        }
        out << line;
    }
    // With room for 2 lines, "um", "dois", "tres" becomes "um", "dois …". The index needs lines to
    // be at least 1; addRecordItem() calls this with 2 or more.
    if (out.size() > lines) {
        QString last = out.at(lines - 1) + u" …"_s;
        out = out.mid(0, lines);
        out.last() = last;
    }
    // Comes last because the added "…" may have pushed the final line past the width.
    for (QString &l : out)
        l = m.fit(l, widthMm);
    return out;
}

// Places one item relative to the left margin and the given top. A line keeps the offset to its
// second end in the rectangle's width and height, so it may slant.
void Layout::addRecordItem(const ReportRecordItem &item, double top, const Cursor &c)
{
    const double x = m_left + item.x;
    const double y = top + item.y;
    if (item.kind != ReportRecordItem::Kind::Text) {
        ReportItem out;
        out.kind = item.kind == ReportRecordItem::Kind::Line ? ReportItem::Kind::Rule
                                                             : ReportItem::Kind::Box;
        out.band = Band::Record;
        out.rect = QRectF(x, y, item.width, item.height);
        m_doc.pages[m_page].items.push_back(std::move(out));
        return;
    }
    const double size = item.pointSize > 0 ? item.pointSize : m_def.fontSize;
    const Metrics &m = metrics(size, item.bold);
    const Qt::Alignment align = item.align == ReportColumn::Align::Right
        ? Qt::AlignRight
        : (item.align == ReportColumn::Align::Center ? Qt::AlignHCenter : Qt::AlignLeft);
    const QString text = resolve(item.text, c);
    // A one-line text is not split at line breaks; addText() just shortens it to the box. Wrapped
    // lines follow each other at the line height of the item's own font.
    const QStringList lines = item.lines > 1 ? wrapText(text, item.width, item.lines, m)
                                             : QStringList { text };
    for (qsizetype i = 0; i < lines.size(); ++i)
        addText(Band::Record, QRectF(x, y + i * m.lineHeight(), item.width, m.lineHeight()),
                lines.at(i), align | Qt::AlignVCenter, m, size, item.bold);
}

// Makes one page per row in print order, so page n shows m_order.at(n); addPageFrame() relies on
// this to find the record for its title, header lines and footer.
ReportDocument Layout::runRecord()
{
    // A list without rows still prints its headings, but here there would be no page at all.
    if (m_order.isEmpty())
        fail(u"não há registro para imprimir."_s);
    m_bodyTop = m_top + (m_def.title.isEmpty() ? 0 : m_title.lineHeight())
        + m_def.header.size() * m_body.lineHeight() + (m_def.header.isEmpty() ? 0 : kGap);
    const bool footer = !m_def.footerLeft.isEmpty() || !m_def.footerRight.isEmpty();
    m_bodyBottom = m_bottom - (footer ? m_small.lineHeight() + 1.5 : 0);

    // Everything placed must lie on the page: a record cut at the paper's edge would
    // print without a word.
    const QLocale pt(QLocale::Portuguese, QLocale::Brazil);
    // Checked once per item before any page is made, because the space an item may take does not
    // depend on the row.
    for (const ReportRecordItem &item : m_def.record) {
        double bottom = item.y + item.height;
        if (item.kind == ReportRecordItem::Kind::Text) {
            const double size = item.pointSize > 0 ? item.pointSize : m_def.fontSize;
            // For a text the given height does not count, but its full number of lines does:
            // starting at 50 mm with 3 lines of 4.2 mm it ends at 62.6 mm, even if a row's text
            // turns out shorter.
            bottom = item.y + item.lines * metrics(size, item.bold).lineHeight();
        }
        if (m_left + item.x + item.width > m_right + 0.001)
            fail(u"um item vai até %1 mm, mais que os %2 mm de largura útil da página."_s.arg(
                pt.toString(item.x + item.width, 'f', 1), pt.toString(m_right - m_left, 'f', 1)));
        if (m_bodyTop + bottom > m_bodyBottom + 0.001)
            fail(u"um item vai até %1 mm, mais que os %2 mm de altura útil da página."_s.arg(
                pt.toString(bottom, 'f', 1), pt.toString(m_bodyBottom - m_bodyTop, 'f', 1)));
    }

    for (const int row : std::as_const(m_order)) {
        newPage();
        Cursor c;
        c.page = m_page;
        // Has to be set here: addRecordItem() places its texts through addText(), which does not
        // queue them for a later page count.
        c.pages = int(m_order.size()); // one page a record, known before laying out
        c.firstRow = row;
        for (const ReportRecordItem &item : m_def.record)
            addRecordItem(item, m_bodyTop, c);
    }
    const int pages = int(m_doc.pages.size());
    for (int p = 0; p < pages; ++p)
        addPageFrame(p, pages);
    Cursor first;
    first.pages = pages;
    first.firstRow = m_order.first();
    m_doc.title = resolve(m_def.title, first);
    return std::move(m_doc);
}

} // namespace

// The Layout lives for this call only, so it needs the arguments no longer than that. A
// ReportError from any step passes through to the caller.
ReportDocument layOutReport(const ReportDefinition &definition, const ReportTable &table,
                            const ReportContext &context)
{
    return Layout(definition, table, context).run();
}

} // namespace velonix
