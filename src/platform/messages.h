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
    static void error(QWidget *parent, const QString &text);

    static QString requiredText(const QString &label);

    // The active implementation; nullptr restores the real message boxes.
    static void install(Messages *impl);

protected:
    enum class Kind { Info, Question, Error };
    virtual bool show(QWidget *parent, Kind kind, const QString &text) = 0;

private:
    static Messages *current();
};

// Test double: records every text shown and answers questions from a script
// (in order; "Não" once the script runs out).
class ScriptedMessages : public Messages
{
public:
    ScriptedMessages();
    ~ScriptedMessages() override;

    void answer(bool yes) { m_answers << yes; }
    const QStringList &shown() const { return m_shown; }
    QString last() const { return m_shown.isEmpty() ? QString() : m_shown.last(); }
    void clear() { m_shown.clear(); }

protected:
    bool show(QWidget *parent, Kind kind, const QString &text) override;

private:
    QStringList m_shown;
    QList<bool> m_answers;
};

} // namespace velonix
