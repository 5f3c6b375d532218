// The program's spine: the command line, start-up, the main key loop and
// leaving the program.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace shell {

struct StartupEnvironment {
  std::filesystem::path workingDirectory;  // becomes drive C:
  std::string driveSetting;                // EVERDECK_DRIVES
};

struct CommandLine {
  bool greySwitch = false;
  std::optional<std::string> name;  // load this name; none means ask for one
};

// Only the first two arguments count; /M or /m in either place is the grey
// switch.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

// A name given as a host path with a directory in it ("~/cards/phone.edk")
// makes that directory drive C:; what is left is the name to load.
struct HostPathSplit {
  std::filesystem::path directory;
  std::string name;
};
std::optional<HostPathSplit> splitHostPath(const std::string& name);

struct SearchHighlight {
  bool pending = false;
  int row = 0;
  int column = 0;
  int length = 0;
};

struct AppState {
  bool greyScheme = false;
  std::string startDirectory;
  SearchHighlight searchHighlight;
};

extern AppState app;

// Runs Everdeck with the arguments after the program name. Never returns:
// the program ends through leaveProgram, which throws platform::ProgramExit.
[[noreturn]] void runProgram(const std::vector<std::string>& arguments,
                             const StartupEnvironment& environment);

// One turn of the main loop: blank the prompt rows, write the keys line,
// wait for a key and run its command.
void mainLoopTurn();

[[noreturn]] void leaveProgram();

void showFileType();
// The whole status row of a loaded file; the card label is "Card:" or
// "Card: 1".
void showStatusLine(const char* cardLabel);

// Gives the cells of a pending search highlight the text attribute again.
void removeSearchHighlight();

}  // namespace shell
