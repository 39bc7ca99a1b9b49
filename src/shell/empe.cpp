/*
 * Builds the company window, with one tab for the head office, one for a branch and one listing
 * the stored branches, and moves values between its fields and their records. Two binding tables
 * pair each field with a record member, and showing, reading and saving all go through them. A
 * double click in the list puts the branch's counter into a hidden field and loads that branch.
 * Beside the fields the window keeps each record as stored and as shown, which a save passes on so
 * that just the changed columns are written. Those snapshots, the hidden counter and the
 * remembered branch identity must change together with the fields.
 */
#include "empe.h"

#include "branchrecord.h"
#include "deletepicked.h"
#include "fieldbehaviour.h"
#include "flexgrid.h"
#include "guard.h"
#include "headofficerecord.h"
#include "maskedbox.h"
#include "messages.h"
#include "picturebutton.h"

#include <QFont>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <utility>

using namespace Qt::StringLiterals;

namespace velonix {

namespace {

    // The nine labels, shared by the head-office and the branch fields.
    const QString kLabels[9] = {
        u"NOME DA EMPRESA..."_s,
        u"TELEFONE....................."_s,
        u"ENDEREÇO....................."_s,
        u"BAIRRO.........................."_s,
        u"CIDADE..........................."_s,
        u"ESTADO.........................."_s,
        u"CEP................................"_s,
        u"E-MAIL.............................."_s,
        u"CNPJ.............................."_s,
    };

    const QString kPostalCode = u"#####-###"_s;
    const QString kCnpj = u"##.###.###/####-##"_s;
    const QString kBranchPhone = u"(##)####-####"_s;

    // Position of the branch counter in Grid1, counted from 0. It has to match the header list and
    // the order in which fillGrid adds its cells.
    constexpr int kCodeColumn = 3;

    // A maxLength of 0 leaves the line edit's own default limit in force.
    QLineEdit *textField(const QString &name, QWidget *parent, int maxLength = 0)
    {
        auto *edit = new QLineEdit(parent);
        edit->setObjectName(name);
        if (maxLength > 0)
            edit->setMaxLength(maxLength);
        return edit;
    }

    // The window's masked boxes all keep their prompts in their value: the stored
    // text is the text shown, "_" in every place not typed.
    MaskEdBox *maskedField(const QString &name, const QString &mask, QWidget *parent)
    {
        auto *box = new MaskEdBox(parent);
        box->setObjectName(name);
        box->setPromptInclude(true);
        box->setMask(mask);
        return box;
    }

    // Works on its own copy of the text: "Casa d'Agua" comes back as "Casa dAgua".
    QString withoutApostrophes(QString text) { return text.remove(u'\''); }

    // Anything that is not a masked box is cast to a line edit unchecked, so the binding tables
    // may hold these two kinds of widget and no other.
    void fieldValue(const QWidget *field, QString &into)
    {
        if (auto *box = qobject_cast<const MaskEdBox *>(field))
            into = box->value();
        else
            into = static_cast<const QLineEdit *>(field)->text();
    }

    // Counterpart of fieldValue, with the same unchecked cast. A line edit with a length limit
    // cuts longer text: "ABC" put into the two-character E6 shows as "AB".
    void showValue(QWidget *field, const QString &value)
    {
        if (auto *box = qobject_cast<MaskEdBox *>(field))
            box->setValue(value);
        else
            static_cast<QLineEdit *>(field)->setText(value);
    }

} // namespace

empe::empe(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"empe"_s);
    setWindowTitle(u"Cadastro da Empresa"_s);

    // The tabs first, so that the focus chain runs through the fields in their order.
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(u"SSTab1"_s);

    auto *officePage = new QWidget(SSTab1);
    E1 = textField(u"E1"_s, officePage);
    E2 = maskedField(u"E2"_s, QString(), officePage);
    // Unlike the branch telephone X2, this box has an empty mask and is given a length of 64
    // instead of a fixed pattern.
    E2->setMaxLength(64);
    E3 = textField(u"E3"_s, officePage);
    E4 = textField(u"E4"_s, officePage);
    E5 = textField(u"E5"_s, officePage);
    E6 = textField(u"E6"_s, officePage, 2);
    E7 = maskedField(u"E7"_s, kPostalCode, officePage);
    E8 = textField(u"E8"_s, officePage);
    E9 = maskedField(u"E9"_s, kCnpj, officePage);

