#include "orderlist.h"

#include "numbering.h"
#include "registerrepository.h"
#include "repairprogress.h"
#include "textmatch.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace velonix {

namespace {

    const QString orderFile = u"atende.Mdb"_s;
    // Above every character a text can hold: the upper end of a prefix range.
    const QString highestCharacter = QString::fromUcs4(U"\U0010FFFF", 1);

    const QVector<KeyedColumn> keyedColumns = {
        { u"a6"_s, u"K6"_s },
        { u"a18"_s, u"K18"_s },
        { u"ST"_s, u"KST"_s },
    };

    // The register's key: the folded letters without accents, a separator, the folded
    // text; this is the first part for a typed prefix.
    QString keyPrefix(const QString &typed)
    {
        return registerSearchKey(typed).section(QChar(1), 0, 0);
    }

    std::optional<QString> firstText(const RecordSet &rs)
    {
        if (rs.isEmpty())
            return std::nullopt;
        return rs.text(0);
    }

    const QString numeric = numericCodeExpression(u"CODIGO"_s);

    // Where a stored number stands in numeric order, ties told apart by the row.
    struct Place
    {
        qint64 number;
        qint64 rowId;
    };
    std::optional<Place> placeOf(const Database &db, const QString &code)
    {
        const RecordSet rs = db.query(u"SELECT %1, ID FROM atende WHERE CODIGO = :c"_s.arg(numeric),
                                      { { u":c"_s, code } });
        if (rs.isEmpty())
            return std::nullopt;
        return Place { rs.value(0).toLongLong(), rs.value(1).toLongLong() };
    }

    std::optional<QString> endCode(const Database &db, bool last)
    {
        const QString dir = last ? u" DESC"_s : QString();
        return firstText(db.query(
            u"SELECT CODIGO FROM atende ORDER BY %1%2, ID%2 LIMIT 1"_s.arg(numeric, dir)));
    }

    std::optional<QString> neighbour(const Database &db, const Place &p, bool after)
    {
        const QString op = after ? u">"_s : u"<"_s;
        const QString dir = after ? QString() : u" DESC"_s;
        // The plain comparison on the number alone is what lets the index seek.
        return firstText(db.query(u"SELECT CODIGO FROM atende WHERE %1 %2= :n "
                                  "AND (%1, ID) %2 (:n, :id) "
                                  "ORDER BY %1%3, ID%3 LIMIT 1"_s.arg(numeric, op, dir),
                                  { { u":n"_s, p.number }, { u":id"_s, p.rowId } }));
    }

    const QStringList listColumns = { u"CODIGO"_s, u"a2"_s, u"a6"_s,  u"ST"_s,
                                      u"a21"_s,    u"a22"_s, u"a18"_s, u"a19"_s };

    PagedQuery listQuery(const QString &from, const Params &params, QVector<SortKey> order)
    {
        PagedQuery q;
        q.fileName = orderFile;
        q.columns = listColumns;
        q.from = from;
        q.params = params;
        q.order = std::move(order);
        return q;
    }

    bool allDigits(const QString &text)
    {
        return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
    }

    // Codes ordered by (length, text) are in numeric order when they are all digits
    // without surplus zeros, as the program writes them; unlike the numeric value, this
    // order keeps the codes that begin with one prefix together, so the index on it
    // serves the number filter's range and its order at once, one length at a time.
    QString lengthList()
    {
        QStringList lengths;
        for (int n = 1; n <= 40; ++n)
            lengths << QString::number(n);
        return lengths.join(u", "_s);
    }

} // namespace

qint64 fillMissingKeys(const QString &file, const QString &table, const QVector<KeyedColumn> &keys,
    int batch, RepairProgress progress)
{
    QStringList columns { u"ID"_s };
    QStringList missing;
    QStringList sets;
    for (const KeyedColumn &k : keys) {
        columns << k.column;
        missing << k.key + u" = ''"_s;
        sets << u"%1 = :%1"_s.arg(k.key);
    }
    const QString update = u"UPDATE %1 SET %2 WHERE ID = :ID"_s.arg(table, sets.join(u", "_s));
    Database db(file);
    const auto fillRow = [&](const QVector<QVariant> &row) {
        Params params { { u":ID"_s, row.at(0) } };
        for (qsizetype i = 0; i < keys.size(); ++i)
            params.append({ u":"_s + keys.at(i).key, registerSearchKey(row.at(i + 1).toString()) });
        db.exec(update, params);
        return true;
    };
    return repairInBatches(
        db, { table, columns.join(u", "_s), missing, fillRow, batch, std::move(progress) });
}

