#include "messages.h"

#include <QApplication>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>

using namespace Qt::StringLiterals;

namespace velonix {

namespace {

// A message box wraps its text at about half the screen's width and breaks a word
// too long for that where it can: a long path of a file would read "…/relatorios/"
// on one line and the file's name on the next. The label asks for the width of its
// widest word, as far as the box may grow, so lines wrap between words only.
void keepWordsWhole(QMessageBox &box)
{
    auto *label = box.findChild<QLabel *>(u"qt_msgbox_label"_s);
    const QScreen *screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    if (!label || !screen)
        return;
    const QFontMetrics metrics(label->font());
    static const QRegularExpression space(u"\\s+"_s);
    int widest = 0;
    const QStringList words = label->text().split(space, Qt::SkipEmptyParts);
    for (const QString &word : words)
        widest = std::max(widest, metrics.horizontalAdvance(word) + metrics.averageCharWidth());
    // The box itself grows to min(screen width - 480, 1000) at most, with room kept
    // there for the icon and the margins.
    // Words of ordinary length wrap well as they are; a minimum width asked for them
    // would leave a long text's box one short line high.
    if (widest < 300)
        return;
    const int limit = std::min(screen->availableGeometry().width() - 480, 1000) - 80;
    label->setMinimumWidth(std::min(widest, limit));
}

// The program's title on every box that names no title of its own. Not the
// application's display name: none is set, so that the desktop appends nothing to
// the windows' captions.
QString &programTitleText()
{
    static QString title = u"Velonix"_s;
    return title;
}

QString programTitle()
{
    return programTitleText();
}

class BoxMessages : public Messages
{
protected:
    bool show(QWidget *parent, Kind kind, const QString &text, const QString &title) override
    {
        QMessageBox box(parent);
        box.setWindowTitle(title.isEmpty() ? programTitle() : title);
        box.setText(text);
        keepWordsWhole(box);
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
        case Kind::QuestionDefaultNo:
            box.setIcon(QMessageBox::Question);
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(
                kind == Kind::Question ? QMessageBox::Yes : QMessageBox::No);
            break;
        case Kind::Notice:
            box.setIcon(QMessageBox::Information);
            box.setStandardButtons(QMessageBox::Ok);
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

void Messages::setProgramTitle(const QString &title)
{
    programTitleText() = title;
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

bool Messages::questionDefaultNo(QWidget *parent, const QString &text)
{
    return current()->show(parent, Kind::QuestionDefaultNo, text, QString());
}

void Messages::notice(QWidget *parent, const QString &text)
{
    current()->show(parent, Kind::Notice, text, QString());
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
    m_kinds << kind;
    if (kind != Kind::Question && kind != Kind::QuestionDefaultNo)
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
