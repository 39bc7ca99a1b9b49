#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace velonix {

// What a delete found when it came to write.
enum class Removal {
    Removed,
    AlreadyGone, // another desk deleted the row first: nothing was deleted
    Refused, // the delete would break a rule; the remover has told the user why
};

// A window's Delete of the record it last picked, whose code the window keeps as text
// (empty when none is picked): with none picked it shows nothingPicked, otherwise it
// asks "Confirma exclusão?" before running remove(code) as a guarded handler. A row
// already gone is reported to the user. True when the record is no longer stored
// (removed, or gone before), so the window leaves it; false otherwise.
bool deletePicked(QWidget *parent, const QString &code,
    const std::function<Removal(const QString &code)> &remove,
    const QString &nothingPicked = QStringLiteral("Primeiro faça a pesquisa."));

// The message for a row another desk deleted before this window's delete or change.
extern const QString alreadyDeletedText;

} // namespace velonix
