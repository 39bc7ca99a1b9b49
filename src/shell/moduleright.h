#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace velonix {

// The module names: the unit of access rights and the texts the main menu looks for
// in its rights grid. They match character by character, accents and capitals
// included ("Courier (entregador)" is the courier register's module, whatever its
// button or menu item reads).
namespace Module {
    inline const QString Atendimento = QStringLiteral("Atendimento");
    inline const QString Clientes = QStringLiteral("Clientes");
    inline const QString Courier = QStringLiteral("Courier (entregador)");
    inline const QString Funcionarios = QStringLiteral("Funcionários");
    inline const QString Fornecedores = QStringLiteral("Fornecedores");
    inline const QString Caixa = QStringLiteral("Caixa");
    inline const QString ContasPagar = QStringLiteral("Contas a pagar");
    inline const QString ContasReceber = QStringLiteral("Contas a receber");
    inline const QString Recibo = QStringLiteral("Recibo");
    inline const QString Cobranca = QStringLiteral("Cobrança");
    inline const QString Agenda = QStringLiteral("Agenda");
    inline const QString Empresa = QStringLiteral("Empresa");
    inline const QString Backup = QStringLiteral("Backup");
    // The separator line of the rights list: stored like a module, matches none.
    inline const QString Separator = QStringLiteral("  ");
} // namespace Module

inline const QString AccessYes = QStringLiteral("Sim");
inline const QString AccessNo = QStringLiteral("Não");

// One line of a user's rights (a row of table a1 in a5us.Mdb): the module name (a4)
// and its access (a5), "Sim" or "Não". The rows belong to the user by the user's
// cd (a1) and also record the name at the time of writing (a2).
struct ModuleRight
{
    QString module;
    QString access;

    bool operator==(const ModuleRight &) const = default;
};

// The sixteen lines of the employee window's rights grid, in their order: the
// thirteen modules and three separator lines.
const QStringList &rightsListModules();

// The rights list with every access "Não": what a new user starts with.
QVector<ModuleRight> newUserRights();
// Every module "Sim" (separators "Não"): the first user, who has to be able to add
// the others.
QVector<ModuleRight> firstUserRights();

// A double-click on the access cell: empty or "Não" becomes "Sim", "Sim" becomes
// "Não", any other text stays.
QString toggledAccess(const QString &access);

// The modules whose access is exactly "Sim" (letter case significant), in order.
QStringList grantedModules(const QVector<ModuleRight> &rights);

// Every rights row of one user, in the order written.
QVector<ModuleRight> userRights(qint64 cd);

} // namespace velonix
