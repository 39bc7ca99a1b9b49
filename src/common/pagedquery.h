#pragma once

#include "database.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>
#include <QTableView>

#include <functional>
#include <map>

namespace velonix {

struct SortKey
{
    QString expression;
    bool descending = false;
};

// A grid's query, read a page at a time so that a list of a million rows costs what
// its screen shows: the rows of `from` (the table and its conditions, the text after
// FROM, with bound values in `params`) in `order`, whose terms together tell every
// row apart (end it with the row identity: ID or rowid).
struct PagedQuery
{
    QString fileName; // the data file by its system name ("CA.MDB")
    QString password;
    QStringList columns; // result columns: expressions, each may be "expr AS name"
    QString from;        // "cada WHERE A1 BETWEEN :d1 AND :d2"
    Params params;
    QVector<SortKey> order;
};

// The rows of a PagedQuery for a view. Each page is read by its own finished statement
// (no statement stays open between events: in rollback-journal mode a half-read one
// would block every desk's writes); pages are read when a view asks for their rows.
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

    // Replaces the query: counts its rows and reads the first page. Throws DbError,
    // and the model then keeps what it showed.
    void setQuery(const PagedQuery &query);
    // The same query read anew (other desks' rows included).
    void refresh();
    // Shows nothing (no query).
    void clear();
    const PagedQuery &query() const { return m_query; }

    int totalRows() const { return m_total; }
    // A row's stored value (its page read when needed); invalid out of range or when
    // the read failed.
    QVariant value(int row, int column) const;
    QString text(int row, int column) const;
    // The first row whose column holds exactly this value, among the rows read so far
    // and the pages after them; -1 when none.
    int findRow(int column, const QVariant &value) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Background of every second row (as StripeGridRows paints a grid); none when invalid.
    void setStripeColour(const QColor &colour);

signals:
    // A page read while drawing failed: its cells stay empty. The window shows it.
    void readFailed(const QString &message) const;

private:
    const QVector<QVariantList> *page(int index) const;
    QString orderClause() const;

    PagedQuery m_query;
    QStringList m_headers;
    std::function<QString(int, const QVariant &)> m_formatter;
    QColor m_stripe;
    int m_total = 0;
    mutable std::map<int, QVector<QVariantList>> m_pages;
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
