/*
 * Shows the main window and decides which modules the logged-in user may open. load() supplies the
 * company name and setUser() the user and the granted modules; the modules go into a hidden grid,
 * and both methods also copy what they set to the shared Session. Most buttons and menu items lead
 * to openModule(), which looks the module up in that grid before open() creates its window; two
 * menu items go through openUnchecked() instead. Saída and closing the window both end in
 * exitProgram(), with m_exiting keeping the two from calling each other in a circle.
 */
#include "inicio.h"

#include "fieldbehaviour.h"
#include "flexgrid.h"
#include "guard.h"
#include "headofficerecord.h"
#include "moduleright.h"
#include "picturebutton.h"
#include "session.h"
#include "shell.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velonix {

namespace {

    // The tool tip doubles as the accessible name, since the button shows a picture and no text.
    QToolButton *pictureButton(QWidget *parent, const QString &name, const QString &toolTip,
        QStyle::StandardPixmap picture)
    {
        auto *b = new QToolButton(parent);
        b->setObjectName(name);
        b->setToolTip(toolTip);
        b->setAccessibleName(toolTip);
        b->setIcon(standardIcon(parent, picture));
        b->setIconSize(QSize(32, 32));
        b->setFixedSize(48, 48);
        return b;
    }

} // namespace

// Only builds and connects the widgets. The company name stays blank until load() runs, and the
// rights grid has no data rows until setUser() does, so before that the checked buttons open
// nothing.
inicio::inicio(ModuleTable modules, QWidget *parent)
    : QMainWindow(parent)
    , m_modules(std::move(modules))
{
    setObjectName(u"inicio"_s);
    setWindowTitle(u"Velonix Kestrum"_s);

    auto *central = new QWidget(this);
    setCentralWidget(central);
    auto *column = new QVBoxLayout(central);

    // The row of picture buttons, in groups: dispatch; registers; agenda; money; office.
    auto *row = new QHBoxLayout;
    row->setSpacing(2);
    Command16 = pictureButton(
        central, u"Command16"_s, u"Atendimento"_s, QStyle::SP_MessageBoxInformation);
    Command17 = pictureButton(central, u"Command17"_s, u"Motoqueiros"_s, QStyle::SP_ArrowRight);
    Command19 = pictureButton(central, u"Command19"_s, u"Clientes"_s, QStyle::SP_DirHomeIcon);
    Command1 = pictureButton(
        central, u"Command1"_s, u"Funcionários"_s, QStyle::SP_FileDialogContentsView);
    Command13 = pictureButton(central, u"Command13"_s, u"Fornecedores"_s, QStyle::SP_DriveNetIcon);
    Command31
        = pictureButton(central, u"Command31"_s, u"Agenda"_s, QStyle::SP_FileDialogDetailedView);
    Command8 = pictureButton(central, u"Command8"_s, u"Caixa"_s, QStyle::SP_DialogSaveButton);
    Command11 = pictureButton(central, u"Command11"_s, u"Contas a pagar"_s, QStyle::SP_ArrowUp);
    Command15 = pictureButton(central, u"Command15"_s, u"Contas a receber"_s, QStyle::SP_ArrowDown);
    Command10
        = pictureButton(central, u"Command10"_s, u"Cobrança"_s, QStyle::SP_FileDialogListView);
    Command9 = pictureButton(central, u"Command9"_s, u"Recibo"_s, QStyle::SP_FileIcon);
    Command14 = pictureButton(central, u"Command14"_s, u"Empresa"_s, QStyle::SP_ComputerIcon);
    Command2 = pictureButton(central, u"Command2"_s, u"Backup"_s, QStyle::SP_DriveHDIcon);
    Command3 = pictureButton(central, u"Command3"_s, u"Saída"_s, QStyle::SP_DialogCloseButton);
    const QList<QList<QToolButton *>> groups = {
        { Command16 },
        { Command17, Command19, Command1, Command13 },
        { Command31 },
        { Command8, Command11, Command15, Command10, Command9 },
        { Command14, Command2, Command3 },
    };
    // The gap goes before each group but the first, so five groups get four gaps.
    for (qsizetype g = 0; g < groups.size(); ++g) {
        if (g > 0)
            row->addSpacing(16);
        for (QToolButton *b : groups.at(g))
            row->addWidget(b);
    }
    // Takes up the spare width, which pushes the help button to the right end of the row.
    row->addStretch();
    // The help viewer: wider, without a tool tip.
    Command5 = new QToolButton(central);
    Command5->setObjectName(u"Command5"_s);
    Command5->setAccessibleName(u"Ajuda"_s);
    Command5->setIcon(standardIcon(this, QStyle::SP_DialogHelpButton));
    Command5->setIconSize(QSize(32, 32));
    Command5->setFixedSize(96, 48);
    row->addWidget(Command5);
    // Kept for its tool tip; it has never had an action.
    Command4 = pictureButton(central, u"Command4"_s, u"Senhas"_s, QStyle::SP_DialogApplyButton);
    Command4->hide();
    column->addLayout(row);

    nome2 = new QLabel(central);
    nome2->setObjectName(u"nome2"_s);
    nome2->setAccessibleName(u"Nome da empresa"_s);
    QFont big = nome2->font();
    big.setPointSize(28);
    big.setBold(true);
    nome2->setFont(big);
    nome2->setStyleSheet(u"color: #C0C0C0;"_s);
    nome2->setAlignment(Qt::AlignCenter);
    // A long company name goes on over more lines rather than losing both its ends.
    nome2->setWordWrap(true);
    column->addWidget(nome2);

    Picture1 = new QLabel(central);
    Picture1->setObjectName(u"Picture1"_s);
    Picture1->setAccessibleName(u"Imagem"_s);
    Picture1->setMinimumSize(640, 320);
    column->addWidget(Picture1, 1);

    NOME = new QLineEdit(central);
    NOME->setObjectName(u"NOME"_s);
    NOME->setAccessibleName(u"Usuário"_s);
    NOME->hide();

    // Never shown, but not mere display data: hasRight() takes its answer from these rows.
    Grid2 = new FlexGrid(central);
    Grid2->setObjectName(u"Grid2"_s);
    Grid2->setAccessibleName(u"Direitos do usuário"_s);
    Grid2->setCols(2);
    Grid2->setRows(1);
    Grid2->setFixedRows(1);
    Grid2->setFixedCols(0);
    Grid2->setTextMatrix(0, 0, u"Módulo"_s);
    Grid2->setTextMatrix(0, 1, u"Acesso"_s);
    Grid2->hide();

    // Ties each button to the module name that is both looked up in the user's rights and used as
    // key in the module table. The exit and help buttons are left out and connected on their own,
    // as they need no right.
    const QList<std::pair<QToolButton *, QString>> checked = {
        { Command16, Module::Atendimento },
        { Command17, Module::Courier },
        { Command19, Module::Clientes },
        { Command1, Module::Funcionarios },
        { Command13, Module::Fornecedores },
        { Command31, Module::Agenda },
        { Command8, Module::Caixa },
        { Command11, Module::ContasPagar },
        { Command15, Module::ContasReceber },
        { Command10, Module::Cobranca },
        { Command9, Module::Recibo },
        { Command14, Module::Empresa },
        { Command2, Module::Backup },
    };
    // The module name is captured by value, because the list is gone when the constructor returns
    // while the handlers live on.
    for (const auto &[button, module] : checked)
        connect(button, &QToolButton::clicked, this, [this, module] { openModule(module); });
    connect(Command3, &QToolButton::clicked, this, &inicio::exitProgram);
    connect(Command5, &QToolButton::clicked, this, &inicio::startHelp);

    // Must run before the minimum width is set, which is measured from the finished menu bar.
    buildMenu();
    // The blanks in the captions space the menu bar across the window: make room.
    setMinimumWidth(menuBar()->sizeHint().width() + 16);
}

