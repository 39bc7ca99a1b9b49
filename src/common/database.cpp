/*
 * Opens the program's SQLite files and runs SQL on them, turning engine failures into a DbError
 * that names the file concerned. Each thread keeps its own open connections by path, and several
 * Database objects may share one, along with its statement cache, attached files and transaction
 * state. Statements go through run, which takes them from the cache, binds, steps and records
 * which schemas were written; beginImmediate alone prepares its own. Those recorded schemas are
 * what later lets a failing write or COMMIT name the right file. Attached files are counted by use
 * and detached outside a transaction.
 */
#include "database.h"

#include "programfolder.h"
#include "textmatch.h"

#include <QAtomicInteger>
#include <QHash>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>

#include <sqlite3.h>
#include <sys/stat.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace velonix {

// The base class is built before the members, so it reads both texts before they are moved from.
// The exception's own message joins them as "file: reason" in UTF-8, while the members stay apart
// so that a caller can pair the reason with another file name, as attach does.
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

// Column names match without regard to case, and the first match wins when a query returns the
// same name twice. The -1 for an unknown name is passed on by value and text, which turn it into a
// null or empty result.
int RecordSet::columnIndex(const QString &column) const
{
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).compare(column, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

// Reading before the first row, past the last one or from an unknown column gives a null value,
// not an error, so a misspelled column name looks just like a NULL in the file.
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

// Reads a given row without moving or consulting the current position. A row or column out of
// range gives the empty text, the same as a NULL.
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
    // Keeps only the base name, in lower case, and puts it in the program folder:
    // "Dados/Agenda.mdb" becomes "agenda.db" there. Only the last suffix is dropped, so "a.b.mdb"
    // becomes "a.b.db".
    return QDir(programFolder()).filePath(QFileInfo(systemName).completeBaseName().toLower()
                                          + u".db"_s);
}

// SHA-256 over the salt followed by the UTF-8 password, as lower-case hex. The result is compared
// with the hash stored in the file, so a change to the order, the encoding or the letter case
// would make the stored passwords stop matching.
QString passwordHash(const QString &password, const QByteArray &salt)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(salt);
    h.addData(password.toUtf8());
    return QString::fromLatin1(h.result().toHex());
}

namespace detail {

// A prepared statement kept for reuse, with what the engine told us when preparing it.
struct Statement
{
    // Owned by the connection that prepared it. Copies of this struct share the pointer, so it is
    // finalized only where the entry leaves the cache or the connection closes.
    sqlite3_stmt *stmt = nullptr;
    QStringList parameters; // ":name" of each parameter index - 1
    QStringList columns;
    QStringList written; // schemas it writes ("main", an alias)
    quint64 lastUse = 0;
};

// One open file of one thread: the engine's handle and its prepared statements.
struct Connection
{
    ~Connection()
    {
        // Statements go before the handle: sqlite3_close_v2 keeps a connection alive in the
        // background, with the file open, while any statement of it is not finalized.
        for (const Statement &st : std::as_const(statements))
            sqlite3_finalize(st.stmt);
        sqlite3_close_v2(handle);
    }

    struct Attachment
    {
        QString path;
        QString fileName;
        // Counts successful attach calls not yet given back by a Database's destructor. It can
        // stand at 0 with the file still attached, when the last user went during another object's
        // transaction.
        int users = 0;
    };

    sqlite3 *handle = nullptr;
    QString path;
    // Device, inode and mode as they were just before opening; connectionOf compares them with the
    // file now at the path. They stay zero for a connection made by createNew, which is not kept
    // in the thread's table.
    dev_t device = 0;
    ino_t inode = 0;
    mode_t mode = 0;
    // The file's password record; an empty hash means no password.
    QByteArray salt;
    QString hash;
    // Optional, so that "nothing accepted yet" differs from an accepted empty password.
    std::optional<QString> accepted; // a password that matched: not hashed again
    QHash<QString, Statement> statements;
    // Counts statement uses, not time: each use stamps the statement with the next number, so the
    // lowest stamp marks the one unused for longest.
    quint64 clock = 0;
    QHash<QString, Attachment> attached; // by alias in lower case
    // Schemas written since the transaction began. It belongs to the connection, since the objects
    // sharing it also share the one transaction, and a COMMIT itself writes no schema that the
    // authorizer could note.
    QStringList writtenInTransaction;
    // Set while a statement is prepared: the authorizer notes the schemas it writes.
    QStringList *noting = nullptr;
};

} // namespace detail

using detail::Connection;
using detail::Statement;

namespace {

constexpr int keptStatements = 128;
constexpr int keptConnections = 24;

struct FileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;
    mode_t mode = 0;
};

