#include "agenda.h"

#include "agenda3.h"
#include "agendadates.h"
#include "cale.h"
#include "deletepicked.h"
#include "fieldbehaviour.h"
#include "flexgrid.h"
#include "guard.h"
#include "maskedbox.h"
#include "messages.h"
#include "pagedquery.h"
#include "picturebutton.h"
#include "promptlisteditor.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace velonix {

namespace {

// The position preset in a4 when the window opens and each time the form is cleared, so
// checkRequired accepts that field untouched.
const QString kOpen = u"ABERTA"_s;
const QString kSaved = u"Operação realizada com sucesso."_s;
// Zero-based index of CONTROLE in Grid1, from which pickDayRow takes the code. It has to follow
// the order of the headers given to Grid1's model.
constexpr int kCodeColumn = 3;

// The window is laid out in the system's twips, 15 to the pixel.
QRect twips(int left, int top, int width, int height)
{
    // Integer division drops any remainder: twips(240, 1080, 1695, 315) gives a 113 by 21 pixel
    // box at 16, 72.
    return { left / 15, top / 15, width / 15, height / 15 };
}

// The place is relative to the parent, so buttons on the toolbar count from Picture1's corner and
// not from the client area's.
QToolButton *placedPictureButton(const QString &name, const QString &what,
    QStyle::StandardPixmap icon, QWidget *parent, const QRect &place)
{
    QToolButton *b = pictureButton(name, what, icon, parent, 24);
    b->setGeometry(place);
    return b;
}

// The list editors' buttons beside their boxes: a picture of a list, the tool tip saying
// which list it keeps.
QToolButton *listButton(const QString &name, const QString &tip, QWidget *parent, const QRect &place)
{
    QToolButton *b = placedPictureButton(name, tip, QStyle::SP_FileDialogListView, parent, place);
    b->setToolTip(tip);
    b->setIconSize(QSize(14, 14));
    return b;
}

// Text colour, and a background filled in the given colour when there is one.
void setColours(QWidget *w, const QColor &text, const QColor &background = QColor())
{
    // Works on a copy of the widget's palette, so roles not named here keep their colours. Both
    // text roles are set because labels draw with WindowText and item views with Text.
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Text, text);
    // A default QColor is invalid and leaves the background alone, as for Label39. With a valid
    // colour the widget must also be told to fill itself, or a plain label would show its parent
    // through.
    if (background.isValid()) {
        p.setColor(QPalette::Window, background);
        w->setAutoFillBackground(true);
    }
    w->setPalette(p);
}

// Editable, so a value outside the list can be typed, and NoInsert keeps Enter from adding that
// value to the list.
QComboBox *combo(const QString &name, const QString &what, QWidget *parent, const QRect &place)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->setAccessibleName(what);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setGeometry(place);
    return c;
}

// Takes twips like its neighbours but converts only the position; no size is set.
QLabel *label(const QString &text, QWidget *parent, int left, int top)
{
    auto *l = new QLabel(text, parent);
    l->move(left / 15, top / 15);
    return l;
}

// A look-ahead list's rows as its paged model reads them, under the header tigri sets.
// The header is the list's own, not the model's: a list whose query failed has no
// columns to read, yet still shows its day and the count reached.
class LookAheadRows : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // Announces the change for section 0 alone, so the view redraws its caption without a model
    // reset and keeps its rows and scroll position.
    void setHeader(const QString &text)
    {
        m_header = text;
        emit headerDataChanged(Qt::Horizontal, 0, 0);
    }
    // One column at the top level whatever the source reports, and none below a row, since the
    // list is flat.
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : 1;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && section == 0 && role == Qt::DisplayRole)
            return m_header;
        // Other sections, roles and the vertical header still get the source model's answer.
        return QIdentityProxyModel::headerData(section, orientation, role);
    }

private:
    QString m_header;
};

