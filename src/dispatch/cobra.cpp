/*
 * Runs the billing dialog: one tab lists open receivables to be settled, the other lists the
 * service orders of the period. A search reads the date fields into a BillingSelection, and list()
 * then keeps the resulting listing in m_listing, the shared record from which settle() takes its
 * rows and amounts. Marks are held apart, as row IDs in m_marks, and drawn by the grid's
 * formatter. The orders are counted in slices by a PeriodOrdersReader held in m_orders; Grid2 gets
 * its query once that reader is finished, whether by the timer chain or by loadPendingOrders().
 * Settling ends by listing the period again, which replaces both the listing and the marks.
 */
#include "cobra.h"

#include "cobra1.h"
#include "command.h"

#include "fieldbehaviour.h"
#include "guard.h"
#include "maskedbox.h"
#include "messages.h"
#include "pagedquery.h"
#include "picturebutton.h"
#include "registernamebox.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <map>

using namespace Qt::StringLiterals;

namespace velonix {

namespace {

// Starts at today's date. The text has the same day-first form that period() parses, so an
// untouched field is already a valid date.
MaskEdBox *dateField(const QString &name, QWidget *parent)
{
    auto *box = new MaskEdBox(parent);
    box->setObjectName(name);
    box->setMask(u"##/##/####"_s);
    box->setValue(QDate::currentDate().toString(u"dd/MM/yyyy"_s));
    return box;
}

// Turns "2026-03-12" into "12/03/2026". Text that is no ISO date comes back as stored, so an odd
// value stays visible in the grid instead of turning blank.
QString isoToDayFirst(const QVariant &value)
{
    const QString text = value.toString();
    const QDate d = QDate::fromString(text, Qt::ISODate);
    return d.isValid() ? d.toString(u"dd/MM/yyyy"_s) : text;
}

// Widths as the captions go; "Cliente" by far the widest. A new query resets the
// columns, so they are sized after each.
void sizeColumns(PagedGrid *grid, std::initializer_list<int> widths, int hidden)
{
    const QHeaderView *header = grid->horizontalHeader();
    int c = 0;
    for (int w : widths) {
        // Never narrower than the caption (with the header's margins and sort space).
        const QString caption = grid->model()->headerData(c, Qt::Horizontal).toString();
        // The given width is a minimum: a caption 100 pixels wide needs 124, so a column listed at
        // 115 is set to 124.
        grid->setColumnWidth(c++, std::max(w, header->fontMetrics().horizontalAdvance(caption) + 24));
    }
    // The hidden column still carries the row's ID; editOrder() reads it from there to tell the
    // editor which order to open.
    grid->setColumnHidden(hidden, true);
}

// Seven widths for the eight columns of BillingColumn; the eighth, RowId, is hidden and needs
// none.
void sizeReceivables(PagedGrid *grid)
{
    sizeColumns(grid, { 115, 85, 250, 150, 90, 35, 80 }, RowId);
}

void sizeOrders(PagedGrid *grid)
{
    sizeColumns(grid, { 115, 85, 245, 140, 100, 100 }, OrderRowId);
}

// A period whose first day comes after its last, so BETWEEN matches no row. The grids start from
// it and go back to it, which gives them their columns without any data.
BillingSelection nothing()
{
    BillingSelection s;
    s.first = QDate(2000, 1, 2);
    s.last = QDate(2000, 1, 1);
    s.allClients = true;
    return s;
}

} // namespace

cobra::cobra(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"cobra"_s);
    setWindowTitle(u"Cobrança"_s);

