/*
 * Formats days in Portuguese and moves them between QDate and masked date boxes. A box holds eight
 * digits, day first, and text that is no real day is read as an invalid QDate, which callers must
 * test for.
 */
#include "agendadates.h"

#include "maskedbox.h"

using namespace Qt::StringLiterals;

namespace velonix {

int weekdayNumber(const QDate &day)
{
    // Sunday gives 7 % 7 + 1 = 1 and Saturday 6 % 7 + 1 = 7.
    return day.dayOfWeek() % 7 + 1; // Qt counts Monday = 1 ... Sunday = 7
}

QString weekdayName(const QDate &day)
{
    static const QString names[7] = { u"Domingo"_s, u"Segunda"_s, u"Terça"_s, u"Quarta"_s,
        u"Quinta"_s, u"Sexta"_s, u"Sábado"_s };
    return names[weekdayNumber(day) - 1];
}

QString monthName(int month)
{
    static const QString names[12] = { u"janeiro"_s, u"fevereiro"_s, u"março"_s, u"abril"_s,
        u"maio"_s, u"junho"_s, u"julho"_s, u"agosto"_s, u"setembro"_s, u"outubro"_s,
        u"novembro"_s, u"dezembro"_s };
    return month >= 1 && month <= 12 ? names[month - 1] : QString();
}

QString lookAheadHeader(const QDate &first, int count)
{
    // For Monday 21 December and a count of 7 this gives "Segunda-21/12 - Total - 007" plus the
    // padding; counts above 999 appear in full.
    return weekdayName(first) + u'-' + first.toString(u"dd/MM"_s) + u" - Total - "_s
        + u"%1"_s.arg(count, 3, 10, QLatin1Char('0')) + QString(65, u' ');
}

QDate boxDay(const MaskEdBox *box)
{
    const QString digits = box->value();
    if (digits.size() != 8)
        return {};
    return QDate::fromString(digits, u"ddMMyyyy"_s);
}

void setBoxDay(MaskEdBox *box, const QDate &day)
{
    // An invalid day formats as an empty text.
    box->setValue(day.toString(u"ddMMyyyy"_s));
}

void todayUnlessValid(MaskEdBox *box)
{
    if (!boxDay(box).isValid())
        setBoxDay(box, QDate::currentDate());
}

MaskEdBox *newDateBox(const QString &name, QWidget *parent)
{
    auto *box = new MaskEdBox(parent);
    box->setObjectName(name);
    box->setPromptChar(u' ');
    box->setMask(u"##/##/####"_s);
    return box;
}

} // namespace velonix
