/*
 * Checks how setUpProgramFolder() makes a program folder, completes one left half-made, or refuses
 * one whose list of data files does not fit what is on disk. Tests bring a folder into a given
 * state, run the set-up through failureOfSetUp(), which turns a DbError into its text, and then
 * look at files, list, permissions or message. Some choose the folder through environment
 * variables, which belong to the whole process, so these must be put back before a check can end
 * the test.
 */
#include "database.h"
#include "datafiles.h"
#include "programfolder.h"
#include "testfolder.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <QtTest>

#include <latch>

#include <sys/mount.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace velonix;

namespace {

// Replaces the whole content, creating the file if needed, so empty bytes leave an empty file. A
// failed check returns from this helper only; the calling test is marked as failed but runs on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    f.write(bytes);
}

// Needs no condition because the test stores a single client. Going through Database also shows
// that B1.Mdb can still be opened.
QString clientName()
{
    Database db(u"B1.Mdb"_s);
    return db.scalar(u"SELECT C5 FROM B1"_s);
}

// An empty text means that the set-up went through. Only DbError is turned into text; other
// exceptions pass on to the caller.
QString failureOfSetUp()
{
    try {
        setUpProgramFolder();
    } catch (const DbError &e) {
        return e.userText();
    }
    return QString();
}

} // namespace

class tst_ProgramFolder : public QObject
{
    Q_OBJECT

private slots:
    void foldersAtStart_data();
    void foldersAtStart();
    void desksStartingTogetherOnANewFolder();
    void defaultFolderIsOwnersOnly();
    void givenFolderKeepsItsPermissions();
    void fullDiskIsSaidAsSuch_data();
    void fullDiskIsSaidAsSuch();
};

void tst_ProgramFolder::foldersAtStart_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("refusedNaming"); // empty: the start goes on

    QTest::newRow("new folder") << u"new"_s << QString();
    QTest::newRow("only the settings file") << u"settings only"_s << QString();
    QTest::newRow("first start stopped half-way") << u"half-made"_s << QString();
    QTest::newRow("a data file added by this version") << u"added"_s << QString();
    QTest::newRow("list deleted, user register gone") << u"no list"_s << u"datafiles.lst"_s;
    QTest::newRow("list emptied") << u"empty list"_s << u"datafiles.lst"_s;
    QTest::newRow("list holds other text") << u"foreign list"_s << u"datafiles.lst"_s;
    QTest::newRow("list without the user register") << u"short list"_s << u"datafiles.lst"_s;
    QTest::newRow("recorded file missing") << u"missing file"_s << u"A8.MDB"_s;
}

// A folder in use, with one client, is put into the state; the user register is
// gone in every state where it must not come back empty.
void tst_ProgramFolder::foldersAtStart()
{
    QFETCH(QString, state);
    QFETCH(QString, refusedNaming);
    TestFolder folder;
    const QString list = folder.file(u"datafiles.lst"_s);
    const QString users = folder.file(u"a8.db"_s);

    if (state == u"settings only"_s) {
        QVERIFY(QDir().mkpath(folder.path()));
        writeFile(folder.file(u"velonix.ini"_s), "[web]\n");
    } else if (state != u"new"_s) {
        folder.setUp();
        {
            // The block ends the connection before files are removed and the set-up runs on the
            // folder.
            Database db(u"B1.Mdb"_s);
            db.exec(u"INSERT INTO B1 (CODIGO, C5) VALUES ('00001', 'Ana')"_s);
        }
        if (state == u"half-made"_s) {
            // Killed after its first files: no list yet, the set-up's mark still there.
            QVERIFY(QFile::remove(list));
            QVERIFY(QFile::remove(users));
            writeFile(folder.file(u".velonix-setup-pending"_s), "");
        } else if (state == u"added"_s) {
            // B2.Mdb is neither in this list nor on disk, so the set-up has to make it and record
            // it. A file that is listed but gone is refused instead, as the last data row shows.
            writeFile(list, "A8.MDB\na5us.Mdb\nA1.Mdb\nA3.Mdb\nB1.Mdb\nB3.mdb\nM1.Mdb\n");
            QVERIFY(QFile::remove(folder.file(u"b2.db"_s)));
        } else {
            // The state "missing file" matches none of the branches below: the list stays as the
            // set-up wrote it and still names the register removed here.
            QVERIFY(QFile::remove(users));
            if (state == u"no list"_s)
                QVERIFY(QFile::remove(list));
            else if (state == u"empty list"_s)
                writeFile(list, "");
            else if (state == u"foreign list"_s)
                writeFile(list, "[Desktop Entry]\nName=Velonix\n");
            else if (state == u"short list"_s)
                writeFile(list, "B1.Mdb\n");
        }
    }

    const QString failure = failureOfSetUp();
    if (refusedNaming.isEmpty()) {
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        for (const DataFileInfo &info : dataFiles())
            QVERIFY2(QFile::exists(dataFilePath(info.name)), qPrintable(info.name));
        QCOMPARE(recordedDataFiles().size(), dataFiles().size());
        QVERIFY(!QFile::exists(folder.file(u".velonix-setup-pending"_s)));
        // The first two states never had a client; in the others the row stored before the set-up
        // must have survived it.
        if (state != u"new"_s && state != u"settings only"_s)
            QCOMPARE(clientName(), u"Ana"_s);
        // Set up once, the folder starts again as it is.
        QCOMPARE(failureOfSetUp(), QString());
    } else {
        QVERIFY2(failure.contains(refusedNaming), qPrintable(failure));
        // The lost register must not be replaced by an empty one, and the refusal must leave the
        // client's data readable.
        QVERIFY(!QFile::exists(users));
        QCOMPARE(clientName(), u"Ana"_s);
        // Refused again at the next start: nothing was half-repaired.
        QVERIFY(failureOfSetUp().contains(refusedNaming));
        QVERIFY(!QFile::exists(users));
    }
}

