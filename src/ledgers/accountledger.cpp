/*
 * Holds the two fixed descriptions, payables and receivables, that let one set of ledger code
 * serve both files. Callers pick one by kind and read file name, status words and labels from it.
 */
#include "accountledger.h"

#include "cashentry.h"

using namespace Qt::StringLiterals;

namespace velonix {

const AccountLedger &accountLedger(AccountKind kind)
{
    // The values are matched to the fields of AccountLedger by position. Two neighbouring texts
    // swapped still compile, so a new field needs its value at the same place in both lists. Being
    // static, each description is built once and references to it stay valid while the program
    // runs.
    static const AccountLedger payables {
        AccountKind::Payable,
        u"a15.Mdb"_s,
        u"Pagar"_s,
        u"Contas a pagar"_s,
        u"A pagar"_s,
        u"Paga"_s,
        u"A pagar"_s,
        u"Pagas"_s,
        u"FORNECEDOR............................."_s,
        u"INFORMAÇÕES DO PAGAMENTO:"_s,
        u"DATA DO PAGAMENTO................"_s,
        u"VALOR PAGO....."_s,
        u"Fornecedor"_s,
        58,
        14,
        u"Digite a data do pagamento."_s,
        u"Digite o valor pago."_s,
        u"Deseja debitar o caixa?"_s,
        cashDebit(),
        u"Relatório de contas a pagar."_s,
        RegisterKind::Supplier,
        true,
    };
    // "A receber" and "Recebida" are also the status words that settleReceivable() tests and
    // writes in c2. Changed here alone, lists that search by status would no longer match the
    // stored rows.
    static const AccountLedger receivables {
        AccountKind::Receivable,
        u"a16.Mdb"_s,
        u"receber"_s,
        u"Contas a receber"_s,
        u"A receber"_s,
        u"Recebida"_s,
        u"A receber"_s,
        u"Recebidas"_s,
        u"CLIENTE........................................"_s,
        u"INFORMAÇÕES DO RECEBIMENTO:"_s,
        u"DATA DO RECEBIMENTO.............."_s,
        u"VALOR RECEBIDO..."_s,
        u"Nome"_s,
        59,
        15,
        u"Digite a data do recebimento."_s,
        u"Digite o valor recebido."_s,
        u"Deseja creditar o caixa?"_s,
        cashCredit(),
        u"Relatório de contas A receber."_s,
        RegisterKind::Client,
        false,
    };
    return kind == AccountKind::Payable ? payables : receivables;
}

} // namespace velonix
