#pragma once

#include <QByteArray>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <QVector>

#include <stdexcept>

namespace velonix {

// A report that cannot be printed: its file is missing or malformed, or it names a
// field, parameter or format that is not there. The text is for the user, in
// Portuguese, and names the report file; nothing has been printed.
class ReportError : public std::runtime_error
{
public:
    explicit ReportError(const QString &text);
    const QString &userText() const { return m_text; }

private:
    QString m_text;
};

// A text with placeholders, split once when the report is read so that a misspelt
// name is found before anything prints. "{nome}" is a parameter, "{row.DI}" a field
// of the first row (of the report, or of the group in group bands), and "{page}",
// "{pages}", "{date}", "{time}", "{count}", "{value}" are filled by the layout.
// "{{" and "}}" stand for plain braces.
struct ReportText
{
    struct Piece
    {
        enum class Kind { Literal, Parameter, Field, Page, Pages, Date, Time, Count, Value };
        Kind kind = Kind::Literal;
        QString text; // the literal, or the parameter / field name
    };
    QVector<Piece> pieces;

    bool isEmpty() const { return pieces.isEmpty(); }
    bool uses(Piece::Kind kind) const;
};

struct ReportColumn
{
    enum class Align { Left, Center, Right };
    QString caption;
    QString field;
    double width = 0;        // millimetres
    Align align = Align::Left;
    QString format;          // "text", "money", "date" or a format the caller adds
};

// One thing a record layout places on its page. Positions are millimetres from the
// top-left corner of the printing area (inside the margins, below the title and the
// header lines).
struct ReportRecordItem
{
    enum class Kind { Text, Line, Box };
    Kind kind = Kind::Text;
    ReportText text;         // Text: placeholders read the record's row
    double x = 0, y = 0;     // Text, Box: top-left; Line: first end
    double width = 0;        // Text: its box; Box: size; Line: second end is (width, height)
    double height = 0;
    ReportColumn::Align align = ReportColumn::Align::Left;
    bool bold = false;
    double pointSize = 0;    // 0: the report's font size
    int lines = 1;           // Text: the lines the layout keeps for it (it takes more if need be)
};

struct ReportSortKey
{
    QString field;
    bool descending = false;
};

struct ReportTotals
{
    ReportText text;         // "{count}" is the number of rows
    QStringList sums;        // money fields summed, each printed under its column
};

struct ReportGroup
{
    QString field;           // empty: no grouping
    ReportText header;       // "{value}" is the group's value
    ReportTotals footer;     // optional: printed after each group
};

// One report file, as read. Widths and margins are millimetres.
struct ReportDefinition
{
    QString fileName;        // as named to the user ("rela1.rpt")
    ReportText title;
    QString table;           // the table of a data file the report reads
    QPageSize pageSize { QPageSize::A4 };
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins { 10, 10, 10, 10 };
    QString fontFamily;
    double fontSize = 9;
    QVector<std::pair<QString, QString>> parameters; // declared names and their defaults
    QVector<ReportText> header;
    QVector<ReportColumn> columns;
    // A record layout instead of columns: each row of the data is one page (an order
    // sheet, a receipt) with its texts, lines and boxes placed on it.
    QVector<ReportRecordItem> record;
    QVector<std::pair<QString, QString>> fieldFormats; // record layout: field -> format
    QVector<ReportSortKey> sort;
    ReportGroup group;
    ReportTotals totals;
    bool hasTotals = false;
    ReportText footerLeft;
    ReportText footerRight;

    // Reads a report file. Throws ReportError naming the file when it is missing or
    // is not a report this program understands.
    static ReportDefinition load(const QString &path);
    static ReportDefinition parse(const QByteArray &text, const QString &fileName);

    // Every field the report reads from its rows (columns, sort, group, sums and
    // "{row.X}" placeholders), each once, in the spelling of the report file.
    QStringList fields() const;
    // The column that shows a field (matched ignoring case), or nullptr.
    const ReportColumn *columnFor(const QString &field) const;
    // The format a field prints with: its column's, the record layout's, else "text".
    QString formatFor(const QString &field) const;
    bool isRecordLayout() const { return !record.isEmpty(); }
    bool declaresParameter(const QString &name) const;
};

} // namespace velonix
