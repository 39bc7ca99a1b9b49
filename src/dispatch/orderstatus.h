#pragma once

#include <QStringList>

namespace velonix {

// The status names of sta.mdb as the order window lists them when it opens: each
// name once, in ascending order.
QStringList orderStatusNames();

} // namespace velonix
