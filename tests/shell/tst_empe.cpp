/*
 * Tests the company window and the records behind it against data files in a fresh folder for each
 * test. The first group calls saveCompany() and the record types directly; the second drives the
 * window through typing, clicks and menu entries, then reads the files back to see what was
 * stored. The head office is a single row in A1.Mdb, while branches are rows of A3.Mdb, matched by
 * name when saved and by counter when picked or deleted. Window tests create ScriptedMessages
 * before the window, so that message texts are recorded and questions get a prepared answer.
 */
#include "branchrecord.h"
#include "database.h"
#include "datafiles.h"
#include "empe.h"
#include "flexgrid.h"
#include "headofficerecord.h"
#include "maskedbox.h"
#include "messages.h"
#include "testfolder.h"

#include <QApplication>
#include <QFile>
#include <QMenuBar>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace velonix;

namespace {

QString common() { return databasePassword(DbPassword::Common); }

// Opens its own connection, so the count comes from the file and not from what a window shows. The
// table name is joined into the SQL because an identifier cannot be bound as a parameter.
int rowCount(const QString &file, const QString &table)
{
    Database db(file, common());
    return db.scalar(u"SELECT count(*) FROM "_s + table).toInt();
}

// Masked values are written as the field shows them, with "_" in the places not typed: "01310-___"
// is five digits entered and three left open.
HeadOfficeRecord office(const QString &name)
{
    HeadOfficeRecord r;
    r.e1 = name;
    r.e2 = u"(11) 3333-4444 ramal 2"_s;
    r.e6 = u"SP"_s;
    r.e7 = u"01310-___"_s;
    r.e9 = u"__.___.___/____-__"_s;
    return r;
}

BranchRecord branch(const QString &name, const QString &city = u"Santos"_s)
{
    BranchRecord b;
    b.x1 = name;
    b.x2 = u"(13)3222-____"_s;
    b.x5 = city;
    b.x7 = u"_____-___"_s;
    return b;
}

// The company window as the main menu opens it: shown, active, focus in its first field.
std::unique_ptr<empe> openWindow()
{
    auto w = std::make_unique<empe>();
    w->show();
    QApplication::setActiveWindow(w.get());
    // Focus and keyboard checks depend on an active window. Null reports the failure, so callers
    // verify the pointer before they use it.
    if (!QTest::qWaitForWindowActive(w.get()))
        return nullptr;
    return w;
}

// Types into a field the way a user does: brings its page forward, enters it
// (which selects what it holds), types over it.
void typeInto(empe &w, QWidget *field, const QString &text)
{
    // Climbs from the field through its parents; indexOf() gives -1 for a widget that is not a
    // page, so only the ancestor that is a page of the tab switches it.
    for (QWidget *p = field->parentWidget(); p; p = p->parentWidget()) {
        const int page = w.SSTab1->indexOf(p);
        if (page >= 0)
            w.SSTab1->setCurrentIndex(page);
    }
    field->setFocus(Qt::MouseFocusReason);
    // Pending events run before the first key, so that the new text replaces the old one instead
    // of mixing with it.
    QCoreApplication::processEvents();
    QTest::keyClicks(field, text);
}

void leave(QWidget *field)
{
    QTest::keyClick(field, Qt::Key_Tab);
    QCoreApplication::processEvents();
}

// Captions are compared exactly, so the two blanks at the end of "Grava  " and "Apaga  " belong to
// the search. A caption that matches nothing fails the test instead of passing silently.
void triggerMenu(empe &w, const QString &caption)
{
    const QList<QAction *> items = w.menu->actions();
    for (QAction *item : items) {
        if (item->text() == caption) {
            item->trigger();
            return;
        }
    }
    QFAIL(qPrintable(u"no menu item "_s + caption));
}

// Rows count the header: row 0 is the heading and row 1 the first branch. The grid's page is
// brought forward first, since the click needs the cell's place in a grid that is laid out and
// visible.
void doubleClickRow(empe &w, int row)
{
    w.SSTab1->setCurrentIndex(2);
    QCoreApplication::processEvents();
    const QRect cell = w.Grid1->visualRect(w.Grid1->model()->index(row, 0));
    QTest::mouseDClick(w.Grid1->viewport(), Qt::LeftButton, {}, cell.center());
}

// Turns the rows below the header into one string each, cells joined by "|", so that a whole grid
// can be compared in a single check. An empty cell shows as two bars side by side.
QStringList gridRows(const FlexGrid *grid)
{
    QStringList rows;
    for (int r = grid->fixedRows(); r < grid->rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid->cols(); ++c)
            cells << grid->textMatrix(r, c);
        rows << cells.join(u'|');
    }
    return rows;
}

} // namespace

