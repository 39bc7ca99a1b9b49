/*
 * Runs the money receipt window: one tab to fill in, save, delete and print a receipt, another to
 * list the stored ones. The constructor builds the fields, wires buttons and menu entries to the
 * same actions, and then calls load for the first number, the lists and the issuing office.
 * Leaving the number looks up a stored receipt, leaving the payer fills in the client's data, and
 * leaving the amount writes it out in words. The fields' object names equal the column names,
 * which is how save and leaveNumber move data between window and Receipt. m_loaded remembers which
 * stored row the window shows, and deletion goes by that row.
 */
#include "recibo.h"

#include "amountinwords.h"
#include "command.h"
#include "digits.h"
#include "employeerecord.h"
#include "fieldbehaviour.h"
#include "guard.h"
#include "headofficerecord.h"
#include "maskedbox.h"
#include "messages.h"
#include "money.h"
#include "numbering.h"
#include "pagedquery.h"
#include "picturebutton.h"
#include "receiptrecord.h"
#include "registerdescription.h"
#include "registernamebox.h"
#include "registerrepository.h"
#include "reportcontrol.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velonix {

namespace {

const QStringList kStates = { u"AC"_s, u"AL"_s, u"AM"_s, u"AP"_s, u"BA"_s, u"CE"_s, u"DF"_s,
                              u"ES"_s, u"EX"_s, u"GO"_s, u"MA"_s, u"MG"_s, u"MS"_s, u"MT"_s,
                              u"PA"_s, u"PB"_s, u"PE"_s, u"PI"_s, u"PR"_s, u"RJ"_s, u"RN"_s,
                              u"RR"_s, u"RS"_s, u"SC"_s, u"SE"_s, u"SP"_s, u"TO"_s };

// The lists only offer suggestions: the box is editable and NoInsert keeps typed text from being
// added to the list. A payer or a receiver outside the list is therefore accepted.
QComboBox *listField(const QString &name, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr); // the field's own type-ahead completes
    return combo;
}

QString today()
{
    return QDate::currentDate().toString(u"dd/MM/yyyy"_s);
}

// A receipt number as its field writes it out: digits only, five at least.
QString paddedNumber(const QString &typed)
{
    // "12" gives "00012", "123456" stays as it is, and text without a digit gives the empty
    // string, which callers take as no number rather than as "00000".
    const QString number = digits::onlyDigits(typed);
    return number.isEmpty() || number.size() >= 5 ? number : number.rightJustified(5, u'0');
}

// The list emptied down to its header row: a query that holds no receipt.
PagedQuery noReceipts()
{
    // Built from the real list query, so the columns and the order stay the same and only the rows
    // go away: WHERE 0 is true for no row. receiptList also brings the file's number column up to
    // date, so even the empty list opens RECI.Mdb and can throw.
    PagedQuery q = receiptList();
    q.from = u"RECI WHERE 0"_s;
    return q;
}

} // namespace

