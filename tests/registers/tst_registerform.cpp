/*
 * Runs the client, supplier and courier windows as a user would, with keystrokes, clicks and menu
 * entries, and compares the screen, the recorded messages and the rows in the database. Records
 * that must exist beforehand are stored first, with m_kind set by hand; then open() shows the
 * window, which most tests bring to a record with Command11, the button for the first one. The
 * helpers act on m_window, so a test with two windows switches desks by changing that pointer.
 * Much of the checking concerns what a save may touch: the row loaded, the fields changed, and
 * never a record another desk has put under the same code.
 */
#include "database.h"
#include "datafiles.h"
#include "datagrid.h"
#include "fieldbehaviour.h"
#include "guard.h"
#include "maskedbox.h"
#include "messages.h"
#include "registerform.h"
#include "registerrepository.h"
#include "registerwindowfixture.h"
#include "session.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace velonix;

namespace {

// The form in which the date boxes show a day and the table holds it.
QString today() { return QDate::currentDate().toString(u"dd/MM/yyyy"_s); }

const QString saved = u"Operação realizada com sucesso."_s;

} // namespace

// The tests whose _data() calls kinds() fetch the register kind from it and hold for the kinds it
// lists; the others name their kinds themselves, because the fields or rules differ.
class tst_RegisterForm : public QObject, private RegisterWindowFixture
{
    Q_OBJECT

private slots:
    void init() { setUpFixture(); }
    void cleanup() { tearDownFixture(); }

    void opening_data() { kinds(); }
    void opening();
    void registerSaveTwiceAndFind_data() { kinds(); }
    void registerSaveTwiceAndFind();
    void requiredFields_data();
    void requiredFields();
    void menuSaveRunsTheExitRuleFirst_data();
    void menuSaveRunsTheExitRuleFirst();
    void enterOrderAcrossPages_data();
    void enterOrderAcrossPages();
    void taxNumberBox_data();
    void taxNumberBox();
    void taxNumberFindsTheRecordThatHoldsIt();
    void storedCnpjKeepsItsMask();
    void navigation_data() { kinds(); }
    void navigation();
    void telephoneButtons();
    void deleteRecord_data() { kinds(); }
    void deleteRecord();
    void deleteAfterAnotherDeskReusedTheCode_data() { kinds(); }
    void deleteAfterAnotherDeskReusedTheCode();
    void twoDesksEditOneRecord_data();
    void twoDesksEditOneRecord();
    void newKeepsStatusAndSearchText();
    void searchPage_data() { kinds(); }
    void searchPage();
    void courierWritesHiddenFieldsBackAndFreesTheCourier();
    void emptiedBirthDateKeepsTheStoredOne();
    void takenCodeIsRenumberedOnSave();
    void fullRegisterRefusesTheSave();
    void moneyFields();
    void moneyThatIsNoAmountIsNotSaved();
    void passwordShownAsStarsOnly();
    void listsOfTheClientWindow();
    void labelsWithFixedWording_data();
    void labelsWithFixedWording();
    void closeAsksNothing();
};

void tst_RegisterForm::opening()
{
    QFETCH(RegisterKind, kind);
    const RegisterDescription &d = registerDescription(kind);
    m_kind = kind;
    store({ { u"C5"_s, u"A"_s } }, u"00001"_s);
    // The gap between 1 and 41 shows that a new code is the highest one plus one, 00042, and not
    // the number of records plus one. The label nr, on the other hand, counts the records: 2.
    store({ { u"C5"_s, u"B"_s } }, u"00041"_s);
    // Opening has to take the wait cursor off again, as the depth of 0 checked below shows.
    setHourglass();
    open(kind);

    QCOMPARE(m_window->objectName(), d.objectName);
    QCOMPARE(m_window->windowTitle(), d.caption);
    QCOMPARE(a1(), u"00042"_s);
    QCOMPARE(find<QLabel>(u"nr"_s)->text(), u"2"_s);
    QCOMPARE(focusName(), u"c3"_s);
    // A new record starts with the tax number box in its editing form, fourteen places without
    // separators, since it is not yet known whether a CPF or a CNPJ will be typed.
    QCOMPARE(box(u"c3"_s)->mask(), u"##############"_s);
    QCOMPARE(overrideCursorDepth(), 0);
    QCOMPARE(tabs()->currentIndex(), 0);
    QCOMPARE(combo(u"C1"_s)->currentText(), u"ATIVO"_s);
    QCOMPARE(box(u"C2"_s)->displayText(), today());
    // The supplier window has no money boxes; findChild() gives null for them, which bool() turns
    // into false.
    const bool hasMoney = kind != RegisterKind::Supplier;
    QCOMPARE(bool(m_window->findChild<MaskEdBox *>(u"C27"_s)), hasMoney);
    if (hasMoney)
        QCOMPARE(box(u"C28"_s)->value(), u"0,00"_s);

    QStringList pages;
    for (int i = 0; i < tabs()->count(); ++i)
        pages << tabs()->tabText(i);
    // The supplier has no "Complemento" page, so the search page is the second there and the third
    // elsewhere. Tests that need it take the last page instead of a fixed index.
    const QStringList expectedPages = kind == RegisterKind::Supplier
        ? QStringList { u"01-Cadastro"_s, u"02-Pesquisa"_s }
        : QStringList { u"01-Cadastro"_s, u"02-Complemento"_s, u"03-Pesquisa"_s };
    QCOMPARE(pages, expectedPages);

    QStringList menu;
    for (QAction *a : m_window->findChild<QMenuBar *>()->actions())
        menu << a->text();
    // The blanks inside the captions are part of the comparison.
    QCOMPARE(menu,
        (QStringList { u" Grava  "_s, u"Novo   "_s, u"Exclui"_s, u"Relatórios"_s, u"Volta"_s }));
    // The grid lists every record by name.
    tabs()->setCurrentIndex(tabs()->count() - 1);
    QCOMPARE(find<DataGrid>(u"DBGrid1"_s)->rowCount(), 2);
    // Rows and columns count from 0, so this is the name in the second row.
    QCOMPARE(find<DataGrid>(u"DBGrid1"_s)->text(1, 1), u"B"_s);
    QVERIFY(m_messages->shown().isEmpty());
}

