#include "guard.h"
#include "programfolder.h"
#include "translations.h"

#include <QApplication>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"velonix"_s);
    QApplication::setApplicationDisplayName(u"Velonix"_s);
    velonix::installPortuguese(app);
    if (!velonix::guarded(nullptr, [] { velonix::setUpProgramFolder(); }))
        return 1;
    return 0;
}
