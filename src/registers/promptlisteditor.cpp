#include "promptlisteditor.h"

#include "database.h"
#include "guard.h"
#include "messages.h"

#include <QAbstractButton>
#include <QComboBox>

using namespace Qt::StringLiterals;

namespace velonix {

namespace {

// Table and column come from the program's own descriptions, never from the user;
// quoting them keeps a name like "AGE" from ever being read as anything else.
QString quoted(const QString &name)
{
    QString q = name;
    q.replace(u'"', u"\"\""_s);
    return u'"' + q + u'"';
}

QStringList columnTexts(const RecordSet &rows)
{
    QStringList names;
    names.reserve(rows.recordCount());
    for (const QVector<QVariant> &row : rows.rows())
        names << row.at(0).toString(); // a missing value reads as an empty text
    return names;
}

} // namespace

PromptListItems::PromptListItems(const PromptListDescription &description)
    : m_file(description.dataFile)
    , m_table(quoted(description.table))
    , m_column(quoted(description.column))
{
}

QStringList PromptListItems::names() const
{
    Database db(m_file);
    // rowid breaks ties, so names equal but for letter case keep the order written.
    return columnTexts(db.query(u"SELECT %1 FROM %2 ORDER BY %1 COLLATE VX, rowid"_s.arg(
        m_column, m_table)));
}

QStringList PromptListItems::distinctNames() const
{
    Database db(m_file);
    // Grouped under the same collation as the equality test, so a name stored twice
    // in different letter case is listed once.
    return columnTexts(db.query(u"SELECT %1 FROM %2 GROUP BY %1 COLLATE VX ORDER BY %1 COLLATE VX"_s.arg(
        m_column, m_table)));
}

bool PromptListItems::contains(const QString &text) const
{
    Database db(m_file);
    return !db.query(u"SELECT 1 FROM %2 WHERE %1 = :t COLLATE VX LIMIT 1"_s.arg(m_column, m_table),
                  { { u":t"_s, text } })
                .isEmpty();
}

bool PromptListItems::add(const QString &text) const
{
    Database db(m_file);
    Transaction tx(db);
    if (!db.query(u"SELECT 1 FROM %2 WHERE %1 = :t COLLATE VX LIMIT 1"_s.arg(m_column, m_table),
               { { u":t"_s, text } })
             .isEmpty())
        return false;
    db.exec(u"INSERT INTO %2 (%1) VALUES (:t)"_s.arg(m_column, m_table), { { u":t"_s, text } });
    tx.commit();
    return true;
}

int PromptListItems::removeAll(const QString &text) const
{
    Database db(m_file);
    return db.exec(u"DELETE FROM %2 WHERE %1 = :t COLLATE VX"_s.arg(m_column, m_table),
        { { u":t"_s, text } });
}

PromptListEditor::PromptListEditor(
    const PromptListDescription &description, QAbstractButton *button, QComboBox *target)
    : QObject(button)
    , m_description(description)
    , m_items(description)
    , m_button(button)
    , m_target(target)
{
    connect(button, &QAbstractButton::clicked, this, &PromptListEditor::run);
}

void PromptListEditor::run()
{
    QWidget *window = m_button->window();
    const QString reply = Messages::input(
        window, m_description.prompt, m_description.inputTitle, m_target->currentText());
    if (reply.isEmpty())
        return;
    guarded(window, [&] {
        if (m_items.contains(reply)) {
            // The file is not held open while the user decides.
            if (!Messages::question(window, u"Confirma exclusão: "_s + reply + u'?',
                    m_description.questionTitle))
                return;
            m_items.removeAll(reply);
            Messages::notice(window, u"Operação realizada com sucesso."_s);
        } else {
            m_items.add(reply);
        }
        refillComboList(m_target, m_items.names());
        if (m_description.focusBack)
            m_target->setFocus();
    });
}

void refillComboList(QComboBox *combo, const QStringList &names)
{
    const QString shown = combo->currentText();
    const bool blocked = combo->blockSignals(true);
    combo->clear();
    combo->addItems(names);
    if (combo->isEditable())
        combo->setEditText(shown);
    else
        combo->setCurrentIndex(combo->findText(shown, Qt::MatchFixedString | Qt::MatchCaseSensitive));
    combo->blockSignals(blocked);
}

} // namespace velonix
