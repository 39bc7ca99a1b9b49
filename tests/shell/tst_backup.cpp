/*
 * Runs makeBackup and the AUTO window on a small program folder and checks which files reach the
 * day's backup folder, and with what rows and bytes. init fills the folder and m_expected, the
 * sorted names a complete backup must hold. The tests then change files or rows, back up, and
 * compare through entries, readFile and rowsIn. cleanup finally checks that no temporary folder
 * and no visible window remains. Direct calls use days taken from kDay, while the window tests
 * follow the current date.
 */
#include "auto.h"
#include "backup.h"
#include "database.h"
#include "datafiles.h"
#include "messages.h"
#include "testfolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace velonix;

namespace {

// Day and month both have one digit, so the expected name "Backup 05.03.2021" also checks the zero
// padding.
const QDate kDay(2021, 3, 5);

// Replaces the content of an existing file. A failed check returns only from this helper: the
// failure is recorded, but the calling test goes on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    f.write(bytes);
}

// A file that cannot be opened gives the same empty result as an empty file, so compare against
// non-empty bytes to prove that a file exists.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList entries(const QString &folder)
{
    // Hidden entries are included because leftovers looks for folders whose names start with a
    // dot. Tests that compare with m_expected sort the result again, so that both lists follow the
    // order of QStringList::sort.
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// The rows of a table in any SQLite file, read without our data layer, as
// "a|b|c" lines in the order written.
QStringList rowsIn(const QString &path, const QString &table)
{
    QStringList out;
    const QString name = u"tst-backup-read"_s;
    {
        // The inner block destroys db and the query before removeDatabase runs; Qt requires that
        // no connection object or query still uses the name being removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
        db.setDatabaseName(path);
        // Read-only mode makes a missing file fail to open, where SQLite would otherwise create an
        // empty one.
        db.setConnectOptions(u"QSQLITE_OPEN_READONLY"_s);
        if (db.open()) {
            // The table name is put into the text because a bound value cannot stand for an
            // identifier. This constructor also runs the query at once.
            QSqlQuery q(u"SELECT * FROM %1 ORDER BY rowid"_s.arg(table), db);
            while (q.next()) {
                QStringList cols;
                for (int i = 0; i < q.record().count(); ++i)
                    cols << q.value(i).toString();
                out << cols.join(u'|');
            }
            // An error becomes a line of its own, so a test that expects no rows fails on an
            // unreadable file instead of passing.
            if (q.lastError().isValid())
                out << u"ERRO: "_s + q.lastError().text();
        } else {
            out << u"ERRO: "_s + db.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return out;
}

void addBranch(const QString &name)
{
    Database db(u"A3.Mdb"_s, databasePassword(DbPassword::Common));
    db.exec(u"INSERT INTO a3 (x1) VALUES (:n)"_s, { { u":n"_s, name } });
}

// The window on screen and its backup button pressed, as the user does it.
void pressBackup(AUTO &w)
{
    w.show();
    // If the window is not exposed, this returns before the click; the caller still continues with
    // its own checks.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(w.Command16, Qt::LeftButton);
}

// What a label showed each time it was painted.
class PaintedTexts : public QObject
{
public:
    explicit PaintedTexts(QLabel *label)
        : m_label(label)
    {
        // Qt passes the label's events to this object first, and drops the filter by itself when
        // this object is destroyed.
        label->installEventFilter(this);
    }
    QStringList texts;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Repaints with an unchanged text are not added again: paints of "1", "1", "2" leave "1",
        // "2".
        if (watched == m_label && event->type() == QEvent::Paint
            && (texts.isEmpty() || texts.last() != m_label->text()))
            texts << m_label->text();
        // The event is passed on, so the label still paints itself.
        return false;
    }

private:
    // Not owned; the label belongs to the window under test.
    QLabel *m_label;
};

} // namespace

// Qt Test runs init and cleanup around each test function, and around each row of a data-driven
// one, so files and rows never carry over from one run to the next.
class tst_Backup : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void copiesEveryDataAndReportFileOnly();
    void copiedDataFileOpensWithTheSameRows();
    void secondBackupSameDayReplacesTheFirst();
    void anotherDaysBackupIsUntouched();
    void fileSqliteCannotReadIsCopiedAsItIs_data();
    void fileSqliteCannotReadIsCopiedAsItIs();
    void failureHalfwayKeepsEarlierBackup();
    void leftoversOfStoppedBackupsAreRemoved();
    void fileWhereTheFolderShouldBe();

    void windowBacksUpAndCloses_data();
    void windowBacksUpAndCloses();
    void windowShowsFailureAndStays();
    void windowNamesFilesCopiedAsTheyAre();

private:
    QString backupPath(const QDate &day = kDay) const
    {
        return m_folder->file(backupFolderName(day));
    }
    // Temporary or set-aside folders a backup may leave behind.
    QStringList leftovers() const
    {
        // The date and the dash after it are both required: ".Backup 05.03.2021-anterior-Xy9z"
        // matches, while ".Backup antigo" and the finished "Backup 05.03.2021" do not.
        return entries(m_folder->path())
            .filter(QRegularExpression(u"^\\.Backup \\d\\d\\.\\d\\d\\.\\d{4}-"_s));
    }

    std::unique_ptr<TestFolder> m_folder;
    QStringList m_expected; // what a backup of the fixture folder must hold
};

