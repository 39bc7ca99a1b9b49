/*
 * Starts as a small terminal tool or as the windowed application. With the single argument
 * --set-order-password it builds a console application object and returns the result of
 * setOrderPasswordFromTerminal. Otherwise it prepares the application and the program folder,
 * passes the table of module windows to VERI::start and holds the login window it gets back until
 * the event loop ends.
 */
#include "auto.h"
#include "contra1.h"
#include "empe.h"
#include "funci.h"
#include "guard.h"
#include "login.h"
#include "moduleright.h"
#include "moduletable.h"
#include "programfolder.h"
#include "registerform.h"
// ledgers
#include "accountregister.h"
#include "caixa.h"

// dispatch and billing
#include "cobra.h"
#include "recibo.h"
#include "atendimento.h"
#include "orderpassword.h"
#include "servi2.h"

// agenda
#include "agenda.h"

#include "translations.h"
#include "veri.h"

#include <QApplication>

using namespace Qt::StringLiterals;

namespace {

// The module windows the main menu may open, by module name (see moduletable.h).
// A module whose window is not built yet has no entry and opens nothing.
velonix::ModuleTable moduleTable()
{
    using namespace velonix;
    ModuleTable t;
    t[Module::Funcionarios]
        = { [](QWidget *parent) -> QWidget * { return new funci(parent); }, true };
    t[Module::Clientes] = { createCliente, true };
    t[Module::Fornecedores] = { createForne, true };
    t[Module::Courier] = { createMoto, true };
    t[Module::Empresa] = { createEmpe, false };
    t[Module::Backup] = { createAuto, false };
    t[ContractKey] = { createContra1, false };
    // ledgers
    t[Module::Caixa] = { createCaixa, false };
    t[Module::ContasPagar] = { createPagar, true };
    t[Module::ContasReceber] = { createReceber, true };

    // dispatch and billing
    t[Module::Recibo] = { createRecibo, true };
    t[Module::Cobranca] = { createCobra, false };
    t[Module::Atendimento] = { createAtendimento, true };
    t[ServiceTableKey] = { createServi2, false, false };

    // agenda
    t[Module::Agenda] = { createAgenda, false };

    return t;
}

} // namespace

int main(int argc, char *argv[])
{
    // Tested before a QApplication exists, so the password can be set without a display. A
    // different argument count falls through to the windows.
    if (argc == 2 && qstrcmp(argv[1], "--set-order-password") == 0) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(u"velonix"_s);
        return velonix::setOrderPasswordFromTerminal();
    }
    QApplication app(argc, argv);
    velonix::setUpApplication(app, u"velonix"_s);
    // Declared outside the lambda so that the window outlives it, and after app so that it is
    // destroyed first.
    std::unique_ptr<velonix::LOGIN> login;
    // The folder is set up before the start-up step runs. A false result ends the process with 1,
    // before the event loop.
    if (!velonix::guarded(nullptr, [&login] {
            velonix::setUpProgramFolder();
            login = velonix::VERI::start(moduleTable());
        }))
        return 1;
    return app.exec();
}
