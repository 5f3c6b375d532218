// The program's own command line: the Linux options before it, the grey
// switch and the name, the host path split off a name, and the rules that make a full card-file name of
// it; then, when the name stays inside the test's directory, the whole
// program started with those arguments. Nothing crashes; a name completed
// once names the same file when it is completed again (the program loads
// a file again by its full name); a host path never leaves its drive; and
// every card file the run wrote holds whole records.
//
// Input: byte 0: run the program (0x01) and the keys it gets (bits 1-2:
// page and quit, decline to create the file, create a file and save a
// card in it, Esc at the name prompt). The rest: up to four arguments,
// separated by NUL bytes.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/diagnostics.h"
#include "app/linux_options.h"
#include "files/file_entry.h"
#include "platform/dos.h"
#include "support/card_files.h"
#include "support/scenario.h"
#include "whole_records.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t MaxArguments = 4;

const char* const KeyScripts[4] = {"{PgDn}{End}q", "n{Esc}q", "yb{F2}eHello{F2}{Esc}q", "{Esc}{Esc}q"};

std::vector<std::string> argumentsOf(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return {};
  std::vector<std::string> arguments(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] != 0) {
      arguments.back() += static_cast<char>(data[i]);
    } else if (arguments.size() == MaxArguments) {
      break;
    } else {
      arguments.emplace_back();
    }
  }
  return arguments;
}

void checkCommandLine(const std::vector<std::string>& arguments, const app::CommandLine& line) {
  if (line.name && *line.name != arguments[0] && (arguments.size() < 2 || *line.name != arguments[1])) std::abort();
  if (!line.name) return;
  if (const auto split = app::splitHostPath(*line.name)) {
    if (split->directory.string() + "/" + split->name != *line.name) std::abort();
    if (split->name.find('/') != std::string::npos) std::abort();
  }
}

// The Linux options hand on only arguments they were given, and a message
// that names an argument never carries a control byte.
void checkLinuxOptions(const std::vector<std::string>& arguments) {
  const app::Invocation invocation = app::readInvocation(arguments);
  for (const std::string& argument : invocation.everdeckArguments) {
    if (std::find(arguments.begin(), arguments.end(), argument) == arguments.end()) std::abort();
  }
  for (const std::string& argument : arguments) {
    for (const char c : app::visibleText(argument)) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte < 0x20 || byte == 0x7F) std::abort();
    }
  }
}

bool liesWithin(const fs::path& path, const fs::path& root) {
  const fs::path relative = fs::weakly_canonical(path).lexically_relative(fs::weakly_canonical(root));
  return !relative.empty() && *relative.begin() != "..";
}

void checkNameRules(const std::string& name, const fs::path& drive) {
  // A name refused is no file's; one reached under an alias keeps the
  // file's own extension; every other name is a card file's, complete.
  const std::optional<std::string> full = files::fullCardFileName(name);
  if (!full) return;
  if (full->ends_with(".EDK") && files::fullCardFileName(*full) != full) std::abort();
  if (const auto host = platform::dos::hostPath(*full); host && !liesWithin(*host, drive)) std::abort();
}

// A name whose host directory has no ".." and is not absolute keeps drive
// C: inside the test's directory.
bool staysInside(const std::string& name) {
  const auto split = app::splitHostPath(name);
  if (!split) return true;
  if (split->directory.is_absolute()) return false;
  for (const fs::path& part : split->directory)
    if (part == "..") return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::vector<std::string> arguments = argumentsOf(data + 1, size - 1);
  const app::CommandLine line = app::parseCommandLine(arguments);
  checkCommandLine(arguments, line);
  checkLinuxOptions(arguments);

  support::Scenario s;
  for (const std::string& argument : arguments) checkNameRules(argument, s.directory());
  if (!(data[0] & 1) || (line.name && !staysInside(*line.name))) return 0;

  const fuzz::Bytes phone = support::cardFileBytes(support::defaultDesign(), {{"Adams"}, {"Baker"}});
  s.writeFile("PHONE.EDK", phone);
  s.writeFile("sub/PHONE.EDK", phone);
  s.run(arguments, KeyScripts[(data[0] >> 1) & 3]);
  fuzz::checkWrittenCardFiles(s.directory(), {{s.directory() / "PHONE.EDK", phone}});
  return 0;
}
