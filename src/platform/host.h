// The seam between the program and the machine it runs on. The terminal
// host (the real program) and the scripted host (tests) implement it; the
// rest of the program reaches the keyboard, the clock and the exit only
// through these functions.
#pragma once

#include <cstdint>
#include <string>

#include "platform/video.h"

namespace platform {

using KeyCode = std::uint16_t;  // scan code in the high byte, character in the low byte

struct DateTime {
  int year = 1988;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
};

// What the mouse did, as the program reads it: a press of the left button
// (the second of two quick ones on one cell is a double click) or a turn
// of the wheel. Other buttons, releases and moves are not reported.
enum class MouseAction { Click, DoubleClick, WheelUp, WheelDown };

// A mouse action on a cell: of the window page while it is open, of the
// screen otherwise.
struct MouseEvent {
  MouseAction action = MouseAction::Click;
  int column = 0;
  int row = 0;
  bool operator==(const MouseEvent&) const = default;
};

// The program's exit status, by the class of what ended it.
enum ExitStatus {
  NormalEnd = 0,
  TerminalFailure = 1,  // no terminal to run on, or the terminal went away
  WrongUsage = 2,       // an unknown option on the command line
  CannotRead = 3,       // a file or directory could not be opened or read
  CannotWrite = 4,      // a file could not be written (a full disk, say)
  OutOfMemory = 5,
};

// Thrown by exitProgram; the entry point (or a test) catches it after the
// stack has unwound, so every open file is closed on the way out. A
// message says why the program failed; the entry point writes it to
// standard error once the terminal is restored.
struct ProgramExit {
  int code;
  std::string message;
};

class Host {
 public:
  virtual ~Host() = default;
  // Returns a waiting key (removing it) or 0. The screen is shown at least
  // every few milliseconds of a loop of polls, so a long walk may poll as
  // often as it likes. Besides the keys, two codes no keyboard sends come
  // this way: Key::Mouse, whose action mouseEvent() then gives, and
  // Key::WindowResized, given while the window page is open at a size the
  // window no longer has.
  virtual KeyCode pollKey() = 0;
  // Shows the screen, then waits for a key without burning the processor.
  virtual KeyCode waitKey() = 0;
  // As waitKey, for at most `milliseconds`; 0 when the time ran out.
  virtual KeyCode waitKeyFor(int milliseconds) = 0;
  // The action of the last Key::Mouse handed out.
  virtual MouseEvent mouseEvent() = 0;
  // Shows the screen and waits; keys typed meanwhile stay queued.
  virtual void sleepMs(int milliseconds) = 0;
  // False while the terminal is too small to show the screen and a notice
  // stands in for it: keys then come from a user who cannot see what they
  // would do.
  virtual bool screenShown() = 0;
  // The size of the terminal window (80 x 25 where there is none).
  virtual WindowSize windowSize() = 0;
  // The date and time of day, to the minute.
  virtual DateTime now() = 0;
  // A clock that only goes forward, in milliseconds from an arbitrary
  // start: for pauses between keys.
  virtual std::int64_t nowMs() = 0;
  // The video mode question: true when the display has no colours.
  virtual bool monochromeDisplay() = 0;
  // Runs an interactive command shell in `hostDirectory`, with the screen
  // handed over to it; returns when the user leaves it.
  virtual void runCommandShell(const std::string& shellPath, const std::string& hostDirectory) = 0;
};

// The local date and time of the system clock.
DateTime localNow();

Host& host();
void setHost(Host* newHost);

[[noreturn]] void exitProgram(int code, std::string message = {});

}  // namespace platform
