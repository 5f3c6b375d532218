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

// Parses a key script: plain characters are typed as on a US keyboard;
// braces hold a key's name as platform/keys.h spells it: {Enter} {Esc}
// {F1}..{F10} {PgDn} {Ctrl-T} {Alt-D} {Alt-F9} {Ctrl-PgUp} {Left}
// {Keypad-Enter}; {0x1C0D} for any code, {{} for a brace. {Pause} is no
// key: a second passes on the host's clock before the next key comes.
std::vector<KeyCode> parseKeys(std::string_view script);

constexpr KeyCode PauseMark = 0;  // {Pause} in the parsed keys
constexpr int PauseMs = 1000;

struct ScreenSnapshot {
  std::array<std::uint8_t, platform::VideoBytes> memory;
  int cursorColumn;
  int cursorRow;
};

class ScriptHost : public platform::Host {
 public:
  std::deque<KeyCode> keys;
  platform::DateTime dateTime{1988, 3, 7, 14, 30};
  bool monochrome = false;
  long long clockMs = 0;  // moved on by sleeps and pauses
  std::vector<int> sleeps;
  std::vector<ScreenSnapshot> waits;  // the screen at each waitKey
  std::vector<ScreenSnapshot> sleepScreens;
  std::vector<std::string> shellRuns;
  std::vector<ScreenSnapshot> shellScreens;  // the screen the shell took over
  // Called as the program waits for a key, with the screen already taken
  // into `waits`: a test changes the world there.
  std::function<void()> onWait;

  KeyCode pollKey() override;
  KeyCode waitKey() override;
  void sleepMs(int milliseconds) override;
  platform::DateTime now() override { return dateTime; }
  std::int64_t nowMs() override { return clockMs; }
  bool monochromeDisplay() override { return monochrome; }
  void runCommandShell(const std::string& shellPath, const std::string& hostDirectory) override;
};

ScreenSnapshot snapshotScreen();

}  // namespace support
