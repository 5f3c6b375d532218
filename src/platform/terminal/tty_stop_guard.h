// The guard of the mouse reports: a child process that turns them off when
// the program is stopped by SIGSTOP or killed by SIGKILL, which no handler
// of the program's own sees. Without it the terminal would go on reporting
// the mouse to whatever takes it over (the shell gets the reports as bytes
// typed at its prompt), and a stopped program would find stale clicks
// waiting when it goes on.
#pragma once

#include <atomic>
#include <string_view>

namespace platform::terminal {

// Starts the guard of the calling process, which sets the flag it is given
// back while the terminal reports the mouse to it and clears it once it
// has turned the reports off (the flag lives in memory both processes
// share). While the program is stopped, or once it is gone, the guard
// writes `release` to `terminalFd` if the flag is set, and clears it; a
// program that went on meanwhile is sent SIGCONT, which makes it take the
// terminal again, reports and all. Empty when no guard could be started.
std::atomic<int>* startStopGuard(int terminalFd, std::string_view release);

}  // namespace platform::terminal
