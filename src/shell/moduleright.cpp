/*
 * Holds the fixed list of rights lines and the rules for turning it into a user's rights. New
 * users and the first user both start from rightsListModules(), so their rows share one order,
 * separators included. userRights() reads the stored rows back and grantedModules() reduces such
 * rows to the names the menu may open.
 */
#include "moduleright.h"

#include "database.h"
#include "datafiles.h"

using namespace Qt::StringLiterals;

namespace velonix {

const QStringList &rightsListModules()
{
    static const QStringList lines = {
        Module::Atendimento,
        Module::Separator,
        Module::Clientes,
        Module::Courier,
        Module::Funcionarios,
        Module::Fornecedores,
        Module::Separator,
        Module::Caixa,
        Module::ContasPagar,
        Module::ContasReceber,
        Module::Recibo,
        Module::Cobranca,
        Module::Separator,
        Module::Agenda,
        Module::Empresa,
        Module::Backup,
    };
    return lines;
}

QVector<ModuleRight> newUserRights()
{
    QVector<ModuleRight> rights;
    for (const QString &m : rightsListModules())
        rights.append({ m, AccessNo });
    return rights;
}

QVector<ModuleRight> firstUserRights()
{
    QVector<ModuleRight> rights;
    // Separators stay "Não" so that grantedModules() never passes their two blanks on as a module
    // name.
    for (const QString &m : rightsListModules())
        rights.append({ m, m == Module::Separator ? AccessNo : AccessYes });
    return rights;
}

QString toggledAccess(const QString &access)
{
    if (access.isEmpty() || access == AccessNo)
        return AccessYes;
    if (access == AccessYes)
        return AccessNo;
    // Text such as "sim" is neither constant, so it stays and grants nothing.
    return access;
}

QStringList grantedModules(const QVector<ModuleRight> &rights)
{
    QStringList modules;
    for (const ModuleRight &r : rights) {
        if (r.access == AccessYes)
            modules << r.module;
    }
    return modules;
}

QVector<ModuleRight> userRights(qint64 cd)
{
    Database db(u"a5us.Mdb"_s, databasePassword(DbPassword::Rights));
    // Sorting by rowid keeps the separators between their groups.
    const RecordSet rs = db.query(u"SELECT a4, a5 FROM a1 WHERE a1 = :cd ORDER BY rowid"_s,
        { { u":cd"_s, QString::number(cd) } });
    QVector<ModuleRight> rights;
    for (const auto &row : rs.rows())
        rights.append({ row.at(0).toString(), row.at(1).toString() });
    return rights;
}

} // namespace velonix
