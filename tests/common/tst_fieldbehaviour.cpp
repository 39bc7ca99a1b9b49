/*
 * Sends keys, clicks and pastes to fields in a shown window and checks where the focus goes, what
 * is selected and coloured, which rules run on leaving, and what money fields and lists make of
 * the typing. A typical test builds a Form, adds controls and rules, calls show, which installs
 * FieldBehaviour, and then acts as the user. A move by Enter takes place after the key event is
 * over, so tests run the event loop, by processEvents or a QTRY macro, before they look at the
 * focus. Key codes, colours, grid stripes and window centring are checked by direct calls.
 */
#include "fieldbehaviour.h"
#include "flexgrid.h"
#include "maskedbox.h"
#include "messages.h"
#include "money.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace velonix;

namespace {

// vbColor takes its bytes as blue, green, red: 0xC0FFFF is blue C0 with full green and red, a
// light yellow, and 0xFFFF00 is blue and green without red, which is cyan.
const QColor Entered = vbColor(0xC0FFFF);
const QColor Left = vbColor(0xFFFFFF);
const QColor Cyan = vbColor(0xFFFF00);

// A window of one-line fields in tab order, shown and active, with the behaviour on.
struct Form
{
    // The fields are created in the order the focus is to visit them, since Qt's tab order follows
    // creation. The window owns them; the list holds plain pointers that are valid as long as the
    // form.
    explicit Form(int fields = 3)
    {
        auto *layout = new QVBoxLayout(&window);
        for (int i = 0; i < fields; ++i) {
            auto *edit = new QLineEdit(&window);
            edit->setObjectName(u"f%1"_s.arg(i));
            layout->addWidget(edit);
            edits << edit;
        }
    }
    // False when the window does not become active in time. Without an active window the
    // application has no focus widget, so callers stop there.
    bool show()
    {
        // Rules set earlier by onEnter, onExit or setMoneyField have to work although the
        // behaviour is installed after them; most tests here use that order.
        FieldBehaviour::install(&window);
        window.show();
        QApplication::setActiveWindow(&window);
        return QTest::qWaitForWindowActive(&window);
    }
    // Held by value, so the window and its children go with the form at the end of the test, which
    // cleanup checks.
    QWidget window;
    QList<QLineEdit *> edits;
};

// A money box after the form's fields, as the registers build theirs.
MaskEdBox *addMoneyBox(Form &form)
{
    // The box is created after the fields, so it is the last stop of the tab order, and leaving it
    // forwards leads back to the first field.
    auto *money = new MaskEdBox(&form.window);
    // Leaves room for amounts far above the largest one accepted: the longest in
    // moneyTypedOrPasted_data has 20 characters. They must be refused for their value, not cut
    // short by the box.
    money->setMaxLength(64);
    money->setFormat(u"#,##0.00"_s);
    form.window.layout()->addWidget(money);
    FieldBehaviour::setMoneyField(money);
    return money;
}

// Both entries begin with AN, so the third letter typed decides between them.
QComboBox *namesCombo(QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setEditable(true);
    // By default an editable QComboBox adds the typed text to its list on Enter, which would
    // change the entries that completion searches.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems({ u"ANA PAULA"_s, u"ANTONIO"_s });
    // Adding items to an empty QComboBox makes the first one current; this and the next line bring
    // the field back to blank with nothing chosen.
    combo->setCurrentIndex(-1);
    combo->setEditText(QString());
    return combo;
}

} // namespace

class tst_FieldBehaviour : public QObject
{
    Q_OBJECT

private slots:
    // A window left alive would keep taking part in activation and focus during the next test, so
    // the test that leaves one behind fails here.
    void cleanup() { QVERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void keyCodes_data();
    void keyCodes();
    void colourHelper();

    void comboAutoComplete_data();
    void comboAutoComplete();
    void autoCompleteListWhileTyping();

    void enterMovesOnAndWraps();
    void enterReachesFieldOnHiddenTabPage();
    void tabFollowsTheSameOrder();

    void entrySelectsAllAndColours();
    void mouseEntryStillSelectsAll();
    void fieldsAddedLaterAndListsBehaveAlike();
    void enteredFieldsAreDrawnLightYellow_data();
    void enteredFieldsAreDrawnLightYellow();
    void exitRuleRunsOnLeaving();
    void commitFocusedFieldKeepsFocus();
    void exitRuleOpeningAWindowKeepsTheMove_data();
    void exitRuleOpeningAWindowKeepsTheMove();

    void multiLineTakesEnter();
    void moneyFieldKeys_data();
    void moneyFieldKeys();
    void moneyFieldPaste_data();
    void moneyFieldPaste();
    void moneyTypedOrPasted_data();
    void moneyTypedOrPasted();
    void moneyTypedOverTheText_data();
    void moneyTypedOverTheText();
    void commandStopsOnMoneyThatIsNoAmount();

    void dialogKeepsEnterAndEscape();

    void stripeGridRows_data();
    void stripeGridRows();
    void stripeGridWithoutDataRows();

    void centerForm();
};

// A key that types gives its character's code, so ç gives 231, Enter on either pad gives 13 and
// Backspace 8. Tab and Ctrl+V carry a text too, yet must give 0, or they would be taken for
// typing; the keypad modifier alone does not make a shortcut.
void tst_FieldBehaviour::keyCodes_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("code");

