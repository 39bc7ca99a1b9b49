/*
 * Finds a client by the beginning of the name and hands the chosen record to the order entry that
 * asked for it. Every change of the name box becomes a query from the client repository, which the
 * data control runs and shows in the grid. Activating a row looks the client up again by its code
 * and passes it on under the mode kept in the hidden box. searchClient runs the whole course:
 * build the window, set the mode, list the register, then wait in the modal loop.
 */
#include "atendecli.h"

#include "datacontrol.h"
#include "datagrid.h"
#include "fieldbehaviour.h"
#include "guard.h"
#include "picturebutton.h"
#include "registerdescription.h"
#include "registerrepository.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velonix {

namespace {

    // Built at the first call; the same repository then serves the searches of later windows.
    const RegisterRepository &clients()
    {
        static const RegisterRepository repository(registerDescription(RegisterKind::Client));
        return repository;
    }

    // The register's own name search box, so that both searches answer alike.
    const SearchBoxSpec &nameBox()
    {
        for (const SearchBoxSpec &box : clients().description().searchBoxes) {
            if (box.column == u"C5"_s)
                return box;
        }
        // The client register's description has to keep a search box on column C5: in a release
        // build, getting here is undefined behaviour, not a message.
        Q_UNREACHABLE();
    }

} // namespace

atendecli::atendecli(OrderEntry *target, QWidget *parent)
    : QDialog(parent)
    , m_target(target)
{
    setObjectName(u"atendecli"_s);
    setWindowTitle(u"Busca cliente"_s);
    auto *layout = new QVBoxLayout(this);

    Label33 = new QLabel(u"BUSCA PELO NOME:"_s, this);
    Label33->setObjectName(u"Label33"_s);
    X1 = new QLineEdit(this);
    X1->setObjectName(u"X1"_s);
    X1->setAccessibleName(u"Busca pelo nome"_s);
    layout->addWidget(Label33);
    layout->addWidget(X1);

    DBGrid1 = new DataGrid(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setAccessibleName(u"Clientes"_s);
    DBGrid1->setTabKeyNavigation(false);
    // The grid selects nothing by itself; the currentCellChanged handler below marks the current
    // row instead.
    DBGrid1->setSelectionMode(QAbstractItemView::NoSelection);
    layout->addWidget(DBGrid1, 1);
    Data1 = new DataControl(this);
    Data1->setObjectName(u"Data1"_s);
    Data1->setDatabaseName(clients().description().fileName);
    // The code has to stay the first column, because pick() reads it from column 0.
    Data1->bind(DBGrid1, { u"CODIGO"_s, u"C5"_s }, { u"Código"_s, u"Nome"_s }, u"CODIGO"_s);
    DBGrid1->horizontalHeader()->resizeSection(1, 380);
    // The search shows no count: the clients found are read on as the list scrolls,
    // never counted at each key typed.
    Data1->model()->setCountsWhileIdle(false);

    auto *bottom = new QHBoxLayout;
    Command5 = new QPushButton(this);
    Command5->setObjectName(u"Command5"_s);
    Command5->setAccessibleName(u"Volta"_s);
    Command5->setToolTip(u"Volta"_s);
    Command5->setIcon(standardIcon(this, QStyle::SP_DialogCloseButton));
    cd1 = new QLineEdit(u"Text1"_s, this);
    cd1->setObjectName(u"cd1"_s);
    cd1->hide();
    bottom->addStretch();
    bottom->addWidget(Command5);
    layout->addLayout(bottom);

    FieldBehaviour::install(this);
    connect(X1, &QLineEdit::textChanged, this,
            [this](const QString &typed) { guarded(this, [this, &typed] { search(typed); }); });
    connect(DBGrid1, &DataGrid::rowActivated, this, [this] { guarded(this, [this] { pick(); }); });
    connect(DBGrid1, &DataGrid::currentCellChanged, this, [this](int row) {
        if (Data1->recordCount() > 0)
            DBGrid1->addSelectedRow(row);
    });
    connect(Command5, &QPushButton::clicked, this, &QDialog::reject);
    resize(560, 480);
}

void atendecli::setMode(ClientPickMode mode) { cd1->setText(QString::number(int(mode))); }

void atendecli::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A window can be shown more than once; the flag keeps a later show from moving it back to the
    // centre.
    if (!m_centred) {
        m_centred = true;
        CenterForm(this);
    }
}

void atendecli::listAll()
{
    const GridQuery q = clients().allByName();
    Data1->setRecordSource(q.sql, q.params);
    Data1->refresh();
}

void atendecli::search(const QString &typed)
{
    const GridQuery q = clients().search(nameBox(), typed);
    Data1->setRecordSource(q.sql, q.params);
    Data1->refresh();
}

void atendecli::pick()
{
    // With no current row the index is negative, and the window stays open.
    const int row = DBGrid1->currentRow();
    if (row < 0)
        return;
    DBGrid1->setCurrentCol(0);
    // The grid supplies the code alone; the record handed on is read from the register at this
    // moment.
    const QString code = DBGrid1->text(row, 0);
    // The window closes whatever the pick finds, also when the client has gone.
    const std::optional<ClientRecord> client = clients().find(code);
    bool isNumber = false;
    // The box starts as "Text1", which toInt rejects, so without setMode() a pick fills nothing.
    // With "2" the number passes the range check and becomes the second mode.
    const int mode = cd1->text().toInt(&isNumber);
    if (client && isNumber && mode >= 1 && mode <= 3)
        m_target->pickClient(ClientPickMode(mode), *client);
    accept();
}

void searchClient(QWidget *parent, OrderEntry *target, ClientPickMode mode)
{
    atendecli window(target, parent);
    window.setMode(mode);
    // A register that cannot be read is told; the search still opens, empty.
    guarded(parent, [&window] { window.listAll(); });
    window.exec();
}

} // namespace velonix
