#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>

#include <functional>

class QComboBox;
class QDialog;
class QKeyEvent;
class QWidget;

namespace velonix {

class FlexGrid;

// Key codes are the character codes of a key press: 8 backspace, 13 Enter,
// 44 ",", 46 "."; 0 means no key (the key is swallowed). A helper that takes the key
// by reference may change it.

// The character code of a key press: Enter/Return 13, Backspace 8, a typed character
// its code; 0 for keys that type nothing (arrows, Tab, function keys, shortcuts).
int keyCodeOf(const QKeyEvent *event);

// Colour written &HBBGGRR (blue in the high byte), as the windows give them.
QColor vbColor(quint32 bbggrr);

// Type-ahead in a list field: the text up to the caret plus the typed character is
// looked up (ignoring case) among the entries from the top; the first entry that
// begins with it is selected (as a pick with the mouse: activated is raised), its
// text replaces the typed one, the completed part is selected and the key becomes 0.
// Without a match nothing changes and the key acts normally.
void ComboAutoComplete(QComboBox *combo, int &key);

// Enter (13) moves the focus on to the next control of the window's tab order once
// the current event is over, as Tab does, and the key becomes 0. From the last
// control it wraps to the first; a control on a tab page that is not in front
// brings that page forward. Any other key is left alone.
void EnterToNextControl(QWidget *window, int &key);
// The move itself, at once: the control after the one with the focus.
void focusNextControl(QWidget *window);

// Places the window in the middle of the screen's available area. A window larger than
// that area is made smaller, down to no less than its minimum size, so that it opens
// whole on a small screen; one that cannot shrink enough keeps its top-left corner on
// the screen. Best effort where the platform places windows itself.
void CenterForm(QWidget *window);

// Paints the data rows of a grid alternately in the grid's background (the first
// data row) and the given colour, cell by cell; fixed rows and columns are left
// alone. The current cell ends on the last cell visited.
void StripeGridRows(FlexGrid *grid, const QColor &colour);

// The common field behaviour of a data-entry window, installed once per window. Every
// one-line text box, masked box and editable list in the window (and those added to
// it later) selects its whole text and turns light yellow on entry, turns white on
// leaving and then runs its exit rule; Enter moves on as Tab does (multi-line boxes
// take Enter as a line break). Tab and Enter also reach fields on tab pages that are
// not in front. Enter on a focused button presses it. A paste with no text to paste
// (Ctrl+V, Shift+Insert, a middle click on an empty selection) does nothing in any
// box of the window: some Qt versions crash when a multi-line box is handed an empty
// clipboard, the normal state right after logging in to a desktop.
class FieldBehaviour : public QObject
{
    Q_OBJECT

public:
    // Returns the window's behaviour object (one per window, owned by it).
    static FieldBehaviour *install(QWidget *window);
    // Dialog windows: no button takes Enter as its default and Esc does not close.
    // install() applies it to dialogs itself.
    static void installDialog(QDialog *dialog);

    // Money field. Typing and pasting follow one rule: Enter moves on, then only
    // digits, backspace and one decimal comma pass (a comma in the selection the key
    // replaces does not count: ",50" typed over "0,00" is fifty centavos), and a "."
    // becomes ",". A separator typed (or pasted) right after a comma and exactly three
    // digits turns that comma back into a thousands point, so "1.234,56" comes in as
    // "1234,56". A paste or other edit with anything the keys would refuse is undone.
    // On leaving (and in commitFocusedField) a text that is not an amount, more than
    // two decimals above all ("1,23456", "1,500"), or an amount above 999.999.999,99
    // (so that no sum of a file's amounts can overflow), is refused: moneyHelpText()
    // is shown and the field keeps the focus, its exit rule not run. An empty field may
    // be left: the window's exit rule says what empty means.
    static void setMoneyField(QWidget *field);
    // "Valor inválido. Digite o valor com no máximo duas casas decimais, …"
    static QString moneyHelpText();
    // List field that completes what is typed.
    static void setAutoComplete(QComboBox *combo);
    // Entry without selecting the text (the colour still changes), by Tab and Enter as
    // well, where Qt's line edit would select it: a key typed adds to the text.
    static void setNoSelectOnEntry(QWidget *field);
    // The field's own step when it gains the focus (after the selection and colour).
    static void onEnter(QWidget *field, std::function<void()> hook);
    // The field's exit rule: its normalising (a money or date text written out in full),
    // run each time it loses the focus, after the colour, and before every command
    // (commitFocusedField).
    static void onExit(QWidget *field, std::function<void()> hook);
    // The field's departure rule: what the field does when the focus really leaves it
    // (a look-up that fills other fields from what was typed), after its exit rule. A
    // command started from the field (a menu item, a shortcut) never runs it: the
    // clerk has not left the field, and a look-up would overwrite what was typed in
    // the fields it fills.
    static void onDeparture(QWidget *field, std::function<void()> hook);
    // The field's own key rule, run before the common ones; it may change the key
    // or swallow it (key = 0).
    static void onKey(QWidget *field, std::function<void(int &key)> hook);

    // Runs the exit rule of the window's field that has the focus (its departure rule
    // not), leaving the focus where it is. Every command (button, menu item, shortcut)
    // calls it first, so that what it saves or searches is the field's text as its
    // refusing and normalising rules leave it. False when
    // a field refuses its text (a money field holding no amount; the message has been
    // shown and the field has the focus): the command then does nothing.
    static bool commitFocusedField(QWidget *window);

    // Applies the behaviour to one field now (install() finds them by itself).
    void addField(QWidget *field);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit FieldBehaviour(QWidget *window);
    void watch(QWidget *widget);
    void watchTree(QWidget *root);
    bool handleKey(QWidget *field, QKeyEvent *event);
    void enterField(QWidget *field, bool select);
    // False when the field refused its text and keeps the focus.
    bool leaveField(QWidget *field);
    bool refuseText(QWidget *field);
    void restoreFocusMove(const QPointer<QWidget> &target);

    QPointer<QWidget> m_window;
    // The field that has been entered and not yet left.
    QPointer<QWidget> m_current;
    bool m_activated = false; // the window has been active once
    // A money field whose text was refused and not yet put right.
    QPointer<QWidget> m_refused;
};

} // namespace velonix
