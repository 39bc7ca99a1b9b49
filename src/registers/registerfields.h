#pragma once

#include "registerdescription.h"

#include <QString>

namespace velonix {

// The rules the register fields apply when they are left, and the forms in which
// their values are stored and loaded, kept apart from the window so that each rule
// stands once.

// The masks of the tax-number box c3: fourteen free places while it is edited or
// empty, the CPF and the CNPJ forms once a valid number has been left there.
inline const QString taxEditMask = QStringLiteral("##############");
inline const QString cpfMask = QStringLiteral("#########-##");
inline const QString cnpjMask = QStringLiteral("########/####-##");

// What the box holds after it has been left with these digits: the digits and
// their mask when they make a valid CPF (11) or CNPJ (14), else nothing under the
// fourteen free places.
struct TaxNumberEntry
{
    QString digits;
    QString mask;
};
TaxNumberEntry taxNumberOnExit(const QString &digits);

// The mask a stored number is shown under, by its length alone, so that a stored
// CNPJ is never cut to a CPF's places.
QString taxNumberMaskFor(const QString &storedDigits);

// A date box's eight digits (ddmmyyyy) when it is left: a real date stays; anything
// else becomes today's date (DateToday) or nothing (DateCleared).
QString dateOnExit(const QString &digits, FieldKind kind);

// The stored form of a date box's digits: "dd/mm/yyyy", or empty when they are not
// eight digits. And back: the digits of a stored date for the box.
QString storedDate(const QString &digits);
QString dateDigits(const QString &stored);

// A money field when it is left: "0,00" for nothing, otherwise the text as typed.
QString moneyOnExit(const QString &text);

// Names are stored without apostrophes.
QString withoutApostrophes(const QString &text);

} // namespace velonix
