#pragma once

#include "accountentry.h"
#include "cashentry.h"
#include "serviceorder.h"

#include <QDate>

#include <optional>

namespace velonix {

// The money movements of one stored order: the courier's fee as a payable (when the
// courier value is not zero), and the client's price as a cash credit ("A VISTA") or
// as a receivable ("FATURAR").
struct OrderMovements
{
    std::optional<AccountEntryValues> payable;
    std::optional<CashEntryValues> cash;
    std::optional<AccountEntryValues> receivable;
    // The label of the money field whose stored text is no amount ("VLR. CLIENTE"):
    // then nothing may be posted.
    QString invalidField;
};

OrderMovements orderMovements(const ServiceOrder &order, const QDate &today);

enum class PostingOutcome {
    Posted,        // every movement and the courier's "A caminho", all in one commit
    Gone,          // the order row no longer exists: nothing posted
    InvalidAmount, // a stored amount is no amount: nothing posted
};

struct PostingResult
{
    PostingOutcome outcome = PostingOutcome::Posted;
    QString invalidField;
};

// Posts the movements of the order stored in this row, read inside the same write
// transaction that adds the payable, the cash credit or receivable and sets the
// courier on the way (atende, a15, a16, CA.MDB and M1.Mdb together): all of it or
// nothing. Throws DbError, and then nothing is stored.
PostingResult postOrderMovements(qint64 orderRowId, const QDate &today);

} // namespace velonix
