/*
 * Runs the cash book window: one page posts, shows and deletes the entries of a single day, the
 * other searches past entries and prints them. The date in A1 drives the day page; loading it
 * fills Grid1 and records the shown day with its opening balance and totals, and posting compares
 * against that record to decide between adding one row and loading another day. A deletion needs
 * an entry picked from the grid first, and is followed by a reload. Searches hand a query to the
 * paged model behind Grid2, and a row activated there sends its date back to the day page.
 * Commands that use typed input commit the focused field before reading it, and calls into the
 * book run under guarded, whose result tells whether to go on.
 */
#include "caixa.h"

#include "cashreports.h"
#include "fieldbehaviour.h"
#include "flexgrid.h"
#include "guard.h"
#include "ledgerlists.h"
#include "ledgerwidgets.h"
#include "maskedbox.h"
#include "messages.h"
#include "registerfields.h"
#include "reportoutput.h"
#include "session.h"
#include "textfunctions.h"

#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velonix {

namespace {

    // Shared by both grids, and by save when it paints a single new row, so the stripes match
    // wherever they are drawn.
    const QColor kStripe = vbColor(0xFFFF00);
    // Zero-based, the last of kDayColumns. The cell's text is the entry's code and its attached
    // data is the row id; appendRow writes both and pick reads both, so a moved column needs this
    // index changed too.
    constexpr int kCodeColumn = 7;

    // The order is a contract with appendRow, which fills the cells by position, and with pick,
    // which reads columns 0 to 4 back into the fields. Debit and credit are columns 5 and 6 here.
    const GridColumn kDayColumns[] = {
        { u"Operação"_s, 19 },
        { u"   Nr.Documento"_s, 17 },
        { u" Tipo"_s, 50 },
        { u" Descritivo"_s, 58 },
        { u"  Grupo"_s, 39 },
        { u" Débito"_s, 20, true },
        { u"  Crédito"_s, 20, true },
        { u" Controle"_s, 9 },
    };

    // A leading date shifts the rest by one against the day grid: debit and credit are columns 6
    // and 7, the indices used for alignment and formatting below.
    const GridColumn kPeriodColumns[] = {
        { u"Data"_s, 21 },
        { u"  Operação"_s, 21 },
        { u"   Nr.Documento"_s, 17 },
        { u" Tipo"_s, 19 },
        { u" Descritivo"_s, 58 },
        { u"  Grupo"_s, 39 },
        { u" Débito"_s, 20, true },
        { u"  Crédito"_s, 20, true },
        { u" Controle"_s, 9 },
    };

    // N is deduced from the array, so the column count follows the table: eight entries give
    // columns 0 to 7. A pointer parameter would lose that size.
    template <std::size_t N> void setColumns(FlexGrid *grid, const GridColumn (&columns)[N])
    {
        grid->setCols(int(N));
        grid->setRows(1);
        grid->setFixedRows(1);
        grid->setFixedCols(0);
        for (int c = 0; c < int(N); ++c) {
            grid->setTextMatrix(0, c, columns[c].caption);
            grid->setColWidth(c, columnWidth(grid->fontMetrics(), columns[c]));
        }
    }

    // Null and zero differ: a null amount gives a blank cell, while 0 centavos is formatted as an
    // amount.
    QString amountCell(const QVariant &cents)
    {
        return cents.isNull() ? QString() : Money::fromCents(cents.toLongLong()).format();
    }

} // namespace

