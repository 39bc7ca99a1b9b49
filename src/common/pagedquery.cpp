#include "pagedquery.h"

#include <QHeaderView>
#include <QKeyEvent>

using namespace Qt::StringLiterals;

namespace velonix {

namespace {
// Pages kept in memory; the rest are read again when scrolled back to.
constexpr std::size_t keptPages = 16;
}

PagedModel::PagedModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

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

QString PagedModel::orderClause() const
{
    QStringList terms;
    for (const SortKey &key : m_query.order)
        terms << key.expression + (key.descending ? u" DESC"_s : u" ASC"_s);
    return terms.isEmpty() ? QString() : u" ORDER BY "_s + terms.join(u", "_s);
}

void PagedModel::setQuery(const PagedQuery &query)
{
    const PagedQuery previous = m_query;
    m_query = query;
    std::map<int, QVector<QVariantList>> firstPage;
    int total = 0;
    try {
        Database db(m_query.fileName, m_query.password);
        total = db.scalar(u"SELECT count(*) FROM "_s + m_query.from, m_query.params).toInt();
        if (total > 0) {
            const RecordSet rows = db.query(u"SELECT %1 FROM %2%3 LIMIT %4"_s.arg(
                                                m_query.columns.join(u", "_s), m_query.from,
                                                orderClause(), QString::number(pageSize)),
                                            m_query.params);
            QVector<QVariantList> cells;
            for (const auto &row : rows.rows())
                cells << QVariantList(row.begin(), row.end());
            firstPage.emplace(0, std::move(cells));
        }
    } catch (...) {
        m_query = previous;
        throw;
    }
    beginResetModel();
    m_total = total;
    m_pages = std::move(firstPage);
    endResetModel();
}

void PagedModel::refresh()
{
    setQuery(m_query);
}

void PagedModel::clear()
{
    beginResetModel();
    m_query = PagedQuery();
    m_total = 0;
    m_pages.clear();
    endResetModel();
}

const QVector<QVariantList> *PagedModel::page(int index) const
{
    auto found = m_pages.find(index);
    if (found != m_pages.end())
        return &found->second;
    try {
        Database db(m_query.fileName, m_query.password);
        const RecordSet rows = db.query(
            u"SELECT %1 FROM %2%3 LIMIT %4 OFFSET %5"_s.arg(
                m_query.columns.join(u", "_s), m_query.from, orderClause(),
                QString::number(pageSize), QString::number(qint64(index) * pageSize)),
            m_query.params);
        QVector<QVariantList> cells;
        for (const auto &row : rows.rows())
            cells << QVariantList(row.begin(), row.end());
        if (m_pages.size() >= keptPages) {
            // Drop the page farthest from this one; the first page stays.
            auto farthest = m_pages.begin();
            for (auto it = m_pages.begin(); it != m_pages.end(); ++it) {
                if (it->first != 0 && std::abs(it->first - index) > std::abs(farthest->first - index))
                    farthest = it;
            }
            if (farthest->first != 0)
                m_pages.erase(farthest);
        }
        return &m_pages.emplace(index, std::move(cells)).first->second;
    } catch (const DbError &error) {
        emit readFailed(error.userText());
        return nullptr;
    }
}

QVariant PagedModel::value(int row, int column) const
{
    if (row < 0 || row >= m_total || column < 0 || column >= columnCount())
        return QVariant();
    const auto *cells = page(row / pageSize);
    const int inPage = row % pageSize;
    if (!cells || inPage >= cells->size() || column >= (*cells)[inPage].size())
        return QVariant();
    return (*cells)[inPage][column];
}

QString PagedModel::text(int row, int column) const
{
    const QVariant stored = value(row, column);
    if (m_formatter)
        return m_formatter(column, stored);
    return stored.isNull() ? QString() : stored.toString();
}

int PagedModel::findRow(int column, const QVariant &wanted) const
{
    for (int row = 0; row < m_total; ++row) {
        if (value(row, column) == wanted)
            return row;
    }
    return -1;
}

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
    if (role == Qt::DisplayRole)
        return text(index.row(), index.column());
    if (role == Qt::BackgroundRole && m_stripe.isValid() && index.row() % 2 == 1)
        return m_stripe;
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
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) { emit rowActivated(index.row()); });
}

int PagedGrid::currentRow() const
{
    const QModelIndex index = currentIndex();
    return index.isValid() ? index.row() : -1;
}

void PagedGrid::setCurrentRow(int row)
{
    if (row < 0 || row >= m_model->totalRows()) {
        setCurrentIndex(QModelIndex());
        return;
    }
    setCurrentIndex(m_model->index(row, qMax(0, currentIndex().column())));
}

void PagedGrid::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentRow() >= 0) {
        emit rowActivated(currentRow());
        return;
    }
    QTableView::keyPressEvent(event);
}

} // namespace velonix