// Follows symbolic links and accepts regular files only, so a folder with the expected name counts
// as not found. On failure the output is left as it was.
bool identify(const QString &path, FileIdentity *out)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    *out = { st.st_dev, st.st_ino, st.st_mode };
    return true;
}

bool sameFile(const Connection &c, const FileIdentity &id)
{
    // A file replaced under the same name, such as a restored copy, has another inode, and one
    // whose permissions changed has another mode. Either way the old connection is not reused,
    // since it would go on working with the file or access it was opened with.
    return c.device == id.device && c.inode == id.inode && c.mode == id.mode;
}

// The connections of this thread by path. A connection may only be used by the thread
// that opened it; each thread closes its own when it ends.
QHash<QString, std::shared_ptr<Connection>> &threadConnections()
{
    thread_local QHash<QString, std::shared_ptr<Connection>> connections;
    return connections;
}

int noteWrites(void *data, int action, const char *, const char *, const char *schema,
               const char *)
{
    auto *c = static_cast<Connection *>(data);
    // The engine calls the authorizer whenever it compiles a statement, also when it recompiles
    // one during a step after a schema change. Outside prepared there is no list to fill, so those
    // calls are let through without a note.
    if (!c->noting || !schema)
        return SQLITE_OK;
    switch (action) {
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_INDEX:
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_VIEW:
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_INDEX:
    case SQLITE_DROP_TRIGGER:
    case SQLITE_DROP_VIEW:
    case SQLITE_ALTER_TABLE: {
        const QString name = QString::fromUtf8(schema);
        if (!c->noting->contains(name))
            c->noting->append(name);
        break;
    }
    default:
        break;
    }
    // The authorizer only observes: whatever the action, it lets the statement compile.
    return SQLITE_OK;
}

QString engineText(sqlite3 *handle, int rc)
{
    // The connection's message describes its latest failure, so it has to be fetched before
    // another call on the same handle replaces it. Without a handle, the general text of the code
    // serves instead.
    const char *text = handle ? sqlite3_errmsg(handle) : nullptr;
    return QString::fromUtf8(text ? text : sqlite3_errstr(rc));
}

QString notFound(const QString &path)
{
    return u"o arquivo não foi encontrado na pasta do programa (%1)."_s.arg(path);
}

QString uriOf(const QString &path)
{
    // The path is percent-encoded so that a "?" or "#" in a folder name is not taken for the start
    // of the URI's options. With mode=rw a missing file is an error and is not created.
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + u"?mode=rw"_s;
}

// Unwinds a statement's use whatever happens, so that no statement stays half-read:
// a half-read statement keeps the file's read lock and blocks every desk's writes.
struct ResetOnExit
{
    sqlite3_stmt *stmt;
    ~ResetOnExit()
    {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

// Chooses the storage class from the variant's type. Integers and booleans are bound as 64-bit
// integers, so true is stored as 1, and an invalid or null variant is bound as NULL.
void bindValue(sqlite3_stmt *stmt, int index, const QVariant &value)
{
    if (!value.isValid() || value.isNull()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
        sqlite3_bind_int64(stmt, index, value.toLongLong());
        return;
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        // The engine has no unsigned integers. The 64 bits are kept and read as signed, so a value
        // above 9223372036854775807 is stored as a negative number.
        sqlite3_bind_int64(stmt, index, qint64(value.toULongLong()));
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(stmt, index, value.toDouble());
        return;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // The engine must make its own copy here, because the local byte array is gone before the
        // statement is stepped.
        sqlite3_bind_blob64(stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()),
                            SQLITE_TRANSIENT);
        return;
    }
    // Types without a case of their own are stored as their text form; a QDate becomes
    // "2026-12-24". The length given to the UTF-16 bind is in bytes, two for each code unit, so
    // "três" passes 8.
    default: {
        // A null text is Null, as Qt's own driver binds it; an empty one is the empty text.
        const QString text = value.toString();
        if (text.isNull())
            sqlite3_bind_null(stmt, index);
        else if (text.isEmpty())
            sqlite3_bind_text(stmt, index, "", 0, SQLITE_STATIC);
        else
            sqlite3_bind_text16(stmt, index, text.utf16(), int(text.size() * 2),
                                SQLITE_TRANSIENT);
        return;
    }
    }
}

// Goes by how each single value is stored, not by the column's declared type, so one column may
// give different variant types from row to row. Integers come back as 64-bit whatever width they
// were bound with.
QVariant columnValue(sqlite3_stmt *stmt, int column)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, column));
    case SQLITE_BLOB: {
        const auto *data = static_cast<const char *>(sqlite3_column_blob(stmt, column));
        return QVariant(QByteArray(data, sqlite3_column_bytes(stmt, column)));
    }
    case SQLITE_NULL:
        return QVariant();
    default: {
        // The files keep their text as UTF-8: Qt's own decoding of it is much quicker than
        // asking the engine for a UTF-16 copy first.
        const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
        return QVariant(QString::fromUtf8(data, sqlite3_column_bytes(stmt, column)));
    }
    }
}