// Builds the widgets, connects them, sets the starting values and reads the lists last, so a
// failed read happens with a window that is already complete. No day is loaded here; the entry
// fields stay disabled until showDay succeeds.
CAIXA::CAIXA(QWidget *parent)
    : QDialog(parent)
{
    setUpLedgerWindow(this, u"CAIXA"_s, u"Caixa"_s);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(u"SSTab1"_s);

    // 01-Caixa
    auto *dayPage = new QWidget(SSTab1);
    A1 = dateBox(u"A1"_s, dayPage);
    A1->setAccessibleName(u"Data do caixa"_s);
    Command1 = new QPushButton(u"Iniciar"_s, dayPage);
    Command1->setObjectName(u"Command1"_s);
    A2 = comboBox(u"A2"_s, false, dayPage);
    // The two words come from the same functions appendRow and save compare the operation with, so
    // the item text itself decides between debit and credit. Debit must stay first: showDay
    // selects index 0 as the default.
    A2->addItems({ cashDebit(), cashCredit() });
    A2->setCurrentIndex(-1);
    A3 = new QLineEdit(dayPage);
    A3->setObjectName(u"A3"_s);
    A4 = comboBox(u"A4"_s, true, dayPage);
    Command7 = listEditorButton(u"Command7"_s, u"Tipos de conta"_s, dayPage);
    A6 = comboBox(u"A6"_s, true, dayPage);
    A7 = comboBox(u"A7"_s, true, dayPage);
    Command8 = listEditorButton(u"Command8"_s, u"Grupos de conta"_s, dayPage);
    A5 = new MaskEdBox(dayPage);
    A5->setObjectName(u"A5"_s);
    A5->setMaxLength(64);
    A5->setFormat(u"#,##0.00"_s);
    A5->setAlignment(Qt::AlignRight);
    sa = amountLabel(u"sa"_s, dayPage);
    t1 = amountLabel(u"t1"_s, dayPage);
    t2 = amountLabel(u"t2"_s, dayPage);
    t3 = amountLabel(u"t3"_s, dayPage);
    Grid1 = new FlexGrid(dayPage);
    Grid1->setObjectName(u"Grid1"_s);
    Grid1->setAccessibleName(u"Lançamentos do dia"_s);
    setColumns(Grid1, kDayColumns);
    // Without tracking, Qt sends mouse moves only while a button is held. The filter goes on the
    // viewport because that is the widget receiving a scroll area's mouse events, and eventFilter
    // compares against it.
    Grid1->setMouseTracking(true);
    Grid1->viewport()->setMouseTracking(true);
    Grid1->viewport()->installEventFilter(this);
    di = dateBox(u"di"_s, dayPage);
    di->hide();
    dda = dateBox(u"dda"_s, dayPage);
    dda->hide();

    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(u"SALDO ANTERIOR:"_s, dayPage), 0, 0);
    fields->addWidget(sa, 0, 1);
    fields->addWidget(Command1, 0, 3);
    fields->addWidget(new QLabel(u"DATA CAIXA:"_s, dayPage), 1, 0);
    fields->addWidget(A1, 1, 1);
    fields->addWidget(new QLabel(u"OPERAÇÃO:"_s, dayPage), 1, 2);
    fields->addWidget(A2, 1, 3);
    fields->addWidget(new QLabel(u"NR. DOC.:"_s, dayPage), 1, 4);
    fields->addWidget(A3, 1, 5);
    fields->addWidget(new QLabel(u"TIPO:"_s, dayPage), 2, 0);
    auto *typeRow = new QHBoxLayout;
    typeRow->addWidget(A4, 1);
    typeRow->addWidget(Command7);
    fields->addLayout(typeRow, 2, 1, 1, 5);
    fields->addWidget(new QLabel(u"DESCRITIVO:"_s, dayPage), 3, 0);
    fields->addWidget(A6, 3, 1, 1, 5);
    fields->addWidget(new QLabel(u"GRUPO:"_s, dayPage), 4, 0);
    auto *groupRow = new QHBoxLayout;
    groupRow->addWidget(A7, 1);
    groupRow->addWidget(Command8);
    fields->addLayout(groupRow, 4, 1, 1, 3);
    fields->addWidget(new QLabel(u"VALOR:"_s, dayPage), 4, 4);
    fields->addWidget(A5, 4, 5);
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(5, 1);

    auto *totals = new QHBoxLayout;
    totals->addStretch(1);
    totals->addWidget(new QLabel(u"TOTAL DÉBITOS:"_s, dayPage));
    totals->addWidget(t1);
    totals->addWidget(new QLabel(u"TOTAL CRÉDITOS:"_s, dayPage));
    totals->addWidget(t2);
    totals->addWidget(new QLabel(u"SALDO DO CAIXA:"_s, dayPage));
    totals->addWidget(t3);
    auto *dayLayout = new QVBoxLayout(dayPage);
    dayLayout->addLayout(fields);
    dayLayout->addWidget(Grid1, 1);
    auto *Label2 = new QLabel(
        u"Para apagar um lançamento de um duplo clique sobre o mesmo e depois clique em Exclui."_s,
        dayPage);
    Label2->setObjectName(u"Label2"_s);
    dayLayout->addWidget(Label2);
    dayLayout->addLayout(totals);

    // 02- Pesquisa
    auto *periodPage = new QWidget(SSTab1);
    k1 = dateBox(u"k1"_s, periodPage);
    k2 = dateBox(u"k2"_s, periodPage);
    Command17 = pictureButton(u"Command17"_s, u"Lançamentos do período"_s,
        QStyle::SP_FileDialogContentsView, periodPage, 16);
    Command17->setToolTip(u"Busca registro pelo campo ao lado."_s);
    Command3 = new QPushButton(u"> Ver débitos"_s, periodPage);
    Command3->setObjectName(u"Command3"_s);
    Command9 = new QPushButton(u"> Ver créditos"_s, periodPage);
    Command9->setObjectName(u"Command9"_s);
    Command4 = new QPushButton(u"> Ver todos"_s, periodPage);
    Command4->setObjectName(u"Command4"_s);
    Combo1 = comboBox(u"Combo1"_s, true, periodPage);
    Command6 = pictureButton(u"Command6"_s, u"Lançamentos do grupo"_s,
        QStyle::SP_FileDialogContentsView, periodPage, 16);
    Command6->setToolTip(u"Busca registro pelo campo ao lado."_s);
    Command10 = new QPushButton(u"Imprimir"_s, periodPage);
    Command10->setObjectName(u"Command10"_s);
    Grid2 = new PagedGrid(periodPage);
    Grid2->setObjectName(u"Grid2"_s);
    Grid2->setAccessibleName(u"Lançamentos do período"_s);
    // No fixed column; and a list of a million rows has no row header to size as it is
    // counted.
    Grid2->verticalHeader()->hide();
    {
        QStringList captions;
        for (const GridColumn &c : kPeriodColumns)
            captions << c.caption;
        // A blank caption for the tenth column, index 9, which list hides after setting a query.
        captions << QString();
        Grid2->pagedModel()->setHeaders(captions);
        Grid2->pagedModel()->setStripeColour(kStripe);
        Grid2->pagedModel()->setRightAligned({ 6, 7 });
        // Formatting happens on display. The model's own values stay unformatted, which is why
        // consultDay applies dayFirst again to the value it reads.
        Grid2->pagedModel()->setFormatter([](int column, const QVariant &v) {
            if (column == 0)
                return dayFirst(v.toString());
            if (column == 6 || column == 7)
                return amountCell(v);
            return v.toString();
        });
    }
    TT1 = amountLabel(u"TT1"_s, periodPage);
    TT2 = amountLabel(u"TT2"_s, periodPage);

    auto *search = new QGridLayout;
    search->addWidget(new QLabel(u"DT.INICIO:"_s, periodPage), 0, 0);
    search->addWidget(new QLabel(u"DT.FINAL:"_s, periodPage), 0, 1);
    search->addWidget(new QLabel(u"BUSCA POR GRUPO:"_s, periodPage), 0, 3);
    search->addWidget(k1, 1, 0);
    search->addWidget(k2, 1, 1);
    search->addWidget(Command17, 1, 2);
    search->addWidget(Combo1, 1, 3);
    search->addWidget(Command6, 1, 4);
    search->setColumnStretch(3, 1);
    auto *views = new QHBoxLayout;
    views->addWidget(Command3);
    views->addWidget(Command9);
    views->addWidget(Command4);
    views->addStretch(1);
    views->addWidget(Command10);
    auto *periodTotals = new QHBoxLayout;
    auto *Label3 = new QLabel(
        u"Para consultar uma movimentação de um duplo clique sobre o mesmo."_s, periodPage);
    Label3->setObjectName(u"Label3"_s);
    periodTotals->addWidget(Label3, 1);
    periodTotals->addWidget(new QLabel(u"TOTAL DÉBITOS:"_s, periodPage));
    periodTotals->addWidget(TT1);
    periodTotals->addWidget(new QLabel(u"TOTAL CRÉDITOS:"_s, periodPage));
    periodTotals->addWidget(TT2);
    auto *periodLayout = new QVBoxLayout(periodPage);
    periodLayout->addLayout(search);
    periodLayout->addLayout(views);
    periodLayout->addWidget(Grid2, 1);
    periodLayout->addLayout(periodTotals);

    SSTab1->addTab(dayPage, u"01-Caixa"_s);
    SSTab1->addTab(periodPage, u"02- Pesquisa"_s);
    SSTab1->setCurrentIndex(0);

    NN = new QLineEdit(this);
    NN->setObjectName(u"NN"_s);
    NN->setAccessibleName(u"Código do lançamento"_s);
    // Disabled because the code is not for typing: save and pick write it, and deletePicked checks
    // it against the remembered entry.
    NN->setEnabled(false);
    NN->setMaximumWidth(100);
    BARRA = new QLineEdit(this);
    BARRA->setObjectName(u"BARRA"_s);
    BARRA->setAccessibleName(u"Dicas"_s);
    BARRA->setReadOnly(true);
    BARRA->setFocusPolicy(Qt::NoFocus);

    Label36 = titleLabel(u"Label36"_s, u"Caixa"_s, this);
    Command16 = pictureButton(u"Command16"_s, u"Gravar"_s, QStyle::SP_DialogSaveButton, this);
    Command5 = pictureButton(
        u"Command5"_s, u"Imprimir o caixa do dia"_s, QStyle::SP_FileDialogListView, this);
    Command11 = pictureButton(u"Command11"_s, u"Excluir"_s, QStyle::SP_TrashIcon, this);
    Command2 = pictureButton(u"Command2"_s, u"Fechar"_s, QStyle::SP_DialogCloseButton, this);

    menu = new QMenuBar(this);
    menu->setObjectName(u"menu"_s);
    gf = menuItem(menu, u"gf"_s, u"Grava"_s);
    sd = menuItem(menu, u"sd"_s, u"Impressão"_s);
    fd = menuItem(menu, u"fd"_s, u"Exclui "_s);
    as = menuItem(menu, u"as"_s, u"Volta"_s);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Command16);
    buttons->addWidget(Command5);
    buttons->addWidget(Command11);
    buttons->addWidget(Command2);
    buttons->addStretch(1);
    buttons->addWidget(Label36);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(NN);
    bottom->addWidget(BARRA, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menu);
    layout->addLayout(buttons);
    layout->addWidget(SSTab1, 1);
    layout->addLayout(bottom);

    // The chain follows the order of entry, from the date to the save button, and leaves out the
    // two list editors beside the type and group boxes.
    setTabOrder(A1, Command1);
    setTabOrder(Command1, A2);
    setTabOrder(A2, A3);
    setTabOrder(A3, A4);
    setTabOrder(A4, A6);
    setTabOrder(A6, A7);
    setTabOrder(A7, A5);
    setTabOrder(A5, Command16);

    connect(Command16, &QToolButton::clicked, this, &CAIXA::save);
    connect(gf, &QAction::triggered, this, &CAIXA::save);
    connect(Command5, &QToolButton::clicked, this, &CAIXA::printDay);
    connect(sd, &QAction::triggered, this, &CAIXA::printDay);
    connect(Command11, &QToolButton::clicked, this, &CAIXA::deletePicked);
    connect(fd, &QAction::triggered, this, &CAIXA::deletePicked);
    connect(Command2, &QToolButton::clicked, this, &QDialog::close);
    connect(as, &QAction::triggered, this, &QDialog::close);
    connect(Command1, &QPushButton::clicked, this, &CAIXA::startDay);
    connect(Command7, &QToolButton::clicked, this, &CAIXA::openTypes);
    connect(Command8, &QToolButton::clicked, this, &CAIXA::openGroups);
    connect(Grid1, &FlexGrid::dataRowDoubleClicked, this, &CAIXA::pick);
    // The five searches share one method and differ in the kind they pass; list reads the dates
    // and the group from the boxes itself.
    connect(Command17, &QToolButton::clicked, this, [this] { list(CashListing::Period); });
    connect(Command3, &QPushButton::clicked, this, [this] { list(CashListing::Debits); });
    connect(Command9, &QPushButton::clicked, this, [this] { list(CashListing::Credits); });
    connect(Command4, &QPushButton::clicked, this, [this] { list(CashListing::All); });
    connect(Command6, &QToolButton::clicked, this, [this] { list(CashListing::Group); });
    connect(Grid2, &PagedGrid::rowActivated, this, &CAIXA::consultDay);
    connect(Command10, &QPushButton::clicked, this, &CAIXA::printPeriod);
    // The model reports a failed read through this signal, which can come while rows are being
    // shown, outside the guarded call in list.
    connect(Grid2->pagedModel(), &PagedModel::readFailed, this,
        [this](const QString &message) { Messages::error(this, message); });

    FieldBehaviour::install(this);
    // The casts give the braced list a single element type; pointers to different widget classes
    // would not deduce one.
    for (QWidget *field :
        { static_cast<QWidget *>(A1), static_cast<QWidget *>(A2), static_cast<QWidget *>(A3),
            static_cast<QWidget *>(A4), static_cast<QWidget *>(A6), static_cast<QWidget *>(A7) })
        FieldBehaviour::setNoSelectOnEntry(field);
    FieldBehaviour::setAutoComplete(A4);
    FieldBehaviour::setAutoComplete(A7);
    FieldBehaviour::setMoneyField(A5);
    FieldBehaviour::onEnter(
        A1, [this] { BARRA->setText(u" INICIE DIGITANDO A DATA DO LANÇAMENTO E TECLE [TAB]."_s); });
    // The box is captured by value since the loop variable is gone by the time the callback runs.
    for (MaskEdBox *box : { A1, k1, k2 })
        FieldBehaviour::onExit(
            box, [box] { box->setValue(dateOnExit(box->value(), FieldKind::DateToday)); });
    FieldBehaviour::onExit(A5, [this] { A5->setValue(moneyOnExit(A5->value())); });

    // The entry fields open with the first day view.
    for (QWidget *field :
        { static_cast<QWidget *>(A2), static_cast<QWidget *>(A3), static_cast<QWidget *>(A4),
            static_cast<QWidget *>(A5), static_cast<QWidget *>(A6), static_cast<QWidget *>(A7) })
        field->setEnabled(false);

    // Read once, so the day, the day before and the search period agree even if midnight passes
    // while the window is being built.
    const QDate today = QDate::currentDate();
    setDay(A1, today);
    A5->setValue(Money().format());
    di->setValue(u"01/01/1980"_s);
    setDay(dda, today.addDays(-1));
    setDay(k1, today);
    setDay(k2, today);

    for (QWidget *box : { static_cast<QWidget *>(A1), static_cast<QWidget *>(k1),
             static_cast<QWidget *>(k2), static_cast<QWidget *>(sa) })
        box->setMaximumWidth(130);
    resize(1220, 660);
    CenterForm(this);
    A1->setFocus();

    // A list that cannot be read leaves its box empty; the window opens all the same.
    guarded(this, [this] { A4->addItems(listNames(accountTypeList())); });
    // One read serves both the entry box and the search box. It has its own guard, so a failure
    // with the types does not keep the groups from loading.
    guarded(this, [this] {
        const QStringList groups = listNames(accountGroupList());
        A7->addItems(groups);
        Combo1->addItems(groups);
    });
    // Adding items to an empty combo box selects the first one; these resets keep a type or group
    // nobody chose from being posted or searched.
    A4->setCurrentIndex(-1);
    A7->setCurrentIndex(-1);
    Combo1->setCurrentIndex(-1);
}

