#include "agenda3.h"

#include "agendabook.h"
#include "agendadates.h"
#include "cale.h"
#include "database.h"
#include "fieldbehaviour.h"
#include "guard.h"
#include "maskedbox.h"
#include "messages.h"
#include "pagedquery.h"
#include "picturebutton.h"
#include "promptlisteditor.h"
#include "reportcontrol.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace velonix {

namespace {

// Only the names are read here, to fill the group box; this window does not edit the list.
const PromptListDescription kGroups { u"AGE2.mdb"_s, u"AGE"_s, u"AGE"_s, QString(), QString(),
    QString(), false };

QToolButton *calendarButton(const QString &name, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setToolTip(u"Calendário"_s);
    b->setAccessibleName(u"Calendário"_s);
    b->setIcon(standardIcon(parent, QStyle::SP_FileDialogDetailedView));
    return b;
}

} // namespace

AGENDA3::AGENDA3(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"AGENDA3"_s);
    setWindowTitle(u"Pesquisa"_s);
    setModal(true);

    A1 = newDateBox(u"A1"_s, this);
    A1->setAccessibleName(u"Data inicial"_s);
    Command1 = calendarButton(u"Command1"_s, this);
    A2 = newDateBox(u"A2"_s, this);
    A2->setAccessibleName(u"Data final"_s);
    Command2 = calendarButton(u"Command2"_s, this);
    a3 = new QComboBox(this);
    a3->setObjectName(u"a3"_s);
    a3->setAccessibleName(u"Grupo"_s);
    a3->setEditable(true);
    a3->setInsertPolicy(QComboBox::NoInsert);
    a3->setMinimumWidth(180);
    nr = new QLabel(u"0"_s, this);
    nr->setObjectName(u"nr"_s);
    nr->setAccessibleName(u"Total"_s);
    nr->setMinimumWidth(50);
    Command3 = new QPushButton(standardIcon(this, QStyle::SP_DialogApplyButton), u"&Imprime"_s, this);
    Command3->setObjectName(u"Command3"_s);
    Command4 = new QPushButton(standardIcon(this, QStyle::SP_DialogCloseButton), u"&Volta"_s, this);
    Command4->setObjectName(u"Command4"_s);
    Grid1 = new PagedGrid(this);
    Grid1->setObjectName(u"Grid1"_s);
    Grid1->setAccessibleName(u"Agendamentos"_s);
    Grid1->verticalHeader()->hide();
    Grid1->pagedModel()->setHeaders({ u"Agendamentos"_s + QString(160, u' ') });
    Grid1->horizontalHeader()->setStretchLastSection(true);
    Grid1->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(u"DT.INICIAL:"_s, this), 0, 0, 1, 2);
    layout->addWidget(new QLabel(u"DT.FINAL:"_s, this), 0, 2, 1, 2);
    layout->addWidget(new QLabel(u"GRUPO:"_s, this), 0, 4);
    layout->addWidget(new QLabel(u"TOTAL:"_s, this), 0, 5);
    layout->addWidget(A1, 1, 0);
    layout->addWidget(Command1, 1, 1);
    layout->addWidget(A2, 1, 2);
    layout->addWidget(Command2, 1, 3);
    layout->addWidget(a3, 1, 4);
    layout->addWidget(nr, 1, 5);
    layout->addWidget(Command3, 1, 6);
    layout->addWidget(Command4, 1, 7);
    layout->addWidget(Grid1, 2, 0, 1, 8);
    layout->setRowStretch(2, 1);

    setTabOrder(A1, A2);
    setTabOrder(A2, a3);
    setTabOrder(a3, Grid1);
    for (QWidget *w : { static_cast<QWidget *>(Command1), static_cast<QWidget *>(Command2) })
        w->setFocusPolicy(Qt::NoFocus);

    connect(Command1, &QToolButton::clicked, this, [this] { pickDate(A1); });
    connect(Command2, &QToolButton::clicked, this, [this] { pickDate(A2); });
    connect(Command3, &QPushButton::clicked, this, &AGENDA3::print);
    connect(Command4, &QPushButton::clicked, this, &QDialog::close);
    connect(Grid1->pagedModel(), &PagedModel::readFailed, this,
        [this](const QString &message) { Messages::error(this, message); });

    AgendaBook::addMissingIndexes();
    FieldBehaviour::install(this);
    FieldBehaviour::setAutoComplete(a3);
    FieldBehaviour::onEnter(A1, [this] { emptyList(); });
    FieldBehaviour::onExit(A1, [this] { todayUnlessValid(A1); });
    FieldBehaviour::onExit(A2, [this] { todayUnlessValid(A2); });
    FieldBehaviour::onDeparture(A2, [this] { periodSearch(); });
    FieldBehaviour::onDeparture(a3, [this] { groupSearch(); });

    resize(720, 420);
    CenterForm(this);
    setBoxDay(A1, QDate::currentDate());
    setBoxDay(A2, QDate::currentDate());
    emptyList();
    guarded(this, [this] {
        a3->addItems(PromptListItems(kGroups).names());
        a3->setCurrentIndex(-1);
    });
    A1->setFocus();
}