void tst_RegisterForm::registerSaveTwiceAndFind()
{
    QFETCH(RegisterKind, kind);
    open(kind);
    type(u"C4"_s, u"BETO"_s);
    type(u"C5"_s, u"ROBERTO D'ÁVILA"_s);
    type(u"C8"_s, u"(11) 3333-1111"_s);
    type(u"C13"_s, u"01310100"_s);
    type(u"C17"_s, u"s"_s); // completes to the first state that begins with it
    // Takes the focus out of the last field, so that its exit rule has run before the button is
    // clicked.
    leave();
    click(u"Command16"_s);
    QCOMPARE(m_messages->shown(), QStringList { saved });

    RecordSet stored = rows();
    QCOMPARE(stored.recordCount(), 1);
    QCOMPARE(stored.text(u"CODIGO"_s), u"00001"_s);
    // The apostrophe typed above is dropped and the accented letter stays.
    QCOMPARE(stored.text(u"C5"_s), u"ROBERTO DÁVILA"_s);
    QCOMPARE(stored.text(u"C2"_s), today());
    QCOMPARE(stored.text(u"C13"_s), u"01310100"_s);
    QCOMPARE(stored.text(u"C17"_s), u"SC"_s);
    QCOMPARE(stored.text(u"C1"_s), u"ATIVO"_s);
    QCOMPARE(stored.text(u"EMPE"_s), u"MARTA"_s);
    // The person type is stored as the words True and False, with C32 chosen on a new record. A
    // courier has no such choice and stores both empty, but gets "Livre" in C25, which the other
    // kinds leave empty.
    QCOMPARE(stored.text(u"C32"_s), kind == RegisterKind::Courier ? u""_s : u"True"_s);
    QCOMPARE(stored.text(u"C33"_s), kind == RegisterKind::Courier ? u""_s : u"False"_s);
    QCOMPARE(stored.text(u"C25"_s), kind == RegisterKind::Courier ? u"Livre"_s : u""_s);

    // The window stays as it was; the same screen saved again alters the same row.
    QCOMPARE(a1(), u"00001"_s);
    // The code is still 00001 and the row exists by now, so this save has to update it; an insert
    // would show as a second record.
    type(u"C9"_s, u"9999-0000"_s);
    click(u"Command16"_s);
    stored = rows();
    QCOMPARE(stored.recordCount(), 1);
    QCOMPARE(stored.text(u"C9"_s), u"9999-0000"_s);
    // Saving does not count as a search: delete still asks for one.
    click(u"Command3"_s);
    QCOMPARE(m_messages->last(), u"Primeiro faça a busca do cliente."_s);
}

void tst_RegisterForm::requiredFields_data()
{
    QTest::addColumn<RegisterKind>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("nickname");
    QTest::addColumn<QString>("message"); // empty: saved
    QTest::addColumn<QString>("focus");
    const QString name = u"O campo [NOME], não pode ficar em branco."_s;
    const QString nickname = u"O campo [APELIDO OU SOBRENOME], não pode ficar em branco."_s;
    for (RegisterKind kind : { RegisterKind::Client, RegisterKind::Supplier }) {
        const QString tag = registerDescription(kind).objectName;
        QTest::addRow("%s: no name", qPrintable(tag)) << kind << u""_s << u""_s << name << u"C5"_s;
        // Only a name with nothing in it is refused. A single blank passes, as the name is not
        // trimmed before the check.
        QTest::addRow("%s: a blank is a name", qPrintable(tag))
            << kind << u" "_s << u""_s << QString() << QString();
    }
    // Name and nickname are both missing here, but one message is expected: the check stops at the
    // first empty field, and the name is looked at before the nickname.
    QTest::newRow("MOTO: neither, name asked first")
        << RegisterKind::Courier << u""_s << u""_s << name << u"C5"_s;
    QTest::newRow("MOTO: no nickname")
        << RegisterKind::Courier << u"JOÃO"_s << u""_s << nickname << u"C4"_s;
    QTest::newRow("MOTO: both") << RegisterKind::Courier << u"JOÃO"_s << u"JJ"_s << QString()
                                << QString();
}

void tst_RegisterForm::requiredFields()
{
    QFETCH(RegisterKind, kind);
    QFETCH(QString, name);
    QFETCH(QString, nickname);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    open(kind);
    type(u"C5"_s, name);
    type(u"C4"_s, nickname);
    // Typing here last puts the focus in a field that is not at fault, so the focus check below
    // shows that the refused save moved it.
    type(u"C7"_s, u"x"_s);
    click(u"Command16"_s);
    if (message.isEmpty()) {
        QCOMPARE(m_messages->shown(), QStringList { saved });
        QCOMPARE(rows().recordCount(), 1);
    } else {
        QCOMPARE(m_messages->shown(), QStringList { message });
        // A refused save must leave nothing behind, not even a partly filled row.
        QCOMPARE(rows().recordCount(), 0);
        QCOMPARE(focusName(), focus);
    }
}

void tst_RegisterForm::menuSaveRunsTheExitRuleFirst_data()
{
    QTest::addColumn<RegisterKind>("kind");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("stored");
    QTest::newRow("apostrophes") << RegisterKind::Client << u"C5"_s << u"D'Avila"_s << u"DAvila"_s;
    QTest::newRow("trade name") << RegisterKind::Supplier << u"C6"_s << u"Casa D'Ouro"_s
                                << u"Casa DOuro"_s;
    // The backspace is a sign for the test, which presses the key instead of typing it. An emptied
    // amount is stored as 0,00 and not as nothing.
    QTest::newRow("money emptied") << RegisterKind::Client << u"C27"_s << u"\b"_s << u"0,00"_s;
    // A lone point is taken as the decimal comma. In the next row a comma follows later, which
    // makes the point a thousands separator that is dropped: 1.500,00 becomes 1500,00.
    QTest::newRow("money typed") << RegisterKind::Courier << u"C28"_s << u"12.5"_s << u"12,5"_s;
    QTest::newRow("money with a thousands point")
        << RegisterKind::Client << u"C27"_s << u"1.500,00"_s << u"1500,00"_s;
    QTest::newRow("invalid registration date")
        << RegisterKind::Supplier << u"C2"_s << u"31022024"_s << today();
    // Four digits are no date. The birth date is then stored empty, while the registration date in
    // the row above falls back to today.
    QTest::newRow("partial birth date") << RegisterKind::Courier << u"C29"_s << u"1205"_s << u""_s;
    QTest::newRow("valid birth date")
        << RegisterKind::Client << u"C29"_s << u"29022024"_s << u"29/02/2024"_s;
    QTest::newRow("wrong CPF") << RegisterKind::Courier << u"c3"_s << u"11144477736"_s << u""_s;
    QTest::newRow("CNPJ") << RegisterKind::Client << u"c3"_s << u"11222333000181"_s
                          << u"11222333000181"_s;
}

