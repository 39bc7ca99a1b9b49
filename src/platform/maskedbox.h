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
    // Display format, e.g. "#,##0.00": while the box does not have the focus it shows
    // its text formatted; while it has the focus it shows the text as typed. The value
    // is always the text as typed. "" removes the format.
    void setFormat(const QString &format);
    QString format() const;

    // The value by the prompt-inclusion rule.
    QString value() const;
    // Sets the box from a stored value (typed characters, or the whole text). With a
    // mask, a value of the mask's length whose literals stand in their places is laid
    // in place by place; any other value gives its digits to the places in order.
    void setValue(const QString &value);
    // The whole text as shown (literals and prompts included).
    QString displayText() const;
    void clearValue();

    // Whether every digit place holds a digit (true for a box without a mask).
    bool isComplete() const;

    // A money amount written as the format asks ("1.500,50" for "#,##0.00"), or the
    // text unchanged when it is not an amount. Exact: no floating point is involved.
    static QString formatAmount(const QString &text, const QString &format);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    void applyMask();
    void pasteFiltered();
    void insertFiltered(const QString &text);
    bool isPlace(int pos) const;
    int typingPosition() const;
    void showFormatted();

    QString m_mask;
    QChar m_prompt = u'_';
    bool m_promptInclude = false;
    QString m_format;
    // The typed text while the formatted text is shown in its place.
    QString m_raw;
    bool m_showingFormatted = false;
};

} // namespace velonix
