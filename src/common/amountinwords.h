#pragma once

#include <QString>
#include <QStringView>

#include <array>

namespace velonix {

// The constant word tables of the amount in words. Index by digit (units, tens,
// hundreds), by the value 10..19 less 10 (teens) and by group position counted
// from the right (scales; 0 is the units group, which has no scale word).
struct NumberWords
{
    std::array<QStringView, 10> units;
    std::array<QStringView, 10> tens;
    std::array<QStringView, 10> teens;
    std::array<QStringView, 10> hundreds;
    std::array<QStringView, 6> scaleSingular;
    std::array<QStringView, 6> scalePlural;
};

// The word tables; constant, so filling them once serves every call.
const NumberWords &LoadNumberWords();

// Three digit characters to their words ("121" -> "cento e vinte e um"); the empty
// text for "000" and for anything that is not exactly three digits.
QString GroupToWords(const QString &threeDigits);

// A money amount written out in words as on cheques and receipts: "1,50" ->
// "Hum real e cinquenta centavos.". The text is the integer digits (up to 18, no
// thousands separators, blanks around them ignored), one separator character that
// is not read (but may not be a digit) and exactly two cent digits.
// Amounts below one real write the cents alone with a capital, ",50" -> "Cinquenta
// centavos.", ",01" -> "Um centavo." ("Hum" guards integer amounts only); a zero
// amount (",00", "0,00") is "Zero reais.". The empty text, and any text that is not
// an amount of that shape, gives the empty text.
QString AmountInWords(const QString &amount);

} // namespace velonix