class tst_Empe : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void companySavedWithAndWithoutBranch();
    void branchFoundByNameIgnoringCase_data();
    void branchFoundByNameIgnoringCase();
    void emptyHeadOfficeTableGetsItsOneRow();
    void failedSaveWritesNeither();
    void pickAndDeleteByCounter();

    void windowSavesCompanyWithAndWithoutBranch();
    void companyNameRequired_data();
    void companyNameRequired();
    void apostrophesRemoved_data();
    void apostrophesRemoved();
    void untouchedMaskedFieldsKeepTheirPrompts();
    void pickThenDelete();
    void deleteOfABranchAlreadyGone();
    void twoDesksEditTheCompany_data();
    void twoDesksEditTheCompany();
    void doubleClickWithoutBranchesDoesNothing();
    void engineFailureIsAMessage();

private:
    // Owned for the length of one test: init() builds a new folder for each test and each data
    // row, and cleanup() destroys it, so no test sees rows left by another.
    std::unique_ptr<TestFolder> m_folder;
};

void tst_Empe::init()
{
    m_folder = std::make_unique<TestFolder>();
    m_folder->setUp();
}

void tst_Empe::cleanup() { m_folder.reset(); }

void tst_Empe::companySavedWithAndWithoutBranch()
{
    // A default-constructed branch stands for "no branch": the head office is saved and a3 gets no
    // row.
    saveCompany(office(u"RÁPIDO ENTREGAS"_s), BranchRecord {});
    QCOMPARE(HeadOfficeRecord::load(), office(u"RÁPIDO ENTREGAS"_s));
    QCOMPARE(rowCount(u"A1.Mdb"_s, u"A1"_s), 1);
    QCOMPARE(rowCount(u"A3.Mdb"_s, u"a3"_s), 0);

    saveCompany(office(u"RÁPIDO ENTREGAS LTDA"_s), branch(u"FILIAL SANTOS"_s));
    QCOMPARE(HeadOfficeRecord::load().e1, u"RÁPIDO ENTREGAS LTDA"_s);
    QCOMPARE(rowCount(u"A1.Mdb"_s, u"A1"_s), 1);
    const QVector<BranchRecord> all = BranchRecord::all();
    QCOMPARE(all.size(), 1);
    BranchRecord expected = branch(u"FILIAL SANTOS"_s);
    // The counter is given during the save and cannot be known beforehand, so it is copied into
    // the expected record. The comparison then covers the other columns, and the counter is
    // checked separately to be above zero.
    expected.cd = all.first().cd;
    QCOMPARE(all.first(), expected);
    QVERIFY(all.first().cd > 0);
}

void tst_Empe::branchFoundByNameIgnoringCase_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    // How many rows the two saves leave between them: 1 when the second name finds the first
    // branch, 2 when it adds another.
    QTest::addColumn<int>("rows");

    QTest::newRow("same name twice") << u"FILIAL CENTRO"_s << u"FILIAL CENTRO"_s << 1;
    QTest::newRow("other capitals") << u"Filial Centro"_s << u"FILIAL CENTRO"_s << 1;
    QTest::newRow("accented capitals") << u"são josé"_s << u"SÃO JOSÉ"_s << 1;
    QTest::newRow("accents differ") << u"SAO JOSE"_s << u"SÃO JOSÉ"_s << 2;
    QTest::newRow("another name") << u"FILIAL CENTRO"_s << u"FILIAL SUL"_s << 2;
}

