#include "repairprogress.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QStyle>

#include <memory>

using namespace Qt::StringLiterals;

namespace velonix {

namespace {

    // Shorter repairs are over before a window would be worth reading.
    constexpr qint64 momentMs = 400;

    struct RepairWindow
    {
        QString text;
        QElapsedTimer clock;
        std::unique_ptr<QProgressDialog> dialog;

        void report(qint64 done, qint64 total)
        {
            if (done == 0)
                clock.start();
            if (done >= total) {
                dialog.reset();
                return;
            }
            if (!dialog) {
                if (clock.elapsed() < momentMs || !qobject_cast<QApplication *>(qApp))
                    return;
                QWidget *front = QApplication::activeModalWidget();
                if (!front)
                    front = QApplication::activeWindow();
                dialog = std::make_unique<QProgressDialog>(front);
                dialog->setWindowTitle(u"Velonix"_s);
                dialog->setLabelText(text);
                // Stopping half-way would leave rows that no search or list finds.
                dialog->setCancelButton(nullptr);
                dialog->setWindowModality(Qt::ApplicationModal);
                dialog->setMinimumDuration(0);
                dialog->setAutoClose(false);
                dialog->setAutoReset(false);
                dialog->setRange(0, 1000);
            }
            // Per mille, so that a count past an int still fits the bar; a modal
            // dialog paints itself as its value is set.
            dialog->setValue(int(done * 1000 / total));
        }
    };

} // namespace

RepairProgress repairProgressWindow(const QString &text)
{
    auto window = std::make_shared<RepairWindow>();
    window->text = text;
    return [window](qint64 done, qint64 total) { window->report(done, total); };
}

} // namespace velonix
