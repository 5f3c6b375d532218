// A host for tests: keys come from a script, the clock is fixed, and the
// screen is recorded each time the program waits for a key.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"
#include "platform/video.h"

namespace support {

using platform::KeyCode;

// Thrown when the program waits for a key after the script ran out, so a
// scenario can never hang.
struct ScriptEnded {};

// Marks in the parsed keys for the script's steps that are no keys.
constexpr KeyCode PauseMark = 0;        // {Pause}
constexpr KeyCode EarlyMark = 0xFD00;   // {Early}
constexpr KeyCode WindowMark = 0xFC00;  // {Window COLUMNSxROWS}
constexpr int PauseMs = 1000;

// One step of a key script: a key, a mark, or Key::Mouse with its action.
struct ScriptStep {
  KeyCode key;
  platform::MouseEvent mouse{};
  platform::WindowSize window{};
};

// Parses a key script: plain characters are typed as on a US keyboard;
// braces hold a key's name as platform/keys.h spells it: {Enter} {Esc}
// {F1}..{F10} {PgDn} {Ctrl-T} {Alt-D} {Alt-F9} {Ctrl-PgUp} {Left}
// {Keypad-Enter}; {0x1C0D} for any code, {{} for a brace. Steps that are no
// keys: {Pause}, a second on the host's clock before the next key comes;
// {Early}, the next key typed during a timed wait (the title box), which
// the scripts' keys otherwise follow; {Window 132x43}, the terminal window
// resized (below 80 x 24 the screen is hidden); {Click 12 5},
// {DoubleClick 12 5}, {WheelUp 12 5}, {WheelDown 12 5}, a mouse action on
// column 12, row 5 (of the window page while it is open).
std::vector<ScriptStep> parseScript(std::string_view script);
// The codes of the steps: keys, marks and Key::Mouse.
std::vector<KeyCode> parseKeys(std::string_view script);

struct ScreenSnapshot {
  std::array<std::uint8_t, platform::VideoBytes> memory;
  int cursorColumn;
  int cursorRow;
  platform::WindowPage page;
};

class ScriptHost : public platform::Host {
 public:
  std::deque<KeyCode> keys;
  std::deque<platform::MouseEvent> mouseEvents;  // one for each Key::Mouse in keys
  std::deque<platform::WindowSize> windowSizes;  // one for each WindowMark in keys
  platform::WindowSize window;
  platform::DateTime dateTime{1988, 3, 7, 14, 30};
  bool monochrome = false;
  long long clockMs = 0;  // moved on by sleeps and pauses
  std::vector<int> sleeps;  // sleeps and timed waits, in milliseconds
  std::vector<ScreenSnapshot> waits;  // the screen at each waitKey
  std::vector<ScreenSnapshot> sleepScreens;
  std::vector<std::string> shellRuns;
  std::vector<ScreenSnapshot> shellScreens;  // the screen the shell took over
  // Called as the program waits for a key, with the screen already taken
  // into `waits`: a test changes the world there.
  std::function<void()> onWait;

  // Queues the steps of a key script.
  void type(std::string_view script);

  KeyCode pollKey() override;
  KeyCode waitKey() override;
  KeyCode waitKeyFor(int milliseconds) override;
  platform::MouseEvent mouseEvent() override { return lastMouse_; }
  void sleepMs(int milliseconds) override;
  bool screenShown() override;
  platform::WindowSize windowSize() override { return window; }
  platform::DateTime now() override { return dateTime; }
  std::int64_t nowMs() override { return clockMs; }
  bool monochromeDisplay() override { return monochrome; }
  void runCommandShell(const std::string& shellPath, const std::string& hostDirectory) override;

 private:
  platform::MouseEvent lastMouse_;
};

ScreenSnapshot snapshotScreen();

}  // namespace support
