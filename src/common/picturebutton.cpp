#include "picturebutton.h"

#include <QToolButton>

namespace velonix {

QToolButton *pictureButton(const QString &name, const QString &what, QStyle::StandardPixmap icon,
                           QWidget *parent, int size)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAccessibleName(what);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setIconSize(QSize(size, size));
    return button;
}

} // namespace velonix