    title = new QLabel(u"Cobrança"_s, this);
    title->setObjectName(u"title"_s);
    QFont big = title->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 8);
    title->setFont(big);
    Command1 = pictureButton(u"Command1"_s, u"Fechar"_s, QStyle::SP_DialogCloseButton, this);

    A1 = new QComboBox(this);
    A1->setObjectName(u"A1"_s);
    A1->setAccessibleName(u"Cliente"_s);
    A1->setEditable(true);
    A1->setInsertPolicy(QComboBox::NoInsert);
    // An editable combo box brings its own completer, which may complete what is typed. The
    // client's name is compared exactly with the stored one, so the text must stay as entered.
    A1->setCompleter(nullptr);
    Command2 = pictureButton(u"Command2"_s, u"Busca pelo campo ao lado."_s,
                             QStyle::SP_FileDialogContentsView, this, 24);
    Command2->setToolTip(Command2->accessibleName());
    k1 = dateField(u"k1"_s, this);
    k1->setAccessibleName(u"Data inicial"_s);
    k2 = dateField(u"k2"_s, this);
    k2->setAccessibleName(u"Data final"_s);
    Command3 = pictureButton(u"Command3"_s, u"Busca pelo campo ao lado."_s,
                             QStyle::SP_FileDialogContentsView, this, 24);
    Command3->setToolTip(Command3->accessibleName());

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(u"SSTab1"_s);
    auto *billingPage = new QWidget(SSTab1);
    Grid1 = new PagedGrid(billingPage);
    Grid1->setObjectName(u"Grid1"_s);
    Grid1->setAccessibleName(u"Contas a receber em aberto"_s);
    auto *billingLayout = new QVBoxLayout(billingPage);
    billingLayout->addWidget(Grid1, 1);
    billingLayout->addWidget(
        new QLabel(u"PARA SELECIONAR UMA CONTA, DE UM DUPLO CLIQUE SOBRE A MESMA."_s, billingPage));
    auto *ordersPage = new QWidget(SSTab1);
    Grid2 = new PagedGrid(ordersPage);
    Grid2->setObjectName(u"Grid2"_s);
    Grid2->setAccessibleName(u"Atendimentos do período"_s);
    auto *ordersLayout = new QVBoxLayout(ordersPage);
    ordersLayout->addWidget(Grid2, 1);
    ordersLayout->addWidget(
        new QLabel(u"PARA LANÇAR O VALOR, DE UM DUPLO CLIQUE SOBRE A MESMA."_s, ordersPage));
    SSTab1->addTab(billingPage, u"01- Cobrança"_s);
    SSTab1->addTab(ordersPage, u"02- Lançamentos"_s);

    Command4 = new QPushButton(u"> Baixar contas para todos"_s, this);
    Command4->setObjectName(u"Command4"_s);
    Command5 = new QPushButton(u"> Baixar contas selecionadas"_s, this);
    Command5->setObjectName(u"Command5"_s);
    TT = new QLabel(u"0,00"_s, this);
    TT->setObjectName(u"TT"_s);
    TT->setAccessibleName(u"Total"_s);
    TT->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TT->setAutoFillBackground(true);
    TT->setStyleSheet(u"QLabel { color: red; background: white; font-weight: bold; padding: 2px 6px; }"_s);
    TT->setMinimumWidth(140);
    // Stays hidden until list() meets receivables it could not read; emptyReceivables() hides it
    // again.
    leftOut = new QLabel(billingPage);
    leftOut->setObjectName(u"leftOut"_s);
    leftOut->setStyleSheet(u"QLabel { color: red; }"_s);
    leftOut->setWordWrap(true);
    leftOut->hide();
    billingLayout->addWidget(leftOut);

    // Grid1: captions padded as the widths go; "Cliente" the widest.
    PagedModel *receivables = Grid1->pagedModel();
    // Captions go by position and must keep the order of BillingColumn and of the columns in
    // openReceivables(). The last one is empty because its column is hidden.
    receivables->setHeaders({ u"Nr. Atendimento"_s, u"Data"_s, u"Cliente"_s,
                              u"Courier (entregador)"_s, u"Valor"_s, u"Ps"_s, u"Posição"_s,
                              QString() });
    receivables->setStripeColour(vbColor(0xFFFF00));
    receivables->setRightAligned({ Amount });
    // The Mark column holds the receivable's row ID, not a flag. The formatter looks it up in
    // m_marks each time it is called, so a mark changes without touching the query.
    receivables->setFormatter([this](int column, const QVariant &value) -> QString {
        switch (column) {
        case DueDate:
            return isoToDayFirst(value);
        case Amount:
            return value.isNull() ? QString() : Money::fromCents(value.toLongLong()).format();
        case Mark:
            return m_marks.contains(value.toLongLong()) ? u"Ok"_s : QString();
        default:
            return value.isNull() ? QString() : value.toString();
        }
    });
    Grid1->verticalHeader()->hide();

    PagedModel *orders = Grid2->pagedModel();
    orders->setHeaders({ u"Nr. Atendimento"_s, u"Data"_s, u"Cliente"_s, u"Courier (entregador)"_s,
                         u"Valor    Cliente"_s, u"Valor Courier"_s, QString() });
    orders->setStripeColour(vbColor(0xFFFF00));
    orders->setRightAligned({ ClientValue, CourierValue });
    orders->setFormatter([](int column, const QVariant &value) -> QString {
        const QString text = value.isNull() ? QString() : value.toString();
        if (column == OrderDate)
            return isoToDayFirst(value);
        if (column == ClientValue || column == CourierValue) {
            // An empty value is the zero the value editor is opened with.
            if (text.trimmed().isEmpty())
                return u"0,00"_s;
            // Courier and client values are stored as text here, unlike the centavos of Grid1.
            // Text that does not parse as money is shown unchanged.
            const std::optional<Money> amount = Money::parse(text);
            return amount ? amount->format() : text;
        }
        return text;
    });
    Grid2->verticalHeader()->hide();

    auto *banner = new QHBoxLayout;
    banner->addWidget(title, 1);
    banner->addWidget(Command1);
    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(u"SELECIONE O CLIENTE:"_s, this), 0, 0);
    fields->addWidget(A1, 1, 0);
    fields->addWidget(Command2, 1, 1);
    fields->addWidget(new QLabel(u"DATA INICIO:"_s, this), 0, 3);
    fields->addWidget(k1, 1, 3);
    fields->addWidget(new QLabel(u"DATA FINAL:"_s, this), 0, 4);
    fields->addWidget(k2, 1, 4);
    fields->addWidget(Command3, 1, 5);
    fields->setColumnStretch(0, 3);
    fields->setColumnMinimumWidth(2, 20);
    auto *bottom = new QGridLayout;
    bottom->addWidget(Command4, 1, 0);
    bottom->addWidget(Command5, 1, 1);
    bottom->setColumnStretch(2, 1);
    bottom->addWidget(new QLabel(u"TOTAL:"_s, this), 0, 3);
    bottom->addWidget(TT, 1, 3);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(banner);
    layout->addLayout(fields);
    layout->addWidget(SSTab1, 1);
    layout->addLayout(bottom);

    FieldBehaviour::install(this);
    offerRegisterNames(A1, RegisterKind::Client);

    connect(Command1, &QToolButton::clicked, this, &QDialog::reject);
    connectCommand(this, Command2, nullptr, [this] { clientList(); });
    connectCommand(this, Command3, nullptr, [this] { periodList(); });
    connectCommand(this, Command4, nullptr, [this] { settleAll(); });
    connectCommand(this, Command5, nullptr, [this] { settleMarked(); });
    // Connected after both tabs were added, so building the window does not trigger it. Later tab
    // changes finish the count at once, and do nothing when no reader is pending.
    connect(SSTab1, &QTabWidget::currentChanged, this,
            [this] { guarded(this, [this] { loadPendingOrders(); }); });
    connect(Grid1, &PagedGrid::rowActivated, this, &cobra::toggleMark);
    connect(Grid2, &PagedGrid::rowActivated, this,
            [this](int row) { runCommand(this, [this, row] { editOrder(row); }); });

    resize(860, 560);
    guarded(this, [this] {
        emptyReceivables();
        // The reversed period ends the reader in its first slice with a count of zero, and the
        // number bounds stay at 1 and 0, a range that matches nothing either.
        const PeriodOrders none = ordersOfPeriod(nothing().first, nothing().last);
        Grid2->pagedModel()->setQuery(none.query, none.count);
        sizeOrders(Grid2);
    });
    CenterForm(this);
}

