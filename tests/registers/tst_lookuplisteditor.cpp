/*
 * Drives the group list dialog through its text box, save button and grid, then compares three
 * places that must agree: table A1, the grid and the owner's combo. Rows are normally written
 * before open(), because the dialog lists what the table holds at that moment; tests that write or
 * delete afterwards do so to tell a stale list from a reloaded one. Answers to the delete question
 * are queued in ScriptedMessages before the click that raises it. init() builds folder, messages
 * and owner, and cleanup() takes them down in reverse, the dialog first because it was given a raw
 * pointer to the owner.
 */
#include "database.h"
#include "fieldbehaviour.h"
#include "flexgrid.h"
#include "lookuplisteditor.h"
#include "messages.h"
#include "testfolder.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace velonix;

namespace {

const QString kConfirm = u"Confirma exclusão?"_s;

// Stands in for the client window's group box: an editable list that keeps the text
// it shows when its entries are replaced.
class ComboOwner : public LookupListOwner
{
public:
    ComboOwner() { box.setEditable(true); }

    void reloadList(const QStringList &names) override
    {
        // Filling an emptied combo selects its first entry and so overwrites the text. With
        // "CENTRO" shown and only "NORTE" in the new list, the combo would switch to "NORTE";
        // being editable, it accepts "CENTRO" back although the list no longer has it.
        const QString shown = box.currentText();
        box.clear();
        box.addItems(names);
        box.setCurrentText(shown);
        ++reloads;
    }

    QStringList items() const
    {
        QStringList list;
        for (int i = 0; i < box.count(); ++i)
            list << box.itemText(i);
        return list;
    }

    QComboBox box;
    // Number of reloadList() calls, so that a test can tell "not reloaded" from "reloaded with the
    // same names".
    int reloads = 0;
};

// Rows written as another program (or an older version) would, bypassing the editor.
void writeRows(const QStringList &names)
{
    // The name is bound as a parameter, so an apostrophe as in "D'ÁVILA" does not end the SQL
    // literal.
    Database db(u"B2.Mdb"_s);
    for (const QString &name : names)
        db.exec(u"INSERT INTO A1 (A1) VALUES (:n)"_s, { { u":n"_s, name } });
}

// Reads the table through its own Database object, independent of what the dialog shows. Ordering
// by rowid gives the order of insertion, which differs from the sorted order of the grid.
QStringList storedRows()
{
    Database db(u"B2.Mdb"_s);
    const RecordSet rs = db.query(u"SELECT A1 FROM A1 ORDER BY rowid"_s);
    QStringList rows;
    for (int r = 0; r < rs.recordCount(); ++r)
        rows << rs.text(r, u"A1"_s);
    return rows;
}

} // namespace

class tst_LookupListEditor : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_folder = std::make_unique<TestFolder>();
        m_folder->setUp();
        m_messages = std::make_unique<ScriptedMessages>();
        m_owner = std::make_unique<ComboOwner>();
    }
    void cleanup()
    {
        m_dialog.reset();
        m_owner.reset();
        m_messages.reset();
        m_folder.reset();
        // Runs after the dialog and the owner's combo are destroyed; earlier, they would
        // themselves count as windows left open.
        const QWidgetList left = QApplication::topLevelWidgets();
        QVERIFY2(left.isEmpty(), "a test left a window open");
    }

    void windowAsDescribed();
    void loadListsEachNameOnceInOrder();
    void add_data();
    void add();
    void emptyTextDoesNothing();
    void enterAndEscDoNothing();
    void remove_data();
    void remove();
    void removedMeanwhileByAnotherDesk();
    void ownerKeepsShownGroup();

