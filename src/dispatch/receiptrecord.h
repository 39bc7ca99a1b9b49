#pragma once

#include "pagedquery.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace velonix {

// A money receipt (table RECI of RECI.Mdb): who paid, how much with the amount in
// words, what for, who received it, and the issuing office as it was when the receipt
// was made. Receipts are only added and deleted, never changed.
struct Receipt
{
    QString number;              // CODIGO, five digits at least ("00001")
    QMap<QString, QString> text; // R2 to R13 and R15 to R21, by column name
    qint64 rowId = 0;            // the stored row, once stored or loaded

    // The columns besides CODIGO, in stored order (there is no R14).
    static const QStringList &columns();
};

// The number of the next receipt: the largest all-digit number plus one.
QString nextReceiptNumber();

// The receipt stored under this number, when there is one.
std::optional<Receipt> findReceipt(const QString &number);

enum class ReceiptSave { Saved, NumberTaken };
// Checks and adds in one write transaction, so that of two desks saving one number the
// second is told, never given a second row. On Saved the receipt's rowId is set.
ReceiptSave insertReceipt(Receipt &receipt);

// Deletes the receipt stored as this row (the window's own), never whatever now holds
// its number. False when it is gone already.
bool deleteReceipt(qint64 rowId);

// The list of receipts, highest number first: number, date, amount, payer. A file from an
// earlier version is brought up to date first (its integer number column). Throws DbError.
PagedQuery receiptList();

} // namespace velonix
