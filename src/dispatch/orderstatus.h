#pragma once

#include "promptlisteditor.h"

namespace velonix {

// The order statuses (sta.mdb, table sta, column sta), kept through the prompt list
// editor beside the status field of the order window.
inline const PromptListDescription &orderStatusList()
{
    static const PromptListDescription d { QStringLiteral("sta.mdb"), QStringLiteral("sta"),
                                           QStringLiteral("sta"), QStringLiteral("Cadastro de Status"),
                                           QStringLiteral("Digite o novo status e clique no botão OK "),
                                           QStringLiteral("Cadastro"), false };
    return d;
}

} // namespace velonix
