#pragma once

#include "registerdescription.h"

class QComboBox;

namespace velonix {

// Makes an editable list field offer the names of a register while its user types: at
// each key the list holds the first names that begin with the text typed so far, and
// the field's type-ahead completes from them. Opening a window thus never reads a
// register of a million rows to fill a list. The field must be in a window with the
// common field behaviour; the list is read again at each key, so other desks' new names
// are offered too. A failing read leaves the list as it was. A field without type-ahead
// (`typeAhead` false) only offers the names in its list and types what is typed.
void offerRegisterNames(QComboBox *combo, RegisterKind kind, int limit = 40, bool typeAhead = true);

} // namespace velonix
