#include "pagedquery.h"

#include "flexgrid.h"

#include <QElapsedTimer>
#include <QHeaderView>
#include <QRegularExpression>
#include <QKeyEvent>

using namespace Qt::StringLiterals;

namespace velonix {

namespace {

// Pages kept in memory; the rest are read again when scrolled back to.
constexpr std::size_t keptPages = 16;
// Rows one counting statement reads at most: the engine plans a statement with a small
// limit by the index of its order, where a larger one may sort every matching row
// first. While idle, the count runs for a slice of time, so that typing and scrolling
// go on while a long list is counted: the slice ends at the first page end past its
// time, with a few milliseconds to spare for a statement's first row and a loaded
// machine. The views hear of the rows counted at most this often (each time costs them
// a relayout and a repaint), and of the end of the count in the slice after it.
constexpr int countedPerStatement = 5 * PagedModel::pageSize;
constexpr int sliceMilliseconds = 6;
constexpr qint64 publishMilliseconds = 50;
// Rounds of the event loop left to the views after they hear of rows: a view lays its
// rows out at a timer of its own and paints them at the round after, each then a round
// without counting.
constexpr int settlingRounds = 2;
// A round in which other work (a key, a paint) has taken this long since the last slice
// gets no slice of counting on top; a few such rounds in a row, and it counts all the
// same, so that a window that is always busy still gets its list counted.
constexpr qint64 busyNanoseconds = 1000000;
constexpr int busyRoundsSkipped = 4;

// The underscore counts as part of a word, so that a column such as from_date is not taken for the
// keyword FROM.
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// Positions of a keyword ("FROM", "ORDER BY") where it stands outside brackets,
// quotes and comments, as a whole word.
QVector<qsizetype> keywordsAt(const QString &sql, const QString &keyword)
{
    QVector<qsizetype> found;
    const QStringList words = keyword.split(u' ');
    int depth = 0;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        // Jumps to the closing mark. A doubled quote needs no case of its own: 'it''s' is passed
        // over as two strings side by side. An unclosed one ends the search with what was found so
        // far.
        if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            const QChar close = c == u'[' ? u']' : c;
            i = sql.indexOf(close, i + 1);
            if (i < 0)
                break;
            continue;
        }
        if (c == u'(') {
            ++depth;
            continue;
        }
        if (c == u')') {
            --depth;
            continue;
        }
        if (depth != 0 || (i > 0 && isWordChar(sql.at(i - 1))))
            continue;
        qsizetype at = i;
        bool matches = true;
        for (const QString &word : words) {
            // Any run of blanks or line breaks may stand between the words of a keyword; before
            // the first word none is skipped, so that the position noted is that of the keyword
            // itself.
            while (at < sql.size() && sql.at(at).isSpace() && at != i)
                ++at;
            if (QStringView(sql).mid(at, word.size()).compare(word, Qt::CaseInsensitive) != 0
                || (at + word.size() < sql.size() && isWordChar(sql.at(at + word.size())))) {
                matches = false;
                break;
            }
            at += word.size();
        }
        if (matches)
            found << i;
    }
    return found;
}

// The comma-separated items of a list, split at its own commas only.
QStringList splitItems(const QString &list)
{
    // "a, ifnull(b, 0), 'x,y'" gives three items: the comma inside the parentheses is at depth 1
    // and the quoted one is jumped over. Empty items are dropped, so an empty list gives no items
    // rather than one blank one.
    QStringList items;
    int depth = 0;
    qsizetype from = 0;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QChar c = list.at(i);
        if (c == u'\'' || c == u'"') {
            i = list.indexOf(c, i + 1);
            if (i < 0)
                break;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (c == u',' && depth == 0) {
            items << list.mid(from, i - from).trimmed();
            from = i + 1;
        }
    }
    items << list.mid(from).trimmed();
    items.removeAll(QString());
    return items;
}

} // namespace

