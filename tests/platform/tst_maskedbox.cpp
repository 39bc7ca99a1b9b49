/*
 * Exercises a line edit whose mask marks digit places with # and keeps other characters as
 * literals. Input arrives by keys, clipboard, click or setValue(), and is then compared in two
 * forms: the display text, with literals and prompts, and the value, which carries them only while
 * prompt-include is on. Tests that send input first show, activate and focus the box, since keys
 * would otherwise not reach it as they do for a user. Without a mask the box holds plain text, and
 * a number format changes what is shown only while the focus is elsewhere.
 */
#include "maskedbox.h"

#include <QApplication>
#include <QClipboard>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace velonix;

class tst_MaskEdBox : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test function; a box that outlived its test would still be a top-level
    // widget and fail here.
    void cleanup() { QVERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void typedValue_data();
    void typedValue();
    void nonDigitsNeverEnterPlaces();
    void paste_data();
    void paste();
    void backspaceClearsPlaceAndSkipsLiteral();
    void typingOverWholeSelection();
    void clickPlacesCaret_data();
    void clickPlacesCaret();
    void clearedWhileFocusedTakesTyping();
    void setValueRoundTrip_data();
    void setValueRoundTrip();
    void blankPrompt();
    void plainBoxWithoutMask();
    void moneyFormatOnlyWithoutFocus();
    void formatAmount_data();
    void formatAmount();

private:
    // A box shown and focused, so that keys and paste reach it as a user's would.
    struct Shown
    {
        Shown(const QString &mask, bool promptInclude)
        {
            box.setMask(mask);
            box.setPromptInclude(promptInclude);
            box.show();
            activate();
        }
        void activate()
        {
            box.activateWindow();
            // Activation is granted by the window system some time after the request, so the wait
            // has to come before the focus is set.
            QVERIFY(QTest::qWaitForWindowActive(&box));
            box.setFocus();
            // Typing must start at the first place, wherever taking the focus left the caret.
            box.setCursorPosition(0);
        }
        MaskEdBox box;
    };
};

void tst_MaskEdBox::typedValue_data()
{
    // One typed text is checked against both forms of the value: valueWithout with prompt-include
    // off, valueWith with it on.
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("valueWithout");
    QTest::addColumn<QString>("valueWith");

    QTest::newRow("date") << u"##/##/####"_s << u"25122020"_s << u"25122020"_s << u"25/12/2020"_s;
    // 1205 fills four of eight places. The bare value stops there, while the full form shows the
    // year as four prompts.
    QTest::newRow("date, part typed") << u"##/##/####"_s << u"1205"_s << u"1205"_s << u"12/05/____"_s;
    QTest::newRow("telephone") << u"(##)####-####"_s << u"1134567890"_s << u"1134567890"_s
                               << u"(11)3456-7890"_s;
    QTest::newRow("telephone, empty") << u"(##)####-####"_s << QString() << QString()
                                      << u"(__)____-____"_s;
    QTest::newRow("postal code") << u"#####-###"_s << u"88010"_s << u"88010"_s << u"88010-___"_s;
    QTest::newRow("company number") << u"##.###.###/####-##"_s << u"12345678000195"_s
                                    << u"12345678000195"_s << u"12.345.678/0001-95"_s;
}

void tst_MaskEdBox::typedValue()
{
    QFETCH(QString, mask);
    QFETCH(QString, typed);
    QFETCH(QString, valueWithout);
    QFETCH(QString, valueWith);

    Shown shown(mask, false);
    QTest::keyClicks(&shown.box, typed);
    QCOMPARE(shown.box.value(), valueWithout);
    // Switching the flag after typing changes only how the value is read, not what the box holds;
    // with it on, value and display text agree.
    shown.box.setPromptInclude(true);
    QCOMPARE(shown.box.value(), valueWith);
    QCOMPARE(shown.box.displayText(), valueWith);
}

