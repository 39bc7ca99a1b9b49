#include "money.h"

#include "centavos.h"
#include "digits.h"

#include <QList>

#include <limits>

namespace velonix {

namespace {

    using digits::allDigits;
    using digits::isDigit;

    // "1.234.567" with every group after the first exactly three digits, or plain digits.
    bool wellGrouped(QStringView integer)
    {
        if (!integer.contains(u'.'))
            return allDigits(integer);
        const QList<QStringView> groups = integer.split(u'.');
        for (qsizetype i = 0; i < groups.size(); ++i) {
            const QStringView group = groups[i];
            const bool sizeOk
                = i == 0 ? (group.size() >= 1 && group.size() <= 3) : group.size() == 3;
            if (!sizeOk || !allDigits(group))
                return false;
        }
        return true;
    }

    // Adds one decimal digit to value, refusing what would exceed limit.
    bool appendDigit(quint64 &value, int digit, quint64 limit)
    {
        if (value > (limit - quint64(digit)) / 10)
            return false;
        value = value * 10 + quint64(digit);
        return true;
    }

    // Without thousands separators, as the registers store money: "1234,50".
    QString writePlain(qint64 cents)
    {
        // The magnitude in unsigned arithmetic, so the most negative value has one too.
        const quint64 magnitude = cents < 0 ? 0 - quint64(cents) : quint64(cents);
        return (cents < 0 ? QStringLiteral("-") : QString()) + QString::number(magnitude / 100)
            + u',' + QString::number(magnitude % 100).rightJustified(2, u'0');
    }

} // namespace

MoneyOverflow::MoneyOverflow()
    : std::overflow_error("money sum out of range")
{
}

QString MoneyOverflow::userText()
{
    using namespace Qt::StringLiterals;
    return u"O valor total é grande demais para ser calculado. Confira os valores lançados."_s;
}

std::optional<Money> Money::parse(const QString &text)
{
    QStringView rest = QStringView(text).trimmed();
    const bool negative = rest.startsWith(u'-');
    if (negative)
        rest = rest.mid(1);

    const qsizetype comma = rest.indexOf(u',');
    const QStringView integer = comma < 0 ? rest : rest.left(comma);
    const QStringView decimals = comma < 0 ? QStringView() : rest.mid(comma + 1);
    if (integer.isEmpty() && decimals.isEmpty())
        return std::nullopt;
    if (!wellGrouped(integer) || decimals.size() > 2)
        return std::nullopt;
    for (QChar c : decimals) {
        if (!isDigit(c))
            return std::nullopt;
    }

    // A negative amount may reach one centavo further than a positive one.
    const quint64 limit = quint64(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0);
    quint64 cents = 0;
    for (QChar c : integer) {
        if (isDigit(c) && !appendDigit(cents, c.digitValue(), limit))
            return std::nullopt;
    }
    for (qsizetype i = 0; i < 2; ++i) {
        const int digit = i < decimals.size() ? decimals[i].digitValue() : 0;
        if (!appendDigit(cents, digit, limit))
            return std::nullopt;
    }
    // Negated in unsigned arithmetic; the conversion back is exact for every value held.
    return Money(static_cast<qint64>(negative ? 0 - cents : cents));
}

QString Money::format() const { return formatCentavos(m_cents); }

QString Money::plain() const { return writePlain(m_cents); }

} // namespace velonix
