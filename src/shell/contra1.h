#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class QToolButton;

namespace velonix {

// The program's usage-licence agreement as the list shows it, one entry a line:
// title, the thirteen numbered clauses, the closing note, the licensor, "***".
const QStringList &agreementLines();

// CONTRA1: shows the usage-licence agreement of the program, read only.
// Opened from the main menu for every user; it reads and writes no data.
class CONTRA1 : public QDialog
{
    Q_OBJECT

public:
    explicit CONTRA1(QWidget *parent = nullptr);

    QLabel *Label1; // title "Contrato de licença de uso."
    QListWidget *List1; // the agreement's lines
    QToolButton *SSCommand5; // closes the window
};

// The main menu's factory for "03-Ver Contrato": a CONTRA1 over `parent`, which
// the caller shows modal and then deletes.
QWidget *createContra1(QWidget *parent);

} // namespace velonix