// The view shows the proxy while queries go to pagedModel(), its source, so rows set there pass
// through. The grid is the proxy's parent and frees it.
PagedGrid *lookAheadGrid(const QString &name, const QString &what, QWidget *parent, const QRect &place)
{
    auto *g = new PagedGrid(parent);
    g->setObjectName(name);
    g->setAccessibleName(what);
    // A list of texts under its caption, with no row headers.
    g->verticalHeader()->hide();
    auto *rows = new LookAheadRows(g);
    rows->setSourceModel(g->pagedModel());
    g->setModel(rows);
    g->horizontalHeader()->setStretchLastSection(true);
    g->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The header's trailing blanks must not turn its count into "…".
    g->horizontalHeader()->setTextElideMode(Qt::ElideNone);
    g->setTextElideMode(Qt::ElideNone);
    g->setGeometry(place);
    return g;
}

void setLookAheadHeader(PagedGrid *grid, const QString &text)
{
    // The cast is unchecked: it holds for grids made by lookAheadGrid, whose model is a
    // LookAheadRows. Passing Grid1 or replacing a list's model would be undefined behaviour.
    static_cast<LookAheadRows *>(grid->model())->setHeader(text);
}

} // namespace

AGENDA::AGENDA(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"AGENDA"_s);
    setWindowTitle(u"Agenda"_s);
    setSizeGripEnabled(true);

    auto *client = new QWidget(this);
    client->setObjectName(u"client"_s);
    client->setMinimumSize(11505 / 15, 7815 / 15);
    client->setAutoFillBackground(true);
    QPalette bg = client->palette();
    bg.setColor(QPalette::Window, vbColor(0xE0E0E0));
    client->setPalette(bg);

    // The entry fields first, so that the focus chain runs a4, A1, A2, a3, A5, ob.
    a4 = combo(u"a4"_s, u"Posição"_s, client, twips(240, 1080, 1695, 315));
    A1 = newDateBox(u"A1"_s, client);
    A1->setAccessibleName(u"Data"_s);
    A1->setGeometry(twips(2520, 1080, 1215, 315));
    A2 = combo(u"A2"_s, u"Hora"_s, client, twips(240, 1680, 1215, 315));
    a3 = combo(u"a3"_s, u"Grupo"_s, client, twips(1560, 1680, 2535, 315));
    A5 = combo(u"A5"_s, u"Evento"_s, client, twips(240, 2280, 3855, 315));
    ob = new QPlainTextEdit(client);
    ob->setObjectName(u"ob"_s);
    ob->setAccessibleName(u"Comentários"_s);
    ob->setGeometry(twips(4680, 1080, 6615, 1455));
    ob->setTabChangesFocus(true);

    label(u"POSIÇÃO:"_s, client, 240, 840);
    label(u"DATA:"_s, client, 2520, 840);
    label(u"COMENTÁRIOS:"_s, client, 4680, 840);
    label(u"HORA:"_s, client, 240, 1440);
    label(u"GRUPO:"_s, client, 1560, 1440);
    label(u"EVENTO:"_s, client, 240, 2040);

    // Every quarter hour from 01:00 to 24:45: the system offers no hour 00.
    QStringList times;
    for (int h = 1; h <= 24; ++h)
        for (int m = 0; m < 60; m += 15)
            times << u"%1:%2"_s.arg(h, 2, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0'));
    A2->addItems(times);
    A2->setCurrentIndex(-1);

    Command5 = listButton(u"Command5"_s, u"Cadastra Posições"_s, client, twips(2040, 1080, 375, 315));
    Command9 = placedPictureButton(u"Command9"_s, u"Calendário"_s, QStyle::SP_FileDialogDetailedView,
        client, twips(3840, 1080, 240, 315));
    Command9->setToolTip(u"Calendário"_s);
    Command9->setIconSize(QSize(14, 14));
    Command4 = listButton(u"Command4"_s, u"Cadastra Grupos"_s, client, twips(4200, 1680, 375, 315));
    Command6 = listButton(u"Command6"_s, u"Cadastra Eventos"_s, client, twips(4200, 2280, 375, 315));

    // The toolbar.
    auto *Picture1 = new QWidget(client);
    Picture1->setObjectName(u"Picture1"_s);
    Picture1->setGeometry(twips(0, 0, 11355, 645));
    Command19 = placedPictureButton(u"Command19"_s, u"Gravar"_s, QStyle::SP_DialogSaveButton, Picture1,
        twips(0, 0, 630, 615));
    Command18 = placedPictureButton(u"Command18"_s, u"Novo"_s, QStyle::SP_FileIcon, Picture1,
        twips(630, 0, 630, 615));
    Command17 = placedPictureButton(u"Command17"_s, u"Apagar"_s, QStyle::SP_TrashIcon, Picture1,
        twips(1260, 0, 630, 615));
    Command23 = placedPictureButton(u"Command23"_s, u"Pesquisar e imprimir"_s,
        QStyle::SP_FileDialogContentsView, Picture1, twips(1890, 0, 630, 615));
    Command11 = placedPictureButton(u"Command11"_s, u"Fechar"_s, QStyle::SP_DialogCloseButton, Picture1,
        twips(2520, 0, 615, 615));
    Command20 = placedPictureButton(u"Command20"_s, u"Primeiro"_s, QStyle::SP_MediaSkipBackward,
        Picture1, twips(5880, 45, 525, 480));
    Command16 = placedPictureButton(u"Command16"_s, u"Anterior"_s, QStyle::SP_MediaSeekBackward,
        Picture1, twips(6465, 45, 420, 480));
    nr = new QLabel(Picture1);
    nr->setObjectName(u"nr"_s);
    nr->setAccessibleName(u"Número de agendamentos"_s);
    nr->setAlignment(Qt::AlignCenter);
    // Colours by palette, not style sheets: a style sheet restyles the widget and all
    // its children, a cost the window's opening would pay for each one.
    setColours(nr, Qt::red, Qt::white);
    nr->setGeometry(twips(7035, 105, 795, 315));
    Command8 = placedPictureButton(u"Command8"_s, u"Próximo"_s, QStyle::SP_MediaSeekForward, Picture1,
        twips(8100, 45, 420, 480));
    Command21 = placedPictureButton(u"Command21"_s, u"Último"_s, QStyle::SP_MediaSkipForward, Picture1,
        twips(8580, 45, 525, 480));
    Label39 = new QLabel(u"Agenda"_s, Picture1);
    Label39->setObjectName(u"Label39"_s);
    QFont big = Label39->font();
    big.setPointSize(24);
    big.setBold(true);
    // The title's box was drawn for a narrow sans serif; where none is installed the
    // wider one in its place grows the box to the left, into the toolbar's free space
    // after the navigation buttons, so the word is never cut.
    big.setFamilies({ u"Arial"_s, u"Liberation Sans"_s, u"Nimbus Sans"_s, big.family() });
    Label39->setFont(big);
    setColours(Label39, Qt::gray);
    QRect title = twips(9435, 0, 1770, 555);
    const int wanted = QFontMetrics(big).horizontalAdvance(Label39->text()) + 4;
    if (wanted > title.width())
        title.setLeft(std::max(title.right() + 1 - wanted, twips(9105, 0, 0, 0).left() + 4));
    Label39->setGeometry(title);

    Grid1 = new PagedGrid(client);
    Grid1->setObjectName(u"Grid1"_s);
    Grid1->verticalHeader()->hide();
    Grid1->setAccessibleName(u"Agendamentos do dia"_s);
    Grid1->setGeometry(twips(120, 2760, 11295, 2175));
    Grid1->pagedModel()->setHeaders({ u"HORA"_s, u"POSIÇÃO"_s, u"EVENTO"_s, u"CONTROLE"_s });
    setColours(Grid1, Qt::blue);
    // The old grid's captions padded with blanks made the event column by far the
    // widest; here it takes what the others leave.
    connect(Grid1->pagedModel(), &QAbstractItemModel::modelReset, this, [this] {
        if (Grid1->pagedModel()->columnCount() != 4)
            return;
        Grid1->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
        Grid1->setColumnWidth(0, 60);
        Grid1->setColumnWidth(1, 130);
        Grid1->setColumnWidth(3, 80);
    });

    Command10 = new QPushButton(u"> VER TODOS"_s, client);
    Command10->setObjectName(u"Command10"_s);
    Command10->setGeometry(twips(120, 5040, 1335, 255));
    Command7 = new QPushButton(u"> VER HOJE"_s, client);
    Command7->setObjectName(u"Command7"_s);
    Command7->setGeometry(twips(1560, 5040, 1335, 255));

    Grid2 = lookAheadGrid(u"Grid2"_s, u"Amanhã"_s, client, twips(120, 5400, 3735, 2055));
    Grid3 = lookAheadGrid(u"Grid3"_s, u"Depois de amanhã"_s, client, twips(3840, 5400, 3855, 2055));
    Grid4 = lookAheadGrid(u"Grid4"_s, u"Do terceiro ao trigésimo dia"_s, client,
        twips(7680, 5400, 3735, 2055));

    CODIGO = new QLabel(client);
    CODIGO->setObjectName(u"CODIGO"_s);
    CODIGO->setAccessibleName(u"Código do agendamento"_s);
    CODIGO->move(10800 / 15, 7560 / 15);
    // Seven digits in the 47 pixels between its place and the window's edge.
    QFont codeFont = CODIGO->font();
    codeFont.setFamilies({ u"Arial"_s, u"Liberation Sans"_s, u"Nimbus Sans"_s, codeFont.family() });
    codeFont.setPixelSize(11);
    CODIGO->setFont(codeFont);
    data = new QLabel(client);
    data->setObjectName(u"data"_s);
    data->hide();

    menu = new QMenuBar(this);
    menu->setObjectName(u"menu"_s);
    QAction *dsf = menu->addAction(u"Grava  "_s);
    QAction *sdf = menu->addAction(u"Novo  "_s);
    QAction *sdfdsfsd = menu->addAction(u"Apaga "_s);
    QAction *sdfdsf = menu->addAction(u"Pesquisa"_s);
    QAction *fdfdf = menu->addAction(u"Volta"_s);
    dsf->setObjectName(u"dsf"_s);
    sdf->setObjectName(u"sdf"_s);
    sdfdsfsd->setObjectName(u"sdfdsfsd"_s);
    sdfdsf->setObjectName(u"sdfdsf"_s);
    fdfdf->setObjectName(u"fdfdf"_s);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(menu);
    layout->addWidget(client);

    setTabOrder(a4, A1);
    setTabOrder(A1, A2);
    setTabOrder(A2, a3);
    setTabOrder(a3, A5);
    setTabOrder(A5, ob);

    connect(Command19, &QToolButton::clicked, this, &AGENDA::save);
    connect(dsf, &QAction::triggered, this, &AGENDA::save);
    connect(Command18, &QToolButton::clicked, this, &AGENDA::newEntry);
    connect(sdf, &QAction::triggered, this, &AGENDA::newEntry);
    connect(Command17, &QToolButton::clicked, this, &AGENDA::remove);
    connect(sdfdsfsd, &QAction::triggered, this, &AGENDA::remove);
    connect(Command23, &QToolButton::clicked, this, &AGENDA::openSearch);
    connect(sdfdsf, &QAction::triggered, this, &AGENDA::openSearch);
    // "Volta" closes, as the item of that name does in every other window.
    connect(Command11, &QToolButton::clicked, this, &QDialog::close);
    connect(fdfdf, &QAction::triggered, this, &QDialog::close);
    connect(Command20, &QToolButton::clicked, this, &AGENDA::goFirst);
    connect(Command16, &QToolButton::clicked, this, &AGENDA::goPrevious);
    connect(Command8, &QToolButton::clicked, this, &AGENDA::goNext);
    connect(Command21, &QToolButton::clicked, this, &AGENDA::goLast);
    connect(Command9, &QToolButton::clicked, this, &AGENDA::pickCalendarDate);
    connect(Command7, &QPushButton::clicked, this, &AGENDA::showToday);
    connect(Command10, &QPushButton::clicked, this, &AGENDA::showAll);
    connect(Grid1, &PagedGrid::rowActivated, this, &AGENDA::pickDayRow);
    for (PagedGrid *grid : { Grid1, Grid2, Grid3, Grid4 }) {
        connect(grid->pagedModel(), &PagedModel::readFailed, this,
            [this](const QString &message) { Messages::error(this, message); });
    }

    m_positions = new PromptListEditor({ u"AGE1.mdb"_s, u"AGE"_s, u"AGE"_s, u"Cadastro de Posições"_s,
                                           u"Digite a nova posição e clique no botão OK "_s,
                                           u"Cadastro de Posições"_s, true },
        Command5, a4);
    m_groups = new PromptListEditor({ u"AGE2.mdb"_s, u"AGE"_s, u"AGE"_s, u"Cadastro de Grupos"_s,
                                        u"Digite o novo grupo e clique no botão OK "_s,
                                        u"Cadastro de Grupos"_s, true },
        Command4, a3);
    m_events = new PromptListEditor({ u"AGE3.mdb"_s, u"AGE"_s, u"AGE"_s, u"Cadastro de Eventos"_s,
                                        u"Digite o novo evento e clique no botão OK "_s,
                                        u"Cadastro de Eventos"_s, true },
        Command6, A5);

    FieldBehaviour::install(this);
    for (QComboBox *c : { a4, A2, a3, A5 })
        FieldBehaviour::setAutoComplete(c);
    FieldBehaviour::setNoSelectOnEntry(a4);
    FieldBehaviour::setNoSelectOnEntry(a3);
    FieldBehaviour::onEnter(a4, [this] {
        restoreHourglass();
        QTimer::singleShot(0, a4, [this] { a4->lineEdit()->deselect(); });
    });
    a3->installEventFilter(this);
    a3->view()->installEventFilter(this);
    FieldBehaviour::onDeparture(A1, [this] { leaveDate(); });
    // Save, new, delete, search and close take the focus when clicked, so that a click on
    // one of them leaves the date box first (its date check and the day's notice), as
    // every other departure does; clearing the window afterwards then leaves nothing
    // again. The navigation buttons leave the focus where it is.
    for (QToolButton *b : { Command19, Command18, Command17, Command23, Command11 })
        b->setFocusPolicy(Qt::StrongFocus);

    // The load.
    AgendaBook::addMissingIndexes();
    resize(sizeHint());
    CenterForm(this);
    refreshCount();
    loadLists();
    a4->setEditText(kOpen);
    setBoxDay(A1, QDate::currentDate());
    for (PagedGrid *grid : { Grid1, Grid2, Grid3, Grid4 })
        grid->pagedModel()->clear();
    data->setText(QDate::currentDate().toString(u"dd/MM/yyyy"_s));
    if (boxDay(A1).toString(u"dd/MM/yyyy"_s) == data->text())
        fillDay(boxDay(A1));
    tigri();
    a4->setFocus();
}

