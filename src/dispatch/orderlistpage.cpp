/*
 * Builds the order search tab and turns what the operator types or clicks into paged queries for
 * one grid. The period search, the day list, the full list and the four filters all end in list(),
 * which replaces the grid's query, so the latest action alone decides what is shown and the
 * filters never combine. The signal connections are made last in the constructor, after the fields
 * have their starting values, so setting those values starts no query. Activating a row hands its
 * order number on through orderPicked; the page itself loads no order.
 */
#include "orderlistpage.h"

#include "atendeimpre.h"
#include "fieldbehaviour.h"
#include "guard.h"
#include "maskedbox.h"
#include "messages.h"
#include "money.h"
#include "orderlist.h"
#include "pagedquery.h"
#include "picturebutton.h"
#include "serviceorder.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

using namespace Qt::StringLiterals;

namespace velonix {

namespace {

    // Returns the widget with its own type, so a field can be created, named and assigned in one
    // expression.
    template<typename W>
    W *named(W *widget, const QString &name, const QString &what)
    {
        widget->setObjectName(name);
        widget->setAccessibleName(what);
        return widget;
    }

    // Today as bare digits, the form in which periodEnd reads the boxes back: 5 March 2026 gives
    // "05032026".
    QString todayDigits() { return QDate::currentDate().toString(u"ddMMyyyy"_s); }

