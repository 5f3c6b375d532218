#include "support/script_host.h"

#include <stdexcept>

#include "platform/keymap.h"
#include "platform/keys.h"

namespace support {

namespace {

KeyCode namedKey(const std::string& name) {
  if (const KeyCode key = platform::keyNamed(name)) return key;
  if (name == "Pause") return PauseMark;
  if (name.rfind("0x", 0) == 0) return static_cast<KeyCode>(std::stoul(name, nullptr, 16));
  if (name == "{") return platform::keyForCharacter('{');
  throw std::invalid_argument("unknown key name in script: {" + name + "}");
}

}  // namespace

std::vector<KeyCode> parseKeys(std::string_view script) {
  std::vector<KeyCode> keys;
  for (std::size_t i = 0; i < script.size(); ++i) {
    if (script[i] != '{') {
      keys.push_back(platform::keyForCharacter(static_cast<std::uint8_t>(script[i])));
      continue;
    }
    const std::size_t close = script.find('}', i + 2);
    if (close == std::string_view::npos) throw std::invalid_argument("unclosed { in key script");
    keys.push_back(namedKey(std::string(script.substr(i + 1, close - i - 1))));
    i = close;
  }
  return keys;
}

ScreenSnapshot snapshotScreen() {
  return {platform::video.memory, platform::video.cursorColumn, platform::video.cursorRow};
}

// A pause is a poll that finds no key, a second later.
KeyCode ScriptHost::pollKey() {
  if (keys.empty()) return 0;
  const KeyCode key = keys.front();
  keys.pop_front();
  if (key == PauseMark) clockMs += PauseMs;
  return key;
}

KeyCode ScriptHost::waitKey() {
  waits.push_back(snapshotScreen());
  if (onWait) onWait();
  for (;;) {
    if (keys.empty()) throw ScriptEnded{};
    if (const KeyCode key = pollKey()) return key;
  }
}

void ScriptHost::sleepMs(int milliseconds) {
  sleepScreens.push_back(snapshotScreen());
  sleeps.push_back(milliseconds);
  clockMs += milliseconds;
}

void ScriptHost::runCommandShell(const std::string& shellPath, const std::string& hostDirectory) {
  shellRuns.push_back(shellPath + " in " + hostDirectory);
  shellScreens.push_back(snapshotScreen());
}

}  // namespace support
