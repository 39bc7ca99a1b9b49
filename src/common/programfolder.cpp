#include "programfolder.h"

#include "database.h"
#include "datafiles.h"
#include "settings.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>
#include <QStorageInfo>

using namespace Qt::StringLiterals;

namespace velonix {

QString programFolder()
{
    const QString env = qEnvironmentVariable("VELONIX_HOME");
    if (!env.isEmpty())
        return QDir::cleanPath(env);
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(u"velonix"_s);
}

QString programFile(const QString &name)
{
    return QDir(programFolder()).filePath(name);
}

namespace {

const QString kManifest = u"datafiles.lst"_s;

bool defaultFolder() { return qEnvironmentVariableIsEmpty("VELONIX_HOME"); }

// In the default folder every file the set-up makes is its owner's alone, as the
// folder is; SQLite gives a data file's journal the file's own permissions.
void keepToOwnerInDefaultFolder(const QString &path)
{
    if (defaultFolder())
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QString readResource(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(path, u"recurso interno ausente."_s);
    return QString::fromUtf8(f.readAll());
}

// Statements of a schema file: split on ";" at line ends (shipped rows hold none).
QStringList statements(const QString &sql)
{
    QStringList out;
    QString current;
    const QStringList lines = sql.split(u'\n');
    for (const QString &line : lines) {
        if (line.trimmed().startsWith(u"--"_s))
            continue;
        current += line + u'\n';
        if (line.trimmed().endsWith(u';')) {
            out << current.trimmed();
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty())
        out << current.trimmed();
    return out;
}

// Builds the file beside its final name and renames it into place, so a failed
// set-up never leaves a half-made data file that the next start would accept. The
// temporary name is this set-up's own, and the rename never replaces a file: a desk
// that made the same file meanwhile has made it as well as we would.
void createDataFile(const DataFileInfo &info)
{
    const QString finalPath = dataFilePath(info.name);
    const QString tempPath = finalPath + u".part-"_s
        + QString::number(QRandomGenerator::system()->generate64(), 16);
    {
        Database db = Database::createNew(tempPath);
        Transaction t(db);
        for (const QString &stmt : statements(readResource(info.schemaResource)))
            db.exec(stmt);
        const QString password = databasePassword(info.password);
        if (info.password != DbPassword::None) {
            QByteArray salt(16, Qt::Uninitialized);
            QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), 4);
            db.exec(u"CREATE TABLE vx_meta (key TEXT PRIMARY KEY, value TEXT)"_s);
            db.exec(u"INSERT INTO vx_meta (key, value) VALUES ('salt', :s), ('pwhash', :h)"_s,
                    { { u":s"_s, QString::fromLatin1(salt.toHex()) },
                      { u":h"_s, passwordHash(password, salt) } });
        }
        t.commit();
    }
    keepToOwnerInDefaultFolder(tempPath);
    if (!QFile::rename(tempPath, finalPath)) {
        QFile::remove(tempPath);
        if (!QFileInfo::exists(finalPath))
            throw DbError(info.name, u"não foi possível criar o arquivo (%1)."_s.arg(finalPath));
    }
}

// What datafiles.lst says. A list that cannot be trusted is told apart from a list
// that is not there, because only a folder without any data file may be set up anew.
struct Manifest
{
    enum State { Missing, Unusable, Valid };
    State state = Missing;
    QSet<QString> names; // lower case
};

Manifest readManifest()
{
    Manifest m;
    QFile f(programFile(kManifest));
    if (!f.exists())
        return m;
    m.state = Manifest::Unusable;
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return m;
    // Only names of data files, one a line; anything else is another file under this
    // name, and a list without the user register would let the start make it empty.
    static const QRegularExpression dataFileName(u"^[A-Za-z0-9_]+\\.mdb$"_s,
                                                 QRegularExpression::CaseInsensitiveOption);
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    QSet<QString> names;
    for (const QString &l : lines) {
        const QString name = l.trimmed();
        if (name.isEmpty())
            continue;
        if (!dataFileName.match(name).hasMatch())
            return m;
        names.insert(name.toLower());
    }
    if (!names.contains(u"a8.mdb"_s))
        return m;
    m.state = Manifest::Valid;
    m.names = names;
    return m;
}

void writeManifest(const QStringList &names)
{
    QSaveFile f(programFile(kManifest));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        throw DbError(kManifest, f.errorString());
    f.write(names.join(u'\n').toUtf8() + '\n');
    if (!f.commit())
        throw DbError(kManifest, f.errorString());
    keepToOwnerInDefaultFolder(programFile(kManifest));
}

// Set-up could not write into the folder: a full disk is said as such (it is the
// likely cause on a first start, and nothing another desk does would mend it).
[[noreturn]] void cannotWrite(const QString &folder, const QString &what)
{
    // Less than a data file's first pages: nothing of the set-up fits any more.
    constexpr qint64 kNearlyFull = 64 * 1024;
    const QStorageInfo disk(folder);
    if (disk.isValid() && disk.bytesAvailable() < kNearlyFull)
        throw DbError(folder, u"o disco está cheio: não há espaço para preparar a pasta do "
                              "programa (%1). Libere espaço no disco e abra o programa de novo."_s
                                  .arg(QDir::toNativeSeparators(folder)));
    throw DbError(folder, u"não foi possível gravar na pasta do programa (%1): %2 Verifique as "
                          "permissões da pasta."_s
                              .arg(QDir::toNativeSeparators(folder), what));
}

// The default folder holds the passwords of the data files and every record: it is
// its owner's alone. A folder named by VELONIX_HOME keeps what its owner gave it,
// since an office may share it between accounts on purpose.
void makeFolder(const QString &folder)
{
    if (QFileInfo(folder).isDir())
        return;
    bool made = false;
    if (defaultFolder()) {
        QDir().mkpath(QFileInfo(folder).absolutePath());
        made = QDir().mkdir(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                        | QFileDevice::ExeOwner);
    } else {
        made = QDir().mkpath(folder);
    }
    // Another desk may have made it a moment ago.
    if (!made && !QFileInfo(folder).isDir()) {
        const QString parent = QFileInfo(folder).absolutePath();
        cannotWrite(QFileInfo(parent).isDir() ? parent : folder,
                    u"a pasta do programa não pôde ser criada."_s);
    }
}

void copyMissingReports()
{
    QDirIterator it(u":/reports"_s, QDir::Files);
    while (it.hasNext()) {
        const QFileInfo res(it.next());
        const QString target = programFile(res.fileName());
        if (QFileInfo::exists(target))
            continue;
        if (QFile::copy(res.filePath(), target)) {
            QFile::setPermissions(target,
                QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                    | QFileDevice::ReadOther);
            keepToOwnerInDefaultFolder(target);
        }
    }
}

void writeSiteIfMissing()
{
    const QString path = programFile(u"site.txt"_s);
    if (QFileInfo::exists(path))
        return;
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Text)) {
        f.write("Entregas r\xc3\xa1pidas de motocicleta\n");
        f.close();
        keepToOwnerInDefaultFolder(path);
    }
}