    QTest::newRow("return") << int(Qt::Key_Return) << u"\r"_s << 0 << 13;
    QTest::newRow("keypad enter") << int(Qt::Key_Enter) << u"\r"_s << int(Qt::KeypadModifier) << 13;
    QTest::newRow("backspace") << int(Qt::Key_Backspace) << u"\b"_s << 0 << 8;
    QTest::newRow("comma") << int(Qt::Key_Comma) << u","_s << 0 << 44;
    QTest::newRow("dot") << int(Qt::Key_Period) << u"."_s << 0 << 46;
    QTest::newRow("accented") << int(Qt::Key_Ccedilla) << u"ç"_s << 0 << int(u'ç');
    QTest::newRow("tab") << int(Qt::Key_Tab) << u"\t"_s << 0 << 0;
    QTest::newRow("arrow") << int(Qt::Key_Left) << QString() << 0 << 0;
    QTest::newRow("shortcut") << int(Qt::Key_V) << u"\x16"_s << int(Qt::ControlModifier) << 0;
}

void tst_FieldBehaviour::keyCodes()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(int, modifiers);
    QFETCH(int, code);
    const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
    QCOMPARE(keyCodeOf(&event), code);
}

void tst_FieldBehaviour::colourHelper()
{
    // The first three values read differently from either end and so prove the order of the bytes;
    // 0xC0FFC0 is the same both ways.
    QCOMPARE(vbColor(0xC0FFFF), QColor(0xFF, 0xFF, 0xC0));
    QCOMPARE(vbColor(0xFFFF00), QColor(0x00, 0xFF, 0xFF));
    QCOMPARE(vbColor(0x0000FF), QColor(0xFF, 0x00, 0x00));
    QCOMPARE(vbColor(0xC0FFC0), QColor(0xC0, 0xFF, 0xC0));
}

void tst_FieldBehaviour::comboAutoComplete_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret"); // selected from here to the end
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<int>("keyAfter");
    QTest::addColumn<int>("index");

    QTest::newRow("a into empty") << QString() << 0 << int('a') << u"ANA PAULA"_s << u"NA PAULA"_s
                                  << 0 << 0;
    // The field shows ANA PAULA with everything after AN selected. The t replaces the selection,
    // giving ANt, which finds ANTONIO; the part not typed, ONIO, is then selected for the next key
    // to replace. The key becomes 0 because it has been used up.
    QTest::newRow("t after AN") << u"ANA PAULA"_s << 2 << int('t') << u"ANTONIO"_s << u"ONIO"_s
                                << 0 << 1;
    QTest::newRow("n after A, case of entry") << u"a"_s << 1 << int('n') << u"ANA PAULA"_s
                                              << u"A PAULA"_s << 0 << 0;
    // Without a match the key keeps its code and the text is untouched, which leaves the typing of
    // the letter to the field itself.
    QTest::newRow("x finds nothing") << QString() << 0 << int('x') << QString() << QString()
                                     << int('x') << -1;
    // A completion after Backspace would put back at once what the user has just deleted.
    QTest::newRow("backspace never matches") << u"ANA PAULA"_s << 1 << 8 << u"ANA PAULA"_s
                                             << u"NA PAULA"_s << 8 << -1;
    QTest::newRow("enter never matches") << u"ANA PAULA"_s << 1 << 13 << u"ANA PAULA"_s
                                         << u"NA PAULA"_s << 13 << -1;
    QTest::newRow("no key") << u"AN"_s << 2 << 0 << u"AN"_s << QString() << 0 << -1;
}

void tst_FieldBehaviour::comboAutoComplete()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(int, key);
    QFETCH(QString, shown);
    QFETCH(QString, selected);
    QFETCH(int, keyAfter);
    QFETCH(int, index);

    QWidget window;
    QComboBox *combo = namesCombo(&window);
    combo->setEditText(text);
    combo->lineEdit()->setCursorPosition(int(text.size()));
    // Selects backwards from the end, so the caret stands where the typed part stops. For ANA
    // PAULA with a caret of 2 that is 9 - 2 = 7 characters.
    combo->lineEdit()->cursorBackward(true, int(text.size()) - caret);
    // QComboBox sends activated for a choice by the user and not for setCurrentIndex, so a
    // completed entry has to be reported on purpose, and just once.
    QSignalSpy picked(combo, &QComboBox::activated);

    // The key is passed by reference: the function sets it to 0 when it has dealt with it.
    ComboAutoComplete(combo, key);

    QCOMPARE(key, keyAfter);
    QCOMPARE(combo->currentText(), shown);
    QCOMPARE(combo->lineEdit()->selectedText(), selected);
    QCOMPARE(combo->currentIndex(), index);
    QCOMPARE(picked.size(), index >= 0 ? 1 : 0);
}

void tst_FieldBehaviour::autoCompleteListWhileTyping()
{
    Form form(1);
    QComboBox *combo = namesCombo(&form.window);
    form.window.layout()->addWidget(combo);
    FieldBehaviour::setAutoComplete(combo);
    QVERIFY(form.show());

    combo->setFocus();
    QCoreApplication::processEvents();
    // The a brings up ANA PAULA, the n keeps it, and the t changes it to ANTONIO, each key
    // replacing the selected rest.
    QTest::keyClicks(combo, u"ant"_s);
    QCOMPARE(combo->currentText(), u"ANTONIO"_s);
    QCOMPARE(combo->lineEdit()->selectedText(), u"ONIO"_s);

    // Typing past the entries leaves the typed text alone.
    QTest::keyClicks(combo, u"x"_s);
    // The x replaced the selected ONIO. ANT keeps the capitals of the entry, while the x stays as
    // typed because nothing matched.
    QCOMPARE(combo->currentText(), u"ANTx"_s);

    // Enter still moves on after the completion step.
    QTest::keyClick(combo, Qt::Key_Return);
    QCoreApplication::processEvents();
    // The list is the last stop, so Enter goes round to the first field.
    QCOMPARE(QApplication::focusWidget(), form.edits[0]);
}

