#include "receiptrecord.h"

#include "batchrepair.h"
#include "database.h"
#include "numbering.h"

using namespace Qt::StringLiterals;

namespace velonix {

namespace {

const QString kFile = u"RECI.Mdb"_s;
const NumberedTable kNumbers { u"RECI"_s, u"CODIGO"_s, 5 };

Receipt fromRow(const RecordSet &rs)
{
    Receipt r;
    r.number = rs.text(u"CODIGO"_s);
    r.rowId = rs.value(u"ID"_s).toLongLong();
    for (const QString &column : Receipt::columns())
        r.text.insert(column, rs.text(column));
    return r;
}

// The integer number column, its index and the triggers that keep it, added to a file
// set up by an earlier version, and the numbers of rows that lack one filled in (rows
// stored while the triggers were missing). Each desk checks before it lists; the first
// one to find the column missing adds it, under the write lock.
void bringNumbersUpToDate()
{
    Database db(kFile);
    const auto hasColumn = [&db] {
        return db.scalar(u"SELECT count(*) FROM pragma_table_info('RECI') WHERE name = 'N'"_s)
            != u"0"_s;
    };
    if (!hasColumn()) {
        Transaction tx(db);
        if (!hasColumn()) {
            db.exec(u"ALTER TABLE RECI ADD COLUMN N INTEGER"_s);
            db.exec(u"CREATE INDEX RECI_N ON RECI (N, ID)"_s);
            db.exec(u"CREATE TRIGGER RECI_N_IN AFTER INSERT ON RECI BEGIN UPDATE RECI SET N = "
                    "CAST(NEW.CODIGO AS INTEGER) WHERE ID = NEW.ID; END"_s);
            db.exec(u"CREATE TRIGGER RECI_N_UP AFTER UPDATE OF CODIGO ON RECI BEGIN UPDATE RECI "
                    "SET N = CAST(NEW.CODIGO AS INTEGER) WHERE ID = NEW.ID; END"_s);
        }
        tx.commit();
    }
    // A file of an earlier version has every row to number: a batch at a time, so that
    // another desk's receipt waits a moment at most.
    const auto number = [&db](const QVector<QVariant> &row) {
        db.exec(u"UPDATE RECI SET N = CAST(CODIGO AS INTEGER) WHERE ID = :id"_s,
            { { u":id"_s, row.at(0) } });
        return true;
    };
    repairInBatches(db, { u"RECI"_s, u"ID"_s, { u"N IS NULL"_s }, number });
}

} // namespace

const QStringList &Receipt::columns()
{
    static const QStringList columns = [] {
        QStringList c;
        for (int i = 2; i <= 21; ++i) {
            if (i != 14)
                c << u"R%1"_s.arg(i);
        }
        return c;
    }();
    return columns;
}

QString nextReceiptNumber()
{
    return nextNumericCode(Database(kFile), kNumbers);
}

std::optional<Receipt> findReceipt(const QString &number)
{
    const RecordSet rs = Database(kFile).query(u"SELECT * FROM RECI WHERE CODIGO = :c"_s,
                                               { { u":c"_s, number } });
    if (rs.isEmpty())
        return std::nullopt;
    return fromRow(rs);
}

ReceiptSave insertReceipt(Receipt &receipt)
{
    Database db(kFile);
    Transaction tx(db);
    // The check shares the transaction with the insert; made outside it, another desk could store
    // the number in between. A taken number returns before anything is written.
    if (!db.scalar(u"SELECT 1 FROM RECI WHERE CODIGO = :c"_s, { { u":c"_s, receipt.number } })
             .isEmpty())
        return ReceiptSave::NumberTaken;
    QStringList names { u"CODIGO"_s };
    Params params { { u":CODIGO"_s, receipt.number } };
    for (const QString &column : Receipt::columns()) {
        names << column;
        // Every column is NOT NULL: a field never filled is stored as the empty text.
        const QString value = receipt.text.value(column);
        params.append({ u":"_s + column, value.isNull() ? u""_s : value });
    }
    // The colon before %2 serves the first name and the join supplies the others, giving :CODIGO,
    // :R2, :R3 and so on, the same names params was filled with.
    db.exec(u"INSERT INTO RECI (%1) VALUES (:%2)"_s.arg(names.join(u", "_s),
                                                       names.join(u", :"_s)),
            params);
    receipt.rowId = db.lastInsertId();
    tx.commit();
    return ReceiptSave::Saved;
}

bool deleteReceipt(qint64 rowId)
{
    return Database(kFile).exec(u"DELETE FROM RECI WHERE ID = :id"_s, { { u":id"_s, rowId } })
        > 0;
}

PagedQuery receiptList()
{
    bringNumbersUpToDate();
    PagedQuery q;
    q.fileName = kFile;
    q.columns = { u"CODIGO"_s, u"R4"_s, u"R9"_s, u"R2"_s, u"ID"_s };
    q.from = u"RECI"_s;
    q.order = { { u"N"_s, true }, { u"ID"_s, true } };
    return q;
}

} // namespace velonix
