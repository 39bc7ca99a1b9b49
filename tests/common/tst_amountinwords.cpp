/*
 * Checks the spelling of amounts in Portuguese words through two functions: GroupToWords for a
 * group of three digits and AmountInWords for a whole amount in reais and cents. Both tests run
 * from tables, one row per case, and both functions answer unusable input with an empty string.
 * The expected texts are compared exactly, down to capitals, the comma without a blank between
 * groups and the final full stop.
 */
#include "amountinwords.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace velonix;

class tst_AmountInWords : public QObject
{
    Q_OBJECT

private slots:
    void groupToWords_data();
    void groupToWords();
    void amountInWords_data();
    void amountInWords();
};

void tst_AmountInWords::groupToWords_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("expected");

    QTest::newRow("001") << u"001"_s << u"um"_s;
    QTest::newRow("003") << u"003"_s << u"três"_s;
    QTest::newRow("010") << u"010"_s << u"dez"_s;
    QTest::newRow("015") << u"015"_s << u"quinze"_s;
    QTest::newRow("019") << u"019"_s << u"dezenove"_s;
    QTest::newRow("021") << u"021"_s << u"vinte e um"_s;
    QTest::newRow("090") << u"090"_s << u"noventa"_s;
    // Exactly one hundred is "cem"; with anything after it the word becomes "cento", as in the
    // next row.
    QTest::newRow("100") << u"100"_s << u"cem"_s;
    QTest::newRow("101") << u"101"_s << u"cento e um"_s;
    QTest::newRow("110") << u"110"_s << u"cento e dez"_s;
    QTest::newRow("120") << u"120"_s << u"cento e vinte"_s;
    QTest::newRow("121") << u"121"_s << u"cento e vinte e um"_s;
    QTest::newRow("305") << u"305"_s << u"trezentos e cinco"_s;
    QTest::newRow("514") << u"514"_s << u"quinhentos e quatorze"_s;
    QTest::newRow("999") << u"999"_s << u"novecentos e noventa e nove"_s;
    // A group of zeros has no words, the same answer as for unusable input.
    QTest::newRow("000") << u"000"_s << QString();
    // The length must be exactly three; shorter groups are not padded, so 12 has to come as 012.
    QTest::newRow("two digits") << u"12"_s << QString();
    QTest::newRow("four digits") << u"1234"_s << QString();
    QTest::newRow("not a digit") << u"1a3"_s << QString();
}

void tst_AmountInWords::groupToWords()
{
    QFETCH(QString, digits);
    QFETCH(QString, expected);
    QCOMPARE(GroupToWords(digits), expected);
}

