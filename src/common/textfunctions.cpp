/*
 * Converts date texts on their way to a query and filters keystrokes of money fields. A day-first
 * text goes through DateToSql() and its result through sqlDateToIso(); a date that fails in the
 * first gives an empty text, which the second passes on as empty.
 */
#include "textfunctions.h"

#include "digits.h"

#include <QDate>

using namespace Qt::StringLiterals;

namespace velonix {

namespace {

    using digits::allDigits;

    // Reads "dd/mm/yyyy" strictly: two-digit day and month, four-digit year, "/" between.
    QDate readDayFirst(QStringView text)
    {
        // The length test comes first so that the indexes 2 and 5 exist.
        if (text.size() != 10 || text[2] != u'/' || text[5] != u'/')
            return {};
        const QStringView day = text.mid(0, 2), month = text.mid(3, 2), year = text.mid(6, 4);
        if (!allDigits(day) || !allDigits(month) || !allDigits(year))
            return {};
        // An impossible date such as 31/02/2020 gives an invalid QDate, which the caller tests
        // for.
        return QDate(year.toInt(), month.toInt(), day.toInt());
    }

} // namespace

QString DateToSql(const QString &dayFirst)
{
    QString text = dayFirst;
    // Today's date is put in the ten-character form, so it takes the same path as typed text.
    if (text.isEmpty())
        text = QDate::currentDate().toString(u"dd/MM/yyyy"_s);

    QDate date;
    if (text.size() == 8) {
        if (!allDigits(text))
            return {};
        // "05032024" is read as 05/03/2024 and comes out as "03/05/2024".
        date = readDayFirst(text.left(2) + u'/' + text.mid(2, 2) + u'/' + text.mid(4, 4));
    } else if (text.size() == 10) {
        date = readDayFirst(text);
    } else {
        return {};
    }
    if (!date.isValid())
        return {};
    return date.toString(u"MM/dd/yyyy"_s);
}

QString sqlDateToIso(const QString &mmddyyyy)
{
    const QStringView text(mmddyyyy);
    if (text.size() != 10 || text[2] != u'/' || text[5] != u'/')
        return {};
    const QStringView month = text.mid(0, 2), day = text.mid(3, 2), year = text.mid(6, 4);
    if (!allDigits(day) || !allDigits(month) || !allDigits(year))
        return {};
    const QDate date(year.toInt(), month.toInt(), day.toInt());
    if (!date.isValid())
        return {};
    return date.toString(Qt::ISODate);
}

int DecimalKeyFilter(const QString &text, int &key)
{
    if (key >= '0' && key <= '9') {
        // a digit passes, after the comma too
    } else if (key == ',' || key == '.') {
        // With "15" in the field a "." becomes ","; with "1,5" it becomes 0.
        key = text.contains(u',') ? 0 : ',';
    } else if (key != 8) {
        key = 0;
    }
    return key;
}

} // namespace velonix