void tst_Empe::branchFoundByNameIgnoringCase()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, rows);

    // A bystander that the two later saves must not touch. It explains the "rows + 1" below, and
    // its name sorts ahead of all the test names, so all().first() finds it again at the end.
    BranchRecord older = branch(u"ALFA"_s);
    older.save();
    const qint64 firstCd = branch(first, u"Santos"_s).save();
    // The city differs from the first save, which shows that a match by name rewrites the other
    // columns too.
    const qint64 secondCd = branch(second, u"Guarujá"_s).save();

    QCOMPARE(rowCount(u"A3.Mdb"_s, u"a3"_s), rows + 1);
    // The counter is kept exactly when the second save went into the existing row.
    QCOMPARE(secondCd == firstCd, rows == 1);
    const std::optional<BranchRecord> stored = BranchRecord::find(secondCd);
    QVERIFY(stored);
    // The branch now bears the name as last typed, with every column of that save.
    QCOMPARE(stored->x1, second);
    QCOMPARE(stored->x5, u"Guarujá"_s);
    QCOMPARE(BranchRecord::find(BranchRecord::all().first().cd)->x1, u"ALFA"_s);
}

void tst_Empe::emptyHeadOfficeTableGetsItsOneRow()
{
    {
        // The inner block closes this connection before the record functions open the same file.
        Database db(u"A1.Mdb"_s, common());
        db.exec(u"DELETE FROM A1"_s);
    }
    // An empty table loads as a default record and raises no error.
    QCOMPARE(HeadOfficeRecord::load(), HeadOfficeRecord {});
    // The first save has no row to update and must add one; the second must reuse it, which leaves
    // one row with the later name.
    office(u"PRIMEIRA"_s).save();
    office(u"SEGUNDA"_s).save();
    QCOMPARE(rowCount(u"A1.Mdb"_s, u"A1"_s), 1);
    QCOMPARE(HeadOfficeRecord::load().e1, u"SEGUNDA"_s);
}

void tst_Empe::failedSaveWritesNeither()
{
    saveCompany(office(u"ANTES"_s), BranchRecord {});
    {
        // A head-office file whose table is gone: the branch, written first, must not stay.
        Database db(u"A1.Mdb"_s, common());
        db.exec(u"ALTER TABLE A1 RENAME TO A1_perdida"_s);
    }
    // At this level the failure reaches the caller as a DbError; engineFailureIsAMessage() checks
    // how the window reports one.
    QVERIFY_THROWS_EXCEPTION(DbError, saveCompany(office(u"DEPOIS"_s), branch(u"NOVA"_s)));
    QCOMPARE(rowCount(u"A3.Mdb"_s, u"a3"_s), 0);
}

void tst_Empe::pickAndDeleteByCounter()
{
    const qint64 cd = branch(u"FILIAL SUL"_s).save();
    branch(u"FILIAL NORTE"_s).save();
    // all() returns the branches by name, so the one saved second comes first.
    QCOMPARE(BranchRecord::all().first().x1, u"FILIAL NORTE"_s);

    // remove() tells whether a row really went: true here, false when the same counter is tried
    // again below.
    QVERIFY(BranchRecord::remove(cd));
    QVERIFY(!BranchRecord::find(cd));
    QVERIFY(!BranchRecord::remove(cd));
    // A counter is never given again, so a stale pick never reaches another branch.
    const qint64 next = branch(u"FILIAL OESTE"_s).save();
    QVERIFY(next > cd);
    // Three branches were saved and one removed, so the northern and western ones remain.
    QCOMPARE(rowCount(u"A3.Mdb"_s, u"a3"_s), 2);
}

void tst_Empe::windowSavesCompanyWithAndWithoutBranch()
{
    ScriptedMessages messages;
    auto w = openWindow();
    QVERIFY(w);
    QCOMPARE(w->SSTab1->currentIndex(), 0);
    QCOMPARE(QApplication::focusWidget(), w->E1);

    typeInto(*w, w->E1, u"RÁPIDO ENTREGAS"_s);
    typeInto(*w, w->E2, u"(11) 3333-4444 ramal 2"_s);
    // The branch name is still blank, so this save must store the head office alone.
    QTest::mouseClick(w->Command16, Qt::LeftButton);
    QCOMPARE(messages.shown(), QStringList { u"Operação realizada com sucesso."_s });
    QCOMPARE(HeadOfficeRecord::load().e1, u"RÁPIDO ENTREGAS"_s);
    QCOMPARE(HeadOfficeRecord::load().e2, u"(11) 3333-4444 ramal 2"_s);
    QCOMPARE(rowCount(u"A3.Mdb"_s, u"a3"_s), 0);

    typeInto(*w, w->X1, u"FILIAL SANTOS"_s);
    typeInto(*w, w->x5, u"Santos"_s);
    // The menu entry and the button lead to the same save. The branch name is still in its field
    // at the second of these saves, so it finds the row just written and a3 stays at one row. With
    // the message of the first save that makes three.
    triggerMenu(*w, u"Grava  "_s);
    QTest::mouseClick(w->Command16, Qt::LeftButton);
    QCOMPARE(messages.shown().size(), 3);
    QCOMPARE(rowCount(u"A3.Mdb"_s, u"a3"_s), 1);
    QCOMPARE(BranchRecord::all().first().x5, u"Santos"_s);
    QCOMPARE(rowCount(u"A1.Mdb"_s, u"A1"_s), 1);
    w->close();
}