void tst_AmountInWords::amountInWords_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("expected");

    // A one that opens the text is written "Hum", while inside the text it stays "um".
    QTest::newRow("1,00") << u"1,00"_s << u"Hum real."_s;
    QTest::newRow("2,00") << u"2,00"_s << u"Dois reais."_s;
    QTest::newRow("10,00") << u"10,00"_s << u"Dez reais."_s;
    QTest::newRow("11,00") << u"11,00"_s << u"Onze reais."_s;
    QTest::newRow("16,00") << u"16,00"_s << u"Dezesseis reais."_s;
    QTest::newRow("21,00") << u"21,00"_s << u"Vinte e um reais."_s;
    QTest::newRow("100,00") << u"100,00"_s << u"Cem reais."_s;
    QTest::newRow("101,00") << u"101,00"_s << u"Cento e um reais."_s;
    QTest::newRow("115,00") << u"115,00"_s << u"Cento e quinze reais."_s;
    QTest::newRow("1000,00") << u"1000,00"_s << u"Hum mil reais."_s;
    // Groups are joined by a comma without a blank, and the second one keeps the ordinary "um".
    QTest::newRow("1001,00") << u"1001,00"_s << u"Hum mil,um reais."_s;
    QTest::newRow("2000,00") << u"2000,00"_s << u"Dois mil reais."_s;
    QTest::newRow("21000,00") << u"21000,00"_s << u"Vinte e um mil reais."_s;
    QTest::newRow("101000,00") << u"101000,00"_s << u"Cento e um mil reais."_s;
    QTest::newRow("1000000,00") << u"1000000,00"_s << u"Hum milhão reais."_s;
    // The groups are 1, 001 and 000. The last has no words and leaves no trace, not even a comma.
    QTest::newRow("1001000,00") << u"1001000,00"_s << u"Hum milhão,um mil reais."_s;
    QTest::newRow("2000001,00") << u"2000001,00"_s << u"Dois milhões,um reais."_s;
    // Split from the right into 1, 234 and 567, with 89 as the cents. Each group is spelled on its
    // own and followed by its scale.
    QTest::newRow("1234567,89")
        << u"1234567,89"_s
        << u"Hum milhão,duzentos e trinta e quatro mil,quinhentos e sessenta e sete reais e "
           "oitenta e nove centavos."_s;
    QTest::newRow("1,50") << u"1,50"_s << u"Hum real e cinquenta centavos."_s;
    // One cent takes the singular "centavo", and it is lower case because it doesn't open the
    // text.
    QTest::newRow("1000,01") << u"1000,01"_s << u"Hum mil reais e um centavo."_s;
    QTest::newRow("12,05") << u"12,05"_s << u"Doze reais e cinco centavos."_s;
    QTest::newRow("110,10") << u"110,10"_s << u"Cento e dez reais e dez centavos."_s;
    QTest::newRow("999,99") << u"999,99"_s
                            << u"Novecentos e noventa e nove reais e noventa e nove centavos."_s;

    // The larger scales, singular and plural, up to the eighteen digits allowed.
    QTest::newRow("billions") << u"3000000000,00"_s << u"Três bilhões reais."_s;
    QTest::newRow("one trillion") << u"1000000000000,00"_s << u"Hum trilhão reais."_s;
    // Four groups of zeros lie between 200 and 001, and none of them names its scale.
    QTest::newRow("eighteen digits")
        << u"200000000000000001,00"_s << u"Duzentos quadrilhões,um reais."_s;
    QTest::newRow("one quadrillion") << u"1000000000000000,00"_s << u"Hum quadrilhão reais."_s;

    // The separator is not read (a digit there is not a separator), and blanks around
    // the integer digits do not count, nor do leading zeros.
    QTest::newRow("dot separator") << u"1.50"_s << u"Hum real e cinquenta centavos."_s;
    QTest::newRow("letter separator") << u"1x50"_s << u"Hum real e cinquenta centavos."_s;
    // The last two characters are the cents and the one before them is the separator, which leaves
    // "  12 " to be trimmed to 12.
    QTest::newRow("blanks around") << u"  12 ,05"_s << u"Doze reais e cinco centavos."_s;
    QTest::newRow("leading zeros") << u"0001,00"_s << u"Hum real."_s;

    // Below one real the cents stand alone, with a capital and no "Hum".
    QTest::newRow(",50") << u",50"_s << u"Cinquenta centavos."_s;
    QTest::newRow(",01") << u",01"_s << u"Um centavo."_s;
    QTest::newRow("0,21") << u"0,21"_s << u"Vinte e um centavos."_s;
    QTest::newRow("000,05") << u"000,05"_s << u"Cinco centavos."_s;
    // With nothing on either side the answer is "Zero reais.", so a zero amount can be told from
    // unusable input.
    QTest::newRow(",00") << u",00"_s << u"Zero reais."_s;
    QTest::newRow("0,00") << u"0,00"_s << u"Zero reais."_s;
    QTest::newRow("000,00") << u"000,00"_s << u"Zero reais."_s;

    // Not an amount.
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("one character") << u"5"_s << QString();
    // Three characters are the least an amount can have, as in ",50".
    QTest::newRow("two characters") << u"50"_s << QString();
    QTest::newRow("letter in the reais") << u"1a,00"_s << QString();
    QTest::newRow("letter in the cents") << u"12,5a"_s << QString();
    // The last two characters are ",5", which are not two digits.
    QTest::newRow("one decimal") << u"12,5"_s << QString();
    // The third character from the end is the digit 2 where a separator has to stand.
    QTest::newRow("no separator") << u"1234"_s << QString();
    // The dot falls among the integer digits, where digits alone are accepted.
    QTest::newRow("thousands separators") << u"1.234,56"_s << QString();
    QTest::newRow("negative") << u"-1,00"_s << QString();
    // One digit more than the eighteen allowed gives an empty string, not a shortened amount.
    QTest::newRow("nineteen digits") << u"1000000000000000000,00"_s << QString();
}

void tst_AmountInWords::amountInWords()
{
    QFETCH(QString, amount);
    QFETCH(QString, expected);
    QCOMPARE(AmountInWords(amount), expected);
}

// No application object is created, as these functions work on strings alone.
QTEST_APPLESS_MAIN(tst_AmountInWords)
#include "tst_amountinwords.moc"
