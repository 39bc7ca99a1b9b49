/*
 * Builds and runs the one window that serves both account ledgers, payable and receivable, with an
 * entry form on one tab and a searchable list on the other. The AccountLedger passed in supplies
 * what differs between them: captions, status words, messages and the cash operation. Picking a
 * row or stepping through codes writes CODIGO and then runs busca, which loads the entry through
 * AccountRecord. Loading records the row's identity in m_identity and its columns in m_loaded;
 * save and deleteEntry need both to tell the loaded entry from a new one, so code that replaces or
 * clears the entry has to keep them in step with the fields. Commands first commit the focused
 * field, and file work runs inside guarded.
 */
#include "accountregister.h"

#include "registernamebox.h"

#include "accountreport.h"
#include "cashentry.h"
#include "fieldbehaviour.h"
#include "guard.h"
#include "ledgerlists.h"
#include "ledgerwidgets.h"
#include "maskedbox.h"
#include "messages.h"
#include "numbering.h"
#include "pagedquery.h"
#include "registerfields.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QHeaderView>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velonix {

namespace {

    // vbColor takes blue, green and red from the high byte down: 0x0000FF is the red used further
    // on, so this value is cyan, not yellow.
    const QColor kStripe = vbColor(0xFFFF00);
    // Position of the code in the list's columns, counted from 0 as in m_columns ("Controle").
    // pick reads the code from here, so a change in the column order of the list queries has to be
    // made here too.
    constexpr int kCodeColumn = 5;
    const QString kSaved = u"Operação realizada."_s;
    const QString kRenumbered = u"O código %1 foi usado em outro computador enquanto este "
                                "registro era digitado.\nO registro foi gravado com o código %2."_s;

    QLineEdit *textBox(const QString &name, QWidget *parent)
    {
        auto *edit = new QLineEdit(parent);
        edit->setObjectName(name);
        return edit;
    }

    // Gives a money field its look only. The rules that run when the user leaves it are attached
    // in the constructor, for C12 and C16.
    MaskEdBox *moneyBox(const QString &name, QWidget *parent)
    {
        auto *box = new MaskEdBox(parent);
        box->setObjectName(name);
        box->setMaxLength(64);
        box->setFormat(u"#,##0.00"_s);
        box->setAlignment(Qt::AlignRight);
        return box;
    }

    // Null and zero stay apart: Null centavos give an empty cell, a stored 0 gives the text of a
    // zero amount. The formatter of the grid makes one exception, for the settled amounts.
    QString amountCell(const QVariant &cents)
    {
        return cents.isNull() ? QString() : Money::fromCents(cents.toLongLong()).format();
    }

    // An amount as stored by this window ("1234,50"); a text that is no amount as it is.
    QString canonicalAmount(const QString &text)
    {
        // Amounts that mean the same end up spelled the same: "1.234,50" and "1234,50" both come
        // out as "1234,50". Comparing the loaded columns with the fields as text depends on this.
        const std::optional<Money> m = Money::parse(text);
        return m ? m->plain() : text;
    }

    // The field of the settlement date stores nothing while it is empty.
    void showDate(MaskEdBox *box, const QString &iso)
    {
        if (iso.isEmpty())
            box->clearValue();
        else
            box->setValue(dayFirst(iso));
    }

} // namespace