// The focus stays in the edited field and the save comes from the menu bar.
void tst_RegisterForm::menuSaveRunsTheExitRuleFirst()
{
    QFETCH(RegisterKind, kind);
    QFETCH(QString, field);
    QFETCH(QString, keys);
    QFETCH(QString, stored);
    open(kind);
    // Name and nickname are filled in for every kind, so the check for required fields, which asks
    // couriers for both, cannot stop the save.
    type(u"C5"_s, u"NOME"_s);
    type(u"C4"_s, u"APELIDO"_s);
    QWidget *w = find(field);
    enter(w);
    if (keys == u"\b"_s)
        QTest::keyClick(w, Qt::Key_Backspace);
    else
        QTest::keyClicks(w, keys);
    trigger(u"sd"_s);
    QCOMPARE(m_messages->shown(), QStringList { saved });
    // The tax number box is named c3 in lower case while its column is C3.
    QCOMPARE(rows().text(field.toUpper()), stored);
    // A menu entry does not take the focus, so no focus-out event ever runs the exit rule. The
    // save itself has to apply it, and must leave the focus where it was.
    QCOMPARE(QApplication::focusWidget(), w);
}

void tst_RegisterForm::enterOrderAcrossPages_data()
{
    QTest::addColumn<RegisterKind>("kind");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<QString>("advanceTarget");
    QStringList client = { u"c3"_s };
    // Gives C4 to C22 in numeric order; the courier window has an order of its own, written out
    // below.
    for (int i = 4; i <= 22; ++i)
        client << u"C%1"_s.arg(i);
    client << u"Command18"_s << u"C23"_s << u"C24"_s << u"C27"_s << u"C28"_s << u"C34"_s << u"C25"_s
           << u"C26"_s << u"C29"_s << u"C30"_s << u"C31"_s;
    // The last column is the field where a click on Command18 lands. It is C23 for the client, but
    // C27 for the courier, because there C23 still comes before the button, on the first page.
    QTest::newRow("cliente") << RegisterKind::Client << client << u"C23"_s;
    QTest::newRow("MOTO") << RegisterKind::Courier
                          << QStringList { u"c3"_s, u"C4"_s, u"C5"_s, u"C13"_s, u"C14"_s, u"C15"_s,
                                 u"C16"_s, u"C17"_s, u"C8"_s, u"C9"_s, u"C10"_s, u"C29"_s, u"C21"_s,
                                 u"C12"_s, u"C6"_s, u"C7"_s, u"C19"_s, u"C11"_s, u"C20"_s, u"C18"_s,
                                 u"C22"_s, u"C23"_s, u"Command18"_s, u"C27"_s, u"C28"_s, u"C31"_s }
                          << u"C27"_s;
}

// Enter from c3 on visits every field in order, bringing the second page forward,
// and passes neither the registration date nor the status.
void tst_RegisterForm::enterOrderAcrossPages()
{
    QFETCH(RegisterKind, kind);
    QFETCH(QStringList, order);
    QFETCH(QString, advanceTarget);
    open(kind);
    // The walk starts at whatever field has the focus after opening, which the comparison with the
    // order requires to be c3.
    QStringList visited = { focusName() };
    // Bounded by the expected length, so a walk that gets stuck or goes in circles ends and fails
    // on the comparison.
    while (visited.size() < order.size()) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Lets pending events run, so that a page change or a focus move caused by the key is
        // finished before it is looked at.
        QCoreApplication::processEvents();
        visited << focusName();
        // Fields behind Command18 in the order belong to the second page. For the client the
        // button has index 20 and C23 index 21, so C23 expects page 1 while the button itself
        // still expects page 0.
        const bool secondPage = order.indexOf(visited.last()) > order.indexOf(u"Command18"_s);
        QCOMPARE(tabs()->currentIndex(), secondPage ? 1 : 0);
        if (visited.last() == u"Command18"_s) {
            // Enter on "Avança >" acts as a click: the second page, at its first field.
            QCOMPARE(QApplication::focusWidget()->objectName(), u"Command18"_s);
        }
    }
    QCOMPARE(visited, order);
    QCOMPARE(QApplication::focusWidget()->objectName(), u"C31"_s);
    // C31 takes several lines, so Enter adds a line break there and the walk ends.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(find<QPlainTextEdit>(u"C31"_s)->toPlainText(), u"\n"_s);

    // "Avança >" clicked from the first page.
    enter(find(u"C5"_s));
    click(u"Command18"_s);
    QCOMPARE(tabs()->currentIndex(), 1);
    QCOMPARE(focusName(), advanceTarget);
}

void tst_RegisterForm::taxNumberBox_data()
{
    QTest::addColumn<RegisterKind>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("shown");
    const QString edit = u"##############"_s;
    QTest::newRow("empty") << RegisterKind::Client << u""_s << edit << u""_s;
    QTest::newRow("ten digits") << RegisterKind::Client << u"1114447773"_s << edit << u""_s;
    QTest::newRow("thirteen digits")
        << RegisterKind::Supplier << u"1122233300018"_s << edit << u""_s;
    QTest::newRow("CPF") << RegisterKind::Supplier << u"11144477735"_s << u"#########-##"_s
                         << u"111444777-35"_s;
    QTest::newRow("wrong CPF") << RegisterKind::Client << u"11144477736"_s << edit << u""_s;
    QTest::newRow("eleven zeros") << RegisterKind::Courier << u"00000000000"_s << u"#########-##"_s
                                  << u"000000000-00"_s;
    // The courier's label speaks of a CPF only, yet a valid CNPJ is accepted and gets its own
    // mask.
    QTest::newRow("courier takes a CNPJ") << RegisterKind::Courier << u"11222333000181"_s
                                          << u"########/####-##"_s << u"11222333/0001-81"_s;
    // The a and the b are refused as they are typed, and the eleven digits left, 11144477735, are
    // a valid CPF.
    QTest::newRow("letters never get in")
        << RegisterKind::Client << u"111a444b77735"_s << u"#########-##"_s << u"111444777-35"_s;
}

