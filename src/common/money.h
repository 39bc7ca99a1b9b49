#pragma once

#include <QString>
#include <QtGlobal>

#include <compare>
#include <optional>

namespace velonix {

// An exact amount of money in integer centavos. Money fields, the registers and the
// ledgers read and write it through parse() and format(); no binary floating point
// is involved anywhere.
class Money
{
public:
    constexpr Money() = default;

    static constexpr Money fromCents(qint64 cents) { return Money(cents); }
    constexpr qint64 cents() const { return m_cents; }

    // Brazilian form, blanks around ignored: an optional leading "-", the integer
    // digits either run together ("1234") or grouped by "." in threes ("1.234"),
    // then optionally "," and at most two decimals ("1234,5", "1.234,50", ",5",
    // "12,"). Anything else (letters, a second comma, three decimals, a misplaced
    // "." such as "12.34" or "1.23,00", the empty text, an amount too large to
    // hold) gives no value.
    static std::optional<Money> parse(const QString &text);

    // "1.234,50", "-1.234,50", "0,00": the display formats "#,##0.00" / "###,##0.00".
    QString format() const;
    // "1234,50": no thousands separators, the form the registers store and the
    // amount in words takes.
    QString plain() const;

    friend constexpr Money operator+(Money a, Money b) { return Money(a.m_cents + b.m_cents); }
    friend constexpr Money operator-(Money a, Money b) { return Money(a.m_cents - b.m_cents); }
    constexpr Money operator-() const { return Money(-m_cents); }
    constexpr Money &operator+=(Money other)
    {
        m_cents += other.m_cents;
        return *this;
    }
    constexpr Money &operator-=(Money other)
    {
        m_cents -= other.m_cents;
        return *this;
    }
    friend constexpr bool operator==(Money a, Money b) = default;
    friend constexpr std::strong_ordering operator<=>(Money a, Money b) = default;

private:
    constexpr explicit Money(qint64 cents)
        : m_cents(cents)
    {
    }

    qint64 m_cents = 0;
};

} // namespace velonix
