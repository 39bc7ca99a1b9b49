/*
 * Refills a combo box's list from a register on each typed character, querying with the text that
 * character would produce, then puts the field's text and selection back.
 */
#include "registernamebox.h"

#include "fieldbehaviour.h"
#include "registerrepository.h"

#include <QComboBox>
#include <QLineEdit>

namespace velonix {

void offerRegisterNames(QComboBox *combo, RegisterKind kind, int limit, bool typeAhead)
{
    if (typeAhead)
        FieldBehaviour::setAutoComplete(combo);
    FieldBehaviour::onKey(combo, [combo, kind, limit](int &key) {
        if (key < 32)
            return;
        QLineEdit *edit = combo->lineEdit();
        if (!edit)
            return;
        // A typed character replaces the selection, so only the text before it counts: with
        // "MARIA" shown and "RIA" selected, typing R looks up "MAR".
        const int caret = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
        const QString prefix = edit->text().left(caret) + QChar(key);
        QStringList names;
        try {
            names = RegisterRepository(registerDescription(kind)).namesStartingWith(prefix, limit);
        } catch (const DbError &) {
            return; // the type-ahead goes on with the names it has
        }
        // Refilling an editable list must not change what the user sees typed.
        const QString text = edit->text();
        const int cursor = edit->cursorPosition();
        // Taken before the refill, which disturbs the edit's text; -1 means nothing was selected,
        // and then only the cursor is put back.
        const int start = edit->selectionStart();
        const int length = edit->selectedText().size();
        const QSignalBlocker block(combo);
        combo->clear();
        combo->addItems(names);
        combo->setCurrentIndex(-1);
        edit->setText(text);
        if (start >= 0)
            edit->setSelection(start, length);
        else
            edit->setCursorPosition(cursor);
    });
}

} // namespace velonix