void tst_FieldBehaviour::enterMovesOnAndWraps()
{
    Form form;
    QVERIFY(form.show());

    int other = 'a';
    // A key other than Enter is neither changed nor used to move.
    EnterToNextControl(&form.window, other);
    QCOMPARE(other, int('a'));

    form.edits[1]->setFocus();
    // The code is passed by reference, and 0 afterwards tells the caller that the key was used and
    // is not to be handled again.
    int enter = 13;
    EnterToNextControl(&form.window, enter);
    QCOMPARE(enter, 0);
    // The move waits until the current event is over.
    QCOMPARE(QApplication::focusWidget(), form.edits[1]);
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::focusWidget(), form.edits[2]);

    // From the last field of the tab order on to the first, and the key is swallowed.
    QTest::keyClicks(form.edits[2], u"x"_s);
    QTest::keyClick(form.edits[2], Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::focusWidget(), form.edits[0]);
    QCOMPARE(form.edits[2]->text(), u"x"_s);
}

void tst_FieldBehaviour::enterReachesFieldOnHiddenTabPage()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *tabs = new QTabWidget(&window);
    layout->addWidget(tabs);
    // Created without a parent; addTab makes the page a child of the tab widget.
    auto *first = new QWidget;
    auto *a = new QLineEdit(first);
    auto *second = new QWidget;
    auto *hidden = new QLineEdit(second);
    // A field on a page not in front is not visible either, so visibility cannot tell the two
    // apart. The move has to skip a field hidden by itself and still reach b, which is out of
    // sight just because of its page.
    hidden->hide(); // never shown: not a tab stop
    auto *b = new QLineEdit(second);
    new QVBoxLayout(first);
    first->layout()->addWidget(a);
    new QVBoxLayout(second);
    second->layout()->addWidget(hidden);
    second->layout()->addWidget(b);
    tabs->addTab(first, u"01- Cadastro"_s);
    tabs->addTab(second, u"02- Outros"_s);
    // Takes the tab bar out of the tab order, so the move from a leads straight to the next page's
    // field.
    tabs->tabBar()->setFocusPolicy(Qt::NoFocus);
    FieldBehaviour::install(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));

    a->setFocus();
    QTest::keyClick(a, Qt::Key_Return);
    QCoreApplication::processEvents();
    // The page has to be brought to the front as well, since a field on a hidden page cannot hold
    // the focus.
    QCOMPARE(tabs->currentIndex(), 1);
    QCOMPARE(QApplication::focusWidget(), b);

    // And back round to the first page.
    QTest::keyClick(b, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(QApplication::focusWidget(), a);
}

void tst_FieldBehaviour::tabFollowsTheSameOrder()
{
    Form form;
    QVERIFY(form.show());
    form.edits[2]->setFocus();
    QTest::keyClick(form.edits[2], Qt::Key_Tab);
    // Looked at without running the event loop: Tab moves the focus at once, unlike Enter.
    QCOMPARE(QApplication::focusWidget(), form.edits[0]);
    // Qt reports Shift+Tab as a key of its own, Key_Backtab.
    QTest::keyClick(form.edits[0], Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), form.edits[2]);
}

void tst_FieldBehaviour::entrySelectsAllAndColours()
{
    Form form(1);
    auto *date = new MaskEdBox(&form.window);
    date->setMask(u"##/##/####"_s);
    // The value is given as bare digits; the mask puts the separators between them.
    date->setValue(u"25122020"_s);
    form.window.layout()->addWidget(date);
    form.edits[0]->setText(u"Rua A"_s);
    QVERIFY(form.show());

    form.edits[0]->setFocus();
    QCoreApplication::processEvents();
    QCOMPARE(form.edits[0]->selectedText(), u"Rua A"_s);
    QCOMPARE(form.edits[0]->palette().color(QPalette::Base), Entered);

    QTest::keyClick(form.edits[0], Qt::Key_Tab);
    QCoreApplication::processEvents();
    // Both ends of the move are checked: the field left turns white again as the next one turns
    // yellow.
    QCOMPARE(form.edits[0]->palette().color(QPalette::Base), Left);
    QCOMPARE(date->palette().color(QPalette::Base), Entered);
    QCOMPARE(date->selectedText(), u"25/12/2020"_s); // separators included
}

void tst_FieldBehaviour::mouseEntryStillSelectsAll()
{
    Form form(2);
    form.edits[1]->setText(u"ANTONIO"_s);
    QVERIFY(form.show());
    form.edits[0]->setFocus();
    // The click gives the focus first and then places the caret where it fell, which by itself
    // would drop a selection made on entry. The whole text must be selected once both are over.
    QTest::mouseClick(form.edits[1], Qt::LeftButton, {}, QPoint(5, 5));
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::focusWidget(), form.edits[1]);
    QCOMPARE(form.edits[1]->selectedText(), u"ANTONIO"_s);
}

