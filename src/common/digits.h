#pragma once

#include <QString>
#include <QStringView>

// The ASCII digit tests that the parsers of typed numbers and the windows share.
// QChar::isDigit() would also take other scripts' digits, which no field admits.
namespace velonix::digits {

inline bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// True for the empty text too; callers check the length first.
inline bool allDigits(QStringView text)
{
    for (QChar c : text) {
        if (!isDigit(c))
            return false;
    }
    return true;
}

// The ASCII digits of a text, in order ("(31) 9.88" -> "31988").
inline QString onlyDigits(QStringView text)
{
    QString out;
    for (QChar c : text) {
        if (isDigit(c))
            out += c;
    }
    return out;
}

} // namespace velonix::digits