// The password record of a schema: salt and hash, both empty for a file without one.
bool readPasswordRecord(sqlite3 *handle, const QString &schema, QByteArray *salt, QString *hash,
                        int *rc)
{
    // Returning true with both outputs empty means that the file has no password; false means that
    // the engine failed, with its code in rc. The table is looked up first because preparing a
    // SELECT on a missing table is itself an error, which could not be told from a real failure.
    salt->clear();
    hash->clear();
    const QString sql
        = u"SELECT key, value FROM \"%1\".vx_meta WHERE key IN ('salt','pwhash')"_s.arg(schema);
    const QString exists
        = u"SELECT 1 FROM \"%1\".sqlite_master WHERE type='table' AND name='vx_meta'"_s.arg(schema);
    sqlite3_stmt *stmt = nullptr;
    *rc = sqlite3_prepare16_v2(handle, exists.utf16(), -1, &stmt, nullptr);
    if (*rc != SQLITE_OK)
        return false;
    *rc = sqlite3_step(stmt);
    const bool hasMeta = *rc == SQLITE_ROW;
    if (*rc != SQLITE_ROW && *rc != SQLITE_DONE) {
        sqlite3_finalize(stmt);
        return false;
    }
    sqlite3_finalize(stmt);
    *rc = SQLITE_OK;
    if (!hasMeta)
        return true;
    *rc = sqlite3_prepare16_v2(handle, sql.utf16(), -1, &stmt, nullptr);
    if (*rc != SQLITE_OK)
        return false;
    while ((*rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const QString key = columnValue(stmt, 0).toString();
        const QString value = columnValue(stmt, 1).toString();
        if (key == u"salt"_s)
            *salt = QByteArray::fromHex(value.toLatin1());
        else
            *hash = value;
    }
    sqlite3_finalize(stmt);
    // The loop also ends on an error such as a locked file. Only SQLITE_DONE proves that the
    // record was read to its end; without this check a failed read would pass for a file without a
    // password.
    if (*rc != SQLITE_DONE)
        return false;
    *rc = SQLITE_OK;
    return true;
}

std::shared_ptr<Connection> openConnection(const QString &path, bool create,
                                           const QString &fileName)
{
    auto c = std::make_shared<Connection>();
    c->path = path;
    FileIdentity id;
    if (!create) {
        if (!identify(path, &id))
            throw DbError(fileName, notFound(path));
        c->device = id.device;
        c->inode = id.inode;
        c->mode = id.mode;
    }
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI
        | (create ? SQLITE_OPEN_CREATE : 0);
    // Without SQLITE_OPEN_CREATE (and with mode=rw) a file that vanished after our check
    // is an error, never a new empty file.
    const QString name = create ? path : uriOf(path);
    int rc = sqlite3_open_v2(name.toUtf8().constData(), &c->handle, flags, nullptr);
    // Throwing lets go of the shared pointer, whose destructor closes the handle. That matters
    // even when opening failed, since the engine usually hands out a handle then too, holding the
    // message read here.
    auto failed = [&](int code) {
        throw DbError(fileName, Database::describeFailure(code, engineText(c->handle, code)));
    };
    if (rc != SQLITE_OK) {
        if (!create && !QFileInfo::exists(path))
            throw DbError(fileName, notFound(path));
        failed(rc);
    }
    // From here on, codes carry detail in their upper bits, which is why describeFailure and the
    // other checks compare only the low byte.
    sqlite3_extended_result_codes(c->handle, 1);
    // Another desk may hold the write lock for a moment: wait rather than fail.
    sqlite3_busy_timeout(c->handle, 5000);
    registerTextFunctions(c->handle);
    // The authorizer keeps this raw pointer for the life of the handle. It stays valid because the
    // Connection lives on the heap and closes the handle itself.
    sqlite3_set_authorizer(c->handle, noteWrites, c.get());
    // The first statement fails at once on a file that is not a database.
    for (const char *pragma : { "PRAGMA journal_mode=DELETE", "PRAGMA foreign_keys=ON" }) {
        rc = sqlite3_exec(c->handle, pragma, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            failed(rc);
    }
    if (!readPasswordRecord(c->handle, u"main"_s, &c->salt, &c->hash, &rc))
        failed(rc);
    return c;
}

bool passwordMatches(const QByteArray &salt, const QString &hash, const QString &password)
{
    // A file without a stored hash accepts any password, including an empty one.
    return hash.isEmpty() || passwordHash(password, salt) == hash;
}

const QString wrongPassword = u"senha do banco de dados inválida."_s;

// The thread's connection of a file, opened when it has none or when the file on disk
// is no longer the one it opened.
std::shared_ptr<Connection> connectionOf(const QString &fileName)
{
    const QString path = dataFilePath(fileName);
    FileIdentity id;
    auto &connections = threadConnections();
    // When the file is gone, its connection leaves the table and the caller is told so, instead of
    // going on with a deleted file that the open handle could still read. Database objects that
    // still hold the connection keep it alive until they go.
    if (!identify(path, &id)) {
        connections.remove(path);
        throw DbError(fileName, notFound(path));
    }
    auto found = connections.find(path);
    if (found != connections.end() && sameFile(**found, id))
        return *found;
    if (found != connections.end())
        connections.erase(found);
    // Drop connections nobody uses whose file has gone, and the oldest beyond the
    // number kept (test folders and old program folders come and go).
    for (auto it = connections.begin(); it != connections.end();) {
        FileIdentity other;
        if (it->use_count() == 1 && (!identify(it.key(), &other) || !sameFile(**it, other)))
            it = connections.erase(it);
        else
            ++it;
    }
    // A use count of 1 means that only this table holds the connection. Reaching the limit closes
    // all such idle connections; those held by a Database stay, so the table can grow past the
    // limit while many are in use.
    if (connections.size() >= keptConnections) {
        for (auto it = connections.begin(); it != connections.end();) {
            if (it->use_count() == 1)
                it = connections.erase(it);
            else
                ++it;
        }
    }
    auto c = openConnection(path, false, fileName);
    connections.insert(path, c);
    return c;
}

// Gives the cached statement for exactly this SQL text, or compiles and caches it. The caller must
// look at rc first: on failure the reference leads to an empty shared placeholder with no
// statement in it.
Statement &prepared(Connection &c, const QString &sql, int *rc)
{
    auto found = c.statements.find(sql);
    if (found != c.statements.end()) {
        found->lastUse = ++c.clock;
        *rc = SQLITE_OK;
        return *found;
    }
    // Makes room by finalizing the statement with the lowest use stamp, found by a scan of the
    // whole cache. It is finalized before its entry is erased, since the entry holds the only
    // pointer to it.
    if (c.statements.size() >= keptStatements) {
        auto oldest = c.statements.begin();
        for (auto it = c.statements.begin(); it != c.statements.end(); ++it) {
            if (it->lastUse < oldest->lastUse)
                oldest = it;
        }
        sqlite3_finalize(oldest->stmt);
        c.statements.erase(oldest);
    }
    Statement st;
    // The authorizer runs inside the prepare call, so the schemas written are learned here once
    // and kept with the cached statement. The pointer leads to a local variable and has to be
    // cleared right after the call.
    c.noting = &st.written;
    const void *tail = nullptr;
    *rc = sqlite3_prepare16_v3(c.handle, sql.utf16(), int(sql.size() * 2),
                               SQLITE_PREPARE_PERSISTENT, &st.stmt, &tail);
    c.noting = nullptr;
    static Statement failedStatement;
    if (*rc != SQLITE_OK) {
        sqlite3_finalize(st.stmt);
        return failedStatement;
    }
    if (!st.stmt) {
        *rc = SQLITE_MISUSE; // nothing but blanks or a comment
        return failedStatement;
    }
    // The engine compiles only the first statement and points at the rest. "SELECT 1; " leaves a
    // blank and is accepted; "SELECT 1; SELECT 2" is refused, as its second half would otherwise
    // be dropped in silence.
    if (tail && !QStringView(static_cast<const QChar *>(tail),
                             sql.constData() + sql.size() - static_cast<const QChar *>(tail))
                     .trimmed()
                     .isEmpty()) {
        sqlite3_finalize(st.stmt);
        *rc = SQLITE_MISUSE;
        return failedStatement;
    }
    // Engine parameters count from 1 and this list from 0, hence the + 1 in run when binding. A
    // parameter without a name gets an empty entry, so that the later ones keep their places.
    for (int i = 1; i <= sqlite3_bind_parameter_count(st.stmt); ++i) {
        const char *name = sqlite3_bind_parameter_name(st.stmt, i);
        st.parameters << (name ? QString::fromUtf8(name) : QString());
    }
    for (int i = 0; i < sqlite3_column_count(st.stmt); ++i)
        st.columns << QString::fromUtf16(
            static_cast<const char16_t *>(sqlite3_column_name16(st.stmt, i)));
    st.lastUse = ++c.clock;
    return *c.statements.insert(sql, st);
}

// Of these schemas, those whose file another connection holds the write lock of: the
// file a desk waited for in vain, so that the message names it.
QStringList lockedSchemas(sqlite3 *handle, const QStringList &schemas)
{
    QStringList locked;
    for (const QString &schema : schemas) {
        sqlite3_file *file = nullptr;
        const QByteArray name = schema.toUtf8();
        // A schema with no open file behind it is passed over. The check asks the file layer
        // directly whether a write lock is held, which takes no lock and does not wait.
        if (sqlite3_file_control(handle, name.constData(), SQLITE_FCNTL_FILE_POINTER, &file)
                != SQLITE_OK
            || !file || !file->pMethods)
            continue;
        int reserved = 0;
        if (file->pMethods->xCheckReservedLock(file, &reserved) == SQLITE_OK && reserved)
            locked << schema;
    }
    return locked;
}

} // namespace

QString Database::describeFailure(int engineCode, const QString &engineText)
{
    QString what;
    // The low byte is the primary code: a repeated value in a unique index arrives as 2067, and
    // 2067 & 0xff is 19, SQLITE_CONSTRAINT. Without the mask, the detailed codes would fall
    // through to the general message.
    switch (engineCode & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        what = u"o arquivo está sendo usado em outro computador (bloqueado). "
               "Tente novamente em alguns instantes."_s;
        break;
    case SQLITE_READONLY:
        what = u"o arquivo é somente leitura: não é possível gravar nele. Verifique as "
               "permissões do arquivo e da pasta do programa."_s;
        break;
    case SQLITE_FULL:
        what = u"o disco está cheio. Libere espaço e tente novamente."_s;
        break;
    case SQLITE_NOTADB:
        what = u"o arquivo não é um banco de dados (ou está danificado)."_s;
        break;
    case SQLITE_CORRUPT:
        what = u"o arquivo está danificado. Restaure-o de um backup."_s;
        break;
    case SQLITE_CANTOPEN:
        what = u"não foi possível abrir o arquivo. Verifique se ele existe e as permissões."_s;
        break;
    case SQLITE_IOERR:
        what = u"erro de leitura ou gravação no disco."_s;
        break;
    case SQLITE_PERM:
    case SQLITE_AUTH:
        what = u"acesso ao arquivo negado."_s;
        break;
    case SQLITE_CONSTRAINT:
        what = u"a gravação foi recusada: um valor repetido ou ausente onde o arquivo não "
               "o admite."_s;
        break;
    case SQLITE_MISUSE:
        what = u"comando inválido."_s;
        break;
    default:
        what = u"falha do banco de dados."_s;
        break;
    }
    return u"%1\nMensagem do banco de dados: %2"_s.arg(what, engineText);
}

Database::Database(const QString &fileName, const QString &password)
    : m_fileName(fileName)
    , m_conn(connectionOf(fileName))
{
    Connection &c = *m_conn;
    // The password is hashed only when it differs from the one last accepted on this connection,
    // so opening the same file again costs no hashing. A wrong password throws before it is
    // remembered, and the connection stays in the thread's table for the next try.
    if (!c.hash.isEmpty() && c.accepted != password) {
        if (!passwordMatches(c.salt, c.hash, password))
            throw DbError(fileName, wrongPassword);
        c.accepted = password;
    }
    // Files left attached by an object that went while another's transaction was open.
    if (sqlite3_get_autocommit(c.handle)) {
        for (auto it = c.attached.begin(); it != c.attached.end();) {
            const QString sql = u"DETACH DATABASE \"%1\""_s.arg(it.key());
            if (it->users == 0
                && sqlite3_exec(c.handle, sql.toUtf8().constData(), nullptr, nullptr, nullptr)
                    == SQLITE_OK)
                it = c.attached.erase(it);
            else
                ++it;
        }
    }
}

// A created file's connection is its own, not entered in the thread's table, so it closes when the
// last holder lets go. A Database opened later on the same path gets a separate connection.
Database::Database(CreateTag, const QString &path)
    : m_fileName(QFileInfo(path).fileName())
    , m_conn(openConnection(path, true, QFileInfo(path).fileName()))
{
}

Database Database::createNew(const QString &path)
{
    return Database(CreateTag {}, path);
}

Database::~Database()
{
    if (!m_qtConnection.isEmpty()) {
        // The temporary QSqlDatabase ends with this statement, before removeDatabase runs; Qt
        // warns about a connection removed while a copy of it is still in use.
        QSqlDatabase::database(m_qtConnection, false).close();
        QSqlDatabase::removeDatabase(m_qtConnection);
    }
    if (!m_conn)
        return;
    Connection &c = *m_conn;
    // The rollback comes before the detaching below, because the engine refuses DETACH inside a
    // transaction. Only the object that began the transaction undoes it; another one sharing the
    // connection leaves it open.
    if (m_inTransaction && !sqlite3_get_autocommit(c.handle)) {
        sqlite3_exec(c.handle, "ROLLBACK", nullptr, nullptr, nullptr);
        c.writtenInTransaction.clear();
    }
    for (const QString &alias : std::as_const(m_attached)) {
        // Each attach call added its alias once, so each entry gives back one use. The file is
        // detached when the count reaches 0; if that cannot happen now, the entry stays for a
        // later Database constructor to clear.
        auto found = c.attached.find(alias);
        if (found == c.attached.end() || --found->users > 0)
            continue;
        // Inside another object's transaction the file stays attached until it is free.
        if (!sqlite3_get_autocommit(c.handle))
            continue;
        const QString sql = u"DETACH DATABASE \"%1\""_s.arg(alias);
        if (sqlite3_exec(c.handle, sql.toUtf8().constData(), nullptr, nullptr, nullptr)
            == SQLITE_OK)
            c.attached.erase(found);
    }
}

QSqlDatabase Database::connection() const
{
    // Opened on the first call and kept until the destructor. It is a second handle on the same
    // file, so it sees neither the uncommitted changes nor the attached files of the main one, and
    // competes with it for locks.
    if (m_qtConnection.isEmpty()) {
        static QAtomicInteger<quint64> counter;
        m_qtConnection = u"velonix-db-%1"_s.arg(counter.fetchAndAddRelaxed(1));
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_qtConnection);
        db.setDatabaseName(uriOf(m_conn->path));
        db.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT=5000;QSQLITE_OPEN_URI"_s);
        if (!db.open())
            fail(db.lastError().text());
        registerTextFunctions(*static_cast<sqlite3 *const *>(db.driver()->handle().data()));
    }
    return QSqlDatabase::database(m_qtConnection, false);
}