    // The cells as the list shows them: dates day first, the price as money.
    QString cellText(int column, const QVariant &value)
    {
        const QString text = value.isNull() ? QString() : value.toString();
        // Column numbers follow the select list that orderlist.cpp gives its queries: 1 is a2, the
        // date, and 7 is a19, the price. A stored "2026-03-05" shows as "05/03/2026"; a text that
        // is no date shows as stored.
        if (column == 1) {
            const QDate d = QDate::fromString(text, Qt::ISODate);
            return d.isValid() ? d.toString(u"dd/MM/yyyy"_s) : text;
        }
        if (column == 7) {
            // A text that does not parse as an amount falls through and is shown as stored,
            // without the "R$ " prefix.
            if (const std::optional<Money> m = Money::parse(text))
                return u"R$ "_s + m->format();
        }
        return text;
    }

} // namespace

OrderListPage::OrderListPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"OrderListPage"_s);
    auto *layout = new QVBoxLayout(this);

    auto dateBox = [this](const QString &name, const QString &what) {
        auto *box = named(new MaskEdBox(this), name, what);
        box->setPromptChar(u'_');
        box->setPromptInclude(false);
        box->setMask(u"##/##/####"_s);
        box->setValue(todayDigits());
        // An empty period field becomes today; typed digits stay as typed, dates or not:
        // the search tells which field holds no date.
        FieldBehaviour::onExit(box, [box] {
            if (box->value().isEmpty())
                box->setValue(todayDigits());
        });
        return box;
    };
    k1 = dateBox(u"k1"_s, u"Data início"_s);
    k2 = dateBox(u"k2"_s, u"Data final"_s);
    Command9 = named(new QPushButton(this), u"Command9"_s, u"Busca pelo campo ao lado."_s);
    Command9->setIcon(standardIcon(this, QStyle::SP_FileDialogContentsView));
    Command9->setToolTip(u"Busca pelo campo ao lado."_s);
    Text1 = named(new QLineEdit(this), u"Text1"_s, u"Busca por cliente"_s);
    Text2 = named(new QLineEdit(this), u"Text2"_s, u"Busca por entregador"_s);
    Combo1 = named(new QComboBox(this), u"Combo1"_s, u"Busca por status"_s);
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    // Each change of the edit text runs the status filter, so a completer that added letters to
    // the typed prefix would narrow the list beyond what was typed.
    Combo1->setCompleter(nullptr);
    Combo1->addItems({ u"A caminho"_s, u"Entregue"_s, u"Não encontrado"_s, u"Cancelado"_s,
                       u"Outros"_s });
    // Adding items to an empty combo box selects the first one. Index -1 and an empty text undo
    // that, so the tab does not open with "A caminho" standing in the field as if it were a
    // filter.
    Combo1->setCurrentIndex(-1);
    Combo1->setEditText(QString());
    Text3 = named(new QLineEdit(this), u"Text3"_s, u"Busca por número"_s);
    // The number box takes no keys of its own: Enter stays in it.
    FieldBehaviour::onKey(Text3, [](int &key) {
        if (key == 13)
            key = 0;
    });

    auto *fields = new QGridLayout;
    const std::pair<QString, QWidget *> row[] = {
        { u"DATA INICIO:"_s, k1 },         { u"DATA FINAL:"_s, k2 },
        { QString(), Command9 },           { u"POR CLIENTE:"_s, Text1 },
        { u"COURIER (ENTREGADOR):"_s, Text2 }, { u"POR STATUS:"_s, Combo1 },
        { u"POR NÚMERO:"_s, Text3 },
    };
    int column = 0;
    for (const auto &[caption, field] : row) {
        if (!caption.isEmpty())
            fields->addWidget(new QLabel(caption, this), 0, column);
        fields->addWidget(field, 1, column, Qt::AlignBottom);
        // Advances for the button without a caption too, so the positions stretched below are 3
        // for Text1, 4 for Text2 and 5 for Combo1.
        ++column;
    }
    fields->setColumnStretch(3, 3);
    fields->setColumnStretch(4, 2);
    fields->setColumnStretch(5, 2);
    layout->addLayout(fields);

    DBGrid1 = named(new PagedGrid(this), u"DBGrid1"_s, u"Atendimentos"_s);
    PagedModel *model = DBGrid1->pagedModel();
    // The headers must keep the order of the queries' columns, on which cellText, the widths in
    // list() and pickRow also rely.
    model->setHeaders({ u"Controle"_s, u"Data"_s, u"Cliente"_s, u"Status"_s, u"Serviço"_s,
                        u"Retorno"_s, u"Courier"_s, u"Valor"_s + QString(11, u' ') });
    model->setFormatter(cellText);
    // The list shows no count of its own (itt is the period search's): rows are read on
    // as the list is scrolled, and where the number is known at no cost it is given.
    model->setCountsWhileIdle(false);
    // Every row the user moves through stays highlighted, as the old list did.
    DBGrid1->setSelectionMode(QAbstractItemView::NoSelection);
    DBGrid1->setTabKeyNavigation(false);
    layout->addWidget(DBGrid1, 1);

    auto *bottom = new QHBoxLayout;
    Command15 = named(new QPushButton(u"Ver todos"_s, this), u"Command15"_s, u"Ver todos"_s);
    itt = named(new QLabel(u"0"_s, this), u"itt"_s, u"Atendimentos do período"_s);
    bottom->addWidget(Command15);
    Command20 = named(new QPushButton(this), u"Command20"_s, u"Relatórios"_s);
    Command20->setIcon(standardIcon(this, QStyle::SP_FileDialogDetailedView));
    Command20->setToolTip(u"Relatórios"_s);
    bottom->addWidget(Command20);
    bottom->addStretch();
    bottom->addWidget(itt);
    layout->addLayout(bottom);

    connect(Command9, &QPushButton::clicked, this, [this] {
        // Comes before the search because periodSearch reads k1 and k2 directly.
        FieldBehaviour::commitFocusedField(window());
        guarded(this, [this] { periodSearch(); });
    });
    connect(Command15, &QPushButton::clicked, this,
            [this] { guarded(this, [this] { showAllOrders(); }); });
    connect(Command20, &QPushButton::clicked, this, [this] {
        FieldBehaviour::commitFocusedField(window());
        openOrderReports(window());
    });
    auto filterBy = [this](OrderFilter filter) {
        // The filter is captured by value because the returned slot outlives this call. An emptied
        // field lists every order again, sorted by that field's key, whatever the other fields
        // still hold.
        return [this, filter](const QString &typed) {
            guarded(this, [this, filter, &typed] { list(filteredOrders(filter, typed)); });
        };
    };
    connect(Text1, &QLineEdit::textChanged, this, filterBy(OrderFilter::Client));
    connect(Text2, &QLineEdit::textChanged, this, filterBy(OrderFilter::Courier));
    connect(Combo1, &QComboBox::editTextChanged, this, filterBy(OrderFilter::Status));
    connect(Text3, &QLineEdit::textChanged, this, filterBy(OrderFilter::Number));
    connect(DBGrid1, &PagedGrid::rowActivated, this, &OrderListPage::pickRow);
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // In NoSelection mode the view selects nothing by itself, so the row is selected
                // here. Select without Clear adds to the rows already highlighted instead of
                // replacing them.
                if (current.isValid())
                    DBGrid1->selectionModel()->select(
                        current, QItemSelectionModel::Select | QItemSelectionModel::Rows);
            });
    // A page that cannot be read while the list is drawn is told once per list.
    connect(model, &PagedModel::readFailed, this, [this](const QString &message) {
        if (m_readFailureShown)
            return;
        // Set before the message is shown, so that further queued failures arriving while it is
        // open return above instead of stacking up more messages.
        m_readFailureShown = true;
        Messages::error(this, message);
    }, Qt::QueuedConnection);
}