void CAIXA::startDay()
{
    // A field that refuses its text (a money field holding no amount) stops the command.
    if (!FieldBehaviour::commitFocusedField(this))
        return;
    showDay(false);
}

// Replaces the whole day page with the day in A1. With keepOperation the chosen operation
// survives, as save wants after posting to another day; the other callers go back to the first
// item. An empty date or a failed read returns before anything on the page changes.
void CAIXA::showDay(bool keepOperation)
{
    const QString day = isoDayOf(A1);
    if (day.isEmpty())
        return;
    // Read into a local first: the fields, the grid and the members are touched once the whole day
    // has arrived.
    CashDay d;
    if (!guarded(this, [&] { d = CashBook::day(day); }))
        return;
    for (QWidget *field :
        { static_cast<QWidget *>(A2), static_cast<QWidget *>(A3), static_cast<QWidget *>(A4),
            static_cast<QWidget *>(A5), static_cast<QWidget *>(A6), static_cast<QWidget *>(A7) })
        field->setEnabled(true);
    // Index 0 is also the fallback when there is no operation to keep, so the box has a choice
    // once a day is shown.
    if (!keepOperation || A2->currentIndex() < 0)
        A2->setCurrentIndex(0);
    // The day before the one shown, worked out by calendar: 1 March 2024 gives 29 February 2024.
    setDay(dda, QDate::fromString(day, Qt::ISODate).addDays(-1));
    // These four members belong together. save adds to the totals on the strength of m_shownDay,
    // so changing one without the others would mix the figures of two days.
    m_shownDay = day;
    m_opening = d.opening;
    m_debits = d.debits;
    m_credits = d.credits;
    // Redrawing is off while rows are added, and a row count of 1 drops the old entries but keeps
    // the header.
    Grid1->setRedraw(false);
    Grid1->setRows(1);
    for (const CashEntryRow &row : std::as_const(d.entries))
        appendRow(row);
    Grid1->setRedraw(true);
    showTotals();
    StripeGridRows(Grid1, kStripe);
    A2->setFocus();
}

