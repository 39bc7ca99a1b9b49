#include "textmatch.h"

#include <sqlite3.h>

namespace velonix {

QString foldCase(const QString &text)
{
    return text.toCaseFolded();
}

bool startsWithText(const QString &text, const QString &prefix)
{
    return foldCase(text).startsWith(foldCase(prefix));
}

namespace {

// Index of the "]" closing a set that opens at `open`, or -1 when there is none.
qsizetype closingBracket(const QString &p, qsizetype open)
{
    qsizetype i = open + 1;
    if (i < p.size() && p.at(i) == u'!')
        ++i;
    // A "]" right after "[" or "[!" belongs to the set.
    if (i < p.size() && p.at(i) == u']')
        ++i;
    for (; i < p.size(); ++i) {
        if (p.at(i) == u']')
            return i;
    }
    return -1;
}

bool setMatches(const QString &p, qsizetype open, qsizetype close, QChar c)
{
    qsizetype i = open + 1;
    bool negate = false;
    if (i < close && p.at(i) == u'!') {
        negate = true;
        ++i;
    }
    bool found = false;
    while (i < close) {
        const QChar lo = p.at(i);
        if (i + 2 < close && p.at(i + 1) == u'-') {
            const QChar hi = p.at(i + 2);
            if (c >= lo && c <= hi)
                found = true;
            i += 3;
        } else {
            if (c == lo)
                found = true;
            ++i;
        }
    }
    return found != negate;
}

bool matchFrom(const QString &t, qsizetype ti, const QString &p, qsizetype pi)
{
    while (pi < p.size()) {
        const QChar pc = p.at(pi);
        if (pc == u'*') {
            while (pi < p.size() && p.at(pi) == u'*')
                ++pi;
            if (pi == p.size())
                return true;
            for (qsizetype k = ti; k <= t.size(); ++k) {
                if (matchFrom(t, k, p, pi))
                    return true;
            }
            return false;
        }
        if (ti >= t.size())
            return false;
        const QChar tc = t.at(ti);
        if (pc == u'?') {
            ++ti;
            ++pi;
        } else if (pc == u'#') {
            if (!tc.isDigit())
                return false;
            ++ti;
            ++pi;
        } else if (pc == u'[') {
            const qsizetype close = closingBracket(p, pi);
            if (close < 0) {
                if (tc != pc)
                    return false;
                ++ti;
                ++pi;
            } else {
                if (!setMatches(p, pi, close, tc))
                    return false;
                ++ti;
                pi = close + 1;
            }
        } else {
            if (tc != pc)
                return false;
            ++ti;
            ++pi;
        }
    }
    return ti == t.size();
}

QString argText(sqlite3_value *v)
{
    const auto *data = reinterpret_cast<const char16_t *>(sqlite3_value_text16(v));
    if (!data)
        return QString();
    return QString::fromUtf16(data, sqlite3_value_bytes16(v) / 2);
}

int collateVx(void *, int la, const void *a, int lb, const void *b)
{
    const QString sa = QString::fromUtf16(static_cast<const char16_t *>(a), la / 2);
    const QString sb = QString::fromUtf16(static_cast<const char16_t *>(b), lb / 2);
    return compareText(sa, sb);
}

void foldFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString folded = foldCase(argText(argv[0]));
    sqlite3_result_text16(ctx, folded.utf16(), int(folded.size() * 2), SQLITE_TRANSIENT);
}

void prefixFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_result_int(ctx, startsWithText(argText(argv[0]), argText(argv[1])) ? 1 : 0);
}

void likeFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_result_int(ctx, likeMatch(argText(argv[0]), argText(argv[1])) ? 1 : 0);
}

} // namespace

bool likeMatch(const QString &text, const QString &pattern)
{
    return matchFrom(foldCase(text), 0, foldCase(pattern), 0);
}

QString patternLiteralPrefix(const QString &pattern)
{
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == u'*' || c == u'?' || c == u'#' || (c == u'[' && closingBracket(pattern, i) >= 0))
            return pattern.left(i);
    }
    return pattern;
}

void registerTextFunctions(sqlite3 *db)
{
    const int flags = SQLITE_UTF16 | SQLITE_DETERMINISTIC;
    sqlite3_create_collation(db, "VX", SQLITE_UTF16, nullptr, collateVx);
    sqlite3_create_function(db, "vx_fold", 1, flags, nullptr, foldFunction, nullptr, nullptr);
    sqlite3_create_function(db, "vx_prefix", 2, flags, nullptr, prefixFunction, nullptr, nullptr);
    sqlite3_create_function(db, "vx_like", 2, flags, nullptr, likeFunction, nullptr, nullptr);
}

} // namespace velonix
