/*
 * Reads, adds and deletes the priced services in table SERVI, with no connection or other state
 * kept between calls. The rowId that all() and insert() hand out is what remove() takes, so a row
 * is deleted by its ID and not by its code. insert() also writes K1, the folded key that all()
 * sorts by.
 */
#include "servicerecord.h"

#include "database.h"
#include "numbering.h"
#include "orderlist.h"
#include "registerrepository.h"

using namespace Qt::StringLiterals;

namespace velonix {

namespace {
    const QString serviceFile = u"SERVI.mdb"_s;
    const NumberedTable serviceNumbering { u"SERVI"_s, u"cod"_s, ServicePriceRepository::codeWidth };
}

QVector<ServicePrice> ServicePriceRepository::all() const
{
    // Read straight into the records: a copied-out result set would hold every value
    // twice over on the way.
    // Services another tool stored lack their folded key and would list first.
    fillMissingKeys(serviceFile, u"SERVI"_s, { { u"A1"_s, u"K1"_s } });
    QVector<ServicePrice> services;
    Database(serviceFile)
        .forEachRow(u"SELECT cod, A1, A2, ID FROM SERVI ORDER BY K1, ID"_s, {},
                    [&services](const RowReader &row) {
                        // Positions 0 to 3 follow the SELECT list, so both must change together.
                        services.append({ row.text(0), row.text(1), row.text(2),
                                          row.value(3).toLongLong() });
                        return true;
                    });
    return services;
}

ServicePrice ServicePriceRepository::insert(const QString &description, const QString &price) const
{
    Database db(serviceFile);
    Transaction tx(db);
    // The code is taken after the transaction opens and used before it commits; rowId stays 0
    // until the insert has given the row its ID.
    ServicePrice service { nextNumericCode(db, serviceNumbering), description, price, 0 };
    db.exec(u"INSERT INTO SERVI (cod, A1, A2, K1) VALUES (:c, :d, :p, :k)"_s,
            { { u":c"_s, service.code },
              { u":d"_s, description.isNull() ? u""_s : description },
              { u":p"_s, price.isNull() ? u""_s : price },
              { u":k"_s, registerSearchKey(description) } });
    service.rowId = db.lastInsertId();
    tx.commit();
    return service;
}

bool ServicePriceRepository::remove(qint64 rowId) const
{
    return Database(serviceFile).exec(u"DELETE FROM SERVI WHERE ID = :id"_s, { { u":id"_s, rowId } })
        > 0;
}

} // namespace velonix