// Adds one row at the end and leaves the totals and stripes to the caller. The amount goes into
// one of two columns: a debit of 12.50 fills column 5 and leaves 6 blank, and an operation other
// than the debit word does the reverse.
void CAIXA::appendRow(const CashEntryRow &row)
{
    const bool debit = row.operation == cashDebit();
    const QString amount = row.amount.format();
    Grid1->addRow({ row.operation, row.document, row.type, row.description, row.group,
        debit ? amount : QString(), debit ? QString() : amount, row.code });
    const int last = Grid1->rows() - 1;
    // The row id travels unseen with the code, so a later deletion can address this exact entry
    // and not whichever one bears the code by then.
    Grid1->setCellData(last, kCodeColumn, row.id);
    for (int c : { 5, 6 })
        Grid1->setCellAlignment(last, c, Qt::AlignRight | Qt::AlignVCenter);
}

// Debits lower the balance and credits raise it: an opening of 100.00 with debits of 30.00 and
// credits of 50.00 closes at 120.00.
void CAIXA::showTotals()
{
    sa->setText(m_opening.format());
    t1->setText(m_debits.format());
    t2->setText(m_credits.format());
    guarded(this, [this] { t3->setText((m_opening - m_debits + m_credits).format()); });
}

// Leaves the date and the operation alone, so a run of similar entries can be typed without
// setting them again.
void CAIXA::clearEntryFields()
{
    NN->clear();
    // Goes with clearing NN: the code shown and the remembered entry have to end together, or a
    // deletion could act on a row no longer on display.
    m_picked.forget();
    A7->setCurrentIndex(-1);
    // Index and text are both reset, since an editable box can hold typed text that matches no
    // item.
    A7->setEditText(QString());
    A3->clear();
    A4->setCurrentIndex(-1);
    A4->setEditText(QString());
    A6->setEditText(QString());
    A5->setValue(Money().format());
}

