#include "employeerecord.h"

#include "database.h"
#include "datafiles.h"
#include "textcolumns.h"
#include "userpassword.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace velonix {

namespace {

    // Table a3 but its counter cd and the password hash x8, which no record carries.
    const TextColumns<EmployeeRecord> &columns()
    {
        static const TextColumns<EmployeeRecord> cols {
            { u"x1"_s, &EmployeeRecord::x1 },
            { u"x2"_s, &EmployeeRecord::x2 },
            { u"x3"_s, &EmployeeRecord::x3 },
            { u"x4"_s, &EmployeeRecord::x4 },
            { u"x5"_s, &EmployeeRecord::x5 },
            { u"x6"_s, &EmployeeRecord::x6 },
            { u"x7"_s, &EmployeeRecord::x7 },
            { u"x9"_s, &EmployeeRecord::x9 },
        };
        return cols;
    }

    QString selectList() { return u"cd, "_s + columns().names(); }

    EmployeeRecord fromRow(const RecordSet &rs, int row)
    {
        EmployeeRecord e;
        e.cd = rs.text(row, u"cd"_s).toLongLong();
        columns().read(rs, row, e);
        return e;
    }

    // Every column is text: an empty field is written as the empty text, never Null.
    QVariant text(const QString &value)
    {
        return value.isNull() ? QVariant(u""_s) : QVariant(value);
    }

    // The user file with the rights file attached as "r", so one transaction covers both.
    struct UserFiles
    {
        UserFiles()
            : db(u"A8.MDB"_s, databasePassword(DbPassword::Common))
        {
            db.attach(u"a5us.Mdb"_s, u"r"_s, databasePassword(DbPassword::Rights));
        }
        Database db;
    };

    void replaceRights(
        const Database &db, qint64 cd, const QString &name, const QVector<ModuleRight> &rights)
    {
        const QString owner = QString::number(cd);
        db.exec(u"DELETE FROM r.a1 WHERE a1 = :cd"_s, { { u":cd"_s, owner } });
        for (const ModuleRight &right : rights) {
            if (right.module.isEmpty())
                continue;
            db.exec(u"INSERT INTO r.a1 (a1, a2, a4, a5) VALUES (:cd, :name, :module, :access)"_s,
                { { u":cd"_s, owner }, { u":name"_s, text(name) }, { u":module"_s, right.module },
                    { u":access"_s, text(right.access) } });
        }
    }

    // Writes only the rights lines that differ from what the window loaded, each into
    // the user's row that holds that line: the n-th row (in the order written) of its
    // module, as the window listed them. A line no row holds any more is added.
    void updateChangedRights(const Database &db, qint64 cd, const QString &name,
        const QVector<ModuleRight> &loaded, const QVector<ModuleRight> &rights)
    {
        const QString owner = QString::number(cd);
        QHash<QString, int> seen;
        for (qsizetype i = 0; i < rights.size(); ++i) {
            const ModuleRight &right = rights.at(i);
            const int occurrence = seen[right.module]++;
            if (right == loaded.at(i) || right.module.isEmpty())
                continue;
            const Params match
                = { { u":cd"_s, owner }, { u":module"_s, right.module }, { u":n"_s, occurrence } };
            const QString row = db.scalar(u"SELECT rowid FROM r.a1 WHERE a1 = :cd AND a4 = :module "
                                          "ORDER BY rowid LIMIT 1 OFFSET :n"_s,
                match);
            const Params values = { { u":cd"_s, owner }, { u":name"_s, text(name) },
                { u":module"_s, right.module }, { u":access"_s, text(right.access) } };
            if (row.isEmpty()) {
                db.exec(
                    u"INSERT INTO r.a1 (a1, a2, a4, a5) VALUES (:cd, :name, :module, :access)"_s,
                    values);
            } else {
                db.exec(u"UPDATE r.a1 SET a2 = :name, a5 = :access WHERE rowid = :row"_s,
                    { { u":name"_s, text(name) }, { u":access"_s, text(right.access) },
                        { u":row"_s, row.toLongLong() } });
            }
        }
    }