void tst_Backup::init()
{
    m_folder = std::make_unique<TestFolder>();
    m_folder->setUp();
    m_expected.clear();
    // The names on disk are taken, not the names the program asks for: A3.Mdb is stored as a3.db.
    for (const DataFileInfo &info : dataFiles())
        m_expected << QFileInfo(dataFilePath(info.name)).fileName();
    // The report files first start shipped, whichever they are.
    m_expected << QDir(m_folder->path()).entryList({ u"*.rpt"_s }, QDir::Files);
    // Letter case of the ending does not matter.
    QVERIFY(QFile::copy(dataFilePath(u"A3.Mdb"_s), m_folder->file(u"Copia.DB"_s)));
    // rela1.rpt is not added to m_expected below, so it has to be among the report files already
    // listed there; this replaces its content.
    writeFile(m_folder->file(u"rela1.rpt"_s), "relatório de entregadores");
    writeFile(m_folder->file(u"ATENDE.RPT"_s), "ordem de serviço");
    m_expected << u"Copia.DB"_s << u"ATENDE.RPT"_s;
    // Sorted once all names are in, since the tests compare whole lists in order.
    m_expected.sort();

    // Not copied: other kinds, hidden files, and files in sub-folders.
    writeFile(m_folder->file(u"P.exe"_s), "MZ");
    // An .mdb ending does not count as a data file, although the program's own data files are
    // asked for by such names.
    writeFile(m_folder->file(u"antigo.mdb"_s), "outro formato");
    // Only the last ending decides, so .db in the middle of the name is not enough.
    writeFile(m_folder->file(u"notas.db.txt"_s), "texto");
    writeFile(m_folder->file(u".oculto.rpt"_s), "oculto");
    QVERIFY(QDir(m_folder->path()).mkdir(u"arquivo"_s));
    // A real data file with a valid name, so only its place in a sub-folder keeps it out.
    QVERIFY(QFile::copy(dataFilePath(u"B1.Mdb"_s), m_folder->file(u"arquivo/b1.db"_s)));
}

void tst_Backup::cleanup()
{
    // Checked before the reset, because leftovers reads the path from m_folder.
    QVERIFY2(leftovers().isEmpty(), qPrintable(leftovers().join(u", "_s)));
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows)
        QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
    m_folder.reset();
}

void tst_Backup::copiesEveryDataAndReportFileOnly()
{
    QList<int> counts;
    const BackupResult result = makeBackup(kDay, [&](int n) { counts << n; });

    QCOMPARE(result.folder, m_folder->file(u"Backup 05.03.2021"_s));
    QCOMPARE(result.files, int(m_expected.size()));
    // The callback must report every file once and in order: three files mean 1, 2, 3, with no
    // zero, gap or repeat.
    QList<int> oneByOne;
    for (int i = 1; i <= result.files; ++i)
        oneByOne << i;
    QCOMPARE(counts, oneByOne);

    QStringList held = entries(result.folder);
    held.sort();
    QCOMPARE(held, m_expected);
    QCOMPARE(readFile(result.folder + u"/ATENDE.RPT"_s), QByteArray("ordem de serviço"));
}

