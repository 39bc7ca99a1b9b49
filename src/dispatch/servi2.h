#pragma once

#include "loadedidentity.h"

#include <QColor>
#include <QDialog>
#include <QVector>

class QAction;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;

namespace velonix {

class FlexGrid;
class MaskEdBox;
class OrderEntry;

// The service price table: the services the office sells with their prices, kept from
// the main menu; the order window opens it as a picker for the service of an order.
class SERVI2 : public QDialog
{
    Q_OBJECT

public:
    // `target` is the order window of the picker, null for the main menu's table: a pick
    // there waits for the next order window.
    explicit SERVI2(OrderEntry *target = nullptr, QWidget *parent = nullptr);

    // The picker: saving and deleting disabled, XP "1", closed by a pick.
    void makePicker();
    // Reads every service into the grid anew.
    void fill();

    // The commands, as the buttons and menu items run them.
    void save();
    void deleteService();
    void pick(int row);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void addGridRow(const QString &description, const QString &price, const QString &code,
                    qint64 rowId);
    QColor stripeColour(int row) const;
    void stripeRow(int row);

    OrderEntry *m_target;
    bool m_centred = false;
    // The row identity of each data row of the grid, in grid order.
    QVector<qint64> m_rowIds;
    // The service last picked: its row and the code cd shows for it. A delete removes
    // that row only while cd still shows its code.
    LoadedIdentity m_picked;

    QMenuBar *m_menu = nullptr;
    QAction *grava = nullptr;  // "   Grava  "
    QAction *volta = nullptr;  // "Volta"
    QAction *exclui = nullptr; // "Exclui"
    FlexGrid *Grid1 = nullptr; // the services
    QLineEdit *A1 = nullptr;   // description
    MaskEdBox *A2 = nullptr;   // price
    QLineEdit *cd = nullptr;   // code of the service picked
    QLineEdit *COD = nullptr;  // hidden: the code a save takes
    QLineEdit *XP = nullptr;   // hidden: "1" in the picker
    QPushButton *Command16 = nullptr; // save
    QPushButton *Command11 = nullptr; // delete
    QPushButton *Command5 = nullptr;  // close
};

// The main menu's "05-Tabela de Serviços": modeless, one window; asked again, the open
// one comes forward.
QWidget *createServi2(QWidget *parent);

// The order window's picker, modal over it; returns when it is closed.
void pickServiceFromTable(QWidget *parent, OrderEntry *target);

} // namespace velonix