    // How many users may open "Funcionários" (access compared exactly, as the main
    // menu does); with `except`, not counting that user.
    int employeeManagers(const Database &db, qint64 except = 0)
    {
        return db
            .scalar(u"SELECT count(*) FROM a3 WHERE cd <> :cd AND EXISTS (SELECT 1 FROM r.a1 "
                    "WHERE r.a1.a1 = CAST(a3.cd AS TEXT) AND a4 = :module AND a5 = :yes)"_s,
                { { u":cd"_s, except }, { u":module"_s, Module::Funcionarios },
                    { u":yes"_s, AccessYes } })
            .toInt();
    }

    qint64 insertEmployee(const Database &db, const EmployeeRecord &e, const QString &hash)
    {
        Params p = columns().bindings(e);
        p.append({ u":x8"_s, hash });
        db.exec(u"INSERT INTO a3 (%1, x8) VALUES (%2, :x8)"_s.arg(
                    columns().names(), columns().placeholders()),
            p);
        return db.lastInsertId();
    }

    // A hash made under other limits (an earlier version's) is made anew while the
    // password is at hand. It is only an improvement, since the stored hash still
    // verifies: a failure here (no memory, another desk holding the file) never stops
    // the login, and the next login tries again.
    void refreshPasswordHash(qint64 cd, const QString &stored, const QString &password)
    {
        try {
            const QString fresh = hashUserPassword(password);
            Database db(u"A8.MDB"_s, databasePassword(DbPassword::Common));
            // Unless another desk changed the password meanwhile.
            db.exec(u"UPDATE a3 SET x8 = :fresh WHERE cd = :cd AND x8 = :stored"_s,
                { { u":fresh"_s, fresh }, { u":cd"_s, cd }, { u":stored"_s, stored } });
        } catch (const DbError &) {
        }
    }

} // namespace

QStringList employeeNames()
{
    Database db(u"A8.MDB"_s, databasePassword(DbPassword::Common));
    const RecordSet rs = db.query(u"SELECT x1 FROM a3 ORDER BY x1 COLLATE VX, cd"_s);
    QStringList names;
    for (int i = 0; i < rs.recordCount(); ++i)
        names << rs.text(i, u"x1"_s);
    return names;
}

bool userRegisterIsEmpty()
{
    Database db(u"A8.MDB"_s, databasePassword(DbPassword::Common));
    return db.scalar(u"SELECT count(*) FROM a3"_s) == u"0"_s;
}

QVector<EmployeeRecord> employeesByName()
{
    Database db(u"A8.MDB"_s, databasePassword(DbPassword::Common));
    const RecordSet rs
        = db.query(u"SELECT %1 FROM a3 ORDER BY x1 COLLATE VX, cd"_s.arg(selectList()));
    QVector<EmployeeRecord> out;
    out.reserve(rs.recordCount());
    for (int i = 0; i < rs.recordCount(); ++i)
        out.append(fromRow(rs, i));
    return out;
}

std::optional<EmployeeRecord> employeeByCd(qint64 cd)
{
    Database db(u"A8.MDB"_s, databasePassword(DbPassword::Common));
    const RecordSet rs
        = db.query(u"SELECT %1 FROM a3 WHERE cd = :cd"_s.arg(selectList()), { { u":cd"_s, cd } });
    if (rs.isEmpty())
        return std::nullopt;
    return fromRow(rs, 0);
}