// Checks the fields, posts them as a new entry, then brings the page in line. A refused check or a
// failed posting returns with the fields still filled, ready to be corrected and tried again.
void CAIXA::save()
{
    if (!FieldBehaviour::commitFocusedField(this))
        return;
    // An emptied amount counts as zero, which the check further down accepts.
    if (A5->value().isEmpty())
        A5->setValue(Money().format());
    if (A6->currentText().isEmpty()) {
        Messages::required(this, u"Descritivo"_s);
        A6->setFocus();
        return;
    }
    if (A2->currentIndex() < 0) {
        Messages::required(this, u"Operação"_s);
        A2->setFocus();
        return;
    }
    // Text that does not parse and negative amounts are refused; 0.00 passes. The direction of an
    // entry comes from its operation, not from a sign.
    const std::optional<Money> amount = Money::parse(A5->value());
    if (!amount || *amount < Money()) {
        Messages::info(this, u"O campo [Valor], não contém um valor válido."_s);
        A5->setFocus();
        return;
    }
    CashEntryRow row;
    // Taken from A1 as it stands now, which may differ from the day in the grid if the date was
    // changed without starting that day.
    row.date = isoDayOf(A1);
    row.operation = A2->currentText();
    row.document = A3->text();
    row.type = A4->currentText();
    row.amount = *amount;
    row.description = A6->currentText();
    row.group = A7->currentText();
    const CashEntryValues values { row.date, row.operation, row.document, row.type, row.amount,
        row.description, row.group };
    // Posting yields the code and the row id, both needed by appendRow for a row that can be
    // picked later.
    if (!guarded(this, [&] {
            const PostedCashEntry posted = postCashEntryRow(values);
            row.code = posted.code;
            row.id = posted.id;
        }))
        return;
    NN->setText(row.code);

    // Worked on as copies, so a sum that fails leaves the members describing the rows actually
    // shown.
    Money debits = m_debits;
    Money credits = m_credits;
    // The entry is stored; totals that could not hold it are said instead of shown wrong.
    const bool fits = row.date != m_shownDay || guarded(this, [&] {
        // The reference selects which copy grows: a debit of 12.50 on debits of 30.00 makes 42.50
        // and leaves credits untouched.
        Money &total = row.operation == cashDebit() ? debits : credits;
        total = CashBook::sum(total, row.amount);
        // The result is dropped on purpose: the call tests that the closing balance can be held
        // too, before showTotals computes it.
        CashBook::sum(CashBook::difference(m_opening, debits), credits);
    });
    // The entry is already stored at this point, so the fields are cleared; left filled, another
    // save would post it a second time.
    if (!fits) {
        clearEntryFields();
        A2->setFocus();
        return;
    }
    // The day is on screen, so the row and its total are added without reading the day again.
    if (row.date == m_shownDay) {
        appendRow(row);
        m_debits = debits;
        m_credits = credits;
        showTotals();
        // The rows above keep their stripes: only the new row takes its colour, by the
        // rule StripeGridRows paints the whole grid with.
        const int last = Grid1->rows() - 1;
        // With one fixed row the even rows are striped: row 2 has parity 0 against 1 and takes
        // kStripe, row 1 matches and takes the plain background.
        const QColor colour = last % 2 != Grid1->fixedRows() % 2 ? kStripe : Grid1->backColor();
        for (int c = Grid1->fixedCols(); c < Grid1->cols(); ++c)
            Grid1->setCellBackground(last, c, colour);
    } else {
        // An entry of another day than the one shown joins its own day: that day comes up.
        showDay(true);
    }
    clearEntryFields();
    A2->setFocus();
}

