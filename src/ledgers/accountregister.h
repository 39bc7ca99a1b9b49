#pragma once

#include "accountrecord.h"
#include "ledgerwidgets.h"
#include "loadedidentity.h"

#include <QDialog>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace velonix {

class MaskEdBox;
class PagedGrid;

// AccountRegister: the bills to pay (Pagar, a15.Mdb) or the amounts to collect
// (receber, a16.Mdb), one entry at a time, with the searches by due date, name and
// group and the list report. One design over two ledger descriptions.
class AccountRegister : public QDialog
{
    Q_OBJECT

public:
    AccountRegister(const AccountLedger &ledger, QWidget *parent = nullptr);

    const AccountLedger &ledger() const { return m_ledger; }

    // Shows the entry whose code CODIGO holds; nothing changes when there is none.
    void busca();
    void newEntry();
    void save();
    void deleteEntry();
    void reloadNames();
    void search(AccountSearch::Kind kind);
    void pick(int row);
    void first();
    void previous();
    void next();
    void last();
    void printList();

    QAction *asd; // menu "  Grava "
    QAction *sss; // menu "Novo  "
    QAction *df; // menu "Exclui"
    QAction *ffd; // menu "Relatório"
    QAction *gfgf; // menu "Volta"
    QToolButton *Command16; // save
    QToolButton *Command18; // new entry
    QToolButton *Command19; // delete
    QToolButton *Command14; // report
    QToolButton *Command15; // close
    QToolButton *Command21; // first
    QToolButton *Command22; // previous
    QLabel *nr; // number of entries
    QToolButton *Command23; // next
    QToolButton *Command20; // last
    QLabel *Label36; // title
    QTabWidget *SSTab2;

    MaskEdBox *C1; // entry date
    QComboBox *C2; // status: the open or the settled word
    QLineEdit *c3; // document number
    QComboBox *C4; // type
    QToolButton *Command7; // the account-type editor
    QLineEdit *C5; // description
    QComboBox *C6; // supplier or client
    QToolButton *Command3; // reloads the names
    QComboBox *C7; // group
    QToolButton *Command2; // the account-group editor
    QLineEdit *C8; // bank branch
    QLineEdit *C9; // bank account
    QLineEdit *C10; // cheque number
    QLineEdit *C11; // another person's cheque
    MaskEdBox *C12; // amount
    MaskEdBox *C13; // due date
    QPlainTextEdit *C14; // notes
    MaskEdBox *C15; // settlement date
    QLineEdit *CODIGO; // the entry's code
    MaskEdBox *C16; // settled amount

    QRadioButton *Option1; // open entries
    QRadioButton *Option2; // settled entries
    MaskEdBox *k1; // period start
    MaskEdBox *k2; // period end
    QToolButton *Command17; // period search
    QComboBox *K3; // name to search
    QToolButton *Command1; // name search
    QComboBox *K4; // group to search
    QToolButton *Command13; // group search
    PagedGrid *Grid1; // the list
    QLabel *t1; // sum of the listed amounts

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FieldValues fieldValues() const;
    void showEntry(const AccountEntry &entry);
    void showCount();
    void showList(const PagedQuery &query);
    void step(const std::optional<QString> &code);
    // A code in CODIGO that is not the loaded entry's and that the numbering could not
    // continue from (stored, it would stop every new code of the file): said, with the
    // focus back in the box. True when refused.
    bool refuseStoppingCode();

    const AccountLedger &m_ledger;
    AccountRecord m_record;
    QVector<GridColumn> m_columns; // the list's columns
    // The entry the fields hold as loaded or last saved, for a save of what changed; a
    // command acts on it only while CODIGO still shows the code it was loaded under.
    LoadedIdentity m_identity;
    FieldValues m_loaded;
    // Pagar's report shows an empty settled amount as 0, and the list does from then on.
    bool m_zeroSettled = false;
};

QWidget *createPagar(QWidget *parent);
QWidget *createReceber(QWidget *parent);

} // namespace velonix
