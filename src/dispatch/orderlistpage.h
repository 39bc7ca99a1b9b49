#pragma once

#include <QDate>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velonix {

class MaskEdBox;
class PagedGrid;
struct PagedQuery;

// The order window's tab "02- Pesquisa e Relatórios": the orders of a period, or those
// whose client, courier, status or number begins with what is typed, in a list read a
// page at a time; a picked row is handed to the window to load.
class OrderListPage : public QWidget
{
    Q_OBJECT

public:
    explicit OrderListPage(QWidget *parent = nullptr);

    // Every order (the window's opening, "Ver todos").
    void showAllOrders();
    // The orders of one day (a new order starts with today's).
    void showDay(const QDate &day);
    // The period search: the orders from k1 to k2, counted into itt.
    void periodSearch();

signals:
    // A row was picked: the number of its order.
    void orderPicked(const QString &code);

private:
    void list(const PagedQuery &query, qint64 knownRows = -1);
    void pickRow(int row);
    bool periodEnd(MaskEdBox *field, const QString &label, QDate *date);

    MaskEdBox *k1 = nullptr;       // period start
    MaskEdBox *k2 = nullptr;       // period end
    QPushButton *Command9 = nullptr; // period search
    QLineEdit *Text1 = nullptr;    // filter by client
    QLineEdit *Text2 = nullptr;    // filter by courier
    QComboBox *Combo1 = nullptr;   // filter by status
    QLineEdit *Text3 = nullptr;    // filter by number
    PagedGrid *DBGrid1 = nullptr;  // the orders
    QPushButton *Command15 = nullptr; // every order again
    QPushButton *Command20 = nullptr; // opens the order report window
    QLabel *itt = nullptr;         // orders the last period search found
    bool m_readFailureShown = false;
};

} // namespace velonix
