#pragma once

#include <QString>
#include <QStringList>

namespace velonix {

// What other windows read of the main menu: the logged-in user's name (the main
// menu's box NOME), the company name (its label nome2) and the rights grid Grid2
// (module name and access of each "Sim" row, in the order read). The main menu keeps
// it; the registers stamp EMPE from it and dispatch takes the taker from it.
struct Session
{
    QString userName;        // NOME: the name as typed or picked at login
    QString companyName;     // nome2
    QStringList modules;     // Grid2's module column, exact texts

    static Session &current();
};

} // namespace velonix
