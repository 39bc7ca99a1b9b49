/*
 * Works out the money entries of one order and posts them together with the courier's position.
 * orderMovements() only decides and checks, without touching a database; postOrderMovements()
 * reads the row, passes it through that check and writes the result in one transaction over five
 * files. Every amount is checked before the first insert.
 */
#include "orderpostings.h"

#include "registerrepository.h"

using namespace Qt::StringLiterals;

namespace velonix {

namespace {

    const QString description = u"Atendimento realizado."_s;
    const QString revenueGroup = u"Receita entrega/coleta"_s;
    const QString onTheWay = u"A caminho"_s;

    QString isoDate(const QDate &date) { return date.toString(Qt::ISODate); }

} // namespace

OrderMovements orderMovements(const ServiceOrder &order, const QDate &today)
{
    OrderMovements out;
    const QString courierText = order.value(u"VE"_s);
    const QString priceText = order.value(u"a19"_s);
    std::optional<Money> courierValue;
    // An empty courier value means no fee; a text that is no amount stops the whole order.
    if (!courierText.isEmpty()) {
        courierValue = Money::parse(courierText);
        if (!courierValue) {
            out.invalidField = u"VLR.ENTREGADOR"_s;
            return out;
        }
    }
    const QString mode = order.value(u"a20"_s);
    const bool atOnce = mode == u"A VISTA"_s;
    const bool billed = mode == u"FATURAR"_s;
    std::optional<Money> price;
    if (atOnce || billed) {
        // The price is parsed only for the two modes that post it. An empty price becomes Money()
        // and is still posted, while an empty or zero courier value adds no payable.
        price = priceText.isEmpty() ? Money() : Money::parse(priceText);
        if (!price) {
            out.invalidField = u"VLR. CLIENTE"_s;
            return out;
        }
    }

    const QString number = order.code();
    const QString client = order.value(u"a6"_s);
    const QString courier = order.value(u"a18"_s);
    const QString orderDate = order.value(u"a2"_s);
    if (courierValue && courierValue->cents() != 0) {
        AccountEntryValues p;
        p.c1 = isoDate(today);
        p.c2 = u"A pagar"_s;
        p.c3 = number;
        p.c4 = client;
        p.c5 = description;
        // The payable has the courier in c6 and the client in c4; the receivable below swaps them,
        // so c6 names the party who is paid or who pays.
        p.c6 = courier;
        p.c7 = u"Tx.entregador"_s;
        p.c12 = *courierValue;
        p.c13 = isoDate(today);
        out.payable = p;
    }
    if (atOnce) {
        CashEntryValues c;
        // Cash and receivable carry the order's own date as stored; the payable is dated today.
        c.date = orderDate;
        c.operation = cashCredit();
        c.document = number;
        c.type = courier;
        c.amount = *price;
        c.description = client;
        c.group = revenueGroup;
        out.cash = c;
    }
    if (billed) {
        AccountEntryValues r;
        r.c1 = orderDate;
        r.c2 = u"A receber"_s;
        r.c3 = number;
        r.c4 = courier;
        r.c5 = description;
        r.c6 = client;
        r.c7 = revenueGroup;
        r.c12 = *price;
        r.c13 = orderDate;
        out.receivable = r;
    }
    return out;
}

PostingResult postOrderMovements(qint64 orderRowId, const QDate &today)
{
    Database db(u"atende.Mdb"_s);
    // The files are attached to one connection before the transaction starts, so that a single
    // commit covers them all.
    db.attach(accountFileName(AccountKind::Payable), u"pg"_s);
    db.attach(accountFileName(AccountKind::Receivable), u"rc"_s);
    db.attach(cashFileName(), u"ca"_s);
    db.attach(u"M1.Mdb"_s, u"m1"_s);
    Transaction tx(db);

    // The main prefix keeps the name to atende.Mdb; SQLite would otherwise search the attached
    // files too.
    const RecordSet rs = db.query(u"SELECT * FROM main.atende WHERE ID = :id"_s,
                                  { { u":id"_s, orderRowId } });
    if (rs.isEmpty())
        return { PostingOutcome::Gone, QString() };
    ServiceOrder order;
    // Values are kept under their column names, which is how orderMovements() asks for them (a19,
    // VE).
    for (const QString &column : rs.columns())
        order.values.insert(column, rs.text(column));
    order.rowId = orderRowId;

    const OrderMovements m = orderMovements(order, today);
    if (!m.invalidField.isEmpty())
        return { PostingOutcome::InvalidAmount, m.invalidField };
    if (m.payable)
        insertAccountEntry(db, u"pg"_s, AccountKind::Payable, *m.payable);
    if (m.cash)
        PostCashEntry(db, u"ca"_s, *m.cash);
    if (m.receivable)
        insertAccountEntry(db, u"rc"_s, AccountKind::Receivable, *m.receivable);
    // Done for every order that gets this far, even one with no money movement.
    setCourierPosition(db, u"m1"_s, order.value(u"a18"_s), onTheWay);
    tx.commit();
    return { PostingOutcome::Posted, QString() };
}

} // namespace velonix