void tst_FieldBehaviour::fieldsAddedLaterAndListsBehaveAlike()
{
    Form form(1);
    QVERIFY(form.show());
    // A page built after the window was set up, holding a list field.
    auto *page = new QWidget(&form.window);
    auto *layout = new QVBoxLayout(page);
    auto *later = new QLineEdit(page);
    QComboBox *combo = namesCombo(page);
    combo->setEditText(u"ANTONIO"_s);
    layout->addWidget(later);
    layout->addWidget(combo);
    form.window.layout()->addWidget(page);
    page->show();

    // The page did not exist when the behaviour was installed, so colour, Enter and selection
    // working here show that later children are covered without another call.
    later->setFocus();
    QCOMPARE(later->palette().color(QPalette::Base), Entered);
    QTest::keyClick(later, Qt::Key_Return);
    QCoreApplication::processEvents();
    // The inner text box of an editable QComboBox hands its focus on to the box, so the box is the
    // focus widget even while typing.
    QCOMPARE(QApplication::focusWidget(), combo);
    QCOMPARE(later->palette().color(QPalette::Base), Left);
    QCOMPARE(combo->palette().color(QPalette::Base), Entered);
    QCOMPARE(combo->lineEdit()->selectedText(), u"ANTONIO"_s);
    // No completion unless the list is marked for it.
    combo->lineEdit()->setCursorPosition(0);
    QTest::keyClicks(combo, u"a"_s);
    // The a is simply put in at the caret. With completion on, it would have brought up an entry.
    QCOMPARE(combo->currentText(), u"aANTONIO"_s);
}

void tst_FieldBehaviour::enteredFieldsAreDrawnLightYellow_data()
{
    QTest::addColumn<bool>("editable");
    QTest::newRow("choose-only list") << false;
    QTest::newRow("list that takes typing") << true;
}

// What is drawn, not only the colour set: a list that only chooses draws itself with
// other colours than a text box does.
void tst_FieldBehaviour::enteredFieldsAreDrawnLightYellow()
{
    QFETCH(bool, editable);
    Form form(1);
    auto *combo = new QComboBox(&form.window);
    combo->setEditable(editable);
    combo->addItems({ u"A VISTA"_s, u"FATURAR"_s });
    // Wide enough that the sampled point, three fifths across, is clear of the short entries on
    // the left and the arrow on the right: at 200 pixels it lies at 120.
    combo->setMinimumWidth(200);
    form.window.layout()->addWidget(combo);
    QVERIFY(form.show());
    // A point of the box's face away from its text and its arrow.
    const auto face = [combo] {
        // grab paints the box through its style, so this sees a style that ignores the palette
        // colour, which a look at the palette would miss.
        const QImage image = combo->grab().toImage();
        return image.pixelColor(image.width() * 3 / 5, image.height() / 2);
    };
    // A list not yet entered has to be white as well, and not just one that has been left.
    QCOMPARE(face(), Left);
    form.edits[0]->setFocus();
    QTest::keyClick(form.edits[0], Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), combo);
    QCOMPARE(face(), Entered);
    // Sent to whatever holds the focus, so the same step serves both kinds of list.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), form.edits[0]);
    QCOMPARE(face(), Left);
}

void tst_FieldBehaviour::exitRuleRunsOnLeaving()
{
    Form form(2);
    QStringList seen;
    FieldBehaviour::onEnter(form.edits[0], [&] { seen << u"enter"_s; });
    FieldBehaviour::onExit(form.edits[0], [&] {
        // The colour is already white when the rule runs.
        seen << u"exit "_s + form.edits[0]->palette().color(QPalette::Base).name();
        // The rule rewrites the field it belongs to, so D'Avila must already read DAvila once the
        // click has moved the focus.
        form.edits[0]->setText(form.edits[0]->text().remove(u'\''));
    });
    QVERIFY(form.show());

    form.edits[0]->setFocus();
    QTest::keyClicks(form.edits[0], u"D'Avila"_s);
    // Leaving by the mouse runs the rule as leaving by Enter does.
    QTest::mouseClick(form.edits[1], Qt::LeftButton);
    QCOMPARE(form.edits[0]->text(), u"DAvila"_s);
    // The whole list is compared, so a rule that ran twice or in the wrong order would fail too.
    QCOMPARE(seen, QStringList({ u"enter"_s, u"exit #ffffff"_s }));
}

void tst_FieldBehaviour::commitFocusedFieldKeepsFocus()
{
    Form form(2);
    int exits = 0;
    QStringList departures;
    FieldBehaviour::onExit(form.edits[1], [&] {
        ++exits;
        // Fills an empty field, so the look-up registered below can show whether it ran before or
        // after this rule.
        if (form.edits[1]->text().isEmpty())
            form.edits[1]->setText(u"0,00"_s);
    });
    // A look-up: it sees what the exit rule left.
    FieldBehaviour::onDeparture(form.edits[1], [&] { departures << form.edits[1]->text(); });
    QVERIFY(form.show());
    form.edits[1]->setFocus();

    // A menu command does not take the focus; it commits the field first, its look-up
    // not run.
    FieldBehaviour::commitFocusedField(&form.window);
    // The exit rule has run and filled the field, while focus, colour and look-up are as if the
    // user had not left; the command can then read a finished value.
    QCOMPARE(exits, 1);
    QCOMPARE(departures, QStringList());
    QCOMPARE(form.edits[1]->text(), u"0,00"_s);
    QCOMPARE(QApplication::focusWidget(), form.edits[1]);
    QCOMPARE(form.edits[1]->palette().color(QPalette::Base), Entered);

    // Another field's rule is not run.
    FieldBehaviour::onExit(form.edits[0], [] { QFAIL("the unfocused field's rule ran"); });
    FieldBehaviour::commitFocusedField(&form.window);
    // The count goes up again because the field still has the focus: a commit runs its rule each
    // time, even if nothing was typed since.
    QCOMPARE(exits, 2);
    QCOMPARE(departures, QStringList());

    // Really leaving runs both, the exit rule first.
    form.edits[1]->clear();
    QTest::mouseClick(form.edits[0], Qt::LeftButton);
    QCOMPARE(exits, 3);
    // The list keeps the text as the look-up saw it. Had it run before the exit rule, it would
    // hold an empty text, as the field was cleared just above.
    QCOMPARE(departures, QStringList { u"0,00"_s });
}

