#include "pasteguard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextEdit>

namespace velonix {

namespace {

bool clipboardHasText()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText() && !data->text().isEmpty();
}

class EmptyPasteGuard : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste) && !clipboardHasText())
            return true;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void guardEmptyPaste(QPlainTextEdit *box)
{
    box->installEventFilter(new EmptyPasteGuard(box));
}

} // namespace velonix
