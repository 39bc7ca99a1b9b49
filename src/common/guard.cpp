/*
 * Mirrors the application's stack of override cursors in a counter, so that restores pop only what
 * was set here and a caller can unwind to an earlier depth.
 */
#include "guard.h"

#include <QCursor>
#include <QGuiApplication>

namespace velonix {

namespace {
int g_depth = 0;
}

void setHourglass()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    ++g_depth;
}

void restoreHourglass()
{
    if (g_depth == 0)
        return;
    --g_depth;
    QGuiApplication::restoreOverrideCursor();
}

int overrideCursorDepth()
{
    return g_depth;
}

void restoreOverrideCursors(int depth)
{
    while (g_depth > depth)
        restoreHourglass();
}

} // namespace velonix