// "SELECT a, b FROM t WHERE a > 1 ORDER BY b DESC" gives the columns a and b, the from part "t
// WHERE a > 1" and one descending key b. A FROM inside a parenthesised subquery is passed over.
// When it returns false, parts is left as it was.
bool splitQuery(const QString &sql, QueryParts *parts)
{
    const QString text = sql.trimmed();
    const auto froms = keywordsAt(text, u"FROM"_s);
    if (froms.isEmpty() || !text.startsWith(u"SELECT"_s, Qt::CaseInsensitive))
        return false;
    parts->columns = splitItems(text.mid(6, froms.first() - 6));
    QString rest = text.mid(froms.first() + 4);
    parts->order.clear();
    const auto orders = keywordsAt(rest, u"ORDER BY"_s);
    if (!orders.isEmpty()) {
        // Sections 0 and 1 are the words ORDER and BY, whatever blanks separate them; the sort
        // terms are all that follows.
        const QString terms = rest.mid(orders.last()).section(QRegularExpression(u"\\s+"_s), 2);
        for (QString term : splitItems(terms)) {
            SortKey key;
            if (term.endsWith(u" DESC"_s, Qt::CaseInsensitive)) {
                key.descending = true;
                term.chop(5);
            } else if (term.endsWith(u" ASC"_s, Qt::CaseInsensitive)) {
                term.chop(4);
            }
            key.expression = term.trimmed();
            parts->order << key;
        }
        rest = rest.left(orders.last());
    }
    parts->from = rest.trimmed();
    return true;
}

PagedModel::PagedModel(QObject *parent)
    : QAbstractTableModel(parent)
    , m_sliceMilliseconds(sliceMilliseconds)
    , m_counter(new QTimer(this))
{
    m_counter->setSingleShot(true);
    m_counter->setInterval(0);
    connect(m_counter, &QTimer::timeout, this, &PagedModel::countInSlices);
}

// Captions are kept apart from the query: a new query or clear() leaves them in place, and columns
// past the last caption have none.
void PagedModel::setHeaders(const QStringList &captions)
{
    m_headers = captions;
    emit headerDataChanged(Qt::Horizontal, 0, qMax(0, columnCount() - 1));
}

void PagedModel::setFormatter(std::function<QString(int, const QVariant &)> formatter)
{
    m_formatter = std::move(formatter);
}

void PagedModel::setStripeColour(const QColor &colour)
{
    m_stripe = colour;
}

QString PagedModel::pageSql(bool fromStart) const
{
    QString sql = m_sql.select;
    if (fromStart) {
        // The page start first: the engine then seeks the index to it rather than
        // walking from the query's own lower bound.
        sql += u" WHERE ("_s + m_sql.fromStart + u')';
        if (!m_sql.where.isEmpty())
            sql += u" AND ("_s + m_sql.where + u')';
    } else if (!m_sql.where.isEmpty()) {
        sql += u" WHERE "_s + m_sql.where;
    }
    // Limit and offset are bound as parameters, so every caller of this text must supply both
    // through pageParams().
    return sql + m_sql.order + u" LIMIT :vx_limit OFFSET :vx_offset"_s;
}

// Adds the model's own values to the query's: :vx_k0, :vx_k1 and so on for the key of a page
// start, in the order of the sort terms, then the limit and offset. The query's parameters must
// not use these names.
Params PagedModel::pageParams(const PageStart *start, int limit, int offset) const
{
    Params params = m_query.params;
    if (start) {
        for (qsizetype i = 0; i < start->key.size(); ++i)
            params.append({ u":vx_k%1"_s.arg(i), start->key.at(i) });
    }
    params.append({ u":vx_limit"_s, limit });
    params.append({ u":vx_offset"_s, offset });
    return params;
}

