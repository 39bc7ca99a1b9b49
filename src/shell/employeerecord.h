#pragma once

#include "moduleright.h"
#include "rowchanges.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

namespace velonix {

// The user register (table a3 of A8.MDB): one row per employee, who is also a user.
// Every list of users reads the names in name order, never the password column.
QStringList employeeNames();

// One employee row, without its password: the stored hash (x8) never leaves this
// repository, and the clear password exists only while a save or login runs.
struct EmployeeRecord
{
    qint64 cd = 0; // the counter the file assigns; 0 while the row is not stored
    QString x1; // NOME: the employee's name, which is also the login name
    QString x2; // TELEFONE, as the box shows it: "(##)####-####" with "_" in empty places
    QString x3; // ENDEREÇO
    QString x4; // DATA ADMISSÃO (free text)
    QString x5; // FUNÇÃO
    QString x6; // COMISSÃO (up to two digits)
    QString x7; // SALÁRIO (free text)
    QString x9; // CART. DE TRAB.
};

// True while no user exists: the login window then asks for the first user.
bool userRegisterIsEmpty();

// Every employee ordered by name (the search grid).
QVector<EmployeeRecord> employeesByName();

// The row with that counter, if any.
std::optional<EmployeeRecord> employeeByCd(qint64 cd);

// Writes an employee and that employee's rights in one transaction over A8.MDB and
// a5us.Mdb. The row is found by name, ignoring letter case (a renamed employee
// therefore gets a new row); it takes every field as given, the name as typed.
// An empty password keeps the stored one; a name that no row has needs a password.
// The rights replace the user's rights rows, one row per line with a module text,
// in the order given.
//
// `loaded` is the employee as stored and as the window showed it when it loaded (or
// last saved) the row `loaded->record.stored.cd`, with its rights lines. When the
// name leads to that row,
// only the columns and rights lines changed since are written, so that two desks
// changing different things of one employee both keep their change (the later save
// stands on the same field); a password typed is always written.
struct EmployeeSaveResult
{
    enum Outcome {
        Saved,
        PasswordRequired,
        // refused, nothing written: the rights shown take "Funcionários" from the last
        // user who had it
        LastEmployeeManager,
    };
    Outcome outcome = Saved;
    qint64 cd = 0; // the row written (Saved only)
};
struct LoadedEmployee
{
    LoadedRecord<EmployeeRecord> record;
    QVector<ModuleRight> rights;
};
EmployeeSaveResult saveEmployee(const EmployeeRecord &employee, const QString &password,
    const QVector<ModuleRight> &rights, const std::optional<LoadedEmployee> &loaded = std::nullopt);

// The first user of an empty register, with every module granted. Refused (false,
// nothing written) once any user exists, so it can never add an account behind
// the employee window's back.
bool createFirstUser(const QString &name, const QString &password);

// A successful login: the user's row and the modules the user may open (access
// exactly "Sim"), in the order the rights were written.
struct LoginResult
{
    qint64 cd = 0;
    QStringList modules;
};

// Finds the user by name (letter case ignored) and verifies the password against
// the stored hash (letter case ignored too). Nothing when the pair is wrong.
std::optional<LoginResult> checkLogin(const QString &name, const QString &password);

// Deletes the employee with that counter and that employee's rights rows, in one
// transaction. Other users' rows stay, whatever their password. The register never
// loses its last user, nor its last user who may open "Funcionários": nobody could
// add users any more, and the next start would offer anyone a user with every right.
enum class EmployeeDeletion {
    Deleted,
    AlreadyGone, // no row has that counter (another desk deleted it): nothing deleted
    LastUser, // refused: nothing deleted
    LastEmployeeManager, // refused: nothing deleted
};
EmployeeDeletion deleteEmployee(qint64 cd);

} // namespace velonix
