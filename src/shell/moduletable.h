#pragma once

#include <QHash>
#include <QString>
#include <QWidget>

#include <functional>

namespace velonix {

// How the main menu opens one module window. The program's start hands the menu a
// table of these, so the shell knows no window of the later folders.
//   create    builds the window as a child window of the given parent (the menu);
//             a QDialog is shown with exec(), any other widget as a window.
//   hourglass the menu shows the hourglass before creating the window; the window
//             takes it back (restoreHourglass()) when its first field gets the focus.
//   modal     application-modal (the menu and the login window take no input
//             while it is open) or modeless.
struct ModuleEntry
{
    std::function<QWidget *(QWidget *parent)> create;
    bool hourglass = false;
    bool modal = true;
};

// Keyed by the exact module name that the rights grid must hold ("Clientes",
// "Courier (entregador)", ...: see Module in moduleright.h), plus two keys for the
// menu items that open without a rights check, named by their captions:
//   ContractKey      "03-Ver Contrato"        the agreement text window
//   ServiceTableKey  "05-Tabela de Serviços"  the service price table (modeless)
// A name with no entry, or an entry without a factory, opens nothing, just as a
// right the user lacks.
using ModuleTable = QHash<QString, ModuleEntry>;

inline const QString ContractKey = QStringLiteral("03-Ver Contrato");
inline const QString ServiceTableKey = QStringLiteral("05-Tabela de Serviços");

} // namespace velonix
