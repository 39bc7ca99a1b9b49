#pragma once

#include "moduletable.h"

#include <QMainWindow>

class QLabel;
class QLineEdit;
class QToolButton;
class QAction;

namespace velonix {

class FlexGrid;

// The main menu: opens each module window for a user whose rights grid holds the
// module's name, starts the help viewer and ends the program. It keeps the user's
// name (NOME), the company name (nome2) and the rights grid (Grid2).
class inicio : public QMainWindow
{
    Q_OBJECT

public:
    explicit inicio(ModuleTable modules, QWidget *parent = nullptr);

    // The load: centres the window and reads the company name. Runs once, when the
    // first successful login creates the menu.
    void load();
    // What a successful login hands over: Grid2 rebuilt from the user's granted
    // modules, and NOME set to the name as typed or picked.
    void setUser(const QString &name, const QStringList &modules);

    // The rights check: true when a data row of Grid2 holds exactly this module name.
    bool hasRight(const QString &module);
    // The module entries: the rights check, then the window of the module table.
    void openModule(const QString &module);
    // The two items that open without a rights check (ContractKey, ServiceTableKey).
    void openUnchecked(const QString &key);
    // Command5: the help viewer, started detached from the program's own folder.
    void startHelp();
    // Command3, "04-Saída" and the close box: every window goes, the program ends.
    void exitProgram();

    // The path the help button starts.
    static QString helpViewerPath();

    QLineEdit *NOME; // hidden: the logged-in user's name
    QLabel *nome2; // the company name
    FlexGrid *Grid2; // hidden: the modules the user may open ("Módulo", "Acesso")
    QLabel *Picture1; // the picture under the company name

    QToolButton *Command16; // Atendimento
    QToolButton *Command17; // Motoqueiros (the courier register)
    QToolButton *Command19; // Clientes
    QToolButton *Command1; // Funcionários
    QToolButton *Command13; // Fornecedores
    QToolButton *Command31; // Agenda
    QToolButton *Command8; // Caixa
    QToolButton *Command11; // Contas a pagar
    QToolButton *Command15; // Contas a receber
    QToolButton *Command10; // Cobrança
    QToolButton *Command9; // Recibo
    QToolButton *Command14; // Empresa
    QToolButton *Command2; // Backup
    QToolButton *Command3; // Saída
    QToolButton *Command5; // the help viewer
    QToolButton *Command4; // hidden, no action ("Senhas")

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void open(const ModuleEntry &entry);
    void buildMenu();

    ModuleTable m_modules;
    bool m_exiting = false;
};

} // namespace velonix
