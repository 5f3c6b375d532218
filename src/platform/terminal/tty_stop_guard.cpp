#include "platform/terminal/tty_stop_guard.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <new>
#include <string>

namespace platform::terminal {

namespace {

constexpr int CheckIntervalMs = 100;

// The state letter of /proc/PID/stat, after the command's name in
// parentheses: T for a stop by a signal, t for a stop under a tracer.
bool isStopped(pid_t program) {
  char path[32];
  std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(program));
  const int file = open(path, O_RDONLY | O_CLOEXEC);
  if (file < 0) return false;
  char stat[512];
  const ssize_t length = read(file, stat, sizeof stat - 1);
  close(file);
  if (length <= 0) return false;
  const std::string text(stat, static_cast<std::size_t>(length));
  const std::size_t name = text.rfind(')');
  return name != std::string::npos && name + 2 < text.size() &&
         (text[name + 2] == 'T' || text[name + 2] == 't');
}

// The guard's own signals are the defaults, but a write from behind the
// shell must not stop it.
void takeDefaultSignals() {
  for (int signal = 1; signal < NSIG; ++signal) {
    if (signal != SIGKILL && signal != SIGSTOP) ::signal(signal, SIG_DFL);
  }
  ::signal(SIGTTOU, SIG_IGN);
  ::signal(SIGPIPE, SIG_IGN);
}

[[noreturn]] void guard(pid_t program, int lifeline, int terminalFd, std::atomic<int>& mouseOn,
                        std::string_view release) {
  takeDefaultSignals();
  for (;;) {
    pollfd ending = {lifeline, POLLIN, 0};
    const bool programGone = poll(&ending, 1, CheckIntervalMs) > 0;  // the pipe's end closed with it
    if ((programGone || isStopped(program)) && mouseOn.exchange(0)) {
      [[maybe_unused]] const ssize_t written = write(terminalFd, release.data(), release.size());
      if (!programGone && !isStopped(program)) kill(program, SIGCONT);
    }
    if (programGone) _exit(0);
  }
}

}  // namespace

std::atomic<int>* startStopGuard(int terminalFd, std::string_view release) {
  void* memory = mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) return nullptr;
  auto* mouseOn = new (memory) std::atomic<int>(0);
  int lifeline[2];
  if (pipe2(lifeline, O_CLOEXEC) != 0) {
    munmap(memory, sizeof(std::atomic<int>));
    return nullptr;
  }
  const pid_t program = getpid();
  const pid_t child = fork();
  if (child == 0) {
    close(lifeline[1]);
    guard(program, lifeline[0], terminalFd, *mouseOn, release);
  }
  close(lifeline[0]);
  if (child < 0) {
    close(lifeline[1]);
    munmap(memory, sizeof(std::atomic<int>));
    return nullptr;
  }
  return mouseOn;  // the program keeps the pipe's writing end until it ends
}

}  // namespace platform::terminal
