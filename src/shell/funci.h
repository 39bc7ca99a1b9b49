#pragma once

#include "employeerecord.h"
#include "loadedidentity.h"

#include <QDialog>
#include <QVector>

#include <optional>

class QLabel;
class QLineEdit;
class QMenuBar;
class QTabWidget;
class QToolButton;

namespace velonix {

class FlexGrid;
class MaskEdBox;

// The employee register: where users are created, changed and deleted, with the
// module rights that decide which main-menu modules each of them may open.
class funci : public QDialog
{
    Q_OBJECT

public:
    explicit funci(QWidget *parent = nullptr);

    // The window's commands, as its buttons and menu items run them.
    void save(); // Command16, "Grava  "
    void newEmployee(); // Command4, "Novo  "
    void remove(); // Command3, "Apaga  "

    QLineEdit *cd; // hidden: the code of the employee the fields show, or empty
    QLabel *Label1; // the title "Funcionários"
    QTabWidget *SSTab1; // "01- Cadastro", "02- Permissões", "03- Pesquisa"
    QLineEdit *X1; // NOME
    QLineEdit *x8; // SENHA, shown as "*"; empty unless a new one is typed
    QLineEdit *x3; // ENDEREÇO
    QLineEdit *x4; // DATA ADMISSÃO
    QLineEdit *x5; // FUNÇÃO
    QLineEdit *x6; // COMISSÃO, up to two digits
    MaskEdBox *X7; // SALÁRIO
    MaskEdBox *X9; // CART. DE TRAB.
    MaskEdBox *X2; // TELEFONE "(##)####-####"
    FlexGrid *Grid2; // the rights: "Módulo", "Acesso"
    QLabel *Label2; // the search hint
    FlexGrid *Grid1; // the search grid: "Nome", "Senha", "Telefone", "Cd"
    QToolButton *Command16; // save
    QToolButton *Command4; // new
    QToolButton *Command3; // delete
    QToolButton *Command5; // close
    QMenuBar *menu; // "Grava  ", "Novo  ", "Apaga  ", "Volta"

private:
    void open();
    void fillSearchGrid();
    void resetRightsGrid();
    void showRights(const QVector<ModuleRight> &rights);
    void pick(int row);
    void loadEmployee();
    void toggleAccess(int row);
    void clearFields();
    EmployeeRecord fields() const;
    QVector<ModuleRight> shownRights() const;

    // The employee picked, under the code cd holds: the only row the delete removes.
    LoadedIdentity m_identity;
    // The employee as the fields and the rights grid showed it when loaded or saved:
    // a save writes only what changed since, so another desk's changes stay.
    std::optional<LoadedEmployee> m_loaded;
};

} // namespace velonix