// Loads a double-clicked row into the fields and marks its entry for deletePicked. The header and
// indices outside the grid are ignored.
void CAIXA::pick(int row)
{
    if (row < Grid1->fixedRows() || row >= Grid1->rows())
        return;
    // findText gives -1 for a word not in the box, which leaves no operation selected.
    A2->setCurrentIndex(A2->findText(Grid1->textMatrix(row, 0)));
    A3->setText(Grid1->textMatrix(row, 1));
    // Set as text and not by index, so a type that is no longer in the list still shows as it was
    // stored. The same holds for the group.
    A4->setEditText(Grid1->textMatrix(row, 2));
    A6->setEditText(Grid1->textMatrix(row, 3));
    A7->setEditText(Grid1->textMatrix(row, 4));
    NN->setText(Grid1->textMatrix(row, kCodeColumn));
    // Stores the id with the code now in NN; deletePicked asks for the id by that code, so NN has
    // to be set first.
    m_picked.remember(Grid1->cellData(row, kCodeColumn).toLongLong(), NN->text());
    Messages::info(this, u"Conta selecionada para excluir clique no botão exclui."_s);
}

// Asks for confirmation, deletes by row id, then reloads the day whether or not a row was removed.
void CAIXA::deletePicked()
{
    if (!FieldBehaviour::commitFocusedField(this))
        return;
    if (!Messages::question(this, u"Deseja realmente apagar este lançamento?"_s))
        return;
    // The entry picked, by its row identity, while NN still shows its code: never another
    // desk's entry that has taken its code since.
    if (const qint64 id = m_picked.rowFor(NN->text())) {
        // remove tells by its result whether there was a row to delete; an entry already gone gets
        // its own message instead of a success.
        guarded(this, [id, this] {
            if (CashBook::remove(id))
                Messages::info(this, u"Exclusão realizada com sucesso."_s);
            else
                Messages::info(this, u"O lançamento selecionado não existe mais."_s);
        });
    }
    // Reading the day again takes the totals from the book instead of subtracting here, and also
    // brings in what other desks have posted. The reload comes before the fields are cleared and
    // the focus settles on the operation.
    showDay(false);
    clearEntryFields();
    A2->setFocus();
}

