/*
 * Prints the service orders of a period by courier, client, status or payment mode. Each print
 * button reads its own list and ends in print(), which adds the two dates, fetches the rows and
 * gives them to a report control. The printer name kept by choosePrinter() serves the later
 * reports of the same window and goes with it, as openOrderReports builds a new window at each
 * call. buildWindow() creates the widgets first, then sets the tab order, the field behaviour and
 * the connections that use them.
 */
#include "atendeimpre.h"

#include "command.h"
#include "courierboard.h"
#include "fieldbehaviour.h"
#include "guard.h"
#include "maskedbox.h"
#include "messages.h"
#include "registerfields.h"
#include "registernamebox.h"
#include "reportcontrol.h"
#include "reportoutput.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velonix {

namespace {

    // The list starts with no entry chosen and accepts a text that is not listed, since the print
    // methods read the text and not the index. NoInsert keeps typed texts out of the entries.
    QComboBox *typedList(QWidget *parent, const QString &name, const QString &what,
                         const QStringList &entries = {})
    {
        auto *combo = new QComboBox(parent);
        combo->setObjectName(name);
        combo->setAccessibleName(what);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        // The type-ahead is the field behaviour's.
        combo->setCompleter(nullptr);
        combo->addItems(entries);
        // Filling an empty combo box makes its first entry current, so the index and the text are
        // cleared after addItems; the other way round, the first entry would stay chosen.
        combo->setCurrentIndex(-1);
        combo->setEditText(QString());
        combo->setMinimumWidth(320);
        return combo;
    }

    QPushButton *button(QWidget *parent, const QString &name, const QString &caption)
    {
        auto *b = new QPushButton(caption, parent);
        b->setObjectName(name);
        return b;
    }

    // The fields of this window keep their colour on entry, unlike the data-entry
    // windows': the common behaviour paints them, this puts the colour back.
    void keepColour(QWidget *field)
    {
        // The colour is taken when the handler is set up, not on entry, so this has to run while
        // the field still has its normal colour. The handler keeps its own copy.
        const QColor base = field->palette().color(QPalette::Base);
        FieldBehaviour::onEnter(field, [field, base] {
            QPalette p = field->palette();
            p.setColor(QPalette::Base, base);
            field->setPalette(p);
        });
    }

    // "05032024" gives 5 March 2024. An empty box or a day that does not exist, such as
    // "31022024", gives an invalid date.
    QDate dateOf(const MaskEdBox *box)
    {
        return QDate::fromString(box->value(), u"ddMMyyyy"_s);
    }

} // namespace

atendeimpre::atendeimpre(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"atendeimpre"_s);
    setWindowTitle(u"Impressão de Relatórios"_s);
    setWindowModality(Qt::ApplicationModal);
    buildWindow();
}

// The list and the button arrive as children of the window; adding them to this layout makes the
// group box their parent.
QGroupBox *atendeimpre::frame(const QString &name, const QString &caption, const QString &prompt,
                              QComboBox *list, QPushButton *print)
{
    auto *box = new QGroupBox(caption, this);
    box->setObjectName(name);
    auto *row = new QGridLayout(box);
    row->addWidget(new QLabel(prompt, box), 0, 0, 1, 2);
    row->addWidget(list, 1, 0);
    row->addWidget(print, 1, 1);
    row->setColumnStretch(0, 1);
    return box;
}

