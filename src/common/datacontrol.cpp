/*
 * Turns a record source, a SELECT text with bound values, into the page-wise query that a
 * PagedModel reads for a bound grid. The setters and bind() only store what they are given, and
 * bind() also hands the grid its model; nothing is queried until refresh(), which builds the
 * PagedQuery from that stored state. So source and fields must be in place before refresh(), and a
 * later change to them shows only after the next one. Columns are read in the order of the bound
 * fields, with a key that is not shown placed last, and value() and the bookmark methods rely on
 * that position.
 */
#include "datacontrol.h"

#include "datagrid.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace velonix {

DataControl::DataControl(QObject *parent)
    : QObject(parent)
    , m_model(new PagedModel(this))
{
}

void DataControl::setDatabaseName(const QString &fileName, const QString &password)
{
    m_fileName = fileName;
    m_password = password;
}

void DataControl::setRecordSource(const QString &sql, const Params &params)
{
    m_sql = sql;
    m_params = params;
}

void DataControl::bind(DataGrid *grid, const QStringList &fields, const QStringList &captions,
                       const QString &keyField)
{
    m_grid = grid;
    m_fields = fields;
    // Captions stand parallel to the fields, so an empty list falls back to the field names
    // themselves.
    m_captions = captions.isEmpty() ? fields : captions;
    m_keyField = keyField;
    if (m_grid) {
        m_grid->setColumns(m_captions);
        m_grid->setSource(m_model);
    }
}

// Whether a sort term alone tells the rows of a table apart: the row id, or a column
// with a unique index of its own.
bool DataControl::identifiesRows(const QString &schema, const QString &table,
                                 const QString &term) const
{
    static const QRegularExpression plainColumn(u"^[A-Za-z_][A-Za-z0-9_]*$"_s);
    // Anything but a bare name, such as "upper(Nome)" or "t.Codigo", counts as not identifying;
    // the caller then adds the row id, which keeps the order definite.
    if (!plainColumn.match(term).hasMatch())
        return false;
    // Asked at every keystroke of a search: the schema is read once per control.
    const QString asked = QStringList { m_fileName, schema, table, term }.join(u'\n').toLower();
    // A negative answer is kept too, so sorting by a column without a unique index also costs a
    // single schema read.
    if (const auto known = m_identifying.constFind(asked); known != m_identifying.cend())
        return *known;
    const bool identifies = readIdentifiesRows(schema, table, term);
    m_identifying.insert(asked, identifies);
    return identifies;
}

bool DataControl::readIdentifiesRows(const QString &schema, const QString &table,
                                     const QString &term) const
{
    for (const QString &rowid : { u"rowid"_s, u"oid"_s, u"_rowid_"_s }) {
        if (term.compare(rowid, Qt::CaseInsensitive) == 0)
            return true;
    }
    const Database db(m_fileName, m_password);
    const Params params { { u":t"_s, table }, { u":s"_s, schema.isEmpty() ? u"main"_s : schema },
                          { u":c"_s, term } };
    // In SQLite a sole primary key column declared INTEGER is the row id itself and has no index
    // to find below. The count rules out a composite key, whose first column also has pk = 1 but
    // may repeat.
    const QString key = db.scalar(
        u"SELECT 1 FROM pragma_table_info(:t, :s) WHERE pk = 1 AND upper(type) = 'INTEGER' "
        "AND name = :c COLLATE NOCASE AND (SELECT count(*) FROM pragma_table_info(:t, :s) "
        "WHERE pk > 0) = 1"_s,
        params);
    if (!key.isEmpty())
        return true;
    // The index must have exactly one column: one over (A, B) makes the pairs unique, not A alone.
    return !db.scalar(u"SELECT 1 FROM pragma_index_list(:t, :s) AS l WHERE l.\"unique\" = 1 "
                      "AND (SELECT count(*) FROM pragma_index_info(l.name, :s)) = 1 "
                      "AND (SELECT name FROM pragma_index_info(l.name, :s)) = :c COLLATE NOCASE"_s,
                      params)
                .isEmpty();
}

