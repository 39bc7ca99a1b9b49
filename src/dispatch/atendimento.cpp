/*
 * Runs the service order window: entering, altering, browsing, deleting, posting and printing
 * orders. Field contents travel as FieldValues, collected by screenValues() and put back by
 * showValues(). Three things describe the order on screen and have to change together: the number
 * in CODIGO, the row m_identity remembers for it, and m_loaded, the values a later alteration is
 * compared with. The client and service searches answer through pickClient() and pickService(),
 * which fill fields and set m_picked, so that the calling button knows where to move the focus.
 */
#include "atendimento.h"

#include "atendecli.h"
#include "command.h"
#include "courierboard.h"
#include "fieldbehaviour.h"
#include "flexgrid.h"
#include "guard.h"
#include "maskedbox.h"
#include "messages.h"
#include "money.h"
#include "orderlist.h"
#include "orderlistpage.h"
#include "orderpassword.h"
#include "orderpostings.h"
#include "ordersheet.h"
#include "orderstatus.h"
#include "picturebutton.h"
#include "registerdescription.h"
#include "registerfields.h"
#include "registerrepository.h"
#include "servi2.h"
#include "session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QTime>
#include <QVBoxLayout>

#include <tuple>

using namespace Qt::StringLiterals;

namespace velonix {

namespace {

    const QString deliveredText = u"Este atendimento já foi entregue e não pode ser alterado."_s;
    const QString deliveredWarning = u"Aviso: Ao gravar o atendimento na posição Entregue a "
                                     "mesma não poderá ser mais alterada."_s;
    const QString goneText = u"Este atendimento não existe mais: foi excluído."_s;
    const QString notPostedText = u"Este atendimento não existe mais: nenhum lançamento foi "
                                  "feito."_s;
    const QString disabledText = u"Desabilitado nesta versão."_s;
    const QString zeroMoney = u"0,00"_s;
    // The two captions of the courier board, split at the bar when the board is built. The blanks
    // are there to be measured: "Nome" with its 42 blanks makes a column as wide as those 46
    // characters.
    const QString boardColumns
        = u"Nome"_s + QString(42, u' ') + u"|"_s + u" Posição"_s + QString(16, u' ');
    constexpr quint32 StripeColour = 0xFFFF00;

    QString timeNow() { return QTime::currentTime().toString(u"HH:mm"_s); }

    // The date box holds the eight digits ddmmyyyy; the file holds ISO dates.
    QString isoFromDigits(const QString &digits)
    {
        // "05032024" becomes "2024-03-05". An empty box or a day that does not exist becomes an
        // empty text, so no half-typed date reaches the file.
        const QDate d = QDate::fromString(digits, u"ddMMyyyy"_s);
        return d.isValid() ? d.toString(Qt::ISODate) : QString();
    }
    QString digitsFromIso(const QString &iso)
    {
        // The way back: "2024-03-05" becomes "05032024", and a text that is no ISO date leaves the
        // box empty.
        const QDate d = QDate::fromString(iso, Qt::ISODate);
        return d.isValid() ? d.toString(u"ddMMyyyy"_s) : QString();
    }

    // An editable list accepts texts that are not among its entries; with `editable` false the
    // clerk can only choose.
    QComboBox *listBox(QWidget *parent, const QStringList &entries, bool editable = true)
    {
        auto *combo = new QComboBox(parent);
        combo->setEditable(editable);
        if (editable) {
            combo->setInsertPolicy(QComboBox::NoInsert);
            // Completion is the field behaviour's, only where it is asked for.
            combo->setCompleter(nullptr);
        }
        combo->addItems(entries);
        // An empty combo box makes its first added entry current, so the choice is undone after
        // addItems; otherwise each list would open with its first entry chosen.
        combo->setCurrentIndex(-1);
        if (editable)
            combo->setEditText(QString());
        return combo;
    }

    // Shows a text in a list field, listed or not.
    void setComboText(QComboBox *combo, const QString &text)
    {
        // A text that is not listed gives index -1, and an editable list then still shows it
        // through setEditText, as with a stored status that has left the list. The text comes
        // second because a change of index rewrites it. A list that is not editable shows nothing
        // for an unlisted text.
        combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly));
        if (combo->isEditable())
            combo->setEditText(text);
    }

    MaskEdBox *maskedBox(QWidget *parent, const QString &mask)
    {
        auto *box = new MaskEdBox(parent);
        box->setPromptChar(u'_');
        // Without the prompt characters, value() gives what was typed, not the underscores of the
        // empty places.
        box->setPromptInclude(false);
        box->setMask(mask);
        return box;
    }

    // Returns the widget with its own type, so a field can be created, named and assigned in one
    // expression.
    template<typename W>
    W *named(W *widget, const QString &name, const QString &what)
    {
        widget->setObjectName(name);
        widget->setAccessibleName(what);
        return widget;
    }

    // One slot for the whole program, outside any window, so a service can be left here before an
    // order window exists. A second one left before the first is taken replaces it.
    std::optional<PendingService> &pending()
    {
        static std::optional<PendingService> service;
        return service;
    }

} // namespace

void setPendingService(const PendingService &service) { pending() = service; }

std::optional<PendingService> takePendingService()
{
    // Copied before the slot is emptied, so a waiting service reaches one window; the next call
    // gets nothing.
    std::optional<PendingService> out = pending();
    pending().reset();
    return out;
}

Atendimento::Atendimento(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"Atendimento"_s);
    setWindowTitle(u"Atendimento"_s);
    buildWindow();
    FieldBehaviour::install(this);
    // After the field behaviour, so that these buttons see their Tab key first.
    for (QPushButton *b : { Command5, Command21, Command22, Command19, Command23, Command6 })
        b->installEventFilter(this);

    // A status file that cannot be read leaves the list empty; the window still opens.
    guarded(this, [this] { loadStatusList(); });
    // The clerk cannot type in this field, and save() refuses an order without it, so the name has
    // to come from the session.
    A1->setEditText(Session::current().userName);
    setDefaults();
    // The count, the board and the order list are guarded one by one, so that a failure in one
    // still lets the next be tried.
    guarded(this, [this] { nr->setText(QString::number(m_orders.count())); });
    guarded(this, [this] { refillBoard(); });
    guarded(this, [this] { m_list->showAllOrders(); });
    // Comes after setDefaults(), which puts "0,00" in the price box and would wipe out the price
    // of the waiting service.
    if (const std::optional<PendingService> service = takePendingService())
        pickService(service->service, service->price);
}

