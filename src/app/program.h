// The program's spine: start-up from the command line, then the main
// screen's key loop until the program is left.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace app {

struct StartupEnvironment {
  std::filesystem::path workingDirectory;  // becomes drive C:
  std::string driveSetting;                // EVERDECK_DRIVES
};

struct AppState {
  bool greyScheme = false;
  std::string startDirectory;
};

extern AppState appState;

// Sets up the drives for a card-file name from the command line: a host
// path with a directory in it makes that directory drive C:. Gives the
// name that is left for Everdeck.
std::string setUpDrives(const std::string& name, const StartupEnvironment& environment);

// Runs Everdeck with the arguments after the program name. Never returns:
// the program ends through console::leaveProgram, which throws
// platform::ProgramExit.
[[noreturn]] void runProgram(const std::vector<std::string>& arguments,
                             const StartupEnvironment& environment);

}  // namespace app