void AGENDA3::emptyList()
{
    // Cleared before the query is touched, so that printing finds no list even when the query
    // below fails.
    m_listed = false;
    // A query without rows rather than none, so that the list keeps its header. A file
    // that cannot be read is said by the searches; entering a field says nothing.
    try {
        Grid1->pagedModel()->setQuery(m_book.emptySearchQuery());
    } catch (const DbError &) {
        Grid1->pagedModel()->clear();
    }
}

void AGENDA3::periodSearch()
{
    // An empty group means no group condition, so the whole period is listed.
    search(QString());
}

void AGENDA3::groupSearch()
{
    const QString group = a3->currentText();
    // An empty group keeps the list of the previous search.
    if (group.isEmpty())
        return;
    search(group);
}

void AGENDA3::search(const QString &group)
{
    nr->setText(u"0"_s);
    emptyList();
    const QDate first = boxDay(A1).isValid() ? boxDay(A1) : QDate::currentDate();
    const QDate last = boxDay(A2).isValid() ? boxDay(A2) : QDate::currentDate();
    guarded(this, [&] {
        const qint64 upToRow = m_book.lastRowId();
        // Counted once on the day index, the count TOTAL shows; the list takes it as its
        // total and so leaves nothing to count while the program is idle.
        const int rows = m_book.searchCount(first, last, group, upToRow);
        Grid1->pagedModel()->setQuery(m_book.searchQuery(first, last, group, upToRow, rows), rows);
        nr->setText(QString::number(Grid1->pagedModel()->totalRows()));
        m_upToRow = upToRow;
        m_first = first;
        m_last = last;
        m_group = group;
        m_listed = true;
        if (Grid1->pagedModel()->totalRows() > 0)
            Grid1->setCurrentRow(0);
    });
}

void AGENDA3::pickDate(MaskEdBox *box)
{
    // The box's day goes in as the starting value and comes back changed when GetDate returns
    // true; otherwise the box keeps its text. Focus then returns to the box, so that leaving it
    // later runs its exit step, which for A2 is the period search.
    QDate day = boxDay(box);
    if (GetDate(day, u"Data p/ Agendamento"_s, box)) {
        setBoxDay(box, day);
        box->setFocus();
    }
}

QVector<QVector<QVariant>> AGENDA3::reportRows() const
{
    QVector<QVector<QVariant>> rows;
    if (!m_listed || Grid1->pagedModel()->totalRows() == 0)
        return rows;
    const QString di = m_first.toString(u"dd/MM/yyyy"_s);
    const QString df = m_last.toString(u"dd/MM/yyyy"_s);
    // The group line names the filter that made the list, not what the box shows now.
    const QString grupo = m_group.isEmpty() ? QString() : u"GRUPO:  "_s + m_group;
    const QStringList texts = m_book.searchRows(m_first, m_last, m_group, m_upToRow);
    rows.reserve(texts.size());
    for (const QString &text : texts)
        rows.append({ u"1"_s, di, df, grupo, text });
    return rows;
}

void AGENDA3::print()
{
    // Must come before the rows are read, so that anything a pending field still does to the list
    // is already reflected in them.
    FieldBehaviour::commitFocusedField(this);
    QVector<QVector<QVariant>> rows;
    guarded(this, [&] { rows = reportRows(); });
    // An empty list prints nothing.
    if (rows.isEmpty())
        return;
    ReportControl report(this);
    report.setReportFile(u"AGENDAk.rpt"_s);
    // The names stand in the order in which reportRows() fills each row; a column moved in one
    // place must move in the other.
    report.setRows(u"AGENDA.Mdb"_s, { u"Codigo"_s, u"DI"_s, u"DF"_s, u"GRUPO"_s, u"A1"_s }, rows);
    // The printer choice first, where there is a printer to choose and the report is
    // not going to a PDF file; Cancel there prints nothing. Without a printer the
    // preview still shows the report, and a print straight to the printer says there
    // is none. A bad destination setting is reported by print() itself.
    bool toPdf = false;
    try {
        toPdf = ReportControl::destination() == ReportDestination::Pdf;
    } catch (const ReportError &) {
    }
    report.setAskPrinter(!toPdf && Printers::anyInstalled());
    report.print();
}

} // namespace velonix
