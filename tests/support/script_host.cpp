#include "support/script_host.h"

#include <cctype>
#include <map>
#include <stdexcept>

#include "console/keyboard.h"
#include "platform/keymap.h"

namespace support {

namespace {

namespace K = console::Key;

const std::map<std::string, KeyCode>& namedKeys() {
  static const std::map<std::string, KeyCode> names = {
      {"Esc", K::Esc},         {"Enter", K::Enter},       {"Backspace", K::Backspace},
      {"Del", K::Del},         {"Ins", K::Ins},           {"Left", K::Left},
      {"Right", K::Right},     {"Up", K::Up},             {"Down", K::Down},
      {"Home", K::Home},       {"End", K::End},           {"Ctrl-Home", K::CtrlHome},
      {"Ctrl-End", K::CtrlEnd}, {"PgUp", K::PgUp},        {"PgDn", K::PgDn},
      {"Ctrl-PgUp", K::CtrlPgUp}, {"Ctrl-PgDn", K::CtrlPgDn}, {"Ctrl-PrtSc", K::CtrlPrtSc},
      {"F1", K::F1},           {"F2", K::F2},             {"F3", K::F3},
      {"F4", K::F4},           {"F5", K::F5},             {"F6", K::F6},
      {"F7", K::F7},           {"F8", K::F8},             {"F9", K::F9},
      {"F10", K::F10},         {"Alt-F9", K::AltF9},      {"Alt-F10", K::AltF10},
      {"Tab", 0x0F09},         {"Space", 0x3920},         {"Keypad-Enter", 0xE00D},
  };
  return names;
}

KeyCode namedKey(const std::string& name) {
  const auto& names = namedKeys();
  if (auto it = names.find(name); it != names.end()) return it->second;
  if (name.rfind("0x", 0) == 0) return static_cast<KeyCode>(std::stoul(name, nullptr, 16));
  if (name.size() == 6 && name.rfind("Ctrl-", 0) == 0 && std::isalpha(static_cast<unsigned char>(name[5]))) {
    return platform::ctrlKey(name[5]);
  }
  if (name.size() == 5 && name.rfind("Alt-", 0) == 0) return platform::altKey(name[4]);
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

KeyCode ScriptHost::pollKey() {
  if (keys.empty()) return 0;
  const KeyCode key = keys.front();
  keys.pop_front();
  return key;
}

KeyCode ScriptHost::waitKey() {
  waits.push_back(snapshotScreen());
  if (keys.empty()) throw ScriptEnded{};
  return pollKey();
}

void ScriptHost::sleepMs(int milliseconds) {
  sleepScreens.push_back(snapshotScreen());
  sleeps.push_back(milliseconds);
  clockMs += milliseconds;
}

void ScriptHost::runCommandShell(const std::string& shellPath, const std::string& hostDirectory) {
  shellRuns.push_back(shellPath + " in " + hostDirectory);
}

}  // namespace support
