#pragma once

#include <QString>
#include <QVector>

namespace velonix {

// One service the office sells, a row of table SERVI in SERVI.mdb.
struct ServicePrice
{
    QString code;        // cod
    QString description; // A1
    QString price;       // A2, money text with a decimal comma
    qint64 rowId = 0;
};

// All SQL of the price table. Each call opens SERVI.mdb, works and closes it.
class ServicePriceRepository
{
public:
    static constexpr int codeWidth = 6;

    // Every service by description.
    QVector<ServicePrice> all() const;
    // Stores a new service under the next code, taken inside the write.
    ServicePrice insert(const QString &description, const QString &price) const;
    // Removes the row picked; false when it is gone already (nothing is removed then).
    bool remove(qint64 rowId) const;
};

} // namespace velonix
