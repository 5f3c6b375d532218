// The command words that run without a terminal (everdeck export ...,
// everdeck import ...): one table that the command line, the usage text
// and --help read.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_outcome.h"
#include "app/program.h"

namespace app {

struct Subcommand {
  std::string_view word;   // "export"
  std::string_view usage;  // what follows "everdeck " on its usage line
  std::string_view help;   // its paragraph of --help, lines indented
  // Runs it with the arguments after the word; a usage error is told with
  // the status platform::WrongUsage.
  CommandOutcome (*run)(std::span<const std::string> arguments, const StartupEnvironment& environment);
};

std::span<const Subcommand> subcommands();

// The command the first argument names, or none.
const Subcommand* findSubcommand(const std::vector<std::string>& arguments);

// Runs the command on a host that never waits for a user, then puts the
// host back; a failure the program meets on the way (a fatal error,
// memory running out) is its outcome.
CommandOutcome runSubcommand(const Subcommand& command, const std::vector<std::string>& arguments,
                             const StartupEnvironment& environment);

}  // namespace app
