// everdeck sync NAME DIR: the card file and a directory of vCards, one
// file per card (the layout of vdirsyncer's filesystem storage and of
// khard), made the same on both sides.
#pragma once

#include <span>
#include <string>

#include "app/command_outcome.h"
#include "app/program.h"

namespace app {

// The command as the command table runs it: the arguments after the word.
CommandOutcome runSync(std::span<const std::string> arguments, const StartupEnvironment& environment);

}  // namespace app
