/*
 * Builds and runs an editor window in which a stored help entry is changed by removing it from the
 * file, editing it in the fields and saving it anew. Between removal and save, m_pending holds the
 * only record of the entry as it was stored, so taking out another entry or closing the window
 * must first pass settlePending(). The list is read again from the file after each save, take-out
 * or put-back, since other desks may have changed it.
 */
#include "helpentryeditor.h"

#include "command.h"
#include "fieldbehaviour.h"
#include "flexgrid.h"
#include "guard.h"
#include "messages.h"
#include "picturebutton.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace velonix {

HelpEntryEditor::HelpEntryEditor(HelpTable table, const QString &objectName,
    const QString &caption, std::function<void()> openFaq, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_table(table)
    , m_openFaq(std::move(openFaq))
    , Label20(new QLabel(u"Tópicos"_s, this))
    , A1(new QLineEdit(this))
    , Grid1(new FlexGrid(this))
    , A2(new QPlainTextEdit(this))
    , Command13(new QPushButton(this))
{
    setObjectName(objectName);
    setWindowTitle(caption);

    QFont bold = Label20->font();
    bold.setBold(true);
    Label20->setFont(bold);
    Label20->setBuddy(A1);

    A1->setObjectName(u"A1"_s);
    A1->setAccessibleName(u"Título"_s);
    A2->setObjectName(u"A2"_s);
    A2->setAccessibleName(u"Texto da ajuda"_s);
    Grid1->setObjectName(u"Grid1"_s);
    Grid1->setAccessibleName(u"Títulos gravados"_s);
    Grid1->setCols(1);
    Grid1->setRows(0);
    Grid1->horizontalHeader()->setStretchLastSection(true);
    Grid1->horizontalHeader()->hide();
    Grid1->verticalHeader()->hide();
    Command13->setObjectName(u"Command13"_s);
    Command13->setAccessibleName(u"Grava"_s);
    Command13->setToolTip(u"Busca registro pelo campo ao lado."_s);
    Command13->setIcon(standardIcon(this, QStyle::SP_DialogSaveButton));
    Command13->setFixedSize(25, 21);

    auto *menu = new QMenuBar(this);
    Faq = menu->addAction(u"Faq"_s);
    Faq->setObjectName(u"Faq"_s);

    // Client area 702 x 447 pixels: the title and its list on the left, the text on
    // the right, the save button beside the text.
    auto *layout = new QGridLayout(this);
    layout->setMenuBar(menu);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(Label20, 0, 0);
    layout->addWidget(A1, 1, 0);
    layout->addWidget(Grid1, 2, 0);
    layout->addWidget(A2, 1, 1, 2, 1);
    layout->addWidget(Command13, 1, 2, Qt::AlignTop);
    layout->setColumnStretch(0, 297);
    layout->setColumnStretch(1, 329);
    layout->setRowStretch(2, 1);
    // The 447 pixels count the area below the menu bar, which the layout places inside the window,
    // so its height is added on top.
    resize(702, 447 + menu->sizeHint().height());

    setTabOrder(A1, A2);
    setTabOrder(A2, Command13);
    setTabOrder(Command13, Grid1);

    FieldBehaviour::install(this);

    connectCommand(this, Command13, nullptr, [this] { save(); });
    connect(Grid1, &FlexGrid::dataRowDoubleClicked, this, &HelpEntryEditor::takeOut);
    connectCommand(this, nullptr, Faq, [this] {
        if (m_openFaq)
            m_openFaq();
    });

    // Comes last because it fills Grid1, which must have its column by then.
    loadTitles();
}

QString HelpEntryEditor::discardQuestion()
{
    return u"O tópico retirado não foi gravado. Deseja descartá-lo?"_s;
}

QString HelpEntryEditor::textExistsMessage()
{
    return u"Este tópico já tem um texto: retire-o da lista para alterá-lo."_s;
}

void HelpEntryEditor::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Show events can come again, for instance after the window was minimised; the flag keeps it
    // where the user moved it.
    if (!m_centred) {
        m_centred = true;
        CenterForm(this);
    }
}

