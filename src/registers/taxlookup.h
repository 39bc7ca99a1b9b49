#pragma once

class QWidget;

namespace velonix {

// The register windows' "< Verifica" button: after the user confirms being online,
// opens the revenue service's public CNPJ and/or CPF look-up page in the browser,
// where the number is checked by hand (the number itself is not passed).
//   courierWindow          -> the CPF page, whatever the options say
//   otherwise companyChecked ("Pessoa Jurídica") -> the CNPJ page,
//   then      personChecked  ("Pessoa Física")   -> the CPF page; neither -> nothing.
// The page addresses are settings; one that is not an http or https address is
// refused with a message naming it, since handing it to the shell could start any
// program. Whether the browser actually opened is not checked.
void lookUpTaxNumber(QWidget *window, bool personChecked, bool companyChecked, bool courierWindow);

} // namespace velonix
