#pragma once

#include "database.h"
#include "money.h"

#include <QString>

namespace velonix {

// One movement of the cash book (table cada of CA.MDB): money leaving ("DÉBITO") or
// entering ("CRÉDITO") the cash. Entries are never edited; every writer of the system
// adds them through PostCashEntry.
struct CashEntryValues
{
    QString date;        // A1, ISO yyyy-mm-dd
    QString operation;   // A2, exactly "DÉBITO" or "CRÉDITO"
    QString document;    // A3
    QString type;        // A4
    Money amount;        // A5, stored as integer centavos
    QString description; // A6
    QString group;       // A7
};

// The data file of the cash book, and the two operation words, compared exactly.
QString cashFileName();
QString cashDebit();  // "DÉBITO": money leaves the cash
QString cashCredit(); // "CRÉDITO": money enters the cash

// The next code ("0000001"; past "9999999" "10000000") on an open write transaction;
// `alias` names CA.MDB when it is attached, empty when it is the main file.
QString NextCashCode(const Database &db, const QString &alias = QString());

// Adds one entry under a new code ("0000001", going on past "9999999") in its own write
// transaction on CA.MDB and returns the code. Throws DbError; nothing is stored then.
QString PostCashEntry(const CashEntryValues &entry);
// The same, also giving the new row's identity (the cash book keeps it for a pick).
struct PostedCashEntry
{
    QString code;
    qint64 id = 0;
};
PostedCashEntry postCashEntryRow(const CashEntryValues &entry);
// The same on the caller's open write transaction, CA.MDB attached to `db` as `alias`
// (the dispatch save and billing: all their postings or none).
QString PostCashEntry(const Database &db, const QString &alias, const CashEntryValues &entry);

} // namespace velonix
