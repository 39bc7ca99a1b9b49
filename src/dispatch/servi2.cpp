/*
 * Shows the stored services and their prices in a grid and runs adding, deleting and choosing one,
 * either as the main menu's single window or as a modal picker over an order window. fill() reads
 * the services, and m_rowIds holds their row identities in step with the grid's data rows, so both
 * must change together. pick() copies a row into the fields; XP then decides whether it goes to
 * the order window at once or waits for the next one. deleteService() acts on the service last
 * picked, while save() only inserts and never alters a stored row.
 */
#include "servi2.h"

#include "command.h"
#include "fieldbehaviour.h"
#include "flexgrid.h"
#include "guard.h"
#include "maskedbox.h"
#include "messages.h"
#include "money.h"
#include "orderentry.h"
#include "picturebutton.h"
#include "servicerecord.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velonix {

namespace {

    const QString zeroMoney = u"0,00"_s;
    constexpr quint32 StripeColour = 0xFFFF00;

    // "###,##0.00"; a price stored by other means that is no amount shows as stored.
    QString gridPrice(const QString &stored)
    {
        // A stored "1234,5" shows as "1.234,50".
        const std::optional<Money> m = Money::parse(stored);
        return m ? m->format() : stored;
    }

    // The QPointer turns null by itself when the window is destroyed, so createServi2() can test
    // it without being told of the destruction.
    QPointer<SERVI2> &menuTable()
    {
        static QPointer<SERVI2> window;
        return window;
    }

} // namespace

SERVI2::SERVI2(OrderEntry *target, QWidget *parent)
    : QDialog(parent)
    , m_target(target)
{
    setObjectName(u"SERVI2"_s);
    setWindowTitle(u"Tabela"_s);
    auto *layout = new QVBoxLayout(this);

    m_menu = new QMenuBar(this);
    layout->setMenuBar(m_menu);
    grava = m_menu->addAction(u"   Grava  "_s);
    volta = m_menu->addAction(u"Volta"_s);
    exclui = m_menu->addAction(u"Exclui"_s);

    Grid1 = new FlexGrid(this);
    Grid1->setObjectName(u"Grid1"_s);
    Grid1->setAccessibleName(u"Serviços"_s);
    Grid1->setCols(3);
    Grid1->setRows(1);
    // The single row is the caption row: data rows start at fixedRows(), and data row n of the
    // grid belongs to m_rowIds[n - fixedRows()].
    Grid1->setFixedRows(1);
    const QStringList captions = { u"DESCRIÇÃO DO SERVIÇO"_s, u" VALOR "_s, u"CODIGO"_s };
    for (int c = 0; c < 3; ++c)
        Grid1->setTextMatrix(0, c, captions.at(c));
    Grid1->setColWidth(0, 360);
    Grid1->setColWidth(1, 110);
    Grid1->setColWidth(2, 80);
    Grid1->setColAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(Grid1, 1);

    auto *hint = new QLabel(u"PARA VER UM SERVIÇO DE UM DUPLO CLIQUE SOBRE O MESMO."_s, this);
    auto *underGrid = new QHBoxLayout;
    underGrid->addWidget(hint);
    underGrid->addStretch();
    cd = new QLineEdit(this);
    cd->setObjectName(u"cd"_s);
    cd->setAccessibleName(u"Código do serviço escolhido"_s);
    // Read-only and out of the focus order because deleteService() compares this text with the
    // code remembered by pick(); a typed code would break the match.
    cd->setReadOnly(true);
    cd->setFocusPolicy(Qt::NoFocus);
    cd->setMaximumWidth(80);
    underGrid->addWidget(cd);
    layout->addLayout(underGrid);

    auto *fields = new QGridLayout;
    A1 = new QLineEdit(this);
    A1->setObjectName(u"A1"_s);
    A1->setAccessibleName(u"Descrição"_s);
    A2 = new MaskEdBox(this);
    A2->setObjectName(u"A2"_s);
    A2->setAccessibleName(u"Valor"_s);
    A2->setFormat(u"#,##0.00"_s);
    A2->setMaxLength(64);
    FieldBehaviour::setMoneyField(A2);
    fields->addWidget(new QLabel(u"DESCRIÇÃO:"_s, this), 0, 0);
    fields->addWidget(A1, 0, 1);
    fields->addWidget(new QLabel(u"VALOR:"_s, this), 1, 0);
    fields->addWidget(A2, 1, 1, Qt::AlignLeft);
    A2->setMinimumWidth(140);
    layout->addLayout(fields);

    // Kept by the window, never shown.
    COD = new QLineEdit(this);
    COD->setObjectName(u"COD"_s);
    COD->hide();
    XP = new QLineEdit(this);
    XP->setObjectName(u"XP"_s);
    XP->hide();

    auto *buttons = new QHBoxLayout;
    auto button = [this](const QString &name, const QString &what, QStyle::StandardPixmap icon) {
        auto *b = new QPushButton(this);
        b->setObjectName(name);
        b->setAccessibleName(what);
        b->setToolTip(what);
        b->setIcon(standardIcon(this, icon));
        return b;
    };
    Command16 = button(u"Command16"_s, u"Grava"_s, QStyle::SP_DialogSaveButton);
    Command11 = button(u"Command11"_s, u"Exclui"_s, QStyle::SP_TrashIcon);
    Command5 = button(u"Command5"_s, u"Volta"_s, QStyle::SP_DialogCloseButton);
    buttons->addStretch();
    for (QPushButton *b : { Command16, Command11, Command5 })
        buttons->addWidget(b);
    layout->addLayout(buttons);

    FieldBehaviour::install(this);
    connectCommand(this, Command16, grava, [this] { save(); });
    connectCommand(this, Command11, exclui, [this] { deleteService(); });
    connectCommand(this, Command5, volta, [this] { close(); });
    connect(Grid1, &FlexGrid::dataRowDoubleClicked, this,
            [this](int row) { runCommand(this, [this, row] { pick(row); }); });

    setTabOrder(A1, A2);
    setTabOrder(A2, Command16);
    setTabOrder(Command16, Command11);
    setTabOrder(Command11, Command5);
    resize(640, 520);

    A2->setValue(zeroMoney);
    // A price file that cannot be read is told; the table opens empty and stays usable.
    guarded(this, [this] { fill(); });
}

