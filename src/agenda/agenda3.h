#pragma once

#include "agendabook.h"

#include <QDate>
#include <QDialog>
#include <QVariant>
#include <QVector>

class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace velonix {

class MaskEdBox;
class PagedGrid;

// AGENDA3: the agenda's search window. Lists the appointments of a period, of one
// group or of all, and prints that list as the agenda report.
class AGENDA3 : public QDialog
{
    Q_OBJECT

public:
    explicit AGENDA3(QWidget *parent = nullptr);

    // Leaving A2: every appointment of the period.
    void periodSearch();
    // Leaving a3 with a group: the period's appointments of that group only.
    void groupSearch();
    // "&Imprime": the list as it stands, to the agenda report.
    void print();
    void pickDate(MaskEdBox *box);
    // The rows "&Imprime" hands the report (Codigo, DI, DF, GRUPO, A1), one per listed
    // appointment, in the list's order; none while the list is empty.
    QVector<QVector<QVariant>> reportRows() const;

    MaskEdBox *A1; // first day
    QToolButton *Command1; // calendar for A1
    MaskEdBox *A2; // last day
    QToolButton *Command2; // calendar for A2
    QComboBox *a3; // group
    QLabel *nr; // number of rows listed
    QPushButton *Command3; // "&Imprime"
    QPushButton *Command4; // "&Volta"
    PagedGrid *Grid1; // "Agendamentos"

protected:

private:
    void search(const QString &group);
    void emptyList();

    // What the list shows: the period and group of the search that filled it and the
    // highest row there was then, so that the print names the filter actually applied
    // and prints the rows listed, not those another desk added since.
    AgendaBook m_book;
    QDate m_first;
    QDate m_last;
    QString m_group;
    qint64 m_upToRow = 0;
    bool m_listed = false;
};

} // namespace velonix
