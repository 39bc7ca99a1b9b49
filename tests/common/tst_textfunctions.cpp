/*
 * Checks three conversions of typed text: a day-first date into month-first, a month-first date
 * into ISO, and a keystroke in an amount field into the key to accept. Text that is no real date
 * gives an empty string, and a refused key gives 0. The data rows sit at the edges of length,
 * calendar and separator, where a wrong reading could still look plausible.
 */
#include "textfunctions.h"

#include <QDate>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace velonix;

class tst_TextFunctions : public QObject
{
    Q_OBJECT

private slots:
    void dateToSql_data();
    void dateToSql();
    void dateToSqlEmptyIsToday();
    void sqlDateToIso_data();
    void sqlDateToIso();
    void decimalKeyFilter_data();
    void decimalKeyFilter();
};

void tst_TextFunctions::dateToSql_data()
{
    QTest::addColumn<QString>("dayFirst");
    QTest::addColumn<QString>("expected");

    QTest::newRow("eight digits") << u"25122020"_s << u"12/25/2020"_s;
    // 1 February, written month first. A result of 01/02/2020 would mean the two parts were copied
    // without being exchanged.
    QTest::newRow("eight digits, leading zeros kept") << u"01022020"_s << u"02/01/2020"_s;
    QTest::newRow("ten characters") << u"25/12/2020"_s << u"12/25/2020"_s;
    QTest::newRow("ten characters, day and month not swapped")
        << u"01/02/2020"_s << u"02/01/2020"_s;
    QTest::newRow("leap day") << u"29022020"_s << u"02/29/2020"_s;
    QTest::newRow("seven characters") << u"2512202"_s << QString();
    QTest::newRow("nine characters") << u"25/122020"_s << QString();
    QTest::newRow("date with a blank") << u"25/12/2020 "_s << QString();
    QTest::newRow("no 31 February") << u"31/02/2020"_s << QString();
    QTest::newRow("no 31 February, digits") << u"31022020"_s << QString();
    QTest::newRow("no leap day in 2021") << u"29022021"_s << QString();
    QTest::newRow("month 13") << u"01132020"_s << QString();
    QTest::newRow("all zeros") << u"00000000"_s << QString();
    // An untouched date box is ten characters long, just like a full date, so length alone cannot
    // refuse it. It also differs from an empty text, which stands for today.
    QTest::newRow("empty date box with prompts") << u"__/__/____"_s << QString();
    QTest::newRow("half-typed date box") << u"25/12/____"_s << QString();
    QTest::newRow("letter among the digits") << u"2a122020"_s << QString();
    QTest::newRow("other separators") << u"25-12-2020"_s << QString();
}

void tst_TextFunctions::dateToSql()
{
    QFETCH(QString, dayFirst);
    QFETCH(QString, expected);
    QCOMPARE(DateToSql(dayFirst), expected);
}

void tst_TextFunctions::dateToSqlEmptyIsToday()
{
    // Read the clock on both sides so a run across midnight still passes.
    const QString before = QDate::currentDate().toString(u"MM/dd/yyyy"_s);
    const QString result = DateToSql(QString());
    const QString after = QDate::currentDate().toString(u"MM/dd/yyyy"_s);
    // The result may carry the date from before or after the call; comparing with one reading
    // alone could fail at midnight.
    QVERIFY2(result == before || result == after, qPrintable(result));
}

void tst_TextFunctions::sqlDateToIso_data()
{
    QTest::addColumn<QString>("mmddyyyy");
    QTest::addColumn<QString>("expected");

    QTest::newRow("date") << u"12/25/2020"_s << u"2020-12-25"_s;
    QTest::newRow("month and day stay apart") << u"02/01/2020"_s << u"2020-02-01"_s;
    // Here an empty text has no default, whereas DateToSql turns it into the current date.
    QTest::newRow("empty stays empty") << QString() << QString();
    QTest::newRow("day-first text is not month-first") << u"25/12/2020"_s << QString();
    QTest::newRow("no 30 February") << u"02/30/2020"_s << QString();
    // ISO text also has ten characters, so it is refused for its layout and not for its length.
    QTest::newRow("already ISO") << u"2020-12-25"_s << QString();
    QTest::newRow("wrong length") << u"2/5/2020"_s << QString();
}

void tst_TextFunctions::sqlDateToIso()
{
    QFETCH(QString, mmddyyyy);
    QFETCH(QString, expected);
    // The namespace is spelled out because the test slot has the same name and would hide the free
    // function inside this class.
    QCOMPARE(velonix::sqlDateToIso(mmddyyyy), expected);
}

void tst_TextFunctions::decimalKeyFilter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expected");

    // The text column is what the field holds before the key arrives; whether a comma is already
    // there decides what happens to the next one.
    QTest::newRow("dot becomes comma") << u"12"_s << int('.') << int(',');
    QTest::newRow("comma passes") << u"12"_s << int(',') << int(',');
    QTest::newRow("comma into an empty field") << QString() << int(',') << int(',');
    QTest::newRow("second comma swallowed") << u"12,5"_s << int(',') << 0;
    QTest::newRow("dot after a comma swallowed") << u"12,5"_s << int('.') << 0;
    QTest::newRow("digit passes") << u"12"_s << int('7') << int('7');
    QTest::newRow("digit after the comma, no limit") << u"12,55"_s << int('0') << int('0');
    QTest::newRow("minus swallowed") << u"12"_s << int('-') << 0;
    QTest::newRow("letter swallowed") << u"12"_s << int('a') << 0;
    // Backspace has to pass even after a comma, or the operator could not correct the amount.
    QTest::newRow("backspace passes") << u"12,5"_s << 8 << 8;
    QTest::newRow("Enter swallowed") << u"12"_s << 13 << 0;
    QTest::newRow("tab swallowed") << u"12"_s << 9 << 0;
}

void tst_TextFunctions::decimalKeyFilter()
{
    QFETCH(QString, text);
    QFETCH(int, key);
    QFETCH(int, expected);
    // The call comes first because it also changes key, which the next line compares. QFETCH made
    // a local copy, so the data row stays as it was.
    QCOMPARE(DecimalKeyFilter(text, key), expected);
    QCOMPARE(key, expected); // written back into the key argument too
}

QTEST_APPLESS_MAIN(tst_TextFunctions)
#include "tst_textfunctions.moc"