void SERVI2::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show centres the window and sets the focus; a later show leaves it where the
    // user moved it.
    if (!m_centred) {
        m_centred = true;
        CenterForm(this);
        A1->setFocus(Qt::OtherFocusReason);
    }
}

void SERVI2::makePicker()
{
    // Button and menu item run the same command, so both of each pair have to be disabled.
    Command16->setEnabled(false);
    Command11->setEnabled(false);
    grava->setEnabled(false);
    exclui->setEnabled(false);
    XP->setText(u"1"_s);
}

void SERVI2::fill()
{
    // Read before anything is cleared: if this throws, the grid and m_rowIds keep their old,
    // matching contents.
    const QVector<ServicePrice> services = ServicePriceRepository().all();
    QList<QStringList> rows;
    rows.reserve(services.size());
    m_rowIds.clear();
    m_rowIds.reserve(services.size());
    for (const ServicePrice &s : services) {
        rows.append({ s.description, gridPrice(s.price), s.code });
        m_rowIds.append(s.rowId);
    }
    Grid1->setRedraw(false);
    Grid1->setDataRows(rows, [this](int row) { return stripeColour(row); });
    Grid1->setRedraw(true);
}

void SERVI2::addGridRow(const QString &description, const QString &price, const QString &code,
                        qint64 rowId)
{
    // The identity is appended right after the row, at the same end, which keeps the two lists
    // aligned.
    Grid1->addRow({ description, price, code });
    m_rowIds.append(rowId);
    stripeRow(Grid1->rows() - 1);
}

// The stripes of StripeGridRows, one row at a time: a row added at the end leaves the
// colours of the rows above it as they are, so only the new one is painted.
QColor SERVI2::stripeColour(int row) const
{
    // Counted from the first data row: with one fixed row, row 1 gives 0 and stays plain, row 2
    // gives 1 and is striped.
    const bool striped = (row - Grid1->fixedRows()) % 2 == 1;
    return striped ? vbColor(StripeColour) : Grid1->backColor();
}