void tst_FieldBehaviour::exitRuleOpeningAWindowKeepsTheMove_data()
{
    QTest::addColumn<bool>("byEnter");
    QTest::newRow("Enter") << true;
    QTest::newRow("Tab") << false;
}

// A rule that shows a message (a failed look-up) runs a window of its own while Qt is
// between the old field's focus-out and the new one's focus-in.
void tst_FieldBehaviour::exitRuleOpeningAWindowKeepsTheMove()
{
    QFETCH(bool, byEnter);
    Form form(3);
    int shown = 0;
    FieldBehaviour::onExit(form.edits[0], [&] {
        QDialog message(&form.window);
        // exec blocks, so the timer is started first; it fires inside the dialog's own event loop
        // and closes it.
        QTimer::singleShot(0, &message, &QDialog::accept);
        message.exec();
        // Counted after the dialog has closed. The expected 1 shows that the rule did not run
        // again when the dialog took the activation from the form and gave it back.
        ++shown;
    });
    QVERIFY(form.show());
    form.edits[0]->setFocus();
    QTest::keyClicks(form.edits[0], u"111"_s);

    QTest::keyClick(form.edits[0], byEnter ? Qt::Key_Return : Qt::Key_Tab);
    QCoreApplication::processEvents();
    QCOMPARE(shown, 1);
    // The dialog took the activation, so the form has to have it again before the focus can be
    // checked.
    QVERIFY(QTest::qWaitForWindowActive(&form.window));
    QCOMPARE(QApplication::focusWidget(), form.edits[1]);
    QCOMPARE(form.edits[1]->palette().color(QPalette::Base), Entered);
    QCOMPARE(form.edits[0]->palette().color(QPalette::Base), Left);

    // Typed into whatever has the focus, as a user would; abc must land in the second field and
    // leave 111 alone in the first.
    QTest::keyClicks(QApplication::focusWidget(), u"abc"_s);
    QCOMPARE(form.edits[1]->text(), u"abc"_s);
    QCOMPARE(form.edits[0]->text(), u"111"_s);
}

void tst_FieldBehaviour::multiLineTakesEnter()
{
    Form form(1);
    auto *notes = new QPlainTextEdit(&form.window);
    form.window.layout()->addWidget(notes);
    QVERIFY(form.show());
    notes->setFocus();
    QTest::keyClicks(notes, u"linha 1"_s);
    // Enter belongs to the text here: it starts a new line, and the focus stays.
    QTest::keyClick(notes, Qt::Key_Return);
    QTest::keyClicks(notes, u"linha 2"_s);
    QCoreApplication::processEvents();
    QCOMPARE(notes->toPlainText(), u"linha 1\nlinha 2"_s);
    QCOMPARE(QApplication::focusWidget(), notes);
    // A QPlainTextEdit takes Tab as a character by default. As Enter does not leave this field,
    // Tab has to, and must add nothing to the text.
    QTest::keyClick(notes, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form.edits[0]);
    QCOMPARE(notes->toPlainText(), u"linha 1\nlinha 2"_s);
}

void tst_FieldBehaviour::moneyFieldKeys_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");

    QTest::newRow("dot becomes comma") << u"12.5"_s << u"12,5"_s;
    QTest::newRow("second comma dropped") << u"12,5,0"_s << u"12,50"_s;
    // The dot would turn into a comma, but the field has one already, so the key is dropped and
    // the digits run on.
    QTest::newRow("dot after comma dropped") << u"1,2.3"_s << u"1,23"_s;
    QTest::newRow("letters and signs dropped") << u"-1a2b"_s << u"12"_s;
    // Typing sets no limit on decimals; a third one is refused when the field is left, as
    // moneyTypedOrPasted shows.
    QTest::newRow("any number of decimals") << u"0,125"_s << u"0,125"_s;
}

void tst_FieldBehaviour::moneyFieldKeys()
{
    QFETCH(QString, typed);
    QFETCH(QString, text);

    Form form(2);
    MaskEdBox *money = addMoneyBox(form);
    QVERIFY(form.show());

    money->setFocus();
    QTest::keyClicks(money, typed);
    QCOMPARE(money->text(), text);
    // Apart from showing that Backspace gets through the filter, this makes the last row leavable:
    // 0,125 becomes 0,12, an amount of two decimals.
    QTest::keyClick(money, Qt::Key_Backspace);
    QCOMPARE(money->text(), text.chopped(1));

    QTest::keyClick(money, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::focusWidget(), form.edits[0]);
    // The value stays as it was typed: the first row leaves 12, with its bare comma and no
    // decimals filled in.
    QCOMPARE(money->value(), text.chopped(1));
}

