/*
 * Checks CPF and CNPJ numbers by their check digits and punctuates bare digits for display. Each
 * validator picks its base digits by position and hands them, with its two weight tables and the
 * last two characters, to answer(). The format functions test only length and digits, not the
 * check digits.
 */
#include "taxnumber.h"

#include "digits.h"

#include <span>
#include <vector>

using namespace Qt::StringLiterals;

namespace velonix {

namespace {

    using digits::allDigits;

    // Weighted sum modulo 11; a remainder of 0 or 1 gives 0, otherwise 11 - remainder.
    int checkDigit(std::span<const int> digits, std::span<const int> weights)
    {
        // The loop runs over the digits, so weights must be at least as long. For 111444777 with
        // cpfFirst the sum is 162, the remainder 8 and the result 3.
        int sum = 0;
        for (std::size_t i = 0; i < digits.size(); ++i)
            sum += digits[i] * weights[i];
        const int r = sum % 11;
        return r < 2 ? 0 : 11 - r;
    }

    // Computes both check digits over the base digits and compares them, as text, with
    // the two characters given.
    QString answer(const QString &base, std::span<const int> firstWeights,
        std::span<const int> secondWeights, QStringView given)
    {
        // Must come before the conversion: digitValue() gives -1 for a non-digit, which would
        // distort the sum.
        if (!allDigits(base))
            return u"False"_s;
        std::vector<int> digits;
        digits.reserve(base.size() + 1);
        for (QChar c : base)
            digits.push_back(c.digitValue());
        const int first = checkDigit(digits, firstWeights);
        // The second check digit also covers the first, so the second weight tables are one entry
        // longer. 111444777 followed by 3 sums to 204, remainder 6, giving 5 and the text "35".
        digits.push_back(first);
        const int second = checkDigit(digits, secondWeights);
        const QString computed = QString::number(first) + QString::number(second);
        return given == computed ? u"True"_s : u"False"_s;
    }

    constexpr int cpfFirst[] = { 10, 9, 8, 7, 6, 5, 4, 3, 2 };
    constexpr int cpfSecond[] = { 11, 10, 9, 8, 7, 6, 5, 4, 3, 2 };
    constexpr int cnpjFirst[] = { 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2 };
    constexpr int cnpjSecond[] = { 6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2 };

} // namespace

QString ValidateCpf(const QString &masked)
{
    if (masked.size() < 11)
        return u"False"_s;
    return answer(masked.left(9), cpfFirst, cpfSecond, QStringView(masked).right(2));
}

QString ValidateCnpj(const QString &masked)
{
    if (masked.size() < 15)
        return u"False"_s;
    // In "12345678/0001-95", 16 characters long, the second part starts at index 9 and gives
    // "0001". Dots among the first eight characters, as formatCnpj() places them, lead to "False".
    const QString base = masked.left(8) + masked.mid(masked.size() - 7, 4);
    return answer(base, cnpjFirst, cnpjSecond, QStringView(masked).right(2));
}

QString formatCpf(const QString &digits11)
{
    if (digits11.size() != 11 || !allDigits(digits11))
        return digits11;
    return digits11.left(3) + u'.' + digits11.mid(3, 3) + u'.' + digits11.mid(6, 3) + u'-'
        + digits11.mid(9, 2);
}

QString formatCnpj(const QString &digits14)
{
    if (digits14.size() != 14 || !allDigits(digits14))
        return digits14;
    return digits14.left(2) + u'.' + digits14.mid(2, 3) + u'.' + digits14.mid(5, 3) + u'/'
        + digits14.mid(8, 4) + u'-' + digits14.mid(12, 2);
}

QString formatTaxNumber(const QString &digits)
{
    // The length alone picks the form; the chosen function still returns non-digits unchanged.
    switch (digits.size()) {
    case 11:
        return formatCpf(digits);
    case 14:
        return formatCnpj(digits);
    default:
        return digits;
    }
}

} // namespace velonix
