/*
 * Reads and writes service orders in table atende, opening the database anew for each call. Orders
 * travel as maps of column to text with the row's ID kept apart, and writes address that ID, not
 * the order number. New and altered values first pass through storedForm(), which brings amounts
 * to one form and adds the search keys. Delivered orders are guarded by a condition in the UPDATE
 * itself, and refusal() then tells a locked row from a vanished one.
 */
#include "serviceorder.h"

#include "money.h"
#include "numbering.h"
#include "orderlist.h"

using namespace Qt::StringLiterals;

namespace velonix {

namespace {

    const QString orderFile = u"atende.Mdb"_s;
    const NumberedTable orderNumbering { u"atende"_s, u"CODIGO"_s,
                                         ServiceOrderRepository::codeWidth };
    // The lock of a delivered order, checked inside the write itself so that an order
    // another desk delivered a moment ago is refused too.
    const QString notDelivered = u"ST <> :vx_delivered"_s;
    const Params deliveredParam = { { u":vx_delivered"_s, DeliveredStatus } };

    // Gives nothing for an empty result. ID goes into rowId and stays out of the values, so it is
    // never taken for a column to write.
    std::optional<ServiceOrder> firstOrder(const RecordSet &rs)
    {
        if (rs.isEmpty())
            return std::nullopt;
        ServiceOrder order;
        for (const QString &column : rs.columns()) {
            if (column != u"ID"_s)
                order.values.insert(column, rs.text(column));
        }
        order.rowId = rs.value(u"ID"_s).toLongLong();
        return order;
    }

    // Meant for a write that touched no row: if the row still exists, the delivered condition
    // stopped it; if not, the order was deleted. Callers run it before their commit, in the
    // transaction of the write.
    ServiceOrderRepository::WriteResult refusal(const Database &db, qint64 rowId)
    {
        return db.scalar(u"SELECT 1 FROM atende WHERE ID = :id"_s, { { u":id"_s, rowId } })
                   .isEmpty()
            ? ServiceOrderRepository::WriteResult::Gone
            : ServiceOrderRepository::WriteResult::Delivered;
    }

    // The order's amounts in the one form the postings store ("1234,50"), whether the
    // box took a price from the table ("1.234,50") or as typed ("1234,5"). What is no
    // amount (the save refuses it before) and the empty text stay as they are.
    FieldValues withStoredAmounts(FieldValues values)
    {
        // A column that is absent stays absent, so a partial set of fields gains no amounts here.
        for (const QString &column : { u"a19"_s, u"VE"_s }) {
            const auto found = values.find(column);
            if (found == values.end())
                continue;
            if (const std::optional<Money> m = Money::parse(found.value()))
                found.value() = m->plain();
        }
        return values;
    }

    // Amounts come first so that the search keys are made from the text that is really stored.
    FieldValues storedForm(const FieldValues &values)
    {
        return withOrderSearchKeys(withStoredAmounts(values));
    }

} // namespace

const QStringList &orderFieldColumns()
{
    // Built on the first call and shared afterwards: a1 to a22, then ST and VE, 24 names in all.
    static const QStringList columns = [] {
        QStringList c { u"a1"_s };
        for (int i = 2; i <= 22; ++i)
            c << u"a%1"_s.arg(i);
        c << u"ST"_s << u"VE"_s;
        return c;
    }();
    return columns;
}

std::optional<ServiceOrder> ServiceOrderRepository::find(const QString &code) const
{
    // Should a number occur twice, the row with the lowest ID is the one returned.
    return firstOrder(Database(orderFile).query(
        u"SELECT * FROM atende WHERE CODIGO = :c ORDER BY ID LIMIT 1"_s, { { u":c"_s, code } }));
}

std::optional<ServiceOrder> ServiceOrderRepository::findRow(qint64 rowId) const
{
    return firstOrder(Database(orderFile).query(u"SELECT * FROM atende WHERE ID = :id"_s,
                                                { { u":id"_s, rowId } }));
}

qint64 ServiceOrderRepository::count() const
{
    return Database(orderFile).scalar(u"SELECT n FROM atende_count"_s).toLongLong();
}

ServiceOrder ServiceOrderRepository::insert(const FieldValues &fields) const
{
    Database db(orderFile);
    Transaction tx(db);
    ServiceOrder order;
    order.values = storedForm(fields);
    // The number is taken inside the transaction that stores the row. This and moto are set after
    // the caller's fields and replace any values given there.
    order.values.insert(u"CODIGO"_s, nextNumericCode(db, orderNumbering));
    order.values.insert(u"moto"_s, u"0"_s);
    QStringList columns;
    Params params;
    for (auto it = order.values.cbegin(); it != order.values.cend(); ++it) {
        columns << it.key();
        // A null string is stored as empty text. In SQL a NULL ST would fail the "ST <> ..." test,
        // and the order would be refused as delivered.
        params.append({ u":"_s + it.key(), it.value().isNull() ? u""_s : it.value() });
    }
    // Columns CODIGO and moto give "(CODIGO, moto) VALUES (:CODIGO, :moto)". The keys become part
    // of the SQL, so they must be column names; the values are bound.
    db.exec(u"INSERT INTO atende (%1) VALUES (:%2)"_s.arg(columns.join(u", "_s),
                                                          columns.join(u", :"_s)),
            params);
    order.rowId = db.lastInsertId();
    tx.commit();
    return order;
}

ServiceOrderRepository::WriteResult ServiceOrderRepository::alter(qint64 rowId,
                                                                  const FieldValues &loaded,
                                                                  const FieldValues &now,
                                                                  bool unlocked) const
{
    Database db(orderFile);
    Transaction tx(db);
    // The search keys change with the columns they fold, and only then; an amount
    // changes when its value does, not its form.
    const FieldValues before = storedForm(loaded);
    // Both sides take the stored form: "1234,50" loaded and "1.234,50" on screen compare equal, so
    // the amount does not count as changed.
    const FieldValues after = storedForm(now);
    const bool written = unlocked
        ? updateChangedColumns(db, u"atende"_s, u"ID"_s, rowId, before, after)
        : updateChangedColumns(db, u"atende"_s, u"ID"_s, rowId, before, after, notDelivered,
                               deliveredParam);
    const WriteResult result = written ? WriteResult::Written : refusal(db, rowId);
    tx.commit();
    return result;
}

ServiceOrderRepository::WriteResult ServiceOrderRepository::setStatus(qint64 rowId,
                                                                      const QString &status) const
{
    Database db(orderFile);
    Transaction tx(db);
    Params params = deliveredParam;
    params.append({ u":st"_s, status });
    // KST is the search key of ST and must be written with it, or searches would still go by the
    // old status.
    params.append({ u":kst"_s, withOrderSearchKeys({ { u"ST"_s, status } }).value(u"KST"_s) });
    params.append({ u":id"_s, rowId });
    const int changed = db.exec(
        u"UPDATE atende SET ST = :st, KST = :kst WHERE ID = :id AND "_s + notDelivered, params);
    // No row changed means delivered or gone. An order may be set to delivered once; after that,
    // every further call is refused.
    const WriteResult result = changed > 0 ? WriteResult::Written : refusal(db, rowId);
    tx.commit();
    return result;
}

bool ServiceOrderRepository::remove(qint64 rowId) const
{
    // The status is not tested here, so a delivered order is removed like any other.
    return Database(orderFile).exec(u"DELETE FROM atende WHERE ID = :id"_s,
                                    { { u":id"_s, rowId } })
        > 0;
}

} // namespace velonix
