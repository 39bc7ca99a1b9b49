/*
 * Asks the user to confirm being online, then picks one or two page addresses from the settings
 * and passes each through the same address check before the browser gets it.
 */
#include "taxlookup.h"

#include "messages.h"
#include "settings.h"
#include "shell.h"

using namespace Qt::StringLiterals;

namespace velonix {

namespace {

    void openLookUpPage(QWidget *window, const QString &address, const QString &kind)
    {
        if (!Shell::isWebAddress(address)) {
            Messages::info(window,
                u"Endereço da página de consulta de %1 inválido: %2\n"
                u"Corrija o endereço nas configurações (velonix.ini)."_s.arg(kind, address));
            return;
        }
        Shell::openWebPage(address);
    }

} // namespace

void lookUpTaxNumber(QWidget *window, bool personChecked, bool companyChecked, bool courierWindow)
{
    if (!Messages::question(window, u"Você está conectado a internet?"_s))
        return;
    if (courierWindow) {
        openLookUpPage(window, Settings::cpfLookupUrl(), u"CPF"_s);
        return;
    }
    // Two separate tests, so with both options checked the CNPJ page opens first and the CPF page
    // after it, even if the CNPJ address was refused.
    if (companyChecked)
        openLookUpPage(window, Settings::cnpjLookupUrl(), u"CNPJ"_s);
    if (personChecked)
        openLookUpPage(window, Settings::cpfLookupUrl(), u"CPF"_s);
}

} // namespace velonix
