/*
 * Runs one register window for three kinds of record, with its pages, fields and commands built
 * from a RegisterDescription. A command goes through runCommand, which applies the exit rule of
 * the focused field and then calls the operation under guarded. Searches and the arrow buttons put
 * a code in cd, and busca loads that code's row into the fields and A1 and notes it in m_identity
 * and m_loaded, by which save knows the row the screen stands for. storedText and showStored
 * translate between a control and its stored text. The grid on the last tab is filled late:
 * requery sets the query and refreshGridIfShown runs it once that tab is in front.
 */
#include "registerform.h"

#include "datacontrol.h"
#include "datagrid.h"
#include "deletepicked.h"
#include "employeerecord.h"
#include "fieldbehaviour.h"
#include "guard.h"
#include "lookuplisteditor.h"
#include "maskedbox.h"
#include "messages.h"
#include "picturebutton.h"
#include "registerfields.h"
#include "reportcontrol.h"
#include "session.h"
#include "taxlookup.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDate>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

namespace velonix {

namespace {

    const QString savedText = u"Operação realizada com sucesso."_s;
    const QString searchFirstText = u"Primeiro faça a busca do cliente."_s;
    const QString noReportText = u"Desabilitado nesta versão."_s;
    const QString fullText = u"O maior código deste cadastro, 99999, já está em uso, e os novos "
                             "códigos seguem o maior: o registro não foi gravado."_s;
    const QString renumberedText
        = u"O código %1 foi usado em outro computador enquanto este "
          "registro era digitado.\nO registro foi gravado com o código %2."_s;
    // Shown by save when the code asked for is not the one newRecord drew: the screen once held a
    // stored record, but a later busca found nothing and forgot its row. %1 is the code on screen,
    // %2 the new one.
    const QString notLoadedText
        = u"O registro de código %1 não está carregado nesta janela: a última busca não "
          "encontrou o registro escolhido.\nO que está na tela foi gravado como um novo "
          "registro, com o código %2."_s;

    // The client-group file, read for the list of C34.
    const LookupListDescription clientGroups { u"B2.Mdb"_s, QString(), QString(), QString(),
        DbPassword::None };

    // These values keep blue in the high byte and red in the low one, so 0x0000FF is red; vbColor
    // turns them into Qt colours.
    constexpr quint32 RequiredColour = 0x0000FF; // red
    constexpr quint32 MoneyColour = 0xC0FFC0; // light green until first entered

    // The password field shows "*" for each character, whatever the platform's style.
    class StarPasswordStyle : public QProxyStyle
    {
    public:
        using QProxyStyle::QProxyStyle;
        int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
            QStyleHintReturn *returnData) const override
        {
            if (hint == SH_LineEdit_PasswordCharacter)
                return u'*';
            return QProxyStyle::styleHint(hint, option, widget, returnData);
        }
    };

    // A field's label followed by its run of dots.
    QString dotted(const QString &label)
    {
        // Pads the label to 30 characters, with three dots at the least: a label of 10 characters
        // gets 20 dots, one of 29 gets 3 and ends up at 32.
        return label + QString(std::max<qsizetype>(3, 30 - label.size()), u'.');
    }

    // Without the prompt in the value, value() gives the typed characters alone, which is the form
    // dateOnExit, storedDate and taxNumberOnExit work on.
    MaskEdBox *maskedBox(QWidget *parent, const QString &mask)
    {
        auto *box = new MaskEdBox(parent);
        box->setPromptChar(u' ');
        box->setPromptInclude(false);
        box->setMask(mask);
        return box;
    }

    // Any text may be typed, and NoInsert keeps Enter from adding it to the entries. The box
    // starts empty, with no entry chosen.
    QComboBox *listBox(QWidget *parent, const QStringList &entries)
    {
        auto *combo = new QComboBox(parent);
        // This has to come before setCompleter: making the box editable creates its line edit
        // together with a default completer, and that completer is what is taken away below.
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        // Completion is the field behaviour's, and only for the lists that ask for it.
        combo->setCompleter(nullptr);
        combo->addItems(entries);
        // Adding entries to an empty combo box makes the first one current, so the choice is
        // undone here.
        combo->setCurrentIndex(-1);
        combo->setEditText(QString());
        return combo;
    }

    // Shows a text whether or not it is an entry. For a text outside the list findText gives -1,
    // which clears the box, and setEditText then puts the text in; in the reverse order the index
    // change would wipe it.
    void setComboText(QComboBox *combo, const QString &text)
    {
        combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly));
        combo->setEditText(text);
    }

} // namespace

// The steps depend on their order: the controls must exist before their behaviour is installed,
// and the lists are filled before newRecord clears the fields, draws a code and sets the focus.
RegisterForm::RegisterForm(RegisterKind kind, QWidget *parent)
    : QDialog(parent)
    , m_d(registerDescription(kind))
    , m_repo(m_d)
{
    setObjectName(m_d.objectName);
    setWindowTitle(m_d.caption);
    buildWindow();
    FieldBehaviour::install(this);

    // The status gets its starting entry here because newRecord leaves C1 alone; from then on a
    // new record keeps the status last shown.
    if (auto *status = qobject_cast<QComboBox *>(field(u"C1"_s)))
        status->setCurrentIndex(0);
    if (auto *person = qobject_cast<QRadioButton *>(field(u"C32"_s)))
        person->setChecked(true);
    guarded(this, [this] {
        // The cast gives null when the register has no C23 or C23 is no combo box, so the
        // description is asked for its list only once the field is known to exist.
        if (auto *staff = qobject_cast<QComboBox *>(field(u"C23"_s));
            staff && m_d.field(u"C23"_s)->list == ListSource::Staff) {
            staff->addItems(employeeNames());
            // Filling an empty list selects its first name; this takes that choice back, so no
            // employee is entered by default.
            setComboText(staff, QString());
        }
    });
    reloadGroups();
    // Opening shows a new record, just as the New command leaves it.
    guarded(this, [this] { newRecord(); });
}

