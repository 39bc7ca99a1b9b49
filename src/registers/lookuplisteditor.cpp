#include "lookuplisteditor.h"

#include "database.h"
#include "deletepicked.h"
#include "fieldbehaviour.h"
#include "flexgrid.h"
#include "guard.h"
#include "messages.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace velonix {

LookupListItems::LookupListItems(const LookupListDescription &description)
    : m_file(description.dataFile)
    , m_password(databasePassword(description.password))
{
}

QStringList LookupListItems::names() const
{
    Database db(m_file, m_password);
    // Grouped under the same collation as the equality test, so a name stored twice
    // in different letter case is listed once.
    const RecordSet rows
        = db.query(u"SELECT A1 FROM A1 GROUP BY A1 COLLATE VX ORDER BY A1 COLLATE VX"_s);
    QStringList names;
    names.reserve(rows.recordCount());
    for (int row = 0; row < rows.recordCount(); ++row)
        names << rows.text(row, u"A1"_s);
    return names;
}

bool LookupListItems::add(const QString &text) const
{
    Database db(m_file, m_password);
    // Check and insert under one write lock, so that two desks adding the same name
    // at the same moment write it once.
    Transaction tx(db);
    if (!db.query(u"SELECT rowid FROM A1 WHERE A1 = :t COLLATE VX LIMIT 1"_s, { { u":t"_s, text } })
             .isEmpty())
        return false;
    db.exec(u"INSERT INTO A1 (A1) VALUES (:t)"_s, { { u":t"_s, text.toUpper() } });
    tx.commit();
    return true;
}

bool LookupListItems::removeOne(const QString &text) const
{
    Database db(m_file, m_password);
    return db.exec(u"DELETE FROM A1 WHERE rowid = "
                   u"(SELECT rowid FROM A1 WHERE A1 = :t COLLATE VX ORDER BY rowid LIMIT 1)"_s,
               { { u":t"_s, text } })
        > 0;
}

LookupListEditor::LookupListEditor(
    const LookupListDescription &description, LookupListOwner *owner, QWidget *parent)
    : QDialog(parent)
    , m_items(description)
    , m_owner(owner)
    , m_nameLabel(new QLabel(description.label, this))
    , A1(new QLineEdit(this))
    , Command10(new QPushButton(u"< Grava"_s, this))
    , Grid1(new FlexGrid(this))
    , m_hint(new QLabel(u"PARA  APAGAR DE UM DUPLO CLIQUE."_s, this))
{
    setObjectName(description.objectName);
    setWindowTitle(description.caption);

    A1->setObjectName(u"A1"_s);
    A1->setAccessibleName(description.label);
    m_nameLabel->setBuddy(A1);
    Command10->setObjectName(u"Command10"_s);
    Grid1->setObjectName(u"Grid1"_s);
    Grid1->setAccessibleName(description.caption);
    Grid1->setCols(1);
    Grid1->setFixedRows(1);
    Grid1->setRows(1);
    Grid1->horizontalHeader()->setStretchLastSection(true);

    auto *layout = new QGridLayout(this);
    layout->addWidget(m_nameLabel, 0, 0, 1, 2);
    layout->addWidget(A1, 1, 0);
    layout->addWidget(Command10, 1, 1);
    layout->addWidget(Grid1, 2, 0, 1, 2);
    layout->addWidget(m_hint, 3, 0, 1, 2);

    // The text box has no field behaviour of its own, but Enter must not press
    // "< Grava" as a dialog default and Esc must not close the window.
    FieldBehaviour::installDialog(this);

    connect(Command10, &QPushButton::clicked, this, &LookupListEditor::addName);
    // A single click deletes although the label speaks of a double click: the first
    // click of a double click asks already (the view reports it once, not twice).
    connect(Grid1, &QAbstractItemView::clicked, this, &LookupListEditor::deleteCurrent);

    loadList();
}

void LookupListEditor::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_centred) {
        m_centred = true;
        CenterForm(this);
    }
}

void LookupListEditor::loadList()
{
    guarded(this, [this] { fillGrid(m_items.names()); });
}

void LookupListEditor::reload()
{
    const QStringList names = m_items.names();
    fillGrid(names);
    if (m_owner)
        m_owner->reloadList(names);
}

void LookupListEditor::fillGrid(const QStringList &names)
{
    Grid1->setRows(Grid1->fixedRows());
    for (const QString &name : names)
        Grid1->addRow({ name });
    StripeGridRows(Grid1, vbColor(0xFFFF00));
}

void LookupListEditor::addName()
{
    const QString text = A1->text();
    // Only the empty text is refused; blanks and everything else are kept as typed.
    if (text.isEmpty())
        return;
    guarded(this, [&] {
        m_items.add(text);
        reload();
    });
    A1->setFocus();
}

void LookupListEditor::deleteCurrent()
{
    // The header row holds no entry: a click on it asks, then removes nothing, even
    // when an entry with an empty name exists.
    const bool onEntry = Grid1->row() >= Grid1->fixedRows() && Grid1->col() >= 0;
    const QString text = Grid1->text();
    if (!Messages::question(this, u"Confirma exclusão?"_s))
        return;
    guarded(this, [&] {
        // Another desk may have removed the entry since the list was read: say so
        // rather than quietly removing nothing.
        if (onEntry && !m_items.removeOne(text))
            Messages::info(this, alreadyDeletedText);
        reload();
    });
    A1->clear();
    A1->setFocus();
}

QDialog *createCadgrupo(QWidget *parent, LookupListOwner *owner)
{
    auto *editor = new LookupListEditor({ u"B2.Mdb"_s, u"Cadastro de Grupos"_s, u"NOME DO GRUPO"_s,
                                            u"cadgrupo"_s, DbPassword::Common },
        owner, parent);
    editor->setModal(true);
    return editor;
}

} // namespace velonix