void tst_Empe::companyNameRequired_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << QString();
    QTest::newRow("blanks only") << u"   "_s;
}

void tst_Empe::companyNameRequired()
{
    QFETCH(QString, name);
    saveCompany(office(u"ANTES"_s), BranchRecord {});
    ScriptedMessages messages;
    auto w = openWindow();
    QVERIFY(w);
    // The window opened with the stored name in this field, so it has to be emptied; the "empty"
    // row then types nothing, while the other types only blanks.
    w->E1->clear();
    if (!name.isEmpty())
        typeInto(*w, w->E1, name);
    // Typing here also moves the window to the branch page, so the check for page 0 below proves
    // that the refusal brought the name field forward again.
    typeInto(*w, w->X1, u"FILIAL SANTOS"_s);

    QTest::mouseClick(w->Command16, Qt::LeftButton);
    QCOMPARE(messages.shown(), QStringList { u"O campo [Nome], não pode ficar em branco."_s });
    QCOMPARE(w->SSTab1->currentIndex(), 0);
    QCOMPARE(QApplication::focusWidget(), w->E1);
    // The refusal comes before any write: the old company name stands and the branch typed is not
    // stored either.
    QCOMPARE(HeadOfficeRecord::load().e1, u"ANTES"_s);
    QCOMPARE(rowCount(u"A3.Mdb"_s, u"a3"_s), 0);
    w->close();
}

void tst_Empe::apostrophesRemoved_data()
{
    QTest::addColumn<QString>("field");
    // True leaves the field with Tab before saving, which must already strip the text; false saves
    // while the cursor is still in the field.
    QTest::addColumn<bool>("leaveFirst");
    QTest::newRow("company name, left") << u"E1"_s << true;
    QTest::newRow("company name, saved at once") << u"E1"_s << false;
    QTest::newRow("branch name, left") << u"X1"_s << true;
    QTest::newRow("branch name, saved at once") << u"X1"_s << false;
}

void tst_Empe::apostrophesRemoved()
{
    QFETCH(QString, field);
    QFETCH(bool, leaveFirst);
    ScriptedMessages messages;
    auto w = openWindow();
    QVERIFY(w);
    // The company name is required, so the branch rows need one before a save can succeed.
    if (field == u"X1"_s)
        typeInto(*w, w->E1, u"MATRIZ"_s);
    auto *edit = w->findChild<QLineEdit *>(field);
    QVERIFY(edit);
    typeInto(*w, edit, u"D'ÁVILA 'S"_s);
    if (leaveFirst) {
        leave(edit);
        QCOMPARE(edit->text(), u"DÁVILA S"_s);
    }
    // Triggering the action from code does not move the focus. In the "saved at once" rows the
    // field has therefore not been left, and the save itself has to remove the apostrophes, both
    // from the screen and from what is stored.
    triggerMenu(*w, u"Grava  "_s);
    QCOMPARE(messages.last(), u"Operação realizada com sucesso."_s);
    QCOMPARE(edit->text(), u"DÁVILA S"_s);
    if (field == u"E1"_s)
        QCOMPARE(HeadOfficeRecord::load().e1, u"DÁVILA S"_s);
    else
        QCOMPARE(BranchRecord::all().first().x1, u"DÁVILA S"_s);
    w->close();
}

