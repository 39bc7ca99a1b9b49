/*
 * Turns typed, pasted, dropped or stored text into what a line edit shows, and back. With a mask,
 * the mask is translated for Qt so that each character of the shown text stands at the same index
 * as its mask character; reading, filling and caret placement all lean on that match. Key, paste,
 * drop and input-method events are filtered down to digits before Qt's own handling gets them.
 * Without a mask but with a format, leaving the box swaps the typed text for a formatted amount
 * and keeps the typed text aside until the focus returns.
 */
#include "maskedbox.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include <optional>

using namespace Qt::StringLiterals;

namespace velonix {

namespace {

// Qt's own mask language reads letters and a few signs as place holders; a literal
// of ours that is one of them has to be escaped.
bool isQtMaskMeta(QChar c)
{
    return c.isLetter() || u"09#<>!\\[]{};"_s.contains(c);
}

// Keeps ASCII digits only: isDigit alone also accepts the digits of other scripts.
QString onlyDigits(const QString &text)
{
    QString digits;
    for (QChar c : text) {
        if (c.isDigit() && c.unicode() < 128)
            digits += c;
    }
    return digits;
}

// An amount split into digit strings, so that no size or precision is lost to a number type. The
// decimals stay as typed, neither padded nor rounded.
struct Amount
{
    bool negative = false;
    QString integerDigits; // no leading zeros, may be empty
    QString decimals;
};

// Brazilian amount text: optional "-", digits run together or grouped by "." in
// threes, optionally "," and decimals.
std::optional<Amount> readAmount(const QString &input)
{
    QString text = input.trimmed();
    Amount a;
    if (text.startsWith(u'-')) {
        a.negative = true;
        text.remove(0, 1);
    }
    const qsizetype comma = text.indexOf(u',');
    QString whole = comma < 0 ? text : text.left(comma);
    const QString decimals = comma < 0 ? QString() : text.mid(comma + 1);
    if (whole.isEmpty() && decimals.isEmpty())
        return std::nullopt;
    // With dots, the first group has one to three digits and each later one exactly three:
    // "1.500,50" gives whole "1500" and decimals "50", while "1.50" is refused.
    if (whole.contains(u'.')) {
        const QStringList groups = whole.split(u'.');
        if (groups.first().isEmpty() || groups.first().size() > 3)
            return std::nullopt;
        for (qsizetype i = 1; i < groups.size(); ++i) {
            if (groups[i].size() != 3)
                return std::nullopt;
        }
        whole = groups.join(QString());
    }
    // Also refuses a second comma, which is still in the decimals here, and a space after the
    // minus sign.
    if (onlyDigits(whole) != whole || onlyDigits(decimals) != decimals)
        return std::nullopt;
    // "0" and "000" end as an empty string, which formatAmount turns back into a single zero.
    while (whole.startsWith(u'0'))
        whole.remove(0, 1);
    a.integerDigits = whole;
    a.decimals = decimals;
    return a;
}

// Adds one to a string of decimal digits.
QString incremented(QString digits)
{
    // Carries from the right: "199" becomes "200". When every digit is a nine the result is one
    // digit longer, "99" giving "100", and an empty string gives "1".
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] == u'9') {
            digits[i] = u'0';
        } else {
            digits[i] = QChar(digits[i].unicode() + 1);
            return digits;
        }
    }
    return u'1' + digits;
}

} // namespace

MaskEdBox::MaskEdBox(QWidget *parent)
    : QLineEdit(parent)
{
}

void MaskEdBox::setMask(const QString &mask)
{
    m_mask = mask;
    applyMask();
}

QString MaskEdBox::mask() const
{
    return m_mask;
}

void MaskEdBox::setPromptChar(QChar c)
{
    const QString value = this->value();
    m_prompt = c;
    applyMask();
    if (!m_mask.isEmpty() && !m_promptInclude)
        setValue(value);
}

QChar MaskEdBox::promptChar() const
{
    return m_prompt;
}

// Changes only how value() reads the box; the shown text stays as it is.
void MaskEdBox::setPromptInclude(bool include)
{
    m_promptInclude = include;
}

bool MaskEdBox::promptInclude() const
{
    return m_promptInclude;
}

void MaskEdBox::setFormat(const QString &format)
{
    // Must be read before the flag is cleared: while the formatted text shows, value() gives the
    // kept typed text, and afterwards it would give the formatted one.
    const QString typed = value();
    m_format = format;
    m_showingFormatted = false;
    QLineEdit::setText(typed);
    if (!hasFocus())
        showFormatted();
}

QString MaskEdBox::format() const
{
    return m_format;
}

