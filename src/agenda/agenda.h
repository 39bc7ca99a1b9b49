#pragma once

#include "agendabook.h"
#include "loadedidentity.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QKeyEvent;
class QLabel;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace velonix {

class MaskEdBox;
class PagedGrid;
class PromptListEditor;

// AGENDA: the office's appointment book. Appointments are entered, changed, deleted and
// browsed here; the day grid shows one day, the three lists below it the days ahead.
class AGENDA : public QDialog
{
    Q_OBJECT

public:
    explicit AGENDA(QWidget *parent = nullptr);

    // Clears the window for a new appointment (after New, a save and a deletion).
    void limpa();
    // Sets the date box to today and refills the three look-ahead lists.
    void tigri();

    void save();
    void newEntry();
    void remove();
    void goFirst();
    void goPrevious();
    void goNext();
    void goLast();
    void showToday(); // "> VER HOJE"
    void showAll(); // "> VER TODOS"
    void pickCalendarDate();
    void openSearch();
    // The day grid's double-click on a row.
    void pickDayRow(int row);

    // Toolbar
    QToolButton *Command19; // save
    QToolButton *Command18; // new
    QToolButton *Command17; // delete
    QToolButton *Command23; // search and print
    QToolButton *Command11; // close
    QToolButton *Command20; // first appointment
    QToolButton *Command16; // previous
    QLabel *nr; // number of appointments
    QToolButton *Command8; // next
    QToolButton *Command21; // last
    QLabel *Label39; // "Agenda"

    // Entry fields, in tab order
    QComboBox *a4; // position
    QToolButton *Command5; // position list editor
    MaskEdBox *A1; // the day
    QToolButton *Command9; // calendar
    QComboBox *A2; // time
    QComboBox *a3; // group
    QToolButton *Command4; // group list editor
    QComboBox *A5; // event
    QToolButton *Command6; // event list editor
    QPlainTextEdit *ob; // comments

    PagedGrid *Grid1; // the day grid: time, position, event, code
    QPushButton *Command10; // "> VER TODOS"
    QPushButton *Command7; // "> VER HOJE"
    PagedGrid *Grid2; // tomorrow
    PagedGrid *Grid3; // the day after
    PagedGrid *Grid4; // the 3rd to the 30th day ahead
    QLabel *CODIGO; // code of the appointment on screen, empty for a new one
    QLabel *data; // hidden: the opening day, dd/mm/yyyy

    QMenuBar *menu;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool groupListTakes(const QKeyEvent *event) const;
    bool groupListKey(QKeyEvent *event);
    void loadLists();
    void fillDay(const QDate &day);
    void leaveDate();
    void showEntry(const AgendaEntry &entry);
    AgendaEntry onScreen() const;
    bool checkRequired();
    void loadIfFound(const std::optional<AgendaEntry> &entry);
    void refreshCount();

    // The stored appointment on screen: a save writes only what changed since it was
    // loaded and a delete removes that row, both only while the label shows its code.
    std::optional<AgendaEntry> shownStored() const;

    AgendaBook m_book;
    LoadedIdentity m_identity;
    AgendaEntry m_loaded; // its values as loaded
    bool m_groupWalked = false; // the arrow keys moved in the open group list
    PromptListEditor *m_positions;
    PromptListEditor *m_groups;
    PromptListEditor *m_events;
};

// The main menu's factory for "Agenda".
QWidget *createAgenda(QWidget *parent);

} // namespace velonix
