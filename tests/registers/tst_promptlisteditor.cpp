/*
 * Tests the button beside a combo box that asks for a name and then adds it to, or deletes it
 * from, a small list file. A name not yet in the list is added at once; one already there,
 * compared without regard to case, is deleted after a Yes. Each test works on a new LISTA.mdb in
 * its own folder, queues the reply and the answer in the scripted messages, clicks the button, and
 * then compares the file, the combo and the boxes shown. The queueing must come before the click,
 * which runs the whole dialogue before it returns.
 */
#include "database.h"
#include "messages.h"
#include "promptlisteditor.h"
#include "testfolder.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace velonix;

namespace {

const QString kSuccess = u"Operação realizada com sucesso."_s;

// A list file as the program ships them: one table, one text column. Table and
// column carry different names so that a mix-up of the two shows.
PromptListDescription description(bool focusBack)
{
    return { u"LISTA.mdb"_s, u"LST"_s, u"NOME"_s, u"Cadastro de Eventos"_s,
        u"Digite o novo evento e clique no botão OK "_s, u"Cadastro"_s, focusBack };
}

// Needs the test folder to be set up, as the path is resolved there. The file starts with an empty
// table.
void createListFile()
{
    Database db = Database::createNew(dataFilePath(u"LISTA.mdb"_s));
    db.exec(u"CREATE TABLE LST (NOME TEXT)"_s);
}

// Adds the rows in the given order, which storedRows() relies on. The name is bound as a
// parameter, so an apostrophe in it needs no care.
void writeRows(const QStringList &names)
{
    Database db(u"LISTA.mdb"_s);
    for (const QString &name : names)
        db.exec(u"INSERT INTO LST (NOME) VALUES (:n)"_s, { { u":n"_s, name } });
}

// Reads the file directly, past the editor and the combo. Sorting by rowid gives the order of
// writing, so a new name is expected last.
QStringList storedRows()
{
    Database db(u"LISTA.mdb"_s);
    const RecordSet rs = db.query(u"SELECT NOME FROM LST ORDER BY rowid"_s);
    QStringList rows;
    for (int r = 0; r < rs.recordCount(); ++r)
        rows << rs.text(r, u"NOME"_s);
    return rows;
}

// The window a list belongs to: its combo, the button beside it, and one more field.
struct Owner
{
    explicit Owner(bool focusBack)
    {
        combo->setObjectName(u"A5"_s);
        // Editable, so that the combo can hold a text that is not in its list; two of the tests
        // depend on that.
        combo->setEditable(true);
        button->setObjectName(u"Command6"_s);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(combo);
        layout->addWidget(button);
        layout->addWidget(other);
        editor = new PromptListEditor(description(focusBack), button, combo);
    }

    QStringList items() const
    {
        QStringList list;
        for (int i = 0; i < combo->count(); ++i)
            list << combo->itemText(i);
        return list;
    }

    // Waits for the window to become active, since a focus check means nothing before that. Tests
    // that don't look at focus leave the window hidden.
    void show()
    {
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    QWidget window;
    QComboBox *combo = new QComboBox(&window);
    QPushButton *button = new QPushButton(u"+"_s, &window);
    QComboBox *other = new QComboBox(&window);
    PromptListEditor *editor;
};

} // namespace

class tst_PromptListEditor : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_folder = std::make_unique<TestFolder>();
        m_folder->setUp();
        createListFile();
        m_messages = std::make_unique<ScriptedMessages>();
    }
    void cleanup()
    {
        m_messages.reset();
        m_folder.reset();
        // The owners live on the stack of the test functions, so their windows must be gone by
        // now.
        QVERIFY2(QApplication::topLevelWidgets().isEmpty(), "a test left a window open");
    }

    void listings();
    void asksWithTheComboText();
    void nothingWithoutAReply();
    void edit_data();
    void edit();
    void focusAfterChange_data();
    void focusAfterChange();
    void keepsTheShownText();
    void unreadableFileKeepsWindowUsable();

private:
    std::unique_ptr<TestFolder> m_folder;
    std::unique_ptr<ScriptedMessages> m_messages;
};

void tst_PromptListEditor::listings()
{
    // As delivered: out of order, accents, a name twice in two cases, a missing value.
    writeRows({ u"SUL"_s, u"ÁGUA"_s, u"sul"_s, u"AZUL"_s });
    {
        // Written apart from writeRows(), which binds strings, to get a true NULL. It is expected
        // back as an empty name at the head of the list.
        Database db(u"LISTA.mdb"_s);
        db.exec(u"INSERT INTO LST (NOME) VALUES (NULL)"_s);
    }
    const PromptListItems items(description(false));
    // Dictionary order (a byte order would put "ÁGUA" last); ties keep the order written.
    QCOMPARE(items.names(), (QStringList { u""_s, u"ÁGUA"_s, u"AZUL"_s, u"SUL"_s, u"sul"_s }));
    const QStringList distinct = items.distinctNames();
    // Five rows give four names, as "SUL" and "sul" count as one. Which of the two spellings is
    // kept is left open, so the last check compares in upper case.
    QCOMPARE(distinct.size(), 4);
    QCOMPARE(distinct.mid(0, 3), (QStringList { u""_s, u"ÁGUA"_s, u"AZUL"_s }));
    QCOMPARE(distinct.at(3).toUpper(), u"SUL"_s);
}