// Clears the marks, the listing, the grid and the total together. They must agree: a listing left
// behind an empty grid could still be settled.
void cobra::emptyReceivables()
{
    m_marks.clear();
    m_listing = ReceivablesListing();
    Grid1->pagedModel()->setQuery(openReceivables(nothing(), 0));
    sizeReceivables(Grid1);
    TT->setText(u"0,00"_s);
    leftOut->hide();
}

// Fills both dates, or tells the user which field is wrong, moves the focus there and returns
// false. The second field is not read once the first has failed, so one message appears at a time.
// The selection may be half filled on failure and must not be used then.
bool cobra::period(BillingSelection &selection)
{
    const auto readDate = [this](MaskEdBox *box, const QString &label, QDate &into) {
        // The whole text must be a real date: "31/02/2026" and a half-filled mask both come out
        // invalid.
        into = QDate::fromString(box->displayText(), u"dd/MM/yyyy"_s);
        if (into.isValid())
            return true;
        Messages::info(this, u"O campo [%1], não contém uma data válida."_s.arg(label));
        box->setFocus();
        return false;
    };
    return readDate(k1, u"DATA INICIO"_s, selection.first)
        && readDate(k2, u"DATA FINAL"_s, selection.last);
}

// Empties everything first, so that if reading the database throws, settle() finds no rows from
// the earlier search.
void cobra::list(const BillingSelection &selection)
{
    emptyReceivables();
    // The rows and amounts the settle will take are read once, here; the grid shows the
    // same rows, bounded alike, and needs no count of its own.
    ReceivablesListing listing = listReceivables(selection);
    // The upTo bound ties the grid to the listing: if the highest ID was 500 when the listing was
    // read, a receivable stored as 501 a moment later is in neither.
    Grid1->pagedModel()->setQuery(openReceivables(selection, listing.upTo),
                                  int(listing.rows.size()));
    // Kept only after the grid has accepted its query. The local listing is moved from here on, so
    // the lines below read m_listing.
    m_listing = std::move(listing);
    sizeReceivables(Grid1);
    TT->setText(m_listing.total.format());
    if (m_listing.unreadable > 0) {
        leftOut->setText(
            (m_listing.unreadable == 1
                 ? u"1 conta a receber em aberto não está na lista: a sua data ou o seu valor "
                   "não pode ser lido no arquivo a16.Mdb."_s
                 : u"%1 contas a receber em aberto não estão na lista: a sua data ou o seu "
                   "valor não pode ser lido no arquivo a16.Mdb."_s.arg(m_listing.unreadable)));
        leftOut->show();
    }
}

