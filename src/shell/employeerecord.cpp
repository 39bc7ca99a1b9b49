#include "employeerecord.h"

#include "database.h"
#include "datafiles.h"
#include "userpassword.h"

using namespace Qt::StringLiterals;

namespace velonix {

namespace {

    const QString kColumns = u"cd, x1, x2, x3, x4, x5, x6, x7, x9"_s;

    EmployeeRecord fromRow(const QVector<QVariant> &row)
    {
        auto col = [&row](int i) { return row.at(i).toString(); };
        EmployeeRecord e;
        e.cd = row.at(0).toLongLong();
        e.x1 = col(1);
        e.x2 = col(2);
        e.x3 = col(3);
        e.x4 = col(4);
        e.x5 = col(5);
        e.x6 = col(6);
        e.x7 = col(7);
        e.x9 = col(8);
        return e;
    }

    // Every column is text: an empty field is written as the empty text, never Null.
    QVariant text(const QString &value)
    {
        return value.isNull() ? QVariant(u""_s) : QVariant(value);
    }

    Params fieldParams(const EmployeeRecord &e)
    {
        return { { u":x1"_s, text(e.x1) }, { u":x2"_s, text(e.x2) }, { u":x3"_s, text(e.x3) },
            { u":x4"_s, text(e.x4) }, { u":x5"_s, text(e.x5) }, { u":x6"_s, text(e.x6) },
            { u":x7"_s, text(e.x7) }, { u":x9"_s, text(e.x9) } };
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

    qint64 insertEmployee(const Database &db, const EmployeeRecord &e, const QString &hash)
    {
        Params p = fieldParams(e);
        p.append({ u":x8"_s, hash });
        db.exec(u"INSERT INTO a3 (x1, x2, x3, x4, x5, x6, x7, x8, x9) "
                "VALUES (:x1, :x2, :x3, :x4, :x5, :x6, :x7, :x8, :x9)"_s,
            p);
        return db.lastInsertId();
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
        = db.query(u"SELECT "_s + kColumns + u" FROM a3 ORDER BY x1 COLLATE VX, cd"_s);
    QVector<EmployeeRecord> out;
    out.reserve(rs.recordCount());
    for (const auto &row : rs.rows())
        out.append(fromRow(row));
    return out;
}

std::optional<EmployeeRecord> employeeByCd(qint64 cd)
{
    Database db(u"A8.MDB"_s, databasePassword(DbPassword::Common));
    const RecordSet rs
        = db.query(u"SELECT "_s + kColumns + u" FROM a3 WHERE cd = :cd"_s, { { u":cd"_s, cd } });
    if (rs.isEmpty())
        return std::nullopt;
    return fromRow(rs.rows().first());
}

EmployeeSaveResult saveEmployee(
    const EmployeeRecord &employee, const QString &password, const QVector<ModuleRight> &rights)
{
    // Hashing takes a moment: do it before the write lock is taken.
    const QString hash = password.isEmpty() ? QString() : hashUserPassword(password);

    UserFiles files;
    Database &db = files.db;
    Transaction t(db);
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
        Params p = fieldParams(employee);
        p.append({ u":cd"_s, cd });
        QString sql = u"UPDATE a3 SET x1 = :x1, x2 = :x2, x3 = :x3, x4 = :x4, x5 = :x5, "
                      "x6 = :x6, x7 = :x7, x9 = :x9"_s;
        if (!hash.isEmpty()) {
            sql += u", x8 = :x8"_s;
            p.append({ u":x8"_s, hash });
        }
        db.exec(sql + u" WHERE cd = :cd"_s, p);
    }
    replaceRights(db, cd, employee.x1, rights);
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
    {
        Database db(u"A8.MDB"_s, databasePassword(DbPassword::Common));
        const RecordSet rs
            = db.query(u"SELECT cd, x8 FROM a3 WHERE x1 = :name COLLATE VX ORDER BY cd"_s,
                { { u":name"_s, name } });
        for (const auto &row : rs.rows()) {
            if (verifyUserPassword(row.at(1).toString(), password)) {
                user = row.at(0).toLongLong();
                break;
            }
        }
    }
    if (!user)
        return std::nullopt;
    return LoginResult { *user, grantedModules(userRights(*user)) };
}

void deleteEmployee(qint64 cd)
{
    UserFiles files;
    Database &db = files.db;
    Transaction t(db);
    db.exec(u"DELETE FROM a3 WHERE cd = :cd"_s, { { u":cd"_s, cd } });
    db.exec(u"DELETE FROM r.a1 WHERE a1 = :cd"_s, { { u":cd"_s, QString::number(cd) } });
    t.commit();
}

} // namespace velonix
