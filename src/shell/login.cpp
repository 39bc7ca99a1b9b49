/*
 * Builds the login window and turns a name and password into an open main menu. The constructor
 * lays out the fields and ends in load(), which fills the user list and chooses between the
 * ordinary login and the first-user form. logIn() carries the rest: it checks the fields, creates
 * the first user while m_firstUser is set, asks checkLogin() for the granted modules and passes
 * them to the menu kept in m_menu. After a first-user attempt the list and the layout are set up
 * again, so both follow the register.
 */
#include "login.h"

#include "employeerecord.h"
#include "fieldbehaviour.h"
#include "guard.h"
#include "inicio.h"
#include "messages.h"
#include "passwordfield.h"
#include "picturebutton.h"
#include "programfolder.h"
#include "settings.h"
#include "shell.h"
#include "userpassword.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPalette>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velonix {

QString loginCaption(const QString &sitePath)
{
    // An empty file falls through to the path caption just as a missing one does. A file whose
    // first line is blank still counts as filled and gives a bare "Velonix - ".
    QFile f(sitePath);
    if (f.open(QIODevice::ReadOnly) && f.size() > 0) {
        QByteArray line = f.readLine();
        // readLine() keeps the line end, so "Loja\r\n" loses two bytes here and the caption reads
        // "Velonix - Loja".
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        return u"Velonix - "_s + QString::fromUtf8(line);
    }
    return u"Velonix - "_s + QDir::toNativeSeparators(QFileInfo(sitePath).absoluteFilePath());
}

LOGIN::LOGIN(ModuleTable modules, QWidget *parent)
    : QWidget(parent)
    , m_modules(std::move(modules))
{
    setObjectName(u"LOGIN"_s);
    setWindowTitle(u"Software Velonix"_s);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    Image1 = new QFrame(this);
    Image1->setObjectName(u"Image1"_s);
    Image1->setAccessibleName(u"Fundo"_s);
    Image1->setAutoFillBackground(true);
    {
        // Palette, not a style sheet: the password boxes' own sheet must stay in force.
        QLinearGradient sky(0, 0, 0, 320);
        sky.setColorAt(0, QColor(0x1F, 0x3A, 0x60));
        sky.setColorAt(1, QColor(0x4F, 0x7F, 0xB0));
        QPalette p = Image1->palette();
        p.setBrush(QPalette::Window, sky);
        p.setColor(QPalette::WindowText, Qt::white);
        Image1->setPalette(p);
    }
    outer->addWidget(Image1);

    auto *form = new QGridLayout(Image1);
    form->setContentsMargins(24, 24, 24, 16);
    auto *title = new QLabel(u"Velonix"_s, Image1);
    QFont big = title->font();
    big.setPointSize(22);
    big.setBold(true);
    title->setFont(big);
    form->addWidget(title, 0, 0, 1, 3);

    Aviso = new QLabel(Image1);
    Aviso->setObjectName(u"Aviso"_s);
    Aviso->setWordWrap(true);
    Aviso->setText(u"Nenhum usuário cadastrado. Informe o nome e a senha (duas vezes) do "
                   "primeiro usuário, que terá acesso a todos os módulos."_s);
    form->addWidget(Aviso, 1, 0, 1, 3);

    CC88_0 = new QLabel(u"Usuário:"_s, Image1);
    CC88_0->setObjectName(u"CC88_0"_s);
    A1 = new QComboBox(Image1);
    A1->setObjectName(u"A1"_s);
    A1->setAccessibleName(u"Usuário"_s);
    A1->setEditable(true);
    // By default Enter in an editable combo box adds the typed text to the list, where it would
    // look like a registered user.
    A1->setInsertPolicy(QComboBox::NoInsert);
    // Type-ahead is ComboAutoComplete's; without Qt's own completer the box also
    // leaves a name typed in other capitals as typed when it loses the focus.
    A1->setCompleter(nullptr);
    A1->setMinimumWidth(220);
    CC88_0->setBuddy(A1);
    form->addWidget(CC88_0, 2, 0);
    form->addWidget(A1, 2, 1, 1, 2);

    CC88_1 = new QLabel(u"Senha:"_s, Image1);
    CC88_1->setObjectName(u"CC88_1"_s);
    A2 = new QLineEdit(Image1);
    A2->setObjectName(u"A2"_s);
    A2->setAccessibleName(u"Senha"_s);
    showAsStars(A2);
    CC88_1->setBuddy(A2);
    form->addWidget(CC88_1, 3, 0);
    form->addWidget(A2, 3, 1, 1, 2);

    ConfirmaRotulo = new QLabel(u"Confirme a senha:"_s, Image1);
    ConfirmaRotulo->setObjectName(u"ConfirmaRotulo"_s);
    Confirma = new QLineEdit(Image1);
    Confirma->setObjectName(u"Confirma"_s);
    Confirma->setAccessibleName(u"Confirme a senha"_s);
    showAsStars(Confirma);
    ConfirmaRotulo->setBuddy(Confirma);
    form->addWidget(ConfirmaRotulo, 4, 0);
    form->addWidget(Confirma, 4, 1, 1, 2);

    Command7 = new QPushButton(u"Logar"_s, Image1);
    Command7->setObjectName(u"Command7"_s);
    Command7->setToolTip(u"Clique aqui para se logar."_s);
    form->addWidget(Command7, 5, 2);

    auto *support = new QHBoxLayout;
    Image4 = new QToolButton(Image1);
    Image4->setObjectName(u"Image4"_s);
    Image4->setToolTip(u"Suporte On-Line"_s);
    Image4->setAccessibleName(u"Suporte On-Line"_s);
    Image4->setIcon(standardIcon(this, QStyle::SP_MessageBoxQuestion));
    Image4->setAutoRaise(true);
    // A click on the picture leaves the focus, and so the typing position, in the field the user
    // was in.
    Image4->setFocusPolicy(Qt::NoFocus);
    Label3 = new QLabel(u" Suporte"_s, Image1);
    Label3->setObjectName(u"Label3"_s);
    support->addWidget(Image4);
    support->addWidget(Label3);
    support->addStretch();
    form->addLayout(support, 6, 0, 1, 3);

    // The chain is set once for both modes: Tab skips hidden widgets, so in an ordinary login it
    // goes from A2 straight to Command7.
    setTabOrder(A1, A2);
    setTabOrder(A2, Confirma);
    setTabOrder(Confirma, Command7);

    FieldBehaviour::install(this);
    FieldBehaviour::setAutoComplete(A1);

    connect(Command7, &QPushButton::clicked, this, &LOGIN::logIn);
    connect(Image4, &QToolButton::clicked, this, &LOGIN::openSupport);

    // Last, because load() uses the fields and fixes the window's size from the finished layout.
    load();
}