void tst_MaskEdBox::nonDigitsNeverEnterPlaces()
{
    // Qt's own "#" admits signs and a typed literal would make the caret jump ahead.
    Shown shown(u"(##)####-####"_s, true);
    QTest::keyClicks(&shown.box, u"1-+ a2"_s);
    QCOMPARE(shown.box.value(), u"(12)____-____"_s);
    // The "(" is at 0, the digits at 1 and 2 and the ")" at 3, so the caret has passed the closing
    // bracket and waits at 4.
    QCOMPARE(shown.box.cursorPosition(), 4);
}

void tst_MaskEdBox::paste_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("value");

    QTest::newRow("digits run together") << u"(##)####-####"_s << u"1134567890"_s
                                         << u"(11)3456-7890"_s;
    QTest::newRow("written another way") << u"(##)####-####"_s << u"11 3456-7890"_s
                                         << u"(11)3456-7890"_s;
    // The digits are picked out in order and the mask supplies its own literals: the text yields
    // 88010400, shown as 88010-400.
    QTest::newRow("letters dropped") << u"#####-###"_s << u"CEP 88.010-400"_s << u"88010-400"_s;
    QTest::newRow("shown form") << u"##.###.###/####-##"_s << u"12.345.678/0001-95"_s
                                << u"12.345.678/0001-95"_s;
    // A text without a digit leaves all places empty instead of putting letters in them.
    QTest::newRow("nothing usable") << u"##/##/####"_s << u"abc"_s << u"__/__/____"_s;
}

void tst_MaskEdBox::paste()
{
    QFETCH(QString, mask);
    QFETCH(QString, clipboard);
    QFETCH(QString, value);

    Shown shown(mask, true);
    QApplication::clipboard()->setText(clipboard);
    // Sends the platform's paste shortcut, so the text takes the same path as a user's paste and
    // not a direct call.
    QTest::keySequence(&shown.box, QKeySequence::Paste);
    QCOMPARE(shown.box.value(), value);
}

void tst_MaskEdBox::backspaceClearsPlaceAndSkipsLiteral()
{
    Shown shown(u"##/##/####"_s, true);
    QTest::keyClicks(&shown.box, u"251"_s);
    QCOMPARE(shown.box.cursorPosition(), 4); // the "/" was stepped over
    QTest::keyClick(&shown.box, Qt::Key_Backspace);
    // After "25/1_/____" the first Backspace clears the 1 at index 3; this one steps back over the
    // "/" and clears the 5 at index 1. The caret stays there, so the next 5 typed restores the
    // day.
    QTest::keyClick(&shown.box, Qt::Key_Backspace);
    QCOMPARE(shown.box.value(), u"2_/__/____"_s);
    QTest::keyClicks(&shown.box, u"5"_s);
    QCOMPARE(shown.box.value(), u"25/__/____"_s);
}

void tst_MaskEdBox::typingOverWholeSelection()
{
    // Entering a field selects it all; what is typed then replaces the whole date.
    Shown shown(u"##/##/####"_s, false);
    shown.box.setValue(u"25122020"_s);
    shown.box.selectAll();
    // The first key must discard all eight old digits. Were only four overwritten, the old year
    // 2020 would survive in the value.
    QTest::keyClicks(&shown.box, u"0102"_s);
    QCOMPARE(shown.box.value(), u"0102"_s);
    QCOMPARE(shown.box.displayText(), u"01/02/____"_s);
}

void tst_MaskEdBox::clickPlacesCaret_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("clickAt"); // a caret position, or -1 for the box's right edge
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("value");

    // The tax-number box: blank prompts, so nothing shows where the places are.
    QTest::newRow("empty box, right edge") << u"##############"_s << u" "_s << QString() << -1
                                           << u"11144477735"_s << u"11144477735"_s;
    // The click lands far beyond the two typed digits, yet typing must go on at the third place,
    // so 12 and 052020 join to a full date.
    QTest::newRow("part typed, right edge") << u"##/##/####"_s << u"_"_s << u"12"_s << -1
                                            << u"052020"_s << u"12052020"_s;
    // Caret position 7 lies past the "-" among empty places. The caret has to fall back to the
    // fourth place, or a gap would open after 880.
    QTest::newRow("part typed, among empty places")
        << u"#####-###"_s << u"_"_s << u"880"_s << 7 << u"10400"_s << u"88010400"_s;
    // Qt's masks type over a filled place; the click chose which one.
    QTest::newRow("inside typed digits") << u"##/##/####"_s << u"_"_s << u"25122020"_s << 1
                                         << u"9"_s << u"29122020"_s;
}

