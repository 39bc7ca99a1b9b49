#include "messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace velonix {

namespace {

class BoxMessages : public Messages
{
protected:
    bool show(QWidget *parent, Kind kind, const QString &text) override
    {
        QMessageBox box(parent);
        box.setWindowTitle(u"Velonix"_s);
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
    current()->show(parent, Kind::Info, text);
}

QString Messages::requiredText(const QString &label)
{
    return u"O campo ["_s + label + u"], não pode ficar em branco."_s;
}

void Messages::required(QWidget *parent, const QString &label)
{
    current()->show(parent, Kind::Info, requiredText(label));
}

bool Messages::question(QWidget *parent, const QString &text)
{
    return current()->show(parent, Kind::Question, text);
}

void Messages::error(QWidget *parent, const QString &text)
{
    current()->show(parent, Kind::Error, text);
}

ScriptedMessages::ScriptedMessages()
{
    Messages::install(this);
}

ScriptedMessages::~ScriptedMessages()
{
    Messages::install(nullptr);
}

bool ScriptedMessages::show(QWidget *, Kind kind, const QString &text)
{
    m_shown << text;
    if (kind != Kind::Question)
        return false;
    if (m_answers.isEmpty())
        return false;
    return m_answers.takeFirst();
}

} // namespace velonix
