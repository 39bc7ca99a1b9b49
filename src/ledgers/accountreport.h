#pragma once

#include "accountledger.h"
#include "database.h"
#include "reportcontrol.h"

class QWidget;

namespace velonix {

// The accounts list (contas.rpt) over the rows a list of the account window shows
// (date, amount and settled amount in centavos, counter-party, description, code,
// group): title and period as parameters "nome", "DI", "DF"; fields A1 to A7. In the
// payables list an entry without a settled amount shows 0 there.
ReportControl accountsReport(QWidget *window, const AccountLedger &ledger, const RecordSet &rows,
    const QString &periodStart, const QString &periodEnd);

} // namespace velonix