void tst_RegisterForm::taxNumberBox()
{
    QFETCH(RegisterKind, kind);
    QFETCH(QString, typed);
    QFETCH(QString, mask);
    QFETCH(QString, shown);
    open(kind);
    MaskEdBox *c3 = box(u"c3"_s);
    // No enter() is needed, as the window opens with the focus in c3.
    QTest::keyClicks(c3, typed);
    leave();
    QCOMPARE(c3->mask(), mask);
    QCOMPARE(c3->displayText().trimmed(), shown);
    QVERIFY(m_messages->shown().isEmpty());
    // Entering again edits the digits alone.
    enter(c3);
    QCOMPARE(c3->mask(), u"##############"_s);
    // Leaving puts the separators in and entering takes them out: 11222333/0001-81 is edited as
    // 11222333000181.
    QCOMPARE(c3->value(), QString(shown).remove(u'-').remove(u'/'));
    // The whole content is selected on entry, so typing replaces the old number instead of adding
    // to it.
    QCOMPARE(c3->selectedText(), c3->displayText());
}

void tst_RegisterForm::taxNumberFindsTheRecordThatHoldsIt()
{
    m_kind = RegisterKind::Client;
    store({ { u"C5"_s, u"PRIMEIRO"_s } }, u"00001"_s);
    store({ { u"C5"_s, u"JÁ CADASTRADO"_s }, { u"C3"_s, u"11144477735"_s } }, u"00002"_s);
    open(RegisterKind::Client);
    // The window offers a new code, one above the two stored, until the number is recognised.
    QCOMPARE(a1(), u"00003"_s);
    QTest::keyClicks(box(u"c3"_s), u"11144477735"_s);
    leave();
    // Leaving the box with a number that is already stored loads its record in place of the new
    // one, and the focus goes on to the next field, C4.
    QCOMPARE(a1(), u"00002"_s);
    QCOMPARE(edit(u"C5"_s)->text(), u"JÁ CADASTRADO"_s);
    QCOMPARE(focusName(), u"C4"_s);

    // The loaded record is the one saved: no second row for the number.
    type(u"C7"_s, u"CONTATO"_s);
    click(u"Command16"_s);
    const RecordSet stored = rows();
    QCOMPARE(stored.recordCount(), 2);
    QCOMPARE(stored.text(1, u"C7"_s), u"CONTATO"_s);
    // And now a record is loaded: next steps from it.
    click(u"Command13"_s);
    // Steps back from 00002, which shows that the look-up by number set the position for
    // navigation too, and not just the fields.
    QCOMPARE(a1(), u"00001"_s);
}

void tst_RegisterForm::storedCnpjKeepsItsMask()
{
    m_kind = RegisterKind::Supplier;
    store({ { u"C5"_s, u"EMPRESA"_s }, { u"C3"_s, u"11222333000181"_s } }, u"00001"_s);
    store({ { u"C5"_s, u"PESSOA"_s }, { u"C3"_s, u"11144477735"_s } }, u"00002"_s);
    open(RegisterKind::Supplier);
    // Loaded while the box shows a CPF, and while it is being edited.
    click(u"Command12"_s);
    QCOMPARE(box(u"c3"_s)->displayText(), u"111444777-35"_s);
    click(u"Command11"_s);
    QCOMPARE(box(u"c3"_s)->displayText(), u"11222333/0001-81"_s);
    click(u"Command16"_s);
    // The stored number holds the digits alone; the separators belong to the mask.
    QCOMPARE(rows().text(u"C3"_s), u"11222333000181"_s);
}

void tst_RegisterForm::navigation()
{
    QFETCH(RegisterKind, kind);
    m_kind = kind;
    // Stored out of order on purpose: navigation has to follow the codes and not the order of
    // insertion.
    for (const QString &code : { u"00005"_s, u"00003"_s, u"00009"_s })
        store({ { u"C5"_s, u"N"_s + code } }, code);
    open(kind);
    // Nothing looked up yet: previous and next do nothing.
    click(u"Command13"_s);
    click(u"Command14"_s);
    // Still the code of the new record, one above the highest stored: 9 + 1 = 10.
    QCOMPARE(a1(), u"00010"_s);

    // Button and code expected after it. At both ends a further step stays on the same record:
    // previous on 00003 and next on 00009 neither wrap round nor clear the window.
    const QList<std::pair<QString, QString>> steps = {
        { u"Command11"_s, u"00003"_s },
        { u"Command13"_s, u"00003"_s },
        { u"Command14"_s, u"00005"_s },
        { u"Command14"_s, u"00009"_s },
        { u"Command14"_s, u"00009"_s },
        { u"Command13"_s, u"00005"_s },
        { u"Command12"_s, u"00009"_s },
    };
    for (const auto &[button, code] : steps) {
        click(button);
        QCOMPARE(a1(), code);
        QCOMPARE(edit(u"C5"_s)->text(), u"N"_s + code);
    }

    // Unsaved changes are overwritten; the page shown stays.
    type(u"C5"_s, u"MUDADO"_s);
    tabs()->setCurrentIndex(tabs()->count() - 1);
    click(u"Command11"_s);
    QCOMPARE(edit(u"C5"_s)->text(), u"N00003"_s);
    QCOMPARE(tabs()->currentIndex(), tabs()->count() - 1);

    // A record deleted by another desk: next shows the first, previous nothing.
    click(u"Command14"_s);
    // A second repository on the same register plays the other desk. It changes the table without
    // this window hearing of it.
    const RegisterRepository other(registerDescription(kind));
    // Records are removed by row id, so the code has to be looked up first.
    other.remove(other.find(u"00005"_s)->rowId());
    click(u"Command13"_s);
    QCOMPARE(a1(), u"00005"_s);
    click(u"Command14"_s);
    QCOMPARE(a1(), u"00003"_s);
    QVERIFY(m_messages->shown().isEmpty());
}

void tst_RegisterForm::telephoneButtons()
{
    m_kind = RegisterKind::Courier;
    // The same number stands in C8 of one record and C9 of the other, so the record found tells
    // which column was searched.
    store({ { u"C5"_s, u"PRIMEIRO"_s }, { u"C8"_s, u"3333-1111"_s } }, u"00001"_s);
    store({ { u"C5"_s, u"SEGUNDO"_s }, { u"C9"_s, u"3333-1111"_s } }, u"00002"_s);
    open(RegisterKind::Courier);
    QCOMPARE(find<QPushButton>(u"Command7"_s)->toolTip(), u"Busca pelo campo ao lado."_s);

    // Each button looks in its own column only.
    type(u"C9"_s, u"3333-1111"_s);
    click(u"Command7"_s);
    QCOMPARE(a1(), u"00002"_s);
    type(u"C8"_s, u"9999"_s);
    click(u"Command6"_s);
    QCOMPARE(a1(), u"00002"_s);
    // A search without a match loads nothing and leaves the number as typed, ready to be
    // corrected.
    QCOMPARE(box(u"C8"_s)->value(), u"9999"_s);
    box(u"C8"_s)->setValue(u"3333-1111"_s);
    click(u"Command6"_s);
    QCOMPARE(a1(), u"00001"_s);
    QVERIFY(m_messages->shown().isEmpty());
}

