#pragma once

#include "database.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QStringList>
#include <QTableView>
#include <QTimer>

#include <functional>
#include <map>
#include <vector>

namespace velonix {

struct SortKey
{
    QString expression;
    bool descending = false;
};

// A grid's query, read a page at a time so that a list of a million rows costs what
// its screen shows: the rows of `from` (the table and its conditions, the text after
// FROM, with bound values in `params`; no GROUP BY, ORDER BY or LIMIT of its own) in
// `order`, whose terms together tell every row apart (end it with the row identity: ID
// or rowid) and are never Null. Pages are found by their sort key (keyset paging), so
// an index on the order's terms serves every page, the last one as well as the first.
struct PagedQuery
{
    QString fileName; // the data file by its system name ("CA.MDB")
    QString password;
    QStringList columns; // result columns: expressions, each may be "expr AS name"
    QString from;        // "cada WHERE A1 BETWEEN :d1 AND :d2"
    Params params;
    QVector<SortKey> order;
};

// The parts of a query text "SELECT <columns> FROM <from> [ORDER BY <terms>]", split
// at its own keywords (not inside brackets or quotes); false when it has no FROM.
struct QueryParts
{
    QStringList columns;
    QString from;
    QVector<SortKey> order;
};
bool splitQuery(const QString &sql, QueryParts *parts);

// The rows of a PagedQuery for a view. Each page is read by its own finished statement
// (no statement stays open between events: in rollback-journal mode a half-read one
// would block every desk's writes); pages are read when a view asks for their rows,
// and only a few are kept. The rows are counted a slice at a time while the program is
// idle, noting where each page begins: rowCount() grows to the total within moments,
// the view's scroll bar with it, and a view that reaches the end fetches the rest.
// A slice either counts or tells the views of the rows counted, and no counting follows
// until the views have laid out and painted what they heard: their work never adds to
// a slice of counting, so that a key pressed meanwhile waits at most one slice.
class PagedModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int pageSize = 200;

    explicit PagedModel(QObject *parent = nullptr);

    // Column captions, one per result column.
    void setHeaders(const QStringList &captions);
    // The text a cell shows for its stored value (money in centavos as "1.234,50", ISO
    // dates as dd/mm/yyyy); without one the stored text as it is.
    void setFormatter(std::function<QString(int column, const QVariant &value)> formatter);

    // Replaces the query: reads the first page and starts counting. Throws DbError,
    // and the model then keeps what it showed. Nothing of the old query is read further.
    // A caller that has just counted the query's rows itself (a list whose caption shows
    // its count) passes that count as `knownRows`: the model takes it as its total
    // instead of counting again, and reads a page past the first from the nearer end.
    void setQuery(const PagedQuery &query, int knownRows = -1);
    // The same query read anew (other desks' rows included).
    void refresh();
    // A list that shows no count of its own is not counted while idle: its rows grow a
    // page at a time as its view reaches the end (as the old engine's record count did
    // before a move to the last row).
    void setCountsWhileIdle(bool counts) { m_countsWhileIdle = counts; }
    // The time one idle slice of counting may take; each slice counts a page at least,
    // so 0 counts a page a slice (each ended as a slice running out of time would be).
    void setSliceMilliseconds(int milliseconds) { m_sliceMilliseconds = milliseconds; }
    // Shows nothing (no query).
    void clear();
    const PagedQuery &query() const { return m_query; }

    // Every row of the query: finishes the count first when it is still going on.
    int totalRows() const;
    // Finishes the count now (Ctrl+End in a grid over this model).
    Q_INVOKABLE void fetchAll();
    // The count is complete: rowCount() is the total.
    bool counted() const { return m_complete && m_finishedTold; }
    // A row's stored value (its page read when needed); invalid out of range or when
    // the read failed.
    QVariant value(int row, int column) const;
    QString text(int row, int column) const;
    // The first row whose column holds exactly this value, among the rows read so far
    // and the pages after them; -1 when none.
    int findRow(int column, const QVariant &value) const;

    // The rows counted so far (all of them once counted()).
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Background of every second row (as StripeGridRows paints a grid); none when invalid.
    void setStripeColour(const QColor &colour);
    // Columns whose cells stand at the right (amounts); the others at the left.
    void setRightAligned(const QList<int> &columns) { m_rightAligned = columns; }

signals:
    // A page read while drawing failed: its cells stay empty. The window shows it.
    void readFailed(const QString &message) const;
    // The count is complete.
    void countFinished(int total);

private:
    // Where a page begins: the first row whose sort key is at least `key`, after
    // `skip` rows holding that very key.
    struct PageStart
    {
        QVariantList key;
        int skip = 0;
    };
    struct Statements
    {
        QString select; // "SELECT <columns>, <sort terms> FROM <table>"
        QString where; // the query's own condition, empty for none
        QString order; // " ORDER BY ..."
        QString fromStart; // the condition "at or after a page start"
        QString reverseOrder; // the order backwards, for the pages read from the end
        QString count; // "SELECT count(*) FROM ..."
    };

    const QVector<QVariantList> *page(int index) const;
    // The rows of the page beginning at `start` (the first page for none). Throws DbError.
    QVector<QVariantList> readPage(const PageStart *start) const;
    QVector<QVariantList> readPageAround(int index) const;
    QVector<QVariantList> readRows(const QString &sql, const Params &params) const;
    QString pageSql(bool fromStart) const;
    Params pageParams(const PageStart *start, int limit, int offset) const;
    // Counts on from the last known page start; at most `rows` rows, and no page past
    // the first that ends after `deadline`. False when failed.
    bool countSome(int rows, QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever));
    void countInSlices();
    void finishCount();
    void publishCount();
    // Counted rows or the end of the count the views have not heard of yet.
    bool unpublished() const { return m_counting > m_total || (m_complete && !m_finishedTold); }

    PagedQuery m_query;
    Statements m_sql;
    QStringList m_headers;
    std::function<QString(int, const QVariant &)> m_formatter;
    QColor m_stripe;
    QList<int> m_rightAligned;
    int m_total = 0; // rows the views know of
    int m_counting = 0; // rows counted
    bool m_complete = true; // the total is known
    bool m_startsComplete = true; // every page's start is known
    bool m_finishedTold = false;
    bool m_publishing = false;
    bool m_countsWhileIdle = true;
    int m_sliceMilliseconds;
    int m_settling = 0; // idle rounds still left to the views' relayout and repaint
    int m_busySkipped = 0; // busy rounds in a row given no slice
    QElapsedTimer m_sinceSlice; // since the last slice ended
    // starts[p] begins page p + 1; page 0 begins at the first row.
    std::vector<PageStart> m_starts;
    mutable std::map<int, QVector<QVariantList>> m_pages;
    QTimer *m_counter;
    QElapsedTimer m_sincePublished; // since the views last heard of the count
};

// A read-only grid over a PagedModel: whole rows selected, a double-click or Enter on
// a row raises rowActivated.
class PagedGrid : public QTableView
{
    Q_OBJECT

public:
    explicit PagedGrid(QWidget *parent = nullptr);
    PagedModel *pagedModel() const { return m_model; }

    int currentRow() const;
    void setCurrentRow(int row);

signals:
    void rowActivated(int row);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    PagedModel *m_model;
};

} // namespace velonix