QVariant RowReader::value(int column) const
{
    return columnValue(m_stmt, column);
}

QString RowReader::text(int column) const
{
    // Text is decoded directly, without a QVariant in between. Other storage classes go through
    // columnValue, so the integer 12 gives "12" and a NULL gives the empty text.
    if (sqlite3_column_type(m_stmt, column) != SQLITE_TEXT)
        return columnValue(m_stmt, column).toString();
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    return QString::fromUtf8(data, sqlite3_column_bytes(m_stmt, column));
}

void RowReader::appendKey(std::string &key, int column) const
{
    // Builds a key in which different values cannot run together: type, byte count, then bytes.
    // Without the count, "ab" and "c" would give the same key as "a" and "bc"; the type keeps the
    // integer 1 apart from the text "1". The type is read first because asking for the bytes may
    // convert the value.
    const int type = sqlite3_column_type(m_stmt, column);
    key += char(type);
    if (type == SQLITE_NULL)
        return;
    const auto *bytes = static_cast<const char *>(sqlite3_column_blob(m_stmt, column));
    const int size = sqlite3_column_bytes(m_stmt, column);
    key.append(reinterpret_cast<const char *>(&size), sizeof size);
    if (bytes)
        key.append(bytes, std::size_t(size));
}

void Database::forEachRow(const QString &sql, const Params &params,
                          const std::function<bool(const RowReader &)> &row) const
{
    // Hands over rows one at a time without collecting them, so memory does not grow with the
    // result. The callback returns false to stop early, and must copy what it needs, since the
    // reader shows only the current row.
    run(sql, params, nullptr, &row);
}