QWidget *createAtendimento(QWidget *parent)
{
    auto *w = new Atendimento(parent);
    // The window deletes itself when it is closed, so a caller must not delete it as well or use
    // the pointer after that.
    w->setAttribute(Qt::WA_DeleteOnClose);
    return w;
}

void Atendimento::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // On the first show alone; a window shown again keeps its place, its page and its focus.
    // Entering a4 also ends the hourglass, through the handler set in buildOrderPage().
    if (!m_centred) {
        m_centred = true;
        CenterForm(this);
        SSTab1->setCurrentIndex(0);
        a4->setFocus(Qt::OtherFocusReason);
    }
}

// The button has a picture and no caption, so `what` serves both as its tool tip and as its
// accessible name. The icon is a QStyle::StandardPixmap passed as a number.
QPushButton *Atendimento::pictureButton(const QString &name, const QString &what, int icon)
{
    auto *button = named(new QPushButton(this), name, what);
    button->setIcon(standardIcon(this, QStyle::StandardPixmap(icon)));
    button->setToolTip(what);
    return button;
}

void Atendimento::buildWindow()
{
    auto *layout = new QVBoxLayout(this);

    m_menu = new QMenuBar(this);
    layout->setMenuBar(m_menu);
    grava = m_menu->addAction(u"  Grava  "_s);
    novo = m_menu->addAction(u"Novo  "_s);
    imprime = m_menu->addAction(u"Imprime"_s);
    df = m_menu->addAction(u"Exclui "_s);
    volta = m_menu->addAction(u"Volta"_s);
    df->setObjectName(u"df"_s);

    // The toolbar: the order's commands, then the navigation, the number and the title.
    auto *top = new QHBoxLayout;
    Command16 = pictureButton(u"Command16"_s, u"Grava"_s, QStyle::SP_DialogSaveButton);
    Command4 = pictureButton(u"Command4"_s, u"Novo"_s, QStyle::SP_FileIcon);
    Command8 = pictureButton(u"Command8"_s, u"Imprime"_s, QStyle::SP_FileDialogDetailedView);
    Command11 = pictureButton(u"Command11"_s, u"Exclui"_s, QStyle::SP_TrashIcon);
    Command2 = pictureButton(u"Command2"_s, u"Volta"_s, QStyle::SP_DialogCloseButton);
    Command1 = pictureButton(u"Command1"_s, u"Primeiro"_s, QStyle::SP_MediaSkipBackward);
    Command13 = pictureButton(u"Command13"_s, u"Anterior"_s, QStyle::SP_MediaSeekBackward);
    Command14 = pictureButton(u"Command14"_s, u"Próximo"_s, QStyle::SP_MediaSeekForward);
    Command12 = pictureButton(u"Command12"_s, u"Último"_s, QStyle::SP_MediaSkipForward);
    for (QWidget *w : { Command16, Command4, Command8, Command11, Command2 })
        top->addWidget(w);
    top->addSpacing(24);
    nr = named(new QLabel(this), u"nr"_s, u"Atendimentos registrados"_s);
    nr->setMinimumWidth(60);
    nr->setAlignment(Qt::AlignCenter);
    for (QWidget *w :
         std::initializer_list<QWidget *> { Command1, Command13, nr, Command14, Command12 })
        top->addWidget(w);
    top->addSpacing(24);
    top->addWidget(new QLabel(u"NR.CONTROLE:"_s, this));
    CODIGO = named(new QLabel(this), u"CODIGO"_s, u"Número do atendimento"_s);
    CODIGO->setMinimumWidth(90);
    QFont codeFont = CODIGO->font();
    codeFont.setBold(true);
    CODIGO->setFont(codeFont);
    top->addWidget(CODIGO);
    top->addStretch();
    Label36 = named(new QLabel(u"Atendimento"_s, this), u"Label36"_s, u"Título"_s);
    QFont titleFont = Label36->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.6);
    Label36->setFont(titleFont);
    top->addWidget(Label36);
    layout->addLayout(top);

    SSTab1 = named(new QTabWidget(this), u"SSTab1"_s, u"Páginas"_s);
    // This call also creates the buttons of the order page, such as Command5 and Command6, so it
    // has to come before the connections further down that use them.
    SSTab1->addTab(buildOrderPage(), u"01- Atendimento"_s);
    m_list = new OrderListPage(SSTab1);
    SSTab1->addTab(m_list, u"02- Pesquisa e Relatórios"_s);
    connect(m_list, &OrderListPage::orderPicked, this, [this](const QString &code) {
        // The order is loaded before the page turns: if the reading throws, the clerk is still on
        // the list.
        runCommand(this, [this, &code] {
            showOrder(code);
            SSTab1->setCurrentIndex(0);
        });
    });
    layout->addWidget(SSTab1, 1);

    addCommand(Command16, grava, &Atendimento::save);
    addCommand(Command4, novo, &Atendimento::newOrder);
    addCommand(Command11, df, &Atendimento::deleteOrder);
    addCommand(Command2, volta, &Atendimento::closeWindow);
    addCommand(Command6, nullptr, &Atendimento::changeStatus);
    connectCommand(this, Command1, nullptr, [this] { showOrderIfAny(firstOrderCode()); });
    connectCommand(this, Command12, nullptr, [this] { showOrderIfAny(lastOrderCode()); });
    connectCommand(this, Command13, nullptr, [this] {
        // Previous and next are counted from the number on screen. With none there, as after New,
        // the click does nothing.
        if (!CODIGO->text().isEmpty())
            showOrderIfAny(previousOrderCode(CODIGO->text()));
    });
    connectCommand(this, Command14, nullptr, [this] {
        if (!CODIGO->text().isEmpty())
            showOrderIfAny(nextOrderCode(CODIGO->text()));
    });
    const std::pair<QPushButton *, ClientPickMode> searches[]
        = { { Command5, ClientPickMode::Client },
            { Command21, ClientPickMode::PickUp },
            { Command22, ClientPickMode::Delivery } };
    // After a pick the clerk goes on typing where the order goes on, never on the button.
    for (const auto &[button, mode] : searches) {
        connectCommand(this, button, nullptr, [this, button, mode] {
            // The search returns once its window is closed, whether or not a client was picked.
            // Cleared before and set by pickClient(), the flag tells the two apart, and a search
            // given up leaves the focus alone.
            m_picked = false;
            searchClient(this, this, mode);
            if (m_picked)
                focusField(besideAndAfter(button).second);
        });
    }
    // Works like the client searches, with pickService() setting the flag; after a pick the focus
    // goes to the notes, the field after the service.
    connectCommand(this, Command19, nullptr, [this] {
        m_picked = false;
        pickServiceFromTable(this, this);
        if (m_picked)
            focusField(A17);
    });
    new PromptListEditor(orderStatusList(), Command23, ST);
    // The menu's "Imprime" prints the sheet, as the toolbar button of that name does.
    addCommand(Command8, imprime, &Atendimento::printSheet);
    addCommand(Command7, nullptr, &Atendimento::printSheet);
    addCommand(Command24, nullptr, &Atendimento::printTicket);
    connect(Grid1, &FlexGrid::dataRowDoubleClicked, this,
            [this] { runCommand(this, [this] { changeCourierPosition(); }); });

    // Last of the building steps, because the chain joins widgets of the toolbar with those of the
    // order page, and both have to exist.
    setEnterOrder();
    resize(1180, 700);
}