// The order matters in places: the fields must exist before the tab order, the signals and the
// field rules refer to them, and the defaults are in place before the first list is read.
// AccountRecord keeps a reference to the ledger, not a copy, so the ledger has to outlive this
// window.
AccountRegister::AccountRegister(const AccountLedger &ledger, QWidget *parent)
    : QDialog(parent)
    , m_ledger(ledger)
    , m_record(ledger)
{
    setUpLedgerWindow(this, ledger.objectName, ledger.caption);

    SSTab2 = new QTabWidget(this);
    SSTab2->setObjectName(u"SSTab2"_s);

    // 01- Cadastro
    auto *entryPage = new QWidget(SSTab2);
    C1 = dateBox(u"C1"_s, entryPage);
    C2 = comboBox(u"C2"_s, false, entryPage);
    // These two words are the choices of status. save recognises a settled entry by comparing the
    // text with settledWord, and an index of -1 stands for no status chosen.
    C2->addItems({ ledger.openWord, ledger.settledWord });
    c3 = textBox(u"c3"_s, entryPage);
    C4 = comboBox(u"C4"_s, true, entryPage);
    Command7 = listEditorButton(u"Command7"_s, u"Tipos de conta"_s, entryPage);
    C5 = textBox(u"C5"_s, entryPage);
    C6 = comboBox(u"C6"_s, true, entryPage);
    Command3 = pictureButton(
        u"Command3"_s, u"Recarregar os nomes"_s, QStyle::SP_BrowserReload, entryPage, 16);
    Command3->setToolTip(u"Busca registro pelo campo ao lado."_s);
    C7 = comboBox(u"C7"_s, true, entryPage);
    Command2 = listEditorButton(u"Command2"_s, u"Grupos de conta"_s, entryPage);
    C8 = textBox(u"C8"_s, entryPage);
    C9 = textBox(u"C9"_s, entryPage);
    C10 = textBox(u"C10"_s, entryPage);
    C11 = textBox(u"C11"_s, entryPage);
    C12 = moneyBox(u"C12"_s, entryPage);
    {
        // The amount stands out in red until it has been visited.
        QPalette red = C12->palette();
        red.setColor(QPalette::Text, vbColor(0x0000FF));
        red.setColor(QPalette::Base, vbColor(0xC0C0FF));
        C12->setPalette(red);
    }
    C13 = dateBox(u"C13"_s, entryPage);
    C14 = new QPlainTextEdit(entryPage);
    C14->setObjectName(u"C14"_s);
    C14->setTabChangesFocus(true);
    C15 = dateBox(u"C15"_s, entryPage);
    CODIGO = textBox(u"CODIGO"_s, entryPage);
    // Digits only, but the pattern also accepts an empty box, which is how a new entry asks to be
    // numbered. A validator limits what is typed; setText, used by pick, step and save, goes past
    // it.
    CODIGO->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), CODIGO));
    C16 = moneyBox(u"C16"_s, entryPage);

    auto *fields = new QGridLayout;
    int row = 0;
    auto label = [entryPage](const QString &text) { return new QLabel(text, entryPage); };
    auto withButton = [](QWidget *field, QWidget *button) {
        auto *box = new QHBoxLayout;
        box->addWidget(field, 1);
        box->addWidget(button);
        return box;
    };
    fields->addWidget(label(u"DATA DO LANÇAMENTO.............."_s), row, 0);
    fields->addWidget(C1, row, 1);
    fields->addWidget(label(u"STATUS..................."_s), row, 2);
    fields->addWidget(C2, row, 3);
    ++row;
    fields->addWidget(label(u"NÚMERO DO DOC........................"_s), row, 0);
    fields->addWidget(c3, row, 1);
    fields->addWidget(label(u"TIPO.........."_s), row, 2);
    fields->addLayout(withButton(C4, Command7), row, 3);
    ++row;
    fields->addWidget(label(u"DESCRITIVO DA CONTA.............."_s), row, 0);
    fields->addWidget(C5, row, 1, 1, 3);
    ++row;
    fields->addWidget(label(ledger.partyLabel), row, 0);
    fields->addLayout(withButton(C6, Command3), row, 1, 1, 3);
    ++row;
    fields->addWidget(label(u"GRUPO DA CONTA......................"_s), row, 0);
    fields->addLayout(withButton(C7, Command2), row, 1, 1, 3);
    ++row;
    fields->addWidget(label(u"AGÊNCIA......................................."_s), row, 0);
    fields->addWidget(C8, row, 1);
    auto *bank = new QHBoxLayout;
    bank->addWidget(label(u"CONTA..."_s));
    bank->addWidget(C9, 1);
    bank->addWidget(label(u"NR.CHEQUE....."_s));
    bank->addWidget(C10, 1);
    fields->addLayout(bank, row, 2, 1, 2);
    ++row;
    fields->addWidget(label(u"CHEQUE DE TERCEIRO.............."_s), row, 0);
    fields->addWidget(C11, row, 1, 1, 3);
    ++row;
    fields->addWidget(label(u"VALOR DA CONTA........................"_s), row, 0);
    fields->addWidget(C12, row, 1);
    fields->addWidget(label(u"DATA DE VENCIMENTO.........."_s), row, 2);
    fields->addWidget(C13, row, 3);
    ++row;
    fields->addWidget(label(u"OBSERVAÇÕES............................."_s), row, 0, Qt::AlignTop);
    fields->addWidget(C14, row, 1, 1, 3);
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 1);
    auto *entryFrame = new QGroupBox(entryPage);
    entryFrame->setLayout(fields);

    auto *settlement = new QGridLayout;
    settlement->addWidget(label(ledger.settlementDateLabel), 0, 0);
    settlement->addWidget(C15, 0, 1);
    settlement->addWidget(label(u"CÓDIGO..."_s), 0, 2);
    settlement->addWidget(CODIGO, 0, 3);
    settlement->addWidget(label(ledger.settledAmountLabel), 0, 4);
    settlement->addWidget(C16, 0, 5);
    auto *settlementFrame = new QGroupBox(entryPage);
    settlementFrame->setLayout(settlement);
    auto *entryLayout = new QVBoxLayout(entryPage);
    entryLayout->addWidget(entryFrame);
    auto *Label11 = label(ledger.settlementHeading);
    Label11->setObjectName(u"Label11"_s);
    entryLayout->addWidget(Label11);
    entryLayout->addWidget(settlementFrame);
    entryLayout->addStretch(1);

    // 02 - Pesquisa
    auto *searchPage = new QWidget(SSTab2);
    Option1 = new QRadioButton(ledger.openOption, searchPage);
    Option1->setObjectName(u"Option1"_s);
    Option1->setChecked(true);
    Option2 = new QRadioButton(ledger.settledOption, searchPage);
    Option2->setObjectName(u"Option2"_s);
    k1 = dateBox(u"k1"_s, searchPage);
    k2 = dateBox(u"k2"_s, searchPage);
    const QString searchTip = u"Busca registro pelo campo ao lado."_s;
    Command17 = pictureButton(
        u"Command17"_s, u"Busca por período"_s, QStyle::SP_FileDialogContentsView, searchPage, 16);
    Command17->setToolTip(searchTip);
    K3 = comboBox(u"K3"_s, true, searchPage);
    Command1 = pictureButton(
        u"Command1"_s, u"Busca por nome"_s, QStyle::SP_FileDialogContentsView, searchPage, 16);
    Command1->setToolTip(searchTip);
    K4 = comboBox(u"K4"_s, true, searchPage);
    Command13 = pictureButton(
        u"Command13"_s, u"Busca por grupo"_s, QStyle::SP_FileDialogContentsView, searchPage, 16);
    Command13->setToolTip(searchTip);
    Grid1 = new PagedGrid(searchPage);
    Grid1->setObjectName(u"Grid1"_s);
    Grid1->setAccessibleName(u"Contas listadas"_s);
    // No fixed column; and a list of a million rows has no row header to size as it is
    // counted.
    Grid1->verticalHeader()->hide();
    // The order is that of the columns of a list query. The formatter, the right alignment and
    // kCodeColumn all address columns by these positions, so they change together.
    m_columns = {
        { u"Vencimento"_s, 14 },
        { u" Valor"_s, 22, true },
        { u"  "_s + ledger.partyHeading, ledger.partyHeadingWidth },
        { u" Descritivo"_s, 57 },
        { u" Valor Baixa"_s, ledger.settledHeadingWidth, true },
        { u" Controle"_s, 11 },
        { u" Grupo"_s, 31 },
    };
    {
        QStringList captions;
        for (const GridColumn &c : std::as_const(m_columns))
            captions << c.caption;
        // One more heading, without text, for the row identity that follows the seven visible
        // columns. It is column 7, which showList hides.
        captions << QString();
        Grid1->pagedModel()->setHeaders(captions);
        // Cells arrive as the file stores them and are turned into display text here: column 0 is
        // an ISO date, columns 1 and 4 are centavos, and the others are shown as they are.
        Grid1->pagedModel()->setFormatter([this](int column, const QVariant &v) {
            if (column == 0)
                return dayFirst(v.toString());
            if (column == 1)
                return amountCell(v);
            // Once a report has set m_zeroSettled, a Null settled amount reads "0" instead of an
            // empty cell. The flag is looked at on each call, so a repaint is enough to switch the
            // list over.
            if (column == 4)
                return v.isNull() && m_zeroSettled ? u"0"_s : amountCell(v);
            return v.toString();
        });
    }
    Grid1->pagedModel()->setRightAligned({ 1, 4 });
    t1 = amountLabel(u"t1"_s, searchPage);
    {
        QPalette red = t1->palette();
        red.setColor(QPalette::WindowText, vbColor(0x0000FF));
        t1->setPalette(red);
        QFont bold = t1->font();
        bold.setBold(true);
        t1->setFont(bold);
    }

    auto *searchLayout = new QGridLayout;
    searchLayout->addWidget(new QLabel(u"PESQUISAR:"_s, searchPage), 0, 0);
    searchLayout->addWidget(Option1, 1, 0);
    searchLayout->addWidget(Option2, 2, 0);
    searchLayout->addWidget(new QLabel(u"DT.INICIO:"_s, searchPage), 0, 1);
    searchLayout->addWidget(k1, 1, 1);
    searchLayout->addWidget(new QLabel(u"DT.FINAL:"_s, searchPage), 0, 2);
    searchLayout->addWidget(k2, 1, 2);
    searchLayout->addWidget(Command17, 1, 3);
    searchLayout->addWidget(new QLabel(u"BUSCA POR NOME:"_s, searchPage), 0, 4);
    searchLayout->addWidget(K3, 1, 4);
    searchLayout->addWidget(Command1, 1, 5);
    searchLayout->addWidget(new QLabel(u"BUSCA POR GRUPO:"_s, searchPage), 0, 6);
    searchLayout->addWidget(K4, 1, 6);
    searchLayout->addWidget(Command13, 1, 7);
    searchLayout->setColumnStretch(4, 2);
    searchLayout->setColumnStretch(6, 1);
    auto *totalRow = new QHBoxLayout;
    totalRow->addStretch(1);
    totalRow->addWidget(t1);
    auto *searchPageLayout = new QVBoxLayout(searchPage);
    searchPageLayout->addLayout(searchLayout);
    searchPageLayout->addWidget(Grid1, 1);
    searchPageLayout->addLayout(totalRow);

    SSTab2->addTab(entryPage, u"01- Cadastro"_s);
    SSTab2->addTab(searchPage, u"02 - Pesquisa"_s);
    SSTab2->setCurrentIndex(0);

    // The button strip and the menu.
    Command16 = pictureButton(u"Command16"_s, u"Gravar"_s, QStyle::SP_DialogSaveButton, this);
    Command18 = pictureButton(u"Command18"_s, u"Novo"_s, QStyle::SP_FileIcon, this);
    Command19 = pictureButton(u"Command19"_s, u"Excluir"_s, QStyle::SP_TrashIcon, this);
    Command14 = pictureButton(u"Command14"_s, u"Relatório"_s, QStyle::SP_FileDialogListView, this);
    Command15 = pictureButton(u"Command15"_s, u"Fechar"_s, QStyle::SP_DialogCloseButton, this);
    Command21 = pictureButton(u"Command21"_s, u"Primeiro"_s, QStyle::SP_MediaSkipBackward, this);
    Command22 = pictureButton(u"Command22"_s, u"Anterior"_s, QStyle::SP_MediaSeekBackward, this);
    nr = new QLabel(this);
    nr->setObjectName(u"nr"_s);
    nr->setAccessibleName(u"Número de lançamentos"_s);
    nr->setAlignment(Qt::AlignCenter);
    nr->setMinimumWidth(70);
    nr->setFrameShape(QFrame::Box);
    nr->setAutoFillBackground(true);
    {
        QPalette p = nr->palette();
        p.setColor(QPalette::Window, Qt::white);
        p.setColor(QPalette::WindowText, vbColor(0x0000FF));
        nr->setPalette(p);
    }
    Command23 = pictureButton(u"Command23"_s, u"Próximo"_s, QStyle::SP_MediaSeekForward, this);
    Command20 = pictureButton(u"Command20"_s, u"Último"_s, QStyle::SP_MediaSkipForward, this);
    Label36 = titleLabel(u"Label36"_s, ledger.caption, this);
    auto *menu = new QMenuBar(this);
    menu->setObjectName(u"menu"_s);
    asd = menuItem(menu, u"asd"_s, u"  Grava "_s);
    sss = menuItem(menu, u"sss"_s, u"Novo  "_s);
    df = menuItem(menu, u"df"_s, u"Exclui"_s);
    ffd = menuItem(menu, u"ffd"_s, u"Relatório"_s);
    gfgf = menuItem(menu, u"gfgf"_s, u"Volta"_s);

    auto *strip = new QHBoxLayout;
    for (QWidget *w : { static_cast<QWidget *>(Command16), static_cast<QWidget *>(Command18),
             static_cast<QWidget *>(Command19), static_cast<QWidget *>(Command14),
             static_cast<QWidget *>(Command15) })
        strip->addWidget(w);
    strip->addSpacing(24);
    for (QWidget *w : { static_cast<QWidget *>(Command21), static_cast<QWidget *>(Command22),
             static_cast<QWidget *>(nr), static_cast<QWidget *>(Command23),
             static_cast<QWidget *>(Command20) })
        strip->addWidget(w);
    strip->addStretch(1);
    strip->addWidget(Label36);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menu);
    layout->addLayout(strip);
    layout->addWidget(SSTab2, 1);

    QWidget *order[]
        = { C1, C2, c3, C4, C5, C6, C7, C8, C9, C10, C11, C12, C13, C14, C15, C16, CODIGO };
    // Links each field to the one after it, 17 fields giving 16 links. The bound i + 1 stops at
    // the pair C16 and CODIGO, so order[i + 1] never runs past the end.
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    // Takes the focus by a click but not by Tab, so the button does not come between the fields
    // for someone typing an entry.
    Command3->setFocusPolicy(Qt::ClickFocus);

    connect(Command16, &QToolButton::clicked, this, &AccountRegister::save);
    connect(asd, &QAction::triggered, this, &AccountRegister::save);
    connect(Command18, &QToolButton::clicked, this, &AccountRegister::newEntry);
    connect(sss, &QAction::triggered, this, &AccountRegister::newEntry);
    connect(Command19, &QToolButton::clicked, this, &AccountRegister::deleteEntry);
    connect(df, &QAction::triggered, this, &AccountRegister::deleteEntry);
    connect(Command14, &QToolButton::clicked, this, &AccountRegister::printList);
    connect(ffd, &QAction::triggered, this, &AccountRegister::printList);
    connect(Command15, &QToolButton::clicked, this, &QDialog::close);
    connect(gfgf, &QAction::triggered, this, &QDialog::close);
    connect(Command21, &QToolButton::clicked, this, &AccountRegister::first);
    connect(Command22, &QToolButton::clicked, this, &AccountRegister::previous);
    connect(Command23, &QToolButton::clicked, this, &AccountRegister::next);
    connect(Command20, &QToolButton::clicked, this, &AccountRegister::last);
    connect(Command3, &QToolButton::clicked, this, &AccountRegister::reloadNames);
    // The editor runs modally, and the unique_ptr deletes it as soon as exec returns. With only
    // its parent to delete it, one dialog would stay behind for each click until the register is
    // destroyed.
    connect(Command7, &QToolButton::clicked, this, [this] {
        std::unique_ptr<QDialog> editor(createCadtipo(this));
        editor->exec();
    });
    connect(Command2, &QToolButton::clicked, this, [this] {
        std::unique_ptr<QDialog> editor(createCadcontas(this));
        editor->exec();
    });
    connect(Command17, &QToolButton::clicked, this, [this] { search(AccountSearch::Period); });
    connect(Command1, &QToolButton::clicked, this, [this] { search(AccountSearch::Name); });
    connect(Command13, &QToolButton::clicked, this, [this] { search(AccountSearch::Group); });
    connect(Grid1, &PagedGrid::rowActivated, this, &AccountRegister::pick);
    // The model reports a failed read by signal, apart from the guarded calls that set the query,
    // so the message needs its own connection.
    connect(Grid1->pagedModel(), &PagedModel::readFailed, this,
        [this](const QString &message) { Messages::error(this, message); });

    FieldBehaviour::install(this);
    FieldBehaviour::setNoSelectOnEntry(C2);
    for (QComboBox *combo : { C4, C6, C7 })
        FieldBehaviour::setAutoComplete(combo);
    FieldBehaviour::setMoneyField(C12);
    FieldBehaviour::setMoneyField(C16);
    // The menu set the hourglass before opening the window: the first field takes it back.
    FieldBehaviour::onEnter(C1, [] { restoreHourglass(); });
    // The handlers run long after this loop, so each captures its own copy of the pointer; a
    // reference to the loop variable would dangle.
    for (MaskEdBox *box : { C1, C13, k1, k2 })
        FieldBehaviour::onExit(
            box, [box] { box->setValue(dateOnExit(box->value(), FieldKind::DateToday)); });
    // The settlement date has a rule of its own because it may stay empty: an open entry has none,
    // and save tests for an empty C15 when the status is settled.
    FieldBehaviour::onExit(
        C15, [this] { C15->setValue(dateOnExit(C15->value(), FieldKind::DateCleared)); });
    for (MaskEdBox *box : { C12, C16 })
        FieldBehaviour::onExit(box, [box] { box->setValue(moneyOnExit(box->value())); });
    // Leaving the code box looks the code up. The lookup replaces the fields only when an entry is
    // found, so a new code can be typed over a filled form.
    FieldBehaviour::onDeparture(CODIGO, [this] { busca(); });
    // Both name boxes offer the names of the register that begin with what is typed,
    // read at each key: no window reads a register of a million names whole. Only C6
    // completes them; the search looks for the name as typed.
    offerRegisterNames(C6, m_ledger.names);
    offerRegisterNames(K3, m_ledger.names, 40, false);
    // The code box is the last field: Enter and Tab go round to the first.
    CODIGO->installEventFilter(this);
    // Enter is handled here and a plain Tab in eventFilter; both lead to C1. Moving the focus also
    // leaves CODIGO, which sets off the lookup above.
    FieldBehaviour::onKey(CODIGO, [this](int &key) {
        if (key == 13) {
            key = 0;
            C1->setFocus();
        }
    });

    const QDate today = QDate::currentDate();
    for (MaskEdBox *box : { k1, k2, C1, C13 })
        setDay(box, today);
    C16->setValue(Money().format());
    C12->setValue(Money().format());
    // Adding items to an empty combo box selects the first one, which would give each new entry
    // the open status unasked. With -1 the user has to choose, and save refuses the entry until
    // then.
    C2->setCurrentIndex(-1);
    for (QComboBox *combo : { C4, C6, C7, K3, K4 })
        combo->setEditText(QString());

    resize(1100, 660);
    CenterForm(this);

    // The list at opening has no stripes: an invalid QColor goes in here, and search puts kStripe
    // in its place. This block and the two after it are guarded separately, so a failure in one
    // does not keep the others from running.
    guarded(this, [&] {
        PagedQuery q = m_record.openOn(today.toString(Qt::ISODate));
        Grid1->pagedModel()->setStripeColour(QColor());
        showList(q);
        showCount();
    });
    guarded(this, [this] {
        C4->addItems(listNames(accountTypeList()));
        // Filling the empty box selected its first item and put its name in the edit line; this
        // empties the line again. C7 and K4 below need the same.
        C4->setEditText(QString());
    });
    guarded(this, [this] {
        const QStringList groups = listNames(accountGroupList());
        C7->addItems(groups);
        K4->addItems(groups);
        C7->setEditText(QString());
        K4->setEditText(QString());
    });
    C1->setFocus();
}

