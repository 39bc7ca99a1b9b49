#pragma once

#include <QString>

namespace velonix {

// The company name the main menu shows: e1 of the first row of table A1 in A1.Mdb,
// empty when the table holds no row.
QString headOfficeName();

} // namespace velonix