bool AGENDA::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == a3->view()) {
        // The list takes Enter at its shortcut override, before the key press itself.
        if (event->type() == QEvent::ShortcutOverride && groupListTakes(static_cast<QKeyEvent *>(event))) {
            event->accept();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (groupListTakes(key))
                return groupListKey(key);
            m_groupWalked = key->key() != Qt::Key_Escape;
        }
    }
    // The group list drops open whenever the field is entered, once the entry is over;
    // not when the focus comes back from that list closing, or the list would never
    // stay closed, nor when the window is merely activated again.
    if (watched == a3 && event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            QTimer::singleShot(0, a3, [this] {
                if (a3->hasFocus()) {
                    m_groupWalked = false;
                    a3->showPopup();
                }
            });
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The group list stands open while the field is being typed into, yet the keys are
// the field's: letters go into the box through the type-ahead, and Enter moves on with
// what the box holds. Only the arrow keys walk the list (Enter then takes the item they
// reached) and Esc closes it; a click in the list picks as ever.
bool AGENDA::groupListTakes(const QKeyEvent *event) const
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Escape:
        return false;
    default:
        return true;
    }
}

bool AGENDA::groupListKey(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        const int walkedTo = a3->view()->currentIndex().row();
        if (m_groupWalked && walkedTo >= 0)
            a3->setCurrentIndex(walkedTo);
        a3->hidePopup();
        focusNextControl(this);
        return true;
    }
    m_groupWalked = false; // what is typed now is what the box holds
    int key = keyCodeOf(event);
    const bool typed = key != 0;
    ComboAutoComplete(a3, key);
    if (!typed || key != 0)
        QCoreApplication::sendEvent(a3->lineEdit(), event);
    else // the open list marks the entry completed
        a3->view()->setCurrentIndex(a3->model()->index(a3->currentIndex(), a3->modelColumn()));
    return true;
}

