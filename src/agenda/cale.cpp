/*
 * Lets the user pick one day from a small modal month calendar. GetDate() builds the dialog, hands
 * it the starting day, blocks until it closes and writes the day back only when it was accepted.
 * The chosen day lives in the grid alone: keys, clicks and the month arrows all go through
 * MonthGrid::select(), which repaints and announces a change of month so that the dialog can
 * rewrite its title label. The dialog reads the day back from the grid and keeps no copy.
 */
#include "cale.h"

#include "agendadates.h"
#include "fieldbehaviour.h"

#include <algorithm>

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

using namespace Qt::StringLiterals;

namespace velonix {

namespace {

// The calendar is laid out in the system's twips, 15 to the pixel.
constexpr int tw(int twips)
{
    // Integer division, exact for multiples of 15: 2250 twips give 150 pixels.
    return twips / 15;
}

QLabel *boldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

MonthGrid::MonthGrid(QWidget *parent)
    : QWidget(parent)
    , m_current(QDate::currentDate())
{
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(false);
    setAccessibleName(u"Dias do mês"_s);
}

int MonthGrid::cellWidth() const
{
    // One pixel is held back because the selection frame is drawn one pixel past its cell. At a
    // width of 129 this gives 128 / 7 = 18, and seven cells take 126.
    return (width() - 1) / 7;
}

int MonthGrid::cellHeight() const
{
    // Six rows are enough for any month: 31 days starting on a Saturday end at index 6 + 30 = 36,
    // which is row 5.
    return (height() - 1) / 6;
}

int MonthGrid::firstOffset() const
{
    // Blank cells before day 1, from 0 for a month starting on Sunday to 6 for one starting on
    // Saturday.
    return weekdayNumber(QDate(m_current.year(), m_current.month(), 1)) - 1;
}

QPoint MonthGrid::cellOf(const QDate &day) const
{
    // The month of `day` is not looked at: the offset is that of the month shown, so the caller
    // must pass a day of that month. With an offset of 3, day 10 has index 12, column 5 of row 1.
    const int i = firstOffset() + day.day() - 1;
    return { i % 7, i / 7 };
}

QRect MonthGrid::cellRect(const QDate &day) const
{
    const QPoint c = cellOf(day);
    return { c.x() * cellWidth(), c.y() * cellHeight(), cellWidth(), cellHeight() };
}

int MonthGrid::dayAt(const QPoint &pos) const
{
    // A widget too small for its cells would otherwise cause a division by zero below.
    if (cellWidth() <= 0 || cellHeight() <= 0)
        return 0;
    // The cells leave a strip of a few pixels at the right and bottom edges: a click
    // there belongs to the cell beside it, never to a cell of the next row.
    const int column = std::clamp(pos.x() / cellWidth(), 0, 6);
    const int row = std::clamp(pos.y() / cellHeight(), 0, 5);
    // The inverse of cellOf(). With an offset of 3, column 5 of row 1 gives 5 + 1 + 7 - 3 = 10;
    // column 0 of row 0 gives -2, a blank cell, returned as 0.
    const int day = column + 1 + row * 7 - firstOffset();
    return day >= 1 && day <= m_current.daysInMonth() ? day : 0;
}

void MonthGrid::select(const QDate &day)
{
    if (!day.isValid())
        return;
    const bool sameMonth = day.year() == m_current.year() && day.month() == m_current.month();
    const QDate old = m_current;
    // Set before the signal below, since the slot reads the new day back through currentDate().
    m_current = day;
    if (sameMonth) {
        // Only the box moves; the numbers stay.
        update(cellRect(old).adjusted(-1, -1, 1, 1));
        // Both areas are widened by a pixel because the frame's right and bottom lines lie just
        // outside the cell; without that, traces of the old frame would stay.
        update(cellRect(day).adjusted(-1, -1, 1, 1));
    } else {
        update();
        emit monthChanged();
    }
}

void MonthGrid::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QPalette pal = palette();
    // The whole widget is painted here, which is why the automatic background fill is turned off.
    p.fillRect(rect(), pal.color(QPalette::Button));
    const QDate today = QDate::currentDate();
    const bool todaysMonth = today.year() == m_current.year() && today.month() == m_current.month();
    QFont regular = font();
    QFont bold = regular;
    bold.setBold(true);
    for (int d = 1; d <= m_current.daysInMonth(); ++d) {
        const QDate day(m_current.year(), m_current.month(), d);
        const QPoint c = cellOf(day);
        // The day number alone would also match in other months, so today is bold only while its
        // own month is shown.
        p.setFont(todaysMonth && d == today.day() ? bold : regular);
        p.setPen(c.x() == 0 ? QColor(Qt::red) : QColor(Qt::black));
        p.drawText(cellRect(day), Qt::AlignCenter, QString::number(d));
    }
    // A sunken frame: shadow on the left and top, highlight on the right and bottom.
    const QRect box = cellRect(m_current);
    const QPoint bl(box.left(), box.top() + box.height());
    const QPoint tl = box.topLeft();
    const QPoint tr(box.left() + box.width(), box.top());
    const QPoint br(box.left() + box.width(), box.top() + box.height());
    p.setPen(pal.color(QPalette::Dark));
    p.drawLine(bl, tl);
    p.drawLine(tl, tr);
    p.setPen(pal.color(QPalette::Light));
    p.drawLine(tr, br);
    p.drawLine(br, bl);
}

void MonthGrid::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Right:
        select(m_current.addDays(1));
        break;
    case Qt::Key_Left:
        select(m_current.addDays(-1));
        break;
    case Qt::Key_Down:
        select(m_current.addDays(7));
        break;
    case Qt::Key_Up:
        select(m_current.addDays(-7));
        break;
    case Qt::Key_PageDown:
        select(m_current.addMonths(1)); // the month's last day when it is shorter
        break;
    case Qt::Key_PageUp:
        select(m_current.addMonths(-1));
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit accepted();
        break;
    case Qt::Key_Escape:
        emit cancelled();
        break;
    default:
        QWidget::keyPressEvent(event);
        // Returns before the accept() below, so that a key the grid does not use can still travel
        // on to the dialog.
        return;
    }
    event->accept();
}

