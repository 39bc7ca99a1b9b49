#pragma once

#include <QtGlobal>

#include <functional>

namespace velonix {

// What a register shows while it writes the search keys of rows another tool stored
// (an import): nothing for a fill that ends within a moment, else a progress window
// over the window in front, closed when the fill ends. Without a desktop application
// (a program without windows) it shows nothing.
std::function<void(qint64 done, qint64 total)> keyFillProgressWindow();

} // namespace velonix
