// The printer behind the DOS name "PRN": EVERDECK_PRINTER through /bin/sh,
// else lpr, reading the text on its standard input.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/dos/internal.h"

extern char** environ;

namespace platform::dos {

namespace {

// `lpr` on the search path, or nothing.
std::optional<std::string> findLpr() {
  const char* searchPath = std::getenv("PATH");
  const std::string directories = searchPath != nullptr ? searchPath : "/usr/bin:/bin";
  for (const std::string& directory : splitAt(directories, ':')) {
    const std::string candidate = (directory.empty() ? std::string(".") : directory) + "/lpr";
    if (isRegularFile(candidate) && access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

// The command's arguments: EVERDECK_PRINTER through /bin/sh, else lpr;
// empty when there is neither.
std::vector<std::string> printerCommand() {
  const char* command = std::getenv("EVERDECK_PRINTER");
  if (command != nullptr && *command != '\0') return {"/bin/sh", "-c", command};
  if (const auto lpr = findLpr()) return {*lpr};
  return {};
}

}  // namespace

bool printerIsSetUp() { return !printerCommand().empty(); }

// The command's own output goes to /dev/null, since the terminal belongs to
// the program's screen.
std::unique_ptr<TextStream> openPrinter() {
  std::vector<std::string> arguments = printerCommand();
  if (arguments.empty()) return nullptr;
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return nullptr;

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  posix_spawnattr_init(&attributes);
  sigset_t defaults, noMask;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigemptyset(&noMask);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &noMask);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t child = -1;
  const int failed = posix_spawn(&child, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(ends[0]);
  if (failed != 0) {
    ::close(ends[1]);
    return nullptr;
  }
  return pipeTextWriter(ends[1], child);
}

}  // namespace platform::dos
