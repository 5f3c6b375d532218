// The Linux conventions of the command line: the options before
// Everdeck's own arguments (--help, --version, --keys, --no-mouse, "--"), the help
// text and the usage message.
#pragma once

#include <string>
#include <vector>

namespace app {

// What the command line asks for. An argument that starts with "-" is an
// option until "--" ends the options; every other argument, and every one
// after "--", goes to Everdeck's own command line.
struct Invocation {
  enum class Action { RunEverdeck, ShowKeys, ShowHelp, ShowVersion, WrongUsage };
  Action action = Action::RunEverdeck;
  std::vector<std::string> everdeckArguments;
  std::string unknownOption;
  bool noMouse = false;  // --no-mouse: the mouse stays the terminal's
};

Invocation readInvocation(const std::vector<std::string>& arguments);

// The text of --help, and the usage lines that follow a usage error.
std::string helpText();
std::string usageText();

// "everdeck: PROBLEM", the usage lines and where to read more, to
// standard error.
void printUsageError(const std::string& problem);

}  // namespace app
