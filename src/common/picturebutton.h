#pragma once

#include <QIcon>
#include <QString>
#include <QStyle>

class QToolButton;
class QWidget;

namespace velonix {

// A command button that shows a picture and no caption, as most windows' button rows
// have them: named as the system names the control, with its purpose as the accessible
// name, and one of the style's standard pictures.
// One of the style's standard pictures, read once: the style reads it from its image
// files at every call, a good part of the opening of a window with a row of buttons.
// The program keeps one style all along.
QIcon standardIcon(const QWidget *widget, QStyle::StandardPixmap which);

QToolButton *pictureButton(const QString &name, const QString &what, QStyle::StandardPixmap icon,
                           QWidget *parent, int size = 32);

} // namespace velonix