// The count is read before the label is touched, so a failed read leaves the previous number
// showing.
void AGENDA::refreshCount()
{
    guarded(this, [this] { nr->setText(QString::number(m_book.count())); });
}

void AGENDA::loadLists()
{
    const std::pair<PromptListEditor *, QComboBox *> lists[3]
        = { { m_positions, a4 }, { m_groups, a3 }, { m_events, A5 } };
    for (const auto &[editor, box] : lists) {
        // A list file that cannot be read leaves its list empty; the others still load.
        guarded(this, [&] {
            // Cleared before the file is read, so a failure cannot leave names from an earlier
            // load.
            box->clear();
            box->addItems(PromptListItems(editor->description()).names());
            // Undoes the automatic selection of the first name, leaving the field blank until the
            // user chooses.
            box->setCurrentIndex(-1);
        });
    }
}

// Replaces whatever Grid1 was showing, including the full list from showAll. The date box is not
// changed here.
void AGENDA::fillDay(const QDate &day)
{
    guarded(this, [&] { Grid1->pagedModel()->setQuery(m_book.dayQuery(day)); });
}

// Refills the three look-ahead lists, and as a side effect puts the date box back to today, so a
// caller that still needs the typed date must take it first. With today at 10 March, Grid2 covers
// 11 March, Grid3 12 March and Grid4 13 March to 9 April.
void AGENDA::tigri()
{
    setBoxDay(A1, QDate::currentDate());
    const QDate base = boxDay(A1);
    const QDate today = QDate::currentDate();
    // Each header names the list's first day counted from today; the rows are counted
    // from the date box's day, which is today as well.
    const struct
    {
        PagedGrid *grid;
        PagedQuery query;
        QDate first;
    } lists[3] = {
        { Grid2, AgendaBook::dayAheadQuery(base.addDays(1)), today.addDays(1) },
        { Grid3, AgendaBook::dayAheadQuery(base.addDays(2)), today.addDays(2) },
        { Grid4, AgendaBook::rangeQuery(base.addDays(3), base.addDays(30)), today.addDays(3) },
    };
    // Each list on its own: one that fails is reported and stays empty, the others fill.
    QString failure;
    for (const auto &list : lists) {
        int count = 0;
        try {
            // Counted first, so that the model and the header work from the same number.
            count = m_book.rowsOf(list.query);
            list.grid->pagedModel()->setQuery(list.query, count);
            list.grid->scrollToTop();
        } catch (const DbError &e) {
            // The count may already have succeeded when setQuery throws; back at zero, the header
            // agrees with the emptied list.
            count = 0;
            list.grid->pagedModel()->clear();
            // Keeps the first failure's text, so a fault that hits all three lists gives one
            // message after the loop and not three.
            if (failure.isEmpty())
                failure = e.userText();
        }
        // Outside the try block, so a list that failed still gets its day and a count of zero.
        setLookAheadHeader(list.grid, lookAheadHeader(list.first, count));
    }
    if (!failure.isEmpty())
        Messages::error(this, failure);
}

