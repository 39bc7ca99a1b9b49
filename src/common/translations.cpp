/*
 * Makes Brazilian Portuguese the default locale and loads Qt's own texts for it, as one start-up
 * step that also names the application.
 */
#include "translations.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace velonix {

void installPortuguese(QApplication &app)
{
    const QLocale ptBr(QLocale::Portuguese, QLocale::Brazil);
    QLocale::setDefault(ptBr);
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const QString &name : { u"qtbase"_s, u"qt"_s }) {
        // The application owns a translator that loads; one without a file is deleted, and the
        // loop goes on.
        auto *t = new QTranslator(&app);
        if (t->load(ptBr, name, u"_"_s, dir))
            QApplication::installTranslator(t);
        else
            delete t;
    }
}

void setUpApplication(QApplication &app, const QString &name)
{
    QApplication::setApplicationName(name);
    installPortuguese(app);
}

} // namespace velonix
