#include "platform/terminal/tty_host.h"

#include <array>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <stdexcept>

#include "platform/terminal/cp437.h"
#include "platform/video.h"

namespace platform::terminal {

namespace {

// What the signal handlers need, so it lives outside the host object.
struct TerminalState {
  termios original{};
  volatile sig_atomic_t raw = 0;
  int wakeRead = -1;  // a resize writes a byte here so that poll() wakes up
  int wakeWrite = -1;
  volatile sig_atomic_t continued = 0;  // set when the program goes on after a stop
};

TerminalState terminal;

// Alternate screen; save, then set xterm's "Meta sends Escape" and "Alt
// sends Escape". Leaving undoes it in reverse, with plain attributes and a
// visible cursor.
constexpr char EnterSequence[] = "\x1b[?1049h\x1b[?1036;1039s\x1b[?1036;1039h";
constexpr char LeaveSequence[] = "\x1b[0m\x1b[?25h\x1b[?1036;1039r\x1b[?1049l";

// Every signal whose default would end the program with the terminal
// still raw; the crash signals run their handler on a stack of its own, so
// that a stack overflow still puts the terminal back.
constexpr int TerminationSignals[] = {SIGTERM, SIGHUP,    SIGINT,  SIGQUIT, SIGALRM,
                                      SIGUSR1, SIGUSR2,   SIGPROF, SIGVTALRM, SIGPWR};
constexpr int CrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS, SIGXCPU};
// A write past the file-size limit or into a closed pipe must fail (and be
// reported as the write error it is) instead of killing the program. A
// caught signal, unlike an ignored one, is back to its default in a child.
constexpr int WriteFailureSignals[] = {SIGXFSZ, SIGPIPE};
// A stop from outside puts the terminal back first; going on takes it again.
constexpr int StopSignals[] = {SIGTSTP, SIGTTIN, SIGTTOU};

// Async-signal-safe. Waits out a terminal left in non-blocking mode.
void writeAll(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(STDOUT_FILENO, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      if (errno != EAGAIN) return;
      pollfd output = {STDOUT_FILENO, POLLOUT, 0};
      poll(&output, 1, -1);
      continue;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

void writeAll(const std::string& bytes) { writeAll(bytes.data(), bytes.size()); }

// Async-signal-safe; does nothing when the terminal is not in raw mode.
void restoreTerminal() {
  if (!terminal.raw) return;
  terminal.raw = 0;
  writeAll(LeaveSequence, sizeof LeaveSequence - 1);
  tcsetattr(STDIN_FILENO, TCSANOW, &terminal.original);
}

void enterRawMode() {
  termios raw = terminal.original;
  raw.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
  raw.c_oflag &= ~OPOST;
  raw.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 0;  // read() returns what is there; poll() does the waiting
  raw.c_cc[VTIME] = 0;
  terminal.raw = 1;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) {
    terminal.raw = 0;
    throw std::runtime_error("cannot put the terminal into raw mode");
  }
  writeAll(EnterSequence, sizeof EnterSequence - 1);
}

void setDisposition(int signal, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

// Puts the terminal back, then lets the signal do what it would have done.
void onFatalSignal(int signal) {
  const int savedErrno = errno;
  restoreTerminal();
  setDisposition(signal, SIG_DFL, 0);
  raise(signal);
  errno = savedErrno;
}

void onStopSignal(int signal) {
  const int savedErrno = errno;
  restoreTerminal();
  setDisposition(signal, SIG_DFL, 0);
  sigset_t self;
  sigemptyset(&self);
  sigaddset(&self, signal);
  sigprocmask(SIG_UNBLOCK, &self, nullptr);  // so that the stop happens now
  raise(signal);
  // Here the program goes on again: SIGCONT has woken it.
  setDisposition(signal, onStopSignal, 0);
  terminal.continued = 1;
  const char wake = 0;
  [[maybe_unused]] const ssize_t ignored = ::write(terminal.wakeWrite, &wake, 1);
  errno = savedErrno;
}

void onWriteFailureSignal(int) {}

void useAlternateSignalStack() {
  static std::array<char, 64 * 1024> stack;
  stack_t alternate{};
  alternate.ss_sp = stack.data();
  alternate.ss_size = stack.size();
  sigaltstack(&alternate, nullptr);
}

void onResize(int) {
  const int savedErrno = errno;
  const char wake = 0;
  [[maybe_unused]] const ssize_t ignored = ::write(terminal.wakeWrite, &wake, 1);
  errno = savedErrno;
}

bool isIgnored(int signal) {
  struct sigaction current {};
  sigaction(signal, nullptr, &current);
  return current.sa_handler == SIG_IGN;
}

// Once per process: the wake-up pipe, the handlers and the exit() hook.
void prepareProcess() {
  static bool prepared = false;
  if (prepared) return;
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("cannot create a pipe");
  terminal.wakeRead = pipeEnds[0];
  terminal.wakeWrite = pipeEnds[1];
  for (int signal : TerminationSignals) {
    if (!isIgnored(signal)) setDisposition(signal, onFatalSignal, 0);  // nohup stays in force
  }
  useAlternateSignalStack();
  for (int signal : CrashSignals) setDisposition(signal, onFatalSignal, SA_ONSTACK);
  for (int signal : WriteFailureSignals) setDisposition(signal, onWriteFailureSignal, SA_RESTART);
  for (int signal : StopSignals) {
    if (!isIgnored(signal)) setDisposition(signal, onStopSignal, SA_RESTART);
  }
  setDisposition(SIGWINCH, onResize, SA_RESTART);
  std::atexit(restoreTerminal);
  prepared = true;
}

void drainWakePipe() {
  char buffer[64];
  while (::read(terminal.wakeRead, buffer, sizeof buffer) > 0) {
  }
}

std::int64_t monotonicMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool isBlank(std::uint8_t character) { return character == ' ' || character == 0; }

// The screen rows above the cursor as plain text, so that what the program
// wrote before handing over (a banner) stays visible on the normal screen.
std::string textAboveCursor(const VideoState& screen) {
  std::string text;
  const int rows = screen.cursorRow < ScreenRows ? screen.cursorRow : 0;
  for (int row = 0; row < rows; ++row) {
    int end = ScreenColumns;
    while (end > 0 && isBlank(screen.memory[cellOffset(end - 1, row)])) --end;
    for (int column = 0; column < end; ++column) text += cp437Glyph(screen.memory[cellOffset(column, row)]);
    text += "\r\n";
  }
  return text;
}

// Runs the shell as the foreground job and waits for it. Like system(),
// the program ignores Ctrl-C and Ctrl-\ meanwhile: they are the shell's.
void runAndWait(const std::string& shellPath, const std::string& hostDirectory) {
  struct sigaction ignore {}, oldInterrupt{}, oldQuit{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &oldInterrupt);
  sigaction(SIGQUIT, &ignore, &oldQuit);
  const pid_t child = fork();
  if (child == 0) {
    setDisposition(SIGINT, SIG_DFL, 0);
    setDisposition(SIGQUIT, SIG_DFL, 0);
    // Should the directory be gone, the shell starts in the program's own.
    [[maybe_unused]] const int moved = chdir(hostDirectory.c_str());
    execl(shellPath.c_str(), shellPath.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  if (child > 0) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
  sigaction(SIGINT, &oldInterrupt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
}

// A shell with job control may leave its own process group in front;
// take the terminal back (SIGTTOU would stop a background caller).
void reclaimForeground() {
  if (tcgetpgrp(STDIN_FILENO) == getpgrp()) return;
  sigset_t block, previous;
  sigemptyset(&block);
  sigaddset(&block, SIGTTOU);
  sigprocmask(SIG_BLOCK, &block, &previous);
  tcsetpgrp(STDIN_FILENO, getpgrp());
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}

[[noreturn]] void terminalLost() {
  restoreTerminal();
  exitProgram(TerminalFailure);
}

}  // namespace

TtyHost::TtyHost() : monochrome_(terminalIsMonochrome(std::getenv("TERM"), std::getenv("NO_COLOR"))) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    throw std::runtime_error("standard input and output must be a terminal");
  }
  if (tcgetattr(STDIN_FILENO, &terminal.original) != 0) throw std::runtime_error("cannot read the terminal settings");
  prepareProcess();
  enterRawMode();
}

TtyHost::~TtyHost() { restoreTerminal(); }

// While the size notice hides the screen, keys stay queued: nobody can
// see what they would do.
KeyCode TtyHost::pollKey() {
  present();
  pumpInput(0);
  return showingSizeNotice_ ? 0 : decoder_.pop();
}

KeyCode TtyHost::waitKey() {
  for (;;) {
    present();
    if (!showingSizeNotice_) {
      if (const KeyCode key = decoder_.pop()) return key;
    }
    pumpInput(showingSizeNotice_ ? -1 : escapeTimeoutMs());
  }
}

void TtyHost::sleepMs(int milliseconds) {
  const std::int64_t end = monotonicMs() + milliseconds;
  for (;;) {
    present();
    const std::int64_t left = end - monotonicMs();
    if (left <= 0) return;
    pumpInput(static_cast<int>(left));
  }
}

DateTime TtyHost::now() { return localNow(); }

bool TtyHost::monochromeDisplay() { return monochrome_; }

void TtyHost::runCommandShell(const std::string& shellPath, const std::string& hostDirectory) {
  present();
  const std::string handover = textAboveCursor(video);
  restoreTerminal();
  writeAll(handover);
  runAndWait(shellPath, hostDirectory);
  reclaimForeground();
  enterRawMode();
  renderer_.invalidate();
  showingSizeNotice_ = false;  // entering the alternate screen cleared the notice too
}

void TtyHost::present() {
  if (terminal.continued) {
    terminal.continued = 0;
    enterRawMode();
    renderer_.invalidate();
    showingSizeNotice_ = false;
  }
  winsize window{};
  Size size{ScreenColumns, ScreenRows};  // a terminal that will not tell gets the whole screen
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &window) == 0 && window.ws_col > 0 && window.ws_row > 0) {
    size = {window.ws_col, window.ws_row};
  }
  if (size.columns < ScreenColumns || size.rows < ScreenRows) {
    if (!showingSizeNotice_ || size != shownSize_) writeAll(sizeNotice(size.columns, size.rows));
    showingSizeNotice_ = true;
  } else {
    if (showingSizeNotice_ || size != shownSize_) renderer_.invalidate();
    showingSizeNotice_ = false;
    writeAll(renderer_.render(video, monochrome_));
  }
  shownSize_ = size;
}

void TtyHost::pumpInput(int timeoutMs) {
  pollfd sources[2] = {{STDIN_FILENO, POLLIN, 0}, {terminal.wakeRead, POLLIN, 0}};
  if (poll(sources, 2, timeoutMs) > 0) {
    if (sources[1].revents & POLLIN) drainWakePipe();
    if (sources[0].revents & (POLLHUP | POLLERR | POLLNVAL)) terminalLost();
    if (sources[0].revents & POLLIN) {
      char buffer[512];
      ssize_t count;
      while ((count = ::read(STDIN_FILENO, buffer, sizeof buffer)) > 0) {
        decoder_.feed({buffer, static_cast<std::size_t>(count)}, monotonicMs());
      }
      if (count < 0 && errno != EINTR && errno != EAGAIN) terminalLost();
    }
  }
  decoder_.flush(monotonicMs());
}

int TtyHost::escapeTimeoutMs() const {
  const auto deadline = decoder_.nextDeadline();
  if (!deadline) return -1;
  return static_cast<int>(std::max<std::int64_t>(0, *deadline - monotonicMs()));
}

}  // namespace platform::terminal