// Two desks started together on a folder that does not exist yet: both start, and
// the folder is made once.
void tst_ProgramFolder::desksStartingTogetherOnANewFolder()
{
    // How the threads interleave changes from run to run, so the start is repeated, each time on a
    // new folder.
    for (int round = 0; round < 8; ++round) {
        TestFolder folder;
        constexpr int kDesks = 3;
        // Holds each thread until all three have arrived, so that their set-ups overlap instead of
        // running one after another.
        std::latch ready(kDesks);
        // Given its full size beforehand: each thread writes only its own element and none resizes
        // the list.
        QStringList failures(kDesks);
        QList<QThread *> desks;
        for (int i = 0; i < kDesks; ++i) {
            // The index is captured by value because the loop changes it. The latch and the list
            // are captured by reference and must outlive the threads.
            desks << QThread::create([&, i] {
                ready.arrive_and_wait();
                failures[i] = failureOfSetUp();
            });
            desks.last()->start();
        }
        // The wait comes before the delete, since destroying a running QThread aborts the program,
        // and before failures is read. Its limit of 60 seconds reports set-ups that block each
        // other as a failed test.
        for (QThread *desk : std::as_const(desks)) {
            QVERIFY2(desk->wait(QDeadlineTimer(60000)), "a desk never finished its start");
            delete desk;
        }
        for (const QString &f : std::as_const(failures))
            QVERIFY2(f.isEmpty(), qPrintable(f));
        QCOMPARE(recordedDataFiles().size(), dataFiles().size());
        // Names that begin with a dot are listed only with QDir::Hidden; without it a leftover
        // set-up mark would go unnoticed.
        const QStringList left = QDir(folder.path()).entryList(
            { u"*.part*"_s, u".velonix-setup*"_s }, QDir::Files | QDir::Hidden);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(u", "_s)));
    }
}

// Without VELONIX_HOME the folder is velonix under XDG_DATA_HOME, pointed here at a temporary
// directory so that the user's own data is not touched.
void tst_ProgramFolder::defaultFolderIsOwnersOnly()
{
    QTemporaryDir data;
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    qunsetenv("VELONIX_HOME");
    const QString failure = failureOfSetUp();
    // Asked while the changed environment still holds. The results are checked only after
    // XDG_DATA_HOME is restored, because a failed check returns at once and would leave the change
    // to later tests.
    const QString folder = programFolder();
    // A null array means the variable was not set at all, so it is removed again rather than set
    // to an empty value.
    if (oldData.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", oldData);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(folder, data.filePath(u"velonix"_s));

    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
        | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther
        | QFileDevice::ExeOther;
    QCOMPARE(QFile::permissions(folder) & others, QFileDevice::Permissions());
    // The owner needs the execute bit on a directory to enter it.
    QVERIFY(QFile::permissions(folder) & QFileDevice::ExeOwner);
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files);
    // There must be more than the data files themselves, so that the permissions of the other
    // files, such as the list, are checked too.
    QVERIFY(files.size() > dataFiles().size());
    for (const QFileInfo &f : files)
        QVERIFY2(!(f.permissions() & others), qPrintable(f.fileName()));
}