void tst_RegisterForm::deleteRecord()
{
    QFETCH(RegisterKind, kind);
    m_kind = kind;
    for (const QString &code : { u"00001"_s, u"00002"_s })
        store({ { u"C5"_s, code } }, code);
    open(kind);
    // On a new record there is nothing to delete, so the button gives a hint instead of asking for
    // confirmation.
    click(u"Command3"_s);
    QCOMPARE(m_messages->shown(), QStringList { u"Primeiro faça a busca do cliente."_s });

    click(u"Command12"_s);
    // Empties the list of messages, so that the next comparison sees the question alone.
    m_messages->clear();
    m_messages->answer(false);
    click(u"Command3"_s);
    QCOMPARE(m_messages->shown(), QStringList { u"Confirma exclusão?"_s });
    QCOMPARE(rows().recordCount(), 2);
    QCOMPARE(edit(u"C5"_s)->text(), u"00002"_s);

    m_messages->answer(true);
    // The menu entry follows the same path as Command3, including the question, which is answered
    // Yes this time.
    trigger(u"gff"_s);
    QCOMPARE(rows().recordCount(), 1);
    // With 00002 gone the highest code is 00001, so the freed code is offered again for the new
    // record.
    QCOMPARE(a1(), u"00002"_s);
    QCOMPARE(find<QLabel>(u"nr"_s)->text(), u"1"_s);
    QCOMPARE(edit(u"C5"_s)->text(), QString());
    QCOMPARE(focusName(), u"c3"_s);
    // Back to a new record: previous and next wait for a search again.
    click(u"Command13"_s);
    QCOMPARE(edit(u"C5"_s)->text(), QString());
}

// Desk B deletes the record desk A shows and stores a new one, which takes the freed
// code; desk A's delete must not remove the new record.
void tst_RegisterForm::deleteAfterAnotherDeskReusedTheCode()
{
    QFETCH(RegisterKind, kind);
    m_kind = kind;
    store({ { u"C5"_s, u"X"_s }, { u"C4"_s, u"X"_s } }, u"00001"_s);
    open(kind);
    click(u"Command11"_s);
    QCOMPARE(edit(u"C5"_s)->text(), u"X"_s);

    const RegisterRepository deskB(registerDescription(kind));
    QVERIFY(deskB.remove(deskB.find(u"00001"_s)->rowId()));
    // The register is empty after the removal, so nextCode() gives 00001 once more.
    store({ { u"C5"_s, u"Y"_s }, { u"C4"_s, u"Y"_s } }, deskB.nextCode());
    QCOMPARE(rows().text(u"CODIGO"_s), u"00001"_s);

    m_messages->answer(true);
    // Desk A still shows X under a code that now belongs to Y. The code cannot tell the two
    // records apart, so the delete has to go by the identity of the row it loaded.
    click(u"Command3"_s);
    QCOMPARE(m_messages->shown(),
        (QStringList { u"Confirma exclusão?"_s,
            u"Este registro já havia sido excluído em outro computador: nada foi excluído."_s }));
    // Y surviving is the point of the test: the message alone would not prove that nothing was
    // removed.
    QCOMPARE(rows().recordCount(), 1);
    QCOMPARE(rows().text(u"C5"_s), u"Y"_s);
}

void tst_RegisterForm::twoDesksEditOneRecord_data()
{
    QTest::addColumn<RegisterKind>("kind");
    QTest::addColumn<QString>("fieldA");
    QTest::addColumn<QString>("fieldB");
    QTest::newRow("cliente: E-MAIL and SITE") << RegisterKind::Client << u"C11"_s << u"C12"_s;
    QTest::newRow("forne: E-MAIL and SITE") << RegisterKind::Supplier << u"C11"_s << u"C12"_s;
    QTest::newRow("MOTO: ENDEREÇO and BAIRRO") << RegisterKind::Courier << u"C14"_s << u"C15"_s;
    QTest::newRow("cliente: both on E-MAIL") << RegisterKind::Client << u"C11"_s << u"C11"_s;
}

// Two windows (two desks) show one record; each changes a field and saves. Both
// changes stay; on one field the later save stands.
void tst_RegisterForm::twoDesksEditOneRecord()
{
    QFETCH(RegisterKind, kind);
    QFETCH(QString, fieldA);
    QFETCH(QString, fieldB);
    m_kind = kind;
    store({ { u"C5"_s, u"ANA"_s }, { u"C4"_s, u"A"_s }, { fieldA, u"antigo A"_s },
              { fieldB, u"antigo B"_s } },
        u"00001"_s);
    open(kind);
    // open() puts the new window into m_window, so the first one is kept here. QPointer turns null
    // by itself if a window is destroyed.
    QPointer<RegisterForm> deskA = m_window;
    click(u"Command11"_s);
    // Both windows load the record before either saves, so both begin with the old values.
    open(kind);
    QPointer<RegisterForm> deskB = m_window;
    click(u"Command11"_s);

    m_window = deskA;
    edit(fieldA)->clear();
    type(fieldA, u"da mesa A"_s);
    click(u"Command16"_s);
    m_window = deskB;
    edit(fieldB)->clear();
    type(fieldB, u"da mesa B"_s);
    click(u"Command16"_s);
    QCOMPARE(m_messages->shown(), (QStringList { saved, saved }));

    const RecordSet row = rows();
    QCOMPARE(row.recordCount(), 1);
    // With one field for both desks, A's text has been replaced by B's, so only the later value is
    // checked.
    if (fieldA != fieldB)
        QCOMPARE(row.text(fieldA), u"da mesa A"_s);
    QCOMPARE(row.text(fieldB), u"da mesa B"_s);
    QCOMPARE(row.text(u"C5"_s), u"ANA"_s);

    // Desk A saves again without touching the field desk B changed.
    m_window = deskA;
    // Desk A's window still holds what it had for field B before desk B saved. A save that wrote
    // all its fields back would undo that change, so only the ones changed here may be written.
    type(u"C4"_s, u"X"_s);
    click(u"Command16"_s);
    QCOMPARE(rows().text(fieldB), u"da mesa B"_s);
    // The window put aside is deleted by hand, and m_window goes back to the one that is left for
    // the clean-up.
    delete deskA;
    m_window = deskB;
}

