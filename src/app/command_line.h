// The program's own command line: a card-file name and the grey switch.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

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

}  // namespace app