void tst_Backup::copiedDataFileOpensWithTheSameRows()
{
    addBranch(u"CENTRO"_s);
    addBranch(u"ZONA SUL"_s);
    // Read before the other desk starts its write, so this list is what the copy has to match.
    const QStringList committed = rowsIn(dataFilePath(u"A3.Mdb"_s), u"a3"_s);
    QCOMPARE(committed.size(), 2);

    // Another desk is in the middle of a write: the copy holds what was committed.
    Database desk(u"A3.Mdb"_s, databasePassword(DbPassword::Common));
    desk.beginImmediate();
    desk.exec(u"INSERT INTO a3 (x1) VALUES ('PENDENTE')"_s);
    const BackupResult result = makeBackup(kDay);
    // Rolled back only after makeBackup has returned, so the pending row was uncommitted
    // throughout the copy.
    desk.rollback();

    QCOMPARE(rowsIn(result.folder + u"/a3.db"_s, u"a3"_s), committed);
    // The password record travels with the file, so the copy opens as the original does.
    QCOMPARE(rowsIn(result.folder + u"/a3.db"_s, u"vx_meta"_s),
        rowsIn(dataFilePath(u"A3.Mdb"_s), u"vx_meta"_s));
}

void tst_Backup::secondBackupSameDayReplacesTheFirst()
{
    // Present for the first backup only; its absence after the second shows that old report files
    // are cleared, not just overwritten.
    writeFile(m_folder->file(u"velho.rpt"_s), "será apagado");
    addBranch(u"CENTRO"_s);
    makeBackup(kDay);
    QVERIFY(QFile::exists(backupPath() + u"/velho.rpt"_s));
    // What the user put into the day's folder is no data or report file of the backup.
    QVERIFY(QDir(backupPath()).mkdir(u"extra"_s));
    writeFile(backupPath() + u"/extra/nota.db"_s, "guardado pelo usuário");
    writeFile(backupPath() + u"/leia-me.txt"_s, "anotações");

    QVERIFY(QFile::remove(m_folder->file(u"velho.rpt"_s)));
    addBranch(u"ZONA NORTE"_s);
    const BackupResult second = makeBackup(kDay);

    // The count covers the files copied, not the user's two entries, which appear only in the
    // folder listing.
    QCOMPARE(second.files, int(m_expected.size()));
    QStringList held = entries(backupPath());
    held.sort();
    QStringList expected = m_expected;
    expected << u"extra"_s << u"leia-me.txt"_s;
    expected.sort();
    QCOMPARE(held, expected);
    // CENTRO and ZONA NORTE; a single row would mean that the first copy of a3.db was still there.
    QCOMPARE(rowsIn(backupPath() + u"/a3.db"_s, u"a3"_s).size(), 2);
    QCOMPARE(readFile(backupPath() + u"/extra/nota.db"_s), QByteArray("guardado pelo usuário"));
    QCOMPARE(readFile(backupPath() + u"/leia-me.txt"_s), QByteArray("anotações"));
    // The filter matches anywhere in the name, so a hidden ".Backup ..." folder would also show up
    // here and fail the comparison.
    QCOMPARE(
        entries(m_folder->path()).filter(u"Backup "_s), QStringList { u"Backup 05.03.2021"_s });
}

void tst_Backup::anotherDaysBackupIsUntouched()
{
    const QDate dayBefore = kDay.addDays(-1);
    writeFile(m_folder->file(u"velho.rpt"_s), "do dia anterior");
    makeBackup(dayBefore);
    const QStringList before = entries(backupPath(dayBefore));

    QVERIFY(QFile::remove(m_folder->file(u"velho.rpt"_s)));
    addBranch(u"CENTRO"_s);
    makeBackup(kDay);

    QCOMPARE(entries(backupPath(dayBefore)), before);
    QCOMPARE(readFile(backupPath(dayBefore) + u"/velho.rpt"_s), QByteArray("do dia anterior"));
    // This copy was made before CENTRO was added, so it must stay empty while the next day's copy
    // has one row.
    QVERIFY(rowsIn(backupPath(dayBefore) + u"/a3.db"_s, u"a3"_s).isEmpty());
    QCOMPARE(rowsIn(backupPath() + u"/a3.db"_s, u"a3"_s).size(), 1);
}

void tst_Backup::fileSqliteCannotReadIsCopiedAsItIs_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("another program's file") << QByteArray(4096, 'x');
    QByteArray damaged = readFile(dataFilePath(u"B1.Mdb"_s));
    // SQLite recognises its files by the first 16 bytes, so overwriting them is enough for it to
    // refuse the file.
    damaged.replace(0, 16, QByteArray(16, '\0'));
    QTest::newRow("damaged header") << damaged;
}

