/*
 * Checks the money type against fixed tables: which texts it reads or refuses, how it writes
 * amounts, and how its sums behave at the ends of the 64-bit range. Amounts are whole centavos in
 * a qint64, so comparisons are exact and the limits can be tested to the last centavo. Texts use a
 * comma for decimals and a dot for thousands. The last test runs an overflowing sum through
 * guarded and reads the resulting message from ScriptedMessages.
 */
#include "guard.h"
#include "messages.h"
#include "money.h"

#include <QtTest>

#include <functional>

#include <limits>

using namespace Qt::StringLiterals;
using namespace velonix;

// Qt Test runs the private slots as tests and pairs them by name: a slot ending in _data fills the
// table, then its partner runs once per row.
class tst_Money : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void refused_data();
    void refused();
    void format_data();
    void format();
    void arithmetic();
    void sumsOutOfRange_data();
    void sumsOutOfRange();
    void guardShowsTheOverflow();
};

void tst_Money::parse_data()
{
    // Column names and types must match the QFETCH lines in parse(). The cells are wrapped in
    // qint64 because a plain int would be rejected as the wrong type.
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("cents");

    QTest::newRow("one decimal") << u"1234,5"_s << qint64(123450);
    QTest::newRow("thousands dot") << u"1.234,50"_s << qint64(123450);
    QTest::newRow("zero with decimals") << u"0,00"_s << qint64(0);
    QTest::newRow("zero") << u"0"_s << qint64(0);
    QTest::newRow("whole reais") << u"12"_s << qint64(1200);
    QTest::newRow("no integer digits") << u",5"_s << qint64(50);
    QTest::newRow("one centavo") << u"0,01"_s << qint64(1);
    QTest::newRow("trailing comma") << u"12,"_s << qint64(1200);
    QTest::newRow("blanks around") << u"  12,30 "_s << qint64(1230);
    QTest::newRow("negative") << u"-1.234,50"_s << qint64(-123450);
    QTest::newRow("negative cents only") << u"-,5"_s << qint64(-50);
    QTest::newRow("negative zero") << u"-0,00"_s << qint64(0);
    QTest::newRow("millions grouped") << u"1.234.567,89"_s << qint64(123456789);
    // A dot only groups thousands, so this is 1234 reais, or 123400 centavos.
    QTest::newRow("grouped, no decimals") << u"1.234"_s << qint64(123400);
    QTest::newRow("largest") << u"92233720368547758,07"_s << std::numeric_limits<qint64>::max();
    // The negative side reaches one centavo further than the positive, so this amount cannot be
    // read as a positive qint64 and then negated.
    QTest::newRow("most negative")
        << u"-92233720368547758,08"_s << std::numeric_limits<qint64>::min();
}

void tst_Money::parse()
{
    QFETCH(QString, text);
    QFETCH(qint64, cents);
    const std::optional<Money> money = Money::parse(text);
    // QVERIFY leaves the function on failure, so the optional is dereferenced only when it holds a
    // value.
    QVERIFY(money.has_value());
    QCOMPARE(money->cents(), cents);
}

void tst_Money::refused_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << QString();
    QTest::newRow("blanks") << u"   "_s;
    QTest::newRow("minus alone") << u"-"_s;
    QTest::newRow("comma alone") << u","_s;
    QTest::newRow("letters") << u"abc"_s;
    QTest::newRow("letter after digits") << u"12a"_s;
    QTest::newRow("letter in the decimals") << u"12,5a"_s;
    QTest::newRow("two commas") << u"1,2,3"_s;
    // Extra decimals are refused, neither rounded nor taken for a thousands group.
    QTest::newRow("three decimals") << u"1,234"_s;
    QTest::newRow("short group after the dot") << u"1.23,00"_s;
    QTest::newRow("dot as decimal point") << u"12.34"_s;
    QTest::newRow("long group after the dot") << u"1.2345"_s;
    // Digits may run on without dots, but once a dot appears the first group is held to three
    // digits.
    QTest::newRow("long first group") << u"1234.567"_s;
    QTest::newRow("two dots together") << u"1..234"_s;
    QTest::newRow("dot first") << u".234"_s;
    QTest::newRow("dot after the comma") << u"1,2.3"_s;
    QTest::newRow("blank inside") << u"1 234,50"_s;
    QTest::newRow("plus sign") << u"+5"_s;
    QTest::newRow("two minus signs") << u"--5"_s;
    QTest::newRow("minus at the end") << u"5-"_s;
    // This row and the next lie one centavo outside the limits that parse_data() accepts.
    QTest::newRow("too large") << u"92233720368547758,08"_s;
    QTest::newRow("too negative") << u"-92233720368547758,09"_s;
}

void tst_Money::refused()
{
    QFETCH(QString, text);
    QVERIFY(!Money::parse(text).has_value());
}