void OrderListPage::list(const PagedQuery &query, qint64 knownRows)
{
    // The row count is passed as an int, so a larger number is capped at INT_MAX instead of
    // wrapping round. The default -1, used by the filters, passes through unchanged and stands for
    // a number not known.
    DBGrid1->pagedModel()->setQuery(query, int(std::min<qint64>(knownRows, INT_MAX)));
    m_readFailureShown = false;
    // Names, services and couriers want room; the number, date and flags little.
    const int widths[] = { 80, 90, 260, 120, 220, 70, 140, 110 };
    for (int c = 0; c < int(std::size(widths)); ++c)
        DBGrid1->setColumnWidth(c, widths[c]);
}

// The file keeps the number of its orders.
void OrderListPage::showAllOrders() { list(allOrders(), ServiceOrderRepository().count()); }

// A period whose two ends are the same day. It leaves k1, k2 and itt alone, so itt still shows the
// result of the last period search.
void OrderListPage::showDay(const QDate &day)
{
    list(ordersInPeriod(day, day), ordersInPeriodCount(day, day));
}

// Reads one end of the period: "05032026" gives 5 March 2026, while "31022026" gives no date, so
// the message names the field, the focus goes to it and the caller must stop.
bool OrderListPage::periodEnd(MaskEdBox *field, const QString &label, QDate *date)
{
    *date = QDate::fromString(field->value(), u"ddMMyyyy"_s);
    if (date->isValid())
        return true;
    Messages::info(this, u"O campo [%1], não contém uma data válida."_s.arg(label));
    field->setFocus(Qt::OtherFocusReason);
    return false;
}

void OrderListPage::periodSearch()
{
    QDate first;
    QDate last;
    // The second field is checked only when the first holds a date, so one message appears at a
    // time. A start later than the end is accepted and finds no orders.
    if (!periodEnd(k1, u"DATA INICIO"_s, &first) || !periodEnd(k2, u"DATA FINAL"_s, &last))
        return;
    // Counted once, over the date index: the count shows in itt and sizes the list.
    itt->setText(u"0"_s);
    const qint64 found = ordersInPeriodCount(first, last);
    list(ordersInPeriod(first, last), found);
    // Written last: if the count or the list throws, itt keeps the 0 set above rather than the
    // number of an earlier period.
    itt->setText(QString::number(found));
}

void OrderListPage::pickRow(int row)
{
    const QString code = DBGrid1->pagedModel()->text(row, 0);
    // Without a number there is no order to load, so nothing is emitted.
    if (code.isEmpty())
        return;
    // Making the row current also highlights it, through the currentRowChanged handler set in the
    // constructor.
    DBGrid1->setCurrentIndex(DBGrid1->pagedModel()->index(row, 0));
    emit orderPicked(code);
}

} // namespace velonix
