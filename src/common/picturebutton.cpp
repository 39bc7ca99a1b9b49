/*
 * Builds tool buttons that carry one of the style's standard pictures. The icons sit in one map
 * for the whole process, filled on first request and emptied when the application object goes.
 */
#include "picturebutton.h"

#include <QCoreApplication>
#include <QToolButton>

#include <map>

namespace velonix {

namespace {

std::map<QStyle::StandardPixmap, QIcon> &iconCache()
{
    static std::map<QStyle::StandardPixmap, QIcon> icons;
    return icons;
}

} // namespace

QIcon standardIcon(const QWidget *widget, QStyle::StandardPixmap which)
{
    auto &icons = iconCache();
    // The pixmaps go with the application, not after it.
    if (icons.empty())
        qAddPostRoutine([] { iconCache().clear(); });
    auto found = icons.find(which);
    // The style is asked only on a miss; later widgets get the icon found through the first one's
    // style.
    if (found == icons.end())
        found = icons.emplace(which, widget->style()->standardIcon(which)).first;
    return found->second;
}

// `parent` owns the button and also supplies the style, so it must not be null.
QToolButton *pictureButton(const QString &name, const QString &what, QStyle::StandardPixmap icon,
                           QWidget *parent, int size)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAccessibleName(what);
    button->setIcon(standardIcon(parent, icon));
    button->setIconSize(QSize(size, size));
    return button;
}

} // namespace velonix
