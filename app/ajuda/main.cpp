#include "ajuda.h"
#include "guard.h"
#include "messages.h"
#include "programfolder.h"
#include "translations.h"

#include <QApplication>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // No display name, which the desktop would append to the window's caption; the
    // message boxes carry the viewer's own name.
    QApplication::setApplicationName(u"Ajuda"_s);
    velonix::Messages::setProgramTitle(u"Ajuda"_s);
    velonix::installPortuguese(app);
    // Whichever program starts first sets the folder up. A failure is shown and the
    // viewer opens all the same: it reports each look-up that cannot be made.
    velonix::guarded(nullptr, [] { velonix::setUpProgramFolder(); });
    velonix::Ajuda viewer;
    viewer.show();
    return app.exec();
}
