#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

struct sqlite3;
struct sqlite3_stmt;

#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

namespace velonix {

// An engine failure the window shows in a message box: which data file, and why.
// Handlers throw it up to their guard (see guarded()); nothing is half-written
// because every multi-row write runs inside a Transaction.
class DbError : public std::runtime_error
{
public:
    DbError(QString file, QString reason);
    const QString &file() const { return m_file; }
    const QString &reason() const { return m_reason; }
    // "Erro no arquivo de dados B1.Mdb: ..." as the message box shows it.
    QString userText() const;

private:
    QString m_file;
    QString m_reason;
};

// Named bound values, ":name" -> value. Typed text never reaches SQL text.
using Params = QVector<std::pair<QString, QVariant>>;

// The rows of one query, copied out, with the current-row operations the windows use
// (first, last, next, previous, EOF/BOF). A Null column reads as empty text.
class RecordSet
{
public:
    RecordSet() = default;
    RecordSet(QStringList columns, QVector<QVector<QVariant>> rows);

    int recordCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    bool eof() const { return m_pos >= m_rows.size(); }
    bool bof() const { return m_pos < 0 || m_rows.isEmpty(); }
    void moveFirst() { m_pos = 0; }
    void moveLast() { m_pos = m_rows.size() - 1; }
    void moveNext() { if (m_pos < m_rows.size()) ++m_pos; }
    void movePrevious() { if (m_pos >= 0) --m_pos; }
    int position() const { return int(m_pos); }
    void setPosition(int row) { m_pos = row; }

    const QStringList &columns() const { return m_columns; }
    // Current row, by column name (case-insensitive, as the old engine) or index.
    QString text(const QString &column) const;
    QString text(int column) const;
    QVariant value(const QString &column) const;
    QVariant value(int column) const;
    // Any row.
    QString text(int row, const QString &column) const;
    const QVector<QVector<QVariant>> &rows() const { return m_rows; }

private:
    int columnIndex(const QString &column) const;

    QStringList m_columns;
    QVector<QVector<QVariant>> m_rows;
    qsizetype m_pos = 0;
};

namespace detail {
struct Connection;
}

// One row of a query being read (see Database::forEachRow).
class RowReader
{
public:
    explicit RowReader(::sqlite3_stmt *stmt) : m_stmt(stmt) { }
    QVariant value(int column) const;
    // A column as text, as value(column).toString() gives it, without the variant on the
    // way: the read of a long list of texts.
    QString text(int column) const;
    // Appends the stored bytes of a column (with its type) to `key`: two rows hold the
    // same values exactly when their keys are equal.
    void appendKey(std::string &key, int column) const;

private:
    ::sqlite3_stmt *m_stmt;
};

// One data file of the program folder, for one handler. Constructing one is cheap:
// each thread keeps the file's connection open once it has opened it (text functions
// registered and password checked once, statements prepared once and reused), so a
// handler may make one wherever it needs it. Before each use the file is checked to be
// the one the connection opened: a file that vanished is an error naming it, and one
// replaced (a restored backup) is opened anew, password and all. Further files may be
// attached under an alias so that one transaction spans them (journal mode DELETE
// keeps a multi-file commit atomic); they are detached when the object goes.
class Database
{
public:
    // Opens an existing data file by the name the system uses ("B1.Mdb", "b1.mdb"):
    // the name is matched without regard to letter case. A missing file, a damaged
    // file or a wrong password throws DbError. Files without a password accept any.
    explicit Database(const QString &fileName, const QString &password = QString());
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Attaches another data file as schema `alias` (tables then read alias.table).
    void attach(const QString &fileName, const QString &alias,
                const QString &password = QString());

    RecordSet query(const QString &sql, const Params &params = {}) const;
    // Runs a statement; returns the number of rows changed.
    int exec(const QString &sql, const Params &params = {}) const;
    // The row id of the last inserted row (the counter value).
    qint64 lastInsertId() const { return m_lastInsertId; }
    // The first column of the first row as text; empty for no row or Null
    // (so "max()" on an empty table reads as empty).
    QString scalar(const QString &sql, const Params &params = {}) const;

    void beginImmediate();
    void commit();
    void rollback();
    bool inTransaction() const { return m_inTransaction; }

    const QString &fileName() const { return m_fileName; }
    // The data file that holds a table as a statement names it: "ca.cada" is in the file
    // attached as "ca", "cada" and "main.cada" in this object's own file.
    QString fileOfTable(const QString &table) const;
    // Whether this file holds an index of that name.
    bool hasIndex(const QString &name) const;
    // A file set up before a newer version added an index gets it at its first use:
    // `createSql` runs unless the index is there. An index is a speed-up only, so a file
    // another desk keeps locked meanwhile is used without it this time: returns whether
    // the index is there afterwards, and throws nothing.
    bool ensureIndex(const QString &name, const QString &createSql) const;
    // A Qt SQL connection of the same file, for code that needs Qt's SQL classes: it is a
    // connection of its own, opened at the first call and closed with this object, so
    // it does not see this object's uncommitted writes.
    QSqlDatabase connection() const;
    // Runs a query and hands each row to `row` as it is read, until `row` returns false;
    // the statement is finished before this returns (never left half-read between
    // events). For reading a long result without copying it.
    void forEachRow(const QString &sql, const Params &params,
                    const std::function<bool(const RowReader &)> &row) const;

    // Opens a path as SQLite with our functions but without any file checks.
    // Used by first-start set-up to create files; nothing else should call it.
    static Database createNew(const QString &path);

    // The data file that a failure of the engine concerns, and what it means in words:
    // "o arquivo está em uso..." for a lock, followed by the engine's own text. Used by
    // every reader of the engine so that its failures read alike.
    static QString describeFailure(int engineCode, const QString &engineText);

private:
    struct CreateTag {};
    Database(CreateTag, const QString &path);
    [[noreturn]] void fail(int rc, const QStringList &written = {}) const;
    [[noreturn]] void fail(const QString &reason) const;
    void run(const QString &sql, const Params &params, RecordSet *rows,
             const std::function<bool(const RowReader &)> *visit = nullptr) const;
    QString fileOfSchema(const QString &schema) const;
    void markBegun();

    QString m_fileName;
    std::shared_ptr<detail::Connection> m_conn;
    QStringList m_attached; // aliases this object attached
    mutable QString m_qtConnection;
    mutable qint64 m_lastInsertId = -1;
    bool m_inTransaction = false;
};

// RAII: BEGIN IMMEDIATE now, ROLLBACK unless commit() was called.
class Transaction
{
public:
    explicit Transaction(Database &db) : m_db(db) { m_db.beginImmediate(); }
    ~Transaction();
    void commit();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

private:
    Database &m_db;
    bool m_done = false;
};

// The path in the program folder of a data file named as the system names it:
// "<base name in lower case>.db".
QString dataFilePath(const QString &systemName);

// Salted hash that a data file keeps of the password it was set up with.
QString passwordHash(const QString &password, const QByteArray &salt);

} // namespace velonix
