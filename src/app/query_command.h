// everdeck query: the cards of a card file that hold a text, found as the
// search finds it, for scripts and for the address look-up of mail
// programs.
#pragma once

#include <span>
#include <string>

#include "app/command_outcome.h"
#include "app/program.h"

namespace app {

// query NAME TEXT [--format text|mutt|aerc|csv|json] [--match-case]: exit
// status 1 when no card holds the text (with --format mutt or aerc: when
// no address was found).
CommandOutcome runQuery(std::span<const std::string> arguments, const StartupEnvironment& environment);

}  // namespace app