void atendeimpre::buildWindow()
{
    auto *layout = new QVBoxLayout(this);

    k1 = new MaskEdBox(this);
    k2 = new MaskEdBox(this);
    for (MaskEdBox *k : { k1, k2 }) {
        // With the prompt left out, the boxes work with the eight digits alone, the form in which
        // dateOf() reads them and the opening values are set.
        k->setPromptChar(u'_');
        k->setPromptInclude(false);
        k->setMask(u"##/##/####"_s);
        k->setMaximumWidth(110);
    }
    k1->setObjectName(u"k1"_s);
    k1->setAccessibleName(u"Data inicial"_s);
    k2->setObjectName(u"k2"_s);
    k2->setAccessibleName(u"Data final"_s);
    auto *Frame1 = new QGroupBox(u"Período desejado"_s, this);
    Frame1->setObjectName(u"Frame1"_s);
    auto *period = new QGridLayout(Frame1);
    period->addWidget(new QLabel(u"Data inicial"_s, Frame1), 0, 0);
    period->addWidget(new QLabel(u"Data final"_s, Frame1), 0, 1);
    period->addWidget(k1, 1, 0);
    period->addWidget(k2, 1, 1);
    period->setColumnStretch(2, 1);
    layout->addWidget(Frame1);

    // Stays empty until the couriers are read at the end of this method.
    A18 = typedList(this, u"A18"_s, u"Entregador"_s);
    Command10 = button(this, u"Command10"_s, u"Imprimir"_s);
    layout->addWidget(frame(u"Frame2"_s, u"Relatório por Entregador"_s, u"Selecione o nome:"_s,
                            A18, Command10));
    A6 = typedList(this, u"A6"_s, u"Cliente"_s);
    Command17 = button(this, u"Command17"_s, u"Imprimir "_s);
    layout->addWidget(frame(u"Frame3"_s, u"Relatório por cliente "_s, u"Selecione o nome:"_s,
                            A6, Command17));
    // These statuses are written here, not read from the status list that the order window uses.
    // The text goes to the report as typed, so another status can still be asked for.
    ST = typedList(this, u"ST"_s, u"Status"_s,
                   { u"A caminho"_s, u"Entregue"_s, u"Não encontrado"_s, u"Cancelado"_s,
                     u"Outros"_s });
    Command18 = button(this, u"Command18"_s, u"Imprimir"_s);
    layout->addWidget(frame(u"Frame4"_s, u"Relatório por status"_s, u"Selecione o nome:"_s, ST,
                            Command18));
    Combo1 = typedList(this, u"Combo1"_s, u"Recebimento"_s, { u"A VISTA"_s, u"FATURAR"_s });
    Command1 = button(this, u"Command1"_s, u"Imprimir"_s);
    layout->addWidget(frame(u"Frame5"_s, u"Relatório por recebimento"_s, u"Selecione o tipo:"_s,
                            Combo1, Command1));

    SSCommand1 = button(this, u"SSCommand1"_s, u"&Seleciona"_s);
    SSCommand1->setToolTip(u"Escolha da impressora"_s);
    Command2 = button(this, u"Command2"_s, u"&Volta"_s);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(SSCommand1);
    bottom->addWidget(Command2);
    layout->addLayout(bottom);

    // Tab follows this list and not the places on screen: the printer choice and the close button
    // come before the payment list. The same list says below which fields keep their colour.
    const QList<QWidget *> order = { k1,        k2, A18,        Command10, A6,     Command17,
                                     ST,        Command18, SSCommand1, Command2,  Combo1, Command1 };
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));

    FieldBehaviour::install(this);
    for (QWidget *w : order) {
        // Buttons are in the list for the tab order alone.
        if (w->inherits("QPushButton"))
            continue;
        keepColour(w);
    }
    FieldBehaviour::onExit(k1, [this] { leaveDate(k1); });
    FieldBehaviour::onExit(k2, [this] { leaveDate(k2); });
    // Couriers and statuses are completed from their own entries; the client list gets its names
    // from the register instead, and the payment list has neither.
    FieldBehaviour::setAutoComplete(A18);
    FieldBehaviour::setAutoComplete(ST);
    // The client register may hold a million names: the list holds those that begin
    // with what is typed, read at each key, never the whole register at opening.
    offerRegisterNames(A6, RegisterKind::Client);

    connectCommand(this, Command10, nullptr, [this] { printByCourier(); });
    connectCommand(this, Command17, nullptr, [this] { printByClient(); });
    connectCommand(this, Command18, nullptr, [this] { printByStatus(); });
    connectCommand(this, Command1, nullptr, [this] { printByPayment(); });
    connectCommand(this, SSCommand1, nullptr, [this] { choosePrinter(); });
    connect(Command2, &QPushButton::clicked, this, &QDialog::close);

    // A fixed first day, as the office has always had it; the last day is today.
    k1->setValue(u"01012013"_s);
    k2->setValue(QDate::currentDate().toString(u"ddMMyyyy"_s));
    // The active couriers are a short list, read once.
    guarded(this, [this] {
        QStringList names;
        for (const ActiveCourier &c : activeCouriers())
            names << c.name;
        A18->addItems(names);
        // Adding the names made the first courier current. Without this reset, a print with
        // nothing chosen would report that courier instead of reaching the message in
        // printByCourier().
        A18->setCurrentIndex(-1);
        A18->setEditText(QString());
    });
}