bool holdsAnyDataFile()
{
    for (const DataFileInfo &info : dataFiles()) {
        if (QFileInfo::exists(dataFilePath(info.name)))
            return true;
    }
    return false;
}

QString manifestFault(const Manifest &m)
{
    const QString path = QDir::toNativeSeparators(programFile(kManifest));
    const QString what = m.state == Manifest::Missing
        ? u"sumiu da pasta do programa (%1)"_s.arg(path)
        : u"está vazia, ilegível ou não é uma lista de arquivos de dados (%1)"_s.arg(path);
    return u"a lista dos arquivos de dados %1, mas a pasta tem arquivos de dados. Restaure-a "
           "de uma cópia de segurança; nenhum arquivo de dados é recriado vazio."_s.arg(what);
}

// One desk at a time sets a folder up; a desk that started with another waits for
// it and then finds the folder made. The lock of a desk that died is taken over at
// once on its own machine, and after a while when it ran on another one.
constexpr int kSetUpWaitMs = 3 * 60 * 1000;
constexpr int kSetUpStaleMs = 2 * 60 * 1000;

} // namespace

QStringList recordedDataFiles()
{
    const QSet<QString> names = readManifest().names;
    QStringList out;
    for (const DataFileInfo &info : dataFiles()) {
        if (names.contains(info.name.toLower()))
            out << info.name;
    }
    return out;
}

void setUpProgramFolder()
{
    const QString folder = programFolder();
    makeFolder(folder);
    QLockFile lock(QDir(folder).filePath(u".velonix-setup.lock"_s));
    lock.setStaleLockTime(kSetUpStaleMs);
    if (!lock.tryLock(kSetUpWaitMs)) {
        // Only a lock held by another desk is waited for; any other failure is a lock file
        // that could not be written.
        if (lock.error() != QLockFile::LockFailedError)
            cannotWrite(folder, u"o arquivo de trava da preparação não pôde ser gravado."_s);
        throw DbError(folder,
                      u"outra estação está preparando a pasta do programa e não terminou. "
                      "Tente de novo em instantes."_s);
    }
    Settings::writeDefaultsIfMissing();

    // Made before the first data file of a first set-up and removed once the list is
    // written: a first start that stopped half-way is finished by the next one.
    const QString pending = programFile(u".velonix-setup-pending"_s);
    const Manifest manifest = readManifest();
    QSet<QString> recorded = manifest.names;
    bool changed = false;
    if (manifest.state != Manifest::Valid) {
        const bool firstStart = manifest.state == Manifest::Missing
            && (QFileInfo::exists(pending) || !holdsAnyDataFile());
        if (!firstStart)
            throw DbError(kManifest, manifestFault(manifest));
        QFile marker(pending);
        if (!marker.open(QIODevice::WriteOnly))
            cannotWrite(folder, marker.errorString() + u'.');
        marker.close();
        changed = true;
    }

    QStringList missing;
    for (const DataFileInfo &info : dataFiles()) {
        if (recorded.contains(info.name.toLower()) && !QFileInfo::exists(dataFilePath(info.name)))
            missing << info.name;
    }
    if (!missing.isEmpty())
        throw DbError(missing.join(u", "_s),
                      u"o arquivo de dados sumiu da pasta do programa (%1). Restaure-o de uma "
                      "cópia de segurança; ele não é recriado vazio."_s
                          .arg(folder));

    QStringList names;
    for (const DataFileInfo &info : dataFiles()) {
        if (!recorded.contains(info.name.toLower())) {
            // The first start, or a data file this version adds: made now, and
            // recorded from now on.
            if (!QFileInfo::exists(dataFilePath(info.name)))
                createDataFile(info);
            changed = true;
        }
        names << info.name;
        recorded.remove(info.name.toLower());
    }
    // Files a newer version recorded stay recorded, for when it runs here again.
    for (const QString &other : std::as_const(recorded))
        names << other;
    if (changed)
        writeManifest(names);
    QFile::remove(pending);

    copyMissingReports();
    writeSiteIfMissing();
}

} // namespace velonix