void PagedModel::setQuery(const PagedQuery &query, int knownRows)
{
    Statements sql;
    QStringList terms;
    QStringList keys;
    bool sameDirection = true;
    for (qsizetype i = 0; i < query.order.size(); ++i) {
        const SortKey &key = query.order.at(i);
        terms << key.expression + (key.descending ? u" DESC"_s : u" ASC"_s);
        keys << u":vx_k%1"_s.arg(i);
        sameDirection = sameDirection && key.descending == query.order.first().descending;
    }
    QString table = query.from;
    const auto wheres = keywordsAt(query.from, u"WHERE"_s);
    if (!wheres.isEmpty()) {
        table = query.from.left(wheres.first()).trimmed();
        sql.where = query.from.mid(wheres.first() + 5).trimmed();
    }
    QStringList selected = query.columns;
    for (const SortKey &key : query.order)
        selected << key.expression;
    sql.select = u"SELECT %1 FROM %2"_s.arg(selected.join(u", "_s), table);
    sql.order = terms.isEmpty() ? QString() : u" ORDER BY "_s + terms.join(u", "_s);
    QStringList reversed;
    for (const SortKey &key : query.order)
        reversed << key.expression + (key.descending ? u" ASC"_s : u" DESC"_s);
    sql.reverseOrder = reversed.isEmpty() ? QString() : u" ORDER BY "_s + reversed.join(u", "_s);
    sql.count = u"SELECT count(*) FROM "_s + table
        + (sql.where.isEmpty() ? QString() : u" WHERE "_s + sql.where);
    if (query.order.isEmpty()) {
        sql.fromStart = u"1"_s;
    } else if (sameDirection) {
        QStringList expressions;
        for (const SortKey &key : query.order)
            expressions << key.expression;
        const QString op = query.order.first().descending ? u"<="_s : u">="_s;
        sql.fromStart = expressions.size() == 1
            ? u"%1 %2 %3"_s.arg(expressions.first(), op, keys.first())
            : u"(%1) %2 (%3)"_s.arg(expressions.join(u", "_s), op, keys.join(u", "_s));
    } else {
        // Mixed directions: (a > :a) OR (a = :a AND b < :b) OR ... OR (all equal).
        QStringList alternatives;
        QStringList equal;
        for (qsizetype i = 0; i < query.order.size(); ++i) {
            const SortKey &key = query.order.at(i);
            alternatives << (equal + QStringList { u"%1 %2 %3"_s.arg(
                                 key.expression, key.descending ? u"<"_s : u">"_s, keys.at(i)) })
                                .join(u" AND "_s);
            equal << u"%1 = %2"_s.arg(key.expression, keys.at(i));
        }
        alternatives << equal.join(u" AND "_s);
        sql.fromStart = u"("_s + alternatives.join(u") OR ("_s) + u')';
    }

    const PagedQuery previous = m_query;
    const Statements previousSql = m_sql;
    m_query = query;
    m_sql = sql;
    QVector<QVariantList> first;
    try {
        first = readPage(nullptr);
    } catch (...) {
        m_query = previous;
        m_sql = previousSql;
        throw;
    }
    m_publishing = true;
    m_finishedTold = false;
    beginResetModel();
    m_starts.clear();
    m_pages.clear();
    m_total = int(first.size());
    m_complete = first.size() < pageSize;
    m_startsComplete = m_complete;
    if (!m_complete && knownRows >= 0) {
        // Short of the page starts, which are then never walked: a page past the first
        // is read on from the top or back from the end.
        m_total = std::max(knownRows, m_total);
        m_complete = true;
    }
    m_counting = m_total;
    if (!first.isEmpty())
        m_pages.emplace(0, std::move(first));
    endResetModel();
    m_publishing = false;
    m_sincePublished.start();
    // The first page is painted before anything is counted.
    m_settling = settlingRounds;
    if (m_complete) {
        m_counter->stop();
        m_finishedTold = true;
        emit countFinished(m_total);
    } else if (m_countsWhileIdle) {
        m_counter->start();
    } else {
        m_counter->stop();
    }
}

// Reads the current query again, dropping the pages held and the page starts. If that throws, the
// rows shown before stay.
void PagedModel::refresh()
{
    setQuery(m_query);
}

void PagedModel::clear()
{
    m_counter->stop();
    m_publishing = true;
    beginResetModel();
    m_query = PagedQuery();
    m_sql = Statements();
    m_total = 0;
    m_counting = 0;
    m_complete = true;
    m_startsComplete = true;
    m_finishedTold = true;
    m_starts.clear();
    m_pages.clear();
    endResetModel();
    m_publishing = false;
}

