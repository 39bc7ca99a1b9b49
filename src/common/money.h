#pragma once

#include <QString>
#include <QtGlobal>

#include <compare>
#include <optional>
#include <stdexcept>

namespace velonix {

// A sum or difference of amounts beyond what an amount can hold: an error the window
// shows (guarded()), never a wrong figure.
class MoneyOverflow : public std::overflow_error
{
public:
    MoneyOverflow();
    // "O valor total é grande demais…" as the message box shows it.
    static QString userText();
};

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

    // Checked: a result out of range throws MoneyOverflow.
    friend constexpr Money operator+(Money a, Money b)
    {
        return Money(checked(a.m_cents, b.m_cents, false));
    }
    friend constexpr Money operator-(Money a, Money b)
    {
        return Money(checked(a.m_cents, b.m_cents, true));
    }
    constexpr Money operator-() const { return Money(checked(0, m_cents, true)); }
    constexpr Money &operator+=(Money other)
    {
        m_cents = checked(m_cents, other.m_cents, false);
        return *this;
    }
    constexpr Money &operator-=(Money other)
    {
        m_cents = checked(m_cents, other.m_cents, true);
        return *this;
    }
    friend constexpr bool operator==(Money a, Money b) = default;
    friend constexpr std::strong_ordering operator<=>(Money a, Money b) = default;

private:
    static constexpr qint64 checked(qint64 a, qint64 b, bool subtract)
    {
        qint64 result = 0;
        const bool out = subtract ? __builtin_sub_overflow(a, b, &result)
                                  : __builtin_add_overflow(a, b, &result);
        if (out)
            throw MoneyOverflow();
        return result;
    }

    constexpr explicit Money(qint64 cents)
        : m_cents(cents)
    {
    }

    qint64 m_cents = 0;
};

} // namespace velonix