// The combo's current text, even one that is not in its list, must be offered as the default. No
// reply is queued, as just the question matters here.
void tst_PromptListEditor::asksWithTheComboText()
{
    Owner owner(false);
    owner.combo->setEditText(u"Reunião"_s);
    QTest::mouseClick(owner.button, Qt::LeftButton);
    QCOMPARE(m_messages->asked().size(), 1);
    const ScriptedMessages::Asked asked = m_messages->asked().first();
    QCOMPARE(asked.prompt, u"Digite o novo evento e clique no botão OK "_s);
    QCOMPARE(asked.title, u"Cadastro de Eventos"_s);
    QCOMPARE(asked.defaultText, u"Reunião"_s);
}

void tst_PromptListEditor::nothingWithoutAReply()
{
    // Cancel and OK on an empty field give the same empty reply: no question, no
    // write, and the combo is not read again (a row written meanwhile stays unseen).
    writeRows({ u"FESTA"_s });
    Owner owner(true);
    // "OLD" is in the combo but not in the file, so a reload would replace it by "FESTA". Finding
    // it afterwards proves that there was no reload.
    owner.combo->addItem(u"OLD"_s);
    m_messages->reply(QString());
    QTest::mouseClick(owner.button, Qt::LeftButton);
    QCOMPARE(storedRows(), QStringList { u"FESTA"_s });
    QCOMPARE(owner.items(), QStringList { u"OLD"_s });
    QVERIFY(m_messages->shown().isEmpty());
}

// Each row gives the file before, the typed name and the answer, then the expected file, combo and
// boxes. The file is compared in order of writing and the combo in dictionary order, so the same
// names can stand in a different order in the two columns.
void tst_PromptListEditor::edit_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QStringList>("after"); // rows in the order written
    QTest::addColumn<QStringList>("listed"); // the combo's list; empty: not reloaded
    QTest::addColumn<QStringList>("shown"); // texts of the boxes shown

    const QStringList none;
    // The blanks around the name survive, and they don't push it out of place: it sorts before
    // "ALMOÇO" in the combo while it is last in the file.
    QTest::newRow("new name kept as typed, listed in place")
        << QStringList { u"ALMOÇO"_s, u"VIAGEM"_s } << u" jantar "_s << false
        << QStringList { u"ALMOÇO"_s, u"VIAGEM"_s, u" jantar "_s }
        << QStringList { u" jantar "_s, u"ALMOÇO"_s, u"VIAGEM"_s } << none;
    QTest::newRow("accents count: SAO beside SÃO")
        << QStringList { u"SÃO"_s } << u"SAO"_s << false << QStringList { u"SÃO"_s, u"SAO"_s }
        << QStringList { u"SAO"_s, u"SÃO"_s } << none;
    QTest::newRow("apostrophe added")
        << none << u"D'Ávila"_s << false << QStringList { u"D'Ávila"_s }
        << QStringList { u"D'Ávila"_s } << none;
    QTest::newRow("stored name deleted after Yes")
        << QStringList { u"Cancelado"_s, u"Outros"_s } << u"Cancelado"_s << true
        << QStringList { u"Outros"_s } << QStringList { u"Outros"_s }
        << QStringList { u"Confirma exclusão: Cancelado?"_s, kSuccess };
    // The deletion empties the file, so the combo is expected empty too. That differs from a combo
    // that was not reloaded, which still holds "OLD", as in the row for No.
    QTest::newRow("other case finds it, asked as typed")
        << QStringList { u"Reunião"_s } << u"REUNIÃO"_s << true << none << none
        << QStringList { u"Confirma exclusão: REUNIÃO?"_s, kSuccess };
    // Of the four rows, "SUL", "sul" and "Sul" match the typed "sul" and go with a single
    // question; "NORTE" is left.
    QTest::newRow("every equal row goes, the rest stays")
        << QStringList { u"SUL"_s, u"NORTE"_s, u"sul"_s, u"Sul"_s } << u"sul"_s << true
        << QStringList { u"NORTE"_s } << QStringList { u"NORTE"_s }
        << QStringList { u"Confirma exclusão: sul?"_s, kSuccess };
    QTest::newRow("No keeps everything, no reload")
        << QStringList { u"FESTA"_s } << u"festa"_s << false << QStringList { u"FESTA"_s }
        << QStringList { u"OLD"_s } << QStringList { u"Confirma exclusão: festa?"_s };
    // Adding "C" reloads the whole list. "B" and "b" both stay, and as they tie in the sort, "B"
    // comes first because it was written first.
    QTest::newRow("reload keeps duplicates as delivered")
        << QStringList { u"B"_s, u"A"_s, u"b"_s } << u"C"_s << false
        << QStringList { u"B"_s, u"A"_s, u"b"_s, u"C"_s }
        << QStringList { u"A"_s, u"B"_s, u"b"_s, u"C"_s } << none;
}