// Fills the menu bar with the same modules as the buttons, plus the service table and the
// contract, which have no button. The small lambdas keep each entry on one line: item adds an
// action, menu adds a submenu, and checked or unchecked chooses whether the user's rights are
// consulted.
void inicio::buildMenu()
{
    QMenuBar *bar = menuBar();
    // The owner is generic because entries go both into submenus and straight onto the bar.
    auto item = [this](auto *owner, const QString &name, const QString &caption,
                    std::function<void()> action) {
        QAction *a = owner->addAction(caption);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, std::move(action));
        return a;
    };
    // Returns a handler that holds its own copy of the module name, so it stays valid after
    // buildMenu() has returned.
    auto checked = [this](const QString &module) { return [this, module] { openModule(module); }; };
    auto unchecked = [this](const QString &key) { return [this, key] { openUnchecked(key); }; };
    // The blanks are part of the caption: "02-Cadastros" has 12 characters and with 33 blanks
    // becomes 45 wide. Changing a count shifts the entries after it and the window's minimum
    // width.
    auto menu = [bar](const QString &name, const QString &caption, int blanks) {
        QMenu *m = bar->addMenu(caption + QString(blanks, u' '));
        m->setObjectName(name);
        // The menu and the action that stands for it on the bar are separate objects, so both get
        // the name.
        m->menuAction()->setObjectName(name);
        return m;
    };

    item(bar, u"ffgf"_s, u"01-Atendimento"_s, checked(Module::Atendimento));

    QMenu *frrt = menu(u"frrt"_s, u"02-Cadastros"_s, 33);
    item(frrt, u"asdwer"_s, u"01-Courier (entregador/motoqueiro)"_s, checked(Module::Courier));
    item(frrt, u"qweq"_s, u"02-Clientes"_s, checked(Module::Clientes));
    item(frrt, u"fghfghfgh"_s, u"03-Funcionários"_s, checked(Module::Funcionarios));
    item(frrt, u"fdfdfd"_s, u"04-Fornecedores"_s, checked(Module::Fornecedores));
    item(frrt, u"gggg"_s, u"05-Tabela de Serviços"_s, unchecked(ServiceTableKey));

    item(bar, u"ghgh"_s, u"03 -Agenda"_s + QString(4, u' '), checked(Module::Agenda));

    QMenu *dfgd = menu(u"dfgd"_s, u"04-Financeiro"_s, 51);
    item(dfgd, u"er34"_s, u"01-Caixa"_s, checked(Module::Caixa));
    item(dfgd, u"ffd"_s, u"02-Contas a pagar"_s, checked(Module::ContasPagar));
    item(dfgd, u"ffasdf"_s, u"03-Contas a receber"_s, checked(Module::ContasReceber));
    item(dfgd, u"dfdfd"_s, u"04-Cobrança"_s, checked(Module::Cobranca));
    item(dfgd, u"dfgdfg"_s, u"05-Recibo"_s, checked(Module::Recibo));

    QMenu *ggtryt = menu(u"ggtryt"_s, u"05-Retaguarda"_s, 15);
    item(ggtryt, u"dfgdfgdfg"_s, u"01-Empresa"_s, checked(Module::Empresa));
    item(ggtryt, u"dfdsfds"_s, u"02-Backup"_s, checked(Module::Backup));
    item(ggtryt, u"fffd"_s, u"03-Ver Contrato"_s, unchecked(ContractKey));
    item(ggtryt, u"dfggg"_s, u"04-Saída"_s, [this] { exitProgram(); });
}