// Centres the window the first time it is shown only, so that a later show leaves it where the
// user moved it.
void RegisterForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_centred) {
        m_centred = true;
        CenterForm(this);
    }
}

// The button shows an icon and no words, so its meaning is given as the accessible name. The
// caller adds it to a layout, which moves it to the right parent.
QPushButton *RegisterForm::pictureButton(const QString &name, const QString &what, int icon)
{
    auto *button = new QPushButton(this);
    button->setObjectName(name);
    button->setAccessibleName(what);
    button->setIcon(standardIcon(this, QStyle::StandardPixmap(icon)));
    return button;
}

// Creates the hidden fields, then the entry pages, then the search page. Steps that look controls
// up, such as the person-type group and setEnterOrder, come after the controls they need.
void RegisterForm::buildWindow()
{
    auto *layout = new QVBoxLayout(this);

    m_menu = new QMenuBar(this);
    layout->setMenuBar(m_menu);
    sd = m_menu->addAction(u" Grava  "_s);
    sd->setObjectName(u"sd"_s);
    sdsss = m_menu->addAction(u"Novo   "_s);
    sdsss->setObjectName(u"sdsss"_s);
    gff = m_menu->addAction(u"Exclui"_s);
    gff->setObjectName(u"gff"_s);
    ferr = m_menu->addAction(u"Relatórios"_s);
    ferr->setObjectName(u"ferr"_s);
    fdfff = m_menu->addAction(u"Volta"_s);
    fdfff->setObjectName(u"fdfff"_s);

    auto *top = new QHBoxLayout;
    Command16 = pictureButton(u"Command16"_s, u"Grava"_s, QStyle::SP_DialogSaveButton);
    Command4 = pictureButton(u"Command4"_s, u"Novo"_s, QStyle::SP_FileIcon);
    Command3 = pictureButton(u"Command3"_s, u"Exclui"_s, QStyle::SP_TrashIcon);
    Command1 = pictureButton(u"Command1"_s, u"Relatório"_s, QStyle::SP_FileDialogDetailedView);
    Command5 = pictureButton(u"Command5"_s, u"Volta"_s, QStyle::SP_DialogCloseButton);
    Command11 = pictureButton(u"Command11"_s, u"Primeiro"_s, QStyle::SP_MediaSkipBackward);
    Command13 = pictureButton(u"Command13"_s, u"Anterior"_s, QStyle::SP_MediaSeekBackward);
    Command14 = pictureButton(u"Command14"_s, u"Próximo"_s, QStyle::SP_MediaSeekForward);
    Command12 = pictureButton(u"Command12"_s, u"Último"_s, QStyle::SP_MediaSkipForward);
    nr = new QLabel(this);
    nr->setObjectName(u"nr"_s);
    nr->setAccessibleName(u"Registros"_s);
    nr->setMinimumWidth(50);
    nr->setAlignment(Qt::AlignCenter);
    // Holds, out of sight, the code that busca looks up, that the arrow buttons start from and
    // that a delete is asked for. It is not the same as A1, which shows the code a save asks for:
    // on a new record A1 has the drawn code while cd is empty.
    cd = new QLineEdit(this);
    cd->setObjectName(u"cd"_s);
    cd->hide();
    auto *title = new QLabel(m_d.title, this);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.6);
    title->setFont(titleFont);
    for (QWidget *w :
        std::initializer_list<QWidget *> { Command16, Command4, Command3, Command1, Command5 })
        top->addWidget(w);
    top->addSpacing(24);
    for (QWidget *w :
        std::initializer_list<QWidget *> { Command11, Command13, nr, Command14, Command12, cd })
        top->addWidget(w);
    top->addStretch();
    top->addWidget(title);
    layout->addLayout(top);

    addCommand(Command16, sd, &RegisterForm::save);
    addCommand(Command4, sdsss, &RegisterForm::newRecord);
    addCommand(Command3, gff, &RegisterForm::deleteRecord);
    addCommand(Command1, ferr, &RegisterForm::printReport);
    addCommand(Command5, fdfff, &RegisterForm::closeWindow);
    addCommand(Command11, nullptr, &RegisterForm::firstRecord);
    addCommand(Command12, nullptr, &RegisterForm::lastRecord);
    addCommand(Command13, nullptr, &RegisterForm::previousRecord);
    addCommand(Command14, nullptr, &RegisterForm::nextRecord);

    // Fields that are never shown still hold what the loader put there.
    for (const FieldSpec &fs : m_d.fields) {
        if (fs.kind == FieldKind::Hidden)
            createField(fs, this)->hide();
    }

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(u"SSTab1"_s);
    for (int page = 0; page < m_d.pages.size(); ++page)
        SSTab1->addTab(buildPage(page), m_d.pages.at(page));
    // The search page must stay the last tab, since refreshGridIfShown knows it by its position,
    // and the first entry page must stay at index 0, where pickGridRow returns to.
    SSTab1->addTab(buildSearchPage(), m_d.searchPage);
    // Each option sits in a box of its own, so they would not exclude each other by
    // themselves: a person is either "Pessoa Física" or "Pessoa Jurídica", never both.
    if (auto *person = qobject_cast<QRadioButton *>(field(u"C32"_s))) {
        auto *personType = new QButtonGroup(this);
        personType->addButton(person);
        // A description that has C32 must have C33 as an option button too, because the result of
        // this cast goes into the group untested.
        personType->addButton(qobject_cast<QRadioButton *>(field(u"C33"_s)));
    }
    // Connected after the tabs are in. Adding the first tab already makes it current, and at that
    // moment index 0 is also the last index, so refreshGridIfShown would take it for the search
    // page.
    connect(SSTab1, &QTabWidget::currentChanged, this,
        [this] { guarded(this, [this] { refreshGridIfShown(); }); });
    layout->addWidget(SSTab1, 1);

    A1 = new QLabel(this);
    A1->setObjectName(u"A1"_s);
    A1->setAccessibleName(u"Código"_s);
    QFont codeFont = A1->font();
    codeFont.setBold(true);
    A1->setFont(codeFont);
    layout->addWidget(A1, 0, Qt::AlignLeft);

    // Comes last because the order takes in the fields, the buttons beside them, the tab bar and
    // the grid, all of which must already be in this window.
    setEnterOrder();
    resize(940, 640);
}

