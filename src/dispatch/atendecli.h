#pragma once

#include "orderentry.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace velonix {

class DataControl;
class DataGrid;

// The client search of the order window: the client register by the beginning of the
// name; the row picked fills the order's client, its pick-up leg or its delivery leg,
// as the button that opened the search asked.
class atendecli : public QDialog
{
    Q_OBJECT

public:
    // `target` receives the pick; it outlives this window.
    explicit atendecli(OrderEntry *target, QWidget *parent = nullptr);

    // What a pick fills, kept in cd1 ("1", "2" or "3").
    void setMode(ClientPickMode mode);
    // Lists every client by name again.
    void listAll();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void search(const QString &typed);
    void pick();

    OrderEntry *m_target;
    bool m_centred = false;

    QLabel *Label33 = nullptr;
    QLineEdit *X1 = nullptr;        // the name's beginning
    DataGrid *DBGrid1 = nullptr;    // the clients found
    DataControl *Data1 = nullptr;
    QPushButton *Command5 = nullptr; // close without a pick
    QLineEdit *cd1 = nullptr;       // hidden: the pick mode
};

// Opens the client search modal over `parent` and returns once it is closed.
void searchClient(QWidget *parent, OrderEntry *target, ClientPickMode mode);

} // namespace velonix