// Defined here because destroying m_menu needs the complete inicio type, which login.h only
// forward-declares.
LOGIN::~LOGIN() = default;

void LOGIN::load()
{
    setWindowTitle(loginCaption(programFile(u"site.txt"_s)));
    fillUserList();
    setFirstUserMode(userRegisterIsEmpty());
    // Centred only after setFirstUserMode() has fixed the size; earlier, the position would fit a
    // size the window no longer has.
    CenterForm(this);
    A1->setFocus();
}

void LOGIN::fillUserList()
{
    A1->clear();
    const QStringList names = employeeNames();
    A1->addItems(names);
    // The last name in name order stays in the box.
    A1->setCurrentIndex(int(names.size()) - 1);
    // With no names the index above is -1, which selects nothing, and the text is emptied here.
    A1->setEditText(names.isEmpty() ? QString() : names.last());
}

void LOGIN::setFirstUserMode(bool on)
{
    m_firstUser = on;
    Aviso->setVisible(on);
    ConfirmaRotulo->setVisible(on);
    Confirma->setVisible(on);
    Confirma->clear();
    // A fixed-size window, fitted to the rows it shows.
    layout()->activate();
    // Hidden rows do not count in the recalculated hint, so the window shrinks when the first-user
    // rows go.
    setFixedSize(sizeHint());
}

// Returns true only when the user was created, with A1 and A2 still filled, so that logIn() can go
// on to the normal check with them. An exception leaves before the mode changes and the first-user
// form stays up.
bool LOGIN::createFirstUserFromFields()
{
    if (A2->text().isEmpty()) {
        Messages::required(this, u"Senha"_s);
        A2->setFocus();
        return false;
    }
    // The comparison is exact although hashing folds the case: "Abc" and "abc" would give a
    // matching password but are refused here.
    if (Confirma->text() != A2->text()) {
        Messages::info(this, u"As senhas digitadas não conferem. Digite-as novamente."_s);
        A2->clear();
        Confirma->clear();
        A2->setFocus();
        return false;
    }
    // Copied now because fillUserList() puts the last name of the list into the box.
    const QString name = A1->currentText();
    const bool created = createFirstUser(name, A2->text());
    // Either outcome means that a user exists, so the first-user form ends before the result is
    // looked at.
    setFirstUserMode(false);
    fillUserList();
    if (!created) {
        // Someone else made the first user meanwhile: log in as usual from now on.
        Messages::info(this, u"Já existe um usuário cadastrado. Faça o login."_s);
        A2->clear();
        A1->setFocus();
        return false;
    }
    A1->setEditText(name);
    return true;
}

void LOGIN::logIn()
{
    guarded(this, [this] {
        FieldBehaviour::commitFocusedField(this);
        // A first user of blanks only would be a user nobody can pick by name, holding
        // every right.
        const bool blank = m_firstUser ? A1->currentText().trimmed().isEmpty()
                                       : A1->currentText().isEmpty();
        if (blank) {
            Messages::required(this, u"Usuário"_s);
            A1->setFocus();
            return;
        }
        const QString name = A1->currentText();
        std::optional<LoginResult> user;
        try {
            if (m_firstUser && !createFirstUserFromFields())
                return;
            // A newly created first user passes through the same check, which also supplies the
            // modules for the menu.
            user = checkLogin(name, A2->text());
        } catch (const PasswordResourceError &) {
            // Nothing the user typed was wrong: the fields stay for another try.
            Messages::error(this, PasswordResourceError::loginText());
            return;
        }
        if (!user) {
            Messages::info(this, u"Usuário ou senha não cadastrada"_s);
            A2->clear();
            A1->clearEditText();
            A1->setFocus();
            return;
        }
        // The menu goes into m_menu only after load() has returned. If load() throws, m_menu stays
        // empty and the next login builds a new one.
        if (!m_menu) {
            auto menu = std::make_unique<inicio>(m_modules);
            menu->load();
            m_menu = std::move(menu);
        }
        // Runs at every successful login, so on a menu that is already there the new user's rights
        // replace the previous user's.
        m_menu->setUser(name, user->modules);
        m_menu->show();
        m_menu->raise();
        m_menu->activateWindow();
    });
}

void LOGIN::openSupport()
{
    if (!Messages::question(this, u"Deseja acessar nosso suporte On-line?"_s))
        return;
    // The support link never reports a failure.
    Shell::openWebPage(Settings::supportUrl());
}

} // namespace velonix
