// everdeck export: every card of a card file to standard output or to a
// file, in UTF-8.
#pragma once

#include "app/command_outcome.h"
#include "app/exchange_command.h"
#include "app/program.h"

namespace app {

// The card file must be named current (nameCommandCardFile) by the caller
// or is named here from the request.
CommandOutcome exportCardFile(const ExchangeRequest& request, const StartupEnvironment& environment);

}  // namespace app