// Lists one client's receivables within the same two dates. The orders tab and any count still
// running for it are left as they are.
void cobra::clientList()
{
    if (A1->currentText().isEmpty()) {
        Messages::info(this, u"Selecione o cliente antes."_s);
        A1->setFocus();
        return;
    }
    BillingSelection selection;
    if (!period(selection))
        return;
    selection.client = A1->currentText();
    list(selection);
}

void cobra::periodList()
{
    BillingSelection selection;
    if (!period(selection))
        return;
    selection.allClients = true;
    list(selection);
    // The orders sit on the other tab: they are counted a slice at a time after the
    // receivables' first frame, keys answered between slices, and Grid2 shows none of an
    // earlier period meanwhile.
    const PeriodOrders none = ordersOfPeriod(nothing().first, nothing().last);
    Grid2->pagedModel()->setQuery(none.query, none.count);
    sizeOrders(Grid2);
    // Replaces a reader still at work on an earlier period; its partial count is dropped with it.
    m_orders = std::make_unique<PeriodOrdersReader>(selection.first, selection.last);
    // Numbers this reading. A timer queued for reading 1 finds m_ordersReading at 2 after a second
    // search and stops; otherwise two chains of timers would both step the new reader.
    const int reading = ++m_ordersReading;
    QTimer::singleShot(0, this, [this, reading] { readOrdersSlice(reading); });
    // With the orders tab already in front, no tab change will come to finish the count, so it is
    // done now. The timer queued above then finds m_orders empty and returns.
    if (SSTab1->currentIndex() == 1)
        loadPendingOrders();
}

// Reads one slice and queues the next through the event loop, which lets input and painting in
// between.
void cobra::readOrdersSlice(int reading)
{
    if (reading != m_ordersReading || !m_orders)
        return;
    bool done = false;
    // On a failure no further slice is queued, so the error is not repeated by the timer. The
    // reader stays in m_orders, where loadPendingOrders() can still pick it up.
    if (!guarded(this, [this, &done] { done = m_orders->step(); }))
        return;
    if (done)
        loadPendingOrders();
    else
        QTimer::singleShot(0, this, [this, reading] { readOrdersSlice(reading); });
}

// Reads whatever slices remain in one go, then gives Grid2 its query and count. Once the reader
// has finished, step() returns true at once, so the call from readOrdersSlice() repeats no work.
void cobra::loadPendingOrders()
{
    if (!m_orders)
        return;
    while (!m_orders->step()) {
    }
    const PeriodOrders orders = m_orders->result();
    // An empty m_orders means nothing is pending: later calls, and timers still queued, return at
    // their first test.
    m_orders.reset();
    Grid2->pagedModel()->setQuery(orders.query, orders.count);
    sizeOrders(Grid2);
}

void cobra::editOrder(int row)
{
    loadPendingOrders();
    const PagedModel *orders = Grid2->pagedModel();
    const QString number = orders->text(row, OrderNumber);
    if (number.isEmpty())
        return;
    cobra1 editor(this);
    // The row ID goes along with the number because two orders may carry the same number. The two
    // values are passed as stored, not in the grid's formatted form.
    editor.setOrder(orders->value(row, OrderRowId).toLongLong(), number,
                    orders->text(row, OrderClient), orders->value(row, ClientValue).toString(),
                    orders->value(row, CourierValue).toString());
    editor.exec();
}

