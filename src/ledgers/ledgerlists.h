#pragma once

#include "lookuplisteditor.h"

#include <QStringList>

class QDialog;
class QWidget;

namespace velonix {

// The two lists of the money side, kept by instances of the list editor: the account
// groups (CB6.Mdb, window cadcontas) and the account types (BB6.Mdb, window cadtipo).
const LookupListDescription &accountGroupList();
const LookupListDescription &accountTypeList();

// Each name of a list once, in ascending order, as the ledger windows offer them.
QStringList listNames(const LookupListDescription &list);

// The editors, modal over `parent`; the caller runs exec() and deletes them. The
// opening window keeps the lists it read at its load.
QDialog *createCadcontas(QWidget *parent);
QDialog *createCadtipo(QWidget *parent);

} // namespace velonix
