/*
 * Checks the field rules of the registers as plain functions, with no window open: what a tax
 * number or a date becomes when its box is left, and which form is stored or shown. Each rule has
 * a table of inputs and a short test that compares the result. Rejected input is not reported as
 * an error: a tax number turns empty and falls back to the editing mask, and a date turns into
 * today or empty according to its FieldKind.
 */
#include "registerfields.h"

#include <QDate>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace velonix;

// Makes FieldKind known to the meta-type system for use as a test column. The macro belongs
// outside all namespaces, hence the qualified name.
Q_DECLARE_METATYPE(velonix::FieldKind)

class tst_RegisterFields : public QObject
{
    Q_OBJECT

private slots:
    void taxNumberOnExit_data();
    void taxNumberOnExit();
    void storedTaxNumberKeepsItsLength_data();
    void storedTaxNumberKeepsItsLength();
    void dateOnExit_data();
    void dateOnExit();
    void storedDateForm_data();
    void storedDateForm();
};

void tst_RegisterFields::taxNumberOnExit_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("mask");
    QTest::newRow("empty") << u""_s << u""_s << taxEditMask;
    QTest::newRow("ten digits") << u"1114447773"_s << u""_s << taxEditMask;
    QTest::newRow("twelve digits") << u"111444777350"_s << u""_s << taxEditMask;
    QTest::newRow("thirteen digits") << u"1122233300018"_s << u""_s << taxEditMask;
    // Check digits by modulo 11: 111444777 with weights 10 to 2 sums to 162, remainder 8, so 11 -
    // 8 = 3. With that 3 added and weights 11 to 2 the sum is 204, remainder 6, which gives 5.
    QTest::newRow("valid CPF") << u"11144477735"_s << u"11144477735"_s << cpfMask;
    QTest::newRow("CPF with wrong check digits") << u"11144477736"_s << u""_s << taxEditMask;
    // Zeros sum to 0 and give the check digits 00, so the number passes; repeated digits are not
    // refused as such.
    QTest::newRow("CPF of eleven zeros") << u"00000000000"_s << u"00000000000"_s << cpfMask;
    // 100000001 sums to 10 + 2 = 12, remainder 1. Then 11 - 1 would be 10, which is no digit, so
    // the rule takes 0; the second sum is 14, remainder 3, giving 8.
    QTest::newRow("CPF remainder 1 gives 0") << u"10000000108"_s << u"10000000108"_s << cpfMask;
    QTest::newRow("CPF remainder 1 not 10") << u"10000000180"_s << u""_s << taxEditMask;
    QTest::newRow("valid CNPJ") << u"11222333000181"_s << u"11222333000181"_s << cnpjMask;
    QTest::newRow("CNPJ of fourteen zeros")
        << u"00000000000000"_s << u"00000000000000"_s << cnpjMask;
    // Twelve ones sum to 58, remainder 3, so the first check digit would have to be 8.
    QTest::newRow("CNPJ of fourteen ones") << u"11111111111111"_s << u""_s << taxEditMask;
    QTest::newRow("shown CNPJ left unchanged")
        << u"11222333/0001-81"_s << u"11222333000181"_s << cnpjMask;
}

void tst_RegisterFields::taxNumberOnExit()
{
    QFETCH(QString, typed);
    QFETCH(QString, digits);
    QFETCH(QString, mask);
    // Qualified because the test method of the same name hides the free function.
    const TaxNumberEntry entry = velonix::taxNumberOnExit(typed);
    QCOMPARE(entry.digits, digits);
    QCOMPARE(entry.mask, mask);
}

void tst_RegisterFields::storedTaxNumberKeepsItsLength_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("mask");
    QTest::newRow("CPF") << u"11144477735"_s << cpfMask;
    QTest::newRow("CNPJ") << u"11222333000181"_s << cnpjMask;
    QTest::newRow("none") << u""_s << taxEditMask;
    // A stored number of neither eleven nor fourteen digits gets the plain editing mask.
    QTest::newRow("odd length from elsewhere") << u"123"_s << taxEditMask;
}

void tst_RegisterFields::storedTaxNumberKeepsItsLength()
{
    QFETCH(QString, stored);
    QFETCH(QString, mask);
    QCOMPARE(taxNumberMaskFor(stored), mask);
}

void tst_RegisterFields::dateOnExit_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<FieldKind>("kind");
    QTest::addColumn<QString>("result");
    const QString today = QDate::currentDate().toString(u"ddMMyyyy"_s);
    const FieldKind registration = FieldKind::DateToday;
    const FieldKind birth = FieldKind::DateCleared;
    QTest::newRow("registration empty") << u""_s << registration << today;
    // A day that does not exist is treated like an empty or half-typed date: the registration date
    // becomes today, the birth date empty. 29 February passes in 2024, a leap year, and fails in
    // 2023.
    QTest::newRow("registration 31/02/2024") << u"31022024"_s << registration << today;
    QTest::newRow("registration partly typed") << u"1205"_s << registration << today;
    QTest::newRow("registration 29/02/2024") << u"29022024"_s << registration << u"29022024"_s;
    QTest::newRow("registration 29/02/2023") << u"29022023"_s << registration << today;
    QTest::newRow("birth 31/02/2024") << u"31022024"_s << birth << u""_s;
    QTest::newRow("birth partly typed") << u"1205"_s << birth << u""_s;
    QTest::newRow("birth empty") << u""_s << birth << u""_s;
    QTest::newRow("birth 05/12/1980") << u"05121980"_s << birth << u"05121980"_s;
}

void tst_RegisterFields::dateOnExit()
{
    QFETCH(QString, digits);
    QFETCH(FieldKind, kind);
    QFETCH(QString, result);
    QCOMPARE(velonix::dateOnExit(digits, kind), result);
}

void tst_RegisterFields::storedDateForm_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("stored");
    QTest::newRow("leading zero kept") << u"05122020"_s << u"05/12/2020"_s;
    QTest::newRow("two-digit day") << u"25122020"_s << u"25/12/2020"_s;
    QTest::newRow("empty") << u""_s << u""_s;
}

void tst_RegisterFields::storedDateForm()
{
    QFETCH(QString, digits);
    QFETCH(QString, stored);
    QCOMPARE(storedDate(digits), stored);
    // The conversion has to work both ways: if the leading zero of 05122020 were lost, the digits
    // read back would no longer fill the mask's places.
    QCOMPARE(dateDigits(stored), digits);
}

QTEST_MAIN(tst_RegisterFields)
#include "tst_registerfields.moc"
