/*
 * Reads couriers from the register for dispatch: the active ones in name order, and one courier's
 * delivery fee by name.
 */
#include "courierboard.h"

#include "database.h"
#include "money.h"

using namespace Qt::StringLiterals;

namespace velonix {

QVector<ActiveCourier> activeCouriers()
{
    // C1 is compared exactly: "ativo" in lower case is no active courier.
    const RecordSet rs = Database(u"M1.Mdb"_s)
                             .query(u"SELECT C4, C25 FROM B1 WHERE C1 = 'ATIVO' "
                                    "ORDER BY C4 COLLATE VX, ID"_s);
    QVector<ActiveCourier> out;
    out.reserve(rs.recordCount());
    for (int row = 0; row < rs.recordCount(); ++row)
        out.append({ rs.text(row, u"C4"_s), rs.text(row, u"C25"_s) });
    return out;
}

// If several couriers match under the VX collation, the lowest ID decides. The match ignores C1,
// so an inactive courier's fee is found too. An empty optional means no such courier, which
// differs from a courier whose fee is blank.
std::optional<QString> courierFee(const QString &name)
{
    const RecordSet rs = Database(u"M1.Mdb"_s)
                             .query(u"SELECT C28 FROM B1 WHERE C4 = :n COLLATE VX "
                                    "ORDER BY ID LIMIT 1"_s,
                                    { { u":n"_s, name } });
    if (rs.isEmpty())
        return std::nullopt;
    const QString stored = rs.text(0);
    const std::optional<Money> fee = Money::parse(stored);
    return fee ? fee->format() : stored;
}

} // namespace velonix