bool PagedModel::countSome(int rows, QDeadlineTimer deadline)
{
    // Walks the sort key from the last page start known, noting where each later page
    // begins; only the sort terms are read.
    const qsizetype keyColumns = m_query.order.size();
    const int firstKeyColumn = int(m_query.columns.size());
    const PageStart *start = m_starts.empty() ? nullptr : &m_starts.back();
    const int base = int(m_starts.size()) * pageSize;
    const PageStart begin = start ? *start : PageStart();
    std::vector<PageStart> found;
    std::string key;
    std::string previous;
    int run = 0; // rows so far holding the current key
    bool runFromBegin = start != nullptr;
    int stepped = 0;
    bool stopped = false; // at a page end, out of time
    try {
        Database db(m_query.fileName, m_query.password);
        db.forEachRow(pageSql(start != nullptr), pageParams(start, rows, begin.skip),
                      [&](const RowReader &row) {
                          key.clear();
                          for (int c = 0; c < keyColumns; ++c)
                              row.appendKey(key, firstKeyColumn + c);
                          if (stepped > 0 && key == previous) {
                              ++run;
                          } else {
                              run = 1;
                              // The rows the page start skipped hold its key too, when
                              // the first row read still holds it.
                              bool same = runFromBegin && stepped == 0;
                              for (int c = 0; same && c < keyColumns; ++c)
                                  same = row.value(firstKeyColumn + c) == begin.key.value(c);
                              runFromBegin = same;
                          }
                          std::swap(key, previous);
                          ++stepped;
                          if (stepped % pageSize == 0) {
                              PageStart next;
                              for (int c = 0; c < keyColumns; ++c)
                                  next.key << row.value(firstKeyColumn + c);
                              next.skip = run + (runFromBegin ? begin.skip : 0);
                              found.push_back(std::move(next));
                              // The clock is read once a page: a page always gets
                              // counted, so every slice gets on.
                              if (deadline.hasExpired()) {
                                  stopped = true;
                                  return false;
                              }
                          }
                          return true;
                      });
    } catch (const DbError &error) {
        m_complete = true;
        m_startsComplete = true;
        emit readFailed(error.userText());
        return false;
    }
    const int total = base + stepped;
    const bool complete = !stopped && stepped < rows;
    // A last page that is exactly full has no row after it: no start to keep.
    if (complete && stepped % pageSize == 0 && !found.empty())
        found.pop_back();
    for (PageStart &next : found)
        m_starts.push_back(std::move(next));
    // Once the total is known (finishCount), the walk only notes where pages begin.
    if (!m_complete)
        m_counting = total;
    m_complete = m_complete || complete;
    m_startsComplete = complete;
    return true;
}

// Views hear of the counted rows now and then, not after every slice: a header of a
// million rows is not told of them a thousand at a time.
void PagedModel::publishCount()
{
    // A view that asks for more while it hears of rows added hears of them next time.
    if (m_publishing) {
        m_counter->start();
        return;
    }
    m_sincePublished.start();
    if (m_counting > m_total) {
        m_publishing = true;
        beginInsertRows(QModelIndex(), m_total, m_counting - 1);
        m_total = m_counting;
        endInsertRows();
        m_publishing = false;
        m_settling = settlingRounds;
    }
    if (m_complete && !m_finishedTold) {
        m_finishedTold = true;
        emit countFinished(m_total);
    }
}

void PagedModel::countInSlices()
{
    const bool busy = m_sinceSlice.isValid() && m_sinceSlice.nsecsElapsed() > busyNanoseconds
        && m_busySkipped < busyRoundsSkipped;
    if (m_settling > 0) {
        --m_settling;
    } else if (busy) {
        ++m_busySkipped;
    } else if (unpublished()
        && (m_complete || !m_countsWhileIdle || m_sincePublished.elapsed() >= publishMilliseconds)) {
        // A slice of its own, and the views' relayout and repaint rounds of theirs.
        publishCount();
    } else if (m_countsWhileIdle && !m_startsComplete) {
        // A statement is begun only while one as long as the last still fits: a list
        // whose order no index serves sorts its rows again for every statement.
        const qint64 budget = qint64(m_sliceMilliseconds) * 1000000;
        const QDeadlineTimer deadline(m_sliceMilliseconds, Qt::PreciseTimer);
        QElapsedTimer slice;
        slice.start();
        qint64 last = 0;
        do {
            const qint64 begun = slice.nsecsElapsed();
            countSome(countedPerStatement, deadline);
            last = slice.nsecsElapsed() - begun;
        } while (!m_startsComplete && slice.nsecsElapsed() + last < budget);
    }
    if (!busy)
        m_busySkipped = 0;
    m_sinceSlice.start();
    if (m_settling > 0 || unpublished() || (m_countsWhileIdle && !m_startsComplete))
        m_counter->start();
}