RECIBO::RECIBO(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"RECIBO"_s);
    setWindowTitle(u"Recibo"_s);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(u"SSTab1"_s);
    auto *receiptPage = new QWidget(SSTab1);
    auto *listPage = new QWidget(SSTab1);

    const auto line = [&](const QString &name, const QString &what) {
        auto *edit = new QLineEdit(receiptPage);
        // The object name is more than a label: field() finds the box by it, and it must equal the
        // column name in RECI. With another name, fieldText would give an empty string for that
        // column and save would store it empty.
        edit->setObjectName(name);
        edit->setAccessibleName(what);
        return edit;
    };
    R1 = line(u"R1"_s, u"Número do recibo"_s);
    R2 = listField(u"R2"_s, receiptPage);
    R2->setAccessibleName(u"Recebemos de"_s);
    R3 = line(u"R3"_s, u"CNPJ ou CPF do pagador"_s);
    R4 = new MaskEdBox(receiptPage);
    R4->setObjectName(u"R4"_s);
    R4->setAccessibleName(u"Data do recibo"_s);
    R4->setPromptChar(u' ');
    R4->setMask(u"##/##/####"_s);
    R5 = line(u"R5"_s, u"Endereço do pagador"_s);
    R6 = line(u"R6"_s, u"Bairro"_s);
    R7 = line(u"R7"_s, u"Cidade"_s);
    R8 = listField(u"R8"_s, receiptPage);
    R8->setAccessibleName(u"UF"_s);
    R9 = new MaskEdBox(receiptPage);
    R9->setObjectName(u"R9"_s);
    R9->setAccessibleName(u"A importância de"_s);
    R9->setFormat(u"#,##0.00"_s);
    R10 = line(u"R10"_s, u"A importância por extenso"_s);
    R11 = new QPlainTextEdit(receiptPage);
    R11->setObjectName(u"R11"_s);
    R11->setAccessibleName(u"Referente"_s);
    R11->setTabChangesFocus(true);
    R11->setFixedHeight(R11->fontMetrics().lineSpacing() * 5 / 2 + 12);
    R12 = line(u"R12"_s, u"Banco e número do cheque"_s);
    R13 = listField(u"R13"_s, receiptPage);
    R13->setAccessibleName(u"Recebido por"_s);
    // The issuing office's columns have boxes that are never shown; they exist so that save can
    // read them by name like the visible ones. Index 0 is R15 and index 6 is R21, so the array
    // must keep this order.
    QLineEdit **issuer[] = { &R15, &R16, &R17, &R18, &R19, &R20, &R21 };
    for (int i = 0; i < 7; ++i) {
        *issuer[i] = new QLineEdit(this);
        (*issuer[i])->setObjectName(u"R%1"_s.arg(i + 15));
        (*issuer[i])->hide();
    }

    // Five rows, each label above its field.
    auto *grid = new QGridLayout(receiptPage);
    // Each logical row takes two grid rows, the label in row * 2 and the field in row * 2 + 1. Row
    // 4, the last, thus fills grid rows 8 and 9, and the stretch given to the empty row 10 below
    // takes up the spare height. An empty label is skipped, as for the amount in words beside the
    // amount.
    const auto place = [&](QWidget *w, const QString &label, int row, int col, int span = 1) {
        if (!label.isEmpty()) {
            auto *l = new QLabel(label, receiptPage);
            l->setObjectName(u"Label2"_s);
            l->setBuddy(w);
            grid->addWidget(l, row * 2, col, 1, span);
        }
        grid->addWidget(w, row * 2 + 1, col, 1, span);
    };
    place(R1, u"NÚMERO:"_s, 0, 0);
    place(R2, u"RECEBEMOS DE:"_s, 0, 1, 3);
    place(R3, u"CNPJ/CPF:"_s, 0, 4);
    place(R4, u"DATA:"_s, 0, 5);
    place(R5, u"ENDEREÇO:"_s, 1, 0, 3);
    place(R6, u"BAIRRO:"_s, 1, 3);
    place(R7, u"CIDADE:"_s, 1, 4);
    place(R8, u"UF:"_s, 1, 5);
    place(R9, u"A IMPORTÂNCIA DE:"_s, 2, 0);
    place(R10, QString(), 2, 1, 5);
    place(R11, u"REFERENTE:"_s, 3, 0, 6);
    place(R12, u"BANCO / Nº CHEQUE"_s, 4, 0, 3);
    place(R13, u"RECEBIDO POR:"_s, 4, 3, 3);
    grid->setRowStretch(10, 1);
    for (int c = 0; c < 6; ++c)
        grid->setColumnStretch(c, c == 1 || c == 2 ? 2 : 1);
    R8->setMaximumWidth(80);
    // A whole CNPJ as it is written, and so any CPF.
    R3->setMinimumWidth(R3->fontMetrics().horizontalAdvance(u"00.000.000/0000-00"_s) + 16);

    Command2 = new QPushButton(u"Mostrar"_s, listPage);
    Command2->setObjectName(u"Command2"_s);
    Command2->setAutoDefault(false);
    Grid1 = new PagedGrid(listPage);
    Grid1->setObjectName(u"Grid1"_s);
    Grid1->setAccessibleName(u"Recibos emitidos"_s);
    Grid1->pagedModel()->setHeaders(
        { u"Número    "_s, u"Data        "_s, u"Valor            "_s, u"Nome"_s });
    Grid1->pagedModel()->setStripeColour(vbColor(0xFFFF00));
    // Column 2 is the amount: the list query gives CODIGO, R4, R9, R2 and ID in that order. The
    // headers, this alignment and the formatter below all count on it and must change together
    // with receiptList.
    Grid1->pagedModel()->setRightAligned({ 2 });
    // Amounts are stored as text, so they are parsed for display only. One that cannot be parsed
    // is shown as stored instead of being left blank.
    Grid1->pagedModel()->setFormatter([](int column, const QVariant &value) {
        const QString text = value.isNull() ? QString() : value.toString();
        if (column == 2) {
            if (const auto amount = Money::parse(text))
                return amount->format();
        }
        return text;
    });
    Grid1->verticalHeader()->hide();
    Grid1->horizontalHeader()->setStretchLastSection(true);
    auto *listLayout = new QVBoxLayout(listPage);
    listLayout->addWidget(Command2, 0, Qt::AlignLeft);
    listLayout->addWidget(Grid1, 1);

    SSTab1->addTab(receiptPage, u"01- Recibo"_s);
    SSTab1->addTab(listPage, u"02- Pesquisa"_s);

    Picture1 = new QWidget(this);
    Picture1->setObjectName(u"Picture1"_s);
    Command16 = pictureButton(u"Command16"_s, u"Gravar"_s, QStyle::SP_DialogSaveButton, Picture1);
    Command8 = pictureButton(u"Command8"_s, u"Novo recibo"_s, QStyle::SP_FileIcon, Picture1);
    Command11 = pictureButton(u"Command11"_s, u"Excluir"_s, QStyle::SP_TrashIcon, Picture1);
    Command1 = pictureButton(u"Command1"_s, u"Imprimir"_s, QStyle::SP_FileDialogDetailedView,
                             Picture1);
    Command7 = pictureButton(u"Command7"_s, u"Fechar"_s, QStyle::SP_DialogCloseButton, Picture1);
    Label36 = new QLabel(u"Recibo"_s, this);
    Label36->setObjectName(u"Label36"_s);
    QFont big = Label36->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 8);
    Label36->setFont(big);
    auto *strip = new QHBoxLayout(Picture1);
    strip->setContentsMargins(0, 0, 0, 0);
    for (QToolButton *b : { Command16, Command8, Command11, Command1, Command7 })
        strip->addWidget(b);

    menu = new QMenuBar(this);
    menu->setObjectName(u"menu"_s);
    QAction *fg = menu->addAction(u"  Grava "_s);
    fg->setObjectName(u"fg"_s);
    QAction *sdf = menu->addAction(u"Novo  "_s);
    sdf->setObjectName(u"sdf"_s);
    QAction *ghg = menu->addAction(u"Exclui"_s);
    ghg->setObjectName(u"ghg"_s);
    QAction *jkj = menu->addAction(u"Imprime"_s);
    jkj->setObjectName(u"jkj"_s);
    QAction *nmn = menu->addAction(u"Volta"_s);
    nmn->setObjectName(u"nmn"_s);

    auto *top = new QHBoxLayout;
    top->addWidget(Picture1);
    top->addStretch(1);
    top->addWidget(Label36);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menu);
    layout->addLayout(top);
    layout->addWidget(SSTab1, 1);

    // Focus order: the receipt's fields, the buttons, then the number and the date.
    QWidget *order[] = { R2, R3, R5, R6, R7, R8, R9, R10, R11, R12, R13,
                         Command16, Command8, Command11, Command1, Command7, R1, R4 };
    // Links neighbours pairwise: 18 widgets need 17 calls, and i + 1 stops the loop before it
    // would read past the last one.
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    FieldBehaviour::install(this);
    for (QWidget *w : std::initializer_list<QWidget *> { R2, R3, R4, R5, R6, R7, R8, R9, R10, R11,
                                                         R12, R13 })
        FieldBehaviour::setNoSelectOnEntry(w);
    FieldBehaviour::setMoneyField(R9);
    offerRegisterNames(R2, RegisterKind::Client);
    FieldBehaviour::setAutoComplete(R13);
    // Lets through backspace (8), Enter (13) and the digits, and turns other keys into 0. Anything
    // else that still gets into the box is stripped by paddedNumber on the way out.
    FieldBehaviour::onKey(R1, [](int &key) {
        if (key != 8 && key != 13 && (key < '0' || key > '9'))
            key = 0;
    });
    FieldBehaviour::onEnter(R2, [] { restoreHourglass(); });
    FieldBehaviour::onExit(R1, [this] { R1->setText(paddedNumber(R1->text())); });
    FieldBehaviour::onDeparture(R1, [this] { guarded(this, [this] { leaveNumber(); }); });
    FieldBehaviour::onDeparture(R2, [this] { guarded(this, [this] { leavePayer(); }); });
    FieldBehaviour::onExit(R9, [this] { leaveAmount(); });

    // Each button shares its action with a menu entry, so both ways run the same code. "Mostrar"
    // has no menu entry and passes nullptr.
    connectCommand(this, Command16, fg, [this] { save(); });
    connectCommand(this, Command8, sdf, [this] { limpa(); });
    connectCommand(this, Command11, ghg, [this] { remove(); });
    connectCommand(this, Command1, jkj, [this] { print(); });
    connectCommand(this, Command2, nullptr, [this] { showList(); });
    connect(Command7, &QToolButton::clicked, this, &QDialog::reject);
    connect(nmn, &QAction::triggered, this, &QDialog::reject);
    connect(Grid1, &PagedGrid::rowActivated, this,
            [this](int row) { runCommand(this, [this, row] { pickListRow(row); }); });

    resize(760, 470);
    // Called only when all the widgets exist, since it writes into them. The number and the date
    // are then filled in already, so the focus goes to the payer.
    load();
    CenterForm(this);
    R2->setFocus();
}

