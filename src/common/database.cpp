#include "database.h"

#include "programfolder.h"
#include "textmatch.h"

#include <QAtomicInteger>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace velonix {

DbError::DbError(QString file, QString reason)
    : std::runtime_error((file + u": "_s + reason).toStdString())
    , m_file(std::move(file))
    , m_reason(std::move(reason))
{
}

QString DbError::userText() const
{
    return u"Erro no arquivo de dados %1:\n%2"_s.arg(m_file, m_reason);
}

RecordSet::RecordSet(QStringList columns, QVector<QVector<QVariant>> rows)
    : m_columns(std::move(columns))
    , m_rows(std::move(rows))
{
}

int RecordSet::columnIndex(const QString &column) const
{
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).compare(column, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

QVariant RecordSet::value(int column) const
{
    if (eof() || bof() || column < 0 || column >= m_columns.size())
        return QVariant();
    return m_rows.at(m_pos).at(column);
}

QVariant RecordSet::value(const QString &column) const
{
    return value(columnIndex(column));
}

QString RecordSet::text(int column) const
{
    const QVariant v = value(column);
    return v.isNull() ? QString() : v.toString();
}

QString RecordSet::text(const QString &column) const
{
    return text(columnIndex(column));
}

QString RecordSet::text(int row, const QString &column) const
{
    const int c = columnIndex(column);
    if (row < 0 || row >= m_rows.size() || c < 0)
        return QString();
    const QVariant &v = m_rows.at(row).at(c);
    return v.isNull() ? QString() : v.toString();
}

QString dataFilePath(const QString &systemName)
{
    return QDir(programFolder()).filePath(QFileInfo(systemName).completeBaseName().toLower()
                                          + u".db"_s);
}

QString passwordHash(const QString &password, const QByteArray &salt)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(salt);
    h.addData(password.toUtf8());
    return QString::fromLatin1(h.result().toHex());
}

static QString nextConnectionName()
{
    static QAtomicInteger<quint64> counter;
    return u"velonix-db-%1"_s.arg(counter.fetchAndAddRelaxed(1));
}

Database::Database(const QString &fileName, const QString &password)
    : m_fileName(fileName)
{
    const QString path = dataFilePath(fileName);
    if (!QFileInfo(path).isFile())
        fail(u"o arquivo não foi encontrado na pasta do programa (%1)."_s.arg(path));
    openPath(path, false);
    checkPassword(u"main"_s, fileName, password);
}

Database::Database(CreateTag, const QString &path)
    : m_fileName(QFileInfo(path).fileName())
{
    openPath(path, true);
}

Database Database::createNew(const QString &path)
{
    return Database(CreateTag {}, path);
}

void Database::openPath(const QString &path, bool create)
{
    m_connectionName = nextConnectionName();
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_connectionName);
    if (!db.isValid())
        fail(u"o driver SQLite do Qt não está instalado."_s);
    // Another desk may hold the write lock for a moment: wait rather than fail.
    QString options = u"QSQLITE_BUSY_TIMEOUT=5000"_s;
    if (create) {
        db.setDatabaseName(path);
    } else {
        // mode=rw: a file that vanished after our check is an error, never a new empty file.
        db.setDatabaseName(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)
                           + u"?mode=rw"_s);
        options += u";QSQLITE_OPEN_URI"_s;
    }
    db.setConnectOptions(options);
    if (!db.open())
        fail(db.lastError().text());
    auto *handle = *static_cast<sqlite3 *const *>(db.driver()->handle().data());
    registerTextFunctions(handle);
    // Fails at once on a file that is not a database.
    exec(u"PRAGMA journal_mode=DELETE"_s);
    exec(u"PRAGMA foreign_keys=ON"_s);
}

