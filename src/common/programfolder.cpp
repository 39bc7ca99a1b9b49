#include "programfolder.h"

#include "database.h"
#include "datafiles.h"
#include "settings.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>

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
// set-up never leaves a half-made data file that the next start would accept.
void createDataFile(const DataFileInfo &info)
{
    const QString finalPath = dataFilePath(info.name);
    const QString tempPath = finalPath + u".part"_s;
    QFile::remove(tempPath);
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
    if (!QFile::rename(tempPath, finalPath)) {
        QFile::remove(tempPath);
        throw DbError(info.name, u"não foi possível criar o arquivo (%1)."_s.arg(finalPath));
    }
}

QSet<QString> readManifest(bool *exists)
{
    QSet<QString> names;
    QFile f(programFile(kManifest));
    *exists = f.open(QIODevice::ReadOnly | QIODevice::Text);
    if (!*exists)
        return names;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    for (const QString &l : lines)
        names.insert(l.trimmed().toLower());
    return names;
}

void writeManifest(const QStringList &names)
{
    QSaveFile f(programFile(kManifest));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        throw DbError(kManifest, f.errorString());
    f.write(names.join(u'\n').toUtf8() + '\n');
    if (!f.commit())
        throw DbError(kManifest, f.errorString());
}

void copyMissingReports()
{
    QDirIterator it(u":/reports"_s, QDir::Files);
    while (it.hasNext()) {
        const QFileInfo res(it.next());
        const QString target = programFile(res.fileName());
        if (QFileInfo::exists(target))
            continue;
        if (QFile::copy(res.filePath(), target))
            QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                              | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    }
}

void writeSiteIfMissing()
{
    const QString path = programFile(u"site.txt"_s);
    if (QFileInfo::exists(path))
        return;
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Text))
        f.write("Entregas r\xc3\xa1pidas de motocicleta\n");
}

} // namespace

QStringList recordedDataFiles()
{
    bool exists = false;
    const QSet<QString> names = readManifest(&exists);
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
    if (!QDir().mkpath(folder))
        throw DbError(folder, u"não foi possível criar a pasta do programa."_s);
    Settings::writeDefaultsIfMissing();

    bool manifestExists = false;
    QSet<QString> recorded = readManifest(&manifestExists);
    if (!manifestExists) {
        // A folder from before the record was kept: what is there counts as recorded.
        for (const DataFileInfo &info : dataFiles()) {
            if (QFileInfo::exists(dataFilePath(info.name)))
                recorded.insert(info.name.toLower());
        }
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

    QStringList manifest;
    bool changed = !manifestExists;
    for (const DataFileInfo &info : dataFiles()) {
        if (!recorded.contains(info.name.toLower())) {
            // A data file this version adds: made now, and recorded from now on.
            if (!QFileInfo::exists(dataFilePath(info.name)))
                createDataFile(info);
            changed = true;
        }
        manifest << info.name;
    }
    if (changed)
        writeManifest(manifest);

    copyMissingReports();
    writeSiteIfMissing();
}

} // namespace velonix