void atendeimpre::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centring and the first focus belong to the first show; a later one leaves the window and the
    // focus where they are.
    if (!m_centred) {
        m_centred = true;
        CenterForm(this);
        k1->setFocus(Qt::OtherFocusReason);
    }
}

void atendeimpre::leaveDate(MaskEdBox *box)
{
    // The digits go through the same exit rule as the order window's date, and the result replaces
    // what was typed.
    box->setValue(dateOnExit(box->value(), FieldKind::DateToday));
}

void atendeimpre::printByCourier()
{
    const QString name = A18->currentText();
    // A courier report needs a name; an empty one does not mean all couriers.
    if (name.isEmpty()) {
        Messages::info(this, u"Antes da impressão selecione o nome do motoqueiro."_s);
        return;
    }
    print(OrderReportKind::Courier, name);
}

void atendeimpre::printByClient()
{
    const QString name = A6->currentText();
    if (name.isEmpty()) {
        Messages::info(this, u"Antes da impressão selecione o nome do cliente."_s);
        return;
    }
    print(OrderReportKind::Client, name);
}

void atendeimpre::printByStatus()
{
    // Here an empty field is a valid choice: it selects the report of any status, where the
    // courier and client reports refuse it.
    const QString status = ST->currentText();
    if (status.isEmpty())
        print(OrderReportKind::AnyStatus, status);
    else
        print(OrderReportKind::Status, status);
}

void atendeimpre::printByPayment()
{
    // The text goes on unchecked, so an empty payment mode also reaches print().
    print(OrderReportKind::Payment, Combo1->currentText());
}

void atendeimpre::print(OrderReportKind kind, const QString &value)
{
    OrderReportRequest request;
    request.kind = kind;
    request.value = value;
    request.first = dateOf(k1);
    request.last = dateOf(k2);
    // The hourglass covers the reading alone and is gone before a message box can open.
    setHourglass();
    OrderReportRows rows = orderReportRows(request, orderReportFields(kind));
    restoreHourglass();
    // Too many orders end the report with nothing printed, while orders left out are told and the
    // rest is still printed.
    if (rows.tooMany) {
        Messages::info(this, tooManyOrdersText());
        return;
    }
    if (!rows.leftOut.isEmpty())
        Messages::info(this, leftOutOrdersText(rows.leftOut));

    ReportControl report(this);
    // The rows are moved into the report, so what is needed from them, such as the orders left
    // out, has to be used before this line.
    setUpOrderReport(report, request, std::move(rows));
    report.setPrinterName(m_printer);
    report.print();
}

void atendeimpre::choosePrinter()
{
    // The dialog opens on the printer chosen earlier in this window, if there is one.
    QPrinter printer;
    if (!m_printer.isEmpty())
        printer.setPrinterName(m_printer);
    // Cancel leaves the printer chosen before, or the default.
    if (Printers::choose(this, printer))
        m_printer = printer.printerName();
}

void openOrderReports(QWidget *parent)
{
    atendeimpre window(parent);
    window.exec();
}

} // namespace velonix