QString Database::fileOfSchema(const QString &schema) const
{
    if (schema.compare(u"main"_s, Qt::CaseInsensitive) == 0 || schema.isEmpty())
        return m_fileName;
    const auto found = m_conn->attached.constFind(schema.toLower());
    return found == m_conn->attached.cend() ? m_fileName : found->fileName;
}

bool Database::hasIndex(const QString &name) const
{
    // An unqualified sqlite_master is that of the main file, so indexes of attached files are not
    // found here.
    return !scalar(u"SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = :n"_s,
                   { { u":n"_s, name } })
                .isEmpty();
}

bool Database::ensureIndex(const QString &name, const QString &createSql) const
{
    // Failure is an answer here, not an exception: on a read-only or locked file the caller gets
    // false and can go on without the index.
    try {
        if (!hasIndex(name))
            exec(createSql);
        return true;
    } catch (const DbError &) {
        return false;
    }
}

QString Database::fileOfTable(const QString &table) const
{
    const qsizetype dot = table.indexOf(u'.');
    // The part before the dot is taken as the alias, with quotes removed: "\"Ag\".X" is looked up
    // as "ag". A name without a dot belongs to the main file.
    return dot < 0 ? m_fileName : fileOfSchema(table.left(dot).trimmed().remove(u'"'));
}