QWidget *Atendimento::buildOrderPage()
{
    // Created without a parent; the tab widget takes it over when buildWindow() adds it as a page.
    auto *page = new QWidget;
    auto *columns = new QHBoxLayout(page);
    auto *grid = new QGridLayout;
    columns->addLayout(grid, 2);

    auto label = [page](const QString &text) { return new QLabel(text, page); };
    auto line = [page](const QString &name, const QString &what) {
        return named(new QLineEdit(page), name, what);
    };
    auto phone = [page](const QString &name, const QString &what) {
        return named(maskedBox(page, QString()), name, what);
    };
    // A field with a small button beside it.
    auto withButton = [page](QWidget *field, QPushButton *button) {
        // The grid gives a field one cell, so the field and its button share a small widget there.
        // Adding them to its row makes that widget their parent, also for buttons created as
        // children of the window.
        auto *body = new QWidget(page);
        auto *row = new QHBoxLayout(body);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(field, 1);
        row->addWidget(button);
        return body;
    };

    A1 = named(listBox(page, {}), u"A1"_s, u"Atendido por"_s);
    // Shown but not typed in: the name is that of the session's user or the one stored with the
    // order.
    A1->setEnabled(false);
    A2 = named(maskedBox(page, u"##/##/####"_s), u"A2"_s, u"Data"_s);
    a3 = line(u"a3"_s, u"Hora"_s);
    a4 = phone(u"a4"_s, u"Telefone do cliente"_s);
    A5 = line(u"A5"_s, u"Contato do cliente"_s);
    A6 = line(u"A6"_s, u"Cliente"_s);
    A7 = line(u"A7"_s, u"Endereço do cliente"_s);
    A8 = line(u"A8"_s, u"Tipo de cliente"_s);
    A9 = line(u"A9"_s, u"Origem"_s);
    A10 = line(u"A10"_s, u"Contato na origem"_s);
    A11 = phone(u"A11"_s, u"Telefone na origem"_s);
    A12 = line(u"A12"_s, u"Tarefa na origem"_s);
    A13 = line(u"A13"_s, u"Destino"_s);
    A14 = line(u"A14"_s, u"Contato no destino"_s);
    A15 = phone(u"A15"_s, u"Telefone no destino"_s);
    A16 = line(u"A16"_s, u"Tarefa no destino"_s);
    A21 = line(u"A21"_s, u"Serviço"_s);
    A17 = named(new QPlainTextEdit(page), u"A17"_s, u"Observações"_s);
    A17->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    A17->setFixedHeight(70);
    // Enter makes a new line here; Tab still moves on, as in every other field.
    A17->setTabChangesFocus(true);
    A22 = named(listBox(page, { u"SIM"_s, u"NÃO"_s }), u"A22"_s, u"Com retorno"_s);
    ST = named(listBox(page, {}), u"ST"_s, u"Status"_s);
    A18 = named(listBox(page, {}), u"A18"_s, u"Entregador"_s);
    // Of the lists on this page, the one the clerk cannot type into: the payment mode is chosen
    // from these two entries.
    A20 = named(listBox(page, { u"A VISTA"_s, u"FATURAR"_s }, false), u"A20"_s,
                u"Recebimento"_s);
    A19 = named(maskedBox(page, QString()), u"A19"_s, u"Valor para o cliente"_s);
    VE = named(maskedBox(page, QString()), u"VE"_s, u"Valor para o entregador"_s);
    for (MaskEdBox *money : { A19, VE }) {
        money->setFormat(u"#,##0.00"_s);
        money->setMaxLength(64);
        FieldBehaviour::setMoneyField(money);
        // The lambda copies the pointer, since the loop variable is gone by the time the field is
        // left.
        FieldBehaviour::onExit(money, [money] { money->setValue(moneyOnExit(money->value())); });
    }
    FieldBehaviour::setAutoComplete(ST);
    FieldBehaviour::setAutoComplete(A18);
    FieldBehaviour::setNoSelectOnEntry(A20);
    FieldBehaviour::onEnter(a4, [] {
        // The main menu shows the hourglass until this first field has the focus.
        restoreHourglass();
    });
    FieldBehaviour::onDeparture(a4, [this] { guarded(this, [this] { leaveTelephone(); }); });
    FieldBehaviour::onDeparture(A18, [this] { guarded(this, [this] { leaveCourier(); }); });
    FieldBehaviour::onExit(A2, [this] { A2->setValue(dateOnExit(A2->value(), FieldKind::DateToday)); });

    Command5 = pictureButton(u"Command5"_s, u"Busca pelo campo ao lado."_s,
                             QStyle::SP_FileDialogContentsView);
    Command21 = named(new QPushButton(u"Altera"_s, page), u"Command21"_s,
                      u"Busca a origem"_s);
    Command22 = named(new QPushButton(u"Altera"_s, page), u"Command22"_s,
                      u"Busca o destino"_s);
    Command19 = named(new QPushButton(u"Tabela  Serviço"_s, page), u"Command19"_s,
                      u"Tabela de serviços"_s);
    Command23 = pictureButton(u"Command23"_s, u"Incluir / Excluir "_s,
                              QStyle::SP_FileDialogListView);
    Command6 = named(new QPushButton(u"Altera"_s, page), u"Command6"_s, u"Altera o status"_s);

    // The grid has six columns, captions and fields by turns. `row` is advanced by the last widget
    // of each line: A1 and A2 use row 0, and so does a3, whose row++ then starts row 1. A field
    // added at the end of a line has to take over that increment.
    int row = 0;
    grid->addWidget(label(u"ATENDIDO POR....."_s), row, 0);
    grid->addWidget(A1, row, 1);
    grid->addWidget(label(u"DATA...."_s), row, 2);
    grid->addWidget(A2, row, 3);
    grid->addWidget(label(u"HORA..."_s), row, 4);
    grid->addWidget(a3, row++, 5);
    grid->addWidget(label(u"TELEFONE............."_s), row, 0);
    grid->addWidget(a4, row, 1);
    grid->addWidget(label(u"CONTATO..........."_s), row, 2);
    grid->addWidget(A5, row++, 3, 1, 3);
    grid->addWidget(label(u"CLIENTE................"_s), row, 0);
    grid->addWidget(withButton(A6, Command5), row++, 1, 1, 5);
    grid->addWidget(label(u"ENDEREÇO............."_s), row, 0);
    grid->addWidget(A7, row, 1, 1, 3);
    grid->addWidget(label(u"TIPO............"_s), row, 4);
    grid->addWidget(A8, row++, 5);
    // The pick-up and the delivery leg: address with its search, then contact,
    // telephone and task.
    auto leg = [&](const QString &caption, QLineEdit *address, QPushButton *search,
                   QLineEdit *contact, MaskEdBox *phone, QLineEdit *task) {
        // `row` is captured by reference, so each call uses two grid rows and leaves the counter
        // at the next free one.
        grid->addWidget(label(caption), row, 0);
        grid->addWidget(withButton(address, search), row++, 1, 1, 5);
        grid->addWidget(label(u"CONTATO...."_s), row, 0);
        grid->addWidget(contact, row, 1);
        grid->addWidget(label(u"TELEFONE............"_s), row, 2);
        grid->addWidget(phone, row, 3);
        grid->addWidget(label(u"TAREFA...."_s), row, 4);
        grid->addWidget(task, row++, 5);
    };
    leg(u"ORIGEM................."_s, A9, Command21, A10, A11, A12);
    leg(u"DESTINO.............."_s, A13, Command22, A14, A15, A16);
    grid->addWidget(label(u"SERVIÇO:"_s), row, 0);
    grid->addWidget(withButton(A21, Command19), row++, 1, 1, 5);
    grid->addWidget(label(u"OBSERVAÇÕES"_s), row, 0, Qt::AlignTop);
    grid->addWidget(A17, row++, 1, 1, 5);
    grid->addWidget(label(u"COM RETORNO:"_s), row, 0);
    grid->addWidget(A22, row, 1);
    grid->addWidget(label(u"STATUS:"_s), row, 2);
    // The status list and its two buttons share one cell, in the same way as withButton() does for
    // a single button.
    auto *status = new QWidget(page);
    auto *statusRow = new QHBoxLayout(status);
    statusRow->setContentsMargins(0, 0, 0, 0);
    statusRow->addWidget(ST, 1);
    statusRow->addWidget(Command23);
    statusRow->addWidget(Command6);
    grid->addWidget(status, row++, 3, 1, 3);
    grid->addWidget(label(u"ENTREGADOR:"_s), row, 0);
    grid->addWidget(A18, row, 1);
    grid->addWidget(label(u"RECEBIMENTO:"_s), row, 2);
    grid->addWidget(A20, row++, 3);
    grid->addWidget(label(u"VLR. CLIENTE:"_s), row, 0);
    grid->addWidget(A19, row, 1);
    grid->addWidget(label(u"VLR.ENTREGADOR:"_s), row, 2);
    grid->addWidget(VE, row++, 3);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(3, 2);
    // The task column takes the larger share, and never less than a task as the office
    // words it: "Entregar em mãos" stays in sight whole.
    grid->setColumnStretch(5, 4);
    for (QLineEdit *task : { A12, A16 }) {
        // The style adds its own frame and padding to the text size, so the minimum width follows
        // the font and the theme in use.
        QStyleOptionFrame frame;
        frame.initFrom(task);
        // The text, the box's inner margins on both sides and the caret after it.
        const QSize text(task->fontMetrics().horizontalAdvance(u"Entregar em mãos"_s) + 8,
                         task->fontMetrics().height());
        task->setMinimumWidth(
            task->style()->sizeFromContents(QStyle::CT_LineEdit, &frame, text, task).width());
    }
    // `row` is now one past the last line of fields. The stretch there takes the spare height, and
    // the fields stay together at the top.
    grid->setRowStretch(row, 1);

    // The courier board, the new position and the print buttons at the right.
    auto *side = new QVBoxLayout;
    columns->addLayout(side, 1);
    Grid1 = named(new FlexGrid(page), u"Grid1"_s, u"Quadro de entregadores"_s);
    // Row 0 holds the captions and stays; refillBoard() puts the couriers below it.
    Grid1->setCols(2);
    Grid1->setRows(1);
    Grid1->setFixedRows(1);
    const QStringList captions = boardColumns.split(u'|');
    for (int c = 0; c < 2; ++c) {
        Grid1->setTextMatrix(0, c, captions.at(c));
        // The blanks of the caption give the width, with room for the cell's margins.
        Grid1->setColWidth(c, Grid1->fontMetrics().horizontalAdvance(captions.at(c)) + 16);
    }
    // The names take whatever the board's frame has beyond the position column, so no
    // name is cut while room stays empty at the right.
    Grid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    side->addWidget(Grid1, 1);
    side->addWidget(named(new QLabel(u"MUDA POSIÇÃO DO ENTREGADOR:"_s, page), u"Label13"_s,
                          u"Muda posição do entregador"_s));
    PZ = named(listBox(page, { u"Livre"_s, u"A caminho"_s, u"Faltou"_s, u"Em atendimento"_s }),
               u"PZ"_s, u"Nova posição do entregador"_s);
    // The last field of the order: Enter stays here, Tab leads on into the toolbar.
    FieldBehaviour::onKey(PZ, [](int &key) {
        // The handler receives the key by reference: 13 is Enter, and writing 0 over it cancels
        // the key.
        if (key == 13)
            key = 0;
    });
    side->addWidget(PZ);
    auto *courierValue = new QHBoxLayout;
    courierValue->addWidget(new QLabel(u"Valor do entregador:"_s, page));
    VM = named(new QLabel(page), u"VM"_s, u"Valor do entregador"_s);
    courierValue->addWidget(VM);
    courierValue->addStretch();
    side->addLayout(courierValue);
    Command7 = named(new QPushButton(u"Impressão A4"_s + QString(12, u' '), page), u"Command7"_s,
                     u"Impressão A4"_s);
    Check1 = named(new QCheckBox(u"Em 2 Vias"_s, page), u"Check1"_s, u"Em duas vias"_s);
    Command24 = named(new QPushButton(u"Impressão Cupom USB"_s, page), u"Command24"_s,
                      u"Impressão do cupom"_s);
    // The sheet with its copies on one line, the ticket under it: the board's side stays
    // narrow enough for the order fields to show their texts whole.
    auto *prints = new QGridLayout;
    prints->addWidget(Command7, 0, 0);
    prints->addWidget(Check1, 0, 1);
    prints->addWidget(Command24, 1, 0);
    side->addLayout(prints);
    return page;
}