void inicio::load()
{
    // Centred at the size it is shown with, which its layout decides.
    adjustSize();
    CenterForm(this);
    nome2->setText(HeadOfficeRecord::load().e1);
    // Kept in the session so that other windows can use the name without reading the file again.
    Session::current().companyName = nome2->text();
}

// Makes this user the current one. The list holds only modules the user may open, so each row gets
// AccessYes; three modules give four rows, heading included.
void inicio::setUser(const QString &name, const QStringList &modules)
{
    // Drops the rows of a former user, whose rights would otherwise still be found by hasRight().
    Grid2->setRows(1);
    for (const QString &module : modules) {
        const int r = Grid2->rows();
        Grid2->setRows(r + 1);
        Grid2->setTextMatrix(r, 0, module);
        Grid2->setTextMatrix(r, 1, AccessYes);
    }
    NOME->setText(name);
    Session &session = Session::current();
    session.userName = name;
    session.modules = modules;
}

// Looks for the exact module name, letter case included, in column 0. The access column is not
// consulted, because setUser() adds granted modules only. With just the heading row n is 0 and the
// answer is false.
bool inicio::hasRight(const QString &module)
{
    const int n = Grid2->rows() - 1;
    for (int i = 1; i <= n; ++i) {
        Grid2->setRow(i);
        Grid2->setCol(0);
        if (Grid2->textMatrix(i, 0) == module)
            return true;
    }
    return false;
}

