#include "textmatch.h"

#include <QList>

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

// One piece of a compiled pattern: each but Star stands for exactly one character.
struct PatternToken
{
    enum Kind { Star, AnyChar, Digit, Set, Literal };
    Kind kind = Literal;
    QChar literal;
    qsizetype open = 0; // Set: the "[" and "]" in the pattern
    qsizetype close = 0;
};

// Index of the "]" closing a set that opens at `open`, or -1 when there is none.
// `nextClose[i]` is the first "]" at or after i (or -1), so each look-up is one step.
qsizetype closingBracket(const QString &p, qsizetype open, const QList<qsizetype> &nextClose)
{
    qsizetype i = open + 1;
    if (i < p.size() && p.at(i) == u'!')
        ++i;
    // A "]" right after "[" or "[!" belongs to the set.
    if (i < p.size() && p.at(i) == u']')
        ++i;
    return i < p.size() ? nextClose.at(i) : -1;
}

QList<qsizetype> closingPositions(const QString &p)
{
    QList<qsizetype> next(p.size() + 1, -1);
    for (qsizetype i = p.size() - 1; i >= 0; --i)
        next[i] = p.at(i) == u']' ? i : next.at(i + 1);
    return next;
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

QList<PatternToken> compilePattern(const QString &p)
{
    const QList<qsizetype> nextClose = closingPositions(p);
    QList<PatternToken> tokens;
    tokens.reserve(p.size());
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QChar c = p.at(i);
        PatternToken token;
        if (c == u'*') {
            // A run of stars is one star.
            if (!tokens.isEmpty() && tokens.constLast().kind == PatternToken::Star)
                continue;
            token.kind = PatternToken::Star;
        } else if (c == u'?') {
            token.kind = PatternToken::AnyChar;
        } else if (c == u'#') {
            token.kind = PatternToken::Digit;
        } else if (const qsizetype close = c == u'[' ? closingBracket(p, i, nextClose) : -1;
                   close >= 0) {
            token.kind = PatternToken::Set;
            token.open = i;
            token.close = close;
            i = close;
        } else {
            token.literal = c;
        }
        tokens.append(token);
    }
    return tokens;
}

bool tokenMatches(const PatternToken &token, const QString &p, QChar c)
{
    switch (token.kind) {
    case PatternToken::AnyChar:
        return true;
    case PatternToken::Digit:
        return c.isDigit();
    case PatternToken::Set:
        return setMatches(p, token.open, token.close, c);
    case PatternToken::Literal:
        return c == token.literal;
    case PatternToken::Star:
        break;
    }
    return false;
}

// Every token but a star takes exactly one character, so on a mismatch only the
// last star seen needs to take one character more: the earlier stars' choices can
// never help (whatever a later star could reach, the last one reaches too). That
// bounds the work by the text's length times the pattern's, where trying every
// split for every star grows exponentially with the number of stars.
bool matchTokens(const QString &t, const QString &p, const QList<PatternToken> &tokens,
    qint64 *steps)
{
    qint64 count = 0;
    qsizetype ti = 0;
    qsizetype pi = 0;
    qsizetype starToken = -1;
    qsizetype starText = 0;
    const qsizetype m = tokens.size();
    bool matched = true;
    while (ti < t.size()) {
        ++count;
        if (pi < m && tokens.at(pi).kind == PatternToken::Star) {
            starToken = pi++;
            starText = ti;
        } else if (pi < m && tokenMatches(tokens.at(pi), p, t.at(ti))) {
            ++pi;
            ++ti;
        } else if (starToken >= 0) {
            pi = starToken + 1;
            ti = ++starText;
        } else {
            matched = false;
            break;
        }
    }
    if (matched) {
        while (pi < m && tokens.at(pi).kind == PatternToken::Star)
            ++pi;
        matched = pi == m;
    }
    if (steps)
        *steps = count;
    return matched;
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

bool likeMatch(const QString &text, const QString &pattern, qint64 *steps)
{
    const QString p = foldCase(pattern);
    return matchTokens(foldCase(text), p, compilePattern(p), steps);
}

QString patternLiteralPrefix(const QString &pattern)
{
    const QList<qsizetype> nextClose = closingPositions(pattern);
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == u'*' || c == u'?' || c == u'#'
            || (c == u'[' && closingBracket(pattern, i, nextClose) >= 0))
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