// Makes the control for a field's kind, attaches the rules for entering and leaving it, and enters
// it in m_fields. The class chosen here is the one storedText and showStored cast to, so a kind
// that changes its control has to change in all three.
QWidget *RegisterForm::createField(const FieldSpec &fs, QWidget *parent)
{
    QWidget *w = nullptr;
    // A new FieldKind needs a case of its own, otherwise w is still null when it is named below.
    switch (fs.kind) {
    case FieldKind::Text:
    case FieldKind::Password:
    case FieldKind::Hidden: {
        auto *edit = new QLineEdit(parent);
        if (fs.maxLength > 0)
            edit->setMaxLength(fs.maxLength);
        if (fs.kind == FieldKind::Password) {
            // Password mode also keeps the text from being copied or dragged out.
            edit->setEchoMode(QLineEdit::Password);
            // A widget does not take ownership of the style it is given, so the line edit is made
            // its parent and the two are deleted together.
            auto *stars = new StarPasswordStyle;
            stars->setParent(edit);
            edit->setStyle(stars);
        }
        if (fs.noApostrophes) {
            FieldBehaviour::onExit(edit, [edit] {
                const QString clean = withoutApostrophes(edit->text());
                // The text is set only when an apostrophe was really removed, as setText would
                // otherwise move the cursor and drop the undo history for nothing.
                if (clean != edit->text())
                    edit->setText(clean);
            });
        }
        w = edit;
        break;
    }
    case FieldKind::Notes:
        w = new QPlainTextEdit(parent);
        break;
    case FieldKind::TaxNumber: {
        // The mask is left empty here; clearForNew sets it when newRecord runs, and showStored
        // when a record is loaded.
        MaskEdBox *box = maskedBox(parent, QString());
        FieldBehaviour::onEnter(box, [box] {
            // The main menu shows the hourglass until the first field has the focus.
            restoreHourglass();
            // The digits are read before the mask changes and put back after it. A number shown
            // under the CPF form can then be edited over all fourteen places, for instance into a
            // CNPJ.
            const QString digits = box->value();
            box->setMask(taxEditMask);
            box->setValue(digits);
        });
        FieldBehaviour::onExit(box, [box] {
            // Eleven digits that make a valid CPF stay under the CPF mask, fourteen that make a
            // valid CNPJ under the other; anything else is emptied. The mask is set first so that
            // the digits land in its places.
            const TaxNumberEntry entry = taxNumberOnExit(box->value());
            box->setMask(entry.mask);
            box->setValue(entry.digits);
        });
        FieldBehaviour::onDeparture(box, [this] { leaveTaxNumber(); });
        w = box;
        break;
    }
    case FieldKind::DateToday:
    case FieldKind::DateCleared: {
        MaskEdBox *box = maskedBox(parent, u"##/##/####"_s);
        const FieldKind kind = fs.kind;
        // With 31022024 typed, a day that does not exist, a DateToday box turns to the current
        // date and a DateCleared box to nothing.
        FieldBehaviour::onExit(box, [box, kind] { box->setValue(dateOnExit(box->value(), kind)); });
        w = box;
        break;
    }
    case FieldKind::PostalCode:
        w = maskedBox(parent, u"#####-###"_s);
        break;
    case FieldKind::FreeText64:
    case FieldKind::Money: {
        MaskEdBox *box = maskedBox(parent, QString());
        box->setMaxLength(64);
        if (fs.kind == FieldKind::Money) {
            box->setFormat(u"#,##0.00"_s);
            FieldBehaviour::setMoneyField(box);
            // A box left empty gets "0,00", so a required money field that has been visited is not
            // reported as missing by save.
            FieldBehaviour::onExit(box, [box] { box->setValue(moneyOnExit(box->value())); });
            QPalette p = box->palette();
            p.setColor(QPalette::Base, vbColor(MoneyColour));
            box->setPalette(p);
        }
        w = box;
        break;
    }
    case FieldKind::List: {
        // Staff and group names are not fixed entries: the constructor adds the first and
        // fillGroups the second.
        QComboBox *combo = listBox(parent, listEntries(fs.list));
        if (fs.autoComplete)
            FieldBehaviour::setAutoComplete(combo);
        w = combo;
        break;
    }
    case FieldKind::PlainCombo:
        w = listBox(parent, {});
        break;
    case FieldKind::Option:
        w = new QRadioButton(fs.label, parent);
        break;
    }
    w->setObjectName(fs.column);
    w->setAccessibleName(fs.label.isEmpty() ? fs.column : fs.label);
    if (!fs.requiredLabel.isEmpty()) {
        QPalette p = w->palette();
        p.setColor(QPalette::Text, vbColor(RequiredColour));
        w->setPalette(p);
        if (fs.bold) {
            QFont f = w->font();
            f.setBold(true);
            w->setFont(f);
        }
    }
    // Keys are in capitals, so the column written "c3" in the description is filed as C3, the name
    // by which the methods here ask for it.
    m_fields.insert(fs.column.toUpper(), w);
    return w;
}