// Each read of a file has its own guarded call, so that a failure in one, such as the employee
// list, does not keep the others from filling their fields.
void RECIBO::load()
{
    guarded(this, [this] { emptyList(); });
    guarded(this, [this] { R13->addItems(employeeNames()); });
    R4->setValue(today());
    R8->addItems(kStates);
    // Adding items to an empty combo box makes Qt select the first one. Index -1 undoes that here
    // and for R13; otherwise a new receipt would open with a state and a receiver nobody chose.
    R8->setCurrentIndex(-1);
    R13->setCurrentIndex(-1);
    guarded(this, [this] { R1->setText(nextReceiptNumber()); });
    // The office is read once, when the window opens. limpa and leaveNumber do not touch these
    // boxes, so the receipts saved from this window carry the office as it was at that moment.
    guarded(this, [this] {
        const HeadOfficeRecord office = HeadOfficeRecord::load();
        R15->setText(office.e1);
        R16->setText(office.e2);
        R18->setText(office.e3);
        R19->setText(office.e5 + u' ' + office.e6);
        R20->setText(office.e9);
    });
}

// Gives nullptr when no line edit has this name. That includes R2, R4, R8, R9, R11 and R13, which
// are other kinds of widget and are handled one by one in fieldText and setFieldText.
QLineEdit *RECIBO::field(const QString &column) const
{
    return findChild<QLineEdit *>(column);
}