EmployeeSaveResult saveEmployee(const EmployeeRecord &employee, const QString &password,
    const QVector<ModuleRight> &rights, const std::optional<LoadedEmployee> &loaded)
{
    // Hashing takes a moment: do it before the write lock is taken.
    const QString hash = password.isEmpty() ? QString() : hashUserPassword(password);

    UserFiles files;
    Database &db = files.db;
    Transaction t(db);
    // Counted under the write lock, as the delete counts them.
    const bool hadManager = employeeManagers(db) > 0;
    const QString found
        = db.scalar(u"SELECT cd FROM a3 WHERE x1 = :name COLLATE VX ORDER BY cd LIMIT 1"_s,
            { { u":name"_s, employee.x1 } });
    qint64 cd = 0;
    if (found.isEmpty()) {
        if (hash.isEmpty())
            return { EmployeeSaveResult::PasswordRequired, 0 };
        cd = insertEmployee(db, employee, hash);
    } else {
        cd = found.toLongLong();
        // Into the row the window loaded only what changed since; any other row (the
        // name of another employee typed in) takes every field and the rights shown.
        const bool own
            = loaded && loaded->record.stored.cd == cd && loaded->rights.size() == rights.size();
        FieldValues now = columns().values(employee);
        if (!hash.isEmpty())
            now.insert(u"x8"_s, hash);
        updateShownColumns(
            db, u"a3"_s, u"cd"_s, cd, own ? columns().loadedRow(loaded->record) : LoadedRow(), now);
        if (own)
            updateChangedRights(db, cd, employee.x1, loaded->rights, rights);
        else
            replaceRights(db, cd, employee.x1, rights);
    }
    if (found.isEmpty())
        replaceRights(db, cd, employee.x1, rights);
    // The rights as now written: a save that takes "Funcionários" from the last user
    // who had it is refused like the delete, or nobody could add users any more. The
    // transaction is left uncommitted, so nothing of the save stays.
    if (hadManager && employeeManagers(db) == 0)
        return { EmployeeSaveResult::LastEmployeeManager, 0 };
    t.commit();
    return { EmployeeSaveResult::Saved, cd };
}

bool createFirstUser(const QString &name, const QString &password)
{
    const QString hash = hashUserPassword(password);
    UserFiles files;
    Database &db = files.db;
    Transaction t(db);
    if (db.scalar(u"SELECT count(*) FROM a3"_s) != u"0"_s)
        return false;
    EmployeeRecord first;
    first.x1 = name;
    replaceRights(db, insertEmployee(db, first, hash), name, firstUserRights());
    t.commit();
    return true;
}

std::optional<LoginResult> checkLogin(const QString &name, const QString &password)
{
    if (name.isEmpty())
        return std::nullopt;
    std::optional<qint64> user;
    QString storedHash;
    {
        Database db(u"A8.MDB"_s, databasePassword(DbPassword::Common));
        const RecordSet rs
            = db.query(u"SELECT cd, x8 FROM a3 WHERE x1 = :name COLLATE VX ORDER BY cd"_s,
                { { u":name"_s, name } });
        for (const auto &row : rs.rows()) {
            if (verifyUserPassword(row.at(1).toString(), password)) {
                user = row.at(0).toLongLong();
                storedHash = row.at(1).toString();
                break;
            }
        }
    }
    if (!user)
        return std::nullopt;
    if (passwordNeedsRehash(storedHash))
        refreshPasswordHash(*user, storedHash, password);
    return LoginResult { *user, grantedModules(userRights(*user)) };
}

EmployeeDeletion deleteEmployee(qint64 cd)
{
    UserFiles files;
    Database &db = files.db;
    // Checked under the write lock, so that two desks deleting the last two users
    // at the same moment cannot both succeed.
    Transaction t(db);
    const Params user = { { u":cd"_s, cd } };
    if (db.scalar(u"SELECT count(*) FROM a3 WHERE cd = :cd"_s, user) == u"0"_s)
        return EmployeeDeletion::AlreadyGone;
    if (db.scalar(u"SELECT count(*) FROM a3 WHERE cd <> :cd"_s, user) == u"0"_s)
        return EmployeeDeletion::LastUser;
    const int others = employeeManagers(db, cd);
    if (others == 0 && employeeManagers(db) > 0)
        return EmployeeDeletion::LastEmployeeManager;
    db.exec(u"DELETE FROM a3 WHERE cd = :cd"_s, user);
    db.exec(u"DELETE FROM r.a1 WHERE a1 = :cd"_s, { { u":cd"_s, QString::number(cd) } });
    t.commit();
    return EmployeeDeletion::Deleted;
}

} // namespace velonix
