#pragma once

#include "moduletable.h"

#include <QWidget>

#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace velonix {

class inicio;

// The login window: lists the users, checks a name and password and shows the main
// menu with that user's rights; it stays open behind the menu for the next login.
// While the user register is empty it asks for the first user instead.
class LOGIN : public QWidget
{
    Q_OBJECT

public:
    // Runs the load (caption, user list). The table goes to the main menu.
    explicit LOGIN(ModuleTable modules, QWidget *parent = nullptr);
    ~LOGIN() override;

    // The main menu, once the first login has created it.
    inicio *mainMenu() const { return m_menu.get(); }
    // True while the window asks for the first user's name and password.
    bool asksForFirstUser() const { return m_firstUser; }

    // Command7: the login check (or the first user's creation).
    void logIn();
    // Image4: the online-support page, after asking.
    void openSupport();

    QFrame *Image1; // the window's background picture
    QLabel *CC88_0; // "Usuário:"
    QLabel *CC88_1; // "Senha:"
    QComboBox *A1; // the user name, typed or picked from every user
    QLineEdit *A2; // the password, shown as "*"
    QLabel *Aviso; // first start only: what to type
    QLabel *ConfirmaRotulo; // first start only: "Confirme a senha:"
    QLineEdit *Confirma; // first start only: the password once more
    QPushButton *Command7; // "Logar"
    QToolButton *Image4; // the online-support picture
    QLabel *Label3; // " Suporte"

private:
    void load();
    void fillUserList();
    void setFirstUserMode(bool on);
    bool createFirstUserFromFields();

    ModuleTable m_modules;
    std::unique_ptr<inicio> m_menu;
    bool m_firstUser = false;
};

// The caption: "Velonix - " and the first line of site.txt; when the file is empty
// or missing, "Velonix - " and the file's full path.
QString loginCaption(const QString &sitePath);

} // namespace velonix
