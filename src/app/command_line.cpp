/*
 * Splits the arguments by position alone, without looking at the disk: at most two are read, and a
 * name may hold a host directory that splits off at its last slash.
 */
#include "app/command_line.h"

namespace app {

namespace {

bool isGreySwitch(const std::string& argument) {
  return argument.size() >= 2 && argument[0] == '/' && (argument[1] == 'M' || argument[1] == 'm');
}

bool beginsWithSlash(const std::string& argument) { return !argument.empty() && argument[0] == '/'; }

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine result;
  if (arguments.empty()) return result;
  const std::string& first = arguments[0];
  if (arguments.size() == 1) {
    if (isGreySwitch(first)) {
      result.greySwitch = true;
    } else {
      result.name = first;
    }
    return result;
  }
  const std::string& second = arguments[1];
  if (isGreySwitch(first)) {
    result.greySwitch = true;
    // Beside the switch, a word with a slash in front is dropped: "/M /X" gives the switch and no
    // name.
    if (!beginsWithSlash(second)) result.name = second;
  } else if (isGreySwitch(second)) {
    result.greySwitch = true;
    if (!beginsWithSlash(first)) result.name = first;
  } else {
    result.name = first;
  }
  return result;
}

std::optional<HostPathSplit> splitHostPath(const std::string& name) {
  // A leading slash alone ("/X") is a DOS-style name, not a host path.
  const auto slash = name.rfind('/');
  // "cards/phone.edk" splits into "cards" and "phone.edk"; "cards/" leaves an empty name.
  if (slash == std::string::npos || slash == 0) return std::nullopt;
  return HostPathSplit{name.substr(0, slash), name.substr(slash + 1)};
}

}  // namespace app
