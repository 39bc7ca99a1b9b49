#pragma once

#include "loadedidentity.h"
#include "orderentry.h"
#include "serviceorder.h"

#include <QDialog>

#include <functional>
#include <utility>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace velonix {

class FlexGrid;
class MaskEdBox;
class OrderListPage;

// The service-order window: the office takes a courier order over the telephone,
// gives it to a courier, saves it with its money movements and follows its status.
class Atendimento : public QDialog, public OrderEntry
{
    Q_OBJECT

public:
    explicit Atendimento(QWidget *parent = nullptr);

    // Loads the order whose number stands in the label CODIGO; nothing changes when
    // no order has it.
    void busca();
    // Shows the order of this number (the navigation and the order list).
    void showOrder(const QString &code);

    void pickClient(ClientPickMode mode, const ClientRecord &client) override;
    void pickService(const QString &service, const QString &price) override;

    // The commands, as the buttons and menu items run them.
    void save();
    void newOrder();
    void deleteOrder();
    void changeStatus();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    QWidget *buildOrderPage();
    void setEnterOrder();
    QPushButton *pictureButton(const QString &name, const QString &what, int icon);
    void addCommand(QPushButton *button, QAction *item, void (Atendimento::*operation)());

    void loadStatusList();
    void refillBoard();
    void changeCourierPosition();
    void leaveCourier();
    void leaveTelephone();
    void showClientNotes(const ClientRecord &client);
    void notYetAvailable();
    void printSheet();
    void printTicket();
    void closeWindow() { close(); }
    void showOrderIfAny(const std::optional<QString> &code);

    void setDefaults();
    FieldValues screenValues() const;
    void showValues(const FieldValues &values);
    bool amountsAreValid();
    void takeStored(const ServiceOrder &order);
    bool reportWrite(ServiceOrderRepository::WriteResult result, const QString &done);
    void focusField(QWidget *field);
    std::pair<QWidget *, QWidget *> besideAndAfter(QPushButton *button) const;
    // The stored row of the order on screen; 0 when CODIGO shows a number not loaded.
    qint64 shownRow() const;

    ServiceOrderRepository m_orders;
    // The row this window loaded or stored, and its columns as loaded: a save writes
    // into that row only the columns changed since, and only while CODIGO still shows
    // the number it was loaded under.
    LoadedIdentity m_identity;
    FieldValues m_loaded;
    bool m_centred = false;
    // Set by a pick of the client search or the price table: the focus then moves on.
    bool m_picked = false;

    QMenuBar *m_menu = nullptr;
    QAction *grava = nullptr;  // "  Grava  "
    QAction *novo = nullptr;   // "Novo  "
    QAction *imprime = nullptr; // "Imprime": no action
    QAction *df = nullptr;     // "Exclui "
    QAction *volta = nullptr;  // "Volta"

    QPushButton *Command16 = nullptr; // save
    QPushButton *Command4 = nullptr;  // new order
    QPushButton *Command8 = nullptr;  // print the order sheet
    QPushButton *Command11 = nullptr; // delete
    QPushButton *Command2 = nullptr;  // close
    QPushButton *Command1 = nullptr;  // first order
    QPushButton *Command13 = nullptr; // previous order
    QPushButton *Command14 = nullptr; // next order
    QPushButton *Command12 = nullptr; // last order
    QLabel *CODIGO = nullptr; // number of the order on screen; empty for a new one
    QLabel *nr = nullptr;     // number of orders stored
    QLabel *Label36 = nullptr; // the title
    QTabWidget *SSTab1 = nullptr;
    OrderListPage *m_list = nullptr; // the tab "02- Pesquisa e Relatórios"

    QComboBox *A1 = nullptr;  // taker, disabled
    MaskEdBox *A2 = nullptr;  // order date
    QLineEdit *a3 = nullptr;  // order time
    MaskEdBox *a4 = nullptr;  // client telephone
    QLineEdit *A5 = nullptr;  // contact
    QLineEdit *A6 = nullptr;  // client
    QLineEdit *A7 = nullptr;  // client address
    QLineEdit *A8 = nullptr;  // client type
    QLineEdit *A9 = nullptr;  // pick-up address
    QLineEdit *A10 = nullptr; // pick-up contact
    MaskEdBox *A11 = nullptr; // pick-up telephone
    QLineEdit *A12 = nullptr; // pick-up task
    QLineEdit *A13 = nullptr; // delivery address
    QLineEdit *A14 = nullptr; // delivery contact
    MaskEdBox *A15 = nullptr; // delivery telephone
    QLineEdit *A16 = nullptr; // delivery task
    QLineEdit *A21 = nullptr; // service
    QPlainTextEdit *A17 = nullptr; // notes
    QComboBox *A22 = nullptr; // return trip
    QComboBox *ST = nullptr;  // status
    QComboBox *A18 = nullptr; // courier
    QComboBox *A20 = nullptr; // payment mode
    MaskEdBox *A19 = nullptr; // price to the client
    MaskEdBox *VE = nullptr;  // value paid to the courier
    QComboBox *PZ = nullptr;  // new position for the courier board
    QLabel *VM = nullptr;     // courier value of the payable

    QPushButton *Command5 = nullptr;  // client search for the order's client
    QPushButton *Command21 = nullptr; // client search for the pick-up address
    QPushButton *Command22 = nullptr; // client search for the delivery address
    QPushButton *Command19 = nullptr; // service price table
    QPushButton *Command23 = nullptr; // add or remove a status name
    QPushButton *Command6 = nullptr;  // store a new status only
    QPushButton *Command7 = nullptr;  // print the order sheet
    QCheckBox *Check1 = nullptr;      // order sheet in two copies
    QPushButton *Command24 = nullptr; // print the order ticket
    FlexGrid *Grid1 = nullptr;        // the courier board
};

// The main menu's window "Atendimento": application-modal, deleted when closed.
QWidget *createAtendimento(QWidget *parent);

} // namespace velonix