void AGENDA::limpa()
{
    refreshCount();
    tigri();
    setBoxDay(A1, QDate::currentDate());
    ob->clear();
    A2->setEditText(QString());
    a3->setEditText(QString());
    A5->setEditText(QString());
    a4->setEditText(kOpen);
    CODIGO->clear();
    m_identity.forget();
    a4->setFocus();
}

// Runs when the date box is left and from showToday. An invalid date becomes today first, so the
// notice and the day list both work from a real day.
void AGENDA::leaveDate()
{
    todayUnlessValid(A1);
    const QDate day = boxDay(A1);
    guarded(this, [&] {
        // The key is day and month without the year: 25 December of any year asks for "2512".
        const QString notice = m_book.dayNotice(day.toString(u"ddMM"_s));
        if (!notice.isEmpty())
            Messages::info(this, notice);
    });
    // Outside the guarded block, so the day list is requested even if looking up the notice
    // failed.
    fillDay(day);
}

void AGENDA::showToday()
{
    setBoxDay(A1, QDate::currentDate());
    // Setting the box from code does not count as leaving it, so the exit rule is called by hand;
    // the day's notice appears here too.
    leaveDate();
}

void AGENDA::showAll()
{
    // The book's own count of its rows (the one `nr` shows) is the list's total: nothing
    // is left to count while the program is idle.
    guarded(this, [this] { Grid1->pagedModel()->setQuery(m_book.allQuery(), m_book.count()); });
}

