#pragma once

#include <QString>

namespace velonix {

// Day-first date text to the month-first text ("mm/dd/yyyy") that the queries
// compare with. The empty text means today. Eight characters are the digits
// ddmmyyyy of a date box without its separators; ten characters are dd/mm/yyyy.
// Any other length gives the empty text, and so does a text of eight or ten
// characters that is not a real date of that form (31/02/2020, 1a/12/2020,
// __/__/____): the caller gets "no date" rather than a guess.
QString DateToSql(const QString &dayFirst);

// "mm/dd/yyyy" (what DateToSql gives) to the ISO text "yyyy-mm-dd" in which the
// data files store dates; this is what callers bind. The empty text, and any text
// that is not a real mm/dd/yyyy date, gives the empty text.
QString sqlDateToIso(const QString &mmddyyyy);

// The key filter of money fields: digits and backspace pass; "," or "." become
// "," unless the field's text already holds a comma, in which case the key is
// swallowed; every other key (Enter included) is swallowed. Keys are character
// codes (8 backspace, 13 Enter, 44 ",", 46 "."; 0 = no key). The result is the
// final key, which is also written back into key.
int DecimalKeyFilter(const QString &text, int &key);

} // namespace velonix