// Runs one search of the given kind over the period page's boxes. The group box is required for
// the group search alone; the other kinds go ahead with it empty.
void CAIXA::list(CashListing kind)
{
    if (!FieldBehaviour::commitFocusedField(this))
        return;
    CashListingRequest request { kind, isoDayOf(k1), isoDayOf(k2), Combo1->currentText(), 0 };
    if (kind == CashListing::Group && request.group.isEmpty()) {
        Messages::info(this, u"Selecione o grupo antes."_s);
        Combo1->setFocus();
        return;
    }
    // The book builds the query and hands it back through the callback, which puts it in the
    // grid's model. The totals come with the listing's result and are not added up from grid rows.
    guarded(this, [&] {
        const CashListed listed = CashBook::list(
            request, [&](const PagedQuery &query) { Grid2->pagedModel()->setQuery(query); });
        // Done after the query is set, on each search. The loop stops at 9 because kPeriodColumns
        // has no entry for the hidden column.
        Grid2->hideColumn(9);
        for (int c = 0; c < 9; ++c)
            Grid2->setColumnWidth(c, columnWidth(Grid2->fontMetrics(), kPeriodColumns[c]));
        TT1->setText(listed.debits.format());
        TT2->setText(listed.credits.format());
    });
}

// Opens the day of a listed entry on the first page, once the user agrees. The row is checked
// against the model's total before its value is read.
void CAIXA::consultDay(int row)
{
    PagedModel *model = Grid2->pagedModel();
    if (row < 0 || row >= model->totalRows())
        return;
    const QString day = dayFirst(model->value(row, 0).toString());
    if (!Messages::question(this, u"Deseja consultar o caixa do dia: "_s + day))
        return;
    // showDay takes its date from A1, so the box must be filled first. The page is switched before
    // the call too, because showDay ends by focusing A2, which cannot hold the focus while its
    // page is hidden.
    A1->setValue(day);
    SSTab1->setCurrentIndex(0);
    showDay(false);
}