qint64 fillMissingOrderKeys()
{
    return fillMissingKeys(orderFile, u"atende"_s, keyedColumns, 2000,
        repairProgressWindow(u"Preparando os atendimentos para a busca: os registros gravados "
                             "por outro programa recebem as suas chaves de busca. Aguarde..."_s));
}

FieldValues withOrderSearchKeys(FieldValues values)
{
    for (const KeyedColumn &k : keyedColumns) {
        const auto found = values.constFind(k.column);
        if (found != values.constEnd())
            values.insert(k.key, registerSearchKey(found.value()));
    }
    return values;
}

std::optional<QString> firstOrderCode() { return endCode(Database(orderFile), false); }

std::optional<QString> lastOrderCode() { return endCode(Database(orderFile), true); }

std::optional<QString> previousOrderCode(const QString &code)
{
    const Database db(orderFile);
    const std::optional<Place> here = placeOf(db, code);
    if (!here)
        return std::nullopt;
    return neighbour(db, *here, false);
}

std::optional<QString> nextOrderCode(const QString &code)
{
    const Database db(orderFile);
    const std::optional<Place> here = placeOf(db, code);
    if (!here)
        return endCode(db, false);
    return neighbour(db, *here, true);
}

PagedQuery allOrders() { return listQuery(u"atende"_s, {}, { { u"ID"_s } }); }

PagedQuery ordersInPeriod(const QDate &first, const QDate &last)
{
    return listQuery(u"atende WHERE a2 >= :d1 AND a2 <= :d2"_s,
                     { { u":d1"_s, first.toString(Qt::ISODate) },
                       { u":d2"_s, last.toString(Qt::ISODate) } },
                     { { u"a2"_s }, { u"ID"_s } });
}

qint64 ordersInPeriodCount(const QDate &first, const QDate &last)
{
    return Database(orderFile)
        .scalar(u"SELECT count(*) FROM atende WHERE a2 >= :d1 AND a2 <= :d2"_s,
                { { u":d1"_s, first.toString(Qt::ISODate) },
                  { u":d2"_s, last.toString(Qt::ISODate) } })
        .toLongLong();
}

PagedQuery filteredOrders(OrderFilter filter, const QString &typed)
{
    if (filter == OrderFilter::Number) {
        const QVector<SortKey> byNumber = { { u"length(CODIGO)"_s }, { u"CODIGO"_s }, { u"ID"_s } };
        if (typed.isEmpty())
            return listQuery(u"atende"_s, {}, byNumber);
        if (!allDigits(typed)) {
            // Letters in a number are rare: matched one row at a time, ignoring case.
            return listQuery(u"atende WHERE vx_prefix(CODIGO, :p)"_s, { { u":p"_s, typed } },
                             byNumber);
        }
        return listQuery(u"atende WHERE length(CODIGO) IN (%1) AND CODIGO >= :p "
                         "AND CODIGO < :high"_s.arg(lengthList()),
                         { { u":p"_s, typed }, { u":high"_s, typed + highestCharacter } },
                         byNumber);
    }
    const KeyedColumn &k = keyedColumns[filter == OrderFilter::Client    ? 0
                                        : filter == OrderFilter::Courier ? 1
                                                                         : 2];
    // Orders another tool stored lack their keys: filled first, so that the filter finds
    // them and an empty filter does not sort them first.
    fillMissingOrderKeys();
    const QVector<SortKey> byKey = { { k.key }, { u"ID"_s } };
    if (typed.isEmpty())
        return listQuery(u"atende"_s, {}, byKey);
    // The range of the key's first part narrows through the index; its second part, the
    // folded text with its accents, then decides with the engine's own functions (a
    // function of ours called on each row of a wide range costs ten times more).
    const QString low = keyPrefix(typed);
    return listQuery(u"atende WHERE %1 >= :low AND %1 < :high "
                     "AND substr(%1, instr(%1, char(1)) + 1, length(:folded)) = :folded"_s.arg(k.key),
                     { { u":low"_s, low },
                       { u":high"_s, low + highestCharacter },
                       { u":folded"_s, foldCase(typed) } },
                     byKey);
}

} // namespace velonix