// A paste is taken whole or not at all, whereas typing drops the single key that does not fit: R$
// 5 adds nothing, not even its 5.
void tst_FieldBehaviour::moneyFieldPaste_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("after");

    QTest::newRow("digits") << u"12"_s << u"34"_s << u"1234"_s;
    QTest::newRow("second comma refused") << u"12,5"_s << u",3"_s << u"12,5"_s;
    QTest::newRow("letters refused") << u"12"_s << u"R$ 5"_s << u"12"_s;
    QTest::newRow("dot becomes comma") << u"12"_s << u".5"_s << u"12,5"_s;
    // With a comma further on, the point is a thousands point and is left out. After 1, in the
    // next row the same text would bring a second comma, so it is refused.
    QTest::newRow("written amount") << QString() << u"1.234,50"_s << u"1234,50"_s;
    QTest::newRow("written amount after comma") << u"1,"_s << u"1.234,50"_s << u"1,"_s;
}

void tst_FieldBehaviour::moneyFieldPaste()
{
    QFETCH(QString, before);
    QFETCH(QString, clipboard);
    QFETCH(QString, after);

    Form form(1);
    // A plain QLineEdit this time: the money rules are not tied to MaskEdBox.
    FieldBehaviour::setMoneyField(form.edits[0]);
    form.edits[0]->setText(before);
    QVERIFY(form.show());
    form.edits[0]->setFocus();
    // Entry has selected the whole text, and a paste would replace it. Dropping the selection and
    // going to the end makes the paste add to what is there.
    form.edits[0]->deselect();
    form.edits[0]->end(false);
    QApplication::clipboard()->setText(clipboard);
    QTest::keySequence(form.edits[0], QKeySequence::Paste);
    QCOMPARE(form.edits[0]->text(), after);
}

// When a point is typed, nothing yet tells whether it marks thousands or decimals. 1.234,56
// settles it with its later comma and must end as 1234,56, while 1.500 alone stays 1,500, which
// has three decimals and cannot be left.
void tst_FieldBehaviour::moneyTypedOrPasted_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("text"); // what the field holds
    QTest::addColumn<bool>("leaves");  // false: refused on leaving, the focus stays

    QTest::newRow("thousands point") << u"1.234,56"_s << u"1234,56"_s << true;
    QTest::newRow("office habit") << u"1.500,00"_s << u"1500,00"_s << true;
    QTest::newRow("two thousands points") << u"1.234.567,89"_s << u"1234567,89"_s << true;
    QTest::newRow("plain") << u"1234,5"_s << u"1234,5"_s << true;
    QTest::newRow("dot as the decimal comma") << u"12.50"_s << u"12,50"_s << true;
    QTest::newRow("three decimals") << u"0,125"_s << u"0,125"_s << false;
    QTest::newRow("thousands alone") << u"1.500"_s << u"1,500"_s << false;
    // A comma without digits is no amount, but an empty field may be left, and so may ,50, which
    // has its centavos.
    QTest::newRow("comma alone") << u","_s << u","_s << false;
    QTest::newRow("empty") << QString() << QString() << true;
    QTest::newRow("centavos alone") << u",50"_s << u",50"_s << true;
    // The limit is inclusive: 999999999,99 passes and the next row, one centavo more, does not.
    QTest::newRow("largest amount") << u"999.999.999,99"_s << u"999999999,99"_s << true;
    QTest::newRow("above the largest amount")
        << u"1.000.000.000,00"_s << u"1000000000,00"_s << false;
    // In centavos this is 9223372036854775807, the largest qint64. A check that asked just whether
    // the number fits would let it through.
    QTest::newRow("far above, still a number")
        << u"92233720368547758,07"_s << u"92233720368547758,07"_s << false;
}

// One decimal counts tenths: .5 becomes ,5 and is worth 50 centavos, the same as ,50. A 7 without
// a comma is 700.
void tst_FieldBehaviour::moneyTypedOverTheText_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("cents");
    QTest::newRow("leading comma is centavos") << u",50"_s << u",50"_s << qint64(50);
    QTest::newRow("leading point is centavos") << u".5"_s << u",5"_s << qint64(50);
    QTest::newRow("whole amount") << u"7"_s << u"7"_s << qint64(700);
    QTest::newRow("amount with decimals") << u"12.34"_s << u"12,34"_s << qint64(1234);
}

// Entered by Tab, a money field has its whole text selected ("0,00"): the keys replace
// it, so its comma does not keep out the comma typed.
void tst_FieldBehaviour::moneyTypedOverTheText()
{
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(qint64, cents);
    Form form(1);
    MaskEdBox *money = addMoneyBox(form);
    money->setValue(u"0,00"_s);
    QVERIFY(form.show());
    form.edits[0]->setFocus();
    QTest::keyClick(form.edits[0], Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), money);
    // Waits for the selection and not just for the focus; keys sent earlier would add to 0,00
    // instead of replacing it.
    QTRY_COMPARE(money->selectedText(), u"0,00"_s);
    QTest::keyClicks(money, keys);
    QCOMPARE(money->value(), text);
    QCOMPARE(Money::parse(money->value())->cents(), cents);
}

