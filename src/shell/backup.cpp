#include "backup.h"

#include "programfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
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

    // Neither a damaged file nor another program's file under a ".db" name can be
    // read page by page; such a file is kept as it is, which is all a copy can do for it.
    bool unreadableAsDatabase(int rc)
    {
        return (rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT;
    }

    void copyReportFile(const QFileInfo &from, const QString &to);

    // Page by page through SQLite's online backup, in one step under one read lock:
    // the copy is the file as some committed transaction left it, never a mix. A file
    // that SQLite cannot read is copied byte for byte instead; returns false then.
    bool copyDataFile(const QFileInfo &from, const QString &to)
    {
        const auto failed = [&](int rc) {
            fail(u"não foi possível copiar o arquivo de dados %1 (%2)."_s.arg(
                from.fileName(), sqliteReason(rc)));
        };
        int rc = SQLITE_OK;
        {
            Connection src;
            // Read-write without create: a journal left by a desk that stopped mid-write
            // is rolled back first, and a file that vanished is not made anew.
            rc = sqlite3_open_v2(QFile::encodeName(from.filePath()).constData(), &src.handle,
                SQLITE_OPEN_READWRITE, nullptr);
            if (rc != SQLITE_OK && !unreadableAsDatabase(rc))
                failed(rc);
            if (rc == SQLITE_OK) {
                sqlite3_busy_timeout(src.handle, 5000);
                Connection dst;
                rc = sqlite3_open_v2(QFile::encodeName(to).constData(), &dst.handle,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
                if (rc != SQLITE_OK)
                    failed(rc);
                sqlite3_backup *backup
                    = sqlite3_backup_init(dst.handle, "main", src.handle, "main");
                if (!backup)
                    failed(sqlite3_errcode(dst.handle));
                rc = sqlite3_backup_step(backup, -1);
                const int finished = sqlite3_backup_finish(backup);
                if (rc == SQLITE_DONE)
                    rc = finished;
                if (rc != SQLITE_OK && !unreadableAsDatabase(rc))
                    failed(rc);
                const int closed = sqlite3_close(dst.handle);
                dst.handle = nullptr;
                if (rc == SQLITE_OK && closed != SQLITE_OK)
                    failed(closed);
            }
        }
        if (rc == SQLITE_OK)
            return true;
        QFile::remove(to);
        copyReportFile(from, to);
        return false;
    }

    void copyReportFile(const QFileInfo &from, const QString &to)
    {
        QFile source(from.filePath());
        if (!source.copy(to))
            fail(u"não foi possível copiar o arquivo %1 (%2)."_s.arg(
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

    constexpr int kBackupWaitMs = 5000;
    // A backup of a large folder over the network takes minutes; a lock older than
    // this was left by a desk that stopped on another machine.
    constexpr int kBackupStaleMs = 60 * 60 * 1000;

    // The hidden folders a backup works in ("." + the day's name + a suffix).
    bool isWorkFolder(const QString &fileName)
    {
        static const QRegularExpression re(u"^\\.Backup \\d\\d\\.\\d\\d\\.\\d{4}-"_s);
        return re.match(fileName).hasMatch();
    }

    void removeLeftovers(const QDir &folder)
    {
        const QFileInfoList hidden
            = folder.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const QFileInfo &fi : hidden) {
            if (isWorkFolder(fi.fileName()) && !fi.isSymLink())
                QDir(fi.filePath()).removeRecursively();
        }
    }

    bool isCopiedKind(const QFileInfo &fi)
    {
        return fi.fileName().endsWith(u".db"_s, Qt::CaseInsensitive)
            || fi.fileName().endsWith(u".rpt"_s, Qt::CaseInsensitive);
    }

    // The day's folder already holds a backup: its data and report files make room
    // for the new ones, and whatever else the user keeps in it stays where it is. The
    // old files step aside first and go only once every new file is in place.
    void replaceCopiedFiles(const QDir &folder, const QString &name, const QString &work)
    {
        const QDir target(folder.filePath(name));
        QTemporaryDir aside(folder.filePath(u'.' + name + u"-anterior-XXXXXX"_s));
        if (!aside.isValid())
            fail(u"não foi possível criar uma pasta na pasta do programa (%1)."_s.arg(
                aside.errorString()));
        QStringList setAside;
        QStringList placed;
        const auto undo = [&] {
            for (const QString &f : std::as_const(placed))
                QFile::rename(target.filePath(f), QDir(work).filePath(f));
            for (const QString &f : std::as_const(setAside))
                QFile::rename(QDir(aside.path()).filePath(f), target.filePath(f));
            fail(u"não foi possível substituir os arquivos da pasta \"%1\"; eles podem estar "
                 "abertos em outro programa."_s.arg(name));
        };
        const QFileInfoList old = target.entryInfoList(QDir::Files);
        for (const QFileInfo &fi : old) {
            if (!isCopiedKind(fi))
                continue;
            if (!QFile::rename(fi.filePath(), QDir(aside.path()).filePath(fi.fileName())))
                undo();
            setAside << fi.fileName();
        }
        const QStringList fresh = QDir(work).entryList(QDir::Files | QDir::Hidden);
        for (const QString &f : fresh) {
            if (!QFile::rename(QDir(work).filePath(f), target.filePath(f)))
                undo();
            placed << f;
        }
    }

} // namespace

BackupResult makeBackup(const QDate &day, const std::function<void(int)> &progress)
{
    const QDir folder(programFolder());
    const QString name = backupFolderName(day);
    const QString target = folder.filePath(name);
    checkNoFileInTheWay(target);

    // One backup of a folder at a time: while this one runs, every hidden backup
    // folder is a leftover of a backup that was stopped, never another desk's work.
    QLockFile lock(folder.filePath(u".backup.lock"_s));
    lock.setStaleLockTime(kBackupStaleMs);
    if (!lock.tryLock(kBackupWaitMs))
        fail(u"outra estação está fazendo o backup desta pasta agora. Espere que ele "
             "termine e tente de novo."_s);
    removeLeftovers(folder);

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
        if (!copyDataFile(fi, into.filePath(fi.fileName())))
            result.copiedAsIs << fi.fileName();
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

    checkNoFileInTheWay(target);
    if (!QFileInfo(target).isDir()) {
        if (!QDir().rename(work.path(), target))
            fail(u"não foi possível criar a pasta \"%1\" na pasta do programa."_s.arg(name));
        work.setAutoRemove(false);
    } else {
        replaceCopiedFiles(folder, name, work.path());
    }
    result.folder = target;
    return result;
}

} // namespace velonix
