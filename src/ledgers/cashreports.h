#pragma once

#include "cashbook.h"
#include "reportcontrol.h"

class QWidget;

namespace velonix {

// The day sheet (CX1.rpt): the entries of one day by code, with the day, its opening
// and closing balances computed now and the company name as parameters ("dia",
// "limi", "SALDO", "nome"), so that a day without entries still prints them.
ReportControl cashDayReport(QWidget *window, const QString &isoDay, const QString &companyName);

// The period list (TMP.rpt): the rows the period grid shows, as it shows them (none
// before the first listing): date, operation, document, type, description, group, debit
// and credit as fields A1 to A8.
ReportControl cashPeriodReport(QWidget *window, const PagedModel &grid);

} // namespace velonix