// The engine counts the rows itself, far quicker than the walk that notes where each
// page begins: that walk goes on while idle, and pages past it are read from the end.
void PagedModel::finishCount()
{
    if (m_complete) {
        publishCount();
        return;
    }
    try {
        const int total
            = Database(m_query.fileName, m_query.password).scalar(m_sql.count, m_query.params).toInt();
        m_counting = std::max(total, m_counting);
    } catch (const DbError &error) {
        m_startsComplete = true;
        emit readFailed(error.userText());
    }
    m_complete = true;
    publishCount();
}

// Settles the number of rows only; their cells are still read page by page when asked for.
void PagedModel::fetchAll()
{
    finishCount();
}

// Settles the total first, which can run a count statement and announce new rows to views in the
// middle of the call. Later calls for the same query just return the number.
int PagedModel::totalRows() const
{
    const_cast<PagedModel *>(this)->finishCount();
    return m_total;
}

bool PagedModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && !counted();
}

void PagedModel::fetchMore(const QModelIndex &parent)
{
    if (!parent.isValid() && !counted() && !m_publishing) {
        if (!m_complete)
            countSome(countedPerStatement);
        publishCount();
    }
}

// Without a start this reads the first page; with one, the offset passes over the rows that hold
// the start's key but belong to earlier pages.
QVector<QVariantList> PagedModel::readPage(const PageStart *start) const
{
    return readRows(pageSql(start != nullptr), pageParams(start, pageSize, start ? start->skip : 0));
}

// A page past the pages whose start is known: read on from the last start known, or
// back from the last row, whichever passes over fewer rows.
QVector<QVariantList> PagedModel::readPageAround(int index) const
{
    const int first = index * pageSize;
    // The last page may be short. Asking for a full page there would make the backward read take
    // in rows of the page before it.
    const int rows = std::min(pageSize, m_total - first);
    const int known = int(m_starts.size());
    const PageStart *start = known > 0 ? &m_starts.back() : nullptr;
    // Rows each way would pass over. With pages of 100 rows, a total of 1050 and no starts known,
    // page 10 begins at row 1000: forward passes 1000 rows, backward 1050 - (1000 + 50) = 0, so
    // its 50 rows are read from the end.
    const int forward = first - known * pageSize + (start ? start->skip : 0);
    const int backward = m_total - (first + rows);
    if (forward <= backward)
        return readRows(pageSql(start != nullptr), pageParams(start, rows, forward));
    QString sql = m_sql.select;
    if (!m_sql.where.isEmpty())
        sql += u" WHERE "_s + m_sql.where;
    sql += m_sql.reverseOrder + u" LIMIT :vx_limit OFFSET :vx_offset"_s;
    QVector<QVariantList> cells = readRows(sql, pageParams(nullptr, rows, backward));
    // The rows came last one first; they are turned round to stand in the page as in the query.
    std::reverse(cells.begin(), cells.end());
    return cells;
}

QVector<QVariantList> PagedModel::readRows(const QString &sql, const Params &params) const
{
    QVector<QVariantList> cells;
    Database db(m_query.fileName, m_query.password);
    db.forEachRow(sql, params,
                  [&](const RowReader &row) {
                      QVariantList values;
                      for (qsizetype c = 0; c < m_query.columns.size(); ++c)
                          values << row.value(int(c));
                      cells << values;
                      return true;
                  });
    return cells;
}

