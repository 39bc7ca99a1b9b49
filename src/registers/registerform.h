#pragma once

#include "loadedidentity.h"
#include "lookuplisteditor.h"
#include "registerdescription.h"
#include "registerrepository.h"

#include <QDialog>
#include <QHash>

#include <functional>
#include <optional>
#include <utility>

class QAction;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QTabWidget;

namespace velonix {

class DataControl;
class DataGrid;

// The register window: one record of the client, supplier or courier register at a
// time, with its New, Delete and Save, the navigation in code order and the search page.
// The three windows cliente, forne and MOTO are this one design, each given its register.
// The client window's group box C34 mirrors the group list editor it opens.
class RegisterForm : public QDialog, public LookupListOwner
{
    Q_OBJECT

public:
    explicit RegisterForm(RegisterKind kind, QWidget *parent = nullptr);

    // Loads the row whose code is in cd into the fields; nothing changes when no row has it.
    void busca();
    // Refills the client groups of C34 from the group file, keeping the text it shows.
    void reloadGroups();
    // The group editor's refill of C34 after each change; the text shown stays, so a
    // save afterwards keeps the client's group even when it is no longer listed.
    void reloadList(const QStringList &names) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildWindow();
    QWidget *buildPage(int page);
    QWidget *buildSearchPage();
    QWidget *createField(const FieldSpec &fs, QWidget *parent);
    std::pair<QLabel *, QWidget *> fieldCell(const FieldSpec &fs);
    void setEnterOrder();
    QPushButton *pictureButton(const QString &name, const QString &what, int icon);
    void addCommand(QPushButton *button, QAction *item, void (RegisterForm::*operation)());
    void runCommand(const std::function<void()> &operation);

    QWidget *field(const QString &column) const { return m_fields.value(column.toUpper()); }
    QString storedText(const FieldSpec &fs) const;
    RegisterRecord shownRecord() const;
    void showStored(const FieldSpec &fs, const QString &text);
    void clearForNew(const FieldSpec &fs);
    void focusField(QWidget *widget);
    void leaveTaxNumber();

    void save();
    void newRecord();
    void deleteRecord();
    void closeWindow();
    void fillGroups(const QStringList &names);
    void printReport();
    void verifyTaxNumber();
    void editGroups();
    void advance();
    void firstRecord();
    void lastRecord();
    void previousRecord();
    void nextRecord();
    void findByPhone(const QString &column);
    void filterGrid(const SearchBoxSpec &box, const QString &typed);
    void requery(const GridQuery &query);
    void refreshGridIfShown();
    void pickGridRow();
    void loadCode(const std::optional<QString> &code);

    const RegisterDescription &m_d;
    RegisterRepository m_repo;
    // The row this window loaded or stored, under its code: the only row its saves
    // may alter and its delete may remove, and only while the window shows that code.
    LoadedIdentity m_identity;
    // The code New drew for a new record: a save that finds it taken was beaten to it
    // by another desk; any other code not the window's own is a record it forgot.
    QString m_drawnCode;
    // That row as stored and as the fields showed it when loaded or stored: a save
    // writes only what the user changed since, so another desk's changes stay.
    std::optional<LoadedRecord<RegisterRecord>> m_loaded;
    bool m_centred = false;
    // The grid's query changed while its page was not in front: it runs when shown.
    bool m_gridStale = false;
    QHash<QString, QWidget *> m_fields; // by column, C3 for the box c3

    QMenuBar *m_menu = nullptr;
    QAction *sd = nullptr; // " Grava  "
    QAction *sdsss = nullptr; // "Novo   "
    QAction *gff = nullptr; // "Exclui"
    QAction *ferr = nullptr; // "Relatórios"
    QAction *fdfff = nullptr; // "Volta"
    QPushButton *Command16 = nullptr; // save
    QPushButton *Command4 = nullptr; // new record
    QPushButton *Command3 = nullptr; // delete
    QPushButton *Command1 = nullptr; // register report
    QPushButton *Command5 = nullptr; // close
    QPushButton *Command11 = nullptr; // first record
    QPushButton *Command13 = nullptr; // previous record
    QPushButton *Command14 = nullptr; // next record
    QPushButton *Command12 = nullptr; // last record
    QLabel *nr = nullptr; // number of rows in the register
    QLineEdit *cd = nullptr; // hidden: the code busca loads
    QTabWidget *SSTab1 = nullptr;
    QLabel *A1 = nullptr; // the code of the record on screen
    QPushButton *Command6 = nullptr; // find by telephone 1
    QPushButton *Command7 = nullptr; // find by telephone 2
    QPushButton *Command8 = nullptr; // find by telephone 3
    QPushButton *Command17 = nullptr; // client groups, client window only
    QPushButton *Command18 = nullptr; // "Avança >"
    QPushButton *Command19 = nullptr; // "< Verifica": public tax-number look-up
    DataControl *Data1 = nullptr;
    DataGrid *DBGrid1 = nullptr;
    QHash<QString, QLineEdit *> m_searchBoxes; // X1, Text1, X2
};

// The main menu's windows "Clientes", "Fornecedores" and "Courier (entregador)":
// application-modal, deleted when closed.
QWidget *createCliente(QWidget *parent);
QWidget *createForne(QWidget *parent);
QWidget *createMoto(QWidget *parent);

} // namespace velonix