void AGENDA::pickCalendarDate()
{
    QDate day = boxDay(A1);
    // A cancelled calendar leaves the box untouched. After a choice the focus goes to the date
    // box, and Grid1 follows once that box is left and leaveDate runs.
    if (GetDate(day, u"Data p/ Agendamento"_s, A1)) {
        setBoxDay(A1, day);
        A1->setFocus();
    }
}

void AGENDA::openSearch()
{
    FieldBehaviour::commitFocusedField(this);
    // The search window lives on the stack and exec blocks until it closes. Nothing here is
    // reloaded afterwards.
    AGENDA3 search(this);
    search.exec();
}

// Collects the fields as they stand, without checks. The id is not on the screen and is not filled
// in; it travels in m_loaded.
AgendaEntry AGENDA::onScreen() const
{
    AgendaEntry e;
    e.CODIGO = CODIGO->text();
    e.A1 = boxDay(A1);
    e.A2 = A2->currentText();
    e.A3 = a3->currentText();
    e.A4 = a4->currentText();
    e.A5 = A5->currentText();
    e.OB = ob->toPlainText();
    return e;
}

void AGENDA::showEntry(const AgendaEntry &e)
{
    CODIGO->setText(e.CODIGO);
    CODIGO->adjustSize();
    setBoxDay(A1, e.A1);
    A2->setEditText(e.A2);
    a3->setEditText(e.A3);
    a4->setEditText(e.A4);
    A5->setEditText(e.A5);
    ob->setPlainText(e.OB);
    m_identity.remember(e.id, e.CODIGO);
    m_loaded = e;
}