// Gives the page from memory or reads it, dropping another when keptPages are held. The pointer is
// good only until a later call drops that page or the model is reset, so use it at once.
const QVector<QVariantList> *PagedModel::page(int index) const
{
    auto found = m_pages.find(index);
    if (found != m_pages.end())
        return &found->second;
    QVector<QVariantList> cells;
    try {
        // A page up to m_starts.size() has its start noted and is reached by its key; one further
        // on has to be found by counting rows.
        if (index > 0 && std::size_t(index) > m_starts.size())
            cells = readPageAround(index);
        else
            cells = readPage(index > 0 ? &m_starts[std::size_t(index - 1)] : nullptr);
    } catch (const DbError &error) {
        // Kept empty, so that drawing does not ask the file again at every repaint.
        emit readFailed(error.userText());
    }
    if (m_pages.size() >= keptPages) {
        // Drop the page farthest from this one; the first page stays.
        auto farthest = m_pages.end();
        for (auto it = m_pages.begin(); it != m_pages.end(); ++it) {
            if (it->first != 0
                && (farthest == m_pages.end()
                    || std::abs(it->first - index) > std::abs(farthest->first - index)))
                farthest = it;
        }
        if (farthest != m_pages.end())
            m_pages.erase(farthest);
    }
    return &m_pages.emplace(index, std::move(cells)).first->second;
}

QVariant PagedModel::value(int row, int column) const
{
    if (row < 0 || column < 0 || column >= columnCount())
        return QVariant();
    if (row >= m_total && !counted())
        totalRows();
    if (row >= m_total)
        return QVariant();
    const auto *cells = page(row / pageSize);
    const int inPage = row % pageSize;
    if (!cells || inPage >= cells->size() || column >= (*cells)[inPage].size())
        return QVariant();
    return (*cells)[inPage][column];
}

// With a formatter set, null values are handed to it as well, so it must cope with them.
QString PagedModel::text(int row, int column) const
{
    const QVariant stored = value(row, column);
    if (m_formatter)
        return m_formatter(column, stored);
    return stored.isNull() ? QString() : stored.toString();
}

// Compares stored values, not formatted texts, from the top down and gives the first match or -1.
// It reads page after page until then, so a late match in a long list costs many reads.
int PagedModel::findRow(int column, const QVariant &wanted) const
{
    for (int row = 0; row < totalRows(); ++row) {
        if (value(row, column) == wanted)
            return row;
    }
    return -1;
}

// Only the rows announced so far; the number grows as publishCount() runs. The rows of a table
// have no children, hence 0 below a valid parent.
int PagedModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_total;
}

int PagedModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_query.columns.size());
}

QVariant PagedModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (index.row() >= m_total)
        return QVariant();
    if (role == Qt::DisplayRole)
        return text(index.row(), index.column());
    if (role == Qt::BackgroundRole && m_stripe.isValid() && index.row() % 2 == 1)
        return m_stripe;
    if (role == Qt::TextAlignmentRole && m_rightAligned.contains(index.column()))
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    return QVariant();
}

QVariant PagedModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return section < m_headers.size() ? m_headers[section] : QVariant();
    return QVariant();
}

PagedGrid::PagedGrid(QWidget *parent)
    : QTableView(parent)
    , m_model(new PagedModel(this))
{
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // Captions read as given: the blanks that pad them indent them, as in the old grid.
    // A whole row selected would mark every caption (in bold, wider than its column).
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setHighlightSections(false);
    shareColumnWidths(this);
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) { emit rowActivated(index.row()); });
}

int PagedGrid::currentRow() const
{
    const QModelIndex index = currentIndex();
    return index.isValid() ? index.row() : -1;
}

// Settles the total first, so that a row not yet announced can become current. The current column
// is kept, or the first taken when there was none; a row outside the result clears the current
// cell.
void PagedGrid::setCurrentRow(int row)
{
    if (row < 0 || row >= m_model->totalRows()) {
        setCurrentIndex(QModelIndex());
        return;
    }
    setCurrentIndex(m_model->index(row, qMax(0, currentIndex().column())));
}

// Enter on a current row raises rowActivated, as a double click does, and goes no further; without
// a current row the table view handles it.
void PagedGrid::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentRow() >= 0) {
        emit rowActivated(currentRow());
        return;
    }
    // The last row is the last of the query, even while its rows are still being counted.
    if (event->key() == Qt::Key_End && (event->modifiers() & Qt::ControlModifier))
        m_model->fetchAll();
    QTableView::keyPressEvent(event);
}

} // namespace velonix
