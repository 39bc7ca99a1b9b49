#pragma once

#include "helpentryeditor.h"

#include <QPointer>
#include <QWidget>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace velonix {

// The help viewer's one window: the user picks or types a help topic and reads its
// text. F12 opens the topic maintenance; closing the window or Esc ends the program
// with every window it has open.
class Ajuda : public QWidget
{
    Q_OBJECT

public:
    explicit Ajuda(QWidget *parent = nullptr);
    ~Ajuda() override;

    // The maintenance windows, while they are open.
    HelpEntryEditor *cada() const { return m_cada; }
    HelpEntryEditor *faq() const { return m_faq; }

    // F12: shows the topic maintenance window (modeless).
    void openCada();

    QComboBox *A1; // the topic titles, filled once at the start
    QPushButton *Command1; // the magnifier: looks the topic up
    QPlainTextEdit *Text1; // the topic's text; what is typed here is never stored

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void loadTopics();
    void lookUp();
    void openFaq();

    QPointer<HelpEntryEditor> m_cada;
    QPointer<HelpEntryEditor> m_faq;
    bool m_shown = false;

    QWidget *Image6; // the banner across the top
    QLabel *Label7; // what to do, on the banner
};

} // namespace velonix