std::optional<AgendaEntry> AGENDA::shownStored() const
{
    if (!m_identity.shows(CODIGO->text()))
        return std::nullopt;
    return m_loaded;
}

// Tests event, then position, and stops at the first one missing, giving it the focus. Text made
// of blanks passes, since nothing is trimmed. Deleting asks for the same two fields as saving.
bool AGENDA::checkRequired()
{
    if (A5->currentText().isEmpty()) {
        Messages::info(this, u"Evento não localizado."_s);
        A5->setFocus();
        return false;
    }
    if (a4->currentText().isEmpty()) {
        Messages::info(this, u"Posição não localizada."_s);
        a4->setFocus();
        return false;
    }
    return true;
}

void AGENDA::save()
{
    FieldBehaviour::commitFocusedField(this);
    // The date rule runs before every save, however it was started: a date box left
    // with an impossible date stores today, never an empty or wrong day.
    todayUnlessValid(A1);
    if (!checkRequired())
        return;
    const AgendaEntry entry = onScreen();
    // A failed save keeps the window as it is, so nothing typed is lost.
    const bool saved = guarded(this, [&] {
        const AgendaSaveResult result = m_book.save(entry, shownStored());
        CODIGO->setText(result.code);
        if (result.storedAnew)
            Messages::info(this,
                u"Este agendamento havia sido excluído em outro computador; foi gravado de novo com o código %1."_s
                    .arg(result.code));
        Messages::info(this, kSaved);
    });
    if (!saved)
        return;
    if (entry.A1.toString(u"dd/MM/yyyy"_s) == data->text())
        fillDay(entry.A1);
    limpa();
}

