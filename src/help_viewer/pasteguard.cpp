/*
 * Swallows the paste key and the middle-button release when there is no text to paste, through one
 * event filter that sits on both the text box and its viewport, and lets every other event pass.
 */
#include "pasteguard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>

namespace velonix {

namespace {

bool hasText(QClipboard::Mode mode)
{
    // The clipboard may give no data object at all. Content without text, such as a bare image,
    // counts as nothing to paste.
    const QMimeData *data = QGuiApplication::clipboard()->mimeData(mode);
    return data && data->hasText() && !data->text().isEmpty();
}

// Paste keys on the box, and the middle button on its viewport, which pastes the
// desktop's selection on X11.
class EmptyPasteGuard : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste)
                && !hasText(QClipboard::Clipboard))
                return true;
            break;
        // The box pastes the selection when the button is released, not when it is pressed, so the
        // release is what has to be stopped.
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton
                && QGuiApplication::clipboard()->supportsSelection()
                && !hasText(QClipboard::Selection))
                return true;
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void guardEmptyPaste(QPlainTextEdit *box)
{
    // The box is the guard's parent, so the guard lives exactly as long as the box it filters.
    auto *guard = new EmptyPasteGuard(box);
    box->installEventFilter(guard);
    box->viewport()->installEventFilter(guard);
}

} // namespace velonix
