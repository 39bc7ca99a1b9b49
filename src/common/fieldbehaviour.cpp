#include "fieldbehaviour.h"

#include "flexgrid.h"
#include "maskedbox.h"
#include "messages.h"
#include "money.h"
#include "textfunctions.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace velonix {

namespace {

constexpr quint32 EnteredColour = 0xC0FFFF; // light yellow
constexpr quint32 LeftColour = 0xFFFFFF;    // white
// The largest amount a money field takes, 999.999.999,99: more than the office could
// mean, and small enough that no sum of a file's amounts can leave the range the
// totals are kept in.
constexpr qint64 largestTypedCents = 99'999'999'999;

// What a window has set on one of its fields. Lives as a child of the field, so it
// goes with it.
class FieldHooks : public QObject
{
public:
    using QObject::QObject;

    bool money = false;
    bool autoComplete = false;
    bool noSelect = false;
    bool inExit = false;
    QString lastText; // a money field's text before the edit being checked
    std::function<void()> enter;
    std::function<void()> exit;
    std::function<void()> departure;
    std::function<void(int &)> key;
};

FieldHooks *findHooks(QWidget *field)
{
    if (!field)
        return nullptr;
    const QObjectList &children = field->children();
    for (QObject *child : children) {
        if (auto *hooks = dynamic_cast<FieldHooks *>(child))
            return hooks;
    }
    return nullptr;
}

FieldHooks *hooksOf(QWidget *field)
{
    if (FieldHooks *hooks = findHooks(field))
        return hooks;
    return new FieldHooks(field);
}

// Runs a field's exit handler (and, when the focus really leaves, its departure
// handler), once: either may move the focus, which would leave the field again while
// it runs.
void runExit(QWidget *field, bool departing)
{
    FieldHooks *hooks = findHooks(field);
    if (!hooks || hooks->inExit)
        return;
    QPointer<FieldHooks> alive(hooks);
    hooks->inExit = true;
    if (hooks->exit)
        hooks->exit();
    if (alive && departing && hooks->departure)
        hooks->departure();
    if (alive)
        hooks->inExit = false;
}

bool isMultiLine(const QWidget *w)
{
    return qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QTextEdit *>(w);
}

// The field a widget belongs to: the combo box for its own line edit, else the text
// box itself; nullptr for anything that is not a field.
QWidget *fieldOf(QObject *object)
{
    auto *w = qobject_cast<QWidget *>(object);
    if (!w)
        return nullptr;
    if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        auto *combo = qobject_cast<QComboBox *>(edit->parentWidget());
        if (combo && combo->lineEdit() == edit)
            return combo;
        return edit;
    }
    if (qobject_cast<QComboBox *>(w) || isMultiLine(w))
        return w;
    return nullptr;
}

QLineEdit *lineEditOf(QWidget *field)
{
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        return edit;
    if (auto *combo = qobject_cast<QComboBox *>(field))
        return combo->lineEdit();
    return nullptr;
}

// A list that only chooses is drawn as a shaded button, whatever its palette says: its
// face takes a colour only from a style sheet, which draws it flat, as a text box.
void paintChoiceList(QComboBox *combo, const QColor &colour)
{
    combo->setProperty("vx_choiceList", true);
    combo->setStyleSheet(u"QComboBox { background-color: %1; border: 1px solid #8f8f8f; "
                         "border-radius: 2px; padding: 1px 4px; } "
                         "QComboBox:disabled { background-color: palette(button); color: gray; }"_s
                             .arg(colour.name()));
}

bool isChoiceList(QWidget *w)
{
    auto *combo = qobject_cast<QComboBox *>(w);
    return combo && !combo->isEditable();
}

void setBackground(QWidget *field, const QColor &colour)
{
    QPalette p = field->palette();
    p.setColor(QPalette::Base, colour);
    field->setPalette(p);
    if (isChoiceList(field)) {
        paintChoiceList(static_cast<QComboBox *>(field), colour);
    } else if (field->property("vx_choiceList").toBool()) {
        // Made editable since: its line edit shows the palette's colour again.
        field->setProperty("vx_choiceList", false);
        field->setStyleSheet(QString());
    }
}

void selectWholeText(QWidget *field)
{
    if (QLineEdit *edit = lineEditOf(field))
        edit->selectAll();
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(field))
        plain->selectAll();
    else if (auto *rich = qobject_cast<QTextEdit *>(field))
        rich->selectAll();
}

