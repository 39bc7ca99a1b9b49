#pragma once

#include "branchrecord.h"
#include "headofficerecord.h"
#include "loadedidentity.h"

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QMenuBar;
class QTabWidget;
class QToolButton;

namespace velonix {

class FlexGrid;
class MaskEdBox;

// empe: the company window. Keeps the one head-office record, whose name the main
// menu shows, and the register of the company's branches, with a search grid.
class empe : public QDialog
{
    Q_OBJECT

public:
    explicit empe(QWidget *parent = nullptr);

    // Pick: the branch of a grid row goes into the branch fields.
    void pickRow(int row);
    void save();
    void newBranch();
    void deleteBranch();

    QMenuBar *menu;
    QLabel *title; // "Empresa"
    QToolButton *Command16; // save
    QToolButton *Command4; // new branch
    QToolButton *Command3; // delete the picked branch
    QToolButton *Command5; // close
    QTabWidget *SSTab1; // head office, branches, branch search

    // Head office (tab 1), columns e1 to e9.
    QLineEdit *E1; // company name
    MaskEdBox *E2; // telephone, free text
    QLineEdit *E3; // street address
    QLineEdit *E4; // district
    QLineEdit *E5; // city
    QLineEdit *E6; // state
    MaskEdBox *E7; // postal code
    QLineEdit *E8; // e-mail
    MaskEdBox *E9; // CNPJ

    // Branch (tab 2), columns x1 to x9.
    QLineEdit *X1; // branch name
    MaskEdBox *X2; // telephone
    QLineEdit *x3; // street address
    QLineEdit *x4; // district
    QLineEdit *x5; // city
    QLineEdit *x6; // state
    MaskEdBox *X7; // postal code
    QLineEdit *x8; // e-mail
    MaskEdBox *X9; // CNPJ

    FlexGrid *Grid1; // branch search (tab 3): name, address, telephone, code
    QLineEdit *cd; // hidden: the code of the branch last picked

private:
    void fillGrid();
    void loadBranch();
    void showOffice(const HeadOfficeRecord &r);
    void showBranch(const BranchRecord &r);
    HeadOfficeRecord office() const;
    BranchRecord branch() const;

    // The head office and the picked branch as stored and as the fields showed them
    // when loaded or saved: a save writes only what changed since, so another desk's
    // changes stay.
    std::optional<LoadedRecord<HeadOfficeRecord>> m_loadedOffice;
    std::optional<LoadedRecord<BranchRecord>> m_loadedBranch;
    // The branch picked, under the code cd holds: the only row the delete removes.
    LoadedIdentity m_branchIdentity;
};

// The main menu's factory for "Empresa": an empe over `parent`, which the caller
// shows modal and then deletes.
QWidget *createEmpe(QWidget *parent);

} // namespace velonix
