#include "backup.h"

#include "programfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace velonix {

BackupError::BackupError(const QString &text)
    : std::runtime_error(text.toStdString())
    , m_text(text)
{
}

QString backupFolderName(const QDate &day) { return u"Backup "_s + day.toString(u"dd.MM.yyyy"_s); }

namespace {

    [[noreturn]] void fail(const QString &what)
    {
        throw BackupError(
            u"O backup não foi realizado: %1\nNenhum backup anterior foi alterado."_s.arg(what));
    }

    QString sqliteReason(int rc)
    {
        switch (rc & 0xff) {
        case SQLITE_NOTADB:
            return u"o arquivo não é um banco de dados válido"_s;
        case SQLITE_CORRUPT:
            return u"o arquivo está danificado"_s;
        case SQLITE_FULL:
            return u"o disco está cheio"_s;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return u"o arquivo está em uso por outra estação; tente de novo em instantes"_s;
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_AUTH:
        case SQLITE_READONLY:
            return u"não foi possível abrir o arquivo"_s;
        case SQLITE_IOERR:
            return u"erro de leitura ou gravação no disco"_s;
        case SQLITE_NOMEM:
            return u"falta de memória"_s;
        default:
            return u"erro do banco de dados (%1)"_s.arg(QString::fromUtf8(sqlite3_errstr(rc)));
        }
    }

    struct Connection
    {
        sqlite3 *handle = nullptr;
        ~Connection() { sqlite3_close(handle); }
    };

    // Page by page through SQLite's online backup, in one step under one read lock:
    // the copy is the file as some committed transaction left it, never a mix.
    void copyDataFile(const QFileInfo &from, const QString &to)
    {
        const auto failed = [&](int rc) {
            fail(u"não foi possível copiar o arquivo de dados %1 (%2)."_s.arg(
                from.fileName(), sqliteReason(rc)));
        };
        Connection src;
        // Read-write without create: a journal left by a desk that stopped mid-write
        // is rolled back first, and a file that vanished is not made anew.
        int rc = sqlite3_open_v2(QFile::encodeName(from.filePath()).constData(), &src.handle,
            SQLITE_OPEN_READWRITE, nullptr);
        if (rc != SQLITE_OK)
            failed(rc);
        sqlite3_busy_timeout(src.handle, 5000);

        Connection dst;
        rc = sqlite3_open_v2(QFile::encodeName(to).constData(), &dst.handle,
            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK)
            failed(rc);

        sqlite3_backup *backup = sqlite3_backup_init(dst.handle, "main", src.handle, "main");
        if (!backup)
            failed(sqlite3_errcode(dst.handle));
        rc = sqlite3_backup_step(backup, -1);
        const int finished = sqlite3_backup_finish(backup);
        if (rc != SQLITE_DONE)
            failed(rc);
        if (finished != SQLITE_OK)
            failed(finished);
        rc = sqlite3_close(dst.handle);
        dst.handle = nullptr;
        if (rc != SQLITE_OK)
            failed(rc);
    }

    void copyReportFile(const QFileInfo &from, const QString &to)
    {
        QFile source(from.filePath());
        if (!source.copy(to))
            fail(u"não foi possível copiar o arquivo de relatório %1 (%2)."_s.arg(
                from.fileName(), source.errorString()));
    }

    void checkNoFileInTheWay(const QString &target)
    {
        const QFileInfo info(target);
        if ((info.exists() || info.isSymLink()) && (!info.isDir() || info.isSymLink()))
            fail(u"existe um arquivo chamado \"%1\" na pasta do programa, no lugar da pasta do "
                 "backup. Renomeie ou remova esse arquivo e faça o backup de novo."_s.arg(
                     info.fileName()));
    }

    QFileInfoList filesEndingIn(const QDir &dir, const QString &suffix)
    {
        QFileInfoList out;
        const QFileInfoList all = dir.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo &fi : all) {
            if (fi.fileName().endsWith(suffix, Qt::CaseInsensitive))
                out << fi;
        }
        return out;
    }

} // namespace

BackupResult makeBackup(const QDate &day, const std::function<void(int)> &progress)
{
    const QDir folder(programFolder());
    const QString name = backupFolderName(day);
    const QString target = folder.filePath(name);
    checkNoFileInTheWay(target);

    // Hidden, so that neither a later backup nor the user takes it for a finished one.
    QTemporaryDir work(folder.filePath(u'.' + name + u"-XXXXXX"_s));
    if (!work.isValid())
        fail(u"não foi possível criar uma pasta na pasta do programa (%1)."_s.arg(
            work.errorString()));
    // The temporary folder is private; the backup is as open as the program folder.
    QFile::setPermissions(work.path(), QFileInfo(folder.path()).permissions());

    BackupResult result;
    const QDir into(work.path());
    for (const QFileInfo &fi : filesEndingIn(folder, u".db"_s)) {
        copyDataFile(fi, into.filePath(fi.fileName()));
        ++result.files;
        if (progress)
            progress(result.files);
    }
    for (const QFileInfo &fi : filesEndingIn(folder, u".rpt"_s)) {
        copyReportFile(fi, into.filePath(fi.fileName()));
        ++result.files;
        if (progress)
            progress(result.files);
    }

    // Swap: the earlier backup steps aside, the new one takes its name, and only
    // then is the earlier one removed.
    checkNoFileInTheWay(target);
    QString earlier;
    if (QFileInfo(target).isDir()) {
        earlier = folder.filePath(u'.' + name + u"-anterior-"_s
            + QString::number(QRandomGenerator::global()->generate(), 16));
        if (!QDir().rename(target, earlier))
            fail(u"não foi possível substituir a pasta \"%1\"; ela pode estar aberta em outro "
                 "programa."_s.arg(name));
    }
    if (!QDir().rename(work.path(), target)) {
        if (!earlier.isEmpty())
            QDir().rename(earlier, target);
        fail(u"não foi possível criar a pasta \"%1\" na pasta do programa."_s.arg(name));
    }
    work.setAutoRemove(false);
    if (!earlier.isEmpty())
        QDir(earlier).removeRecursively();
    result.folder = target;
    return result;
}

} // namespace velonix