// A field's dotted label (none for an option button), and the field with the small
// button some fields have beside them.
std::pair<QLabel *, QWidget *> RegisterForm::fieldCell(const FieldSpec &fs)
{
    // Created without a parent; the page layout it is added to takes it over. The label is null
    // for an option button, whose words are part of the button, so callers that may meet one must
    // test it.
    auto *body = new QWidget;
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    QWidget *w = createField(fs, body);
    row->addWidget(w, 1);
    QLabel *label = nullptr;
    if (fs.kind != FieldKind::Option) {
        // The tax number takes the register's own label, a field with a ready-made label shows
        // that one, and the rest get their dots from dotted.
        label = new QLabel(fs.kind == FieldKind::TaxNumber ? m_d.taxLabel
                : fs.shownLabel.isEmpty()                  ? dotted(fs.label)
                                                           : fs.shownLabel);
        if (!fs.requiredLabel.isEmpty()) {
            QPalette p = label->palette();
            p.setColor(QPalette::WindowText, vbColor(RequiredColour));
            label->setPalette(p);
            // Taking the field's font makes the label bold exactly where createField made the
            // field bold.
            label->setFont(w->font());
        }
    }

    static const QStringList phones = { u"C8"_s, u"C9"_s, u"C10"_s };
    // The position in the list gives the button: C8 is 0 and gets Command6, C9 gets Command7 and
    // C10 gets Command8. A column outside the list gives -1 and goes on to the other cases.
    if (const qsizetype phone = phones.indexOf(fs.column); phone >= 0) {
        QPushButton *search = pictureButton(u"Command%1"_s.arg(6 + phone),
            u"Busca pelo %1"_s.arg(fs.label), QStyle::SP_FileDialogContentsView);
        search->setToolTip(u"Busca pelo campo ao lado."_s);
        row->addWidget(search);
        (phone == 0 ? Command6 : phone == 1 ? Command7 : Command8) = search;
        const QString column = fs.column;
        connect(search, &QPushButton::clicked, this,
            [this, column] { runCommand([this, column] { findByPhone(column); }); });
    } else if (fs.kind == FieldKind::TaxNumber) {
        Command19 = new QPushButton(u"< Verifica"_s, body);
        Command19->setObjectName(u"Command19"_s);
        row->addWidget(Command19);
        addCommand(Command19, nullptr, &RegisterForm::verifyTaxNumber);
    } else if (fs.column == u"C34"_s && m_d.hasGroupButton) {
        Command17
            = pictureButton(u"Command17"_s, u"Grupos de clientes"_s, QStyle::SP_FileDialogListView);
        row->addWidget(Command17);
        addCommand(Command17, nullptr, &RegisterForm::editGroups);
    }
    return { label, body };
}