// Clears at once, without asking about text that has not been saved.
void AGENDA::newEntry()
{
    limpa();
}

void AGENDA::remove()
{
    FieldBehaviour::commitFocusedField(this);
    if (!checkRequired())
        return;
    if (!Messages::question(this, u"Deseja realmente apagar este agendamento?"_s))
        return;
    // Only the row that was loaded goes, and only while its code is on screen: never
    // whatever holds that code now. A code on screen that is no longer stored deletes
    // nothing, and the window says it had gone.
    if (const std::optional<AgendaEntry> stored = shownStored()) {
        guarded(this, [&] {
            if (!m_book.remove(stored->id))
                Messages::info(this, alreadyDeletedText);
        });
    } else if (!CODIGO->text().isEmpty()) {
        Messages::info(this, alreadyDeletedText);
    }
    setBoxDay(A1, QDate::currentDate());
    fillDay(QDate::currentDate());
    limpa();
}

// With no entry the window keeps what it shows, so stepping beyond either end, or asking for the
// first of none, changes nothing.
void AGENDA::loadIfFound(const std::optional<AgendaEntry> &entry)
{
    if (entry)
        showEntry(*entry);
}

void AGENDA::goFirst()
{
    guarded(this, [this] { loadIfFound(m_book.first()); });
}

void AGENDA::goLast()
{
    guarded(this, [this] { loadIfFound(m_book.last()); });
}

void AGENDA::goPrevious()
{
    // With no code shown, as after limpa, there is no entry to step from. goFirst and goLast need
    // no such check.
    if (CODIGO->text().isEmpty())
        return;
    guarded(this, [this] { loadIfFound(m_book.previous(CODIGO->text())); });
}

void AGENDA::goNext()
{
    if (CODIGO->text().isEmpty())
        return;
    // Steps from the code on the label, not from m_loaded; edits not yet saved are overwritten
    // when a neighbour is found.
    guarded(this, [this] { loadIfFound(m_book.next(CODIGO->text())); });
}

void AGENDA::pickDayRow(int row)
{
    // An empty grid has no row to take a code from: nothing is loaded.
    const QString code = Grid1->pagedModel()->text(row, kCodeColumn);
    if (code.isEmpty())
        return;
    CODIGO->setText(code);
    CODIGO->adjustSize();
    // A row another desk deleted since it was listed loads nothing: the fields left on
    // screen are no longer those of a stored appointment.
    m_identity.forget();
    guarded(this, [&] { loadIfFound(m_book.byCode(code)); });
    a4->setFocus();
}

// Lets callers open the window through a plain QWidget pointer. A parent, when given, owns the
// window; without one the caller must free it.
QWidget *createAgenda(QWidget *parent)
{
    return new AGENDA(parent);
}

} // namespace velonix
