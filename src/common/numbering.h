#pragma once

#include "database.h"

#include <QString>

namespace velonix {

// A table numbered by a text code of digits with leading zeros ("0000001"): the
// orders, account and cash entries, receipts, appointments, services, registers.
struct NumberedTable
{
    QString table;  // as the statement names it: "cada", or "ca.cada" on an attached file
    QString column; // the code column: "codigo", "CODIGO", "cod"
    int width;      // digits of the code; wider codes go on past the last one
};

// The next code: the largest all-digit code read as a number, plus one, written with at
// least `width` digits ("0000001" on an empty table, "10000000" after "9999999").
// Codes with other characters are passed over. Call it inside the write transaction
// that inserts the row, with the key column unique, so that two desks never take one
// number. Served by the index of numberingIndexSql(), never by a scan.
QString nextNumericCode(const Database &db, const NumberedTable &t);

// A code typed by hand that the numbering could not continue from: all digits, and a
// number so large that largest + 1 no longer fits the engine's integers. Such a code,
// once stored, would stop every later new code of its file, so the code boxes refuse it
// with numberingLimitMessage(). Codes holding other characters never stop the numbering.
bool codeStopsNumbering(const QString &code);
QString numberingLimitMessage();

// The largest all-digit code as stored ("00041"); empty when the table has none.
QString largestNumericCode(const Database &db, const NumberedTable &t);

// The numeric order of codes ("9999999" before "10000000"), for ORDER BY and for
// navigation's comparisons: CAST(column AS INTEGER).
QString numericCodeExpression(const QString &column);

// The statement that creates the index serving nextNumericCode() and numeric order, for a
// table's schema file: an index on the integer value of the codes, built from SQLite's
// own functions only, so any SQLite tool can still read and write the file.
QString numberingIndexSql(const QString &indexName, const QString &table, const QString &column);

} // namespace velonix