void tst_RegisterForm::newKeepsStatusAndSearchText()
{
    m_kind = RegisterKind::Client;
    // Status, person type and money all differ from the values of a new record, so it shows which
    // of them are reset and which are kept.
    store({ { u"C5"_s, u"ANA"_s }, { u"C1"_s, u"INATIVO"_s }, { u"C33"_s, u"True"_s },
              { u"C32"_s, u"False"_s }, { u"C27"_s, u"10"_s } },
        u"00001"_s);
    store({ { u"C5"_s, u"BIA"_s } }, u"00002"_s);
    open(RegisterKind::Client);
    type(u"X1"_s, u"an"_s);
    QCOMPARE(find<DataGrid>(u"DBGrid1"_s)->rowCount(), 1);
    click(u"Command11"_s);
    QVERIFY(find<QRadioButton>(u"C33"_s)->isChecked());
    // Starting a new record keeps the status of the one shown before, INATIVO, while the person
    // type returns to C32, the money to 0,00 and the name to empty.
    trigger(u"sdsss"_s);
    QCOMPARE(combo(u"C1"_s)->currentText(), u"INATIVO"_s);
    QVERIFY(find<QRadioButton>(u"C32"_s)->isChecked());
    QCOMPARE(box(u"C27"_s)->value(), u"0,00"_s);
    QCOMPARE(edit(u"C5"_s)->text(), QString());
    QCOMPARE(a1(), u"00003"_s);
    QCOMPARE(tabs()->currentIndex(), 0);
    QCOMPARE(focusName(), u"c3"_s);
    tabs()->setCurrentIndex(2);
    QCOMPARE(edit(u"X1"_s)->text(), u"an"_s);
    // The search text stays in its box but no longer filters: ANA and BIA are both listed although
    // "an" matches only one of them.
    QCOMPARE(find<DataGrid>(u"DBGrid1"_s)->rowCount(), 2);
}