    auto *branchPage = new QWidget(SSTab1);
    X1 = textField(u"X1"_s, branchPage);
    X2 = maskedField(u"X2"_s, kBranchPhone, branchPage);
    x3 = textField(u"x3"_s, branchPage);
    x4 = textField(u"x4"_s, branchPage);
    x5 = textField(u"x5"_s, branchPage);
    x6 = textField(u"x6"_s, branchPage, 2);
    X7 = maskedField(u"X7"_s, kPostalCode, branchPage);
    x8 = textField(u"x8"_s, branchPage);
    X9 = maskedField(u"X9"_s, kCnpj, branchPage);

    // Both arrays follow the order of kLabels, since the loop below pairs label and field by index
    // alone.
    QWidget *officeFields[9] = { E1, E2, E3, E4, E5, E6, E7, E8, E9 };
    QWidget *branchFields[9] = { X1, X2, x3, x4, x5, x6, X7, x8, X9 };
    auto *officeForm = new QFormLayout(officePage);
    auto *branchForm = new QFormLayout(branchPage);
    for (int i = 0; i < 9; ++i) {
        officeForm->addRow(kLabels[i], officeFields[i]);
        branchForm->addRow(kLabels[i], branchFields[i]);
    }

    auto *searchPage = new QWidget(SSTab1);
    Grid1 = new FlexGrid(searchPage);
    Grid1->setObjectName(u"Grid1"_s);
    Grid1->setAccessibleName(u"Filiais cadastradas"_s);
    Grid1->setCols(4);
    // Row 0 is the header, so the branches start at row 1.
    Grid1->setRows(1);
    Grid1->setFixedRows(1);
    Grid1->setFixedCols(0);
    const QStringList headers { u"Nome"_s, u" Endereço"_s, u" Telefone"_s, u" Cd"_s };
    const int widths[4] = { 220, 220, 120, 50 };
    for (int c = 0; c < 4; ++c) {
        Grid1->setTextMatrix(0, c, headers.at(c));
        Grid1->setColWidth(c, widths[c]);
    }
    auto *hint = new QLabel(u"Para consultar de um duplo clique sobre o registro."_s, searchPage);
    auto *searchLayout = new QVBoxLayout(searchPage);
    searchLayout->addWidget(Grid1, 1);
    searchLayout->addWidget(hint);

    SSTab1->addTab(officePage, u"01- Cadastro da Matriz"_s);
    SSTab1->addTab(branchPage, u"02- Cadastro das Filiais"_s);
    SSTab1->addTab(searchPage, u"03- Pesquisa Filiais"_s);
    SSTab1->setCurrentIndex(0);

    // Never shown: it carries the picked branch's counter, as text, from pickRow to loadBranch and
    // deleteBranch.
    cd = textField(u"cd"_s, this);
    cd->hide();

