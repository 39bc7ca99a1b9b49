/*
 * Checks the CPF and CNPJ validators and the function that adds the punctuation to bare digits.
 * The validators answer with the texts "True" and "False", so the data rows carry strings, not
 * booleans. Qt runs each _data function first and then the test of the same name once per row.
 * Validator rows use a short mask with one separator before the last digits of a CPF, while the
 * formatter produces the fully dotted form.
 */
#include "taxnumber.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace velonix;

class tst_TaxNumber : public QObject
{
    Q_OBJECT

private slots:
    void validateCpf_data();
    void validateCpf();
    void cpfOfOneRepeatedDigitPasses();
    void validateCnpj_data();
    void validateCnpj();
    void formatting_data();
    void formatting();
};

void tst_TaxNumber::validateCpf_data()
{
    QTest::addColumn<QString>("masked");
    QTest::addColumn<QString>("expected");

    // Weights 10 down to 2 over 111444777 give 162, remainder 8 by 11, so the first check digit is
    // 3. Weights 11 down to 2 over those digits and the 3 give 204, remainder 6, so the second is
    // 5.
    QTest::newRow("valid") << u"111444777-35"_s << u"True"_s;
    // The base sums to 210, remainder 1, which gives 0; with that 0 the second sum is 255,
    // remainder 2, which gives 9.
    QTest::newRow("valid, first check digit 0") << u"123456789-09"_s << u"True"_s;
    QTest::newRow("valid, another") << u"529982247-25"_s << u"True"_s;
    QTest::newRow("second check digit wrong") << u"111444777-36"_s << u"False"_s;
    QTest::newRow("check digits swapped") << u"529982247-52"_s << u"False"_s;
    // Remainder 1 gives 0, not 10.
    QTest::newRow("remainder 1 gives 0") << u"100000001-08"_s << u"True"_s;
    QTest::newRow("remainder 1, digits swapped") << u"100000001-80"_s << u"False"_s;
    // The separator is never read.
    QTest::newRow("one and eight zeros") << u"100000000-19"_s << u"True"_s;
    QTest::newRow("dot as separator") << u"100000000.19"_s << u"True"_s;
    QTest::newRow("letter as separator") << u"100000000x19"_s << u"True"_s;
    // One character shorter than the masked form and still valid, so the check digits cannot sit
    // at one fixed offset from the start.
    QTest::newRow("no separator") << u"10000000019"_s << u"True"_s;
    // A non-digit where a base digit belongs, or too short a text, is "False".
    QTest::newRow("letter in the base") << u"11144a777-35"_s << u"False"_s;
    QTest::newRow("prompt characters") << u"111444___-__"_s << u"False"_s;
    QTest::newRow("letter in the check digits") << u"111444777-3x"_s << u"False"_s;
    QTest::newRow("empty") << QString() << u"False"_s;
    // Read with overlapping positions, this text would seem to carry its check digits.
    QTest::newRow("ten characters") << u"1000000042"_s << u"False"_s;
}

void tst_TaxNumber::validateCpf()
{
    QFETCH(QString, masked);
    QFETCH(QString, expected);
    QCOMPARE(ValidateCpf(masked), expected);
}

void tst_TaxNumber::cpfOfOneRepeatedDigitPasses()
{
    // Nine equal digits d sum to 54d and ten to 65d. Both leave the remainder of 10d by 11, which
    // leads back to d as check digit, so the arithmetic alone accepts these numbers.
    for (char16_t d = u'0'; d <= u'9'; ++d) {
        const QString masked = QString(9, QChar(d)) + u'-' + QString(2, QChar(d));
        QCOMPARE(ValidateCpf(masked), u"True"_s);
    }
}

void tst_TaxNumber::validateCnpj_data()
{
    QTest::addColumn<QString>("masked");
    QTest::addColumn<QString>("expected");

    // The base sums to 102, remainder 3, giving 8; the second sum is 120, remainder 10, giving 1.
    QTest::newRow("valid") << u"11222333/0001-81"_s << u"True"_s;
    QTest::newRow("check digits swapped") << u"11222333/0001-18"_s << u"False"_s;
    QTest::newRow("fourteen zeros") << u"00000000/0000-00"_s << u"True"_s;
    QTest::newRow("fourteen ones") << u"11111111/1111-11"_s << u"False"_s;
    // Unlike a CPF, twelve ones do not repeat themselves: the sums are 58 and 78, remainders 3 and
    // 1, giving 8 and 0.
    QTest::newRow("ones with their check digits") << u"11111111/1111-80"_s << u"True"_s;
    QTest::newRow("one and eleven zeros") << u"10000000/0000-64"_s << u"True"_s;
    QTest::newRow("one and eleven zeros, swapped") << u"10000000/0000-46"_s << u"False"_s;
    // Base digits 9 to 12 are read where the mask puts them, whatever the separators.
    QTest::newRow("other separators") << u"11222333.0001.81"_s << u"True"_s;
    // Raising the last base digit from 1 to 2 moves the first sum from 102 to 104, remainder 5, so
    // the first check digit would have to be 6.
    QTest::newRow("branch digit changed") << u"11222333/0002-81"_s << u"False"_s;
    QTest::newRow("letter in the first base digits") << u"1122233x/0001-81"_s << u"False"_s;
    QTest::newRow("letter in the last base digits") << u"11222333/00a1-81"_s << u"False"_s;
    QTest::newRow("prompt characters") << u"________/____-__"_s << u"False"_s;
    QTest::newRow("empty") << QString() << u"False"_s;
    // Without the mask the fixed positions overlap; this text would then seem valid.
    QTest::newRow("digits without the mask") << u"11222333000161"_s << u"False"_s;
}

void tst_TaxNumber::validateCnpj()
{
    QFETCH(QString, masked);
    QFETCH(QString, expected);
    QCOMPARE(ValidateCnpj(masked), expected);
}

void tst_TaxNumber::formatting_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("expected");

    // The length picks the mask, eleven for CPF and fourteen for CNPJ. The last two rows have
    // those lengths but hold a separator, and come back as they went in.
    QTest::newRow("CPF") << u"11144477735"_s << u"111.444.777-35"_s;
    QTest::newRow("CNPJ") << u"11222333000181"_s << u"11.222.333/0001-81"_s;
    QTest::newRow("other length unchanged") << u"1234567"_s << u"1234567"_s;
    QTest::newRow("empty unchanged") << QString() << QString();
    QTest::newRow("eleven characters, not digits") << u"111444777-3"_s << u"111444777-3"_s;
    QTest::newRow("fourteen characters, not digits") << u"11222333/00011"_s << u"11222333/00011"_s;
}

void tst_TaxNumber::formatting()
{
    QFETCH(QString, digits);
    QFETCH(QString, expected);
    QCOMPARE(formatTaxNumber(digits), expected);
}

QTEST_APPLESS_MAIN(tst_TaxNumber)
#include "tst_taxnumber.moc"
