#pragma once

#include <QString>

namespace velonix {

// An amount in integer centavos written the Brazilian way: "1.234,50", "-0,05".
// The one writer of money text: Money::format and the report renderer both use it.
QString formatCentavos(qint64 centavos);

} // namespace velonix