void inicio::openModule(const QString &module)
{
    // A missing right is passed over without a message; the click simply has no effect.
    if (!hasRight(module))
        return;
    open(m_modules.value(module));
}

// Skips hasRight(), so what is reached this way opens for every user. Use it only for entries that
// need no right.
void inicio::openUnchecked(const QString &key) { open(m_modules.value(key)); }

// Creates the entry's window and shows it in one of two ways: a modal dialog runs here until it
// closes and is then deleted, while other windows are shown and delete themselves on closing. An
// entry without a create function is ignored.
void inicio::open(const ModuleEntry &entry)
{
    if (!entry.create)
        return;
    guarded(this, [this, &entry] {
        // Noted before the hourglass goes up, because override cursors stack: from depth 0 the
        // hourglass makes 1, and restoring to the noted depth removes just what was added since.
        const int cursors = overrideCursorDepth();
        if (entry.hourglass)
            setHourglass();
        QWidget *window = entry.create(this);
        if (!window) {
            restoreOverrideCursors(cursors);
            return;
        }
        if (auto *dialog = qobject_cast<QDialog *>(window); dialog && entry.modal) {
            // The dialog may be destroyed while exec() runs. The QPointer then turns null and the
            // delete below does nothing, where a plain pointer would be deleted twice.
            QPointer<QDialog> guard(dialog);
            dialog->exec();
            delete guard.data();
            // A window closed before its first field took the focus leaves no hourglass.
            restoreOverrideCursors(cursors);
            return;
        }
        // Nobody waits for this window, so closing it must also free it.
        window->setAttribute(Qt::WA_DeleteOnClose);
        // A widget created with this window as parent would otherwise be drawn inside it. The flag
        // has to be set before show(), since changing window flags hides a widget.
        window->setWindowFlag(Qt::Window);
        if (entry.modal)
            window->setWindowModality(Qt::ApplicationModal);
        window->show();
    });
}

QString inicio::helpViewerPath()
{
    // Taken from the program's own folder, so the folder it was started from makes no difference.
    return QDir(QCoreApplication::applicationDirPath()).filePath(u"ajuda"_s);
}

void inicio::startHelp()
{
    // A viewer that is missing or fails to start is not reported.
    Shell::startDetached(helpViewerPath());
}

void inicio::exitProgram()
{
    // Set before anything else: quit() may close the windows, which brings closeEvent() back here,
    // and the flag stops a second round.
    m_exiting = true;
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows)
        w->hide();
    QCoreApplication::quit();
}

// Closing the main window ends the whole program, even with other windows open, unless the exit is
// already under way.
void inicio::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (!m_exiting)
        exitProgram();
}

} // namespace velonix
