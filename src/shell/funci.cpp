/*
 * Builds and runs the window that searches, edits, adds and deletes employees together with their
 * module rights. A double click in the search grid puts the row's counter into the hidden cd field
 * and loads the employee and the rights lines into the widgets. The loaded state is kept in
 * m_loaded, which a save compares with what the widgets show, and in m_identity, which names the
 * row a delete may remove. Saving goes by the name in X1, deleting by the picked counter, so the
 * two can concern different rows. Starting a new employee drops both states. Database work goes
 * through the employee repository functions.
 */
#include "funci.h"

#include "deletepicked.h"
#include "employeerecord.h"
#include "fieldbehaviour.h"
#include "flexgrid.h"
#include "guard.h"
#include "maskedbox.h"
#include "messages.h"
#include "picturebutton.h"
#include "moduleright.h"
#include "passwordfield.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velonix {

namespace {

    const QColor kStripe = vbColor(0xFFFF00);
    const QString kHiddenPassword = u"******"_s;
    // Column of Grid1 that holds the employee's counter; pick() reads it back, so it must match
    // the position of "Cd" among that grid's captions.
    constexpr int kGrid1Cd = 3;

    // "NOME", "SENHA", ... each followed by a row of dots up to a common width.
    QString dotted(const QString &label)
    {
        // Pads to 24 characters but adds at least 3 dots: "NOME" (4) gets 20, "CART. DE TRAB."
        // (14) gets 10, and a label of 22 or more would get 3.
        return label + QString(qMax(3, 24 - int(label.size())), u'.');
    }

    // The window's buttons keep one square size.
    QToolButton *squareButton(
        QWidget *parent, const QString &name, const QString &what, QStyle::StandardPixmap picture)
    {
        QToolButton *b = pictureButton(name, what, picture, parent);
        b->setFixedSize(48, 48);
        return b;
    }

    // Makes a grid with one fixed caption row and no data. Row 0 is therefore the captions, and
    // record i of a list goes into row i + 1 throughout this window.
    FlexGrid *grid(
        QWidget *parent, const QString &name, const QString &what, const QStringList &captions)
    {
        auto *g = new FlexGrid(parent);
        g->setObjectName(name);
        g->setAccessibleName(what);
        g->setCols(int(captions.size()));
        g->setRows(1);
        g->setFixedRows(1);
        g->setFixedCols(0);
        for (int c = 0; c < captions.size(); ++c)
            g->setTextMatrix(0, c, captions.at(c));
        return g;
    }

} // namespace

