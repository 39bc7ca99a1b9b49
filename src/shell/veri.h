#pragma once

#include "moduletable.h"

#include <memory>

namespace velonix {

class LOGIN;

// The start-up object: it never shows. It opens the login window and goes; this
// platform needs no settings-change broadcast first.
class VERI
{
public:
    // Creates, loads and shows the login window, which the caller keeps.
    static std::unique_ptr<LOGIN> start(ModuleTable modules);
};

} // namespace velonix
