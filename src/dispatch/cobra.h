#pragma once

#include "billing.h"

#include <QDialog>
#include <QSet>

#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace velonix {

class MaskEdBox;
class PagedGrid;

// cobra: billing. Lists the open receivables that invoiced orders posted, of one client
// or of all, for a period; settles the marked ones or all, each with its cash credit;
// lists the period's orders, whose values the order value editor changes.
class cobra : public QDialog
{
    Q_OBJECT

public:
    explicit cobra(QWidget *parent = nullptr);

    void clientList();
    void periodList();
    void settleAll();
    void settleMarked();
    // Double-click on a receivable: its mark "Ok" on or off.
    void toggleMark(int row);
    // Double-click on an order: the value editor on it. The list is not read again.
    void editOrder(int row);

    QLabel *title;              // "Cobrança"
    QToolButton *Command1;      // close
    QComboBox *A1;              // the client
    QToolButton *Command2;      // client list
    MaskEdBox *k1;              // period start
    MaskEdBox *k2;              // period end
    QToolButton *Command3;      // period list
    QTabWidget *SSTab1;         // "01- Cobrança", "02- Lançamentos"
    PagedGrid *Grid1;           // open receivables
    PagedGrid *Grid2;           // the period's orders
    QPushButton *Command4;      // "> Baixar contas para todos"
    QPushButton *Command5;      // "> Baixar contas selecionadas"
    QLabel *TT;                 // total of the listed receivables
    QLabel *leftOut;            // how many open receivables the list could not show

private:
    bool period(BillingSelection &selection);
    void list(const BillingSelection &selection);
    void settle(bool onlyMarked);
    void emptyReceivables();
    // The period's orders, when a list left them to be read: after its first frame, or at
    // once when their tab is shown or an order is picked.
    void loadPendingOrders();

    // The receivables marked "Ok", by their row identity: a mark stays with its
    // receivable whichever row it is drawn in.
    QSet<qint64> m_marks;
    // What Grid1 lists, as it was listed: the settle takes these rows at these amounts.
    ReceivablesListing m_listing;
    // The period's orders still being read into Grid2 a slice at a time, if any; each list
    // starts its own reading, and a slice of an earlier one is passed over.
    void readOrdersSlice(int reading);
    std::unique_ptr<PeriodOrdersReader> m_orders;
    int m_ordersReading = 0;
};

QWidget *createCobra(QWidget *parent);

} // namespace velonix