funci::funci(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"funci"_s);
    setWindowTitle(u"Cadastro de Funcionários"_s);

    auto *column = new QVBoxLayout(this);

    menu = new QMenuBar(this);
    menu->setObjectName(u"menu"_s);
    column->setMenuBar(menu);

    // Holds the picked employee's counter as text and stays hidden; empty means that no employee
    // is picked.
    cd = new QLineEdit(this);
    cd->setObjectName(u"cd"_s);
    cd->setAccessibleName(u"Código"_s);
    cd->hide();

    Label1 = new QLabel(u"Funcionários"_s, this);
    Label1->setObjectName(u"Label1"_s);
    QFont big = Label1->font();
    big.setPointSize(16);
    big.setBold(true);
    Label1->setFont(big);
    column->addWidget(Label1);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(u"SSTab1"_s);
    column->addWidget(SSTab1, 1);

    // 01- Cadastro: the nine fields in the order Enter and Tab move through them.
    auto *cadastro = new QWidget(SSTab1);
    auto *form = new QFormLayout(cadastro);
    auto line = [cadastro](const QString &name, const QString &what) {
        auto *e = new QLineEdit(cadastro);
        e->setObjectName(name);
        e->setAccessibleName(what);
        return e;
    };
    auto masked = [cadastro](const QString &name, const QString &what) {
        auto *e = new MaskEdBox(cadastro);
        e->setObjectName(name);
        e->setAccessibleName(what);
        return e;
    };
    X1 = line(u"X1"_s, u"Nome"_s);
    x8 = line(u"x8"_s, u"Senha"_s);
    showAsStars(x8);
    x3 = line(u"x3"_s, u"Endereço"_s);
    x4 = line(u"x4"_s, u"Data de admissão"_s);
    x5 = line(u"x5"_s, u"Função"_s);
    x6 = line(u"x6"_s, u"Comissão"_s);
    x6->setMaxLength(2);
    // Digits only, typed or pasted.
    x6->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d{0,2}"_s), x6));
    X7 = masked(u"X7"_s, u"Salário"_s);
    X7->setMaxLength(64);
    X9 = masked(u"X9"_s, u"Carteira de trabalho"_s);
    X9->setMaxLength(64);
    X2 = masked(u"X2"_s, u"Telefone"_s);
    // With the prompt included, the value carries the mask's punctuation and "_" in unfilled
    // places, which is the form EmployeeRecord::x2 is stored in.
    X2->setMask(u"(##)####-####"_s);
    X2->setPromptChar(u'_');
    X2->setPromptInclude(true);
    const QList<std::pair<QString, QWidget *>> rows = {
        { u"NOME"_s, X1 },
        { u"SENHA"_s, x8 },
        { u"ENDEREÇO"_s, x3 },
        { u"DATA ADMISSÃO"_s, x4 },
        { u"FUNÇÃO"_s, x5 },
        { u"COMISSÃO"_s, x6 },
        { u"SALÁRIO"_s, X7 },
        { u"CART. DE TRAB."_s, X9 },
        { u"TELEFONE"_s, X2 },
    };
    // Chains each field to the one before it, so the order of the list above decides both the form
    // rows and the tab order.
    QWidget *previous = nullptr;
    for (const auto &[label, field] : rows) {
        form->addRow(dotted(label), field);
        if (previous)
            setTabOrder(previous, field);
        previous = field;
    }
    // The tabs are later selected by number, 0 for the fields and 1 for the rights, so they have
    // to be added in this order.
    SSTab1->addTab(cadastro, u"01- Cadastro"_s);

    auto *permissoes = new QWidget(SSTab1);
    auto *rightsLayout = new QVBoxLayout(permissoes);
    Grid2 = grid(permissoes, u"Grid2"_s, u"Permissões"_s, { u"Módulo"_s, u"Acesso"_s });
    Grid2->setColWidth(0, 220);
    Grid2->setColWidth(1, 90);
    rightsLayout->addWidget(Grid2);
    SSTab1->addTab(permissoes, u"02- Permissões"_s);

    auto *pesquisa = new QWidget(SSTab1);
    auto *searchLayout = new QVBoxLayout(pesquisa);
    Label2 = new QLabel(u"Para consultar de um duplo clique sobre o registro."_s, pesquisa);
    Label2->setObjectName(u"Label2"_s);
    searchLayout->addWidget(Label2);
    Grid1 = grid(
        pesquisa, u"Grid1"_s, u"Pesquisa"_s, { u"Nome"_s, u"Senha"_s, u"Telefone"_s, u"Cd"_s });
    Grid1->setColWidth(0, 200);
    Grid1->setColWidth(1, 70);
    Grid1->setColWidth(2, 120);
    Grid1->setColWidth(3, 50);
    searchLayout->addWidget(Grid1);
    SSTab1->addTab(pesquisa, u"03- Pesquisa"_s);

    auto *buttons = new QHBoxLayout;
    Command16 = squareButton(this, u"Command16"_s, u"Gravar"_s, QStyle::SP_DialogSaveButton);
    Command4 = squareButton(this, u"Command4"_s, u"Novo"_s, QStyle::SP_FileIcon);
    Command3 = squareButton(this, u"Command3"_s, u"Apagar"_s, QStyle::SP_TrashIcon);
    Command5 = squareButton(this, u"Command5"_s, u"Voltar"_s, QStyle::SP_DialogCloseButton);
    for (QToolButton *b : { Command16, Command4, Command3, Command5 })
        buttons->addWidget(b);
    buttons->addStretch();
    column->addLayout(buttons);

    // Adds a menu entry that runs the same slot as the matching button below, so both ways in
    // behave alike.
    auto command = [this](const QString &name, const QString &caption, auto slot) {
        QAction *a = menu->addAction(caption);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, slot);
    };
    command(u"Grava"_s, u"Grava  "_s, &funci::save);
    command(u"Novo"_s, u"Novo  "_s, &funci::newEmployee);
    command(u"Apaga"_s, u"Apaga  "_s, &funci::remove);
    command(u"Volta"_s, u"Volta"_s, &funci::close);
    connect(Command16, &QToolButton::clicked, this, &funci::save);
    connect(Command4, &QToolButton::clicked, this, &funci::newEmployee);
    connect(Command3, &QToolButton::clicked, this, &funci::remove);
    connect(Command5, &QToolButton::clicked, this, &funci::close);
    connect(Grid1, &FlexGrid::dataRowDoubleClicked, this, &funci::pick);
    connect(Grid2, &FlexGrid::dataRowDoubleClicked, this, &funci::toggleAccess);

    FieldBehaviour::install(this);
    // The main menu shows the hourglass while it opens this window; the first
    // field's focus ends it.
    FieldBehaviour::onEnter(X1, [] { restoreHourglass(); });

    resize(560, 520);
    // Comes last because it fills both grids and sets the focus, which needs the widgets created
    // above.
    open();
}