void tst_ProgramFolder::givenFolderKeepsItsPermissions()
{
    TestFolder folder;
    const QFileDevice::Permissions shared = QFileDevice::ReadOwner | QFileDevice::WriteOwner
        | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup;
    // The folder exists with mode 0750 before the set-up, which must leave it so; the owner-only
    // rule holds for the default folder.
    QVERIFY(QDir().mkdir(folder.path(), shared));
    folder.setUp();
    // Owner, group and others; the "user" bits only repeat what applies to us.
    const QFileDevice::Permissions modeBits(0x7077);
    QCOMPARE(QFile::permissions(folder.path()) & modeBits, shared);
    QVERIFY(QFile::permissions(folder.file(u"rela1.rpt"_s)) & QFileDevice::ReadGroup);
}

namespace {

// A small disk of its own (a memory file system), mounted while the object lives; only
// the superuser may mount one.
class SmallDisk
{
public:
    // A mount that is not possible is no error: mounted() stays false and the test is skipped. The
    // 64 KB hold at most sixteen of the 4096-byte blocks fill() writes.
    SmallDisk()
    {
        if (::geteuid() != 0 || !m_dir.isValid())
            return;
        const QByteArray path = QFile::encodeName(m_dir.path());
        m_mounted = ::mount("tmpfs", path.constData(), "tmpfs", 0, "size=64k") == 0;
    }
    // Runs before m_dir is destroyed, as a directory cannot be removed while a disk is mounted on
    // it.
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount(QFile::encodeName(m_dir.path()).constData());
    }
    bool mounted() const { return m_mounted; }
    QString path() const { return m_dir.path(); }
    // Fills what is left of the disk.
    void fill() const
    {
        QFile f(m_dir.filePath(u"filler"_s));
        if (!f.open(QIODevice::WriteOnly))
            return;
        const QByteArray block(4096, 'x');
        // Without flush() a block could sit in QFile's buffer and count as written although the
        // disk is full. The loop ends at the first block that does not fit, and the file stays to
        // hold the space.
        while (f.write(block) == block.size() && f.flush()) { }
    }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

} // namespace

void tst_ProgramFolder::fullDiskIsSaidAsSuch_data()
{
    QTest::addColumn<bool>("folderMade");
    QTest::newRow("program folder already made") << true;
    QTest::newRow("program folder still to make") << false;
}

// A first start on a full disk says so, naming the folder, rather than blaming another
// desk; and it makes no data file.
void tst_ProgramFolder::fullDiskIsSaidAsSuch()
{
    QFETCH(bool, folderMade);
    SmallDisk disk;
    if (!disk.mounted())
        QSKIP("a small disk needs the superuser's mount");
    const QString home = disk.path() + u"/home"_s;
    // Made before the disk is filled, so that in this case only the files inside are still to be
    // made.
    if (folderMade)
        QVERIFY(QDir().mkdir(home));
    disk.fill();
    qputenv("VELONIX_HOME", QFile::encodeName(home));
    const QString said = failureOfSetUp();
    // Unset before the checks, since a failed one returns and would leave later tests pointing at
    // a disk that is gone.
    qunsetenv("VELONIX_HOME");
    QVERIFY2(said.contains(u"o disco está cheio"_s), qPrintable(said));
    // A home folder that could not be made cannot be named as the full place; the message then
    // names the disk's own folder above it.
    QVERIFY2(said.contains(QDir::toNativeSeparators(folderMade ? home : disk.path())),
             qPrintable(said));
    QVERIFY(!said.contains(u"outra estação"_s));
    QVERIFY(!QFileInfo::exists(home + u"/a8.db"_s));
}

QTEST_MAIN(tst_ProgramFolder)
#include "tst_programfolder.moc"
