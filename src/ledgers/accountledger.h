#pragma once

#include "accountentry.h"
#include "registerdescription.h"

#include <QString>

namespace velonix {

// Everything in which the payables window Pagar and the receivables window receber
// differ: one AccountRegister is built over either description.
struct AccountLedger
{
    AccountKind kind;
    QString fileName; // "a15.Mdb"
    QString objectName; // "Pagar"
    QString caption; // "Contas a pagar": window caption and title label
    QString openWord; // "A pagar"
    QString settledWord; // "Paga"
    QString openOption; // "A pagar"
    QString settledOption; // "Pagas"
    QString partyLabel; // the label of C6
    QString settlementHeading;
    QString settlementDateLabel; // C15
    QString settledAmountLabel; // C16
    QString partyHeading; // the third column of the list ("Fornecedor")
    int partyHeadingWidth;
    int settledHeadingWidth;
    QString missingDateText; // "Digite a data do pagamento."
    QString missingAmountText; // "Digite o valor pago."
    QString cashQuestion; // "Deseja debitar o caixa?"
    QString cashOperation; // "DÉBITO"
    QString reportTitle; // "Relatório de contas a pagar."
    RegisterKind names; // the register whose names C6 and K3 offer
    bool zeroEmptySettled; // the report shows an empty "Valor Baixa" as 0
};

const AccountLedger &accountLedger(AccountKind kind);

} // namespace velonix