void tst_MaskEdBox::clickPlacesCaret()
{
    QFETCH(QString, mask);
    QFETCH(QString, prompt);
    QFETCH(QString, before);
    QFETCH(int, clickAt);
    QFETCH(QString, typed);
    QFETCH(QString, value);

    Shown shown(mask, false);
    shown.box.setPromptChar(prompt.at(0));
    // A fixed width makes the click points independent of the size the box got when shown.
    shown.box.resize(300, shown.box.sizeHint().height());
    shown.box.setCursorPosition(0);
    QTest::keyClicks(&shown.box, before);
    QCOMPARE(shown.box.value(), before);

    const int middle = shown.box.height() / 2;
    // Three pixels inside the right edge, so that the click still hits the box.
    QPoint point(shown.box.width() - 3, middle);
    if (clickAt >= 0) {
        // The point just right of the caret place asked for.
        int x = 0;
        // Walks right one pixel at a time until the caret position under the point reaches
        // clickAt. The width check ends the loop if no such position exists, and the comparison
        // below then fails the test.
        while (x < shown.box.width() && shown.box.cursorPositionAt(QPoint(x, middle)) < clickAt)
            ++x;
        point = QPoint(x + 1, middle);
        QCOMPARE(shown.box.cursorPositionAt(point), clickAt);
    }
    QTest::mouseClick(&shown.box, Qt::LeftButton, {}, point);
    // Where the caret landed is judged by the outcome of typing: a click at 1 in 25/12/2020
    // followed by 9 replaces the 5 and gives 29/12/2020.
    QTest::keyClicks(&shown.box, typed);
    QCOMPARE(shown.box.value(), value);
}

void tst_MaskEdBox::clearedWhileFocusedTakesTyping()
{
    // A new record clears the box that already has the focus.
    Shown shown(u"##############"_s, false);
    shown.box.setPromptChar(u' ');
    shown.box.setCursorPosition(0);
    QTest::keyClicks(&shown.box, u"123"_s);
    QCOMPARE(shown.box.value(), u"123"_s);
    // The test neither moves the caret nor sets the focus again after this, although 123 left the
    // caret behind the third place.
    shown.box.clearValue();
    QTest::keyClicks(&shown.box, u"456"_s);
    QCOMPARE(shown.box.value(), u"456"_s);
}

void tst_MaskEdBox::setValueRoundTrip_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<bool>("promptInclude");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");

    QTest::newRow("date digits") << u"##/##/####"_s << false << u"25122020"_s << u"25/12/2020"_s;
    QTest::newRow("date as shown") << u"##/##/####"_s << true << u"25/12/2020"_s << u"25/12/2020"_s;
    // The prompts in the middle keep their positions, so 1234 stays in the last group and does not
    // slide left into the gap.
    QTest::newRow("telephone with prompts") << u"(##)####-####"_s << true << u"(11)____-1234"_s
                                            << u"(11)____-1234"_s;
    QTest::newRow("postal code") << u"#####-###"_s << false << u"88010400"_s << u"88010-400"_s;
    QTest::newRow("company number") << u"##.###.###/####-##"_s << false << u"12345678000195"_s
                                    << u"12.345.678/0001-95"_s;
    QTest::newRow("empty") << u"#####-###"_s << true << u"_____-___"_s << u"_____-___"_s;
}

void tst_MaskEdBox::setValueRoundTrip()
{
    QFETCH(QString, mask);
    QFETCH(bool, promptInclude);
    QFETCH(QString, stored);
    QFETCH(QString, shown);

    MaskEdBox box;
    box.setMask(mask);
    box.setPromptInclude(promptInclude);
    box.setValue(stored);
    QCOMPARE(box.displayText(), shown);
    QCOMPARE(box.value(), stored);
    box.clearValue();
    // With prompts included, an emptied box still reads as its whole pattern: "#####-###" gives
    // "_____-___". Without them it reads as empty.
    QCOMPARE(box.value(), promptInclude ? QString(mask).replace(u'#', u'_') : QString());
}

