// everdeck import: the rows of a CSV or JSON file added to a card file as
// a merge (F4) adds cards, or made into a new card file.
#pragma once

#include "app/command_outcome.h"
#include "app/exchange_command.h"
#include "app/program.h"

namespace app {

CommandOutcome importFile(const ExchangeRequest& request, const StartupEnvironment& environment);

}  // namespace app