bool hasFocusWithin(QWidget *field)
{
    QWidget *focus = QApplication::focusWidget();
    return focus && (focus == field || field->isAncestorOf(focus));
}

// A page of a tab widget (the tab widget keeps its pages in a stacked widget).
QTabWidget *tabWidgetOfPage(QWidget *page)
{
    QWidget *stack = page->parentWidget();
    if (!qobject_cast<QStackedWidget *>(stack))
        return nullptr;
    auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget());
    return tabs && tabs->indexOf(page) >= 0 ? tabs : nullptr;
}

// Whether Tab may stop at w. A widget hidden only because its tab page is not in
// front may: the pages that hold it are returned so the caller can bring them forward.
bool isTabStop(QWidget *window, QWidget *w, QList<QWidget *> *pages)
{
    if (w == window || !window->isAncestorOf(w))
        return false;
    if (!(w->focusPolicy() & Qt::TabFocus) || w->focusProxy() || !w->isEnabled())
        return false;
    for (QWidget *a = w; a && a != window; a = a->parentWidget()) {
        const bool hidden = a->isHidden() && a->testAttribute(Qt::WA_WState_ExplicitShowHide);
        if (!hidden)
            continue;
        QTabWidget *tabs = tabWidgetOfPage(a);
        if (!tabs || !tabs->isTabEnabled(tabs->indexOf(a)))
            return false;
        pages->prepend(a);
    }
    return true;
}

void moveFocus(QWidget *window, bool forward)
{
    if (!window)
        return;
    QWidget *start = QApplication::focusWidget();
    if (!start || !window->isAncestorOf(start))
        start = window->focusWidget();
    if (!start || !window->isAncestorOf(start))
        start = window;
    QWidget *w = start;
    for (;;) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == start)
            return;
        QList<QWidget *> pages;
        if (isTabStop(window, w, &pages)) {
            for (QWidget *page : std::as_const(pages))
                tabWidgetOfPage(page)->setCurrentWidget(page);
            // Qt's line edit selects its whole text when entered by Tab: a field that
            // keeps its caret is entered for no reason of Tab's.
            const FieldHooks *hooks = findHooks(fieldOf(w));
            w->setFocus(hooks && hooks->noSelect ? Qt::OtherFocusReason
                                                 : forward ? Qt::TabFocusReason
                                                           : Qt::BacktabFocusReason);
            return;
        }
    }
}

// Whether the clipboard (or, on X11, the selection a middle click pastes) has text.
// An empty clipboard is the usual state on a desktop just logged in to; some Qt
// versions crash when a multi-line box is handed its empty contents, and a one-line
// box would still replace its selection with nothing.
bool clipboardHasText(QClipboard::Mode mode)
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData(mode);
    return data && !data->formats().isEmpty() && !data->text().isEmpty();
}

// A text box, or the viewport a multi-line box receives its mouse events on.
bool isEditorSurface(QWidget *w)
{
    if (qobject_cast<QLineEdit *>(w) || isMultiLine(w))
        return true;
    QWidget *parent = w ? w->parentWidget() : nullptr;
    if (auto *plain = qobject_cast<QPlainTextEdit *>(parent))
        return plain->viewport() == w;
    if (auto *rich = qobject_cast<QTextEdit *>(parent))
        return rich->viewport() == w;
    return false;
}

// A separator typed at the end of a money field, right after a comma and exactly
// three digits, shows that the comma was a thousands point: it goes and the new
// separator is the decimal comma. So "1.234,56" comes in as "1234,56", typed or
// pasted, and not as 1,23456. `head` is the text before the caret; true when it
// was rewritten (the separator included).
bool regroupThousands(QString &head, const QString &tail, QChar c)
{
    if ((c != u',' && c != u'.') || !tail.isEmpty())
        return false;
    const qsizetype comma = head.indexOf(u',');
    if (comma < 0 || head.size() - comma - 1 != 3)
        return false;
    for (qsizetype i = comma + 1; i < head.size(); ++i) {
        if (!head[i].isDigit())
            return false;
    }
    head.remove(comma, 1);
    head += u',';
    return true;
}

// One character of a paste into a money field, as the keys would take it: digits,
// backspace and one decimal comma pass, "." becomes "," (DecimalKeyFilter), and a
// thousands point is recognised as above. False when the character is refused.
bool typeMoneyCharacter(QString &head, const QString &tail, QChar c)
{
    if (regroupThousands(head, tail, c))
        return true;
    int key = c.unicode();
    DecimalKeyFilter(head + tail, key);
    if (key == 0)
        return false;
    head += QChar(key);
    return true;
}

