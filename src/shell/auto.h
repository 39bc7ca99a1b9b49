#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QMenuBar;
class QToolButton;

namespace velonix {

// AUTO: the data-folder backup. Copies every data file and report file of the
// program folder into the day's folder "Backup dd.mm.yyyy", counting the files as
// it goes, and closes after one backup.
class AUTO : public QDialog
{
    Q_OBJECT

public:
    explicit AUTO(QWidget *parent = nullptr);

    void backup();

    QMenuBar *menu;
    QLabel *title; // "Backup"
    QLineEdit *Text1; // today's date, shown only
    QLabel *QTDE; // files copied so far
    QToolButton *Command16; // make the backup
    QToolButton *Command4; // close
};

// The main menu's factory for "Backup": an AUTO over `parent`, which the caller
// shows modal and then deletes.
QWidget *createAuto(QWidget *parent);

} // namespace velonix
