/*
 * Pure text rules behind the register fields: the boxes hand over bare digits or text, and these
 * functions check them, choose the mask to show them under, and turn dates into their stored form
 * and back.
 */
#include "registerfields.h"

#include "digits.h"
#include "taxnumber.h"
#include "textfunctions.h"

#include <QDate>

using namespace Qt::StringLiterals;

namespace velonix {

using digits::onlyDigits;

TaxNumberEntry taxNumberOnExit(const QString &text)
{
    const QString digits = onlyDigits(text);
    // The check gets the number with its separators: 12345678909 goes in as 123456789-09. A text
    // of neither 11 nor 14 digits skips both checks and comes back empty.
    if (digits.size() == 11 && ValidateCpf(digits.left(9) + u'-' + digits.right(2)) == u"True"_s)
        return { digits, cpfMask };
    if (digits.size() == 14
        && ValidateCnpj(digits.left(8) + u'/' + digits.mid(8, 4) + u'-' + digits.right(2))
            == u"True"_s)
        return { digits, cnpjMask };
    return { QString(), taxEditMask };
}

QString taxNumberMaskFor(const QString &storedDigits)
{
    switch (storedDigits.size()) {
    case 11:
        return cpfMask;
    case 14:
        return cnpjMask;
    default:
        return taxEditMask;
    }
}

QString dateOnExit(const QString &digits, FieldKind kind)
{
    // DateToSql reads an empty text as today: only eight digits can be a typed date.
    if (digits.size() == 8 && !DateToSql(digits).isEmpty())
        return digits;
    if (kind == FieldKind::DateToday)
        return QDate::currentDate().toString(u"ddMMyyyy"_s);
    return QString();
}

QString storedDate(const QString &digits)
{
    // The second test refuses eight characters that are not all digits. 05032024 becomes
    // 05/03/2024, which dateDigits turns back into 05032024.
    if (digits.size() != 8 || onlyDigits(digits) != digits)
        return QString();
    return digits.left(2) + u'/' + digits.mid(2, 2) + u'/' + digits.mid(4);
}

QString dateDigits(const QString &stored) { return onlyDigits(stored); }

QString moneyOnExit(const QString &text) { return text.isEmpty() ? u"0,00"_s : text; }

QString withoutApostrophes(const QString &text)
{
    QString out = text;
    out.remove(u'\'');
    return out;
}

} // namespace velonix