void Atendimento::setEnterOrder()
{
    // The chain starts at a4, as A1 cannot be entered. The date and the time, which setDefaults()
    // fills, come after the toolbar, and the buttons beside the fields stand at the end, where
    // eventFilter() leads Tab back among the fields. A new field has to be added here in its
    // place.
    const QList<QWidget *> order
        = { a4,        A5,        A6,        A7,        A8,        A9,       A10,      A11,
            A12,       A13,       A14,       A15,       A16,       A21,      A17,      A22,
            ST,        A18,       A20,       A19,       VE,        PZ,       Command16, Command4,
            Command8,  Command11, Command2,  Command1,  Command13, Command14, Command12, a3,
            A2,        Grid1,     Command7,  Check1,    Command24, SSTab1->tabBar(),
            Command5,  Command21, Command22, Command19, Command23, Command6 };
    // Each step ties a widget to the one before it, hence the start at 1.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
}

// Each button beside a field: the field it stands beside and the field after that one.
std::pair<QWidget *, QWidget *> Atendimento::besideAndAfter(QPushButton *button) const
{
    // Command23 and Command6 both stand beside the status, so both lead on to the courier. A
    // button that gets the event filter needs a line here, or its Tab key takes the ordinary way.
    const std::tuple<QPushButton *, QWidget *, QWidget *> buttons[]
        = { { Command5, A6, A7 },    { Command21, A9, A10 }, { Command22, A13, A14 },
            { Command19, A21, A17 }, { Command23, ST, A18 }, { Command6, ST, A18 } };
    for (const auto &[b, beside, after] : buttons) {
        if (b == button)
            return { beside, after };
    }
    // For a button not in the table both are null, and eventFilter() then lets the key pass.
    return { nullptr, nullptr };
}