void tst_Empe::untouchedMaskedFieldsKeepTheirPrompts()
{
    ScriptedMessages messages;
    {
        auto w = openWindow();
        QVERIFY(w);
        typeInto(*w, w->E1, u"RÁPIDO ENTREGAS"_s);
        typeInto(*w, w->E7, u"01310"_s);
        typeInto(*w, w->X1, u"FILIAL SANTOS"_s);
        QTest::mouseClick(w->Command16, Qt::LeftButton);
        QCOMPARE(messages.last(), u"Operação realizada com sucesso."_s);
        w->close();
    }
    // Fields not named here stay empty in the expected record, and the comparison of whole records
    // shows that nothing else was filled in.
    HeadOfficeRecord expected;
    expected.e1 = u"RÁPIDO ENTREGAS"_s;
    expected.e7 = u"01310-___"_s;
    expected.e9 = u"__.___.___/____-__"_s;
    QCOMPARE(HeadOfficeRecord::load(), expected);
    const BranchRecord stored = BranchRecord::all().first();
    QCOMPARE(stored.x2, u"(__)____-____"_s);
    QCOMPARE(stored.x7, u"_____-___"_s);
    QCOMPARE(stored.x9, u"__.___.___/____-__"_s);

    // Opened again: the same texts, and a save without a touch stores them unchanged.
    auto w = openWindow();
    QVERIFY(w);
    QCOMPARE(w->E1->text(), u"RÁPIDO ENTREGAS"_s);
    QCOMPARE(w->E7->displayText(), u"01310-___"_s);
    QCOMPARE(w->E9->displayText(), u"__.___.___/____-__"_s);
    QTest::mouseClick(w->Command16, Qt::LeftButton);
    QCOMPARE(HeadOfficeRecord::load(), expected);
    w->close();
}

void tst_Empe::pickThenDelete()
{
    BranchRecord sul = branch(u"FILIAL SUL"_s);
    sul.x3 = u"Av. Atlântica, 100"_s;
    sul.x7 = u"11010-___"_s;
    const qint64 sulCd = sul.save();
    const qint64 norteCd = branch(u"filial norte"_s).save();

    ScriptedMessages messages;
    auto w = openWindow();
    QVERIFY(w);
    // "filial norte" comes before "FILIAL SUL" although capitals sort first by character code, so
    // the order ignores case. The cells are name, address, telephone and counter; the northern
    // branch has no address, hence its empty second cell.
    QCOMPARE(gridRows(w->Grid1),
        QStringList({ u"filial norte||(13)3222-____|%1"_s.arg(norteCd),
            u"FILIAL SUL|Av. Atlântica, 100|(13)3222-____|%1"_s.arg(sulCd) }));

    doubleClickRow(*w, 2);
    QCOMPARE(w->SSTab1->currentIndex(), 1);
    QCOMPARE(w->cd->text(), QString::number(sulCd));
    QCOMPARE(w->X1->text(), u"FILIAL SUL"_s);
    QCOMPARE(w->X7->displayText(), u"11010-___"_s);

    // The prepared answer declines the question, and the branch must survive the click.
    messages.answer(false);
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    QCOMPARE(messages.last(), u"Confirma exclusão?"_s);
    QVERIFY(BranchRecord::find(sulCd));

    messages.answer(true);
    triggerMenu(*w, u"Apaga  "_s);
    QVERIFY(!BranchRecord::find(sulCd));
    // A confirmed delete also refills the grid and clears the branch fields; the masked field
    // returns to its bare prompts.
    QCOMPARE(gridRows(w->Grid1).size(), 1);
    QVERIFY(w->cd->text().isEmpty());
    QVERIFY(w->X1->text().isEmpty());
    QCOMPARE(w->X7->displayText(), u"_____-___"_s);

    messages.clear();
    // With the counter field empty there is no picked branch, so the request stops before the
    // question and the other branch stays.
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    QCOMPARE(messages.shown(), QStringList { u"Primeiro faça a pesquisa."_s });
    QVERIFY(BranchRecord::find(norteCd));
    w->close();
}

void tst_Empe::deleteOfABranchAlreadyGone()
{
    const qint64 sulCd = branch(u"FILIAL SUL"_s).save();
    ScriptedMessages messages;
    auto w = openWindow();
    QVERIFY(w);
    doubleClickRow(*w, 1);
    QCOMPARE(w->cd->text(), QString::number(sulCd));
    // Another desk deletes it and adds a branch of the same name.
    QVERIFY(BranchRecord::remove(sulCd));
    // The new branch has the same name but another counter. A delete that went by name would
    // remove it; the window must use the counter it loaded and report that the row is gone.
    const qint64 newCd = branch(u"FILIAL SUL"_s).save();

    messages.answer(true);
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    QCOMPARE(messages.shown(),
        (QStringList { u"Confirma exclusão?"_s,
            u"Este registro já havia sido excluído em outro computador: nada foi excluído."_s }));
    QVERIFY(BranchRecord::find(newCd));
    w->close();
}