void tst_Money::format_data()
{
    QTest::addColumn<qint64>("cents");
    QTest::addColumn<QString>("formatted");
    QTest::addColumn<QString>("plain");

    QTest::newRow("zero") << qint64(0) << u"0,00"_s << u"0,00"_s;
    QTest::newRow("cents") << qint64(5) << u"0,05"_s << u"0,05"_s;
    QTest::newRow("one real") << qint64(100) << u"1,00"_s << u"1,00"_s;
    QTest::newRow("below a thousand") << qint64(99999) << u"999,99"_s << u"999,99"_s;
    QTest::newRow("a thousand") << qint64(100000) << u"1.000,00"_s << u"1000,00"_s;
    QTest::newRow("thousands") << qint64(123450) << u"1.234,50"_s << u"1234,50"_s;
    QTest::newRow("hundred thousands") << qint64(12345678) << u"123.456,78"_s << u"123456,78"_s;
    QTest::newRow("millions") << qint64(123456789) << u"1.234.567,89"_s << u"1234567,89"_s;
    QTest::newRow("negative") << qint64(-123450) << u"-1.234,50"_s << u"-1234,50"_s;
    // Whole reais here are -5 / 100 = 0, which carries no sign, so the minus has to come from the
    // full amount.
    QTest::newRow("negative cents") << qint64(-5) << u"-0,05"_s << u"-0,05"_s;
    QTest::newRow("largest") << std::numeric_limits<qint64>::max() << u"92.233.720.368.547.758,07"_s
                             << u"92233720368547758,07"_s;
    QTest::newRow("most negative") << std::numeric_limits<qint64>::min()
                                   << u"-92.233.720.368.547.758,08"_s << u"-92233720368547758,08"_s;
}

void tst_Money::format()
{
    QFETCH(qint64, cents);
    QFETCH(QString, formatted);
    QFETCH(QString, plain);
    const Money money = Money::fromCents(cents);
    QCOMPARE(money.format(), formatted);
    QCOMPARE(money.plain(), plain);
    // Both written forms read back to the same amount.
    QCOMPARE(Money::parse(formatted), money);
    // An empty optional never equals a Money, so a refused text fails here too.
    QCOMPARE(Money::parse(plain), money);
}

void tst_Money::arithmetic()
{
    const Money a = *Money::parse(u"10,50"_s);
    const Money b = *Money::parse(u"0,55"_s);
    QCOMPARE((a + b).format(), u"11,05"_s);
    // 55 - 1050 = -995 centavos.
    QCOMPARE((b - a).format(), u"-9,95"_s);
    QCOMPARE((a - a), Money());
    QVERIFY(b < a);
    QVERIFY(-a < b);
    QVERIFY(a != b);
    QCOMPARE(a <=> *Money::parse(u"10,5"_s), std::strong_ordering::equal);
    Money total;
    total += a;
    total -= b;
    QCOMPARE(total.cents(), qint64(995));
}

using MoneyStep = std::function<Money()>;
// Needed before the type can serve as a test column, and it must stand outside any namespace.
Q_DECLARE_METATYPE(MoneyStep)

namespace {
constexpr qint64 most = std::numeric_limits<qint64>::max();
constexpr qint64 least = std::numeric_limits<qint64>::min();
}

void tst_Money::sumsOutOfRange_data()
{
    // The sum is stored as a callable so that it runs inside the try block of the test, not while
    // the table is being built.
    QTest::addColumn<MoneyStep>("step");
    QTest::addColumn<bool>("overflows");
    const Money top = Money::fromCents(most);
    const Money bottom = Money::fromCents(least);
    const Money cent = Money::fromCents(1);
    QTest::newRow("up to the largest") << MoneyStep([=] { return Money::fromCents(most - 1) + cent; })
                                       << false;
    QTest::newRow("one centavo past the largest") << MoneyStep([=] { return top + cent; }) << true;
    // Wrapped arithmetic would give -2 here, a plausible small debt.
    QTest::newRow("two large credits")
        << MoneyStep([] { return *Money::parse(u"92.233.720.368.547.758,07"_s)
                              + *Money::parse(u"92.233.720.368.547.758,07"_s); })
        << true;
    QTest::newRow("down to the smallest") << MoneyStep([=] { return Money::fromCents(least + 1) - cent; })
                                          << false;
    QTest::newRow("one centavo below the smallest") << MoneyStep([=] { return bottom - cent; }) << true;
    // The first step fits, giving -9223372036854775807; subtracting the largest amount then leaves
    // the range.
    QTest::newRow("debits less credits") << MoneyStep([=] { return bottom + cent - top; }) << true;
    QTest::newRow("negating the smallest") << MoneyStep([=] { return -bottom; }) << true;
    QTest::newRow("added in place") << MoneyStep([=] {
        Money total = top;
        return total += cent;
    }) << true;
    QTest::newRow("taken in place") << MoneyStep([=] {
        Money total = bottom;
        return total -= cent;
    }) << true;
}

// A sum out of range is an error, never a figure that wrapped round.
void tst_Money::sumsOutOfRange()
{
    QFETCH(MoneyStep, step);
    QFETCH(bool, overflows);
    bool thrown = false;
    // Only MoneyOverflow counts as the expected refusal; another exception type would escape this
    // handler.
    try {
        step();
    } catch (const MoneyOverflow &) {
        thrown = true;
    }
    QCOMPARE(thrown, overflows);
}

// A handler whose sum overflows stops, and the window says so.
void tst_Money::guardShowsTheOverflow()
{
    // Set up before guarded runs and not passed to it, yet the message is expected in its list.
    ScriptedMessages messages;
    Money total;
    const bool done = guarded(nullptr, [&] {
        total = Money::fromCents(most);
        total += Money::fromCents(2);
    });
    QVERIFY(!done);
    // The first assignment stands and the failed addition leaves total untouched, so the range
    // check must come before the store.
    QCOMPARE(total.cents(), most);
    // Comparing the whole list also proves that the message appears exactly once.
    QCOMPARE(messages.shown(), QStringList { MoneyOverflow::userText() });
}

// Runs with a core application and no GUI, so the tests need no display.
QTEST_GUILESS_MAIN(tst_Money)
#include "tst_money.moc"
