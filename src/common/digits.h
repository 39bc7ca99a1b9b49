#pragma once

#include <QStringView>

// Internal to common: the ASCII digit tests that the parsers of typed numbers share.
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

} // namespace velonix::digits
