#pragma once

#include "helpentries.h"

#include <QWidget>

#include <functional>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace velonix {

class FlexGrid;

// A maintenance window of the help data: a title with its text is saved, and a title
// double-clicked in the list is taken out into the fields for editing (it leaves the
// file at once; saving puts it back). The topics (cada) and the frequently asked
// questions (faq) are its two instances.
class HelpEntryEditor : public QWidget
{
    Q_OBJECT

public:
    // openFaq serves the menu "Faq"; without one the menu does nothing.
    HelpEntryEditor(HelpTable table, const QString &objectName, const QString &caption,
        std::function<void()> openFaq, QWidget *parent = nullptr);

    // The entry taken out and not saved again, if any.
    const std::optional<TakenOutEntry> &pending() const { return m_pending; }

    // Before an action that would lose a taken-out entry: asks whether to discard it;
    // No stores it again as it was taken out. False when it could not be stored
    // (already reported): the entry stays in the fields and the action must stop.
    bool settlePending();

    static QString discardQuestion();
    static QString textExistsMessage();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void loadTitles();
    void fillTitles(const QStringList &titles);
    // The save command (run through runCommand: an engine failure is shown there).
    void save();
    void takeOut(int row);

    HelpTable m_table;
    std::function<void()> m_openFaq;
    std::optional<TakenOutEntry> m_pending;
    bool m_centred = false;

    QLabel *Label20; // "Tópicos"
    // The title: a one-line field (the system's simple combo box whose list part
    // stays empty and hidden).
    QLineEdit *A1;
    FlexGrid *Grid1; // every stored title; a double-click takes one out
    QPlainTextEdit *A2; // the help text, several lines
    QPushButton *Command13; // saves the title and its text
    QAction *Faq; // the menu "Faq"
};

// The topic maintenance window "Cadastro - Ajuda" (table topico); its menu "Faq"
// runs openFaq. The window belongs to parent and deletes itself when closed.
HelpEntryEditor *createCada(QWidget *parent, std::function<void()> openFaq);
// The question maintenance window "Cadastro FAQ" (table faq).
HelpEntryEditor *createFaq(QWidget *parent);

} // namespace velonix