// Must know the same special columns as setFieldText: a column handled in one and not in the other
// would be shown but not saved, or the reverse.
QString RECIBO::fieldText(const QString &column) const
{
    if (column == u"R2"_s)
        return R2->currentText();
    if (column == u"R4"_s)
        return R4->displayText();
    if (column == u"R8"_s)
        return R8->currentText();
    if (column == u"R9"_s)
        return R9->value();
    if (column == u"R11"_s)
        return R11->toPlainText();
    if (column == u"R13"_s)
        return R13->currentText();
    QLineEdit *edit = field(column);
    return edit ? edit->text() : QString();
}

void RECIBO::setFieldText(const QString &column, const QString &text)
{
    if (column == u"R2"_s)
        R2->setEditText(text);
    else if (column == u"R4"_s)
        R4->setValue(text);
    else if (column == u"R8"_s)
        R8->setEditText(text);
    else if (column == u"R9"_s)
        R9->setValue(text);
    else if (column == u"R11"_s)
        R11->setPlainText(text);
    else if (column == u"R13"_s)
        R13->setEditText(text);
    else if (QLineEdit *edit = field(column))
        edit->setText(text);
}

// The next number is fetched before anything is cleared, so if that read throws, the receipt on
// screen is still whole. The issuer boxes and the list of employees stay as load left them.
// Forgetting the row keeps a later deletion from reaching the receipt shown before.
void RECIBO::limpa()
{
    R1->setText(nextReceiptNumber());
    R2->setEditText(QString());
    R3->clear();
    R4->setValue(today());
    for (QLineEdit *e : { R5, R6, R7, R10, R12 })
        e->clear();
    R8->setEditText(QString());
    R9->setValue(QString());
    R11->clear();
    R13->setEditText(QString());
    m_loaded.forget();
    SSTab1->setCurrentIndex(0);
    R1->setFocus();
}