// Has the signature of the virtual QDialog::open and does not call it: it centres the window,
// loads the grids and starts on the name field.
void funci::open()
{
    CenterForm(this);
    guarded(this, [this] {
        fillSearchGrid();
        resetRightsGrid();
    });
    SSTab1->setCurrentIndex(0);
    X1->setFocus();
}

void funci::fillSearchGrid()
{
    // Read before the grid is emptied, so a failing query leaves the rows that were there.
    const QVector<EmployeeRecord> employees = employeesByName();
    Grid1->setRows(1);
    Grid1->setRows(int(employees.size()) + 1);
    for (int i = 0; i < employees.size(); ++i) {
        const EmployeeRecord &e = employees.at(i);
        Grid1->setTextMatrix(i + 1, 0, e.x1);
        // The same text in every row: the records carry no password, so this says nothing about
        // the real one or its length.
        Grid1->setTextMatrix(i + 1, 1, kHiddenPassword);
        Grid1->setTextMatrix(i + 1, 2, e.x2);
        Grid1->setTextMatrix(i + 1, kGrid1Cd, QString::number(e.cd));
    }
    StripeGridRows(Grid1, kStripe);
    Grid1->showFromTop();
}

void funci::resetRightsGrid() { showRights(newUserRights()); }

// Shows one line per right in the order given. That order matters, because a later save compares
// line i shown with line i loaded.
void funci::showRights(const QVector<ModuleRight> &rights)
{
    Grid2->setRows(1);
    Grid2->setRows(int(rights.size()) + 1);
    for (int i = 0; i < rights.size(); ++i) {
        Grid2->setTextMatrix(i + 1, 0, rights.at(i).module);
        Grid2->setTextMatrix(i + 1, 1, rights.at(i).access);
    }
    StripeGridRows(Grid2, kStripe);
    Grid2->showFromTop();
}

void funci::pick(int row)
{
    // Row 0 is the caption row and holds no employee.
    if (row < 1 || row >= Grid1->rows())
        return;
    // Set before loading, since loadEmployee() takes the counter from this field.
    cd->setText(Grid1->textMatrix(row, kGrid1Cd));
    guarded(this, [this] { loadEmployee(); });
}

void funci::loadEmployee()
{
    const qint64 code = cd->text().toLongLong();
    const std::optional<EmployeeRecord> e = employeeByCd(code);
    if (!e) {
        // Another desk deleted the employee after the grid was filled. The fields and
        // the rights stay as they were loaded (a save finds its row by the name shown,
        // and writes only what was changed since), but the delete no longer has a
        // row to remove.
        m_identity.forget();
        SSTab1->setCurrentIndex(0);
        return;
    }
    X1->setText(e->x1);
    x3->setText(e->x3);
    x4->setText(e->x4);
    x5->setText(e->x5);
    x6->setText(e->x6);
    X7->setValue(e->x7);
    X9->setValue(e->x9);
    X2->setValue(e->x2);
    // The stored password is never shown or read back; a new one may be typed.
    x8->clear();
    showRights(userRights(code));
    m_identity.remember(e->cd, cd->text());
    // Built after all widgets are filled, because fields() and shownRights() read them back.
    // Keeping the stored record beside the shown one means that a value a box displays differently
    // from its stored form does not count as an edit. The stored record also supplies the counter,
    // which fields() leaves at 0.
    m_loaded = LoadedEmployee { { *e, fields() }, shownRights() };
    SSTab1->setCurrentIndex(0);
}

// Changes only the grid; the new access reaches the rights file at the next save.
void funci::toggleAccess(int row)
{
    if (row < 1 || row >= Grid2->rows())
        return;
    Grid2->setTextMatrix(row, 1, toggledAccess(Grid2->textMatrix(row, 1)));
}

// Reads the widgets into a record without a counter, as saveEmployee() finds the row by name. The
// password is left out and passed separately.
EmployeeRecord funci::fields() const
{
    EmployeeRecord e;
    e.x1 = X1->text();
    e.x2 = X2->value();
    e.x3 = x3->text();
    e.x4 = x4->text();
    e.x5 = x5->text();
    e.x6 = x6->text();
    e.x7 = X7->value();
    e.x9 = X9->value();
    return e;
}

