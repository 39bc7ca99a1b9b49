#pragma once

#include "accountledger.h"
#include "pagedquery.h"
#include "rowchanges.h"

#include <optional>

namespace velonix {

// One stored entry as the window loads it: its row identity, its code and its columns
// c1 to c16 as stored (dates ISO, amounts as text).
struct AccountEntry
{
    qint64 id = 0;
    QString code;
    FieldValues columns;
};

struct AccountSaveOutcome
{
    enum Result {
        Saved, // stored under the code asked for (or the next code, for a new entry)
        Renumbered, // the code asked for held another desk's entry: stored under the next
    };
    Result result = Saved;
    QString code;
    qint64 id = 0;
};

// Which entries a search lists: one status word, a due-date period (ISO, both ends
// included) and, for the name and group searches, the exact counter-party or group.
struct AccountSearch
{
    enum Kind { Period, Name, Group };
    Kind kind = Period;
    QString status;
    QString first;
    QString last;
    QString text;
};

// All SQL of one ledger file (a15.Mdb or a16.Mdb). Each call opens the file, works and
// closes it again.
class AccountRecord
{
public:
    explicit AccountRecord(const AccountLedger &ledger);

    // The sixteen data columns c1 .. c16.
    static const QStringList &dataColumns();

    std::optional<AccountEntry> find(const QString &code) const;
    // The number of entries, open and settled.
    int count() const;

    // Stores `now` (c1 .. c16 in stored form). A new entry (ownId 0) under `code`, or
    // numbered when `code` is empty; the entry loaded (ownId) gets only the columns
    // changed since `loaded`. When `code` holds another desk's entry, the entry takes the
    // next code. One write transaction.
    AccountSaveOutcome save(
        const QString &code, qint64 ownId, const FieldValues &loaded, const FieldValues &now) const;
    // Removes the entry loaded (its row identity); false when it is gone.
    bool remove(qint64 id) const;

    // Stepping in numeric code order. Nothing when there is nowhere to go, or when
    // `code` names no entry.
    std::optional<QString> firstCode() const;
    std::optional<QString> lastCode() const;
    std::optional<QString> previousCode(const QString &code) const;
    std::optional<QString> nextCode(const QString &code) const;

    // The list at load: today's entries (by entry date) with the open status. Columns:
    // date, amount (centavos), counter-party, description, settled amount (centavos,
    // Null when none), code, group; then the row identity.
    PagedQuery openOn(const QString &isoDay) const;
    PagedQuery search(const AccountSearch &search) const;
    // The sum of the amounts a list query shows.
    Money total(const PagedQuery &query) const;
    // Every row of a list query, in its order (the report).
    RecordSet rows(const PagedQuery &query) const;

    // The centavos of an amount text as the file keeps them beside it; Null when the
    // text is no amount.
    static QVariant centavos(const QString &amountText);
    // Gives the rows that another tool wrote with a readable amount text but without its
    // centavos (V12, and V16 beside it) their centavos, a batch at a time, so that lists
    // and totals, which read the centavos, show them. Lists call it before they read.
    static void fillMissingCentavos(Database &db);

private:
    std::optional<QString> neighbourCode(const QString &code, bool after) const;
    PagedQuery listQuery(const QString &where, const Params &params, const QString &order) const;

    const AccountLedger &m_ledger;
};

} // namespace velonix
