#pragma once

#include "cashbook.h"
#include "loadedidentity.h"

#include <QDialog>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace velonix {

class FlexGrid;
class MaskEdBox;
class PagedGrid;

// CAIXA: the cash book. The first tab books the day's entries and shows the day with
// the balance brought forward, its debits and credits and the closing balance; the
// second lists periods. Entries are added or deleted, never edited.
class CAIXA : public QDialog
{
    Q_OBJECT

public:
    explicit CAIXA(QWidget *parent = nullptr);

    // "Iniciar": the day in A1, its balances, and the entry fields opened.
    void startDay();
    void save();
    void pick(int row);
    void deletePicked();
    void printDay();
    void list(CashListing kind);
    void consultDay(int row);
    void printPeriod();
    void openTypes();
    void openGroups();

    QMenuBar *menu;
    QAction *gf; // menu "Grava"
    QAction *sd; // menu "Impressão"
    QAction *fd; // menu "Exclui "
    QAction *as; // menu "Volta"
    QToolButton *Command16; // save
    QToolButton *Command5; // day sheet
    QToolButton *Command11; // delete the picked entry
    QToolButton *Command2; // close
    QLabel *Label36; // title "Caixa"
    QTabWidget *SSTab1;

    // 01-Caixa
    QLabel *sa; // opening balance of the day shown
    QPushButton *Command1; // "Iniciar"
    MaskEdBox *A1; // the day shown and the date of new entries
    QComboBox *A2; // operation: "DÉBITO" / "CRÉDITO"
    QLineEdit *A3; // document number
    QComboBox *A4; // type, from the account types
    QToolButton *Command7; // the account-type editor
    QComboBox *A6; // description (a combo without entries)
    QComboBox *A7; // group, from the account groups
    QToolButton *Command8; // the account-group editor
    MaskEdBox *A5; // amount
    FlexGrid *Grid1; // the day's entries
    QLabel *t1; // the day's debits
    QLabel *t2; // the day's credits
    QLabel *t3; // closing balance
    MaskEdBox *di; // hidden: first day of the opening balance
    MaskEdBox *dda; // hidden: the day before the day shown

    // 02- Pesquisa
    MaskEdBox *k1; // first day of the period
    MaskEdBox *k2; // last day of the period
    QToolButton *Command17; // the period's entries
    QPushButton *Command3; // "> Ver débitos"
    QPushButton *Command9; // "> Ver créditos"
    QPushButton *Command4; // "> Ver todos"
    QComboBox *Combo1; // group of the group listing
    QToolButton *Command6; // the group's entries of the period
    PagedGrid *Grid2; // the listing
    QLabel *TT1; // the listing's debits
    QLabel *TT2; // the listing's credits
    QPushButton *Command10; // "Imprimir": the period list

    QLineEdit *NN; // code of the entry picked, or just saved
    QLineEdit *BARRA; // hints

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showDay(bool keepOperation);
    void appendRow(const CashEntryRow &row);
    void showTotals();
    void clearEntryFields();

    // What the day view last computed.
    QString m_shownDay;
    Money m_opening;
    Money m_debits;
    Money m_credits;
    // The entry picked for a delete.
    LoadedIdentity m_picked;
};

// The main menu's factory for "Caixa".
QWidget *createCaixa(QWidget *parent);

} // namespace velonix