// Two fields to a line, labels and fields in columns of their own; the notes and the
// tax number take a line of their own.
QWidget *RegisterForm::buildPage(int page)
{
    auto *w = new QWidget;
    auto *grid = new QGridLayout(w);
    // row is the next free grid row, and wholeLine and the code below share it. The grid has four
    // columns: label and field, twice.
    int row = 0;
    auto wholeLine = [&](const FieldSpec &fs) {
        const auto [label, body] = fieldCell(fs);
        grid->addWidget(label, row, 0);
        grid->addWidget(body, row++, 1, 1, 3);
    };
    if (page == 0) {
        // The first page opens with a line of its own for the person type, C1 and C2, of which a
        // register may lack some. It is one layout across all four columns, so its widths do not
        // disturb the label columns below.
        auto *line = new QHBoxLayout;
        for (const QString &column : { u"C32"_s, u"C33"_s, u"C1"_s, u"C2"_s }) {
            if (const FieldSpec *fs = m_d.field(column)) {
                // The person-type pair stands under one caption.
                if (column == u"C32"_s)
                    line->addWidget(new QLabel(u"TIPO"_s, w));
                const auto [label, body] = fieldCell(*fs);
                if (label)
                    line->addWidget(label);
                line->addWidget(body);
                line->addSpacing(12);
            }
        }
        line->addStretch();
        grid->addLayout(line, row++, 0, 1, 4);
        // Every description must hold c3, since it is used here without a test.
        wholeLine(*m_d.field(u"c3"_s));
    }
    int column = 0;
    // Fields are placed in the order Enter visits them. A name that is no field, such as
    // Command18, has no description and is passed over, and c3 already has its line above.
    for (const QString &name : m_d.enterOrder) {
        const FieldSpec *fs = m_d.field(name);
        if (!fs || fs->page != page || fs->kind == FieldKind::TaxNumber)
            continue;
        if (fs->kind == FieldKind::Notes) {
            // column is 1 when the current line is half full, so adding it closes that line: with
            // one field placed on row 4, the notes go to row 5. With column at 0 the row is
            // already free.
            row += column;
            column = 0;
            wholeLine(*fs);
            continue;
        }
        const auto [label, body] = fieldCell(*fs);
        // The first field of a line takes grid columns 0 and 1, the second takes 2 and 3.
        grid->addWidget(label, row, 2 * column);
        grid->addWidget(body, row, 2 * column + 1);
        if (++column == 2) {
            column = 0;
            ++row;
        }
    }
    row += column;
    if (page == 0 && !m_d.advanceTarget.isEmpty()) {
        Command18 = new QPushButton(u"Avança >"_s, w);
        Command18->setObjectName(u"Command18"_s);
        grid->addWidget(Command18, row++, 3, Qt::AlignRight);
        connect(
            Command18, &QPushButton::clicked, this, [this] { runCommand([this] { advance(); }); });
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // The empty row after the last one takes the spare height, which keeps the fields together at
    // the top.
    grid->setRowStretch(row, 1);
    return w;
}

QWidget *RegisterForm::buildSearchPage()
{
    auto *w = new QWidget;
    auto *layout = new QVBoxLayout(w);
    auto *boxes = new QHBoxLayout;
    for (const SearchBoxSpec &box : m_d.searchBoxes) {
        auto *column = new QVBoxLayout;
        auto *edit = new QLineEdit(w);
        edit->setObjectName(box.name);
        edit->setAccessibleName(box.label);
        column->addWidget(new QLabel(box.label, w));
        column->addWidget(edit);
        boxes->addLayout(column);
        m_searchBoxes.insert(box.name, edit);
        // The handler keeps a pointer to this element of m_d.searchBoxes, so the list must not
        // change while the window lives.
        const SearchBoxSpec *fs = &box;
        connect(edit, &QLineEdit::textChanged, this, [this, fs](const QString &typed) {
            guarded(this, [this, fs, &typed] { filterGrid(*fs, typed); });
        });
    }
    layout->addLayout(boxes);

    DBGrid1 = new DataGrid(w);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setAccessibleName(u"Cadastros encontrados"_s);
    DBGrid1->setTabKeyNavigation(false);
    // Rows are shown selected only as the current row reaches them, and stay so.
    DBGrid1->setSelectionMode(QAbstractItemView::NoSelection);
    layout->addWidget(DBGrid1, 1);

    Data1 = new DataControl(this);
    Data1->setObjectName(u"Data1"_s);
    Data1->setDatabaseName(m_d.fileName);
    QStringList fields;
    QStringList captions;
    for (const GridColumnSpec &c : m_d.gridColumns) {
        fields << c.column;
        captions << c.caption;
    }
    Data1->bind(DBGrid1, fields, captions, u"CODIGO"_s);
    // Codes, telephones and the status are as wide as their widest text (a mobile
    // number included); the names share what is left of the grid's width.
    const QHash<QString, QString> widest { { u"CODIGO"_s, u"0000000"_s },
        { u"C8"_s, u"(00)00000-0000"_s }, { u"C1"_s, u"INATIVO"_s } };
    QHeaderView *header = DBGrid1->horizontalHeader();
    const QFontMetrics cells(DBGrid1->font());
    const QFontMetrics titles(header->font());
    for (qsizetype c = 0; c < fields.size(); ++c) {
        if (fields.at(c) == u"C5"_s || fields.at(c) == u"C6"_s) {
            header->setSectionResizeMode(int(c), QHeaderView::Stretch);
            continue;
        }
        // A column without a sample text in widest measures 0 there, so its caption alone decides
        // the width. Three average characters are added as margin.
        const int text = std::max(cells.horizontalAdvance(widest.value(fields.at(c))),
            titles.horizontalAdvance(captions.at(c)));
        header->resizeSection(int(c), text + 3 * cells.averageCharWidth());
    }

    connect(DBGrid1, &DataGrid::rowActivated, this,
        [this] { guarded(this, [this] { pickGridRow(); }); });
    connect(DBGrid1, &DataGrid::currentCellChanged, this, [this](int row) {
        // With no records there is no row to mark, though the current cell may still change.
        if (Data1->recordCount() > 0)
            DBGrid1->addSelectedRow(row);
    });
    return w;
}

// Collects the controls in one list and links each to the next. Buttons that a register does not
// have are null and are left out.
void RegisterForm::setEnterOrder()
{
    QList<QWidget *> order;
    auto add = [&order](QWidget *w) {
        if (w)
            order << w;
    };
    for (const QString &name : m_d.enterOrder)
        add(name == u"Command18"_s ? Command18 : field(name));
    for (QWidget *w : { Command16, Command4, Command3, Command1, Command5, Command11, Command13,
             Command14, Command12 })
        add(w);
    add(SSTab1->tabBar());
    for (const QString &name : { u"C2"_s, u"C32"_s, u"C33"_s })
        add(field(name));
    for (QWidget *w : { Command6, Command7, Command8 })
        add(w);
    add(field(u"C1"_s));
    add(Command17);
    add(Command19);
    for (const SearchBoxSpec &box : m_d.searchBoxes)
        add(m_searchBoxes.value(box.name));
    add(DBGrid1);
    // Each call puts the second control right after the first, so the pairs must run from front to
    // back: for A, B, C first A to B, then B to C.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
}

// Gives a button and its menu item the same handler, so that both apply the exit rule first. The
// arrow buttons have no menu item and pass null.
void RegisterForm::addCommand(QPushButton *button, QAction *item, void (RegisterForm::*operation)())
{
    auto run = [this, operation] { runCommand([this, operation] { (this->*operation)(); }); };
    connect(button, &QPushButton::clicked, this, run);
    if (item)
        connect(item, &QAction::triggered, this, run);
}

// Every command first runs the exit rule of the field being edited, so that what it
// works on is what leaving the field would have left, whichever way it was started.
void RegisterForm::runCommand(const std::function<void()> &operation)
{
    // When the field cannot be committed, the command does not start at all.
    if (!FieldBehaviour::commitFocusedField(this))
        return;
    guarded(this, operation);
}

// Gives the text a field would be stored as. The casts are unchecked and rely on createField
// having made the matching control for the kind.
QString RegisterForm::storedText(const FieldSpec &fs) const
{
    QWidget *w = field(fs.column);
    switch (fs.kind) {
    case FieldKind::Text:
    case FieldKind::Password:
    case FieldKind::Hidden:
        return static_cast<QLineEdit *>(w)->text();
    case FieldKind::Notes:
        return static_cast<QPlainTextEdit *>(w)->toPlainText();
    case FieldKind::DateToday:
    case FieldKind::DateCleared:
        // A date box that is only partly filled gives an empty text, so save treats it as missing
        // when it is required.
        return storedDate(static_cast<MaskEdBox *>(w)->value());
    case FieldKind::TaxNumber:
    case FieldKind::PostalCode:
    case FieldKind::FreeText64:
    case FieldKind::Money:
        return static_cast<MaskEdBox *>(w)->value();
    case FieldKind::List:
    case FieldKind::PlainCombo:
        return static_cast<QComboBox *>(w)->currentText();
    case FieldKind::Option:
        return static_cast<QRadioButton *>(w)->isChecked() ? u"True"_s : u"False"_s;
    }
    return QString();
}

// The way back from storedText: puts a stored text into the control, in the form that control
// shows.
void RegisterForm::showStored(const FieldSpec &fs, const QString &text)
{
    QWidget *w = field(fs.column);
    switch (fs.kind) {
    case FieldKind::Text:
    case FieldKind::Password:
    case FieldKind::Hidden:
        static_cast<QLineEdit *>(w)->setText(text);
        break;
    case FieldKind::Notes:
        static_cast<QPlainTextEdit *>(w)->setPlainText(text);
        break;
    case FieldKind::DateToday:
    case FieldKind::DateCleared:
        static_cast<MaskEdBox *>(w)->setValue(dateDigits(text));
        break;
    case FieldKind::TaxNumber:
        // The mask goes first because the number is fitted into the places it offers; fourteen
        // digits put under a CPF mask left by the record before would not fit.
        static_cast<MaskEdBox *>(w)->setMask(taxNumberMaskFor(text));
        static_cast<MaskEdBox *>(w)->setValue(text);
        break;
    case FieldKind::PostalCode:
    case FieldKind::FreeText64:
    case FieldKind::Money:
        static_cast<MaskEdBox *>(w)->setValue(text);
        break;
    case FieldKind::List:
    case FieldKind::PlainCombo:
        setComboText(static_cast<QComboBox *>(w), text);
        break;
    case FieldKind::Option:
        // Only a stored choice changes the pair; otherwise it keeps what it showed.
        if (text == u"True"_s)
            static_cast<QRadioButton *>(w)->setChecked(true);
        break;
    }
}

// Gives each kind its value for a new record. Hidden fields are emptied too, so that nothing of
// the record shown before is carried into the new one.
void RegisterForm::clearForNew(const FieldSpec &fs)
{
    switch (fs.kind) {
    case FieldKind::DateToday:
        // Goes through the stored form: 05/03/2024 is turned by showStored into the box's digits,
        // 05032024.
        showStored(fs, QDate::currentDate().toString(u"dd/MM/yyyy"_s));
        break;
    case FieldKind::Money:
        showStored(fs, u"0,00"_s);
        break;
    case FieldKind::TaxNumber:
        static_cast<MaskEdBox *>(field(fs.column))->setMask(taxEditMask);
        static_cast<MaskEdBox *>(field(fs.column))->clearValue();
        break;
    // Left as it is, since newRecord checks C32 itself and the button group then clears C33.
    case FieldKind::Option:
        break;
    default:
        showStored(fs, QString());
        break;
    }
}

// Brings forward the tab that holds the widget before giving it the focus, as a field on a page
// behind could not be seen. A widget outside the tabs leaves the current page alone.
void RegisterForm::focusField(QWidget *widget)
{
    if (!widget)
        return;
    for (int page = 0; page < SSTab1->count(); ++page) {
        if (SSTab1->widget(page)->isAncestorOf(widget))
            SSTab1->setCurrentIndex(page);
    }
    widget->setFocus(Qt::OtherFocusReason);
}

// Loads the record whose code is in cd, so callers set cd first.
void RegisterForm::busca()
{
    const std::optional<RegisterRecord> record = m_repo.find(cd->text());
    if (!record) {
        // The fields stay as they were, but they no longer stand for a stored row: a
        // row another desk deleted after it was listed must not send a delete or a
        // save to the record shown before.
        m_identity.forget();
        m_loaded.reset();
        return;
    }
    A1->setText(record->code());
    // Goes through the table's columns and skips those for which this register has no field.
    for (const QString &column : registerColumns()) {
        if (const FieldSpec *fs = m_d.field(column))
            showStored(*fs, record->value(column));
    }
    m_identity.remember(record->rowId(), record->code());
    // Must follow the loop, as shownRecord reads the controls. The two halves can differ without
    // an edit: an option stored as an empty text is read back as "True" or "False". Keeping both
    // lets a change by the user be told from such a difference.
    m_loaded = LoadedRecord<RegisterRecord> { *record, shownRecord() };
}

// Reads the group names from their file again, for a register whose C34 is a list of groups; for
// the others it does nothing.
void RegisterForm::reloadGroups()
{
    if (m_d.hasField(u"C34"_s) && m_d.field(u"C34"_s)->list == ListSource::Groups)
        guarded(this, [this] { fillGroups(LookupListItems(clientGroups).names()); });
}

// Takes the names from the caller, where reloadGroups reads them itself.
void RegisterForm::reloadList(const QStringList &names) { fillGroups(names); }

// Clearing a combo box empties its text as well: put back what it showed, so that
// refilling the list never changes the record on screen.
void RegisterForm::fillGroups(const QStringList &names)
{
    auto *groups = qobject_cast<QComboBox *>(field(u"C34"_s));
    if (!groups || m_d.field(u"C34"_s)->list != ListSource::Groups)
        return;
    const QString shown = groups->currentText();
    groups->clear();
    groups->addItems(names);
    setComboText(groups, shown);
}

// Applies the exit rule, which changes nothing on a number already found valid, and then looks the
// number up. One that is in the register loads its record into the window; an unknown one leaves
// the other fields as they are.
void RegisterForm::leaveTaxNumber()
{
    auto *box = static_cast<MaskEdBox *>(field(u"C3"_s));
    const TaxNumberEntry entry = taxNumberOnExit(box->value());
    box->setMask(entry.mask);
    box->setValue(entry.digits);
    if (entry.digits.isEmpty())
        return;
    guarded(this, [this, &entry] { loadCode(m_repo.codeByTaxNumber(entry.digits)); });
}

// No code means no match or no neighbour: cd and the screen then stay unchanged, so stepping past
// either end does nothing.
void RegisterForm::loadCode(const std::optional<QString> &code)
{
    if (!code)
        return;
    cd->setText(*code);
    busca();
}

// Reads every field of the register, hidden ones included, in stored form.
RegisterRecord RegisterForm::shownRecord() const
{
    RegisterRecord record;
    for (const FieldSpec &fs : m_d.fields)
        record.setValue(fs.column, storedText(fs));
    return record;
}

void RegisterForm::save()
{
    // Stops at the first empty field in the order of requiredOrder, names it and puts the focus
    // there, so a user with several gaps meets them one at a time.
    for (const QString &column : m_d.requiredOrder) {
        const FieldSpec *fs = m_d.field(column);
        if (storedText(*fs).isEmpty()) {
            Messages::required(this, fs->requiredLabel);
            focusField(field(column));
            return;
        }
    }
    RegisterRecord record = shownRecord();
    record.setValue(u"EMPE"_s, Session::current().userName);

    const QString asked = A1->text();
    // The id of the loaded row, provided it was loaded under the code now shown, otherwise 0. With
    // 0 the screen stands for no stored row, and no loaded record is handed to the repository.
    const qint64 own = m_identity.rowFor(asked);
    const SaveOutcome outcome = m_repo.save(record, asked, own, own ? m_loaded : std::nullopt);
    // Returns before anything is remembered, so the typed record stays on screen and still counts
    // as not stored.
    if (outcome.result == SaveOutcome::Full) {
        Messages::info(this, fullText);
        return;
    }
    // From here the screen stands for the row just written, so a second save goes to that row
    // instead of adding another.
    m_identity.remember(outcome.rowId, outcome.code);
    m_loaded = LoadedRecord<RegisterRecord> { record, record };
    if (outcome.result == SaveOutcome::Renumbered) {
        A1->setText(outcome.code);
        // If A1 still had the code drawn by newRecord, say 120, another computer took it meanwhile
        // and the record is now, say, 121. Any other code belonged to a record that is no longer
        // loaded. The usual success message follows in both cases.
        Messages::info(this,
            (asked == m_drawnCode ? renumberedText : notLoadedText).arg(asked, outcome.code));
    }
    Messages::info(this, savedText);
}

void RegisterForm::newRecord()
{
    requery(m_repo.allByName());
    cd->clear();
    A1->clear();
    // C1 is the one field not cleared, so the status chosen last carries over to the next record.
    for (const FieldSpec &fs : m_d.fields) {
        if (fs.column != u"C1"_s)
            clearForNew(fs);
    }
    if (auto *person = qobject_cast<QRadioButton *>(field(u"C32"_s)))
        person->setChecked(true);
    // With the row forgotten, the next save cannot write over the record that was on screen.
    m_identity.forget();
    m_loaded.reset();
    // The code is only proposed, not reserved: another computer may store it first, and save then
    // reports the new number. It is kept so that save can tell this case from a record that is no
    // longer loaded.
    m_drawnCode = m_repo.nextCode();
    A1->setText(m_drawnCode);
    nr->setText(QString::number(m_repo.rowCount()));
    // Comes after the fields are cleared, so that the entry rule of the tax number finds an empty
    // box.
    focusField(field(u"C3"_s));
}

void RegisterForm::deleteRecord()
{
    // The row loaded, by its own id (its code may since have gone to another row),
    // and only while cd still holds the code it was loaded under: a code whose load
    // found nothing deletes nothing.
    const auto remove = [this](const QString &code) {
        const qint64 row = m_identity.rowFor(code);
        return row != 0 && m_repo.remove(row) ? Removal::Removed : Removal::AlreadyGone;
    };
    // The deleted record must not stay on screen as if it were stored, so a new one is started.
    if (deletePicked(this, cd->text(), remove, searchFirstText))
        newRecord();
}

void RegisterForm::closeWindow() { close(); }

// The list shows the register as stored: what is on screen and not saved is not in it.
void RegisterForm::printReport()
{
    if (m_d.reportFile.isEmpty()) {
        Messages::info(this, noReportText);
        return;
    }
    ReportControl report(this);
    report.setDataFile(m_d.reportDataFile);
    report.setReportFile(m_d.reportFile);
    report.print();
}

void RegisterForm::verifyTaxNumber()
{
    // False as well when the register has no such option button, so registers without the
    // person-type pair can use the same call.
    auto checked = [this](const QString &column) {
        const auto *option = qobject_cast<QRadioButton *>(field(column));
        return option && option->isChecked();
    };
    lookUpTaxNumber(this, checked(u"C32"_s), checked(u"C33"_s), m_d.cpfLookupOnly);
}

void RegisterForm::editGroups()
{
    // The dialog is deleted when this call ends, instead of staying as a child until the register
    // window closes.
    const std::unique_ptr<QDialog> editor(createCadgrupo(this, this));
    editor->exec();
}

void RegisterForm::advance() { focusField(field(m_d.advanceTarget)); }

// When the register has no first code, cd keeps its text and busca still runs; if that finds
// nothing, the window forgets the row it stood for. lastRecord works the same way.
void RegisterForm::firstRecord()
{
    if (const std::optional<QString> code = m_repo.firstCode())
        cd->setText(*code);
    busca();
}

void RegisterForm::lastRecord()
{
    if (const std::optional<QString> code = m_repo.lastCode())
        cd->setText(*code);
    busca();
}

void RegisterForm::previousRecord()
{
    // Steps from the code in cd, not from the one in A1. After newRecord cd is empty, so there is
    // no place to step from and nothing happens.
    if (!cd->text().isEmpty())
        loadCode(m_repo.previousCode(cd->text()));
}

void RegisterForm::nextRecord()
{
    if (!cd->text().isEmpty())
        loadCode(m_repo.nextCodeAfter(cd->text()));
}

// Expects a column whose kind is shown in a masked box, since the cast is unchecked. An empty box
// starts no search.
void RegisterForm::findByPhone(const QString &column)
{
    const QString number = static_cast<MaskEdBox *>(field(column))->value();
    if (!number.isEmpty())
        loadCode(m_repo.codeByPhone(column, number));
}

// Runs on each change of the typed text, so the list narrows as the user types.
void RegisterForm::filterGrid(const SearchBoxSpec &box, const QString &typed)
{
    requery(m_repo.search(box, typed));
}

// A grid of a whole register takes a while to fill, so it is filled when it can be
// seen: at once on the search page, else when that page is next brought forward.
void RegisterForm::requery(const GridQuery &query)
{
    // Only sets the query. If several follow one another while another page is in front, the last
    // one replaces the others and is the only one run.
    Data1->setRecordSource(query.sql, query.params);
    m_gridStale = true;
    refreshGridIfShown();
}

void RegisterForm::refreshGridIfShown()
{
    // Does nothing unless a query is waiting and the last tab, the search page, is in front.
    if (!m_gridStale || SSTab1->currentIndex() != SSTab1->count() - 1)
        return;
    // Cleared before the grid is filled, so a further call during the filling returns at once.
    m_gridStale = false;
    // Done before the refresh, so that the rows are read with their search keys already filled in.
    m_repo.fillMissingSearchKeys();
    Data1->refresh();
}

void RegisterForm::pickGridRow()
{
    const int row = DBGrid1->currentRow();
    // The current row is -1 when no row is chosen.
    if (row < 0)
        return;
    DBGrid1->setCurrentCol(0);
    // Column 0 is read as the record's code, so gridColumns must begin with CODIGO.
    cd->setText(DBGrid1->text(row, 0));
    busca();
    SSTab1->setCurrentIndex(0);
}

namespace {

    // Returns the window without showing it. It deletes itself when closed, so the caller must
    // neither delete it nor use the pointer after that. The modality is set here because it has to
    // be in place before the window is shown.
    QWidget *openRegister(RegisterKind kind, QWidget *parent)
    {
        auto *window = new RegisterForm(kind, parent);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setWindowModality(Qt::ApplicationModal);
        return window;
    }

} // namespace

QWidget *createCliente(QWidget *parent) { return openRegister(RegisterKind::Client, parent); }

QWidget *createForne(QWidget *parent) { return openRegister(RegisterKind::Supplier, parent); }

QWidget *createMoto(QWidget *parent) { return openRegister(RegisterKind::Courier, parent); }

} // namespace velonix
