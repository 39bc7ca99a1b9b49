#pragma once

#include <QLineEdit>

namespace velonix {

// The masked edit box. A mask is written as the system writes it: "#" a digit place,
// any other character a literal ("##/##/####", "(##)####-####", "#####-###"). Empty
// places show the prompt character. The value (what is stored and looked up) depends
// on the prompt-inclusion flag: off -> the typed digits only, without literals and
// empty places; on -> the whole text as shown, literals and prompts included.
// Without a mask it is a plain box with a maximum length; a display format
// ("#,##0.00") formats money on leaving. Typing and pasting obey the same rules.
class MaskEdBox : public QLineEdit
{
    Q_OBJECT

public:
    explicit MaskEdBox(QWidget *parent = nullptr);

    void setMask(const QString &mask);     // "" removes the mask
    QString mask() const;
    void setPromptChar(QChar c);           // default "_"
    QChar promptChar() const;
    void setPromptInclude(bool include);
    bool promptInclude() const;
    void setFormat(const QString &format); // display format, e.g. "#,##0.00"
    QString format() const;

    // The value by the prompt-inclusion rule.
    QString value() const;
    // Sets the box from a stored value (typed characters, or the whole text).
    void setValue(const QString &value);
    // The whole text as shown (literals and prompts included).
    QString displayText() const;
    void clearValue();
};

} // namespace velonix