void MaskEdBox::applyMask()
{
    if (m_mask.isEmpty()) {
        setInputMask(QString());
        return;
    }
    QString qtMask;
    for (QChar c : m_mask) {
        if (c == u'#') {
            // Qt's "0" takes a digit but does not require one, so a place may stay empty.
            // "##/##/####" with the prompt "_" becomes "00/00/0000;_".
            qtMask += u'0';
        } else {
            if (isQtMaskMeta(c))
                qtMask += u'\\';
            qtMask += c;
        }
    }
    qtMask += u';';
    qtMask += m_prompt;
    setInputMask(qtMask);
}

bool MaskEdBox::isPlace(int pos) const
{
    return pos >= 0 && pos < m_mask.size() && m_mask[pos] == u'#';
}

// Where typing goes on: the first empty place after the last typed digit (the end
// when the places are full). Without a mask, the end of the text.
int MaskEdBox::typingPosition() const
{
    // displayText keeps the prompts of empty places, so its indexes match the mask's; Qt's text()
    // leaves them out.
    const QString shown = QLineEdit::displayText();
    if (m_mask.isEmpty())
        return int(shown.size());
    int lastTyped = -1;
    for (int i = 0; i < m_mask.size() && i < shown.size(); ++i) {
        if (isPlace(i) && shown[i].isDigit())
            lastTyped = i;
    }
    // Literals are stepped over: "12/__/____" gives 3, not 2. A gap before the last digit is not
    // looked for: "1_/3_/____" gives 4.
    for (int i = lastTyped + 1; i < m_mask.size(); ++i) {
        if (isPlace(i))
            return i;
    }
    return int(m_mask.size());
}

QString MaskEdBox::value() const
{
    if (m_mask.isEmpty())
        return m_showingFormatted ? m_raw : text();
    const QString shown = QLineEdit::displayText();
    if (m_promptInclude)
        return shown;
    QString typed;
    for (int i = 0; i < shown.size() && i < m_mask.size(); ++i) {
        if (isPlace(i) && shown[i].isDigit())
            typed += shown[i];
    }
    return typed;
}

void MaskEdBox::setValue(const QString &value)
{
    if (m_mask.isEmpty()) {
        // Cleared first, because showFormatted does nothing while the flag is set and would leave
        // the previous value's text in m_raw.
        m_showingFormatted = false;
        QLineEdit::setText(value);
        if (!m_format.isEmpty() && !hasFocus())
            showFormatted();
        return;
    }
    // For the mask "##/##/####", "12/__/2024" is laid in as it stands and keeps its gap, while
    // "12032024" has another length and is dealt out in order as "12/03/2024".
    bool inPlace = value.size() == m_mask.size();
    for (int i = 0; inPlace && i < m_mask.size(); ++i) {
        if (!isPlace(i) && value[i] != m_mask[i])
            inPlace = false;
    }
    QString shown;
    if (inPlace) {
        for (int i = 0; i < m_mask.size(); ++i) {
            if (isPlace(i))
                shown += value[i].isDigit() ? value[i] : m_prompt;
            else
                shown += m_mask[i];
        }
    } else {
        // Digits beyond the last place are dropped; places left over show the prompt, so an empty
        // value empties the box.
        const QString digits = onlyDigits(value);
        qsizetype next = 0;
        for (int i = 0; i < m_mask.size(); ++i) {
            if (isPlace(i))
                shown += next < digits.size() ? digits[next++] : m_prompt;
            else
                shown += m_mask[i];
        }
    }
    QLineEdit::setText(shown);
    // A box cleared or refilled while it has the focus (a new record) takes typing
    // at once; Qt would leave the caret behind the last empty place.
    setCursorPosition(typingPosition());
}

QString MaskEdBox::displayText() const
{
    return QLineEdit::displayText();
}

void MaskEdBox::clearValue()
{
    setValue(QString());
}

bool MaskEdBox::isComplete() const
{
    if (m_mask.isEmpty())
        return true;
    const QString shown = QLineEdit::displayText();
    for (int i = 0; i < m_mask.size(); ++i) {
        if (isPlace(i) && (i >= shown.size() || !shown[i].isDigit()))
            return false;
    }
    return true;
}

