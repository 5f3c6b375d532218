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
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <stdexcept>

#include "platform/keys.h"
#include "platform/terminal/cp437.h"
#include "platform/terminal/tty_stop_guard.h"
#include "platform/video.h"

namespace platform::terminal {

namespace {

// What the signal handlers need, so it lives outside the host object.
struct TerminalState {
  termios original{};
  bool originalRead = false;
  volatile sig_atomic_t raw = 0;  // the terminal is the program's, in raw mode
  int wakeRead = -1;  // a signal writes a byte here so that poll() wakes up
  int wakeWrite = -1;
  // Set by a continue and by a touch of the terminal from the background:
  // who has the terminal must be asked before it is touched again.
  volatile sig_atomic_t foregroundUnknown = 0;
  volatile sig_atomic_t sizeUnknown = 1;  // set by a resize
  sig_atomic_t mouse = 0;                 // mouse reports are asked for with raw mode
  std::atomic<int>* mouseReported = nullptr;  // set while they are on; the stop guard reads it
};

TerminalState terminal;

// Alternate screen; save, then set xterm's "Meta sends Escape" and "Alt
// sends Escape". Leaving undoes it in reverse, with plain attributes and a
// visible cursor.
constexpr char EnterSequence[] = "\x1b[?1049h\x1b[?1036;1039s\x1b[?1036;1039h";
constexpr char LeaveSequence[] = "\x1b[0m\x1b[?25h\x1b[?1036;1039r\x1b[?1049l";
// Presses, releases and the wheel, in the SGR form; off again explicitly,
// since not every terminal can put a saved mode back.
constexpr char MouseOnSequence[] = "\x1b[?1000h\x1b[?1006h";
constexpr char MouseOffSequence[] = "\x1b[?1006l\x1b[?1000l";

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
// What the kernel sends for a read or a settings change from the
// background. Caught without SA_RESTART, so the call fails at once instead
// of being retried into the same signal, and the program learns that the
// terminal is not its own.
constexpr int BackgroundTouchSignals[] = {SIGTTIN, SIGTTOU};

// How often pollKey asks the terminal for input (and shows the screen)
// during a long walk, and how often the background asks for the terminal.
constexpr std::int64_t InputPollIntervalMs = 3;
constexpr int ForegroundCheckMs = 100;

constexpr char RawModeFailure[] = "cannot put the terminal into raw mode";

// Async-signal-safe. Waits out a terminal left in non-blocking mode; gives
// up when a write from the background was refused.
void writeAll(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(STDOUT_FILENO, data, size);
    if (written < 0) {
      if (errno == EINTR && !terminal.foregroundUnknown) continue;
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

// Async-signal-safe. A terminal that is not the controlling one has no
// job control, so nobody else is in front of it.
bool inForeground() {
  const pid_t front = tcgetpgrp(STDIN_FILENO);
  return front < 0 || front == getpgrp();
}

// Async-signal-safe: a byte in the wake-up pipe ends the main loop's poll().
void wakeUp() {
  const int savedErrno = errno;
  const char wake = 0;
  [[maybe_unused]] const ssize_t ignored = ::write(terminal.wakeWrite, &wake, 1);
  errno = savedErrno;
}

// Async-signal-safe; does nothing when the terminal is not the program's.
// From the background it is the shell's and is left as the shell has it.
void restoreTerminal() {
  if (!terminal.raw) return;
  terminal.raw = 0;
  if (!inForeground()) return;
  if (terminal.mouse) {
    writeAll(MouseOffSequence, sizeof MouseOffSequence - 1);
    if (terminal.mouseReported) terminal.mouseReported->store(0);
  }
  writeAll(LeaveSequence, sizeof LeaveSequence - 1);
  tcsetattr(STDIN_FILENO, TCSANOW, &terminal.original);
}

bool enterRawMode() {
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
    return false;
  }
  writeAll(EnterSequence, sizeof EnterSequence - 1);
  if (terminal.mouse) {
    writeAll(MouseOnSequence, sizeof MouseOnSequence - 1);
    if (terminal.mouseReported) terminal.mouseReported->store(1);
  }
  return true;
}

// The settings to put back are read once, in the foreground: there they
// are the ones the shell gives its jobs, not those of its line editor.
bool takeTerminal() {
  if (!terminal.originalRead) {
    if (tcgetattr(STDIN_FILENO, &terminal.original) != 0) return false;
    terminal.originalRead = true;
  }
  return enterRawMode();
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

// The main loop asks who has the terminal before it touches it again.
void onForegroundInDoubt(int) {
  terminal.foregroundUnknown = 1;
  wakeUp();
}

// SIGTSTP comes only from outside (raw mode turns the keyboard's off): the
// terminal is given back, then the program stops. Going on is SIGCONT's
// business; the stop itself may also be refused (an orphaned process
// group), so the terminal is asked about either way.
void onStopRequest(int signal) {
  const int savedErrno = errno;
  restoreTerminal();
  setDisposition(signal, SIG_DFL, 0);
  sigset_t self;
  sigemptyset(&self);
  sigaddset(&self, signal);
  sigprocmask(SIG_UNBLOCK, &self, nullptr);  // so that the stop happens now
  raise(signal);
  setDisposition(signal, onStopRequest, SA_RESTART);
  onForegroundInDoubt(signal);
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
  terminal.sizeUnknown = 1;
  wakeUp();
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
  if (!isIgnored(SIGTSTP)) setDisposition(SIGTSTP, onStopRequest, SA_RESTART);
  for (int signal : BackgroundTouchSignals) {
    if (!isIgnored(signal)) setDisposition(signal, onForegroundInDoubt, 0);
  }
  setDisposition(SIGCONT, onForegroundInDoubt, SA_RESTART);
  setDisposition(SIGWINCH, onResize, SA_RESTART);
  std::atexit(restoreTerminal);
  prepared = true;
}

void drainWakePipe() {
  char buffer[64];
  while (::read(terminal.wakeRead, buffer, sizeof buffer) > 0) {
  }
}

// A terminal that will not tell gets the whole screen.
WindowSize askTerminalSize() {
  winsize window{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &window) == 0 && window.ws_col > 0 && window.ws_row > 0) {
    return {window.ws_col, window.ws_row};
  }
  return {};
}

// Behind, the terminal is not read (that would stop the program): only a
// signal or ForegroundCheckMs end the wait, and then who has the terminal
// is asked again (a shell's fg of a running job sends no signal).
void waitInBackground(int timeoutMs) {
  pollfd wake = {terminal.wakeRead, POLLIN, 0};
  const int wait = timeoutMs < 0 ? ForegroundCheckMs : std::min(timeoutMs, ForegroundCheckMs);
  if (poll(&wake, 1, wait) > 0) drainWakePipe();
  terminal.foregroundUnknown = 1;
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

TtyHost::TtyHost(MouseReporting mouse)
    : monochrome_(terminalIsMonochrome(std::getenv("TERM"), std::getenv("NO_COLOR"))) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    throw std::runtime_error("standard input and output must be a terminal");
  }
  prepareProcess();
  terminal.mouse = mouse == MouseReporting::On;
  if (terminal.mouse && terminal.mouseReported == nullptr) {
    terminal.mouseReported = startStopGuard(STDOUT_FILENO, {MouseOffSequence, sizeof MouseOffSequence - 1});
  }
  // Started in the background, the program waits for its shell to hand
  // the terminal over.
  if (inForeground() && !takeTerminal()) throw std::runtime_error(RawModeFailure);
}

TtyHost::~TtyHost() { restoreTerminal(); }

// A long walk polls for every card; the terminal is asked (and the screen
// shown) once every InputPollIntervalMs, with nothing but a clock reading
// in between, unless decoded keys wait.
KeyCode TtyHost::pollKey() {
  const std::int64_t now = monotonicMs();
  if (now < nextInputPollMs_ && !decodedKeysMayWait_) return 0;
  nextInputPollMs_ = now + InputPollIntervalMs;
  present();
  pumpInput(0);
  const KeyCode key = nextDecodedKey();
  decodedKeysMayWait_ = key != 0;
  return key;
}

KeyCode TtyHost::waitKey() {
  for (;;) {
    present();
    if (const KeyCode key = nextDecodedKey()) return key;
    pumpInput(escapeTimeoutMs());
  }
}

KeyCode TtyHost::waitKeyFor(int milliseconds) {
  const std::int64_t end = monotonicMs() + milliseconds;
  for (;;) {
    present();
    if (const KeyCode key = nextDecodedKey()) return key;
    const std::int64_t left = end - monotonicMs();
    if (left <= 0) return 0;
    const int escape = escapeTimeoutMs();
    pumpInput(static_cast<int>(escape < 0 ? left : std::min<std::int64_t>(escape, left)));
  }
}

KeyCode TtyHost::nextDecodedKey() {
  if (pageNeedsResize()) return Key::WindowResized;
  while (const KeyCode key = decoder_.pop()) {
    if (key != Key::Mouse) return key;
    const MouseReport& report = decoder_.lastMouse();
    if (const auto cell = renderer_.cellAt(report.column, report.row)) {
      mouse_ = {report.action, cell->column, cell->row};
      return key;
    }
  }
  return 0;
}

bool TtyHost::pageNeedsResize() const {
  return windowPage.open && !renderer_.showsSizeNotice() && windowPage.size != renderer_.size();
}

bool TtyHost::screenShown() {
  updateSize();
  return !renderer_.showsSizeNotice();
}

WindowSize TtyHost::windowSize() {
  updateSize();
  return renderer_.size();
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

std::int64_t TtyHost::nowMs() { return monotonicMs(); }

bool TtyHost::monochromeDisplay() { return monochrome_; }

void TtyHost::runCommandShell(const std::string& shellPath, const std::string& hostDirectory) {
  present();
  const std::string handover = textAboveCursor(video);
  restoreTerminal();
  writeAll(handover);
  runAndWait(shellPath, hostDirectory);
  reclaimForeground();
  if (!retakeTerminal()) throw std::runtime_error(RawModeFailure);
}

// An unchanged screen costs two flag tests and one comparison: the size is
// asked only after a resize, and an empty frame writes nothing.
void TtyHost::present() {
  followForeground();
  if (!terminal.raw) return;  // behind, the terminal is not the program's to draw on
  updateSize();
  writeAll(renderer_.render(video, monochrome_, windowPage));
}

void TtyHost::updateSize() {
  if (!terminal.sizeUnknown) return;
  terminal.sizeUnknown = 0;
  renderer_.resize(askTerminalSize());
}

// After a continue, or a touch of the terminal from the background: in
// front, the program takes the terminal again (whatever the shell did with
// it meanwhile) and redraws; behind, the terminal is the shell's.
void TtyHost::followForeground() {
  if (!terminal.foregroundUnknown) return;
  terminal.foregroundUnknown = 0;
  if (!inForeground()) {
    terminal.raw = 0;
    return;
  }
  // Interrupted means sent to the background meanwhile; asked again later.
  if (!retakeTerminal() && errno != EINTR) throw std::runtime_error(RawModeFailure);
}

// The next frame asks the size (a resize meanwhile went to someone else)
// and draws every cell.
bool TtyHost::retakeTerminal() {
  if (!takeTerminal()) return false;
  renderer_.invalidate();
  terminal.sizeUnknown = 1;
  return true;
}

void TtyHost::pumpInput(int timeoutMs) {
  if (terminal.raw) {
    readTerminal(timeoutMs);
  } else {
    waitInBackground(timeoutMs);
  }
  decoder_.flush(monotonicMs());
  decodedKeysMayWait_ = true;
}

void TtyHost::readTerminal(int timeoutMs) {
  pollfd sources[2] = {{STDIN_FILENO, POLLIN, 0}, {terminal.wakeRead, POLLIN, 0}};
  if (poll(sources, 2, timeoutMs) <= 0) return;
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

int TtyHost::escapeTimeoutMs() const {
  const auto deadline = decoder_.nextDeadline();
  if (!deadline) return -1;
  return static_cast<int>(std::max<std::int64_t>(0, *deadline - monotonicMs()));
}

}  // namespace platform::terminal