void SERVI2::stripeRow(int row)
{
    const QColor colour = stripeColour(row);
    for (int c = Grid1->fixedCols(); c < Grid1->cols(); ++c)
        Grid1->setCellBackground(row, c, colour);
}

void SERVI2::save()
{
    // An empty price counts as zero and is filled in even when the missing description then ends
    // the save without a message.
    if (A2->value().isEmpty())
        A2->setValue(zeroMoney);
    if (A1->text().isEmpty())
        return;
    const QString price = A2->value();
    if (!Money::parse(price)) {
        Messages::info(this, u"O campo [Valor], não contém um valor válido."_s);
        A2->setFocus(Qt::OtherFocusReason);
        return;
    }
    COD->clear();
    // A failed write throws before the grid changes: the row joins only when stored.
    const ServicePrice stored = ServicePriceRepository().insert(A1->text(), price);
    // COD holds the new code only until the fields are emptied below. cd and m_picked are left
    // alone, so a service picked before this save can still be deleted after it.
    COD->setText(stored.code);
    addGridRow(stored.description, gridPrice(stored.price), stored.code, stored.rowId);
    A1->clear();
    A2->setValue(zeroMoney);
    COD->clear();
    A1->setFocus(Qt::OtherFocusReason);
}

void SERVI2::deleteService()
{
    // Zero means that nothing was picked or that cd no longer shows the picked code.
    const qint64 row = m_picked.rowFor(cd->text());
    if (row == 0) {
        Messages::info(this, u"Selecione o serviço antes."_s);
        return;
    }
    if (!Messages::question(this, u"Deseja apagar este lançamento?"_s, u"Cadastro de Serviços"_s))
        return;
    if (ServicePriceRepository().remove(row))
        Messages::info(this, u"Lançamento excluido."_s);
    else
        Messages::info(this, u"Este serviço não existe mais: foi excluído em outro computador."_s);
    // Both outcomes end here, since the row is gone either way. The grid needs no change because
    // pick() has already taken the row out of it. If remove() throws, this is skipped and the pick
    // stays available for another try.
    m_picked.forget();
    cd->clear();
    A1->clear();
    A2->setValue(zeroMoney);
}

void SERVI2::pick(int row)
{
    // Refuses the caption row and any row past the end, for which m_rowIds has no entry.
    if (row < Grid1->fixedRows() || row >= Grid1->rows())
        return;
    const QString description = Grid1->textMatrix(row, 0);
    const QString price = Grid1->textMatrix(row, 1);
    A1->setText(description);
    A2->setValue(price);
    cd->setText(Grid1->textMatrix(row, 2));
    // Comes after cd is set, since the identity is tied to the code shown there, and before the
    // row leaves m_rowIds below.
    m_picked.remember(m_rowIds.value(row - Grid1->fixedRows()), cd->text());
    if (XP->text() == u"1"_s) {
        if (m_target)
            m_target->pickService(description, price);
        close();
        return;
    }
    // No order window is open behind the main menu's table: the next one takes it.
    setPendingService({ description, price });
    // Has to use the same row number as the grid removal that follows, while that number is still
    // valid; otherwise later picks would remember the identity of a neighbouring service.
    m_rowIds.removeAt(row - Grid1->fixedRows());
    // The last data row is removed by cutting the grid back to its captions: with one fixed row,
    // rows() is 2 here and becomes 1.
    if (Grid1->rows() == Grid1->fixedRows() + 1)
        Grid1->setRows(Grid1->fixedRows());
    else
        Grid1->removeItem(row);
}

QWidget *createServi2(QWidget *parent)
{
    // A reference, so that assigning to it below also records the new window for the next call.
    QPointer<SERVI2> &open = menuTable();
    if (open) {
        open->raise();
        open->activateWindow();
        return open;
    }
    open = new SERVI2(nullptr, parent);
    return open;
}

void pickServiceFromTable(QWidget *parent, OrderEntry *target)
{
    // The main menu's table may be open behind the order window: the picker is a window
    // of its own, modal over the order window, and leaves that one as it was.
    SERVI2 picker(target, parent);
    // Must precede exec(), because pick() reads XP during the modal loop. The choice reaches the
    // target inside that loop, before the picker closes, so nothing is returned here.
    picker.makePicker();
    picker.exec();
}

} // namespace velonix