// Typed or pasted, an amount comes in the same; what is no amount of at most two
// decimals cannot be left, so nothing reads 1,23456 where 1.234,56 was meant.
void tst_FieldBehaviour::moneyTypedOrPasted()
{
    QFETCH(QString, input);
    QFETCH(QString, text);
    QFETCH(bool, leaves);

    // Both ways run with a form and a message list of their own, so the counts of the second pass
    // start from nothing. The word in how tells in a failure which way it was.
    for (const bool paste : { false, true }) {
        const QString how = paste ? u"pasted"_s : u"typed"_s;
        // Gathers the messages shown, so the test can compare their text and number. It is
        // declared before the form and so outlives it.
        ScriptedMessages messages;
        Form form(2);
        MaskEdBox *money = addMoneyBox(form);
        int exits = 0;
        FieldBehaviour::onExit(money, [&exits] { ++exits; });
        QVERIFY(form.show());
        money->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), money);
        if (paste) {
            QApplication::clipboard()->setText(input);
            if (!input.isEmpty())
                QTest::keySequence(money, QKeySequence::Paste);
        } else {
            QTest::keyClicks(money, input);
        }
        QVERIFY2(money->value() == text, qPrintable(how + u": "_s + money->value()));

        // The box is the last stop, so a Tab that is accepted leads round to the first field.
        QTest::keyClick(money, Qt::Key_Tab);
        QCoreApplication::processEvents();
        if (leaves) {
            QVERIFY2(messages.shown().isEmpty(), qPrintable(how));
            QCOMPARE(QApplication::focusWidget(), form.edits[0]);
            QCOMPARE(exits, 1);
        } else {
            // One message, and the exit rule has not run: the amount is checked before the rule,
            // which thus does not get to see a text that is no amount.
            QCOMPARE(messages.shown(), QStringList { FieldBehaviour::moneyHelpText() });
            QTRY_COMPARE(QApplication::focusWidget(), money);
            QCOMPARE(exits, 0);
            QCOMPARE(money->value(), text);
            // Put right, it may be left.
            money->selectAll();
            // Typed over the selected text, so the refused one is replaced and not added to.
            QTest::keyClicks(money, u"12,50"_s);
            QTest::keyClick(money, Qt::Key_Tab);
            QCoreApplication::processEvents();
            QCOMPARE(QApplication::focusWidget(), form.edits[0]);
            QCOMPARE(exits, 1);
            // Still the one message from before: leaving with a proper amount says nothing.
            QCOMPARE(messages.shown().size(), 1);
        }
        // The clipboard belongs to the whole session, so a text left in it would reach the next
        // pass.
        QApplication::clipboard()->clear();
    }
}

// A command started with such a text in the field (a menu item, which takes no
// focus; a button, whose press has already refused it) does nothing.
void tst_FieldBehaviour::commandStopsOnMoneyThatIsNoAmount()
{
    ScriptedMessages messages;
    Form form(1);
    auto *money = new MaskEdBox(&form.window);
    form.window.layout()->addWidget(money);
    auto *save = new QPushButton(u"Grava"_s, &form.window);
    form.window.layout()->addWidget(save);
    FieldBehaviour::setMoneyField(money);
    QVERIFY(form.show());
    int saves = 0;
    connect(save, &QPushButton::clicked, &form.window, [&] {
        // The pattern for a command: commit the field first, and go on only if that returns true.
        if (FieldBehaviour::commitFocusedField(&form.window))
            ++saves;
    });
    money->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), money);
    QTest::keyClicks(money, u"1,23456"_s);

    // The way of a menu item: the focus does not move, so the commit itself has to check the
    // amount, show the message and return false.
    QVERIFY(!FieldBehaviour::commitFocusedField(&form.window));
    QCOMPARE(messages.shown(), QStringList { FieldBehaviour::moneyHelpText() });
    QCOMPARE(QApplication::focusWidget(), money);

    // The button takes the focus as it is pressed: the field refuses it then, and the
    // command that follows neither runs nor says so twice.
    messages.clear();
    // click alone does not move the focus, so the two parts of a real press are made one after the
    // other. The focus change brings the refusal and its message; the commit in the click handler
    // then returns false without a second one.
    save->setFocus(Qt::MouseFocusReason);
    save->click();
    QCOMPARE(saves, 0);
    QCOMPARE(messages.shown(), QStringList { FieldBehaviour::moneyHelpText() });
    QTRY_COMPARE(QApplication::focusWidget(), money);

    money->clear();
    // The field still has the focus and now holds a proper amount, so both the direct commit and
    // the one in the handler return true, and the button saves once.
    QTest::keyClicks(money, u"1.234,56"_s);
    QVERIFY(FieldBehaviour::commitFocusedField(&form.window));
    save->click();
    QCOMPARE(saves, 1);
    QCOMPARE(money->value(), u"1234,56"_s);
}

void tst_FieldBehaviour::dialogKeepsEnterAndEscape()
{
    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    auto *field = new QLineEdit(&dialog);
    auto *save = new QPushButton(u"Salvar"_s, &dialog);
    layout->addWidget(field);
    layout->addWidget(save);
    // In a QDialog, Enter presses the default button from any field. Made default on purpose, this
    // button shows that install takes that away.
    save->setDefault(true);
    int clicks = 0;
    connect(save, &QPushButton::clicked, &dialog, [&] { ++clicks; });
    FieldBehaviour::install(&dialog);
    // A button added after the behaviour was installed is no default either.
    auto *later = new QPushButton(u"Sair"_s, &dialog);
    layout->addWidget(later);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QVERIFY(!save->isDefault() && !save->autoDefault());
    // A QPushButton inside a QDialog starts with autoDefault on, which would let Enter press it
    // from another field; a button added later has to lose it too.
    QVERIFY(!later->autoDefault());

    field->setFocus();
    QTest::keyClick(field, Qt::Key_Return);
    QCoreApplication::processEvents();
    // Enter in the field moves on to the button without pressing it; the press comes with the
    // Enter given on the button itself.
    QCOMPARE(clicks, 0);
    QCOMPARE(QApplication::focusWidget(), save);

    QTest::keyClick(save, Qt::Key_Return);
    QCOMPARE(clicks, 1);

    // A QDialog closes on Escape by default, and what had been typed would go with it.
    QTest::keyClick(field, Qt::Key_Escape);
    QVERIFY(dialog.isVisible());
}

