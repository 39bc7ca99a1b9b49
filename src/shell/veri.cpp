/*
 * Creates and shows the login window, then hands it to the caller.
 */
#include "veri.h"

#include "login.h"

namespace velonix {

std::unique_ptr<LOGIN> VERI::start(ModuleTable modules)
{
    auto login = std::make_unique<LOGIN>(std::move(modules));
    login->show();
    return login;
}

} // namespace velonix