QString MaskEdBox::formatAmount(const QString &text, const QString &format)
{
    const std::optional<Amount> amount = readAmount(text);
    if (!amount)
        return text;
    const qsizetype point = format.indexOf(u'.');
    // The characters after the format's point count as decimal places: two for "#,##0.00".
    const qsizetype places = point < 0 ? 0 : format.size() - point - 1;
    const bool grouped = format.contains(u',');

    QString whole = amount->integerDigits;
    QString decimals = amount->decimals;
    if (decimals.size() > places) {
        // Half away from zero, on the digits themselves.
        const bool up = decimals[places] >= u'5';
        decimals.truncate(places);
        if (up) {
            // Whole and decimals are raised as one number so that a carry crosses the comma:
            // "9,995" at two places gives "999", then "1000", split into "10" and "00".
            const QString joined = incremented(whole + decimals);
            whole = joined.left(joined.size() - places);
            decimals = joined.right(places);
        }
    }
    while (decimals.size() < places)
        decimals += u'0';
    while (whole.startsWith(u'0'))
        whole.remove(0, 1);
    if (whole.isEmpty())
        whole = u"0"_s;
    if (grouped) {
        // Working from the right leaves the positions still to come unmoved: "1234567" becomes
        // "1234.567", then "1.234.567". Stopping above 0 avoids a leading dot.
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, u'.');
    }
    QString result = whole;
    if (places > 0)
        result += u',' + decimals;
    // An amount that rounds to zero loses its minus sign: "-0,004" shows as "0,00".
    const bool zero = onlyDigits(result).count(u'0') == onlyDigits(result).size();
    if (amount->negative && !zero)
        result.prepend(u'-');
    return result;
}

void MaskEdBox::showFormatted()
{
    // A second call while the formatted text shows would store that text in m_raw as if it had
    // been typed.
    if (m_format.isEmpty() || !m_mask.isEmpty() || m_showingFormatted)
        return;
    m_raw = text();
    m_showingFormatted = true;
    QLineEdit::setText(formatAmount(m_raw, m_format));
}

void MaskEdBox::keyPressEvent(QKeyEvent *event)
{
    // Taken before Qt's own handling, which would insert the clipboard text with its literals.
    if (event == QKeySequence::Paste) {
        pasteFiltered();
        event->accept();
        return;
    }
    if (!m_mask.isEmpty()) {
        const QString typed = event->text();
        // Shortcuts pass through, as do keys such as Backspace, whose text is not printable.
        const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
        // Only digits go into the places; Qt would let a typed literal jump ahead.
        if (!command && !typed.isEmpty() && typed[0].isPrint() && onlyDigits(typed) != typed) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void MaskEdBox::focusInEvent(QFocusEvent *event)
{
    // The typed text returns before the base class runs, so that the selection Qt makes on
    // entering by Tab covers it.
    if (m_showingFormatted) {
        m_showingFormatted = false;
        QLineEdit::setText(m_raw);
    }
    QLineEdit::focusInEvent(event);
}

void MaskEdBox::focusOutEvent(QFocusEvent *event)
{
    // The base class runs first, so handlers of editingFinished still find the typed text in the
    // box.
    QLineEdit::focusOutEvent(event);
    // A menu opening or the window losing activation is not leaving the box: the typed text stays.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        showFormatted();
}

void MaskEdBox::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    // A click beyond what is typed lands among empty places or behind the mask, where
    // digits would be dropped or leave a gap: the caret goes where typing goes on.
    if (m_mask.isEmpty() || event->button() != Qt::LeftButton || hasSelectedText())
        return;
    const int typing = typingPosition();
    // A click among the digits already typed keeps its place, so they can be corrected.
    if (cursorPosition() > typing)
        setCursorPosition(typing);
}

void MaskEdBox::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    // popup() returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (!m_mask.isEmpty()) {
        const QList<QAction *> actions = menu->actions();
        for (QAction *action : actions) {
            if (action->objectName() == u"edit-paste"_s) {
                // Qt's own paste is cut off first; otherwise one click would paste twice, once
                // unfiltered.
                disconnect(action, &QAction::triggered, nullptr, nullptr);
                connect(action, &QAction::triggered, this, &MaskEdBox::pasteFiltered);
            }
        }
    }
    menu->popup(event->globalPos());
}

void MaskEdBox::dropEvent(QDropEvent *event)
{
    if (m_mask.isEmpty() || !event->mimeData()->hasText()) {
        QLineEdit::dropEvent(event);
        return;
    }
    event->acceptProposedAction();
    insertFiltered(event->mimeData()->text());
}

void MaskEdBox::inputMethodEvent(QInputMethodEvent *event)
{
    // Composition in progress commits an empty string, which passes this test and reaches Qt.
    if (!m_mask.isEmpty() && onlyDigits(event->commitString()) != event->commitString()) {
        event->accept();
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

void MaskEdBox::pasteFiltered()
{
    // insert() changes the text even of a read-only box, so the check is made here.
    if (isReadOnly())
        return;
    const QString text = QApplication::clipboard()->text();
    if (m_mask.isEmpty())
        insert(text);
    else
        insertFiltered(text);
}

void MaskEdBox::insertFiltered(const QString &text)
{
    // Literals in the pasted text are the mask's own or noise; only the digits fill
    // the places, from the caret on.
    const QString digits = onlyDigits(text);
    // insert() replaces the selection, so text without digits still deletes what is selected; with
    // no selection it changes nothing.
    if (!digits.isEmpty() || hasSelectedText())
        insert(digits);
}

} // namespace velonix
