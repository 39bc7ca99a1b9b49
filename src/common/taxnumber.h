#pragma once

#include <QString>

namespace velonix {

// The modulus-11 check-digit tests of the Brazilian tax numbers, answering the text
// "True" or "False" (callers compare with those texts). Only fixed positions are
// read, so the separators may be any characters and the length is not checked
// beyond what the positions need; a number of one repeated digit passes whenever
// the arithmetic allows.
//
// ValidateCpf takes "#########-##": the first nine characters are the base digits,
// the last two the check digits. At least 11 characters are needed.
// ValidateCnpj takes "########/####-##": the first eight characters, the four that
// start at the seventh from the end, and the last two. At least 15 characters are
// needed so that those positions do not overlap.
// A shorter text, or a non-digit in a base-digit position, answers "False".
QString ValidateCpf(const QString &masked);
QString ValidateCnpj(const QString &masked);

// Display forms: 11 digits -> "###.###.###-##", 14 digits -> "##.###.###/####-##".
// A text that is not exactly that many digits is returned unchanged.
QString formatCpf(const QString &digits11);
QString formatCnpj(const QString &digits14);

// formatCpf for 11 characters, formatCnpj for 14, anything else unchanged.
QString formatTaxNumber(const QString &digits);

} // namespace velonix
