#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace velonix {

// The message boxes of the system: information (OK only, no icon), the required-field
// box, Yes/No questions with the question icon, and error boxes. Every box carries
// the program's title. Tests install a ScriptedMessages in place of the real boxes.
class Messages
{
public:
    virtual ~Messages() = default;

    static void info(QWidget *parent, const QString &text);
    // "O campo [<label>], não pode ficar em branco."
    static void required(QWidget *parent, const QString &label);
    static bool question(QWidget *parent, const QString &text);
    // A Yes/No question whose box carries a title of its own (the window's) in place
    // of the program's.
    static bool question(QWidget *parent, const QString &text, const QString &title);
    // A Yes/No question whose Enter answers No: where Yes throws something away.
    static bool questionDefaultNo(QWidget *parent, const QString &text);
    // An information box with the information icon, for the windows whose boxes have one.
    static void notice(QWidget *parent, const QString &text);
    static void error(QWidget *parent, const QString &text);

    // An input box: prompt, title and the text offered in its field. Returns the
    // reply as typed; Cancel gives an empty text, as an empty reply does.
    static QString input(QWidget *parent, const QString &prompt, const QString &title,
        const QString &defaultText);

    static QString requiredText(const QString &label);

    // The title of the boxes that name none of their own: "Velonix", or the program's own
    // name for the other program of the system.
    static void setProgramTitle(const QString &title);

    // The active implementation; nullptr restores the real message boxes.
    static void install(Messages *impl);

    enum class Kind { Info, Question, Error, QuestionDefaultNo, Notice };

protected:
    // An empty title stands for the program's title.
    virtual bool show(QWidget *parent, Kind kind, const QString &text, const QString &title) = 0;
    virtual QString ask(QWidget *parent, const QString &prompt, const QString &title,
        const QString &defaultText)
        = 0;

private:
    static Messages *current();
};

// Test double: records every text shown and answers questions from a script
// (in order; "Não" once the script runs out). Input boxes take their replies from a
// script of their own (Cancel once it runs out) and are recorded apart, with the text
// they offered.
class ScriptedMessages : public Messages
{
public:
    ScriptedMessages();
    ~ScriptedMessages() override;

    void answer(bool yes) { m_answers << yes; }
    const QStringList &shown() const { return m_shown; }
    // The title of each box in shown(), empty where it carried the program's title.
    const QStringList &titles() const { return m_titles; }
    // The kind of each box in shown(): its icon and, for a question, its default answer.
    const QList<Kind> &kinds() const { return m_kinds; }
    QString last() const { return m_shown.isEmpty() ? QString() : m_shown.last(); }
    void clear()
    {
        m_shown.clear();
        m_kinds.clear();
        m_titles.clear();
        m_asked.clear();
    }

    struct Asked
    {
        QString prompt;
        QString title;
        QString defaultText;
    };
    void reply(const QString &text) { m_replies << text; }
    const QList<Asked> &asked() const { return m_asked; }

protected:
    bool show(QWidget *parent, Kind kind, const QString &text, const QString &title) override;
    QString ask(QWidget *parent, const QString &prompt, const QString &title,
        const QString &defaultText) override;

private:
    QStringList m_shown;
    QStringList m_titles;
    QList<Kind> m_kinds;
    QList<bool> m_answers;
    QList<Asked> m_asked;
    QStringList m_replies;
};

} // namespace velonix
