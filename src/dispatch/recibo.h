#pragma once

#include "loadedidentity.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace velonix {

class MaskEdBox;
class PagedGrid;

// RECIBO: issues numbered money receipts — payer, amount with the amount in words, what
// it is for, who received it — with the office's own data as the issuer; stored
// receipts are called back by number, listed, deleted and printed, never changed.
class RECIBO : public QDialog
{
    Q_OBJECT

public:
    explicit RECIBO(QWidget *parent = nullptr);

    // Starts a new receipt: the next number, today's date, every receipt field empty.
    void limpa();
    void save();
    void remove();
    void print();
    void showList();

    QMenuBar *menu;
    QWidget *Picture1;       // the button strip
    QToolButton *Command16;  // save
    QToolButton *Command8;   // new receipt
    QToolButton *Command11;  // delete
    QToolButton *Command1;   // print
    QToolButton *Command7;   // close
    QLabel *Label36;         // "Recibo"
    QTabWidget *SSTab1;      // "01- Recibo", "02- Pesquisa"

    QLineEdit *R1;           // receipt number
    QComboBox *R2;           // payer: a client's name or any typed name
    QLineEdit *R3;           // payer's CPF or CNPJ
    MaskEdBox *R4;           // date, "##/##/####"
    QLineEdit *R5;           // payer's street address
    QLineEdit *R6;           // district
    QLineEdit *R7;           // city
    QComboBox *R8;           // state
    MaskEdBox *R9;           // amount
    QLineEdit *R10;          // the amount in words
    QPlainTextEdit *R11;     // what the payment is for
    QLineEdit *R12;          // bank and cheque number
    QComboBox *R13;          // the employee who received it
    // The issuer, from the head office at opening; never shown.
    QLineEdit *R15, *R16, *R17, *R18, *R19, *R20, *R21;

    QPushButton *Command2;   // "Mostrar"
    PagedGrid *Grid1;        // the stored receipts

private:
    void load();
    void leaveNumber();
    void leavePayer();
    void leaveAmount();
    void pickListRow(int row);
    void emptyList();
    QLineEdit *field(const QString &column) const;
    QString fieldText(const QString &column) const;
    void setFieldText(const QString &column, const QString &text);

    // The receipt on screen as stored (loaded or just saved): deleting acts on this row
    // while the number field still shows its number.
    LoadedIdentity m_loaded;
};

// The main menu's factory for "Recibo".
QWidget *createRecibo(QWidget *parent);

} // namespace velonix