// Catches a plain Tab in CODIGO, whose next widget would otherwise lie outside the entry fields.
// Returning true ends the event there, so the dialog does not move the focus a second time.
// Shift+Tab arrives with another key or a modifier and still goes back as usual.
bool AccountRegister::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == CODIGO && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier) {
            C1->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void AccountRegister::reloadNames()
{
    // A field that refuses its text (a money field holding no amount) stops the command.
    if (!FieldBehaviour::commitFocusedField(this))
        return;
    // The lists are read as the user types; reloading starts both boxes anew.
    for (QComboBox *names : { C6, K3 }) {
        names->clear();
        names->setEditText(QString());
    }
}

// Counts the whole ledger, open and settled, not the rows listed. It reads the file, so callers
// put it inside guarded.
void AccountRegister::showCount() { nr->setText(QString::number(m_record.count())); }

// Shows a list and its total together. The total is read first: if that read throws, the grid and
// t1 both still show the previous list, not the rows of one query beside the sum of another. Call
// it inside guarded.
void AccountRegister::showList(const PagedQuery &query)
{
    const Money total = m_record.total(query);
    Grid1->pagedModel()->setQuery(query);
    // Column 7 is the row identity, which the query returns but the user has no use for.
    Grid1->hideColumn(7);
    for (int c = 0; c < m_columns.size(); ++c)
        Grid1->setColumnWidth(c, columnWidth(Grid1->fontMetrics(), m_columns[c]));
    t1->setText(total.format());
}

// Collects the fields in the form the file stores: ISO dates, amounts without thousands
// separators, plain text for the rest. save hands this to the record and afterwards keeps it as
// m_loaded, so the result must be spelled the same way as what showEntry puts there.
FieldValues AccountRegister::fieldValues() const
{
    FieldValues v;
    v.insert(u"c1"_s, isoDayOf(C1));
    // Without a selection the status is stored as empty text. save refuses that case before it
    // gets here.
    v.insert(u"c2"_s, C2->currentIndex() < 0 ? QString() : C2->currentText());
    v.insert(u"c3"_s, c3->text());
    v.insert(u"c4"_s, C4->currentText());
    v.insert(u"c5"_s, C5->text());
    v.insert(u"c6"_s, C6->currentText());
    v.insert(u"c7"_s, C7->currentText());
    v.insert(u"c8"_s, C8->text());
    v.insert(u"c9"_s, C9->text());
    v.insert(u"c10"_s, C10->text());
    v.insert(u"c11"_s, C11->text());
    v.insert(u"c12"_s, canonicalAmount(C12->value()));
    v.insert(u"c13"_s, isoDayOf(C13));
    v.insert(u"c14"_s, C14->toPlainText());
    v.insert(u"c15"_s, isoDayOf(C15));
    v.insert(u"c16"_s, canonicalAmount(C16->value()));
    // A null QString and an empty one compare as equal, yet a database can take the null one as
    // Null. After this loop the map holds empty text instead, one form for every empty field.
    for (auto it = v.begin(); it != v.end(); ++it) {
        if (it.value().isNull())
            it.value() = u""_s;
    }
    return v;
}

// Fills the fields from a stored entry and makes it the loaded one. CODIGO is left alone, as busca
// has just read the code from it. The identity and m_loaded are set here together; one without the
// other would make save compare the fields with the wrong row.
void AccountRegister::showEntry(const AccountEntry &e)
{
    const FieldValues &c = e.columns;
    setDay(C1, QDate::fromString(c.value(u"c1"_s), Qt::ISODate));
    // A stored entry date that is not a valid ISO date is shown as the text it is, so the user
    // sees what the file holds.
    if (!QDate::fromString(c.value(u"c1"_s), Qt::ISODate).isValid())
        C1->setValue(c.value(u"c1"_s));
    // findText gives -1 for a stored status that is neither of the two words. The box then shows
    // no status, and the entry cannot be saved until one is chosen.
    C2->setCurrentIndex(C2->findText(c.value(u"c2"_s)));
    c3->setText(c.value(u"c3"_s));
    C4->setEditText(c.value(u"c4"_s));
    C5->setText(c.value(u"c5"_s));
    C6->setEditText(c.value(u"c6"_s));
    C7->setEditText(c.value(u"c7"_s));
    C8->setText(c.value(u"c8"_s));
    C9->setText(c.value(u"c9"_s));
    C10->setText(c.value(u"c10"_s));
    C11->setText(c.value(u"c11"_s));
    C12->setValue(c.value(u"c12"_s));
    showDate(C13, c.value(u"c13"_s));
    C14->setPlainText(c.value(u"c14"_s));
    showDate(C15, c.value(u"c15"_s));
    C16->setValue(c.value(u"c16"_s));
    // From here on CODIGO together with this identity decides whether save updates the row and
    // whether deleteEntry may remove it.
    m_identity.remember(e.id, e.code);
    // Loaded as the fields will give it back, so that an amount stored in another form
    // ("0", "1.234,50") is no change of its own.
    m_loaded = c;
    for (const QString &amount : { u"c12"_s, u"c16"_s })
        m_loaded.insert(amount, canonicalAmount(c.value(amount)));
}

// Returns true when the caller has to stop. A code that would bring numbering to a halt is refused
// as a new code, but the code of the loaded entry passes even then, so that an entry already
// stored under such a code can still be edited.
bool AccountRegister::refuseStoppingCode()
{
    const QString code = CODIGO->text();
    if (m_identity.shows(code) || !codeStopsNumbering(code))
        return false;
    Messages::info(this, numberingLimitMessage());
    // Left by Tab or Enter, the focus is still on its way to the next field: back once
    // that move is over.
    QTimer::singleShot(0, CODIGO, [this] {
        // CODIGO lies on the first tab and can take the focus only while that tab is shown.
        SSTab2->setCurrentIndex(0);
        CODIGO->setFocus();
    });
    return true;
}

// Looks up the code in CODIGO and loads its entry. An empty box does nothing. The check of a typed
// code relies on QLineEdit clearing its modified flag in setText: pick, step and save write the
// box that way, so their codes are not questioned, while a keystroke sets the flag.
void AccountRegister::busca()
{
    const QString code = CODIGO->text();
    if (code.isEmpty())
        return;
    // Only a code typed by hand: a stored one (a pick, a step) is shown as it is.
    if (CODIGO->isModified() && refuseStoppingCode())
        return;
    guarded(this, [&] {
        if (const std::optional<AccountEntry> e = m_record.find(code)) {
            showEntry(*e);
        } else {
            // The fields stay as they are, but they no longer stand for a stored entry.
            m_identity.forget();
            // Goes with forgetting the identity: the next save stores a new entry, with no old
            // columns to compare, and deleteEntry finds no row to remove.
            m_loaded.clear();
        }
    });
}

// Prepares the form for a new entry; deleteEntry ends here as well. With CODIGO empty and the
// identity forgotten, the next save passes an empty code and row identity 0, and the record
// numbers the entry.
void AccountRegister::newEntry()
{
    if (!FieldBehaviour::commitFocusedField(this))
        return;
    // Emptied before the focus moves to C1 at the end: if the focus is in CODIGO, leaving it runs
    // busca, which returns at once for an empty code and does not load the old entry again.
    CODIGO->clear();
    const QDate today = QDate::currentDate();
    setDay(C1, today);
    for (QLineEdit *edit : { c3, C5, C8, C9, C10, C11 })
        edit->clear();
    for (QComboBox *combo : { C4, C6, C7 })
        combo->setEditText(QString());
    C12->setValue(Money().format());
    setDay(C13, today);
    C14->clear();
    C15->clearValue();
    C16->setValue(Money().format());
    m_identity.forget();
    m_loaded.clear();
    // Another desk may have added or removed entries meanwhile, and after a deletion the number is
    // out of date in any case.
    guarded(this, [this] { showCount(); });
    C1->setFocus();
}

// Checks the fields, stores them in one call to the record, takes over the code and row the record
// reports, and then offers to post a settled entry to the cash book. Each failed check shows its
// message, brings the first tab forward and puts the focus on the field at fault, with nothing
// stored.
void AccountRegister::save()
{
    // Before the field's own rule, which would say the same again.
    if (refuseStoppingCode())
        return;
    // A command can run while the field being typed in still has the focus, so its exit rule has
    // not been applied. Committing it first means the checks below read the final value.
    if (!FieldBehaviour::commitFocusedField(this))
        return;
    auto fail = [this](QWidget *field, const QString &text) {
        Messages::info(this, text);
        SSTab2->setCurrentIndex(0);
        field->setFocus();
    };
    // Compared with the ledger's own word, as payable and receivable may word it differently.
    // Without a selection the entry does not count as settled here, and the status check further
    // down refuses it.
    const bool settled = C2->currentIndex() >= 0 && C2->currentText() == m_ledger.settledWord;
    const std::optional<Money> settledAmount = Money::parse(C16->value());
    if (settled && C15->value().isEmpty())
        return fail(C15, m_ledger.missingDateText);
    // The open word skips the check of a settled amount: an open entry that another tool
    // stored without one saves as it is. A text that is no amount is refused all the same.
    const bool noSettledAmount = C16->value().trimmed().isEmpty();
    // A settled entry needs an amount that can be read and is not zero. An open one may have an
    // empty box or "0,00" and is stopped only by text such as "abc". The test for a missing value
    // comes before the dereference, so *settledAmount is read only when there is one.
    if (settled ? !settledAmount || *settledAmount == Money() : !settledAmount && !noSettledAmount)
        return fail(C16, m_ledger.missingAmountText);
    if (C5->text().isEmpty())
        return fail(C5, Messages::requiredText(u"Descritivo"_s));
    if (C2->currentIndex() < 0)
        return fail(C2, Messages::requiredText(u"Status"_s));
    const std::optional<Money> amount = Money::parse(C12->value());
    if (!amount || *amount == Money())
        return fail(C12, Messages::requiredText(u"Valor"_s));

    // One snapshot serves three uses: what is stored, what becomes m_loaded and what goes to the
    // cash book. The three agree even though CODIGO is rewritten in between.
    const FieldValues now = fieldValues();
    // A code typed over the loaded entry's names another entry, or none: the fields are
    // stored under it as a new entry, never into the entry loaded.
    const qint64 ownId = m_identity.rowFor(CODIGO->text());
    // A new entry starts from an empty map, so that the columns of the entry shown before are not
    // taken for its earlier state.
    const FieldValues loaded = ownId != 0 ? m_loaded : FieldValues();
    AccountSaveOutcome outcome;
    // On failure the identity and m_loaded stay as they were, so saving again makes the same
    // comparison as this attempt.
    if (!guarded(this, [&] { outcome = m_record.save(CODIGO->text(), ownId, loaded, now); }))
        return;
    // Kept before the box is overwritten, because the message about a renumbered entry names both
    // codes.
    const QString asked = CODIGO->text();
    CODIGO->setText(outcome.code);
    // What this window now holds of the row: an emptied settlement date left the stored one.
    const QString keptDate = loaded.value(u"c15"_s);
    // The window now holds this row, new or not. Another save with the same code updates it
    // instead of adding a second entry.
    m_identity.remember(outcome.id, outcome.code);
    m_loaded = now;
    // With the date emptied, an entry saved under its own code still has the earlier date in the
    // file, so m_loaded goes back to it. A renumbered entry is a new row without that earlier date
    // and keeps the empty value from now. For a new entry keptDate is empty, so the line changes
    // nothing.
    if (now.value(u"c15"_s).isEmpty() && outcome.result == AccountSaveOutcome::Saved)
        m_loaded.insert(u"c15"_s, keptDate);
    if (outcome.result == AccountSaveOutcome::Renumbered)
        Messages::info(this, kRenumbered.arg(asked, outcome.code));

    // The entry is stored and its file closed before the question: no lock is held while
    // the user answers. Each Yes posts once more.
    if (settled && Messages::question(this, m_ledger.cashQuestion)) {
        // The cash entry carries today's date, not the settlement date, and the settled amount,
        // not the amount of the account. Dereferencing is valid because a settled entry without a
        // readable amount was refused above.
        const CashEntryValues cash { QDate::currentDate().toString(Qt::ISODate),
            m_ledger.cashOperation, now.value(u"c3"_s), now.value(u"c4"_s), *settledAmount,
            now.value(u"c5"_s), now.value(u"c7"_s) };
        // If posting fails, the account entry remains stored; only the closing message is left
        // out.
        if (!guarded(this, [&] { PostCashEntry(cash); }))
            return;
    }
    Messages::info(this, kSaved);
}

// Asks first, then removes the loaded row, if any, and clears the form. When rowFor gives 0,
// because no entry is loaded or the code has been typed over, no row is touched.
void AccountRegister::deleteEntry()
{
    if (!FieldBehaviour::commitFocusedField(this))
        return;
    if (!Messages::question(this, u"Confirma exclusão?"_s))
        return;
    // Only the entry loaded, by its row identity, and only while CODIGO still shows its
    // code: never another desk's entry that has taken the code since, nor the entry
    // shown before a code that no entry has.
    if (const qint64 id = m_identity.rowFor(CODIGO->text())) {
        guarded(this, [&] {
            if (!m_record.remove(id))
                Messages::info(this, u"O lançamento não existe mais: nada foi excluído."_s);
        });
    }
    // Runs whether or not a row was removed, and also brings the count in nr up to date.
    newEntry();
}

// Builds one AccountSearch for all three buttons. The status and the period are filled in for
// every kind, so a name or group search also carries the dates in k1 and k2. The text comes from
// K3 for a name and from K4 otherwise; a period search has no use for it.
void AccountRegister::search(AccountSearch::Kind kind)
{
    if (!FieldBehaviour::commitFocusedField(this))
        return;
    AccountSearch s;
    s.kind = kind;
    s.status = Option1->isChecked() ? m_ledger.openWord : m_ledger.settledWord;
    s.first = isoDayOf(k1);
    s.last = isoDayOf(k2);
    s.text = kind == AccountSearch::Name ? K3->currentText() : K4->currentText();
    guarded(this, [&] {
        // The stripes mark a list the user asked for; the one shown at opening has none.
        Grid1->pagedModel()->setStripeColour(kStripe);
        showList(m_record.search(s));
    });
}

// Opens the entry of an activated row on the first tab. The row is checked against the model's
// current total, since it may point outside the list. Only the code is taken from the grid; busca
// reads the entry afresh, so the form shows what the file holds now, not what it held when the
// list was read.
void AccountRegister::pick(int row)
{
    PagedModel *model = Grid1->pagedModel();
    if (row < 0 || row >= model->totalRows())
        return;
    CODIGO->setText(model->text(row, kCodeColumn));
    SSTab2->setCurrentIndex(0);
    busca();
    C1->setFocus();
}

// Common end of the four stepping commands. An empty optional means there is nowhere to go, and
// the entry shown stays as it is. Otherwise the code goes through CODIGO and busca, the same path
// as a pick.
void AccountRegister::step(const std::optional<QString> &code)
{
    if (!code)
        return;
    CODIGO->setText(*code);
    busca();
}

// Needs no current code, unlike previous and next, so it also works on an empty form.
void AccountRegister::first()
{
    if (!FieldBehaviour::commitFocusedField(this))
        return;
    guarded(this, [this] { step(m_record.firstCode()); });
}

void AccountRegister::last()
{
    if (!FieldBehaviour::commitFocusedField(this))
        return;
    guarded(this, [this] { step(m_record.lastCode()); });
}

void AccountRegister::previous()
{
    if (!FieldBehaviour::commitFocusedField(this))
        return;
    if (CODIGO->text().isEmpty())
        return;
    // The starting point is the code shown in CODIGO, not the row loaded. If that code names no
    // entry, the record returns nothing and step leaves the form alone.
    guarded(this, [this] { step(m_record.previousCode(CODIGO->text())); });
}

void AccountRegister::next()
{
    if (!FieldBehaviour::commitFocusedField(this))
        return;
    // A new entry without a code has no place in the numeric order, so there is no neighbour to
    // ask for.
    if (CODIGO->text().isEmpty())
        return;
    guarded(this, [this] { step(m_record.nextCode(CODIGO->text())); });
}

// Prints the list the grid holds, without searching again: the rows come from the model's query,
// while the period in the heading is read from k1 and k2 as they stand at this moment.
void AccountRegister::printList()
{
    if (!FieldBehaviour::commitFocusedField(this))
        return;
    guarded(this, [this] {
        const RecordSet rows = listedRows(*Grid1->pagedModel());
        if (m_ledger.zeroEmptySettled) {
            // For a ledger with this setting, printing also changes the screen: empty settled
            // amounts read "0" from now on, in later lists too, as nothing here sets the flag
            // back. The formatter only applies it when cells are drawn, hence the repaint.
            m_zeroSettled = true;
            Grid1->viewport()->update();
        }
        accountsReport(this, m_ledger, rows, dayFirst(isoDayOf(k1)), dayFirst(isoDayOf(k2)))
            .print();
    });
}

// The two functions below differ only in the ledger they pass on. The window and its record keep
// working with that ledger, so accountLedger has to return one that lasts, not a temporary.
QWidget *createPagar(QWidget *parent)
{
    return new AccountRegister(accountLedger(AccountKind::Payable), parent);
}

QWidget *createReceber(QWidget *parent)
{
    return new AccountRegister(accountLedger(AccountKind::Receivable), parent);
}

} // namespace velonix
