/*
 * Turns the text of a money amount into Portuguese words. AmountInWords checks the shape of the
 * text, splits its integer digits into groups of three counted from the right, and has
 * GroupToWords spell each group before adding the scale word. The two cent digits take the same
 * path as a group with a leading zero. Both functions read one constant word table, and text they
 * cannot read yields the empty text, not an error.
 */
#include "amountinwords.h"

#include "digits.h"

using namespace Qt::StringLiterals;

namespace velonix {

namespace {

    using digits::allDigits;
    using digits::isDigit;

    // Eighteen digits make six groups, so the highest position is 5, the last index of the scale
    // tables; a higher limit would read past them.
    constexpr qsizetype maxIntegerDigits = 18; // six groups of three: up to the quadrillions

} // namespace

const NumberWords &LoadNumberWords()
{
    static const NumberWords words {
        { u"", u"um", u"dois", u"três", u"quatro", u"cinco", u"seis", u"sete", u"oito", u"nove" },
        { u"", u"", u"vinte", u"trinta", u"quarenta", u"cinquenta", u"sessenta", u"setenta",
            u"oitenta", u"noventa" },
        { u"dez", u"onze", u"doze", u"treze", u"quatorze", u"quinze", u"dezesseis", u"dezessete",
            u"dezoito", u"dezenove" },
        { u"", u"cem", u"duzentos", u"trezentos", u"quatrocentos", u"quinhentos", u"seiscentos",
            u"setecentos", u"oitocentos", u"novecentos" },
        { u"", u"mil", u"milhão", u"bilhão", u"trilhão", u"quadrilhão" },
        { u"", u"mil", u"milhões", u"bilhões", u"trilhões", u"quadrilhões" },
    };
    return words;
}

QString GroupToWords(const QString &threeDigits)
{
    if (threeDigits.size() != 3 || !allDigits(threeDigits))
        return {};
    const NumberWords &words = LoadNumberWords();
    const int h = threeDigits[0].digitValue();
    const int t = threeDigits[1].digitValue();
    const int u = threeDigits[2].digitValue();

    QStringView hundred = words.hundreds[h];
    // "100" stays "cem", while "101" becomes "cento e um".
    if (h == 1 && (t != 0 || u != 0))
        hundred = u"cento";
    QStringView ten, unit;
    if (t == 1) {
        ten = words.teens[u];
    } else {
        ten = words.tens[t];
        unit = words.units[u];
    }

    QString result;
    for (QStringView part : { hundred, ten, unit }) {
        if (part.isEmpty())
            continue;
        if (!result.isEmpty())
            result += u" e "_s;
        result += part;
    }
    return result;
}

QString AmountInWords(const QString &amount)
{
    const NumberWords &words = LoadNumberWords();
    if (amount.size() < 3)
        return {};

    const QString cents = amount.right(2);
    const QChar separator = amount[amount.size() - 3];
    QString integer = amount.left(amount.size() - 3).trimmed();
    // A digit in the separator's place means the text has no separator at all
    // ("1234"), which would be misread as 1,34.
    if (!allDigits(cents) || isDigit(separator) || !allDigits(integer)
        || integer.size() > maxIntegerDigits)
        return {};

    // Rounds the length up to a multiple of three: 4 digits pad to 6 ("1234" to "001234"), and no
    // digits give no groups.
    const qsizetype padded = (integer.size() + 2) / 3 * 3;
    integer = integer.rightJustified(padded, u'0');
    const qsizetype groups = padded / 3;

    QString text;
    for (qsizetype g = 0; g < groups; ++g) {
        const QString digits = integer.mid(g * 3, 3);
        const QString groupWords = GroupToWords(digits);
        if (groupWords.isEmpty())
            continue; // three zeros: no words, no scale word, no separator
        // Of the three groups of "1234567", the first has position 2 and takes "milhão", since its
        // padded digits are "001".
        const qsizetype position = groups - 1 - g;
        QString part = groupWords;
        if (position > 0) {
            part += u' ';
            part += digits == u"001" ? words.scaleSingular[position] : words.scalePlural[position];
        }
        if (!text.isEmpty())
            text += u',';
        text += part;
    }

    // Cents "50" are spelled as the group "050".
    const QString centWords = GroupToWords(u'0' + cents);
    const QString centUnit = centWords == u"um" ? u" centavo."_s : u" centavos."_s;

    if (text.isEmpty()) {
        // No reais: the cents stand alone, or the amount is zero.
        if (centWords.isEmpty())
            return u"Zero reais."_s;
        return centWords.left(1).toUpper() + centWords.mid(1) + centUnit;
    }

    if (text.startsWith(u'u'))
        text = u"Hu"_s + text.mid(1);
    else
        text = text.left(1).toUpper() + text.mid(1);
    // Only an integer part of exactly one leaves "Hum" alone here; "Hum mil" already takes the
    // plural.
    text += text == u"Hum" ? u" real"_s : u" reais"_s;

    if (centWords.isEmpty())
        return text + u'.';
    return text + u" e "_s + centWords + centUnit;
}

} // namespace velonix
