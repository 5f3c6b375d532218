// Turns what a terminal sends into the PC keyboard's KeyCodes (scan code in
// the high byte, character in the low byte). Understands the sequences of
// xterm, VTE, konsole, tmux, screen, rxvt and the Linux console, xterm's
// modifier forms, Alt sent as an ESC prefix, and typed UTF-8 (turned back
// into code page 437). A lone ESC becomes Esc once EscapeTimeoutMs pass with
// nothing after it. Unknown sequences are swallowed whole. Mouse reports,
// in the SGR form (ESC [ < b ; x ; y M) and in the older one (ESC [ M and
// three bytes), come out as Key::Mouse with their action: a left-button
// press (a second within DoubleClickMs on the same cell is a double click)
// or a wheel turn; releases, moves and the other buttons are swallowed.
//
// Keys that terminals and desktops take away stay typable through the
// fallback scheme of fallbackScheme() (Ctrl-] passes through every terminal
// in raw mode and the program has no use for it). A digit after Ctrl-] is
// its function key, as Alt-digit is; any other key after Ctrl-] is that key,
// unchanged. The PC's own Alt-digit codes (0x7800 to 0x8100) remain
// reachable as Alt-Shift-digit, which nothing in the program needs.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"
#include "platform/keys.h"

namespace platform::terminal {

constexpr KeyCode FallbackPrefixKey = Key::CtrlRightBracket;

// What a letter typed after the fallback prefix does.
enum class AfterPrefix {
  None,           // the entry is a rule of its own (the digits)
  AltOfNextKey,   // the next key comes with Alt
  CtrlOfNextKey,  // the next key comes with Ctrl
  GivesKey,       // the entry's key
};

// One entry of the fallback scheme: what is typed, what it gives, and for
// an entry picked by a letter after the prefix, the letter and its effect.
struct FallbackEntry {
  std::string_view typed;
  std::string_view gives;
  char letter = 0;
  AfterPrefix effect = AfterPrefix::None;
  KeyCode key = Key::None;  // AfterPrefix::GivesKey
};

// The fallback scheme: the decoder follows it, and --help, --keys, the
// README and the manual page list it.
std::span<const FallbackEntry> fallbackScheme();

// A mouse action on a cell of the terminal, counted from 0 at its top left.
struct MouseReport {
  MouseAction action = MouseAction::Click;
  int column = 0;
  int row = 0;
  bool operator==(const MouseReport&) const = default;
};

class KeyDecoder {
 public:
  static constexpr std::int64_t EscapeTimeoutMs = 40;
  static constexpr std::int64_t DoubleClickMs = 500;

  // Takes bytes read from the terminal at time `nowMs` (any monotonic clock).
  void feed(std::string_view bytes, std::int64_t nowMs);
  // Resolves a sequence left incomplete once its deadline has passed.
  void flush(std::int64_t nowMs);
  // When flush can next produce a key; empty while nothing is half-read.
  std::optional<std::int64_t> nextDeadline() const;
  // The oldest decoded key, removed; 0 when none is waiting.
  KeyCode pop();
  // The report of the Key::Mouse that pop() handed out last.
  const MouseReport& lastMouse() const { return lastMouse_; }

  // A mouse button or wheel as a report gives it, before it becomes an
  // action (the parser's result).
  struct ButtonReport {
    int button;  // the report's button number, modifier bits included
    int column;  // 0 at the left
    int row;     // 0 at the top
    bool pressed;
  };

 private:
  enum class Prefix { None, Armed, Alt, Ctrl };

  void decodePending(bool deadlinePassed);
  void deliver(KeyCode key);
  void deliverArmed(KeyCode key);
  void deliverMouse(const ButtonReport& report);

  struct Press {
    int column;
    int row;
    std::int64_t atMs;
  };

  std::string pending_;
  std::int64_t lastInputMs_ = 0;
  std::deque<KeyCode> keys_;
  std::deque<MouseReport> mice_;  // one for each Key::Mouse in keys_
  MouseReport lastMouse_;
  std::optional<Press> lastClick_;  // a press that a second one may make a double click
  Prefix prefix_ = Prefix::None;
};

// The fallback scheme as help, one line per entry and a closing note, for
// --help and --keys.
std::vector<std::string> fallbackKeyHelp();

// A short name: the key table's ("F1", "Ctrl-PgUp", "Alt-M"), the typed
// character ("q", a code page 437 letter in UTF-8) or what the untypable
// key stands for; empty for a code the decoder never produces.
std::string keyName(KeyCode key);

}  // namespace platform::terminal