void Database::fail(const QString &reason) const
{
    throw DbError(m_fileName, reason);
}

// Names the file the failing statement wrote: with files attached, the one the write
// went to (the read-only one, when that is the failure), not the first one opened.
void Database::fail(int rc, const QStringList &written) const
{
    sqlite3 *h = m_conn->handle;
    const QString text = engineText(h, rc);
    QStringList candidates = written;
    // For a read-only failure, the written schemas are narrowed to those that really are
    // read-only. With two files written and one of them read-only, that one is named; if more than
    // one candidate remains, the message names the file this object was opened with.
    if ((rc & 0xff) == SQLITE_READONLY) {
        QStringList readOnly;
        for (const QString &schema : std::as_const(candidates)) {
            if (sqlite3_db_readonly(h, schema.toUtf8().constData()) == 1)
                readOnly << schema;
        }
        if (!readOnly.isEmpty())
            candidates = readOnly;
    }
    const QString file
        = candidates.size() == 1 ? fileOfSchema(candidates.first()) : m_fileName;
    throw DbError(file, describeFailure(rc, text));
}

void Database::attach(const QString &fileName, const QString &alias, const QString &password)
{
    Connection &c = *m_conn;
    const QString path = dataFilePath(fileName);
    if (!QFileInfo(path).isFile())
        throw DbError(fileName, notFound(path));
    // Aliases are kept in lower case because the engine compares schema names without regard to
    // case. The same alias may be attached again for the same file, which only adds a use, but not
    // for another file.
    const QString key = alias.toLower();
    QByteArray salt;
    QString hash;
    int rc = SQLITE_OK;
    auto found = c.attached.find(key);
    if (found != c.attached.end() && found->path != path)
        throw DbError(fileName,
                      u"o nome %1 já está em uso por outro arquivo (%2)."_s.arg(alias,
                                                                              found->fileName));
    const bool fresh = found == c.attached.end();
    if (fresh) {
        Params params { { u":path"_s, uriOf(path) } };
        try {
            exec(u"ATTACH DATABASE :path AS \"%1\""_s.arg(alias), params);
        } catch (const DbError &e) {
            // exec would name the main file, so the reason is thrown again under the name of the
            // file being attached.
            throw DbError(fileName, e.reason());
        }
        found = c.attached.insert(key, { path, fileName, 0 });
    }
    if (!readPasswordRecord(c.handle, alias, &salt, &hash, &rc)) {
        const QString reason = describeFailure(rc, engineText(c.handle, rc));
        // A file attached by this very call is detached again when its record cannot be read or
        // its password is wrong, so a refused file does not stay reachable. One that other objects
        // already use is left alone.
        if (fresh && found->users == 0) {
            sqlite3_exec(c.handle, u"DETACH DATABASE \"%1\""_s.arg(alias).toUtf8().constData(),
                         nullptr, nullptr, nullptr);
            c.attached.erase(found);
        }
        throw DbError(fileName, reason);
    }
    if (!passwordMatches(salt, hash, password)) {
        if (fresh && found->users == 0) {
            sqlite3_exec(c.handle, u"DETACH DATABASE \"%1\""_s.arg(alias).toUtf8().constData(),
                         nullptr, nullptr, nullptr);
            c.attached.erase(found);
        }
        throw DbError(fileName, wrongPassword);
    }
    // Counted only after every check has passed, so the destructor gives back exactly the uses
    // that succeeded.
    ++found->users;
    m_attached << key;
}

