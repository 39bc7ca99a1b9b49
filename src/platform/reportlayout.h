#pragma once

#include "centavos.h"
#include "reportdefinition.h"

#include <QDateTime>
#include <QHash>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>

namespace velonix {

// The rows a report prints: column names and values, as read from a data file or
// handed over by a window. Money fields hold integer centavos (qint64); dates a
// QDate, ISO text (yyyy-mm-dd) or day-first text; everything else prints as text.
struct ReportTable
{
    QString source;          // what the rows come from, for messages ("M1.Mdb")
    QStringList columns;
    QVector<QVector<QVariant>> rows;
};

// What a report is laid out with besides its rows.
struct ReportContext
{
    // Parameters by name (ignoring case); a parameter not given takes the default
    // the report file declares. Values are printed as they are, never interpreted.
    QHash<QString, QString> parameters;
    QDateTime printedAt = QDateTime::currentDateTime();
    // Cell formats a caller adds to "text", "money" and "date", by name.
    QHash<QString, std::function<QString(const QVariant &)>> formats;

    void setParameter(const QString &name, const QString &value);
};

// One thing on a page: a run of text in a box; a rule from the top-left to the
// bottom-right corner of its box (a horizontal rule has no height, a vertical one no
// width); or the outline of a box. Positions are millimetres from the top-left corner
// of the paper.
struct ReportItem
{
    enum class Kind { Text, Rule, Box };
    enum class Band { Title, Header, ColumnHeader, Detail, GroupHeader, GroupFooter, Totals, Footer,
                      Record };
    Kind kind = Kind::Text;
    Band band = Band::Detail;
    QRectF rect;
    QString text;
    Qt::Alignment align = Qt::AlignLeft;
    double advance = 0;      // the text's width in mm (right and centred text; every record text)
    bool bold = false;
    double pointSize = 9;
};

struct ReportPage
{
    QVector<ReportItem> items;

    // The page as lines of text, top to bottom: the texts of the items that share
    // a line, left to right, joined by " | ". Rules are left out.
    QStringList lines() const;
    // Texts of one band, in the order laid out.
    QStringList texts(ReportItem::Band band) const;
};

// A report laid out: pages of positioned text and rules, ready to be painted.
struct ReportDocument
{
    QString title;           // the report's title as printed (the PDF's title too)
    QString fileName;        // the report file
    QPageSize pageSize { QPageSize::A4 };
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QString fontFamily;
    QVector<ReportPage> pages;
    int rowCount = 0;

    QSizeF paperSize() const; // millimetres, in the report's orientation
};

// Sorts, groups and totals the rows and lays them out as pages; a record layout puts
// each row on a page of its own (none for no row: that is an error of the caller). Text sorts in
// Portuguese dictionary order ignoring letter case, and groups gather text that is
// equal ignoring case, as the data layer compares text. Throws ReportError
// when the report names a field the rows lack, a format that does not exist, or a
// money value that is not in centavos, and when its columns do not fit the page.
ReportDocument layOutReport(const ReportDefinition &definition, const ReportTable &table,
                            const ReportContext &context = ReportContext());


// True for a value a money column may hold: an integer of any width, read as centavos.
bool isCentavos(const QVariant &value);

} // namespace velonix