void cobra::toggleMark(int row)
{
    const QVariant id = Grid1->pagedModel()->value(row, Mark);
    if (!id.isValid() || id.isNull())
        return;
    const qint64 code = id.toLongLong();
    // remove() returns false when the ID was not in the set, so an unmarked row becomes marked and
    // a marked one is cleared.
    if (!m_marks.remove(code))
        m_marks.insert(code);
    // A repaint is enough, since the formatter reads m_marks; running the query again is not
    // needed.
    Grid1->viewport()->update();
}

// Takes every row of the current listing and ignores the marks. After a search by client, that
// means this client's rows only.
void cobra::settleAll()
{
    settle(false);
}

void cobra::settleMarked()
{
    settle(true);
}

namespace {

// "1 conta" / "3 contas", and the verb or participle that goes with the number.
QString accounts(qsizetype n, const QString &one, const QString &many)
{
    // Zero takes the plural form, as "0 contas ...".
    return n == 1 ? u"1 conta "_s + one : u"%1 contas "_s.arg(n) + many;
}

} // namespace

// Settles the chosen rows one by one, each in its own transaction inside settleListed(). A row
// that changed since the listing is skipped and counted by its outcome, while a database error
// stops the run; rows settled before it stay settled.
void cobra::settle(bool onlyMarked)
{
    if (!Messages::question(this, u"Confirma operação?"_s))
        return;
    // The rows the list showed, at the amounts it showed: never a fresh run of its query,
    // which would take in what another desk stored or changed since.
    QVector<ListedReceivable> rows;
    // Collects a copy, in list order, because periodList() below replaces m_listing.
    for (const ListedReceivable &row : std::as_const(m_listing.rows)) {
        if (!onlyMarked || m_marks.contains(row.rowId))
            rows.append(row);
    }

    int settled = 0;
    std::map<SettleOutcome, int> skipped;
    // Read once, so a run that passes midnight gives all its rows the same day.
    const QDate today = QDate::currentDate();
    for (const ListedReceivable &row : std::as_const(rows)) {
        try {
            const SettleOutcome outcome = settleListed(row, today);
            if (outcome == SettleOutcome::Settled)
                ++settled;
            else
                ++skipped[outcome];
        } catch (const DbError &error) {
            // States how far the run got, because what was already committed is not undone: "2 de
            // 5" means two are settled with their credits.
            Messages::error(this, u"A baixa foi interrompida: %1 de %2 contas foram baixadas, "
                                  "cada uma com o seu crédito no caixa.\n%3"_s
                                      .arg(settled)
                                      .arg(rows.size())
                                      .arg(error.userText()));
            // Listing again uses the same database that has just failed, so a second error is
            // caught here too. The new list no longer offers the rows already settled.
            guarded(this, [this] { periodList(); });
            return;
        }
    }
    // Covers the period in the date fields for all clients, even when the settled list was one
    // client's.
    periodList();
    if (skipped.empty()) {
        Messages::info(this, u"Operação realizada com sucesso."_s);
        return;
    }
    int notSettled = 0;
    for (const auto &[outcome, n] : skipped)
        notSettled += n;
    QString text = u"Operação realizada: %1.\n"_s.arg(
                       accounts(settled, u"baixada, com o seu crédito no caixa"_s,
                                u"baixadas, cada uma com o seu crédito no caixa"_s))
        + accounts(notSettled, u"da lista não foi baixada, porque mudou depois de listada:"_s,
                   u"da lista não foram baixadas, porque mudaram depois de listadas:"_s);
    // Sets the order in which the reasons appear. With five rows, three settled, one deleted and
    // one with a new amount, the text says 3 were settled and 2 were not, then gives one line for
    // the deletion and one for the amount.
    const std::pair<SettleOutcome, QString> reasons[] = {
        { SettleOutcome::AlreadySettled, u"já baixada em outra estação"_s },
        { SettleOutcome::Gone, u"excluída em outra estação"_s },
        { SettleOutcome::AmountChanged, u"com o valor alterado em outra estação"_s },
        { SettleOutcome::Changed, u"com a data, o documento ou o cliente alterado em outra "
                                  "estação"_s },
    };
    for (const auto &[outcome, why] : reasons) {
        // Reasons without a count get no line. The count comes before the reason, as in "- 1:
        // excluída em outra estação".
        if (const auto it = skipped.find(outcome); it != skipped.end())
            text += u"\n- %1: %2"_s.arg(it->second).arg(why);
    }
    Messages::info(this, text);
}

// The parent, when given, owns the dialog and deletes it; with a null parent that falls to the
// caller.
QWidget *createCobra(QWidget *parent)
{
    return new cobra(parent);
}

} // namespace velonix
