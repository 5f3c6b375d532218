// The polling key reader. The codes it returns (scan code in the high byte,
// character in the low byte) are named in platform/keys.h. A typed
// character the cards cannot hold (platform/typed_text.h) is no key: it
// is told by a notice (notices.h) and the reader goes on.
//
// The mouse: a click on an item of the key-help line ("F1=help",
// "Esc=quit") is that item's key to every reader; the other mouse actions
// reach only the readers of input (pollInput, waitInput).
//
// While the terminal is too small to show the screen, keys come from a
// user who cannot see what they would do, so they are dropped, except Q, q
// and Ctrl-C, which ask to leave the program, and the answers to a yes/no
// question, which the terminal's notice shows. Once asked to leave, every
// reader gets Esc at once: each screen and question backs out as Esc takes it out, until
// the main screen takes the request and leaves as its Q does (asking about
// unsaved changes first).
#pragma once

#include "platform/host.h"
#include "platform/keys.h"

namespace console {

using KeyCode = platform::KeyCode;

namespace Key = platform::Key;

constexpr std::uint8_t characterOf(KeyCode key) { return static_cast<std::uint8_t>(key & 0xFF); }

// A key, or with Key::Mouse a mouse action, or Key::WindowResized while the
// window page is open and the window has another size.
struct Input {
  KeyCode key = Key::None;
  platform::MouseEvent mouse{};  // when key is Key::Mouse
};

struct KeyboardState {
  bool leaveRequested = false;
};

extern KeyboardState keyboard;

// Returns a waiting key or 0 at once.
KeyCode pollKey();
// Waits until a key arrives.
KeyCode waitKey();
// Waits for a key to a yes/no question: with the screen hidden it still
// takes Y, y, N, n and Esc.
KeyCode waitAnswerKey();
// Waits up to `milliseconds` for a key; 0 when none came.
KeyCode waitKeyFor(int milliseconds);
Input pollInput();
Input waitInput();

// True once after a request to leave the program, which it then clears.
bool takeLeaveRequest();

}  // namespace console
