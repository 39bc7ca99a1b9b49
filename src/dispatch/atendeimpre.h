#pragma once

#include "orderreports.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QPushButton;

namespace velonix {

class MaskEdBox;

// The order report window: lists the service orders of a period by courier, by
// client, by status or by payment mode, and lets the operator choose the printer.
class atendeimpre : public QDialog
{
    Q_OBJECT

public:
    explicit atendeimpre(QWidget *parent = nullptr);

    // The printer the printer choice picked; empty until one is picked.
    QString chosenPrinter() const { return m_printer; }

    // The print buttons, as clicked.
    void printByCourier();
    void printByClient();
    void printByStatus();
    void printByPayment();
    void choosePrinter();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildWindow();
    QGroupBox *frame(const QString &name, const QString &caption, const QString &prompt,
                     QComboBox *list, QPushButton *print);
    void leaveDate(MaskEdBox *box);
    // Reads the rows of the period and prints them.
    void print(OrderReportKind kind, const QString &value);

    QString m_printer;
    bool m_centred = false;

    MaskEdBox *k1 = nullptr;           // first day of the period
    MaskEdBox *k2 = nullptr;           // last day of the period
    QComboBox *A18 = nullptr;          // courier
    QPushButton *Command10 = nullptr;  // print by courier
    QComboBox *A6 = nullptr;           // client
    QPushButton *Command17 = nullptr;  // print by client
    QComboBox *ST = nullptr;           // status
    QPushButton *Command18 = nullptr;  // print by status
    QComboBox *Combo1 = nullptr;       // payment mode
    QPushButton *Command1 = nullptr;   // print by payment mode
    QPushButton *SSCommand1 = nullptr; // printer choice
    QPushButton *Command2 = nullptr;   // close

};

// Opens the order report window modally over `parent` and returns when it is closed:
// the order window's "02- Pesquisa e Relatórios" tab calls it from its report button.
void openOrderReports(QWidget *parent);

} // namespace velonix