void tst_FieldBehaviour::stripeGridRows_data()
{
    QTest::addColumn<int>("fixedRows");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<bool>>("coloured"); // per data row

    // The count starts at the first data row, whatever the number of fixed rows. With two fixed
    // rows out of five, the data rows are 2, 3 and 4, and row 3 alone is coloured.
    QTest::newRow("one fixed, four data") << 1 << 5 << QList<bool>{ false, true, false, true };
    QTest::newRow("two fixed, three data") << 2 << 5 << QList<bool>{ false, true, false };
    QTest::newRow("no fixed row") << 0 << 3 << QList<bool>{ false, true, false };
}

void tst_FieldBehaviour::stripeGridRows()
{
    QFETCH(int, fixedRows);
    QFETCH(int, rows);
    QFETCH(QList<bool>, coloured);

    FlexGrid grid;
    grid.setCols(3);
    grid.setRows(rows);
    grid.setFixedRows(fixedRows);
    grid.setFixedCols(1);
    // A colour left over from an earlier fill is painted over.
    grid.setCellBackground(fixedRows, 1, Qt::red);

    StripeGridRows(&grid, Cyan);

    for (int r = fixedRows; r < rows; ++r) {
        for (int c = 1; c < 3; ++c) {
            // A row without a stripe gets the grid's own back colour and is not merely skipped,
            // which is how the red cell set above disappears.
            const QColor expected = coloured[r - fixedRows] ? Cyan : grid.backColor();
            QCOMPARE(grid.cellBackground(r, c), expected);
        }
    }
    // Fixed cells keep no colour of their own.
    auto background = [&grid](int r, int c) {
        // Asks the model itself: an invalid value means that no colour was stored for the cell,
        // whereas cellBackground answers with a colour.
        return grid.model()->data(grid.model()->index(r, c), Qt::BackgroundRole);
    };
    for (int r = 0; r < rows; ++r)
        QVERIFY(!background(r, 0).isValid());
    for (int r = 0; r < fixedRows; ++r) {
        for (int c = 0; c < 3; ++c)
            QVERIFY(!background(r, c).isValid());
    }
    // Striping ends with the last cell as the current one, so code that relies on the current row
    // has to set it again afterwards.
    QCOMPARE(grid.row(), rows - 1);
    QCOMPARE(grid.col(), 2);
    // Drawing has to be on again at the end, or later changes to the grid would not show.
    QVERIFY(grid.redraw());
}

void tst_FieldBehaviour::stripeGridWithoutDataRows()
{
    FlexGrid grid;
    grid.setCols(2);
    grid.setRows(1);
    grid.setFixedRows(1);
    grid.setTextMatrix(0, 0, u"Nome"_s);
    StripeGridRows(&grid, Cyan);
    // With nothing but the heading there is no current row, and striping must neither choose one
    // nor colour the heading.
    QCOMPARE(grid.row(), -1);
    QVERIFY(!grid.model()->data(grid.model()->index(0, 1), Qt::BackgroundRole).isValid());
    QVERIFY(grid.redraw());
}

void tst_FieldBehaviour::centerForm()
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QWidget window;
    window.resize(300, 200);
    window.show();
    // The frame's size, title bar included, is dependable only once the window is on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    CenterForm(&window);
    const QRect frame = window.frameGeometry();
    // The frame is centred on the whole screen: on one 800 wide, a frame of 300 starts at (800 -
    // 300) / 2 = 250.
    QCOMPARE(frame.x(), screen.x() + (screen.width() - frame.width()) / 2);
    QCOMPARE(frame.y(), screen.y() + (screen.height() - frame.height()) / 2);

    // Larger than the screen: as large as the screen's room, or its minimum where that
    // is larger still, its top-left corner on the screen.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Larger than the available area, which leaves out room kept by task bars and the like. The
    // window has to shrink until its frame fills that area exactly.
    window.resize(area.width() + 200, area.height() + 100);
    CenterForm(&window);
    QCOMPARE(window.frameGeometry(), area);
    // The minimum stops the shrinking 50 pixels short of fitting. Centring that width would put
    // the left edge off the screen, so it is held at the area's left and the excess falls to the
    // right; the height does fit and is centred in the area.
    window.setMinimumSize(area.width() + 50, 100);
    window.resize(area.width() + 200, 300);
    CenterForm(&window);
    QCOMPARE(window.frameGeometry().topLeft(),
             QPoint(area.x(), area.y() + (area.height() - window.frameGeometry().height()) / 2));
    QCOMPARE(window.width(), area.width() + 50);
}

// Widgets need a QApplication, which this macro creates; the database tests do without one.
QTEST_MAIN(tst_FieldBehaviour)
#include "tst_fieldbehaviour.moc"
