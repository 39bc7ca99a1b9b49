#include "ajuda.h"

#include "command.h"
#include "fieldbehaviour.h"
#include "guard.h"
#include "helpentries.h"
#include "helpentryeditor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velonix {

namespace {

constexpr quint32 DarkGrey = 0x404040;

// The banner picture stretched across the top of the window.
class Banner : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The gradient runs from corner to corner of the current size, so it fits whatever height
        // the layout gives the banner.
        QPainter p(this);
        QLinearGradient gradient(0, 0, width(), height());
        gradient.setColorAt(0, QColor(0x0b, 0x3d, 0x6b));
        gradient.setColorAt(1, QColor(0x1f, 0x7a, 0x99));
        p.fillRect(rect(), gradient);
    }
};

// The lens is a circle around (10.5, 10.5) with radius 7.5. Its lower right edge lies near (15.8,
// 15.8), so a handle starting at (16.5, 16.5) meets the rim without crossing the lens.
QIcon magnifier()
{
    QPixmap pixmap(28, 28);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(vbColor(DarkGrey), 3));
    p.drawEllipse(QRectF(3, 3, 15, 15));
    p.setPen(QPen(vbColor(DarkGrey), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(16.5, 16.5), QPointF(25, 25));
    return QIcon(pixmap);
}

// Covers a window that is hidden as well as one that is open behind others: show handles the first
// case, raise and activate the second.
void showInFront(QWidget *window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

// Changes one colour role in a copy of the palette and sets it back, leaving the other roles as
// they were.
void setTextColour(QWidget *w, QPalette::ColorRole role, const QColor &colour)
{
    QPalette p = w->palette();
    p.setColor(role, colour);
    w->setPalette(p);
}

} // namespace

Ajuda::Ajuda(QWidget *parent)
    : QWidget(parent,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , A1(new QComboBox(this))
    , Command1(new QPushButton(this))
    , Text1(new QPlainTextEdit(this))
    , Image6(new Banner(this))
    , Label7(new QLabel(u"Digite o tópico desejado e clique na lupa ao lado:"_s, Image6))
{
    setObjectName(u"Ajuda"_s);
    setWindowTitle(u"Software - Ajuda"_s);
    setAutoFillBackground(true);
    setTextColour(this, QPalette::Window, Qt::white);

    Image6->setObjectName(u"Image6"_s);
    Label7->setObjectName(u"Label7"_s);
    setTextColour(Label7, QPalette::WindowText, Qt::white);
    Label7->setBuddy(A1);

    A1->setObjectName(u"A1"_s);
    A1->setAccessibleName(u"Tópico"_s);
    A1->setEditable(true);
    A1->setInsertPolicy(QComboBox::NoInsert);
    // The system's own type-ahead completes the titles; Qt's would fight it.
    A1->setCompleter(nullptr);
    QFont big = A1->font();
    big.setFamilies({ u"AvantGarde Bk BT"_s, u"URW Gothic"_s, u"DejaVu Sans"_s });
    big.setPointSizeF(15.75);
    big.setBold(true);
    A1->setFont(big);
    setTextColour(A1, QPalette::Text, vbColor(DarkGrey));
    A1->setFixedHeight(33);
    // The box is as wide as the window gives it: measuring every one of thousands of
    // titles for a width nobody uses took most of the viewer's first frame.
    A1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    A1->setMinimumContentsLength(20);

    Command1->setObjectName(u"Command1"_s);
    Command1->setAccessibleName(u"Procurar o tópico"_s);
    Command1->setIcon(magnifier());
    Command1->setIconSize(QSize(24, 24));
    Command1->setFixedSize(33, 33);

    Text1->setObjectName(u"Text1"_s);
    Text1->setAccessibleName(u"Texto do tópico"_s);
    Text1->setFrameShape(QFrame::NoFrame);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont text = Text1->font();
    text.setPointSize(12);
    text.setBold(true);
    Text1->setFont(text);
    setTextColour(Text1, QPalette::Text, vbColor(DarkGrey));

    // Client area 575 x 642 pixels: the banner with the instruction, the topic and
    // the magnifier on it, then the text.
    auto *banner = new QGridLayout(Image6);
    banner->setContentsMargins(16, 19, 38, 38);
    banner->setVerticalSpacing(4);
    banner->addWidget(Label7, 0, 0, 1, 2);
    banner->addWidget(A1, 1, 0);
    banner->addWidget(Command1, 1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Image6);
    auto *textRow = new QHBoxLayout;
    textRow->setContentsMargins(8, 0, 6, 6);
    textRow->addWidget(Text1);
    layout->addLayout(textRow, 1);
    setFixedSize(575, 642);

    setTabOrder(A1, Command1);
    setTabOrder(Command1, Text1);

    FieldBehaviour::install(this);
    FieldBehaviour::setAutoComplete(A1);
    FieldBehaviour::onEnter(A1, [this] { Text1->clear(); });
    FieldBehaviour::onDeparture(A1, [this] { lookUp(); });
    connectCommand(this, Command1, nullptr, [this] { lookUp(); });

    // The window sees every key before its controls do.
    qApp->installEventFilter(this);

    // The main program starts the viewer minimised; the viewer shows itself normally.
    setWindowState(Qt::WindowNoState);
    loadTopics();
}

// Qt drops a destroyed object from the application's event filters, so nothing has to be removed
// by hand.
Ajuda::~Ajuda() = default;

void Ajuda::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        CenterForm(this);
    }
}

void Ajuda::loadTopics()
{
    guarded(this, [this] {
        // Read before the list is cleared, so a failed read leaves the topics already shown.
        const QStringList titles = HelpEntries::titles(HelpTable::Topics);
        A1->clear();
        A1->addItems(titles);
        // Filling an empty combo box selects its first item; this undoes it, and the field starts
        // without a topic.
        A1->setCurrentIndex(-1);
    });
}

void Ajuda::lookUp()
{
    const QString title = A1->currentText();
    guarded(this, [&] {
        // A title without a text leaves what the field shows.
        if (const std::optional<QString> text = HelpEntries::text(title))
            Text1->setPlainText(*text);
    });
}

void Ajuda::openCada()
{
    // Made once and reused. The callback lets the maintenance window open the other one through
    // this viewer, which keeps hold of both.
    if (!m_cada)
        m_cada = createCada(this, [this] { openFaq(); });
    showInFront(m_cada);
}

void Ajuda::openFaq()
{
    if (!m_faq)
        m_faq = createFaq(this);
    showInFront(m_faq);
}

bool Ajuda::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees events of every object in the program. The cast needs the widget test before
    // it, and the window test leaves other windows' keys alone, including those of an open
    // drop-down list, which is a window of its own.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == this) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_F12) {
            openCada();
            // Returning true consumes the key, so the focused control does not act on it as well.
            return true;
        }
        if (key == Qt::Key_Escape) {
            close();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Ajuda::closeEvent(QCloseEvent *event)
{
    // The program ends with its maintenance windows; an entry taken out there and
    // not saved again is asked about first.
    for (HelpEntryEditor *editor : { m_cada.data(), m_faq.data() }) {
        // Both editors are asked before either is closed. If the second refuses, the first is
        // still open and the viewer stays too. An editor that was never opened is null and
        // skipped.
        if (editor && !editor->settlePending()) {
            event->ignore();
            return;
        }
    }
    // Runs only once nothing is pending any more, so closing the editors here comes after all the
    // questions.
    for (HelpEntryEditor *editor : { m_cada.data(), m_faq.data() }) {
        if (editor)
            editor->close();
    }
    QWidget::closeEvent(event);
}

} // namespace velonix