// Decides whether the window shows a stored receipt. A known number fills R2 to R13 and remembers
// its row; an unknown one only forgets the row and leaves what was typed, so a new receipt can be
// numbered after its fields are filled in. The number is padded here again because pickListRow
// calls this directly.
void RECIBO::leaveNumber()
{
    const QString number = paddedNumber(R1->text());
    R1->setText(number);
    if (number.isEmpty())
        return;
    // Stored, such a number would leave the next receipt without a number on every desk.
    if (codeStopsNumbering(number)) {
        Messages::info(this, numberingLimitMessage());
        R1->setFocus();
        return;
    }
    const std::optional<Receipt> stored = findReceipt(number);
    if (!stored) {
        m_loaded.forget();
        return;
    }
    for (int i = 2; i <= 13; ++i) {
        const QString column = u"R%1"_s.arg(i);
        setFieldText(column, stored->text.value(column));
    }
    m_loaded.remember(stored->rowId, stored->number);
}

// A name that matches no client is no error: the payer need not be registered, and the other
// fields keep what was typed. A match overwrites document, address, district, city and state, even
// where the client's own value is empty.
void RECIBO::leavePayer()
{
    const QString name = R2->currentText();
    if (name.isEmpty())
        return;
    const RegisterRepository clients(registerDescription(RegisterKind::Client));
    const std::optional<QString> code = clients.codeByName(name);
    if (!code)
        return;
    const std::optional<RegisterRecord> client = clients.find(*code);
    if (!client)
        return;
    R3->setText(client->value(u"C3"_s));
    R5->setText(client->value(u"C14"_s));
    R6->setText(client->value(u"C15"_s));
    R7->setText(client->value(u"C16"_s));
    R8->setEditText(client->value(u"C17"_s));
}

void RECIBO::leaveAmount()
{
    const QString typed = R9->value().trimmed();
    if (typed.isEmpty()) {
        R10->setText(u"(  )."_s);
        return;
    }
    const std::optional<Money> amount = Money::parse(typed);
    if (!amount)
        return; // the field itself says how an amount is typed
    // The amount is written back in its plain form and the words are made from that same text, so
    // figure and words agree.
    R9->setValue(amount->plain());
    R10->setText(u"( "_s + AmountInWords(amount->plain()) + u" )."_s);
}

void RECIBO::save()
{
    // Defaults come before the checks: an empty amount becomes "0" and an empty date becomes
    // today. The checks on these two further down therefore only refuse text that was typed but
    // cannot be read.
    if (R9->value().trimmed().isEmpty())
        R9->setValue(u"0"_s);
    if (digits::onlyDigits(R4->value()).isEmpty())
        R4->setValue(today());

    // Brings the receipt tab forward first, because saving is also possible from the list tab,
    // where the field in question would be hidden. It returns nothing, so "return refuse(...)"
    // reports the problem and leaves save in one statement; only the first problem found is shown.
    const auto refuse = [this](QWidget *where, const QString &text) {
        SSTab1->setCurrentIndex(0);
        Messages::info(this, text);
        where->setFocus();
    };
    if (R2->currentText().isEmpty())
        return refuse(R2, Messages::requiredText(u"Recebemos de"_s));
    if (R13->currentText().isEmpty())
        return refuse(R13, Messages::requiredText(u"Recebido por"_s));
    if (R11->toPlainText().isEmpty())
        return refuse(R11, Messages::requiredText(u"Referente"_s));
    if (R1->text().trimmed().isEmpty())
        return refuse(R1, Messages::requiredText(u"Número"_s));
    // Tested again although leaveNumber does so too: there the number stays in the box after the
    // message, and it could still be saved.
    if (codeStopsNumbering(R1->text()))
        return refuse(R1, numberingLimitMessage());
    // "05/03/2024" becomes "05032024" and passes. "5/3/2024" leaves only six digits and is refused
    // by the length, and "31/02/2024" has eight digits but is no calendar date.
    const QString dateDigits = digits::onlyDigits(R4->value());
    const QDate date = QDate::fromString(dateDigits, u"ddMMyyyy"_s);
    if (dateDigits.size() != 8 || !date.isValid())
        return refuse(R4, u"O campo [Data], não contém uma data válida."_s);
    // Parsed only as a test; what is stored is the text of the field, read through fieldText
    // below.
    const std::optional<Money> amount = Money::parse(R9->value());
    if (!amount)
        return refuse(R9, u"O campo [A importância de], não contém um valor válido."_s);

    Receipt receipt;
    receipt.number = R1->text().trimmed();
    for (const QString &column : Receipt::columns())
        receipt.text.insert(column, fieldText(column));
    // Replaces the field's display text by the checked date, so that R4 is stored in a single
    // form.
    receipt.text[u"R4"_s] = date.toString(u"dd/MM/yyyy"_s);
    // Saving only ever adds. A receipt called up by its number, or saved a moment ago, ends here
    // with NumberTaken and its stored row is not changed.
    if (insertReceipt(receipt) == ReceiptSave::NumberTaken) {
        Messages::info(this, u"Este recibo já foi incluido, [Verifique]."_s);
        return;
    }
    // insertReceipt has set rowId by now. Remembering it lets the receipt just saved be deleted
    // without being looked up again first.
    m_loaded.remember(receipt.rowId, receipt.number);
    Messages::info(this, u"Inclusão realizada com sucesso."_s);
}

