#pragma once

class QPlainTextEdit;

namespace velonix {

// Qt 6.4 on X11 dies when a multi-line box is told to paste while the clipboard holds
// nothing (the normal state right after logging in to the desktop). A paste without
// text does nothing in these boxes instead.
void guardEmptyPaste(QPlainTextEdit *box);

} // namespace velonix
