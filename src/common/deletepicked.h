#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace velonix {

// A window's Delete of the record it last picked, whose code the window keeps as text
// (empty when none is picked): with none picked it shows nothingPicked, otherwise it
// asks "Confirma exclusão?" before running remove(code) as a guarded handler. True only
// when remove ran without failing.
bool deletePicked(QWidget *parent, const QString &code,
    const std::function<void(const QString &code)> &remove,
    const QString &nothingPicked = QStringLiteral("Primeiro faça a pesquisa."));

} // namespace velonix