void tst_PromptListEditor::edit()
{
    QFETCH(QStringList, before);
    QFETCH(QString, reply);
    QFETCH(bool, confirm);
    QFETCH(QStringList, after);
    QFETCH(QStringList, listed);
    QFETCH(QStringList, shown);

    writeRows(before);
    Owner owner(false);
    owner.combo->addItem(u"OLD"_s);
    m_messages->reply(reply);
    // Queued for additions as well, where no question is expected; the comparison of the boxes
    // shown would reveal one.
    m_messages->answer(confirm);
    QTest::mouseClick(owner.button, Qt::LeftButton);

    QCOMPARE(storedRows(), after);
    QCOMPARE(owner.items(), listed);
    QCOMPARE(m_messages->shown(), shown);
    // The question carries the list's own title; the success box the program's, and
    // the information icon.
    if (!shown.isEmpty())
        QCOMPARE(m_messages->titles().first(), u"Cadastro"_s);
    // Two boxes mean that the deletion was confirmed: the question first, then the success notice.
    // After a No there is just the question.
    if (shown.size() > 1) {
        QCOMPARE(m_messages->titles().at(1), QString());
        QVERIFY(m_messages->kinds().at(1) == Messages::Kind::Notice);
    }
}

void tst_PromptListEditor::focusAfterChange_data()
{
    QTest::addColumn<bool>("focusBack");
    QTest::addColumn<bool>("deleting");

    QTest::newRow("back to the combo after an add") << true << false;
    QTest::newRow("back to the combo after a delete") << true << true;
    QTest::newRow("stays on the button after an add") << false << false;
    QTest::newRow("stays on the button after a delete") << false << true;
}

void tst_PromptListEditor::focusAfterChange()
{
    QFETCH(bool, focusBack);
    QFETCH(bool, deleting);

    // With "FESTA" stored, the reply alone decides the case: "FESTA" deletes it and "VIAGEM" is
    // added beside it.
    writeRows({ u"FESTA"_s });
    Owner owner(focusBack);
    owner.show();
    // Starts from the button, so focus found on the combo afterwards must have been moved there by
    // the editor.
    owner.button->setFocus();
    m_messages->reply(deleting ? u"FESTA"_s : u"VIAGEM"_s);
    m_messages->answer(true);
    QTest::mouseClick(owner.button, Qt::LeftButton);

    const QStringList after = deleting ? QStringList() : QStringList { u"FESTA"_s, u"VIAGEM"_s };
    QCOMPARE(storedRows(), after);
    QCOMPARE(QApplication::focusWidget(),
        focusBack ? static_cast<QWidget *>(owner.combo) : owner.button);
}

void tst_PromptListEditor::keepsTheShownText()
{
    // The record on screen carries "FESTA"; deleting the name from the list must not
    // blank the field, or the record's next save would lose it.
    writeRows({ u"FESTA"_s, u"VIAGEM"_s });
    Owner owner(true);
    owner.combo->addItems({ u"FESTA"_s, u"VIAGEM"_s });
    // Selects the entry that is about to be deleted, so the reload takes away the item that the
    // shown text came from.
    owner.combo->setCurrentIndex(0);
    m_messages->reply(u"FESTA"_s);
    m_messages->answer(true);
    QTest::mouseClick(owner.button, Qt::LeftButton);
    QCOMPARE(owner.items(), QStringList { u"VIAGEM"_s });
    // The list has lost the name but the field keeps it, now as free text.
    QCOMPARE(owner.combo->currentText(), u"FESTA"_s);
}

void tst_PromptListEditor::unreadableFileKeepsWindowUsable()
{
    Owner owner(true);
    owner.combo->addItem(u"OLD"_s);
    // Removed after the owner is built, so the failure comes at the click and not in the
    // constructor.
    QVERIFY(QFile::remove(dataFilePath(u"LISTA.mdb"_s)));
    m_messages->reply(u"NOVO"_s);
    QTest::mouseClick(owner.button, Qt::LeftButton);
    // One box, and it must name the file. The combo keeps its old entry because a failed read must
    // not clear the list.
    QCOMPARE(m_messages->shown().size(), 1);
    QVERIFY2(m_messages->last().contains(u"LISTA.mdb"_s), qPrintable(m_messages->last()));
    QCOMPARE(owner.items(), QStringList { u"OLD"_s });
    // Trying to open a missing list must not leave a new, empty file behind, which would hide the
    // loss.
    QVERIFY(!QFile::exists(dataFilePath(u"LISTA.mdb"_s)));

    // Once the file is back the same editor works again.
    createListFile();
    // Uses the same owner and editor as the failed attempt, so an error state kept inside the
    // editor would show here. "OLD" disappears now because this time the reload succeeds.
    m_messages->reply(u"NOVO"_s);
    QTest::mouseClick(owner.button, Qt::LeftButton);
    QCOMPARE(storedRows(), QStringList { u"NOVO"_s });
    QCOMPARE(owner.items(), QStringList { u"NOVO"_s });
}

QTEST_MAIN(tst_PromptListEditor)
#include "tst_promptlisteditor.moc"
