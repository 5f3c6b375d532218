// Running a piece of a test in a child process, for failures and kills
// that must not reach the test itself.
#pragma once

#include <sys/resource.h>

#include <filesystem>
#include <functional>
#include <string>

namespace support {

struct ChildOutcome {
  int status;  // as waitpid gives it
  std::string report;
};

// Runs `body` in a child process, which sends its report back through a
// pipe and never returns into the test.
ChildOutcome inChild(const std::function<std::string()>& body);

// From now on no file of this process grows past `bytes`: a write beyond
// fails as on a full disk.
void limitFileSize(rlim_t bytes);

// For the superuser, whom permissions never stop: from now on this process
// is the user "nobody", and `directory` with what it holds is that user's.
// Nothing for any other user.
void leaveTheSuperuser(const std::filesystem::path& directory);

}  // namespace support
