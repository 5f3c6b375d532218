/*
 * Runs a test's body in a forked process and brings back its text and wait status. The two helpers
 * change the process that calls them, so they belong inside such a body.
 */
#include "support/child_process.h"

#include <signal.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace support {

ChildOutcome inChild(const std::function<std::string()>& body) {
  int ends[2];
  if (pipe(ends) != 0) return {-1, "no pipe"};
  const pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    const std::string report = body();
    [[maybe_unused]] const ssize_t written = write(ends[1], report.data(), report.size());
    _exit(0);
  }
  // While the parent still held a write end, its read would never come to the end of the report.
  close(ends[1]);
  std::string report;
  char buffer[256];
  ssize_t got;
  while ((got = read(ends[0], buffer, sizeof buffer)) > 0) report.append(buffer, static_cast<std::size_t>(got));
  close(ends[0]);
  int status = 0;
  // Waiting comes after reading: a child whose report overfills the pipe would otherwise block,
  // and both would hang.
  waitpid(child, &status, 0);
  return {status, report};
}

void leaveTheSuperuser(const std::filesystem::path& directory) {
  if (geteuid() != 0) return;
  constexpr uid_t Nobody = 65534;
  [[maybe_unused]] int ignored = chown(directory.c_str(), Nobody, Nobody);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(directory)) {
    ignored = lchown(entry.path().c_str(), Nobody, Nobody);
  }
  // The groups go first, since after setuid the process may no longer change them.
  if (setgroups(0, nullptr) != 0 || setgid(Nobody) != 0 || setuid(Nobody) != 0) _exit(99);
}

void limitFileSize(rlim_t bytes) {
  // With the signal ignored, a write past the limit fails with EFBIG instead of killing the
  // process.
  signal(SIGXFSZ, SIG_IGN);
  const rlimit limit{bytes, bytes};
  setrlimit(RLIMIT_FSIZE, &limit);
}

}  // namespace support