void tst_RegisterForm::searchPage()
{
    QFETCH(RegisterKind, kind);
    m_kind = kind;
    store({ { u"C5"_s, u"JOSÉ"_s }, { u"C6"_s, u"ZECA"_s }, { u"C8"_s, u"1111"_s },
              { u"C3"_s, u"11144477735"_s } },
        u"00001"_s);
    store({ { u"C5"_s, u"ANA"_s }, { u"C6"_s, u"ANINHA"_s } }, u"00002"_s);
    store({ { u"C5"_s, u"JOANA"_s } }, u"00003"_s);
    open(kind);
    auto *grid = find<DataGrid>(u"DBGrid1"_s);
    // The courier register has no trade name, so both its search box and its grid column are left
    // out.
    const bool tradeName = kind != RegisterKind::Courier;
    QCOMPARE(bool(m_window->findChild<QLineEdit *>(u"Text1"_s)), tradeName);
    const QStringList columns = tradeName
        ? QStringList { u"Código"_s, u"Nome"_s, u"Nome Fantasia"_s, u"Telefone"_s, u"Status"_s }
        : QStringList { u"Código"_s, u"Nome"_s, u"Telefone"_s, u"Status"_s };
    QCOMPARE(grid->columns(), columns);
    tabs()->setCurrentIndex(tabs()->count() - 1);
    QCOMPARE(grid->text(0, 1), u"ANA"_s);

    // Every keystroke filters again.
    type(u"X1"_s, u"j"_s);
    QCOMPARE(grid->rowCount(), 2);
    QTest::keyClicks(edit(u"X1"_s), u"os"_s);
    QCOMPARE(grid->rowCount(), 1);
    // The telephone is in column 3, or in column 2 where the trade name column is missing;
    // !tradeName counts as 1 in the subtraction.
    QCOMPARE(grid->text(0, 3 - !tradeName), u"1111"_s);
    edit(u"X1"_s)->clear();
    QCOMPARE(grid->rowCount(), 3);
    // X2 searches the tax number, which only the first record has.
    type(u"X2"_s, u"111"_s);
    QCOMPARE(grid->rowCount(), 1);
    edit(u"X2"_s)->clear();
    if (tradeName) {
        // Finds ANINHA but not ZECA, though that has an a as well: the text must stand at the
        // beginning.
        type(u"Text1"_s, u"a"_s);
        QCOMPARE(grid->rowCount(), 1);
        QCOMPARE(grid->text(0, 1), u"ANA"_s);
        edit(u"Text1"_s)->clear();
    }

    // The rows reached are shown selected and stay so; a pick loads the row. The
    // grid lists by the order of the box emptied last: trade name, or name.
    grid->setFocus();
    grid->setCurrentRow(2);
    grid->setCurrentRow(1);
    QCOMPARE(grid->selectedRows(), (QList<int> { 0, 1, 2 }));
    QTest::keyClick(grid, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(tabs()->currentIndex(), 0);
    // By trade name JOANA, who has none, comes first, then ANINHA and ZECA, so row 1 is ANA's
    // record, 00002. By name the order is ANA, JOANA, JOSÉ, and row 1 is 00003.
    QCOMPARE(a1(), tradeName ? u"00002"_s : u"00003"_s);
    QCOMPARE(edit(u"C5"_s)->text(), tradeName ? u"ANA"_s : u"JOANA"_s);
}

void tst_RegisterForm::courierWritesHiddenFieldsBackAndFreesTheCourier()
{
    m_kind = RegisterKind::Courier;
    store({ { u"C5"_s, u"JOÃO"_s }, { u"C4"_s, u"JJ"_s } }, u"00001"_s);
    // These values are put straight into the table, as the courier window gives no visible box for
    // them.
    Database(u"M1.mdb"_s)
        .exec(u"UPDATE B1 SET C24 = 'a', C26 = 'b', C30 = 'c', C34 = 'd', C25 = 'A caminho'"_s);
    open(RegisterKind::Courier);
    // find() has to succeed, so the field exists and is merely hidden. It carries the loaded value
    // through to the save.
    QVERIFY(!find(u"C24"_s)->isVisible());
    click(u"Command11"_s);
    type(u"C8"_s, u"5555"_s);
    click(u"Command16"_s);
    RecordSet stored = rows();
    QCOMPARE(stored.text(u"C24"_s), u"a"_s);
    QCOMPARE(stored.text(u"C26"_s), u"b"_s);
    QCOMPARE(stored.text(u"C30"_s), u"c"_s);
    QCOMPARE(stored.text(u"C34"_s), u"d"_s);
    // Saving a courier sets this column back to "Livre" whatever it held, here "A caminho".
    QCOMPARE(stored.text(u"C25"_s), u"Livre"_s);

    // A record begun anew writes them empty.
    click(u"Command4"_s);
    type(u"C5"_s, u"NOVO"_s);
    type(u"C4"_s, u"N"_s);
    click(u"Command16"_s);
    stored = rows();
    // The new record has the higher code, 00002, and is the last row.
    stored.moveLast();
    QCOMPARE(stored.text(u"C24"_s), QString());
    QCOMPARE(stored.text(u"C34"_s), QString());
}

void tst_RegisterForm::emptiedBirthDateKeepsTheStoredOne()
{
    m_kind = RegisterKind::Client;
    store({ { u"C5"_s, u"ANA"_s }, { u"C29"_s, u"05/12/1980"_s }, { u"C2"_s, u"01/02/2020"_s } },
        u"00001"_s);
    open(RegisterKind::Client);
    click(u"Command11"_s);
    QCOMPARE(box(u"C29"_s)->displayText(), u"05/12/1980"_s);
    enter(box(u"C29"_s));
    QTest::keyClick(box(u"C29"_s), Qt::Key_Delete);
    leave();
    QCOMPARE(box(u"C29"_s)->value(), QString());
    click(u"Command16"_s);
    // An emptied birth date is not written, so the stored one stays and comes back when the record
    // is loaded again.
    QCOMPARE(rows().text(u"C29"_s), u"05/12/1980"_s);
    // The registration date keeps its day as well; saving an old record does not stamp it with
    // today.
    QCOMPARE(rows().text(u"C2"_s), u"01/02/2020"_s);
    click(u"Command11"_s);
    QCOMPARE(box(u"C29"_s)->displayText(), u"05/12/1980"_s);
}

void tst_RegisterForm::takenCodeIsRenumberedOnSave()
{
    open(RegisterKind::Client);
    // The code is chosen when the window opens but not reserved, which leaves room for another
    // desk to take it before the save.
    QCOMPARE(a1(), u"00001"_s);
    // Another desk on the same program folder stores a client under that code meanwhile.
    store({ { u"C5"_s, u"DA OUTRA MESA"_s } }, u"00001"_s);
    type(u"C5"_s, u"DESTA MESA"_s);
    click(u"Command16"_s);
    QCOMPARE(a1(), u"00002"_s);
    // The first message names the new code, the second confirms the save. The order matters, since
    // the user has to learn that the number on the screen changed.
    QCOMPARE(m_messages->shown().size(), 2);
    QVERIFY(m_messages->shown().first().contains(u"00002"_s));
    QCOMPARE(m_messages->last(), saved);

    // A second save must go to the renumbered row: with the old code it would overwrite the other
    // desk's client, and as an insert it would make a third row.
    type(u"C7"_s, u"CONTATO"_s);
    click(u"Command16"_s);
    const RecordSet stored = rows();
    QCOMPARE(stored.recordCount(), 2);
    QCOMPARE(stored.text(0, u"C5"_s), u"DA OUTRA MESA"_s);
    QCOMPARE(stored.text(1, u"C5"_s), u"DESTA MESA"_s);
    QCOMPARE(stored.text(1, u"C7"_s), u"CONTATO"_s);
}

void tst_RegisterForm::fullRegisterRefusesTheSave()
{
    m_kind = RegisterKind::Supplier;
    // The highest code that five digits can hold, so there is no next one and the code box stays
    // empty.
    store({ { u"C5"_s, u"ÚLTIMO"_s } }, u"99999"_s);
    open(RegisterKind::Supplier);
    QCOMPARE(a1(), QString());
    type(u"C5"_s, u"NOVO"_s);
    click(u"Command16"_s);
    QCOMPARE(m_messages->shown().size(), 1);
    QVERIFY(m_messages->last().contains(u"99999"_s));
    QCOMPARE(rows().recordCount(), 1);
    // The record already stored still saves.
    click(u"Command11"_s);
    type(u"C7"_s, u"x"_s);
    click(u"Command16"_s);
    QCOMPARE(m_messages->last(), saved);
    QCOMPARE(rows().text(u"C7"_s), u"x"_s);
}

void tst_RegisterForm::moneyFields()
{
    open(RegisterKind::Client);
    MaskEdBox *c27 = box(u"C27"_s);
    QCOMPARE(c27->palette().color(QPalette::Base), QColor(0xC0, 0xFF, 0xC0));
    enter(c27);
    // The point becomes a comma, the x is refused and so is the second comma, which leaves
    // 1500,53.
    QTest::keyClicks(c27, u"1500.5x,3"_s);
    QCOMPARE(c27->text(), u"1500,53"_s);
    c27->selectAll();
    // A paste is taken whole or not at all: the letters make it fail, and it is not cut down to
    // 12.
    QApplication::clipboard()->setText(u"12abc"_s);
    QTest::keySequence(c27, QKeySequence::Paste);
    QCOMPARE(c27->value(), u"1500,53"_s);
    QApplication::clipboard()->setText(u"1.234,5"_s);
    QTest::keySequence(c27, QKeySequence::Paste); // a second comma: refused
    QCOMPARE(c27->value(), u"1500,53"_s);
    // With a single point, which turns into the comma, the pasted text is a valid amount.
    QApplication::clipboard()->setText(u"1234.5"_s);
    c27->selectAll();
    QTest::keySequence(c27, QKeySequence::Paste);
    QCOMPARE(c27->value(), u"1234,5"_s);
    leave();
    // Thousands point and second decimal are for display only; the value stored below is still
    // 1234,5.
    QCOMPARE(c27->displayText(), u"1.234,50"_s);
    type(u"C5"_s, u"ANA"_s);
    click(u"Command16"_s);
    QCOMPARE(rows().text(u"C27"_s), u"1234,5"_s);
    QCOMPARE(rows().text(u"C28"_s), u"0,00"_s);
}

// "1.500" comes in as 1,500: neither the save from the menu bar nor the button's
// stores it, and one message says how an amount is typed.
void tst_RegisterForm::moneyThatIsNoAmountIsNotSaved()
{
    open(RegisterKind::Client);
    type(u"C5"_s, u"ANA"_s);
    type(u"C28"_s, u"1.500"_s);
    trigger(u"sd"_s);
    QCOMPARE(m_messages->shown(), QStringList { FieldBehaviour::moneyHelpText() });
    // The focus is on the amount that has to be corrected, and the row count below confirms that
    // neither attempt stored a record.
    QCOMPARE(focusName(), u"C28"_s);
    click(u"Command16"_s);
    // One message from the menu and one from the button: leaving the field for the click and the
    // save itself must not both complain.
    QCOMPARE(m_messages->shown().size(), 2);
    // Retried for a while, because after the button click the focus may return only once further
    // events have run.
    QTRY_COMPARE(focusName(), u"C28"_s);
    QCOMPARE(rows().recordCount(), 0);

    box(u"C28"_s)->selectAll();
    // The comma typed later turns the first separator into a thousands point, so the same
    // beginning now gives 1500,00.
    QTest::keyClicks(box(u"C28"_s), u"1.500,00"_s);
    click(u"Command16"_s);
    QCOMPARE(m_messages->last(), saved);
    QCOMPARE(rows().text(u"C28"_s), u"1500,00"_s);
}

void tst_RegisterForm::passwordShownAsStarsOnly()
{
    open(RegisterKind::Client);
    type(u"C30"_s, u"segredo"_s);
    QLineEdit *c30 = edit(u"C30"_s);
    QCOMPARE(c30->echoMode(), QLineEdit::Password);
    QCOMPARE(c30->displayText(), u"*******"_s);
    // Emptied first, so that text left from before cannot be mistaken for a copied password.
    // QLineEdit copies nothing while its echo mode hides the text.
    QApplication::clipboard()->clear();
    c30->selectAll();
    c30->copy();
    QCOMPARE(QApplication::clipboard()->text(), QString());
    type(u"C5"_s, u"ANA"_s);
    click(u"Command16"_s);
    QCOMPARE(rows().text(u"C30"_s), u"segredo"_s);
    // Not in the search grid either.
    QVERIFY(!find<DataGrid>(u"DBGrid1"_s)->columns().contains(u"C30"_s));
}

void tst_RegisterForm::listsOfTheClientWindow()
{
    {
        Database a8(u"A8.MDB"_s, databasePassword(DbPassword::Common));
        // The names come from x1. The lower-case ana before PEDRO, as expected below, shows that
        // the list is sorted without regard to case.
        a8.exec(u"INSERT INTO a3 (x1, x8) VALUES ('PEDRO', '$argon2id$segredo'), ('ana', 'h')"_s);
        Database b2(u"B2.Mdb"_s);
        b2.exec(u"INSERT INTO A1 (A1) VALUES ('NORTE'), ('CENTRO')"_s);
    }
    open(RegisterKind::Client);
    QStringList staff;
    for (int i = 0; i < combo(u"C23"_s)->count(); ++i)
        staff << combo(u"C23"_s)->itemText(i);
    QCOMPARE(staff, (QStringList { u"ana"_s, u"PEDRO"_s }));
    QCOMPARE(combo(u"C17"_s)->count(), 56);
    // The list of states has a fixed order, and completion takes the first match in it, so count
    // and position are pinned here.
    QCOMPARE(combo(u"C17"_s)->itemText(21), u"RO"_s);
    QCOMPARE(combo(u"C25"_s)->itemText(1), u"CONTRATO"_s);

    type(u"C34"_s, u"ce"_s);
    QCOMPARE(combo(u"C34"_s)->currentText(), u"CENTRO"_s);
    Database(u"B2.Mdb"_s).exec(u"INSERT INTO A1 (A1) VALUES ('BAIXADA')"_s);
    // Refilling must keep the choice: BAIXADA moves to the top and shifts the others down, so
    // holding on to the old index would select a different group.
    m_window->reloadGroups();
    QCOMPARE(combo(u"C34"_s)->count(), 3);
    QCOMPARE(combo(u"C34"_s)->itemText(0), u"BAIXADA"_s);
    QCOMPARE(combo(u"C34"_s)->currentText(), u"CENTRO"_s);
    // Status, client type and billing form never complete what is typed.
    type(u"C1"_s, u"I"_s);
    QCOMPARE(combo(u"C1"_s)->currentText(), u"I"_s);
}

void tst_RegisterForm::labelsWithFixedWording_data()
{
    QTest::addColumn<RegisterKind>("kind");
    QTest::addColumn<QString>("label");
    QTest::newRow("cliente tax number")
        << RegisterKind::Client << u"CNPJ/CPF..................................."_s;
    QTest::newRow("cliente group")
        << RegisterKind::Client << u"REGIÃO/GRUPO................................"_s;
    QTest::newRow("forne tax search") << RegisterKind::Supplier << u"BUSCA PELO CNPJ/CPF:"_s;
    QTest::newRow("MOTO tax number")
        << RegisterKind::Courier << u"CPF.............................................."_s;
    QTest::newRow("MOTO tax search") << RegisterKind::Courier << u"BUSCA PELO CPF:"_s;
}

void tst_RegisterForm::labelsWithFixedWording()
{
    QFETCH(RegisterKind, kind);
    QFETCH(QString, label);
    open(kind);
    QStringList shown;
    // The text has to match in full, the row of dots included, but it may belong to any label in
    // the window.
    for (const QLabel *l : m_window->findChildren<QLabel *>())
        shown << l->text();
    QVERIFY2(shown.contains(label), qPrintable(label));
}

void tst_RegisterForm::closeAsksNothing()
{
    // Uses the factory function instead of open(), so the test covers the window as that function
    // builds it, with its name and its modality.
    m_window = qobject_cast<RegisterForm *>(createMoto(nullptr));
    QVERIFY(m_window);
    QCOMPARE(m_window->objectName(), u"MOTO"_s);
    QCOMPARE(m_window->windowModality(), Qt::ApplicationModal);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // open() was not used, so the kind that rows() reads further down is set here.
    m_kind = RegisterKind::Courier;
    type(u"C5"_s, u"NÃO GRAVADO"_s);
    trigger(u"fdfff"_s);
    // The window is destroyed after the menu entry has returned, once events run, so the check is
    // repeated until the pointer turns null.
    QTRY_VERIFY(m_window.isNull());
    QVERIFY(m_messages->shown().isEmpty());
    // The name typed was lost without a question, and it was not saved on the way out either.
    QCOMPARE(rows().recordCount(), 0);
}

QTEST_MAIN(tst_RegisterForm)
#include "tst_registerform.moc"