// The query as the paged model reads it: the shown fields, then the key when it is not
// shown, in the query's order followed by the table's row order.
PagedQuery DataControl::pagedQuery() const
{
    QueryParts parts;
    if (!splitQuery(m_sql, &parts))
        throw DbError(m_fileName, u"a consulta não é uma seleção de linhas: %1"_s.arg(m_sql));
    const bool everyColumn = parts.columns.contains(u"*"_s);
    // An item's name: its alias, or the column it reads.
    static const QRegularExpression alias(u"^(.*?)(?:\\s+AS)?\\s+([A-Za-z_][A-Za-z0-9_]*)$"_s,
                                          QRegularExpression::CaseInsensitiveOption);
    // Finds what the query computes for a field. For "upper(Nome) AS N", field "N" gives
    // "upper(Nome)"; for "c.Nome", field "Nome" matches the part after the last dot and gives the
    // whole item.
    auto expressionOf = [&](const QString &field) {
        for (const QString &item : std::as_const(parts.columns)) {
            const QRegularExpressionMatch named = alias.match(item);
            if (named.hasMatch() && !named.captured(1).trimmed().isEmpty()
                && named.captured(2).compare(field, Qt::CaseInsensitive) == 0)
                return named.captured(1).trimmed();
            if (item.section(u'.', -1).compare(field, Qt::CaseInsensitive) == 0)
                return item;
        }
        // Named items are tried first, so with "*" in the list an alias still wins over a plain
        // column name.
        if (everyColumn)
            return field;
        throw DbError(m_fileName, u"a consulta não traz a coluna %1."_s.arg(field));
    };
    PagedQuery q;
    q.fileName = m_fileName;
    q.password = m_password;
    for (const QString &field : std::as_const(m_fields))
        q.columns << expressionOf(field) + u" AS "_s + field;
    // The hidden key goes after all shown fields, so its index is m_fields.size(): with two fields
    // shown it is column 2.
    if (!m_keyField.isEmpty() && fieldIndex(m_keyField) < 0)
        q.columns << expressionOf(m_keyField) + u" AS "_s + m_keyField;
    q.from = parts.from;
    q.params = m_params;
    q.order = parts.order;
    // A query of one table: its row order tells rows of equal sort terms apart, unless
    // the last term already does (a unique code), when the index serving the order
    // serves every page as it is.
    static const QRegularExpression oneTable(
        u"^(?:([A-Za-z_][A-Za-z0-9_]*)\\.)?([A-Za-z_][A-Za-z0-9_]*)(\\s+WHERE\\s.*)?$"_s,
        QRegularExpression::CaseInsensitiveOption
            | QRegularExpression::DotMatchesEverythingOption);
    // A join or a table alias does not match and gets no added term, since a bare "rowid" belongs
    // to one table. For "Clientes WHERE Nome LIKE :n" the table captured is "Clientes".
    const QRegularExpressionMatch table = oneTable.match(parts.from);
    if (table.hasMatch()
        && (q.order.isEmpty()
            || !identifiesRows(table.captured(1), table.captured(2), q.order.last().expression)))
        q.order << SortKey { u"rowid"_s, false };
    return q;
}

void DataControl::refresh()
{
    // pagedQuery() is evaluated first, so if it throws, the model keeps its former query and
    // refreshed() is not emitted.
    m_model->setQuery(pagedQuery());
    emit refreshed();
}

int DataControl::recordCount() const
{
    return m_model->rowCount();
}

int DataControl::currentRow() const
{
    // Without a grid the first row stands in as the current one, so value() still works on a
    // control that has only its model.
    if (!m_grid)
        return m_model->rowCount() > 0 ? 0 : -1;
    return m_grid->currentRow();
}

int DataControl::fieldIndex(const QString &field) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString DataControl::value(const QString &field) const
{
    return value(currentRow(), field);
}

QString DataControl::value(int row, const QString &field) const
{
    // Also catches the -1 that currentRow() gives when there is no row.
    if (row < 0 || row >= m_model->rowCount())
        return QString();
    int index = fieldIndex(field);
    if (index < 0 && !m_keyField.isEmpty() && m_keyField.compare(field, Qt::CaseInsensitive) == 0)
        index = int(m_fields.size());
    return index < 0 ? QString() : m_model->text(row, index);
}

QString DataControl::bookmark() const
{
    return m_keyField.isEmpty() ? QString() : value(m_keyField);
}

bool DataControl::setBookmark(const QString &key)
{
    // Making a row current needs the grid, so without one this fails even if the key exists.
    if (m_keyField.isEmpty() || !m_grid)
        return false;
    int column = fieldIndex(m_keyField);
    if (column < 0)
        column = int(m_fields.size());
    const int row = m_model->findRow(column, key);
    if (row < 0)
        return false;
    m_grid->setCurrentRow(row);
    return true;
}

} // namespace velonix
