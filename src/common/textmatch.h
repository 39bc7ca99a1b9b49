#pragma once

#include "textorder.h"

#include <QString>

struct sqlite3;

namespace velonix {

// Letter case folded, accented letters too ("JOSÉ" -> "josé"); accents stay.
QString foldCase(const QString &text);

// A literal prefix match ignoring case: "%" and "_" in the prefix are plain text.
bool startsWithText(const QString &text, const QString &prefix);

// The old engine's pattern match, ignoring letter case: "*" any run, "?" any one
// character, "#" one digit, "[abc]" / "[a-z]" / "[!abc]" one character of (or
// not of) a set. A "[" without a closing "]" is a plain character. The work grows
// with the text's length times the pattern's, whatever the pattern; `steps`, when
// given, receives how many comparison steps the match took.
bool likeMatch(const QString &text, const QString &pattern, qint64 *steps = nullptr);

// The plain text a pattern of likeMatch begins with, up to its first "*", "?",
// "#" or "[...]" set: every text the pattern matches begins with it (ignoring
// case), which lets a search narrow its rows through an index first.
QString patternLiteralPrefix(const QString &pattern);

// Registers on one SQLite connection:
//   collation VX            -> compareText (use: x = :v COLLATE VX, ORDER BY x COLLATE VX)
//   vx_fold(text)           -> foldCase
//   vx_prefix(text, prefix) -> startsWithText, 1 or 0
//   vx_like(text, pattern)  -> likeMatch, 1 or 0
// Nothing is stored in the file's schema, so any SQLite tool can still read it.
void registerTextFunctions(sqlite3 *db);

} // namespace velonix
