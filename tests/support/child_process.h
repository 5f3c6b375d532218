// Running a piece of a test in a child process, for failures and kills
// that must not reach the test itself.
#pragma once

#include <sys/resource.h>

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

}  // namespace support