// The buttons beside a field stand outside the order the fields are walked in: Tab from
// one of them goes on to the field after its neighbour, Shift+Tab back to the neighbour.
bool Atendimento::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        auto *button = qobject_cast<QPushButton *>(watched);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        // Tab with Ctrl or Alt is left to its usual uses, such as changing the page of a tab
        // widget.
        if (button && tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // Shift+Tab can arrive as a key of its own or as Tab with the Shift modifier; both
            // mean going back. From Command5, Tab goes to A7 and Shift+Tab to A6.
            const bool back
                = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
            const auto [beside, after] = besideAndAfter(button);
            if (QWidget *field = back ? beside : after) {
                field->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
                // The key ends here; passed on, it would move the focus a second time along the
                // ordinary chain.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Atendimento::addCommand(QPushButton *button, QAction *item, void (Atendimento::*operation)())
{
    connectCommand(this, button, item, [this, operation] { (this->*operation)(); });
}

void Atendimento::notYetAvailable() { Messages::info(this, disabledText); }

void Atendimento::printSheet()
{
    // The sheet gets the number and the row, and the row is 0 when no stored order is loaded under
    // that number.
    printOrderSheet(this, CODIGO->text(), shownRow(), Check1->isChecked());
}

void Atendimento::printTicket()
{
    // The boxes as they stand, saved or not; the price as its box shows it.
    FieldValues screen = screenValues();
    // screenValues() leaves the number out, so it is added here.
    screen.insert(u"CODIGO"_s, CODIGO->text());
    // Replaces the price as typed, which screenValues() has just put under the same key.
    screen.insert(u"a19"_s, MaskEdBox::formatAmount(A19->value(), A19->format()));
    printOrderTicket(this, screen);
}

// The row of the loaded order, or 0 when the number on screen is not the one remembered. Commands
// that write have to check for 0 before they use it.
qint64 Atendimento::shownRow() const { return m_identity.rowFor(CODIGO->text()); }

void Atendimento::focusField(QWidget *field)
{
    // A field on a hidden page does not get the keyboard at once, so the order page comes to the
    // front first.
    SSTab1->setCurrentIndex(0);
    field->setFocus(Qt::OtherFocusReason);
}

void Atendimento::loadStatusList()
{
    refillComboList(ST, PromptListItems(orderStatusList()).distinctNames());
}

// ---- the courier board

void Atendimento::refillBoard()
{
    // Read before anything on the board is touched: if the reading throws, the board keeps its
    // rows and redrawing is still on.
    const QVector<ActiveCourier> couriers = activeCouriers();
    Grid1->setRedraw(false);
    // Back to the caption row alone, which drops the couriers shown before.
    Grid1->setRows(1);
    QStringList names;
    names.reserve(couriers.size());
    for (const ActiveCourier &c : couriers) {
        names << c.name;
        Grid1->addRow({ c.name, c.position });
    }
    // The courier field gets the same names in the same order, so the board and the field come
    // from one reading.
    refillComboList(A18, names);
    StripeGridRows(Grid1, vbColor(StripeColour));
    // Painting leaves the last cell current; no courier is picked until one is clicked.
    Grid1->clearSelection();
    Grid1->setRedraw(true);
}

void Atendimento::changeCourierPosition()
{
    // The double click may have landed on the position column, and text() reads the current cell,
    // so the current column is moved to the name first.
    Grid1->setCol(0);
    const QString name = Grid1->text();
    if (!Messages::question(this, u"Deseja mudar a posição do motoqueiro: "_s + name))
        return;
    if (PZ->currentText().isEmpty()) {
        Messages::info(this, u"Primeiro defina a nova posição no campo nova posição."_s);
        PZ->setFocus(Qt::OtherFocusReason);
        return;
    }
    setCourierPosition(name, PZ->currentText());
    // Reads the board again, so that it shows the position as stored.
    refillBoard();
}

void Atendimento::leaveCourier()
{
    // Reset first, so that a courier without a fee does not leave the previous one's fee on show.
    // VE, which is saved with the order, changes only when a fee is found: leaving the courier
    // field empty keeps the value typed there.
    VM->setText(zeroMoney);
    const QString name = A18->currentText();
    if (name.isEmpty())
        return;
    if (const std::optional<QString> fee = courierFee(name)) {
        VM->setText(*fee);
        VE->setValue(*fee);
    }
}

// ---- the client

void Atendimento::leaveTelephone()
{
    const QString number = a4->value();
    if (number.isEmpty())
        return;
    const RegisterRepository clients(registerDescription(RegisterKind::Client));
    // Two steps: the telephone gives the client's code, and the code gives the record. If either
    // finds nothing, the fields stay as typed and the clerk can go on with a client who is not
    // registered.
    const std::optional<QString> code = clients.codeByPhone(u"C8"_s, number);
    if (!code)
        return;
    const std::optional<ClientRecord> client = clients.find(*code);
    if (!client)
        return;
    // Fills the client's own fields alone; the pick-up and delivery addresses stay as they are,
    // unlike after a pick in the search window.
    A5->setText(client->value(u"C7"_s));
    A6->setText(client->value(u"C5"_s));
    A7->setText(client->value(u"C14"_s));
    A8->setText(client->value(u"C25"_s));
    showClientNotes(*client);
}

void Atendimento::showClientNotes(const ClientRecord &client)
{
    const QString notes = client.value(u"C31"_s);
    if (!notes.isEmpty())
        Messages::info(this, u"Obs. "_s + notes);
}

void Atendimento::pickClient(ClientPickMode mode, const ClientRecord &client)
{
    // Both parts of the address, with two blanks between them: "Rua 1" and "Sala 2" give "Rua 1
    // Sala 2".
    const QString address = client.value(u"C14"_s) + u"  "_s + client.value(u"C15"_s);
    switch (mode) {
    // The client's address also becomes both legs' address and replaces what stood there. A leg
    // that differs has to be picked or typed after the client, not before.
    case ClientPickMode::Client:
        a4->setValue(client.value(u"C8"_s));
        A5->setText(client.value(u"C7"_s));
        A6->setText(client.value(u"C5"_s));
        A7->setText(address);
        A8->setText(client.value(u"C25"_s));
        A9->setText(address);
        A13->setText(address);
        break;
    // A pick for one leg changes its address and telephone; the contact, the task and the client
    // stay.
    case ClientPickMode::PickUp:
        A9->setText(address);
        A11->setValue(client.value(u"C8"_s));
        break;
    case ClientPickMode::Delivery:
        A13->setText(address);
        A15->setValue(client.value(u"C8"_s));
        break;
    }
    // Read by the search button's handler once the window is closed, to decide whether the focus
    // moves on.
    m_picked = true;
    showClientNotes(client);
}

void Atendimento::pickService(const QString &service, const QString &price)
{
    // Also called from the constructor for a service that was waiting. The flag it sets there has
    // no effect, as each search clears it before it starts.
    A21->setText(service);
    A19->setValue(price);
    m_picked = true;
}

// ---- the order on screen

FieldValues Atendimento::screenValues() const
{
    // The keys are the names under which showValues() reads the same fields back, so a field added
    // to one method has to be added to the other. The order's number is not among them.
    FieldValues v;
    v.insert(u"a1"_s, A1->currentText());
    // Stored as an ISO date; a date that is not complete goes in as an empty text.
    v.insert(u"a2"_s, isoFromDigits(A2->value()));
    v.insert(u"a3"_s, a3->text());
    v.insert(u"a4"_s, a4->value());
    // The place in the list gives the name: entry i is field a(i + 5), so A5 at 0 is "a5" and A12
    // at 7 is "a12". The two nulls keep the places of a11 and a15, which are masked boxes read
    // below; without them the names after each gap would shift.
    const QList<QLineEdit *> texts = { A5, A6, A7, A8, A9, A10, nullptr, A12, A13, A14, nullptr,
                                       A16 };
    for (int i = 0; i < texts.size(); ++i) {
        if (texts.at(i))
            v.insert(u"a%1"_s.arg(i + 5), texts.at(i)->text());
    }
    v.insert(u"a11"_s, A11->value());
    v.insert(u"a15"_s, A15->value());
    v.insert(u"a17"_s, A17->toPlainText());
    v.insert(u"a18"_s, A18->currentText());
    v.insert(u"a19"_s, A19->value());
    v.insert(u"a20"_s, A20->currentText());
    v.insert(u"a21"_s, A21->text());
    v.insert(u"a22"_s, A22->currentText());
    v.insert(u"ST"_s, ST->currentText());
    v.insert(u"VE"_s, VE->value());
    return v;
}

void Atendimento::showValues(const FieldValues &v)
{
    // A key that is missing gives an empty text, so nothing of the order shown before is left in
    // its field.
    A21->setText(v.value(u"a21"_s));
    setComboText(A22, v.value(u"a22"_s));
    A1->setEditText(v.value(u"a1"_s));
    A2->setValue(digitsFromIso(v.value(u"a2"_s)));
    a3->setText(v.value(u"a3"_s));
    a4->setValue(v.value(u"a4"_s));
    // The same places and gaps as in screenValues(); the two lists have to be changed together.
    const QList<QLineEdit *> texts = { A5, A6, A7, A8, A9, A10, nullptr, A12, A13, A14, nullptr,
                                       A16 };
    for (int i = 0; i < texts.size(); ++i) {
        if (texts.at(i))
            texts.at(i)->setText(v.value(u"a%1"_s.arg(i + 5)));
    }
    A11->setValue(v.value(u"a11"_s));
    A15->setValue(v.value(u"a15"_s));
    A17->setPlainText(v.value(u"a17"_s));
    setComboText(A18, v.value(u"a18"_s));
    A19->setValue(v.value(u"a19"_s));
    setComboText(A20, v.value(u"a20"_s));
    setComboText(ST, v.value(u"ST"_s));
    VE->setValue(v.value(u"VE"_s));
}

// The window's own record of what it shows: a later alteration compares against it.
void Atendimento::takeStored(const ServiceOrder &order)
{
    CODIGO->setText(order.code());
    m_identity.remember(order.rowId, order.code());
    // Taken from the boxes and not from the order, so the fields have to show the order already. A
    // stored value that a box shows differently, such as an unreadable date shown as empty, then
    // does not look like a change by the clerk.
    m_loaded = screenValues();
}

void Atendimento::busca()
{
    // Searches for the number on screen, which is why showOrder() writes it there first.
    const std::optional<ServiceOrder> order = m_orders.find(CODIGO->text());
    if (!order) {
        // The fields stay as they were, but no command may take them for the order
        // loaded before: they now stand under a number that is not stored.
        m_identity.forget();
        m_loaded.clear();
        return;
    }
    // The values are shown first, because takeStored() reads them back from the screen.
    showValues(order->values);
    takeStored(*order);
}

// The navigation shows the order found; with none found the order on screen stays.
void Atendimento::showOrderIfAny(const std::optional<QString> &code)
{
    if (code)
        showOrder(*code);
}

void Atendimento::showOrder(const QString &code)
{
    CODIGO->setText(code);
    busca();
}

// What a new order starts with, at the opening and at New.
void Atendimento::setDefaults()
{
    // Covers just the fields that start with a value; newOrder() empties the others itself.
    VM->setText(zeroMoney);
    VE->setValue(zeroMoney);
    A20->setCurrentIndex(A20->findText(u"FATURAR"_s));
    A2->setValue(QDate::currentDate().toString(u"ddMMyyyy"_s));
    a3->setText(timeNow());
    A19->setValue(zeroMoney);
}

void Atendimento::newOrder()
{
    setDefaults();
    nr->setText(QString::number(m_orders.count()));
    setComboText(A22, QString());
    setComboText(ST, QString());
    a4->clearValue();
    for (QLineEdit *text : { A5, A21, A6, A7, A8, A9, A10, A12, A13, A14, A16 })
        text->clear();
    A11->clearValue();
    A15->clearValue();
    A17->clear();
    setComboText(A18, QString());
    // With the number empty, the next save stores a new order. The remembered row and the loaded
    // values go with it, so that nothing is written into the order shown before.
    CODIGO->clear();
    m_identity.forget();
    m_loaded.clear();
    // Guarded by itself: if the day's list cannot be read, the window is still ready for a new
    // order.
    guarded(this, [this] { m_list->showDay(QDate::currentDate()); });
    focusField(a4);
    restoreHourglass();
}

// A money field whose text is no amount is named at the save and gets the focus;
// nothing is stored with it.
bool Atendimento::amountsAreValid()
{
    // Each box with the caption it has on screen, for the message. The check stops at the first
    // amount that cannot be read; an empty box passes.
    const std::pair<MaskEdBox *, QString> fields[]
        = { { A19, u"VLR. CLIENTE"_s }, { VE, u"VLR.ENTREGADOR"_s } };
    for (const auto &[box, label] : fields) {
        const QString text = box->value();
        if (!text.isEmpty() && !Money::parse(text)) {
            Messages::info(this, u"O campo [%1], não contém um valor válido."_s.arg(label));
            focusField(box);
            return false;
        }
    }
    return true;
}

// Tells the operator how a write into the loaded order went; true when it was written.
bool Atendimento::reportWrite(ServiceOrderRepository::WriteResult result, const QString &done)
{
    // True for Written alone. Callers update m_loaded only then, so after a refused write it still
    // holds the values from before.
    switch (result) {
    case ServiceOrderRepository::WriteResult::Written:
        Messages::info(this, done);
        return true;
    case ServiceOrderRepository::WriteResult::Delivered:
        Messages::info(this, deliveredText);
        break;
    case ServiceOrderRepository::WriteResult::Gone:
        Messages::info(this, goneText);
        break;
    }
    return false;
}

void Atendimento::save()
{
    // VM is a label that repeats the courier's value, here also when VE was typed over the fee.
    VM->setText(VE->value());
    // The date rule holds whichever field the save was started from.
    A2->setValue(dateOnExit(A2->value(), FieldKind::DateToday));

    // A delivered order is altered only with the order password.
    bool unlocked = false;
    const qint64 row = shownRow();
    if (row != 0) {
        // The stored status decides, not the one on screen, which the clerk may have changed since
        // the order was loaded.
        const std::optional<ServiceOrder> stored = m_orders.findRow(row);
        if (stored && stored->value(u"ST"_s) == DeliveredStatus) {
            Messages::info(this, deliveredText);
            const QString reply = askPassword(
                this, u"Atendimento já foi entregue para alterar  digite a senha."_s,
                u"Senha de alteração"_s);
            // A wrong password ends the save before anything is written. The right one sets
            // `unlocked`, which also goes with the alteration below.
            if (!orderPasswordMatches(reply))
                return;
            unlocked = true;
        }
    }
    // A notice, not a refusal: the save goes on. It is left out after the password, as the clerk
    // has just been told that the order is delivered.
    if (!unlocked && ST->currentText() == DeliveredStatus)
        Messages::info(this, deliveredWarning);

    // The first missing field stops the save and, apart from this one, gets the focus; A1 cannot
    // be entered.
    if (A1->currentText().isEmpty()) {
        Messages::required(this, u"ATENDIDO POR"_s);
        return;
    }
    if (A6->text().isEmpty()) {
        Messages::required(this, u"CLIENTE"_s);
        focusField(A6);
        return;
    }
    if (ST->currentText().isEmpty()) {
        Messages::required(this, u"STATUS"_s);
        focusField(ST);
        return;
    }
    if (!amountsAreValid())
        return;

    // The number on screen tells the two cases apart: with one this is an alteration, without one
    // a new order.
    if (!CODIGO->text().isEmpty()) {
        // A number that is not the one loaded (no order has it) is neither written nor
        // told: the alteration only ever writes into the order loaded under it.
        if (Messages::question(this, u"Confirma alteração?"_s) && row != 0) {
            // Read once, so that the values written and those kept as loaded afterwards are the
            // same. Without that update, the next alteration would be compared with values from
            // before this one.
            const FieldValues now = screenValues();
            if (reportWrite(m_orders.alter(row, m_loaded, now, unlocked),
                            u"Atendimento alterado."_s))
                m_loaded = now;
        }
    } else {
        // A new order gets the time of the save, not the time at which the window was cleared.
        a3->setText(timeNow());
        const ServiceOrder stored = m_orders.insert(screenValues());
        // Shows the new number and remembers its row; from here shownRow() finds the order for the
        // posting and the sheet, and a second save alters it instead of storing another.
        takeStored(stored);
        Messages::info(this, u"Atendimento registrado."_s);
    }

    // Also asked after an alteration that was declined or refused. The posting is given the row
    // and today's date, not the contents of the boxes.
    if (Messages::question(this, u"Confirma movimentação financeira?"_s)) {
        const PostingResult posted = postOrderMovements(shownRow(), QDate::currentDate());
        switch (posted.outcome) {
        case PostingOutcome::Posted:
            // The couriers are read again after a posting, as the board may show them in an older
            // state.
            refillBoard();
            break;
        case PostingOutcome::Gone:
            Messages::info(this, notPostedText);
            break;
        // The order is already stored when an amount stops the posting; this ends the save without
        // the question about printing.
        case PostingOutcome::InvalidAmount:
            Messages::info(this,
                           u"O campo [%1], não contém um valor válido."_s.arg(posted.invalidField));
            return;
        }
    }

    if (Messages::question(this, u"Imprimir atendimento?"_s))
        printSheet();
}

void Atendimento::deleteOrder()
{
    // The password comes before all other checks, also when no order is on screen.
    const QString reply = askPassword(this, u"Digite a senha de exclusão."_s, u"Senha"_s);
    if (!orderPasswordMatches(reply))
        return;
    if (CODIGO->text().isEmpty()) {
        Messages::info(this, u"Primeiro faça a busca do atendimento."_s);
        return;
    }
    if (!Messages::question(this, u"Confirma exclusão?"_s))
        return;
    // A number not loaded deletes nothing; the window is cleared all the same.
    if (const qint64 row = shownRow(); row != 0 && !m_orders.remove(row))
        Messages::info(this, goneText);
    // Also reached when the order had already gone, so its number and fields do not stay on screen
    // as if it were still stored.
    newOrder();
}

void Atendimento::changeStatus()
{
    // Writes the status alone; other changes on screen are left for a later save.
    const QString status = ST->currentText();
    if (status.isEmpty()) {
        Messages::info(this, u"Primeiro defina o novo status."_s);
        focusField(ST);
        return;
    }
    const qint64 row = shownRow();
    if (row != 0) {
        // As in save(), the stored status counts. Here no password is asked: a delivered order is
        // refused, and the way to alter it is through save().
        const std::optional<ServiceOrder> stored = m_orders.findRow(row);
        if (stored && stored->value(u"ST"_s) == DeliveredStatus) {
            Messages::info(this, deliveredText);
            return;
        }
    }
    if (status == DeliveredStatus)
        Messages::info(this, deliveredWarning);
    if (!Messages::question(this, u"Confirma alteração?"_s))
        return;
    // With no stored order loaded under the number, the command ends here without a message, even
    // after a yes.
    if (row == 0)
        return;
    // Just the status is updated in m_loaded. The other fields keep their loaded values there, so
    // what the clerk changed in them still counts as a change at the next save.
    if (reportWrite(m_orders.setStatus(row, status), u"Status alterado com sucesso."_s))
        m_loaded.insert(u"ST"_s, status);
}

} // namespace velonix