private:
    void open()
    {
        m_dialog.reset(createCadgrupo(nullptr, m_owner.get()));
        m_dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
    }
    // This and the next two look the widget up by object name on each call, since every test opens
    // a new dialog. They return null if the name is not found, and need open() to have run.
    QLineEdit *a1() const { return m_dialog->findChild<QLineEdit *>(u"A1"_s); }
    QPushButton *grava() const { return m_dialog->findChild<QPushButton *>(u"Command10"_s); }
    FlexGrid *grid() const { return m_dialog->findChild<FlexGrid *>(u"Grid1"_s); }
    QStringList gridNames() const
    {
        QStringList names;
        // Starts after the fixed header row: with "NORTE" and "SUL" listed, the grid has three
        // rows and this reads rows 1 and 2. An empty list has just row 0 and gives no names.
        for (int r = grid()->fixedRows(); r < grid()->rows(); ++r)
            names << grid()->textMatrix(r, 0);
        return names;
    }
    // Types text key by key, accented letters included (keyClicks takes ASCII only).
    void type(const QString &text)
    {
        // With Key_unknown the line edit has only the event's text to go by, so a letter with no
        // key code of its own is inserted like any other.
        for (const QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, a1(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    void typeAndSave(const QString &text)
    {
        // Clears what an earlier save left in the box, as the editor keeps the typed text after
        // saving.
        a1()->clear();
        type(text);
        QTest::mouseClick(grava(), Qt::LeftButton);
    }
    void clickRow(int row)
    {
        // Rows count from the header, so row 1 is the first name. visualRect() answers in viewport
        // coordinates, which is why the click goes to the viewport and not to the grid.
        const QRect cell = grid()->visualRect(grid()->model()->index(row, 0));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // Declared in the order they are built, so plain member destruction would also remove the
    // dialog before the owner, messages and folder it works with.
    std::unique_ptr<TestFolder> m_folder;
    std::unique_ptr<ScriptedMessages> m_messages;
    std::unique_ptr<ComboOwner> m_owner;
    std::unique_ptr<QDialog> m_dialog;
};

void tst_LookupListEditor::windowAsDescribed()
{
    open();
    QCOMPARE(m_dialog->objectName(), u"cadgrupo"_s);
    QCOMPARE(m_dialog->windowTitle(), u"Cadastro de Grupos"_s);
    QVERIFY(m_dialog->isModal());
    QVERIFY(a1());
    QCOMPARE(grava()->text(), u"< Grava"_s);
    QCOMPARE(grid()->cols(), 1);
    QCOMPARE(grid()->fixedRows(), 1);
    // The table is empty here, so the single row is the fixed header, whose text is empty too.
    QCOMPARE(grid()->rows(), 1);
    QCOMPARE(grid()->textMatrix(0, 0), QString());
    QStringList labels;
    for (const QLabel *label : m_dialog->findChildren<QLabel *>())
        labels << label->text();
    QVERIFY(labels.contains(u"NOME DO GRUPO"_s));
    QVERIFY(labels.contains(u"PARA  APAGAR DE UM DUPLO CLIQUE."_s));
}

void tst_LookupListEditor::loadListsEachNameOnceInOrder()
{
    // Dictionary order with accents (a byte order would put "ÁGUA" last) and one
    // name stored twice in different letter case.
    writeRows({ u"AZUL"_s, u"SUL"_s, u"ÁGUA"_s, u"sul"_s, u"ABC"_s });
    open();
    const QStringList names = gridNames();
    QCOMPARE(names.size(), 4);
    QCOMPARE(names.mid(0, 3), (QStringList { u"ABC"_s, u"ÁGUA"_s, u"AZUL"_s }));
    // "SUL" and "sul" merge, so five rows give four names. Which spelling survives is left open by
    // comparing in upper case.
    QCOMPARE(names.at(3).toUpper(), u"SUL"_s);
    // Striped: the first data row in the grid's own colour, the next one in &HFFFF00.
    QCOMPARE(grid()->cellBackground(1, 0), grid()->backColor());
    QCOMPARE(grid()->cellBackground(2, 0), vbColor(0xFFFF00));
    QCOMPARE(grid()->cellBackground(3, 0), grid()->backColor());
    // The load only fills the editor's own list.
    QCOMPARE(m_owner->reloads, 0);
}

// The "after" column is in stored order, not grid order: "D'ÁVILA" comes after "NORTE" because it
// was written later. Letter case is ignored when looking for an existing name, but accents are
// not, so "são" finds "SÃO" while "sao" becomes a new row.
void tst_LookupListEditor::add_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("after");

    QTest::newRow("lower case stored upper")
        << QStringList() << u"centro"_s << QStringList { u"CENTRO"_s };
    QTest::newRow("accented letters upper-cased")
        << QStringList() << u"região ção"_s << QStringList { u"REGIÃO ÇÃO"_s };
    QTest::newRow("apostrophe") << QStringList { u"NORTE"_s } << u"d'ávila"_s
                                << QStringList { u"NORTE"_s, u"D'ÁVILA"_s };
    QTest::newRow("same name in other case not added")
        << QStringList { u"SÃO PAULO"_s } << u"são paulo"_s << QStringList { u"SÃO PAULO"_s };
    // The match leaves the stored row alone: it stays "são" and is not rewritten in upper case.
    QTest::newRow("stored lower, typed upper not added")
        << QStringList { u"são"_s } << u"SÃO"_s << QStringList { u"são"_s };
    QTest::newRow("accents still count")
        << QStringList { u"SÃO"_s } << u"sao"_s << QStringList { u"SÃO"_s, u"SAO"_s };
    QTest::newRow("apostrophe already there")
        << QStringList { u"D'ÁVILA"_s } << u"D'Ávila"_s << QStringList { u"D'ÁVILA"_s };
}

void tst_LookupListEditor::add()
{
    QFETCH(QStringList, before);
    QFETCH(QString, typed);
    QFETCH(QStringList, after);

    writeRows(before);
    open();
    typeAndSave(typed);

    QCOMPARE(storedRows(), after);
    // Size and membership are compared instead of the whole list, because the grid is sorted and
    // "after" is not.
    QCOMPARE(gridNames().size(), after.size());
    for (const QString &name : after)
        QVERIFY2(gridNames().contains(name), qPrintable(name));
    // Both lists are reloaded, whether or not a row was written.
    QCOMPARE(m_owner->reloads, 1);
    // Here the order counts as well: the owner receives the names as the grid lists them.
    QCOMPARE(m_owner->items(), gridNames());
    // The typed text stays, the focus is back in the box, and nothing is said.
    QCOMPARE(a1()->text(), typed);
    // focusWidget() names the dialog's focus child even when the window is not active, so this
    // check does not depend on activation.
    QCOMPARE(m_dialog->focusWidget(), a1());
    QVERIFY(m_messages->shown().isEmpty());
}

void tst_LookupListEditor::emptyTextDoesNothing()
{
    open();
    // A row written after the load shows up only if the list were read again.
    writeRows({ u"OESTE"_s });
    QTest::mouseClick(grava(), Qt::LeftButton);
    QCOMPARE(storedRows(), QStringList { u"OESTE"_s });
    // One row is stored and none is listed, so the click neither wrote a row nor read the table
    // again.
    QCOMPARE(gridNames(), QStringList());
    QCOMPARE(m_owner->reloads, 0);
    QVERIFY(m_messages->shown().isEmpty());
}

void tst_LookupListEditor::enterAndEscDoNothing()
{
    open();
    QTest::keyClicks(a1(), u"norte"_s);
    // In a QDialog, Return normally presses a default button. If it pressed the save button,
    // "NORTE" would now be stored.
    QTest::keyClick(a1(), Qt::Key_Return);
    QCOMPARE(storedRows(), QStringList());
    // Escape normally rejects a QDialog and hides it; here the window and the typed text must both
    // survive.
    QTest::keyClick(a1(), Qt::Key_Escape);
    QVERIFY(m_dialog->isVisible());
    QCOMPARE(a1()->text(), u"norte"_s);
}

void tst_LookupListEditor::remove_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<int>("clicked"); // grid row; 0 is the header
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QStringList>("listed");

    QTest::newRow("confirmed") << QStringList { u"NORTE"_s, u"SUL"_s } << 2 << true
                               << QStringList { u"NORTE"_s } << QStringList { u"NORTE"_s };
    QTest::newRow("answer No") << QStringList { u"NORTE"_s, u"SUL"_s } << 2 << false
                               << QStringList { u"NORTE"_s, u"SUL"_s }
                               << QStringList { u"NORTE"_s, u"SUL"_s };
    // The grid lists "NORTE" in row 1 and the merged "SUL" in row 2. Of the stored SUL, NORTE, SUL
    // the first goes: what is left reads NORTE, SUL, and the name is still listed because of the
    // later row.
    QTest::newRow("name stored twice: one row goes, the name stays")
        << QStringList { u"SUL"_s, u"NORTE"_s, u"SUL"_s } << 2 << true
        << QStringList { u"NORTE"_s, u"SUL"_s } << QStringList { u"NORTE"_s, u"SUL"_s };
    QTest::newRow("apostrophe") << QStringList { u"D'ÁVILA"_s } << 1 << true << QStringList()
                                << QStringList();
    // The empty name sorts before "SUL" and is therefore grid row 1.
    QTest::newRow("entry with an empty name")
        << QStringList { u"SUL"_s, u""_s } << 1 << true << QStringList { u"SUL"_s }
        << QStringList { u"SUL"_s };
    QTest::newRow("empty list: header cell")
        << QStringList() << 0 << true << QStringList() << QStringList();
    // The header's text is empty and so equals the stored empty name. A delete going by the cell's
    // text alone would remove that row, yet both rows must remain.
    QTest::newRow("header cell with an empty name stored")
        << QStringList { u""_s, u"SUL"_s } << 0 << true << QStringList { u""_s, u"SUL"_s }
        << QStringList { u""_s, u"SUL"_s };
}

void tst_LookupListEditor::remove()
{
    QFETCH(QStringList, before);
    QFETCH(int, clicked);
    QFETCH(bool, confirm);
    QFETCH(QStringList, after);
    QFETCH(QStringList, listed);

    writeRows(before);
    open();
    // Gives the box something to lose: a confirmed delete clears it, while the answer No leaves
    // "xyz" in place.
    QTest::keyClicks(a1(), u"xyz"_s);
    m_messages->answer(confirm);
    clickRow(clicked);

    QCOMPARE(m_messages->shown(), QStringList { kConfirm });
    QCOMPARE(storedRows(), after);
    QCOMPARE(gridNames(), listed);
    // Yes reloads both lists even when nothing was deleted, as in the two header rows.
    if (confirm) {
        QCOMPARE(m_owner->reloads, 1);
        QCOMPARE(m_owner->items(), listed);
        QCOMPARE(a1()->text(), QString());
        QCOMPARE(m_dialog->focusWidget(), a1());
    } else {
        QCOMPARE(m_owner->reloads, 0);
        QCOMPARE(a1()->text(), u"xyz"_s);
    }
}

void tst_LookupListEditor::removedMeanwhileByAnotherDesk()
{
    writeRows({ u"NORTE"_s, u"SUL"_s });
    open();
    // Deletes behind the dialog's back: the grid still shows "SUL" in row 2, so the click below
    // asks about a row that no longer exists.
    Database(u"B2.Mdb"_s).exec(u"DELETE FROM A1 WHERE A1 = 'SUL'"_s);
    m_messages->answer(true);
    clickRow(2);
    QCOMPARE(m_messages->shown(),
        (QStringList { kConfirm,
            u"Este registro já havia sido excluído em outro computador: nada foi excluído."_s }));
    QCOMPARE(storedRows(), QStringList { u"NORTE"_s });
    // The list is read again after the notice, so the stale name disappears from the grid too.
    QCOMPARE(gridNames(), QStringList { u"NORTE"_s });
}

void tst_LookupListEditor::ownerKeepsShownGroup()
{
    // The client shown belongs to "CENTRO"; refreshing the group list after any
    // change must not blank its group, or the next save of the client loses it.
    writeRows({ u"CENTRO"_s, u"NORTE"_s });
    // Filled by hand, because opening the dialog does not reload the owner.
    m_owner->box.addItems({ u"CENTRO"_s, u"NORTE"_s });
    m_owner->box.setCurrentText(u"CENTRO"_s);
    open();

    typeAndSave(u"centro"_s);
    QCOMPARE(m_owner->box.currentText(), u"CENTRO"_s);

    m_messages->answer(true);
    // Row 1 is "CENTRO", the very name the combo shows. The save before it added nothing, as
    // "centro" matches the stored name, but it did reload the combo, so both kinds of reload are
    // covered.
    clickRow(1);
    QCOMPARE(storedRows(), QStringList { u"NORTE"_s });
    QCOMPARE(m_owner->items(), QStringList { u"NORTE"_s });
    QCOMPARE(m_owner->box.currentText(), u"CENTRO"_s);
}

QTEST_MAIN(tst_LookupListEditor)
#include "tst_lookuplisteditor.moc"