// One file SQLite cannot read must not cost the backup of every other file.
void tst_Backup::fileSqliteCannotReadIsCopiedAsItIs()
{
    QFETCH(QByteArray, bytes);
    addBranch(u"CENTRO"_s);
    // Listed first among the data files, so the others come after it.
    writeFile(m_folder->file(u"000.db"_s), bytes);

    const BackupResult result = makeBackup(kDay);

    QCOMPARE(result.copiedAsIs, QStringList { u"000.db"_s });
    // A file copied as it is still counts, hence one more than the fixture's files.
    QCOMPARE(result.files, int(m_expected.size()) + 1);
    QCOMPARE(readFile(backupPath() + u"/000.db"_s), bytes);
    // The row shows that a3.db, which comes after the unreadable file, was still backed up.
    QCOMPARE(rowsIn(backupPath() + u"/a3.db"_s, u"a3"_s).size(), 1);
    QCOMPARE(readFile(m_folder->file(u"000.db"_s)), bytes);
}

void tst_Backup::failureHalfwayKeepsEarlierBackup()
{
    addBranch(u"CENTRO"_s);
    makeBackup(kDay);
    const QStringList earlierFiles = entries(backupPath());
    const QStringList earlierRows = rowsIn(backupPath() + u"/a3.db"_s, u"a3"_s);

    // Makes the new data differ from the earlier backup, so a replaced a3.db would show two rows
    // instead of one.
    addBranch(u"ZONA NORTE"_s);
    try {
        // Throwing from the progress callback stops the backup at the third file, after some
        // copies have been made but before it is complete.
        makeBackup(kDay, [](int n) {
            if (n == 3)
                throw BackupError(u"disco cheio"_s);
        });
        // Reached only if makeBackup returns normally; the comparisons below would then say
        // nothing about a failure.
        QFAIL("the backup should have failed");
    } catch (const BackupError &e) {
        QCOMPARE(e.userText(), u"disco cheio"_s);
    }

    // Names and rows must both be those of the first backup. cleanup adds the check that the
    // partial copy was removed.
    QCOMPARE(entries(backupPath()), earlierFiles);
    QCOMPARE(rowsIn(backupPath() + u"/a3.db"_s, u"a3"_s), earlierRows);
}

void tst_Backup::leftoversOfStoppedBackupsAreRemoved()
{
    // A backup killed while copying, and one killed while swapping the day's files.
    const QStringList killed { u".Backup 04.03.2021-a1B2c3"_s,
        u".Backup 05.03.2021-anterior-Xy9z"_s };
    // One folder carries the previous day's date, so clearing must not be limited to the day being
    // backed up. Each has a sub-folder with a file in it, so removing only the top-level files
    // would not be enough.
    for (const QString &k : killed) {
        QVERIFY(QDir(m_folder->path()).mkpath(k + u"/sub"_s));
        QVERIFY(QFile::copy(dataFilePath(u"B1.Mdb"_s), m_folder->file(k + u"/b1.db"_s)));
        writeFile(m_folder->file(k + u"/sub/ATENDE.rpt"_s), "meio copiado");
    }
    // Not a backup's: kept.
    QVERIFY(QDir(m_folder->path()).mkdir(u".Backup antigo"_s));
    // A finished backup of another day has no leading dot and must survive the clearing.
    QVERIFY(QDir(m_folder->path()).mkdir(u"Backup 01.01.2020"_s));

    makeBackup(kDay);

    const QStringList all = entries(m_folder->path());
    for (const QString &k : killed)
        QVERIFY2(!all.contains(k), qPrintable(k));
    QVERIFY(all.contains(u".Backup antigo"_s));
    QVERIFY(all.contains(u"Backup 01.01.2020"_s));
    QVERIFY(all.contains(u"Backup 05.03.2021"_s));
}

void tst_Backup::fileWhereTheFolderShouldBe()
{
    // A plain file takes the name of the day's folder, so the folder cannot be created.
    writeFile(backupPath(), "não sou uma pasta");
    try {
        makeBackup(kDay);
        QFAIL("the backup should have failed");
    } catch (const BackupError &e) {
        QVERIFY2(e.userText().contains(u"Backup 05.03.2021"_s), qPrintable(e.userText()));
    }
    // The backup must fail without deleting or overwriting the file in its way.
    QCOMPARE(readFile(backupPath()), QByteArray("não sou uma pasta"));
}