// Money fields: an edit the keys did not make (a paste, a drop, an undo) follows the
// key rule as if its characters had been typed one by one at the caret; if any of
// them would be refused, the edit is undone.
void checkMoneyEdit(QLineEdit *edit, FieldHooks *hooks, const QString &next)
{
    const QString prev = hooks->lastText;
    qsizetype prefix = 0;
    while (prefix < prev.size() && prefix < next.size() && prev[prefix] == next[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < prev.size() - prefix && suffix < next.size() - prefix
           && prev[prev.size() - 1 - suffix] == next[next.size() - 1 - suffix])
        ++suffix;
    const QString inserted = next.mid(prefix, next.size() - prefix - suffix);
    if (inserted.isEmpty())
        return;
    const QString tail = prev.right(suffix);
    QString head = prev.left(prefix);
    for (QChar c : inserted.trimmed()) {
        if (!typeMoneyCharacter(head, tail, c)) {
            edit->setText(prev);
            edit->setCursorPosition(int(prefix));
            return;
        }
    }
    if (head + tail != next) {
        edit->setText(head + tail);
        edit->setCursorPosition(int(head.size()));
    }
}

// The text a money field holds: a masked box's value, otherwise the box's text.
QString moneyText(QWidget *field)
{
    if (auto *box = qobject_cast<MaskEdBox *>(field))
        return box->value();
    QLineEdit *edit = lineEditOf(field);
    return edit ? edit->text() : QString();
}

// A money field may be left empty (its window says what empty means) or holding an
// amount; anything else, three decimals above all, would store a wrong value.
bool holdsAmountOrNothing(QWidget *field)
{
    const QString text = moneyText(field);
    if (text.trimmed().isEmpty())
        return true;
    const std::optional<Money> amount = Money::parse(text);
    return amount && amount->cents() <= largestTypedCents && amount->cents() >= -largestTypedCents;
}

// Back into a field, its tab pages brought forward first.
void focusField(QWidget *field)
{
    for (QWidget *a = field; a && !a->isWindow(); a = a->parentWidget()) {
        if (QTabWidget *tabs = tabWidgetOfPage(a))
            tabs->setCurrentWidget(a);
    }
    if (!field->window()->isActiveWindow())
        field->window()->activateWindow();
    field->setFocus(Qt::OtherFocusReason);
}

// The same once the events that are moving the focus away are over.
void returnFocusTo(QWidget *field)
{
    QPointer<QWidget> target(field);
    QTimer::singleShot(0, field, [target] {
        if (target)
            focusField(target);
    });
}

// Dialog windows where Enter moves on and Esc closes nothing.
class DialogKeys : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && watched == parent()) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Escape)
                return true;
        }
        if (event->type() == QEvent::ChildPolished) {
            if (auto *button = qobject_cast<QPushButton *>(static_cast<QChildEvent *>(event)->child())) {
                button->setAutoDefault(false);
                button->setDefault(false);
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

int keyCodeOf(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_Delete:
        return 0;
    default:
        break;
    }
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return 0;
    const QString text = event->text();
    if (text.isEmpty() || !text[0].isPrint())
        return 0;
    return text[0].unicode();
}

QColor vbColor(quint32 bbggrr)
{
    return QColor(int(bbggrr & 0xFF), int((bbggrr >> 8) & 0xFF), int((bbggrr >> 16) & 0xFF));
}

void ComboAutoComplete(QComboBox *combo, int &key)
{
    if (!combo || key <= 0)
        return;
    QLineEdit *edit = combo->lineEdit();
    const QString text = edit ? edit->text() : combo->currentText();
    int caret = int(text.size());
    if (edit)
        caret = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    const QString prefix = text.left(caret) + QChar(key);

    int found = -1;
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i).startsWith(prefix, Qt::CaseInsensitive)) {
            found = i;
            break;
        }
    }
    if (found < 0)
        return;

    const QString entry = combo->itemText(found);
    combo->setCurrentIndex(found);
    // A pick with the mouse raises activated; the completed entry counts as one.
    emit combo->activated(found);
    emit combo->textActivated(entry);
    if (edit) {
        edit->setText(entry);
        edit->setCursorPosition(int(entry.size()));
        edit->cursorBackward(true, int(entry.size() - prefix.size()));
    }
    key = 0;
}