// Builds the report from the date in A1, not from the rows in Grid1, so it can print a day that
// has not been started on screen.
void CAIXA::printDay()
{
    if (!FieldBehaviour::commitFocusedField(this))
        return;
    const QString day = isoDayOf(A1);
    guarded(this, [&] {
        ReportControl report = cashDayReport(this, day, Session::current().companyName);
        // The printer choice comes first where there is a printer to choose; without one
        // a preview or a PDF still goes ahead, and the printer setting says it has none.
        report.setAskPrinter(Printers::anyInstalled());
        report.print();
    });
}

// Works from the model behind Grid2: what prints is the last search, even if the period boxes have
// been changed since.
void CAIXA::printPeriod()
{
    if (!FieldBehaviour::commitFocusedField(this))
        return;
    guarded(this, [&] { cashPeriodReport(this, *Grid2->pagedModel()).print(); });
}

// The pointer deletes the editor as soon as exec returns. With the parent as sole owner, each
// opening would leave a closed dialog behind until this window is destroyed.
void CAIXA::openTypes()
{
    std::unique_ptr<QDialog> editor(createCadtipo(this));
    editor->exec();
}

// Modal, with the same ownership as the type editor: exec returns when the dialog closes, and the
// dialog is deleted on leaving the method.
void CAIXA::openGroups()
{
    std::unique_ptr<QDialog> editor(createCadcontas(this));
    editor->exec();
}

// Shows the double-click hint while the mouse moves over the day's entries. The event is passed on
// to the base class and not swallowed, so the grid still handles it.
bool CAIXA::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Grid1->viewport() && event->type() == QEvent::MouseMove)
        BARRA->setText(
            u" PARA ALTERAR OU APAGAR UM LANÇAMENTO, DE UM DUPLO CLIQUE SOBRE O LANÇAMENTO."_s);
    return QDialog::eventFilter(watched, event);
}

// With a parent, Qt deletes the window along with it; with a null parent the caller owns the
// result.
QWidget *createCaixa(QWidget *parent) { return new CAIXA(parent); }

} // namespace velonix