void tst_MaskEdBox::blankPrompt()
{
    MaskEdBox box;
    box.setMask(u"##/##/####"_s);
    box.setPromptChar(u' ');
    box.setValue(u"1205"_s);
    QCOMPARE(box.displayText(), u"12/05/    "_s);
    QCOMPARE(box.value(), u"1205"_s);
    // Four of eight places are filled. Blank prompts look like text in the display but do not
    // count as digits.
    QVERIFY(!box.isComplete());
    box.setValue(u"12052020"_s);
    QVERIFY(box.isComplete());
}

void tst_MaskEdBox::plainBoxWithoutMask()
{
    MaskEdBox box;
    box.setMaxLength(64);
    box.setValue(u"Rua D'Ávila, 12 - fundos"_s);
    QCOMPARE(box.value(), u"Rua D'Ávila, 12 - fundos"_s);
    box.setValue(QString(70, u'x'));
    // The length limit holds for text set by code as well: 70 characters are cut to 64.
    QCOMPARE(box.value().size(), 64);
}

void tst_MaskEdBox::moneyFormatOnlyWithoutFocus()
{
    MaskEdBox box;
    box.setMaxLength(64);
    box.setFormat(u"#,##0.00"_s);
    box.show();
    box.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&box));
    box.setFocus();
    QTest::keyClicks(&box, u"1500,5"_s);
    QCOMPARE(box.text(), u"1500,5"_s);

    box.clearFocus();
    // The format is written with a comma for groups and a dot for decimals, but the output uses
    // them the other way round, and the missing decimal is filled with a zero.
    QCOMPARE(box.text(), u"1.500,50"_s);
    QCOMPARE(box.value(), u"1500,5"_s); // the value is what was typed

    box.setFocus();
    QCOMPARE(box.text(), u"1500,5"_s);

    box.clearFocus();
    // Set without the focus, so the format applies at once; text that is not an amount, as in the
    // next case, is shown unchanged.
    box.setValue(u"0,00"_s);
    QCOMPARE(box.text(), u"0,00"_s);
    box.setValue(u"abc"_s);
    QCOMPARE(box.text(), u"abc"_s);
}

void tst_MaskEdBox::formatAmount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    QTest::newRow("decimals filled") << u"1500,5"_s << u"1.500,50"_s;
    QTest::newRow("whole number") << u"1234567"_s << u"1.234.567,00"_s;
    QTest::newRow("already grouped") << u"1.234,50"_s << u"1.234,50"_s;
    QTest::newRow("leading comma") << u",5"_s << u"0,50"_s;
    QTest::newRow("zero") << u"0"_s << u"0,00"_s;
    QTest::newRow("rounded half up") << u"0,125"_s << u"0,13"_s;
    // The cents round from 99,5 to 100, which carries into the whole part and adds a thousands
    // group.
    QTest::newRow("rounding carries") << u"999,995"_s << u"1.000,00"_s;
    QTest::newRow("negative") << u"-12,3"_s << u"-12,30"_s;
    // These 21 digits exceed what a 64-bit integer can hold, and every one must still be printed.
    QTest::newRow("beyond 64-bit") << u"123456789012345678901"_s << u"123.456.789.012.345.678.901,00"_s;
    QTest::newRow("not an amount") << u"12a"_s << u"12a"_s;
    // A dot must be followed by a group of three digits; here two follow, so the text is returned
    // as it came.
    QTest::newRow("misgrouped") << u"12.34"_s << u"12.34"_s;
    QTest::newRow("empty") << QString() << QString();
}

void tst_MaskEdBox::formatAmount()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(MaskEdBox::formatAmount(text, u"#,##0.00"_s), shown);
    // Both spellings of the format must give the same result for every row.
    QCOMPARE(MaskEdBox::formatAmount(text, u"###,##0.00"_s), shown);
}

QTEST_MAIN(tst_MaskEdBox)
#include "tst_maskedbox.moc"
