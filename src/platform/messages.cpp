#include "messages.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace velonix {

namespace {

QString programTitle()
{
    return QApplication::applicationDisplayName().isEmpty()
        ? u"Velonix"_s
        : QApplication::applicationDisplayName();
}

class BoxMessages : public Messages
{
protected:
    bool show(QWidget *parent, Kind kind, const QString &text, const QString &title) override
    {
        QMessageBox box(parent);
        box.setWindowTitle(title.isEmpty() ? programTitle() : title);
        box.setText(text);
        switch (kind) {
        case Kind::Info:
            box.setIcon(QMessageBox::NoIcon);
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case Kind::Error:
            box.setIcon(QMessageBox::Critical);
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case Kind::Question:
            box.setIcon(QMessageBox::Question);
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(QMessageBox::Yes);
            break;
        }
        return box.exec() == QMessageBox::Yes;
    }

    QString ask(QWidget *parent, const QString &prompt, const QString &title,
        const QString &defaultText) override
    {
        bool ok = false;
        const QString reply = QInputDialog::getText(
            parent, title.isEmpty() ? programTitle() : title, prompt, QLineEdit::Normal,
            defaultText, &ok);
        return ok ? reply : QString();
    }
};

Messages *g_impl = nullptr;

} // namespace

Messages *Messages::current()
{
    static BoxMessages boxes;
    return g_impl ? g_impl : &boxes;
}

void Messages::install(Messages *impl)
{
    g_impl = impl;
}

void Messages::info(QWidget *parent, const QString &text)
{
    current()->show(parent, Kind::Info, text, QString());
}

QString Messages::requiredText(const QString &label)
{
    return u"O campo ["_s + label + u"], não pode ficar em branco."_s;
}

void Messages::required(QWidget *parent, const QString &label)
{
    current()->show(parent, Kind::Info, requiredText(label), QString());
}

bool Messages::question(QWidget *parent, const QString &text)
{
    return current()->show(parent, Kind::Question, text, QString());
}

bool Messages::question(QWidget *parent, const QString &text, const QString &title)
{
    return current()->show(parent, Kind::Question, text, title);
}

QString Messages::input(
    QWidget *parent, const QString &prompt, const QString &title, const QString &defaultText)
{
    return current()->ask(parent, prompt, title, defaultText);
}

void Messages::error(QWidget *parent, const QString &text)
{
    current()->show(parent, Kind::Error, text, QString());
}

ScriptedMessages::ScriptedMessages()
{
    Messages::install(this);
}

ScriptedMessages::~ScriptedMessages()
{
    Messages::install(nullptr);
}

bool ScriptedMessages::show(QWidget *, Kind kind, const QString &text, const QString &title)
{
    m_shown << text;
    m_titles << title;
    if (kind != Kind::Question)
        return false;
    if (m_answers.isEmpty())
        return false;
    return m_answers.takeFirst();
}

QString ScriptedMessages::ask(
    QWidget *, const QString &prompt, const QString &title, const QString &defaultText)
{
    m_asked << Asked { prompt, title, defaultText };
    return m_replies.isEmpty() ? QString() : m_replies.takeFirst();
}

} // namespace velonix
