/*
 * Turns a report definition, a table of rows and a context into a ReportDocument whose pages hold
 * items positioned in millimetres. A Layout object does one report in one pass: it checks names,
 * formats and widths, sorts the rows, lays out the body, and adds titles, headers and footers
 * last, when the page count is known. Column reports flow rows down the pages; record layouts take
 * a separate path that wraps texts, pushes lower items down and splits long records over pages.
 * Both paths share the current page, the body limits and the cached font metrics, and both report
 * a problem by throwing ReportError.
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

void ReportContext::setParameter(const QString &name, const QString &value)
{
    // Names are stored case-folded because resolve() looks them up folded: "Nome" and "NOME" are
    // one parameter, and setting it again replaces the earlier value.
    parameters.insert(name.toCaseFolded(), value);
}

// Money travels as whole centavos, so only integer types count. A double such as 12.5 or a text
// such as "1250" is refused, and the callers then stop the report instead of guessing a scale.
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

QSizeF ReportDocument::paperSize() const
{
    // The page size is kept upright and the orientation turns it: A4 gives 210 x 297 portrait and
    // 297 x 210 landscape.
    const QSizeF s = pageSize.size(QPageSize::Millimeter);
    return orientation == QPageLayout::Landscape ? s.transposed() : s;
}

// Gives the page as plain text, top to bottom. Rules, boxes and empty texts are left out, and the
// texts that share a line are joined with " | ".
QStringList ReportPage::lines() const
{
    // Items of one line share their top edge; gather them by it, then left to right.
    std::map<qint64, QVector<const ReportItem *>> byTop;
    for (const ReportItem &item : items) {
        // The key is the top edge in hundredths of a millimetre, because comparing raw doubles
        // could split one line in two: 12.341 and 12.344 both become 1234. The ordered map then
        // yields the lines from top to bottom.
        if (item.kind == ReportItem::Kind::Text && !item.text.isEmpty())
            byTop[qRound64(item.rect.top() * 100)].push_back(&item);
    }
    QStringList out;
    for (auto &[top, row] : byTop) {
        // Items were added band by band, not by position, so each line still has to be ordered by
        // its left edge. The stable sort keeps the order of insertion for texts that start at the
        // same place.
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

QStringList ReportPage::texts(ReportItem::Band band) const
{
    // The texts come in the order in which they were added to the page, without regard to their
    // position.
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

constexpr double kDpi = 1200;
constexpr double kPad = 1.0;      // mm between a cell's text and its column's edges
constexpr double kGap = 2.0;      // mm between the page header and the column headers

// Font measurements in millimetres, at a fixed high resolution so that the layout
// does not depend on the screen.
class Metrics
{
public:
    // The font has to be complete before the metrics are made from it, since QFontMetricsF works
    // on the font as it is at that moment. That is why m_fm is an optional filled here and not in
    // the initializer list.
    Metrics(const QString &family, double pointSize, bool bold)
        : m_font(family)
    {
        m_font.setPointSizeF(pointSize);
        m_font.setBold(bold);
        m_font.setHintingPreference(QFont::PreferNoHinting);
        m_fm.emplace(m_font, &device());
        // Pixels become millimetres through 25.4 / kDpi: at 1200 dpi a line spacing of 200 pixels
        // is about 4.23 mm.
        m_lineHeight = m_fm->lineSpacing() * 25.4 / kDpi;
    }

    double lineHeight() const { return m_lineHeight; }

    // The text as it fits into a width, shortened with "…" when it does not. Most
    // cells fit with room to spare: an estimate from the characters' own widths
    // settles those without shaping the text; only a close call is measured.
    QString fit(const QString &text, double widthMm) const
    {
        const double px = widthMm * kDpi / 25.4;
        // The sum of single character widths ignores kerning and shaping, so it is believed only
        // with a tenth to spare. For a width of 25.4 mm, which is 1200 pixels, a text estimated at
        // up to 1080 returns at once; one at 1100 goes on to be measured.
        if (estimate(text) <= px * 0.9)
            return text;
        if (measured(text) <= px)
            return text;
        // The width belongs to the key because the same text is cut at different places in columns
        // of different widths.
        const std::pair<QString, double> key { text, px };
        if (const auto it = m_elided.constFind(key); it != m_elided.cend())
            return *it;
        // The cache is emptied outright once it passes 20000 entries. That bounds the memory of a
        // very long report and costs no more than measuring some texts again.
        if (m_elided.size() > 20000)
            m_elided.clear();
        return *m_elided.insert(key, m_fm->elidedText(text, Qt::ElideRight, px));
    }

    double advanceMm(const QString &text) const
    {
        return m_fm->horizontalAdvance(text) * 25.4 / kDpi;
    }

private:
    // A long list repeats its texts (a service, a client, a status) on every other
    // row: each is shaped once.
    double measured(const QString &text) const
    {
        // Widths here are in device pixels, like the limit computed in fit(); advanceMm() is the
        // one that answers in millimetres and does not use this cache.
        if (const auto it = m_measured.constFind(text); it != m_measured.cend())
            return *it;
        if (m_measured.size() > 20000)
            m_measured.clear();
        const double px = m_fm->horizontalAdvance(text);
        m_measured.insert(text, px);
        return px;
    }

    // The image exists only to carry a resolution: QFontMetricsF takes its dots per inch from the
    // paint device it is given. It is made once and shared by every Metrics.
    static const QImage &device()
    {
        static const QImage image = [] {
            QImage i(1, 1, QImage::Format_Mono);
            // Dots per metre are dots per inch divided by 0.0254, so 1200 dpi becomes 47244 after
            // rounding.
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
            // Characters beyond the table get the largest double as their estimate, which can
            // never pass the test in fit(), so such a text is always measured properly.
            if (u >= m_charWidth.size())
                return std::numeric_limits<double>::max();
            double &cw = m_charWidth[u];
            // A negative width marks a character not measured yet, as a real width may well be 0.
            // Each character of the table is therefore measured at most once per font.
            if (cw < 0)
                cw = m_fm->horizontalAdvance(c);
            w += cw;
        }
        return w;
    }

    QFont m_font;
    std::optional<QFontMetricsF> m_fm;
    double m_lineHeight = 0;
    // The caches are mutable so that const methods can fill them. Const access to a Metrics thus
    // still writes, and one object must not be used from two threads at once.
    mutable QHash<QString, double> m_measured;
    mutable QHash<std::pair<QString, double>, QString> m_elided;
    mutable std::array<double, 0x250> m_charWidth = [] {
        std::array<double, 0x250> a;
        a.fill(-1);
        return a;
    }();
};

// Decides whether two rows belong to one group. Null and empty text count as the same value, and
// case is ignored, so "Pago" and "PAGO" stay in one group.
bool sameText(const QVariant &a, const QVariant &b)
{
    const QString sa = a.isNull() ? QString() : a.toString();
    const QString sb = b.isNull() ? QString() : b.toString();
    return sa.toCaseFolded() == sb.toCaseFolded();
}

// dd/mm/yyyy, as QDate::toString(u"dd/MM/yyyy") writes it, without the cost of
// reading a format for every cell of a long report.
QString dayFirst(const QDate &d)
{
    // The digits below are written into four fixed places for the year, so years outside 0 to 9999
    // go to Qt. The one caller checks that the date is valid first.
    if (d.year() < 0 || d.year() > 9999)
        return d.toString(u"dd/MM/yyyy"_s);
    const int y = d.year();
    // Each digit is added to the code of '0'. For 5 March 2024 the day gives 0 and 5, the month 0
    // and 3, and the year 2024 / 1000 = 2, 2024 / 100 % 10 = 0, 2024 / 10 % 10 = 2 and 2024 % 10 =
    // 4.
    const char16_t text[10] = { char16_t(u'0' + d.day() / 10), char16_t(u'0' + d.day() % 10), u'/',
                                char16_t(u'0' + d.month() / 10), char16_t(u'0' + d.month() % 10),
                                u'/', char16_t(u'0' + y / 1000), char16_t(u'0' + y / 100 % 10),
                                char16_t(u'0' + y / 10 % 10), char16_t(u'0' + y % 10) };
    return QString(reinterpret_cast<const QChar *>(text), 10);
}

// A cell without copying it; a column the row lacks reads as no value.
const QVariant &cellOf(const QVector<QVariant> &row, qsizetype column)
{
    // The shared empty value gives the function something to return by reference when the position
    // is -1 or past the end of a short row. The other references point into the table and last as
    // long as its rows do.
    static const QVariant none;
    return column >= 0 && column < row.size() ? row.at(column) : none;
}

bool isBlank(const QVariant &v)
{
    // An empty string counts as no amount, since a text source may deliver a missing number that
    // way. A string of blanks does not, and a money field holding one stops the report.
    return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

QDate dateOf(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    // Texts are read in two shapes. "2024-03-05 10:30" has its dash at index 4 and only its first
    // ten characters are used; "05/03/2024" must be exactly ten long. Anything else gives an
    // invalid date, and the callers decide what that means.
    const QString s = v.toString().trimmed();
    if (s.size() >= 10 && s.at(4) == u'-')
        return QDate::fromString(s.left(10), Qt::ISODate);
    if (s.size() == 10 && s.at(2) == u'/')
        return QDate::fromString(s, u"dd/MM/yyyy"_s);
    return QDate();
}

// How the rows of one report are read: field positions, cell formats, sort keys.
class Layout
{
public:
    // The title is set 4 points larger than the body and the footer 1 point smaller, but never
    // below 6: a 9 point report has a 13 point title and an 8 point footer. addPageFrame() repeats
    // these sizes for the items it adds, so both places must change together.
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

    ReportDocument run();

private:
    // What the placeholders of a text stand for at one spot. It is passed and stored by value, so
    // a text resolved again later sees the same row, count and group value.
    struct Cursor
    {
        int page = 0;
        int pages = -1;             // not known until the body is laid out
        int count = 0;
        int firstRow = -1;          // the row that "{row.X}" reads
        QString value;
    };

    // Throwing leaves the layout at once and no partly built document reaches the caller.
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
    const Metrics &metrics(double pointSize, bool bold);

    // The three inputs are held by reference and must outlive the Layout. Pointers to texts of the
    // definition are also kept until the page count is known.
    const ReportDefinition &m_def;
    const ReportTable &m_table;
    const ReportContext &m_ctx;
    // Members are initialized in the order of their declaration, so the family must stay above the
    // four Metrics that are built from it.
    QString m_family;
    Metrics m_body;
    Metrics m_bold;
    Metrics m_title;
    Metrics m_small;

    // This list and m_columnX run parallel to the definition's columns: the same index speaks of
    // the same column in all three.
    QVector<int> m_columnIndex;     // table column of each report column
    QVector<double> m_columnX;      // left edge of each report column
    QVector<int> m_order;           // rows in print order
    QVector<int> m_pageRows;        // record layout: the row each page shows
    QHash<QString, int> m_fields;   // folded field name -> table column

    ReportDocument m_doc;
    double m_left = 0, m_right = 0, m_top = 0, m_bottom = 0;
    double m_rowHeight = 0, m_bodyTop = 0, m_bodyBottom = 0, m_y = 0;
    int m_page = -1;                // the page items go to

    // A text printed before the page count was known. It names its item by page and index, not by
    // pointer, because the vectors of pages and items move their contents as they grow.
    struct Deferred
    {
        int page;
        qsizetype item;
        const ReportText *text;
        Cursor cursor;
        const Metrics *metrics;
    };
    QVector<Deferred> m_deferred;   // texts that print "{pages}"
    // The Metrics sit behind unique_ptr and are not removed while the Layout lives, so a pointer
    // to one stays good while more sizes are added.
    std::map<std::pair<double, bool>, std::unique_ptr<Metrics>> m_metrics; // record texts
};

int Layout::fieldIndex(const QString &field) const
{
    // The map is filled at the start of check(); before that every field would read as -1.
    return m_fields.value(field.toCaseFolded(), -1);
}

qsizetype Layout::columnPos(const QString &field) const
{
    for (qsizetype i = 0; i < m_def.columns.size(); ++i) {
        if (m_def.columns.at(i).field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Does the validation up front, so that the later steps can use field positions and format names
// without testing them again. It also sets the page edges and column positions.
void Layout::check()
{
    // Should two table columns have names that differ only in case, the later one wins, because
    // insert() replaces the entry.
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
    // A parameter the report does not declare is an error and is not ignored, so a misspelt name
    // cannot quietly print the default value.
    for (auto it = m_ctx.parameters.begin(); it != m_ctx.parameters.end(); ++it) {
        if (!m_def.declaresParameter(it.key()))
            fail(u"o relatório não tem o parâmetro %1."_s.arg(it.key()));
    }

    // paperSize() reads the document's page size and orientation, so run() must copy both into
    // m_doc before it calls check().
    const QSizeF paper = m_doc.paperSize();
    m_left = m_def.margins.left();
    m_right = paper.width() - m_def.margins.right();
    m_top = m_def.margins.top();
    m_bottom = paper.height() - m_def.margins.bottom();
    double width = 0;
    for (const ReportColumn &c : m_def.columns) {
        // A column starts where the ones before it end. With a left margin of 10 and widths 30 and
        // 50, the columns start at 10 and 40, and width ends at 80.
        m_columnX << m_left + width;
        m_columnIndex << fieldIndex(c.field);
        width += c.width;
    }
    // The thousandth of a millimetre absorbs the rounding of added doubles, so columns that fill
    // the width exactly are accepted.
    if (width > m_right - m_left + 0.001)
        fail(u"as colunas somam %1 mm, mais que os %2 mm de largura útil da página."_s
                 .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(width, 'f', 1),
                      QLocale(QLocale::Portuguese, QLocale::Brazil)
                          .toString(m_right - m_left, 'f', 1)));
}

QString Layout::formatCell(const QVariant &v, const QString &format, const QString &field) const
{
    // The three built-in formats are tested first, so a format the caller adds under one of these
    // names is not used for cells.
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
            return dayFirst(d);
        // Text that cannot be read as a date is printed as it stands, so the reader still sees
        // what the data holds.
        return v.isNull() ? QString() : v.toString();
    }
    // The lookup has no fallback here: check() has already refused any column or field format that
    // the context does not have.
    return m_ctx.formats.value(format)(v);
}

QString Layout::formatField(int row, const QString &field) const
{
    // A negative row means there is no row to read, as in the heading of an empty list; its fields
    // print as nothing.
    if (row < 0)
        return QString();
    const QVariant &v = cellOf(m_table.rows.at(row), fieldIndex(field));
    return formatCell(v, m_def.formatFor(field), field);
}

qint64 Layout::centavos(int row, int column, const QString &field) const
{
    // Used for sums and for sorting, where a missing amount counts as 0, while formatCell() prints
    // the same cell as blank.
    const QVariant &v = cellOf(m_table.rows.at(row), column);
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
            // A value set in the context comes first, even an empty one; the default declared in
            // the report is used only when the context has no entry for the name.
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
            // Pages are counted from 0 inside the layout and from 1 on paper.
            out += QString::number(c.page + 1);
            break;
        case Kind::Pages:
            // While the count is unknown the placeholder yields nothing. addResolved() notes such
            // a text so that it can be resolved again with the real number.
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

// Sorts row numbers and leaves the table untouched. The group field becomes the first key, because
// run() finds a group by walking over neighbouring rows with the same value.
void Layout::sortRows()
{
    m_order.resize(m_table.rows.size());
    std::iota(m_order.begin(), m_order.end(), 0);

    QVector<ReportSortKey> keys;
    if (!m_def.group.field.isEmpty()) {
        // Rows of one group must be together; the group's own sort key, when the
        // report gives one, decides the direction.
        ReportSortKey g { m_def.group.field, false };
        for (const ReportSortKey &k : m_def.sort) {
            if (k.field.compare(g.field, Qt::CaseInsensitive) == 0)
                g.descending = k.descending;
        }
        keys << g;
    }
    for (const ReportSortKey &k : m_def.sort) {
        // compare() returns 0 for the group field, which is already the first key and would change
        // nothing here. For a group on "status" and a sort on "data, status desc", the keys become
        // status descending, then data ascending.
        if (m_def.group.field.isEmpty() || k.field.compare(m_def.group.field, Qt::CaseInsensitive))
            keys << k;
    }
    // Without keys the rows print in the order of the table.
    if (keys.isEmpty())
        return;

    // One comparable value per row and key, made once rather than in every comparison.
    struct Key
    {
        enum class Type { Text, Number, Date } type;
        bool descending;
        QVector<TextKey> text;
        QVector<qint64> number;
    };
    QVector<Key> prepared;
    for (const ReportSortKey &k : keys) {
        const int col = fieldIndex(k.field);
        const ReportColumn *shown = m_def.columnFor(k.field);
        const QString format = shown ? shown->format : u"text"_s;
        Key key { Key::Type::Text, k.descending, {}, {} };
        if (format == u"money"_s) {
            key.type = Key::Type::Number;
            for (int r = 0; r < m_table.rows.size(); ++r)
                key.number << centavos(r, col, k.field);
        } else if (format == u"date"_s) {
            key.type = Key::Type::Date;
            for (int r = 0; r < m_table.rows.size(); ++r) {
                const QDate d = dateOf(cellOf(m_table.rows.at(r), col));
                // A missing or unreadable date gets the smallest number, so those rows come first
                // in an ascending sort and last in a descending one.
                key.number << (d.isValid() ? d.toJulianDay() : std::numeric_limits<qint64>::min());
            }
        } else {
            // A sort key is dear to make and a list repeats its texts (a status, a
            // courier): one key for each text.
            QHash<QString, TextKey> made;
            key.text.reserve(m_table.rows.size());
            for (int r = 0; r < m_table.rows.size(); ++r) {
                const QVariant &v = cellOf(m_table.rows.at(r), col);
                const QString text = v.isNull() ? QString() : v.toString();
                // The prepared key is looked up by the exact text, so ten thousand rows with five
                // different statuses build five keys.
                auto it = made.constFind(text);
                if (it == made.cend())
                    it = made.insert(text, TextKey(text));
                key.text << *it;
            }
        }
        prepared << std::move(key);
    }
    // The first key that differs decides. Rows equal in every key return false both ways, and the
    // stable sort then keeps them in table order, for descending keys too.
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

void Layout::newPage()
{
    m_doc.pages.push_back(ReportPage());
    m_page = int(m_doc.pages.size() - 1);
    // m_bodyTop must be set before the first call, since the writing position starts from it.
    m_y = m_bodyTop;
}

void Layout::addText(Band band, const QRectF &r, const QString &text, Qt::Alignment align,
                     const Metrics &m, double pointSize, bool bold, bool shorten)
{
    ReportItem item;
    item.band = band;
    item.rect = r;
    // The text is shortened before its advance is taken, so that the advance belongs to what is
    // printed. Left-aligned items keep their default advance, as they start at the box's edge
    // whatever their width.
    item.text = shorten ? m.fit(text, r.width()) : text;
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
    // The item just added is the last on the page, and its index stays right because items are
    // only ever appended. The texts and metrics pointed to here belong to the definition and to
    // this Layout, and so outlive the list.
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

// Starts a new page when the height does not fit below m_y. With a body from 40 to 270 and a row
// of 5, m_y = 267 would reach 272, so the row goes to the next page at 40. The second test stops
// an oversized band from producing one empty page after another.
void Layout::ensureRoom(double height)
{
    // A band taller than a whole page body still goes on a page of its own.
    if (m_y + height > m_bodyBottom + 0.001 && m_y > m_bodyTop + 0.001)
        newPage();
}

// Left edge of the first column that carries a sum; the right margin when none does.
double Layout::sumsLeft(const ReportTotals &t) const
{
    // Each summed field must have a column in the report, since its position is used directly as
    // an index.
    double x = m_right;
    for (const QString &s : t.sums)
        x = std::min(x, m_columnX.at(columnPos(s)));
    return x;
}

// The text shares the line with the sums when there is room left of them.
bool Layout::totalsTextOwnLine(const ReportTotals &t) const
{
    // With the left margin at 10, a first sum at 35 leaves 25 mm, so the text takes a line of its
    // own; at 90 it leaves 80 mm and both share one line.
    return !t.sums.isEmpty() && !t.text.isEmpty() && sumsLeft(t) - m_left < 30;
}

double Layout::totalsHeight(const ReportTotals &t) const
{
    // Must agree with what addTotals() draws, because the room is reserved and m_y advanced by
    // this figure. With rows of 5 mm it is 6 on one line and 11 on two.
    return m_rowHeight * (totalsTextOwnLine(t) ? 2 : 1) + 1; // the rule above and a little air
}

void Layout::addTotals(Band band, const ReportTotals &t, const QVector<int> &rows, Cursor c)
{
    ensureRoom(totalsHeight(t));
    // The page is taken after ensureRoom(), which may just have opened a new one; taken earlier,
    // "{page}" would print the page before.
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
        // Sums are made in whole centavos, so no rounding error builds up over many rows.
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

// Runs after the body of all pages is laid out, so it gets the final page count and its texts need
// no second pass. It points m_page back at an earlier page, which would misplace any body item
// added afterwards.
void Layout::addPageFrame(int pageIndex, int pages)
{
    m_page = pageIndex;
    Cursor c;
    c.page = pageIndex;
    c.pages = pages;
    // A record layout's page shows its own record; a list's first row heads every page.
    if (m_def.isRecordLayout())
        c.firstRow = m_pageRows.at(pageIndex);
    else
        c.firstRow = m_order.isEmpty() ? -1 : m_order.first();
    const double width = m_right - m_left;
    double y = m_top;
    if (!m_def.title.isEmpty()) {
        addResolved(Band::Title, QRectF(m_left, y, width, m_title.lineHeight()), m_def.title, c,
                    Qt::AlignHCenter | Qt::AlignVCenter, m_title, m_def.fontSize + 4, true);
        // The steps down the page repeat the terms of m_bodyTop in run() and runRecord(). A height
        // changed in one place alone would make the heading overlap the body or drift away from
        // it.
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
        const double fy = m_bottom - m_small.lineHeight();
        // The rule lies 0.5 mm above the footer, while the body ends 1.5 mm above it, which leaves
        // 1 mm between the last row and the rule.
        addRule(Band::Footer, fy - 0.5);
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

ReportDocument Layout::run()
{
    m_doc.fileName = m_def.fileName;
    m_doc.pageSize = m_def.pageSize;
    m_doc.orientation = m_def.orientation;
    m_doc.fontFamily = m_family;
    m_doc.rowCount = int(m_table.rows.size());
    // The order matters: check() fills the field map that sorting needs, and the record path
    // starts from the sorted rows.
    check();
    sortRows();
    if (m_def.isRecordLayout())
        return runRecord();

    m_rowHeight = m_body.lineHeight() * 1.15;
    // Adds up title, header lines, gap and column headers, plus 1 mm between the rule under the
    // column headers and the first row.
    m_bodyTop = m_top + (m_def.title.isEmpty() ? 0 : m_title.lineHeight())
        + m_def.header.size() * m_body.lineHeight() + kGap + m_rowHeight + 1;
    const bool footer = !m_def.footerLeft.isEmpty() || !m_def.footerRight.isEmpty();
    m_bodyBottom = m_bottom - (footer ? m_small.lineHeight() + 1.5 : 0);
    // Three rows are the least a page must hold. This also ensures that a group header and its
    // first row, which are kept together, fit on an empty page.
    if (m_bodyBottom - m_bodyTop < 3 * m_rowHeight)
        fail(u"as margens e o cabeçalho não deixam lugar para as linhas na página."_s);

    // The first page is opened before any row is seen, so a table without rows still prints one
    // page with its headings and totals.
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
            const QVariant &first = cellOf(m_table.rows.at(m_order.at(i)), groupColumn);
            // The group runs to the first row whose value differs. If the sorted rows of a group
            // start at 4 and the value changes at 7, i is 4, end is 7 and the count is 3.
            end = i + 1;
            while (end < m_order.size()
                   && sameText(first, cellOf(m_table.rows.at(m_order.at(end)), groupColumn)))
                ++end;
            gc.firstRow = m_order.at(i);
            gc.count = int(end - i);
            gc.value = formatCell(first, groupFormat, m_def.group.field);
            if (!m_def.group.header.isEmpty()) {
                // Never leave a group header alone at the foot of a page.
                ensureRoom(2 * m_rowHeight);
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
                const QString text = formatCell(cellOf(values, m_columnIndex.at(c)), col.format,
                                                col.field);
                // Empty cells add no item, which keeps long sparse lists small.
                if (text.isEmpty())
                    continue;
                addText(Band::Detail,
                        QRectF(m_columnX.at(c) + kPad, m_y, col.width - 2 * kPad, m_rowHeight),
                        text, a | Qt::AlignVCenter, m_body, m_def.fontSize, false,
                        col.format != u"money"_s);
            }
            m_y += m_rowHeight;
        }
        // The cursor goes by value; addTotals() sets its page again, as the group may have run
        // over several pages since its header.
        if (groupFooter)
            addTotals(Band::GroupFooter, m_def.group.footer,
                      QVector<int>(m_order.begin() + i, m_order.begin() + end), gc);
        i = end;
    }
    if (m_def.hasTotals) {
        Cursor tc;
        tc.count = int(m_order.size());
        // An empty table still prints its totals, with a count of 0 and no row for the fields.
        tc.firstRow = m_order.isEmpty() ? -1 : m_order.first();
        addTotals(Band::Totals, m_def.totals, m_order, tc);
    }

    const int pages = int(m_doc.pages.size());
    // The body is complete and the page count final, so the waiting texts are resolved again and
    // fitted to their boxes. They are group headers and totals texts, both left-aligned, so no
    // advance has to be renewed.
    for (const Deferred &d : m_deferred) {
        Cursor c = d.cursor;
        c.pages = pages;
        ReportItem &item = m_doc.pages[d.page].items[d.item];
        item.text = d.metrics->fit(resolve(*d.text, c), item.rect.width());
    }
    m_deferred.clear();
    for (int p = 0; p < pages; ++p)
        addPageFrame(p, pages);

    Cursor first;
    first.pages = pages;
    first.firstRow = m_order.isEmpty() ? -1 : m_order.first();
    m_doc.title = resolve(m_def.title, first);
    // The document is moved out of the member, which leaves the Layout spent: run() is meant to be
    // called once per object.
    return std::move(m_doc);
}

const Metrics &Layout::metrics(double pointSize, bool bold)
{
    // operator[] creates an empty pointer for a new size and weight, and the Metrics is built on
    // that first use. A record with twenty texts in two fonts builds two.
    auto &m = m_metrics[{ pointSize, bold }];
    if (!m)
        m = std::make_unique<Metrics>(m_family, pointSize, bold);
    return *m;
}

// Breaks a text at blanks into as many lines as it needs to fit the width; a word
// wider than the width goes on over the next lines, so that nothing is lost. Blanks
// inside a line stay as written (an address keeps the two blanks before its district).
QStringList wrapText(const QString &text, double widthMm, const Metrics &m)
{
    QStringList out;
    const QStringList paragraphs = text.split(u'\n');
    for (QString paragraph : paragraphs) {
        if (paragraph.endsWith(u'\r'))
            paragraph.chop(1);
        // A paragraph that fits is kept as written, blanks included. An empty text also ends here
        // and gives one empty line, so the result has at least one line.
        if (m.advanceMm(paragraph) <= widthMm) {
            out << paragraph;
            continue;
        }
        QString line;
        qsizetype i = 0;
        while (i < paragraph.size()) {
            qsizetype wordStart = i;
            while (wordStart < paragraph.size() && paragraph.at(wordStart) == u' ')
                ++wordStart;
            qsizetype wordEnd = wordStart;
            while (wordEnd < paragraph.size() && paragraph.at(wordEnd) != u' ')
                ++wordEnd;
            const QString blanks = paragraph.mid(i, wordStart - i);
            QString word = paragraph.mid(wordStart, wordEnd - wordStart);
            i = wordEnd;
            if (word.isEmpty())
                break; // blanks at the end of a broken paragraph
            // The blanks before a word are measured and kept only while the word stays on the
            // line. When it moves to the next line they are dropped, so a continued line does not
            // begin indented.
            if (m.advanceMm(line + blanks + word) <= widthMm) {
                line += blanks + word;
                continue;
            }
            if (!line.isEmpty()) {
                out << line;
                line.clear();
            }
            while (m.advanceMm(word) > widthMm) {
                // At least one character is taken each time, so the loop moves on even when a
                // single character is wider than the box. In a box four equal characters wide,
                // "abcdefghij kl" gives "abcd", "efgh", "ij" and "kl".
                qsizetype n = 1;
                while (n < word.size()) {
                    qsizetype next = n + 1;
                    // A character outside the basic plane takes two QChars, and cutting between
                    // them would leave two broken halves. The cut is moved past the low half, here
                    // and again after the search.
                    if (next < word.size() && word.at(next - 1).isHighSurrogate())
                        ++next;
                    if (m.advanceMm(word.left(next)) > widthMm)
                        break;
                    n = next;
                }
                if (n < word.size() && word.at(n - 1).isHighSurrogate())
                    ++n;
                out << word.left(n);
                word = word.mid(n);
            }
            // The rest of a broken word becomes the current line, so the words after it can still
            // join it.
            line = word;
        }
        out << line;
    }
    return out;
}

// Where the record's own coordinates go once the texts above have grown: each text
// that needs more lines than the layout keeps for it moves everything that starts
// at or below its kept room down by what it grew, and by what grew above it.
class Growth
{
public:
    void add(double top, double keptBottom, double extra)
    {
        // Texts that use fewer lines than were kept for them are ignored: items below move down
        // but never up.
        if (extra > 0.001)
            m_growers.push_back({ top, keptBottom, extra });
    }

    void settle()
    {
        // Growers are settled from the highest bottom to the lowest. Whatever ends above a
        // grower's top has a smaller bottom, so its shift is final by the time it is needed.
        std::stable_sort(m_growers.begin(), m_growers.end(),
                         [](const Grower &a, const Grower &b) { return a.bottom < b.bottom; });
        for (Grower &g : m_growers) {
            // Shifts add up down the page. If A keeps 0 to 5 and grows by 5, and B keeps 5 to 10
            // and grows by 4, then A's shift is 5 and B's is 5 + 4 = 9, so an item at 12 moves to
            // 21.
            g.shift = shiftAt(g.top) + g.extra;
            g.settled = true;
        }
    }

    // Gives true positions only after settle(); until then no grower counts and y comes back
    // unchanged.
    double map(double y) const { return y + shiftAt(y); }

private:
    struct Grower
    {
        double top, bottom, extra;
        double shift = 0;
        bool settled = false;
    };

    double shiftAt(double y) const
    {
        double shift = 0;
        for (const Grower &g : m_growers) {
            if (g.settled && g.bottom <= y + 0.001)
                shift = std::max(shift, g.shift);
        }
        return shift;
    }

    QVector<Grower> m_growers;
};

bool holdsMoney(const ReportDefinition &def, const ReportText &text)
{
    for (const ReportText::Piece &p : text.pieces) {
        if (p.kind == Kind::Field && def.formatFor(p.text) == u"money"_s)
            return true;
    }
    return false;
}

ReportDocument Layout::runRecord()
{
    // Stopping here guarantees that at least one page exists and that m_order.first() further down
    // has a row to give.
    if (m_order.isEmpty())
        fail(u"não há registro para imprimir."_s);
    m_bodyTop = m_top + (m_def.title.isEmpty() ? 0 : m_title.lineHeight())
        + m_def.header.size() * m_body.lineHeight() + (m_def.header.isEmpty() ? 0 : kGap);
    const bool footer = !m_def.footerLeft.isEmpty() || !m_def.footerRight.isEmpty();
    m_bodyBottom = m_bottom - (footer ? m_small.lineHeight() + 1.5 : 0);
    const double height = m_bodyBottom - m_bodyTop;

    // Everything placed must lie on the page: a record cut at the paper's edge would
    // print without a word.
    const QLocale pt(QLocale::Portuguese, QLocale::Brazil);
    for (const ReportRecordItem &item : m_def.record) {
        double bottom = item.y + item.height;
        if (item.kind == ReportRecordItem::Kind::Text) {
            const double size = item.pointSize > 0 ? item.pointSize : m_def.fontSize;
            // The test uses the lines the layout keeps, not the text's height field: two lines of
            // 4 mm at y = 30 must end by 38. Growth from real data is not an error and is handled
            // by the page breaks below.
            bottom = item.y + item.lines * metrics(size, item.bold).lineHeight();
        }
        if (m_left + item.x + item.width > m_right + 0.001)
            fail(u"um item vai até %1 mm, mais que os %2 mm de largura útil da página."_s.arg(
                pt.toString(item.x + item.width, 'f', 1), pt.toString(m_right - m_left, 'f', 1)));
        if (m_bodyTop + bottom > m_bodyBottom + 0.001)
            fail(u"um item vai até %1 mm, mais que os %2 mm de altura útil da página."_s.arg(
                pt.toString(bottom, 'f', 1), pt.toString(height, 'f', 1)));
    }

    // A record laid out from the top of its first page down, as long as it needs.
    struct Placed
    {
        ReportItem item;
        const ReportText *pageText = nullptr; // a one-line text that prints "{page}" or "{pages}"
    };
    QVector<int> pageRows;                    // the record each page shows
    struct PageText
    {
        int page;
        qsizetype item;
        const ReportText *text;
        int row;
    };
    QVector<PageText> pageTexts;
    for (const int row : std::as_const(m_order)) {
        const int firstPage = int(pageRows.size());
        Cursor c;
        c.page = firstPage;
        // One page for each record is a provisional count, needed to wrap the texts before the
        // real total is known.
        c.pages = int(m_order.size());
        c.firstRow = row;

        struct Wrapped
        {
            QStringList lines;
            const Metrics *metrics = nullptr;
            double size = 0;
        };
        QVector<Wrapped> wrapped(m_def.record.size());
        Growth growth;
        // Two passes are needed: a text late in the definition may stand above items listed before
        // it, so all growth must be known before anything is placed.
        for (qsizetype i = 0; i < m_def.record.size(); ++i) {
            const ReportRecordItem &item = m_def.record.at(i);
            if (item.kind != ReportRecordItem::Kind::Text)
                continue;
            Wrapped &w = wrapped[i];
            w.size = item.pointSize > 0 ? item.pointSize : m_def.fontSize;
            w.metrics = &metrics(w.size, item.bold);
            const QString text = resolve(item.text, c);
            // A shortened or broken amount would read as another amount: a text that
            // holds one stays whole on its line, past its box if its box is too narrow.
            w.lines = holdsMoney(m_def, item.text) ? QStringList { text }
                                                   : wrapText(text, item.width, *w.metrics);
            const double lh = w.metrics->lineHeight();
            // The growth is the number of lines beyond those kept: three lines where one was kept,
            // at 4 mm each, gives 8. A negative figure is dropped by add().
            growth.add(item.y, item.y + item.lines * lh,
                       (w.lines.size() - item.lines) * lh);
        }
        growth.settle();

        QVector<Placed> placed;
        double end = 0;
        for (qsizetype i = 0; i < m_def.record.size(); ++i) {
            const ReportRecordItem &item = m_def.record.at(i);
            if (item.kind != ReportRecordItem::Kind::Text) {
                Placed p;
                p.item.kind = item.kind == ReportRecordItem::Kind::Line ? ReportItem::Kind::Rule
                                                                        : ReportItem::Kind::Box;
                p.item.band = Band::Record;
                const double top = growth.map(item.y);
                // Both ends are mapped separately, so a frame stretches around a text that grew
                // inside it. A box from 0 to 40 around a text kept at 10 to 14 that grows by 8
                // ends at 48, and a horizontal rule just moves.
                const double bottom = growth.map(item.y + item.height);
                p.item.rect = QRectF(m_left + item.x, top, item.width, bottom - top);
                end = std::max(end, bottom);
                placed << p;
                continue;
            }
            const Wrapped &w = wrapped.at(i);
            const double lh = w.metrics->lineHeight();
            const Qt::Alignment align = item.align == ReportColumn::Align::Right
                ? Qt::AlignRight
                : (item.align == ReportColumn::Align::Center ? Qt::AlignHCenter : Qt::AlignLeft);
            const double top = growth.map(item.y);
            // The real page numbers are written later into a single item, so this applies to a
            // text that stayed on one line.
            const bool pageNumbers = w.lines.size() == 1
                && (item.text.uses(Kind::Page) || item.text.uses(Kind::Pages));
            for (qsizetype k = 0; k < w.lines.size(); ++k) {
                Placed p;
                p.item.band = Band::Record;
                p.item.rect = QRectF(m_left + item.x, top + k * lh, item.width, lh);
                p.item.text = w.lines.at(k);
                p.item.align = align | Qt::AlignVCenter;
                p.item.advance = w.metrics->advanceMm(p.item.text);
                p.item.bold = item.bold;
                p.item.pointSize = w.size;
                p.pageText = pageNumbers ? &item.text : nullptr;
                end = std::max(end, top + (k + 1) * lh);
                placed << p;
            }
        }

        // Onto as many pages as it takes: a page ends above the first line of text
        // that would cross its foot, and a box or a rule across that end goes on, on
        // the next page.
        double start = 0;
        double lead = 0; // a continued page opens a little above its first line
        for (;;) {
            // start is where this page begins in the record's own coordinates. With a height of
            // 250 and a record of 400, page one covers 0 to 250; if it is cut at 248, page two
            // covers 248 to 496 with a lead of 2 and is the last.
            double pageEnd = start + height - lead;
            const bool last = end <= pageEnd + 0.001;
            if (!last) {
                // Raising the end for one text may make another cross it, so the search repeats
                // until nothing moves. With an end of 250, a line at 248 to 252 raises it to 248,
                // and then one at 246 to 249.5 raises it to 246. Since only tops below start
                // count, every page makes progress.
                for (bool moved = true; moved;) {
                    moved = false;
                    for (const Placed &p : std::as_const(placed)) {
                        const QRectF &r = p.item.rect;
                        if (p.item.kind == ReportItem::Kind::Text && r.top() > start + 0.001
                            && r.top() < pageEnd - 0.001 && r.bottom() > pageEnd + 0.001) {
                            pageEnd = r.top();
                            moved = true;
                        }
                    }
                }
            }
            newPage();
            pageRows << row;
            // Converts record coordinates to the page: with start 248 and a lead of 2, the line at
            // 248 lands 2 mm below the body's top.
            const double offset = m_bodyTop + lead - start;
            for (const Placed &p : std::as_const(placed)) {
                const QRectF &r = p.item.rect;
                ReportItem out = p.item;
                if (p.item.kind == ReportItem::Kind::Text) {
                    // The range includes its start and excludes its end, so a line of text lands
                    // on exactly one page.
                    if (r.top() < start - 0.001 || r.top() >= pageEnd - 0.001)
                        continue;
                } else if (r.height() < 0.001) {
                    // A rule at a page's end begins the next page, unless none follows.
                    if (r.top() < start - 0.001
                        || (last ? r.top() > pageEnd + 0.001 : r.top() >= pageEnd - 0.001))
                        continue;
                } else {
                    // A box is cut to the part this page shows. A box from 100 to 300 with a break
                    // at 248 prints 100 to 248 here and 246 to 300 on the next page, where the
                    // lead lets its sides begin at the very top of the body.
                    const double top = std::max(r.top(), start - lead);
                    const double bottom = std::min(r.bottom(), pageEnd);
                    if (bottom - top < 0.001)
                        continue;
                    out.rect = QRectF(r.left(), top, r.width(), bottom - top);
                }
                out.rect.translate(0, offset);
                m_doc.pages[m_page].items.push_back(std::move(out));
                if (p.pageText)
                    pageTexts.push_back(
                        { m_page, m_doc.pages[m_page].items.size() - 1, p.pageText, row });
            }
            if (last)
                break;
            start = pageEnd;
            lead = kGap;
        }
    }

    // The total covers the pages of all records together, and "{page}" counts through them without
    // starting again at each record.
    const int pages = int(m_doc.pages.size());
    for (const PageText &t : std::as_const(pageTexts)) {
        Cursor c;
        c.page = t.page;
        c.pages = pages;
        c.firstRow = t.row;
        ReportItem &item = m_doc.pages[t.page].items[t.item];
        item.text = resolve(*t.text, c);
        // The new number may be wider or narrower than the provisional one, so the advance is
        // measured again in the item's own font.
        item.advance = metrics(item.pointSize, item.bold).advanceMm(item.text);
    }
    // addPageFrame() reads the record of each page from this member, so it must be filled before
    // the loop below.
    m_pageRows = pageRows;
    for (int p = 0; p < pages; ++p)
        addPageFrame(p, pages);
    Cursor first;
    first.pages = pages;
    first.firstRow = m_order.first();
    m_doc.title = resolve(m_def.title, first);
    return std::move(m_doc);
}

} // namespace

ReportDocument layOutReport(const ReportDefinition &definition, const ReportTable &table,
                            const ReportContext &context)
{
    // The Layout lives only for this call, so the references it keeps to the three arguments
    // cannot outlast them. A ReportError passes straight through to the caller.
    return Layout(definition, table, context).run();
}

} // namespace velonix
