#pragma once

#include <QDate>
#include <QString>

namespace velonix {

class MaskEdBox;

// Weekday numbers as the agenda counts them: Sunday = 1 ... Saturday = 7.
int weekdayNumber(const QDate &day);
// "Domingo", "Segunda", ... "Sábado", whatever the machine's locale.
QString weekdayName(const QDate &day);
// "janeiro" ... "dezembro", whatever the machine's locale.
QString monthName(int month);

// A look-ahead list's header: "Segunda-21/12 - Total - 003", the count with at least
// three digits, and the 65 blanks that widened the old list's column.
QString lookAheadHeader(const QDate &first, int count);

// The day a date box ("##/##/####") holds: its eight digits read day first; an
// invalid date for an empty, incomplete or impossible box (31/02/2027).
QDate boxDay(const MaskEdBox *box);
void setBoxDay(MaskEdBox *box, const QDate &day);
// The date rule of the agenda's date boxes: a box that holds no valid date gets today.
void todayUnlessValid(MaskEdBox *box);

// The agenda's date boxes: mask "##/##/####", blank as the prompt, the digits as value.
MaskEdBox *newDateBox(const QString &name, QWidget *parent);

} // namespace velonix