// Returns the lines from the top, skipping the captions. Between load and save only the access
// column changes, so the number and order of lines still match m_loaded.
QVector<ModuleRight> funci::shownRights() const
{
    QVector<ModuleRight> rights;
    for (int r = 1; r < Grid2->rows(); ++r)
        rights.append({ Grid2->textMatrix(r, 0), Grid2->textMatrix(r, 1) });
    return rights;
}

void funci::save()
{
    FieldBehaviour::commitFocusedField(this);
    // The name is what leads to the row, so nothing is sent without one.
    if (X1->text().isEmpty()) {
        Messages::required(this, u"Nome"_s);
        SSTab1->setCurrentIndex(0);
        X1->setFocus();
        return;
    }
    const QVector<ModuleRight> rights = shownRights();
    guarded(this, [this, &rights] {
        EmployeeRecord employee = fields();
        const EmployeeSaveResult result = saveEmployee(employee, x8->text(), rights, m_loaded);
        // Happens only when no row has the typed name; for an existing employee an empty password
        // box keeps the stored password.
        if (result.outcome == EmployeeSaveResult::PasswordRequired) {
            Messages::required(this, u"Senha"_s);
            SSTab1->setCurrentIndex(0);
            x8->setFocus();
            return;
        }
        // The edits stay in the grid and m_loaded is untouched, so the next save still compares
        // with the last stored state.
        if (result.outcome == EmployeeSaveResult::LastEmployeeManager) {
            Messages::info(this,
                u"Nenhum outro usuário tem acesso a Funcionários: este acesso não pode ser "
                "retirado, ou ninguém mais poderia cadastrar usuários. Nada foi gravado."_s);
            SSTab1->setCurrentIndex(1);
            return;
        }
        // The name led to another row than the picked one, or nothing was picked. With 7 picked
        // and a new name stored as row 12, the pick is dropped, so a delete cannot remove employee
        // 7 while the fields show employee 12.
        if (cd->text() != QString::number(result.cd)) {
            cd->clear();
            m_identity.forget();
        }
        // Without the counter in the stored record, the next save would not recognise this row as
        // the loaded one and would rewrite every field and right.
        employee.cd = result.cd;
        // What was just written becomes the new baseline, so a second save compares with it and
        // not with the values first loaded.
        m_loaded = LoadedEmployee { { employee, employee }, rights };
        Messages::info(this, u"Operação realizada com sucesso."_s);
    });
}

void funci::remove()
{
    FieldBehaviour::commitFocusedField(this);
    const auto remove = [this](const QString &code) {
        // The row comes from the remembered identity and not straight from the text in cd; 0 is no
        // stored row, so nothing is deleted.
        const qint64 row = m_identity.rowFor(code);
        if (row == 0)
            return Removal::AlreadyGone;
        switch (deleteEmployee(row)) {
        case EmployeeDeletion::Deleted:
            return Removal::Removed;
        case EmployeeDeletion::AlreadyGone:
            return Removal::AlreadyGone;
        case EmployeeDeletion::LastUser:
            Messages::info(this, u"Este é o único usuário do sistema e não pode ser excluído."_s);
            break;
        case EmployeeDeletion::LastEmployeeManager:
            Messages::info(this,
                u"Este é o último usuário com acesso a Funcionários e não pode ser excluído: "
                "sem ele ninguém mais poderia cadastrar usuários."_s);
            break;
        }
        // Reached by both refusals, after each has shown its own message.
        return Removal::Refused;
    };
    // Starting afresh reloads the search grid, clears the fields and forgets the identity of the
    // employee shown.
    if (deletePicked(this, cd->text(), remove))
        newEmployee();
}

void funci::clearFields()
{
    for (QLineEdit *e : { X1, x8, x3, x4, x5, x6 })
        e->clear();
    for (MaskEdBox *e : { X7, X9, X2 })
        e->clearValue();
}

void funci::newEmployee()
{
    FieldBehaviour::commitFocusedField(this);
    // Also picks up employees that were saved here or at other desks since the grid was last
    // filled.
    guarded(this, [this] { fillSearchGrid(); });
    cd->clear();
    m_identity.forget();
    // With no loaded state, the next save writes every field and replaces all rights, even if the
    // name typed belongs to an existing employee.
    m_loaded.reset();
    resetRightsGrid();
    clearFields();
    X1->setFocus();
}

} // namespace velonix