    title = new QLabel(u"Empresa"_s, this);
    title->setObjectName(u"title"_s);
    QFont big = title->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 6);
    title->setFont(big);
    Command16 = pictureButton(u"Command16"_s, u"Gravar"_s, QStyle::SP_DialogSaveButton, this);
    Command4 = pictureButton(u"Command4"_s, u"Novo"_s, QStyle::SP_FileIcon, this);
    Command3 = pictureButton(u"Command3"_s, u"Apagar"_s, QStyle::SP_TrashIcon, this);
    Command5 = pictureButton(u"Command5"_s, u"Fechar"_s, QStyle::SP_DialogCloseButton, this);

    menu = new QMenuBar(this);
    menu->setObjectName(u"menu"_s);
    QAction *saveItem = menu->addAction(u"Grava  "_s);
    QAction *newItem = menu->addAction(u"Novo  "_s);
    QAction *deleteItem = menu->addAction(u"Apaga  "_s);
    QAction *closeItem = menu->addAction(u"Volta"_s);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(title, 1);
    buttons->addWidget(Command16);
    buttons->addWidget(Command4);
    buttons->addWidget(Command3);
    buttons->addWidget(Command5);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menu);
    layout->addLayout(buttons);
    layout->addWidget(SSTab1, 1);

    connect(Command16, &QToolButton::clicked, this, &empe::save);
    connect(saveItem, &QAction::triggered, this, &empe::save);
    connect(Command4, &QToolButton::clicked, this, &empe::newBranch);
    connect(newItem, &QAction::triggered, this, &empe::newBranch);
    connect(Command3, &QToolButton::clicked, this, &empe::deleteBranch);
    connect(deleteItem, &QAction::triggered, this, &empe::deleteBranch);
    connect(Command5, &QToolButton::clicked, this, &QDialog::close);
    connect(closeItem, &QAction::triggered, this, &QDialog::close);
    connect(Grid1, &FlexGrid::dataRowDoubleClicked, this, &empe::pickRow);

    FieldBehaviour::install(this);
    // Apostrophes are taken out of the two name fields only; the other fields keep what was typed.
    FieldBehaviour::onExit(E1, [this] { E1->setText(withoutApostrophes(E1->text())); });
    FieldBehaviour::onExit(X1, [this] { X1->setText(withoutApostrophes(X1->text())); });
    E1->setFocus();

    resize(640, 460);
    CenterForm(this);

    // Comes last because it fills the grid and the fields created above.
    guarded(this, [this] {
        fillGrid();
        const HeadOfficeRecord stored = HeadOfficeRecord::load();
        showOffice(stored);
        // The second half is read back from the fields because a field can alter what it is given,
        // by its mask or its length limit. Comparing with the text as shown keeps an untouched
        // field from counting as a change.
        m_loadedOffice = LoadedRecord<HeadOfficeRecord> { stored, office() };
    });
}

void empe::fillGrid()
{
    // Drops the rows of an earlier fill and keeps the header, so a refill doesn't list a branch
    // twice.
    Grid1->setRows(1);
    const QVector<BranchRecord> branches = BranchRecord::all();
    for (const BranchRecord &b : branches)
        Grid1->addRow({ b.x1, b.x3, b.x2, QString::number(b.cd) });
    StripeGridRows(Grid1, vbColor(0xFFFF00));
    Grid1->showFromTop();
}

// Each record's nine columns beside the fields that show them, in column order, so
// showing and reading a record are one loop each.
template<typename Record>
using FieldBindings = std::array<std::pair<QWidget *, QString Record::*>, 9>;

template<typename Record>
static void showRecord(const FieldBindings<Record> &bindings, const Record &r)
{
    for (const auto &[field, member] : bindings)
        showValue(field, r.*member);
}

// Members without a field keep their defaults, so a branch read this way has cd 0 until its caller
// sets it.
template<typename Record>
static Record readRecord(const FieldBindings<Record> &bindings)
{
    Record r;
    for (const auto &[field, member] : bindings)
        fieldValue(field, r.*member);
    return r;
}

// A swapped pair would store one field's text in another's column. With fewer than nine pairs the
// array still compiles, but the rest are null and would crash when shown or read.
static FieldBindings<HeadOfficeRecord> officeFields(const empe &w)
{
    using R = HeadOfficeRecord;
    return { { { w.E1, &R::e1 }, { w.E2, &R::e2 }, { w.E3, &R::e3 }, { w.E4, &R::e4 },
               { w.E5, &R::e5 }, { w.E6, &R::e6 }, { w.E7, &R::e7 }, { w.E8, &R::e8 },
               { w.E9, &R::e9 } } };
}

static FieldBindings<BranchRecord> branchFields(const empe &w)
{
    using R = BranchRecord;
    return { { { w.X1, &R::x1 }, { w.X2, &R::x2 }, { w.x3, &R::x3 }, { w.x4, &R::x4 },
               { w.x5, &R::x5 }, { w.x6, &R::x6 }, { w.X7, &R::x7 }, { w.x8, &R::x8 },
               { w.X9, &R::x9 } } };
}

