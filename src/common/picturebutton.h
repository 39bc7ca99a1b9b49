#pragma once

#include <QString>
#include <QStyle>

class QToolButton;
class QWidget;

namespace velonix {

// A command button that shows a picture and no caption, as most windows' button rows
// have them: named as the system names the control, with its purpose as the accessible
// name, and one of the style's standard pictures.
QToolButton *pictureButton(const QString &name, const QString &what, QStyle::StandardPixmap icon,
                           QWidget *parent, int size = 32);

} // namespace velonix
