#pragma once

#include <QDate>
#include <QDialog>
#include <QWidget>

class QLabel;

namespace velonix {

// picMonth: the month grid the calendar paints itself, seven columns (Sunday first)
// by six rows, one day per cell, a sunken box around the current date.
class MonthGrid : public QWidget
{
    Q_OBJECT

public:
    explicit MonthGrid(QWidget *parent = nullptr);

    QDate currentDate() const { return m_current; }
    // Every move goes through here; a move into another month repaints the whole grid.
    void select(const QDate &day);

    int cellWidth() const;
    int cellHeight() const;
    // The cell of a day of the shown month (column, row), and the day under a point of
    // the grid: the nearest cell, so a click in the strip right of or below the cells
    // picks the day beside it; 0 for a blank cell.
    QPoint cellOf(const QDate &day) const;
    int dayAt(const QPoint &pos) const;

signals:
    void monthChanged();
    void accepted();
    void cancelled();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QRect cellRect(const QDate &day) const;
    int firstOffset() const;

    QDate m_current;
};

// Cale: the calendar from which a date field's day is picked, by keys or mouse.
// Enter or a double-click accepts the current date; Esc or the close box cancels.
class Cale : public QDialog
{
    Q_OBJECT

public:
    explicit Cale(QWidget *parent = nullptr);

    void setDate(const QDate &day);
    QDate date() const;
    bool isAccepted() const { return m_accepted; }
    // Opens just under the anchor, its right edge a little right of the anchor's.
    void placeUnder(const QWidget *anchor);

    MonthGrid *picMonth;
    QLabel *lblPrev; // "<<": a month back
    QLabel *lblMonth; // "dezembro 2026"
    QLabel *lblNext; // ">>": a month on

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void showMonth();
    bool m_accepted = false;
};

// The day picked in the calendar: true when the user accepted one, with `date` set to
// it; false after a cancel, `date` untouched. An invalid `date` starts on today.
bool GetDate(QDate &date, const QString &caption = QString(), QWidget *anchor = nullptr);

} // namespace velonix