void tst_Backup::windowBacksUpAndCloses_data()
{
    QTest::addColumn<bool>("fromMenu");
    QTest::newRow("button") << false;
    QTest::newRow("menu item") << true;
}

void tst_Backup::windowBacksUpAndCloses()
{
    QFETCH(bool, fromMenu);
    ScriptedMessages messages;
    // made owns the window, and w is still read after the window closes, so closing must hide the
    // window and not delete it.
    std::unique_ptr<QWidget> made(createAuto(nullptr));
    auto *w = qobject_cast<AUTO *>(made.get());
    QVERIFY(w);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCOMPARE(w->windowTitle(), u"Backup Automático"_s);
    QCOMPARE(w->Text1->text(), QDate::currentDate().toString(u"dd/MM/yyyy"_s));
    QVERIFY(w->QTDE->text().isEmpty());

    // Installed once the window is on screen and before the backup starts, so that the first count
    // is not missed. Declared after made, it is destroyed before the label it watches.
    PaintedTexts painted(w->QTDE);
    if (fromMenu)
        w->menu->actions().first()->trigger();
    else
        QTest::mouseClick(w->Command16, Qt::LeftButton);

    // The counter was on screen at every step, not only at the end.
    QStringList oneByOne;
    for (int i = 1; i <= m_expected.size(); ++i)
        oneByOne << QString::number(i);
    // Paints from before the first count are cut off: "", "1", "2" becomes "1", "2". A count that
    // was set but never painted would be missing here.
    QCOMPARE(painted.texts.mid(painted.texts.indexOf(u"1"_s)), oneByOne);
    QCOMPARE(w->QTDE->text(), QString::number(m_expected.size()));

    // The whole text is compared, so a backup in which every data file could be read must add no
    // note about files copied as they are.
    QCOMPARE(messages.shown(),
        QStringList { u"O backup foi realizado com sucesso.\n"
                      "Foi criado uma sub-pasta com a data de hoje e salvo os bancos de "
                      "dados, dentro desta pasta.\n"
                      "Está é uma opção de backup, porém é importante que se faça uma "
                      "cópia da pasta toda em um CD,\n"
                      "para que não seja perdida nenhuma informação em caso de problemas "
                      "com o computador."_s });
    QVERIFY(!w->isVisible());
    QStringList held = entries(backupPath(QDate::currentDate()));
    held.sort();
    QCOMPARE(held, m_expected);
}

void tst_Backup::windowShowsFailureAndStays()
{
    const QString inTheWay = backupPath(QDate::currentDate());
    writeFile(inTheWay, "não sou uma pasta");
    ScriptedMessages messages;
    AUTO w;
    pressBackup(w);

    QCOMPARE(messages.shown().size(), 1);
    QVERIFY2(messages.last().contains(backupFolderName(QDate::currentDate())),
        qPrintable(messages.last()));
    // After a failure the window stays open, unlike after a success.
    QVERIFY(w.isVisible());
    QCOMPARE(readFile(inTheWay), QByteArray("não sou uma pasta"));

    // Command4 must still close the window once a backup has failed.
    QTest::mouseClick(w.Command4, Qt::LeftButton);
    QVERIFY(!w.isVisible());
}

void tst_Backup::windowNamesFilesCopiedAsTheyAre()
{
    writeFile(m_folder->file(u"danificado.db"_s), "não sou um banco de dados");
    ScriptedMessages messages;
    AUTO w;
    pressBackup(w);

    QCOMPARE(messages.shown().size(), 1);
    // The start and the end of the message are checked separately; the advice between them is left
    // to the test that compares the full text.
    QVERIFY2(messages.last().startsWith(u"O backup foi realizado com sucesso.\n"_s),
        qPrintable(messages.last()));
    QVERIFY2(messages.last().endsWith(u"\n\nO arquivo danificado.db não pôde ser lido como banco "
                                      "de dados (está danificado ou é de outro programa) e foi "
                                      "copiado como está."_s),
        qPrintable(messages.last()));
    // A file copied as it is still counts as success, so the window closes.
    QVERIFY(!w.isVisible());
    QCOMPARE(readFile(backupPath(QDate::currentDate()) + u"/danificado.db"_s),
        QByteArray("não sou um banco de dados"));
}

// With Qt Widgets linked, QTEST_MAIN creates a QApplication, which the window tests need before
// they build a widget.
QTEST_MAIN(tst_Backup)
#include "tst_backup.moc"