void EnterToNextControl(QWidget *window, int &key)
{
    if (key != 13)
        return;
    key = 0;
    if (!window)
        return;
    // After the current event, as a posted Tab would be.
    QPointer<QWidget> target(window);
    QMetaObject::invokeMethod(
        window, [target] { moveFocus(target, true); }, Qt::QueuedConnection);
}

void focusNextControl(QWidget *window)
{
    moveFocus(window, true);
}

void CenterForm(QWidget *window)
{
    if (!window)
        return;
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // The frame is known once the window is shown (never on Wayland or without a
    // window manager); what it adds counts against the room.
    const QSize frame = window->frameGeometry().size() - window->geometry().size();
    const QSize room = area.size() - frame;
    QSize minimum = window->minimumSize();
    if (minimum.isEmpty())
        minimum = minimum.expandedTo(window->minimumSizeHint());
    // A window not sized yet takes its size from its layout when it is shown: it is
    // placed by that size.
    const QSize size = window->isVisible() || window->testAttribute(Qt::WA_Resized)
        ? window->size()
        : window->sizeHint().expandedTo(minimum);
    const QSize fitted = size.boundedTo(room).expandedTo(minimum).boundedTo(size);
    if (fitted != size)
        window->resize(fitted);
    const QSize outer = fitted + frame;
    window->move(area.x() + std::max(0, (area.width() - outer.width()) / 2),
                 area.y() + std::max(0, (area.height() - outer.height()) / 2));
}

void StripeGridRows(FlexGrid *grid, const QColor &colour)
{
    if (!grid)
        return;
    grid->setRedraw(false);
    const int parity = grid->fixedRows() % 2;
    const int lastRow = grid->rows() - 1;
    for (int r = grid->fixedRows(); r <= lastRow; ++r) {
        for (int c = grid->fixedCols(); c <= grid->cols() - 1; ++c) {
            grid->setRow(r);
            grid->setCol(c);
            grid->setCellBackColor(r % 2 != parity ? colour : grid->backColor());
        }
    }
    grid->setRedraw(true);
}

FieldBehaviour::FieldBehaviour(QWidget *window)
    : QObject(window)
    , m_window(window)
{
}