void HelpEntryEditor::loadTitles()
{
    guarded(this, [this] { fillTitles(HelpEntries::titles(m_table)); });
}

void HelpEntryEditor::fillTitles(const QStringList &titles)
{
    Grid1->setRedraw(false);
    Grid1->setRows(0);
    Grid1->setRows(int(titles.size()));
    for (int row = 0; row < titles.size(); ++row)
        Grid1->setTextMatrix(row, 0, titles.at(row));
    Grid1->setRedraw(true);
}

// With nothing pending it returns true at once, so callers need no check of their own. The fields
// are left as they are on every path; only the pending entry and the list change.
bool HelpEntryEditor::settlePending()
{
    if (!m_pending)
        return true;
    // Enter keeps the entry: throwing it away must be chosen.
    if (Messages::questionDefaultNo(this, discardQuestion())) {
        m_pending.reset();
        return true;
    }
    const bool stored = guarded(this, [this] { HelpEntries::putBack(*m_pending); });
    if (!stored)
        return false;
    // Dropped only after putBack() succeeded: after a failure the entry is still held and the next
    // attempt asks again.
    m_pending.reset();
    loadTitles();
    return true;
}

void HelpEntryEditor::save()
{
    const QString title = A1->text();
    if (title.isEmpty())
        return;
    // Not guarded here: an exception leaves before the fields are cleared and before m_pending is
    // dropped, so the user can try again.
    const HelpEntries::SaveResult result = HelpEntries::save(m_table, title, A2->toPlainText());
    // Refreshed before the result is looked at, because TextExists may also have added a title. A
    // question saved under the name of a topic that has a text gets its row in faq while the
    // topic's text stays.
    fillTitles(HelpEntries::titles(m_table));
    if (result == HelpEntries::SaveResult::TextExists) {
        // What was typed stays, so that nothing of it is lost without a word.
        Messages::info(this, textExistsMessage());
        return;
    }
    m_pending.reset();
    A1->clear();
    A2->clear();
    A1->setFocus();
}

void HelpEntryEditor::takeOut(int row)
{
    // Read before settlePending(), which may put an entry back and refill the list: if "Backup"
    // returns above row 3, row 3 then shows another title.
    const QString title = Grid1->textMatrix(row, 0);
    if (!settlePending())
        return;
    guarded(this, [&] {
        // Comes back empty when another desk removed the title first; both fields are then emptied
        // and the refill drops the stale row.
        m_pending = HelpEntries::takeOut(m_table, title);
        // Always both fields, so that no text of an earlier entry is left standing
        // under this title.
        A1->setText(m_pending ? m_pending->title : QString());
        // A title without a text row shows as empty, but m_pending keeps the text absent, so
        // putting it back creates no empty text row.
        A2->setPlainText(m_pending ? m_pending->text.value_or(QString()) : QString());
        fillTitles(HelpEntries::titles(m_table));
    });
    A1->setFocus();
}

void HelpEntryEditor::closeEvent(QCloseEvent *event)
{
    // When the viewer closes, it has already settled this window, so nothing is pending here and
    // the question is not asked twice.
    if (!settlePending()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

HelpEntryEditor *createCada(QWidget *parent, std::function<void()> openFaq)
{
    auto *window = new HelpEntryEditor(
        HelpTable::Topics, u"cada"_s, u"Cadastro - Ajuda"_s, std::move(openFaq), parent);
    // Deletion on close empties the viewer's QPointer, so the next F12 builds a new window. An
    // ignored close event deletes nothing.
    window->setAttribute(Qt::WA_DeleteOnClose);
    return window;
}

HelpEntryEditor *createFaq(QWidget *parent)
{
    auto *window
        = new HelpEntryEditor(HelpTable::Faq, u"faq"_s, u"Cadastro FAQ"_s, nullptr, parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    return window;
}

} // namespace velonix