void Database::checkPassword(const QString &schema, const QString &fileName,
                             const QString &password)
{
    const RecordSet meta = query(
        u"SELECT name FROM %1.sqlite_master WHERE type='table' AND name='vx_meta'"_s.arg(schema));
    if (meta.isEmpty())
        return;
    const RecordSet rows
        = query(u"SELECT key, value FROM %1.vx_meta WHERE key IN ('salt','pwhash')"_s.arg(schema));
    QString salt;
    QString hash;
    for (const auto &row : rows.rows()) {
        if (row.at(0).toString() == u"salt"_s)
            salt = row.at(1).toString();
        else
            hash = row.at(1).toString();
    }
    if (hash.isEmpty())
        return;
    if (passwordHash(password, QByteArray::fromHex(salt.toLatin1())) != hash)
        throw DbError(fileName, u"senha do banco de dados inválida."_s);
}

Database::~Database()
{
    if (m_connectionName.isEmpty())
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (m_inTransaction)
            QSqlQuery(u"ROLLBACK"_s, db);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlDatabase Database::connection() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

void Database::fail(const QString &reason) const
{
    throw DbError(m_fileName, reason);
}

void Database::attach(const QString &fileName, const QString &alias, const QString &password)
{
    const QString path = dataFilePath(fileName);
    if (!QFileInfo(path).isFile())
        throw DbError(fileName,
                      u"o arquivo não foi encontrado na pasta do programa (%1)."_s.arg(path));
    QSqlQuery q(connection());
    q.prepare(u"ATTACH DATABASE :path AS "_s + alias);
    q.bindValue(u":path"_s, path);
    if (!q.exec())
        throw DbError(fileName, q.lastError().text());
    try {
        checkPassword(alias, fileName, password);
    } catch (const DbError &) {
        QSqlQuery(u"DETACH DATABASE "_s + alias, connection());
        throw;
    }
}

static void bindAll(QSqlQuery &q, const Params &params)
{
    for (const auto &[name, value] : params)
        q.bindValue(name, value);
}

RecordSet Database::query(const QString &sql, const Params &params) const
{
    QSqlQuery q(connection());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        fail(q.lastError().text());
    bindAll(q, params);
    if (!q.exec())
        fail(q.lastError().text());
    const QSqlRecord rec = q.record();
    QStringList columns;
    columns.reserve(rec.count());
    for (int i = 0; i < rec.count(); ++i)
        columns << rec.fieldName(i);
    QVector<QVector<QVariant>> rows;
    while (q.next()) {
        QVector<QVariant> row;
        row.reserve(rec.count());
        for (int i = 0; i < rec.count(); ++i)
            row << q.value(i);
        rows << std::move(row);
    }
    if (q.lastError().isValid())
        fail(q.lastError().text());
    return RecordSet(std::move(columns), std::move(rows));
}

int Database::exec(const QString &sql, const Params &params) const
{
    QSqlQuery q(connection());
    if (!q.prepare(sql))
        fail(q.lastError().text());
    bindAll(q, params);
    if (!q.exec())
        fail(q.lastError().text());
    m_lastInsertId = q.lastInsertId().isValid() ? q.lastInsertId().toLongLong() : -1;
    const int affected = q.numRowsAffected();
    q.finish();
    return affected;
}

QString Database::scalar(const QString &sql, const Params &params) const
{
    const RecordSet rs = query(sql, params);
    return rs.text(0);
}

void Database::beginImmediate()
{
    exec(u"BEGIN IMMEDIATE"_s);
    m_inTransaction = true;
}

void Database::commit()
{
    exec(u"COMMIT"_s);
    m_inTransaction = false;
}

void Database::rollback()
{
    m_inTransaction = false;
    exec(u"ROLLBACK"_s);
}

Transaction::~Transaction()
{
    if (!m_done && m_db.inTransaction()) {
        try {
            m_db.rollback();
        } catch (const DbError &) {
            // The engine already rolled back (e.g. after a failed COMMIT).
        }
    }
}

void Transaction::commit()
{
    m_db.commit();
    m_done = true;
}

} // namespace velonix