void RECIBO::remove()
{
    if (R2->currentText().isEmpty()) {
        Messages::info(this, u"Realize a consulta, para depois apagar."_s);
        return;
    }
    if (!Messages::question(this, u"Deseja realmente apagar este recibo?"_s))
        return;
    setHourglass();
    // The list is emptied before the deletion, so that it cannot go on showing a receipt that is
    // gone; "Mostrar" fills it again.
    emptyList();
    // Only the receipt this window shows as stored: never whatever another desk has
    // since stored under its number.
    if (const qint64 row = m_loaded.rowFor(R1->text())) {
        // False means that the row was already gone, for instance deleted at another desk. The
        // fields are then left as they are, while a successful deletion clears them through limpa.
        const bool deleted = deleteReceipt(row);
        restoreHourglass();
        if (!deleted) {
            Messages::info(this, u"Recibo não localizado."_s);
            return;
        }
        Messages::info(this, u"Exclusão realizada com sucesso."_s);
        limpa();
        return;
    }
    restoreHourglass();
}

void RECIBO::print()
{
    const QString number = R1->text().trimmed();
    // The report reads the stored row, not the fields, so the number has to exist in the file. A
    // receipt not yet saved is refused, and changes typed over a stored one do not appear on
    // paper.
    if (R2->currentText().isEmpty() || number.isEmpty() || !findReceipt(number)) {
        Messages::info(this, u"Recibo não localizado."_s);
        return;
    }
    ReportControl report(this);
    report.setDataFile(u"RECI.Mdb"_s);
    report.selectEquals(u"CODIGO"_s, number);
    report.setReportFile(u"RECI.rpt"_s);
    report.setAskPrinter(true);
    report.print();
}

void RECIBO::emptyList()
{
    Grid1->pagedModel()->setQuery(noReceipts());
    // Column 4 is the row's ID, which the query carries but the reader has no use for. It is
    // hidden again after every setQuery, here and in showList.
    Grid1->setColumnHidden(4, true);
}

void RECIBO::showList()
{
    // Emptied first, so that if reading the receipts fails, the grid is left empty and not with
    // the rows of an earlier search.
    emptyList();
    Grid1->pagedModel()->setQuery(receiptList());
    Grid1->setColumnHidden(4, true);
}

void RECIBO::pickListRow(int row)
{
    const QString number = Grid1->pagedModel()->text(row, 0);
    if (number.isEmpty())
        return;
    SSTab1->setCurrentIndex(0);
    R1->setText(number);
    R1->setFocus();
    // Called directly, so that the receipt appears at once and not only when the focus next leaves
    // the number.
    leaveNumber();
}

QWidget *createRecibo(QWidget *parent)
{
    // The parent, when there is one, owns the window and deletes it, as Qt does with child
    // widgets; without a parent this falls to the caller.
    return new RECIBO(parent);
}

} // namespace velonix