void empe::showOffice(const HeadOfficeRecord &r) { showRecord(officeFields(*this), r); }

// Changes the nine fields alone; the caller must bring cd, m_loadedBranch and m_branchIdentity
// into step.
void empe::showBranch(const BranchRecord &r) { showRecord(branchFields(*this), r); }

HeadOfficeRecord empe::office() const { return readRecord(officeFields(*this)); }

BranchRecord empe::branch() const { return readRecord(branchFields(*this)); }

void empe::pickRow(int row)
{
    const QString code = Grid1->textMatrix(row, kCodeColumn);
    if (code.isEmpty())
        return;
    // Set before the load, which takes the counter from this field.
    cd->setText(code);
    loadBranch();
}

void empe::loadBranch()
{
    guarded(this, [this] {
        // A branch deleted from another desk since the grid was filled loads nothing.
        // The fields keep the branch shown before (a save finds it by its name), but
        // the delete no longer has a row to remove.
        if (const std::optional<BranchRecord> found = BranchRecord::find(cd->text().toLongLong())) {
            showBranch(*found);
            // Taken after showBranch, since branch() reads the fields. Its cd is 0, while the
            // stored half has the real counter.
            m_loadedBranch = LoadedRecord<BranchRecord> { *found, branch() };
            // Ties the row to the text in cd, by which deleteBranch later asks for it.
            m_branchIdentity.remember(found->cd, cd->text());
        } else {
            // m_loadedBranch stays, because it still describes the branch left in the fields.
            m_branchIdentity.forget();
        }
    });
    SSTab1->setCurrentIndex(1);
}

// Saves the head office and the branch in one go, whichever tab is in front. Only the head-office
// name is required; with the branch name empty, no branch is stored.
void empe::save()
{
    FieldBehaviour::commitFocusedField(this);
    // A name of blanks only would show as no name in the main menu.
    if (E1->text().trimmed().isEmpty()) {
        Messages::required(this, u"Nome"_s);
        SSTab1->setCurrentIndex(0);
        E1->setFocus();
        return;
    }
    guarded(this, [this] {
        const HeadOfficeRecord shownOffice = office();
        BranchRecord shownBranch = branch();
        shownBranch.cd = saveCompany(shownOffice, shownBranch, m_loadedOffice, m_loadedBranch);
        // The next save measures changes from the text just saved. If saveCompany throws, this
        // line is not reached and the old snapshots stay, so a second try still finds the same
        // changes.
        m_loadedOffice = LoadedRecord<HeadOfficeRecord> { shownOffice, shownOffice };
        // A counter of 0 means no branch was stored, so there is nothing new to compare with.
        if (shownBranch.cd != 0)
            m_loadedBranch = LoadedRecord<BranchRecord> { shownBranch, shownBranch };
        Messages::info(this, u"Operação realizada com sucesso."_s);
    });
}

// Empties the branch side only and lists the branches afresh; the head-office fields and their
// snapshot stay.
void empe::newBranch()
{
    FieldBehaviour::commitFocusedField(this);
    guarded(this, [this] { fillGrid(); });
    cd->clear();
    // Without this, the next branch saved would be compared with the one shown before.
    m_loadedBranch.reset();
    m_branchIdentity.forget();
    showBranch(BranchRecord {});
}

void empe::deleteBranch()
{
    FieldBehaviour::commitFocusedField(this);
    const auto remove = [this](const QString &code) {
        // The row comes from the remembered identity, not from the number in cd, so a branch whose
        // load found nothing gives 0 and BranchRecord::remove is not called.
        const qint64 row = m_branchIdentity.rowFor(code);
        return row != 0 && BranchRecord::remove(row) ? Removal::Removed : Removal::AlreadyGone;
    };
    // Refreshes the list and blanks the fields only when deletePicked returns true.
    if (deletePicked(this, cd->text(), remove))
        newBranch();
}

// The window is a child of `parent`, so it is destroyed with it unless deleted earlier.
QWidget *createEmpe(QWidget *parent) { return new empe(parent); }

} // namespace velonix