void tst_Empe::twoDesksEditTheCompany_data()
{
    QTest::addColumn<bool>("sameField");
    QTest::newRow("different fields") << false;
    QTest::newRow("the same field") << true;
}

// Two windows (two desks) show the company and one branch; desk A changes the
// head office's e-mail and the branch's city, desk B the head office's address
// (or the same e-mail) and the branch's district; both save.
void tst_Empe::twoDesksEditTheCompany()
{
    QFETCH(bool, sameField);
    saveCompany(office(u"RÁPIDO"_s), branch(u"FILIAL SUL"_s));
    ScriptedMessages messages;
    auto deskA = openWindow();
    QVERIFY(deskA);
    doubleClickRow(*deskA, 1);
    auto deskB = openWindow();
    QVERIFY(deskB);
    // Both windows have loaded the same state before either saves, so desk B works from a copy
    // that is out of date once desk A has saved.
    doubleClickRow(*deskB, 1);

    deskA->E8->setText(u"a@rapido.com"_s);
    deskA->x5->setText(u"Guarujá"_s);
    QTest::mouseClick(deskA->Command16, Qt::LeftButton);
    if (sameField)
        deskB->E8->setText(u"b@rapido.com"_s);
    else
        deskB->E3->setText(u"Rua B, 2"_s);
    deskB->x4->setText(u"Centro"_s);
    QTest::mouseClick(deskB->Command16, Qt::LeftButton);
    QCOMPARE(messages.shown(), QStringList(2, u"Operação realizada com sucesso."_s));

    const HeadOfficeRecord stored = HeadOfficeRecord::load();
    QCOMPARE(stored.e1, u"RÁPIDO"_s);
    QCOMPARE(stored.e8, sameField ? u"b@rapido.com"_s : u"a@rapido.com"_s);
    QCOMPARE(stored.e3, sameField ? QString() : u"Rua B, 2"_s);
    const QVector<BranchRecord> branches = BranchRecord::all();
    QCOMPARE(branches.size(), 1);
    // The branch follows the same rule: the city from desk A and the district from desk B end up
    // in one row.
    QCOMPARE(branches.first().x5, u"Guarujá"_s);
    QCOMPARE(branches.first().x4, u"Centro"_s);
    deskA->close();
    deskB->close();
}

void tst_Empe::doubleClickWithoutBranchesDoesNothing()
{
    ScriptedMessages messages;
    auto w = openWindow();
    QVERIFY(w);
    // One row is the header alone.
    QCOMPARE(w->Grid1->rows(), 1);
    doubleClickRow(*w, 0);
    // A pick would have switched to page 1, so staying on the grid's page shows that the header
    // row was not taken for a branch.
    QCOMPARE(w->SSTab1->currentIndex(), 2);
    QVERIFY(w->cd->text().isEmpty());
    QVERIFY(messages.shown().isEmpty());
    w->close();
}

void tst_Empe::engineFailureIsAMessage()
{
    saveCompany(office(u"ANTES"_s), BranchRecord {});
    ScriptedMessages messages;
    auto w = openWindow();
    QVERIFY(w);
    // The branch file disappears while the window is open; the head office file is still there and
    // could be written.
    QVERIFY(QFile::remove(dataFilePath(u"A3.Mdb"_s)));
    typeInto(*w, w->E1, u"DEPOIS"_s);
    typeInto(*w, w->X1, u"FILIAL SANTOS"_s);
    QTest::mouseClick(w->Command16, Qt::LeftButton);

    // A single message means that the failure was not followed by the success text. The old name
    // checked below shows that the head office was not saved without its branch.
    QCOMPARE(messages.shown().size(), 1);
    QVERIFY2(messages.last().contains(u"A3.Mdb"_s), qPrintable(messages.last()));
    QVERIFY(w->isVisible());
    QCOMPARE(HeadOfficeRecord::load().e1, u"ANTES"_s);
    w->close();
}

QTEST_MAIN(tst_Empe)
#include "tst_empe.moc"