FieldBehaviour *FieldBehaviour::install(QWidget *window)
{
    if (auto *existing = window->findChild<FieldBehaviour *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    auto *behaviour = new FieldBehaviour(window);
    behaviour->watchTree(window);
    if (auto *dialog = qobject_cast<QDialog *>(window))
        installDialog(dialog);
    return behaviour;
}

void FieldBehaviour::installDialog(QDialog *dialog)
{
    const auto name = u"vx_dialogKeys"_s;
    if (dialog->findChild<QObject *>(name, Qt::FindDirectChildrenOnly))
        return;
    const QList<QPushButton *> buttons = dialog->findChildren<QPushButton *>();
    for (QPushButton *button : buttons) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    auto *keys = new DialogKeys(dialog);
    keys->setObjectName(name);
    dialog->installEventFilter(keys);
}

void FieldBehaviour::setMoneyField(QWidget *field)
{
    FieldHooks *hooks = hooksOf(field);
    if (hooks->money)
        return;
    hooks->money = true;
    QLineEdit *edit = lineEditOf(field);
    if (!edit)
        return;
    hooks->lastText = edit->text();
    QObject::connect(edit, &QLineEdit::textEdited, hooks,
                     [edit, hooks](const QString &text) { checkMoneyEdit(edit, hooks, text); });
    // The box's text, not the signal's: an edit undone inside textEdited is followed
    // by the line control's own textChanged with the refused text.
    QObject::connect(edit, &QLineEdit::textChanged, hooks,
                     [edit, hooks] { hooks->lastText = edit->text(); });
}

void FieldBehaviour::setAutoComplete(QComboBox *combo)
{
    hooksOf(combo)->autoComplete = true;
}

void FieldBehaviour::setNoSelectOnEntry(QWidget *field)
{
    hooksOf(field)->noSelect = true;
}

void FieldBehaviour::onEnter(QWidget *field, std::function<void()> hook)
{
    hooksOf(field)->enter = std::move(hook);
}

void FieldBehaviour::onExit(QWidget *field, std::function<void()> hook)
{
    hooksOf(field)->exit = std::move(hook);
}

void FieldBehaviour::onDeparture(QWidget *field, std::function<void()> hook)
{
    hooksOf(field)->departure = std::move(hook);
}

void FieldBehaviour::onKey(QWidget *field, std::function<void(int &)> hook)
{
    hooksOf(field)->key = std::move(hook);
}

bool FieldBehaviour::commitFocusedField(QWidget *window)
{
    if (!window)
        return true;
    QWidget *focus = QApplication::focusWidget();
    if (!focus || (focus != window && !window->isAncestorOf(focus)))
        focus = window->focusWidget();
    QWidget *field = fieldOf(focus);
    auto *behaviour = window->findChild<FieldBehaviour *>(QString(), Qt::FindDirectChildrenOnly);
    if (behaviour && behaviour->m_refused && behaviour->m_refused != field) {
        // Refused as it was left, on the way to this command: the message is out.
        if (!holdsAmountOrNothing(behaviour->m_refused)) {
            focusField(behaviour->m_refused);
            return false;
        }
        behaviour->m_refused = nullptr;
    }
    if (behaviour && field && behaviour->refuseText(field))
        return false;
    runExit(field, false);
    return true;
}

void FieldBehaviour::addField(QWidget *field)
{
    watch(field);
}

void FieldBehaviour::watchTree(QWidget *root)
{
    watch(root);
    const QList<QWidget *> children = root->findChildren<QWidget *>();
    for (QWidget *child : children)
        watch(child);
}

void FieldBehaviour::watch(QWidget *widget)
{
    // Pop-ups (a combo box's list) are windows of their own.
    if (!m_window || widget->window() != m_window->window())
        return;
    if (widget->property("vx_fieldBehaviour").toBool())
        return;
    widget->setProperty("vx_fieldBehaviour", true);
    widget->installEventFilter(this);
    if (auto *button = qobject_cast<QPushButton *>(widget)) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    // White until entered, as every other field.
    if (isChoiceList(widget))
        paintChoiceList(static_cast<QComboBox *>(widget), vbColor(LeftColour));
    if (auto *plain = qobject_cast<QPlainTextEdit *>(widget))
        plain->setTabChangesFocus(true);
    if (auto *rich = qobject_cast<QTextEdit *>(widget))
        rich->setTabChangesFocus(true);
}

void FieldBehaviour::enterField(QWidget *field, bool select)
{
    setBackground(field, vbColor(EnteredColour));
    if (select) {
        // After the event: the mouse press that gave the focus would undo it.
        QPointer<QWidget> target(field);
        QTimer::singleShot(0, field, [target] {
            if (target && hasFocusWithin(target))
                selectWholeText(target);
        });
    }
    if (FieldHooks *hooks = findHooks(field); hooks && hooks->enter)
        hooks->enter();
}

bool FieldBehaviour::leaveField(QWidget *field)
{
    setBackground(field, vbColor(LeftColour));
    if (refuseText(field))
        return false;
    runExit(field, true);
    return true;
}

bool FieldBehaviour::refuseText(QWidget *field)
{
    const FieldHooks *hooks = findHooks(field);
    if (!hooks || !hooks->money || holdsAmountOrNothing(field)) {
        if (m_refused == field)
            m_refused = nullptr;
        return false;
    }
    m_refused = field;
    Messages::info(m_window, moneyHelpText());
    returnFocusTo(field);
    return true;
}

QString FieldBehaviour::moneyHelpText()
{
    return u"Valor inválido. Digite o valor com no máximo duas casas decimais, por exemplo "
           "1.500,00 ou 1500,50."_s;
}

// An exit rule may open a window of its own (an error message from a look-up) or
// otherwise let the window lose its activation while Qt is still between the
// focus-out and the focus-in of a move. Qt then drops the move: the next field is
// never entered and the focus ends nowhere, so typing goes astray. The move is
// finished once the events are over. Where the rule put the focus itself, in this
// window, it stays.
void FieldBehaviour::restoreFocusMove(const QPointer<QWidget> &target)
{
    if (!target || !m_window || !m_window->isAncestorOf(target))
        return;
    const bool lost = !m_window->isActiveWindow() || !hasFocusWithin(m_window);
    if (!lost)
        return;
    QPointer<QWidget> window(m_window);
    QTimer::singleShot(0, this, [window, target] {
        if (!window || !target || QApplication::focusWidget() == target)
            return;
        if (!target->isVisible() || !target->isEnabled())
            return;
        if (!window->isActiveWindow())
            window->activateWindow();
        target->setFocus(Qt::OtherFocusReason);
    });
}

bool FieldBehaviour::handleKey(QWidget *field, QKeyEvent *event)
{
    const int original = keyCodeOf(event);
    if (original == 0)
        return false;
    int key = original;
    FieldHooks *hooks = findHooks(field);
    if (hooks && hooks->key)
        hooks->key(key);

    if (key != 0 && !isMultiLine(field)) {
        auto *combo = qobject_cast<QComboBox *>(field);
        if (hooks && hooks->money) {
            EnterToNextControl(m_window, key);
            if (QLineEdit *edit = lineEditOf(field); edit && key != 0) {
                QString head = edit->text();
                if (!edit->hasSelectedText() && edit->cursorPosition() == head.size()
                    && regroupThousands(head, QString(), QChar(key))) {
                    edit->setText(head);
                    return true;
                }
                // The key replaces the selection: a comma in the text it replaces
                // (the whole "0,00" selected on entry) is no second comma.
                // So ",50" typed over it is fifty centavos, never 50,00.
                QString kept = edit->text();
                if (edit->hasSelectedText())
                    kept.remove(edit->selectionStart(), edit->selectedText().size());
                DecimalKeyFilter(kept, key);
            }
        } else {
            if (combo && hooks && hooks->autoComplete)
                ComboAutoComplete(combo, key);
            EnterToNextControl(m_window, key);
        }
    }

    if (key == original)
        return false;
    if (key != 0) {
        if (QLineEdit *edit = lineEditOf(field))
            edit->insert(QString(QChar(key)));
    }
    return true;
}

bool FieldBehaviour::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ChildPolished:
        if (auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child()))
            watchTree(child);
        break;
    case QEvent::WindowActivate:
        // The focus is put in a window's first field before the window is on screen; the
        // window system may take it away and give it back as the window comes up, which
        // is no entry and would select nothing. The first activation enters it properly.
        // The focus comes back after the activation itself, hence the queued look.
        if (watched == m_window && !m_activated) {
            m_activated = true;
            QTimer::singleShot(0, this, [this] {
                QWidget *field = m_current.data();
                const FieldHooks *hooks = findHooks(field);
                if (field && hasFocusWithin(field) && !(hooks && hooks->noSelect))
                    selectWholeText(field);
            });
        }
        break;
    case QEvent::FocusIn: {
        QWidget *field = fieldOf(watched);
        // Coming back from another window or a pop-up is no new entry: the field
        // never counted as left.
        if (!field || field == m_current)
            break;
        // The focus moved while the window was not active: the field it left still
        // has to be left properly.
        if (QWidget *previous = m_current) {
            m_current = nullptr;
            leaveField(previous);
        }
        m_current = field;
        const FieldHooks *hooks = findHooks(field);
        enterField(field, !(hooks && hooks->noSelect));
        break;
    }
    case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        QWidget *field = fieldOf(watched);
        if (!field || reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            break;
        // Focus moving between a combo box and its own line edit stays in the field.
        if (fieldOf(QApplication::focusWidget()) == field)
            break;
        if (m_current == field)
            m_current = nullptr;
        // Qt is in the middle of handing the focus on: the widget it goes to gets its
        // focus-in only if nothing in the exit rule took the focus away meanwhile.
        QPointer<QWidget> target = QApplication::focusWidget();
        if (leaveField(field))
            restoreFocusMove(target);
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        // A middle click pastes the selection.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()
            && isEditorSurface(qobject_cast<QWidget *>(watched))
            && !clipboardHasText(QClipboard::Selection))
            return true;
        break;
    }
    case QEvent::KeyPress: {
        auto *keyEvent = static_cast<QKeyEvent *>(event);
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || widget != QApplication::focusWidget())
            break;
        if (keyEvent->matches(QKeySequence::Paste) && !clipboardHasText(QClipboard::Clipboard))
            return true;
        const bool plainKey = !(keyEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (plainKey && (keyEvent->key() == Qt::Key_Tab || keyEvent->key() == Qt::Key_Backtab)) {
            const bool back = keyEvent->key() == Qt::Key_Backtab
                || (keyEvent->modifiers() & Qt::ShiftModifier);
            moveFocus(m_window, !back);
            return true;
        }
        if (QWidget *field = fieldOf(watched))
            return handleKey(field, keyEvent);
        auto *button = qobject_cast<QAbstractButton *>(widget);
        const bool pushed = qobject_cast<QPushButton *>(widget) || qobject_cast<QToolButton *>(widget);
        if (button && pushed
            && (keyEvent->key() == Qt::Key_Return || keyEvent->key() == Qt::Key_Enter)) {
            // The system's buttons are pressed by Enter when they have the focus.
            button->click();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace velonix