void MonthGrid::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    // A blank cell gives 0 and leaves the selection as it was.
    if (const int d = dayAt(event->position().toPoint()))
        select(QDate(m_current.year(), m_current.month(), d));
}

void MonthGrid::mouseDoubleClickEvent(QMouseEvent *)
{
    // The first click of the double-click has selected the day.
    emit accepted();
}

Cale::Cale(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(u"Cale"_s);
    setWindowTitle(u"Calendário"_s);
    setModal(true);
    setFixedSize(tw(2250), tw(1980));
    // A day cell is 18 by 13 pixels: the small type the dialog was drawn for fits it.
    QFont small = font();
    // Set before the labels are made, because boldLabel() derives its bold font from the one a
    // label inherits.
    small.setPixelSize(10);
    setFont(small);

    lblPrev = boldLabel(u"<<"_s, this);
    lblPrev->setObjectName(u"lblPrev"_s);
    lblPrev->setAccessibleName(u"Mês anterior"_s);
    lblPrev->setGeometry(tw(0), tw(120), tw(375), tw(255));
    lblMonth = boldLabel(QString(), this);
    lblMonth->setObjectName(u"lblMonth"_s);
    lblMonth->setGeometry(tw(360), tw(120), tw(1575), tw(255));
    lblNext = boldLabel(u">>"_s, this);
    lblNext->setObjectName(u"lblNext"_s);
    lblNext->setAccessibleName(u"Mês seguinte"_s);
    lblNext->setGeometry(tw(1920), tw(120), tw(375), tw(255));

    picMonth = new MonthGrid(this);
    picMonth->setObjectName(u"picMonth"_s);
    picMonth->setGeometry(tw(120), tw(600), tw(1935), tw(1215));

    static const QString initials[7]
        = { u"D"_s, u"S"_s, u"T"_s, u"Q"_s, u"Q"_s, u"S"_s, u"S"_s };
    for (int c = 0; c < 7; ++c) {
        QLabel *head = boldLabel(initials[c], this);
        // Needs the grid's geometry set above: the columns start at 8 + c * 18 pixels, right over
        // the day cells.
        head->setGeometry(picMonth->x() + c * picMonth->cellWidth(), tw(360),
            picMonth->cellWidth(), tw(240));
        if (c == 0)
            head->setStyleSheet(u"color: red"_s);
    }

    lblPrev->installEventFilter(this);
    lblNext->installEventFilter(this);
    connect(picMonth, &MonthGrid::monthChanged, this, &Cale::showMonth);
    connect(picMonth, &MonthGrid::accepted, this, [this] {
        m_accepted = true;
        accept();
    });
    connect(picMonth, &MonthGrid::cancelled, this, &QDialog::reject);

    CenterForm(this);
    // The grid already starts on today without having emitted monthChanged(), so the month label
    // must be filled in once here.
    showMonth();
    picMonth->setFocus();
}

void Cale::setDate(const QDate &day)
{
    // select() ignores an invalid day, so an empty date box opens the calendar on today instead.
    picMonth->select(day.isValid() ? day : QDate::currentDate());
    showMonth();
}

QDate Cale::date() const
{
    return picMonth->currentDate();
}

void Cale::showMonth()
{
    const QDate d = picMonth->currentDate();
    lblMonth->setText(monthName(d.month()) + u' ' + QString::number(d.year()));
}

bool Cale::eventFilter(QObject *watched, QEvent *event)
{
    // Each press counts, and so does the second click of a quick double click.
    const bool press = event->type() == QEvent::MouseButtonPress
        || event->type() == QEvent::MouseButtonDblClick;
    // The event type is tested first, so the cast is reached only for mouse events.
    if (press && (watched == lblPrev || watched == lblNext)
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // addMonths() shortens the day where needed and does not restore it: 31 January goes to 28
        // February in a common year, and back to 28 January.
        picMonth->select(picMonth->currentDate().addMonths(watched == lblPrev ? -1 : 1));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Cale::placeUnder(const QWidget *anchor)
{
    const QPoint bottomRight = anchor->mapToGlobal(QPoint(anchor->width(), anchor->height()));
    // Lines up the right edges, 4 pixels past the anchor's: an anchor ending at (500, 300) and a
    // frame 150 wide put the dialog at (354, 302).
    move(bottomRight.x() - frameGeometry().width() + 4, bottomRight.y() + 2);
}

void Cale::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    picMonth->setFocus();
}

// Returns whether a day was accepted; after a cancel `date` keeps the value it came with, even an
// invalid one. `anchor` may be null: the dialog then has no parent and is not moved under
// anything.
bool GetDate(QDate &date, const QString &caption, QWidget *anchor)
{
    Cale dialog(anchor ? anchor->window() : nullptr);
    dialog.setDate(date);
    if (!caption.isEmpty())
        dialog.setWindowTitle(caption);
    if (anchor)
        dialog.placeUnder(anchor);
    dialog.exec();
    if (dialog.isAccepted())
        date = dialog.date();
    return dialog.isAccepted();
}

} // namespace velonix
