#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QAbstractButton;
class QComboBox;

namespace velonix {

// Where one prompt-edited list lives and how its editor talks to the user: a data
// file (no database password) whose table has one text column, the titles of the
// input box and of the delete question, the prompt, and whether the focus returns to
// the combo after a change.
struct PromptListDescription
{
    QString dataFile; // "AGE2.mdb"
    QString table; // "AGE"
    QString column; // "AGE"
    QString inputTitle; // "Cadastro de Grupos"
    QString prompt; // "Digite o novo grupo e clique no botão OK "
    QString questionTitle; // "Cadastro de Grupos"
    bool focusBack = false;
};

// The rows of such a list file. Every call opens the file, works and closes it.
// Equality ignores letter case (accented letters too), as the database compares.
class PromptListItems
{
public:
    explicit PromptListItems(const PromptListDescription &description);

    // Every row in ascending order, a name stored twice listed twice.
    QStringList names() const;
    // Each name once, in ascending order.
    QStringList distinctNames() const;
    bool contains(const QString &text) const;
    // Adds the text as typed unless a row already equals it (checked under the
    // write lock, so two desks adding one name write it once). True when written.
    bool add(const QString &text) const;
    // Deletes every row equal to the text; the number of rows removed.
    int removeAll(const QString &text) const;

private:
    QString m_file;
    QString m_table;
    QString m_column;
};

// A list kept through an input box beside its combo box: the reply is deleted after a
// confirmation when the list holds it, added as typed when it does not, and the combo
// is refilled from the file. There is no window; the combo shows the list. The editor
// belongs to the button and runs on each of its clicks.
class PromptListEditor : public QObject
{
    Q_OBJECT

public:
    PromptListEditor(const PromptListDescription &description, QAbstractButton *button,
        QComboBox *target);

    const PromptListDescription &description() const { return m_description; }

    // One round of the editor, as a click on the button runs it.
    void run();

private:
    PromptListDescription m_description;
    PromptListItems m_items;
    QAbstractButton *m_button;
    QComboBox *m_target;
};

// Empties the combo's list and fills it with these names, keeping the text it shows
// (a name no longer listed included), so that a record saved afterwards keeps it.
void refillComboList(QComboBox *combo, const QStringList &names);

} // namespace velonix
