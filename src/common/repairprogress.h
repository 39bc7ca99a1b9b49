#pragma once

#include "batchrepair.h"

#include <QString>

namespace velonix {

// What a window shows while rows another tool stored are given what the program writes
// (an import): nothing for a repair that ends within a moment, else a progress window
// with `text` over the window in front, closed when the repair ends. Without a desktop
// application (a program without windows) it shows nothing.
RepairProgress repairProgressWindow(const QString &text);

} // namespace velonix
