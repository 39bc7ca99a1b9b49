/*
 * Builds the backup dialog entirely in code and runs the whole backup from one slot. The button
 * and the menu item both lead to backup(), which calls makeBackup on the window's own thread and
 * gets the running file count back through a callback. A failure leaves the dialog open for
 * another try, while success shows a summary and closes it.
 */
#include "auto.h"

#include "backup.h"
#include "fieldbehaviour.h"
#include "messages.h"
#include "picturebutton.h"

#include <QDate>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velonix {

AUTO::AUTO(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"AUTO"_s);
    setWindowTitle(u"Backup Automático"_s);

    title = new QLabel(u"Backup"_s, this);
    title->setObjectName(u"title"_s);
    QFont big = title->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 6);
    title->setFont(big);

    Text1 = new QLineEdit(this);
    Text1->setObjectName(u"Text1"_s);
    Text1->setAccessibleName(u"Data"_s);
    // Only a display: backup() reads the current date again and never this text. A window opened
    // on 31/12 and used after midnight therefore copies into the folder named for 01.01.
    Text1->setText(QDate::currentDate().toString(u"dd/MM/yyyy"_s));

    QTDE = new QLabel(this);
    QTDE->setObjectName(u"QTDE"_s);
    QTDE->setAccessibleName(u"Arquivos copiados"_s);
    QTDE->setFrameShape(QFrame::Box);
    // A label does not paint its own background unless told to, so without this the white set in
    // the palette below would not show.
    QTDE->setAutoFillBackground(true);
    QPalette white = QTDE->palette();
    white.setColor(QPalette::Window, Qt::white);
    QTDE->setPalette(white);
    QTDE->setMinimumWidth(80);

    Command16 = new QToolButton(this);
    Command16->setObjectName(u"Command16"_s);
    Command16->setAccessibleName(u"Fazer o backup"_s);
    Command16->setIcon(standardIcon(this, QStyle::SP_DriveHDIcon));
    Command16->setIconSize(QSize(32, 32));
    Command4 = new QToolButton(this);
    Command4->setObjectName(u"Command4"_s);
    Command4->setAccessibleName(u"Fechar"_s);
    Command4->setIcon(standardIcon(this, QStyle::SP_DialogCloseButton));
    Command4->setIconSize(QSize(32, 32));

    menu = new QMenuBar(this);
    menu->setObjectName(u"menu"_s);
    QAction *backupItem = menu->addAction(u"Backup"_s);
    QAction *closeItem = menu->addAction(u"Volta"_s);

    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(u"Data:"_s, this), 0, 0);
    fields->addWidget(Text1, 0, 1);
    fields->addWidget(new QLabel(u"Arquivos:"_s, this), 1, 0);
    fields->addWidget(QTDE, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Command16);
    buttons->addWidget(Command4);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menu);
    layout->addWidget(title);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    connect(Command16, &QToolButton::clicked, this, &AUTO::backup);
    // The menu's "Backup" does what the button does.
    connect(backupItem, &QAction::triggered, this, &AUTO::backup);
    // Closing this way ends the dialog as rejected, whereas a finished backup ends it as accepted.
    connect(Command4, &QToolButton::clicked, this, &QDialog::close);
    connect(closeItem, &QAction::triggered, this, &QDialog::close);

    FieldBehaviour::install(this);
    // The window takes its size from its layout; centre it at that size, not at the
    // size it has before it is first shown.
    adjustSize();
    CenterForm(this);
}

void AUTO::backup()
{
    // Removes the count left by an earlier failed attempt, so that a retry does not start out
    // showing old progress.
    QTDE->clear();
    BackupResult result;
    try {
        // The call returns only when all files are copied or an error is thrown, so the callback
        // runs inside it and can use the window's widgets directly.
        result = makeBackup(QDate::currentDate(), [this](int copied) {
            QTDE->setText(QString::number(copied));
            // setText alone only schedules a repaint, which would wait for the event loop and so
            // until the backup is over. Painting at once lets the label go through 1, 2, 3 as the
            // files are copied.
            QTDE->repaint();
        });
    } catch (const BackupError &e) {
        // The window stays, so the user can put right what failed and try again.
        Messages::error(this, e.userText());
        return;
    }
    QString text = u"O backup foi realizado com sucesso.\n"
                   "Foi criado uma sub-pasta com a data de hoje e salvo os bancos de dados, "
                   "dentro desta pasta.\n"
                   "Está é uma opção de backup, porém é importante que se faça uma cópia da "
                   "pasta toda em um CD,\n"
                   "para que não seja perdida nenhuma informação em caso de problemas com o "
                   "computador."_s;
    // Files copied byte for byte are part of a successful backup, so they add a paragraph to the
    // success text and do not turn it into an error.
    if (!result.copiedAsIs.isEmpty()) {
        // Picks the singular or plural sentence; two names are joined as "a.db, b.db" in the place
        // of %1.
        const bool one = result.copiedAsIs.size() == 1;
        text += (one ? u"\n\nO arquivo %1 não pôde ser lido como banco de dados (está "
                       "danificado ou é de outro programa) e foi copiado como está."_s
                     : u"\n\nOs arquivos %1 não puderam ser lidos como bancos de dados (estão "
                       "danificados ou são de outro programa) e foram copiados como estão."_s)
                    .arg(result.copiedAsIs.join(u", "_s));
    }
    Messages::info(this, text);
    accept();
}

// As a child of `parent`, the dialog is also destroyed with it if it has not been deleted before
// then.
QWidget *createAuto(QWidget *parent) { return new AUTO(parent); }

} // namespace velonix
