#pragma once

#include <QString>
#include <QVector>

#include <optional>

namespace velonix {

// A courier as dispatch knows it: the name it goes by (C4) and where it is (C25).
struct ActiveCourier
{
    QString name;
    QString position;
};

// The couriers whose C1 is exactly "ATIVO", in order of their names: the courier
// board and the list of the order's courier field.
QVector<ActiveCourier> activeCouriers();

// The fee per delivery (C28) of the first courier of that name, written "1.234,50"
// (a stored text that is no amount as it is, an empty one empty); nothing when no
// courier has the name.
std::optional<QString> courierFee(const QString &name);

} // namespace velonix
