#pragma once

#include "database.h"
#include "money.h"

#include <QString>

namespace velonix {

// Payables (table a1 of a15.Mdb) and receivables (table a1 of a16.Mdb).
enum class AccountKind { Payable, Receivable };

// The data file of a kind: "a15.Mdb" or "a16.Mdb".
QString accountFileName(AccountKind kind);

// The next code of a ledger file ("00001"; past "99999" "100000") on an open write
// transaction; `alias` names the file when attached, empty when it is the main file.
QString nextAccountCode(const Database &db, const QString &alias = QString());

// The columns of a new open entry as the dispatch save posts it (dates ISO, amounts
// stored canonical, "1234,50"; c16 "0").
struct AccountEntryValues
{
    QString c1;  // entry date, ISO
    QString c2;  // status: "A pagar" / "A receber"
    QString c3;  // document number (the order number)
    QString c4;  // type (the other party's name)
    QString c5;  // description
    QString c6;  // counter-party
    QString c7;  // group
    QString c8, c9, c10, c11;
    Money c12;   // amount
    QString c13; // due date, ISO
    QString c14; // notes
};

// Adds an entry under a new code ("00001", going on past "99999") on the caller's open
// write transaction, the kind's file attached to `db` as `alias`; returns the code.
QString insertAccountEntry(const Database &db, const QString &alias, AccountKind kind,
                           const AccountEntryValues &entry);

// Billing: settles the receivable with this code (c2 "Recebida", c15 the ISO date, c16
// the amount) only while it is still "A receber", on the caller's open transaction with
// a16.Mdb attached as `alias`. False when it was settled meanwhile or is gone: nothing
// changed, and no cash credit may follow.
bool settleReceivable(const Database &db, const QString &alias, const QString &code,
                      const QString &isoDate, Money amount);

} // namespace velonix