// The common path of query, exec and forEachRow. Rows go into a RecordSet, to a visitor, or
// nowhere, depending on which pointers are given. A RecordSet is filled only after the last step
// succeeds, so a failure halfway leaves it untouched.
void Database::run(const QString &sql, const Params &params, RecordSet *rows,
                   const std::function<bool(const RowReader &)> *visit) const
{
    Connection &c = *m_conn;
    int rc = SQLITE_OK;
    Statement &st = prepared(c, sql, &rc);
    if (rc != SQLITE_OK) {
        // prepared reports SQLITE_MISUSE itself for blank text or more than one statement. The
        // engine has no error of its own then, so the SQL text is shown in place of its message.
        if (rc == SQLITE_MISUSE && sqlite3_errcode(c.handle) == SQLITE_OK)
            fail(describeFailure(rc, u"o texto não é um comando único: %1"_s.arg(sql)));
        fail(rc);
    }
    const ResetOnExit reset { st.stmt };
    for (const auto &[name, value] : params) {
        // A name that the statement does not use is ignored, and a parameter given no value is
        // NULL, since bindings are cleared after each run. A misspelled name therefore raises no
        // error.
        const qsizetype index = st.parameters.indexOf(name);
        if (index >= 0)
            bindValue(st.stmt, int(index + 1), value);
    }
    const QStringList writtenBefore = c.writtenInTransaction;
    QVector<QVector<QVariant>> out;
    const int columns = int(st.columns.size());
    const RowReader reader(st.stmt);
    while ((rc = sqlite3_step(st.stmt)) == SQLITE_ROW) {
        if (visit && !(*visit)(reader)) {
            // A visitor that stops early is a success; without this the leftover SQLITE_ROW would
            // be reported as a failure below.
            rc = SQLITE_DONE;
            break;
        }
        if (!rows)
            continue;
        QVector<QVariant> row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i)
            row << columnValue(st.stmt, i);
        out << std::move(row);
    }
    if (rc != SQLITE_DONE) {
        // A failing COMMIT concerns the files the transaction wrote.
        const QStringList written = st.written.isEmpty() ? writtenBefore : st.written;
        // Some failures make the engine roll the transaction back by itself. If it is back in
        // autocommit, the noted schemas no longer belong to anything.
        if (sqlite3_get_autocommit(c.handle))
            c.writtenInTransaction.clear();
        fail(rc, written);
    }
    // Looked at after the step, so a COMMIT or ROLLBACK that has just ended the transaction clears
    // the list, as does a single write outside one. Inside a transaction each schema is added
    // once.
    if (!sqlite3_get_autocommit(c.handle)) {
        for (const QString &schema : std::as_const(st.written)) {
            if (!c.writtenInTransaction.contains(schema))
                c.writtenInTransaction << schema;
        }
    } else {
        c.writtenInTransaction.clear();
    }
    if (rows)
        *rows = RecordSet(st.columns, std::move(out));
}

