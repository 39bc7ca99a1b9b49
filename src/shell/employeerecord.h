#pragma once

#include <QStringList>

namespace velonix {

// The user register (table a3 of A8.MDB): one row per employee, who is also a user.
// Every list of users reads the names in name order, never the password column.
QStringList employeeNames();

} // namespace velonix