RecordSet Database::query(const QString &sql, const Params &params) const
{
    RecordSet rows;
    run(sql, params, &rows);
    return rows;
}

int Database::exec(const QString &sql, const Params &params) const
{
    run(sql, params, nullptr);
    // Both numbers belong to the connection: an UPDATE after an INSERT still shows the inserted
    // row's ID, and a COMMIT still returns the count of the last row change. An ID of 0 means no
    // insert yet on this connection and is stored as -1.
    const qint64 id = sqlite3_last_insert_rowid(m_conn->handle);
    m_lastInsertId = id != 0 ? id : -1;
    return sqlite3_changes(m_conn->handle);
}

QString Database::scalar(const QString &sql, const Params &params) const
{
    // Gives the first column of the first row. No row, a NULL and an empty text all come back as
    // the empty text.
    const RecordSet rs = query(sql, params);
    return rs.text(0);
}

void Database::beginImmediate()
{
    // Prepared afresh every time, never taken from the statement cache: a BEGIN reserves
    // the files attached when it was prepared, so a cached one reused after an ATTACH
    // would reserve the main file alone, and a write to an attached file would then be
    // refused at once (a reader is never made to wait) whenever another desk writes it.
    // Taking every file's write lock here makes the transaction wait for them like any
    // other save.
    Connection &c = *m_conn;
    sqlite3_stmt *stmt = nullptr;
    int rc = sqlite3_prepare_v2(c.handle, "BEGIN IMMEDIATE", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE)
            rc = SQLITE_OK;
    }
    // Finalizing gives up the locks already taken and leaves the failure as the
    // connection's message.
    sqlite3_finalize(stmt);
    if (rc == SQLITE_OK)
        return markBegun();
    QStringList locked;
    // Asked only after the statement was finalized, so locks taken by this very attempt are not
    // mistaken for another desk's. The list holds the main file and each attached alias.
    if ((rc & 0xff) == SQLITE_BUSY) {
        // A desk that waited in vain is told which file another desk kept locked.
        QStringList schemas { u"main"_s };
        for (auto it = c.attached.cbegin(); it != c.attached.cend(); ++it)
            schemas << it.key();
        locked = lockedSchemas(c.handle, schemas);
    }
    fail(rc, locked);
}

void Database::markBegun()
{
    m_conn->writtenInTransaction.clear();
    m_inTransaction = true;
}

void Database::commit()
{
    // When COMMIT throws, for instance because readers still hold the file, the flag stays set,
    // and the Transaction's destructor can still roll back.
    exec(u"COMMIT"_s);
    m_inTransaction = false;
}

void Database::rollback()
{
    // The state is cleared before the command runs, so a ROLLBACK that throws does not leave this
    // object believing that it still has a transaction.
    m_inTransaction = false;
    m_conn->writtenInTransaction.clear();
    exec(u"ROLLBACK"_s);
}

Transaction::~Transaction()
{
    // Leaving the scope without a commit, by an exception or an early return, undoes the work. A
    // failure must not leave this destructor, as it may run while another exception is already on
    // its way.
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
    // The mark is set only after COMMIT succeeded; if it throws, the destructor still sees an
    // unfinished transaction.
    m_db.commit();
    m_done = true;
}

} // namespace velonix
