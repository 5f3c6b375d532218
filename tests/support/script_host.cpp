/*
 * Parses key scripts into steps and plays them to the program as its host. type() queues the codes
 * in `keys` and the details of mouse and window steps in side queues, and pollKey() takes them off
 * again in step. waitKey() polls until a key comes or the script ends, while the timed calls move
 * the clock without really waiting. Screens are recorded on the way for the test to look at later.
 */
#include "support/script_host.h"

#include <array>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "platform/keymap.h"
#include "platform/keys.h"

namespace support {

namespace {

using platform::MouseAction;

struct MouseStepName {
  std::string_view name;
  MouseAction action;
};

constexpr std::array<MouseStepName, 4> mouseSteps = {{
    {"Click", MouseAction::Click},
    {"DoubleClick", MouseAction::DoubleClick},
    {"WheelUp", MouseAction::WheelUp},
    {"WheelDown", MouseAction::WheelDown},
}};

std::invalid_argument unknownStep(const std::string& name) {
  return std::invalid_argument("unknown key name in script: {" + name + "}");
}

// "Click 12 5", "Window 132x43" and the like.
std::optional<ScriptStep> stepWithNumbers(const std::string& name) {
  std::istringstream words(name);
  std::string word;
  words >> word;
  if (word == "Window") {
    platform::WindowSize size;
    char by = 0;
    // For "Window 132x43" the stream yields 132, 'x' and 43.
    if (!(words >> size.columns >> by >> size.rows) || by != 'x') throw unknownStep(name);
    return ScriptStep{WindowMark, {}, size};
  }
  for (const MouseStepName& step : mouseSteps) {
    if (word != step.name) continue;
    platform::MouseEvent mouse{step.action};
    if (!(words >> mouse.column >> mouse.row)) throw unknownStep(name);
    return ScriptStep{platform::Key::Mouse, mouse};
  }
  return std::nullopt;
}

ScriptStep namedStep(const std::string& name) {
  // A code of 0 means the name is no key's, and the other forms are tried in turn.
  if (const KeyCode key = platform::keyNamed(name)) return {key};
  if (name == "Pause") return {PauseMark};
  if (name == "Early") return {EarlyMark};
  if (name.rfind("0x", 0) == 0) return {static_cast<KeyCode>(std::stoul(name, nullptr, 16))};
  if (name == "{") return {platform::keyForCharacter('{')};
  if (const auto step = stepWithNumbers(name)) return *step;
  throw unknownStep(name);
}

// True while the open page was laid out for another size than the window has now.
bool pageNeedsResize(const ScriptHost& host) {
  return platform::windowPage.open && platform::windowPage.size != host.window;
}

}  // namespace

std::vector<ScriptStep> parseScript(std::string_view script) {
  std::vector<ScriptStep> steps;
  for (std::size_t i = 0; i < script.size(); ++i) {
    if (script[i] != '{') {
      // The cast keeps bytes above 127 from turning into negative codes.
      steps.push_back({platform::keyForCharacter(static_cast<std::uint8_t>(script[i]))});
      continue;
    }
    // The search skips the character after the brace, so a name has at least one character and
    // "{{}" gives the name "{" .
    const std::size_t close = script.find('}', i + 2);
    if (close == std::string_view::npos) throw std::invalid_argument("unclosed { in key script");
    steps.push_back(namedStep(std::string(script.substr(i + 1, close - i - 1))));
    // The loop's own step then moves past the closing brace: in "{F9}q" i becomes 3 and the next
    // character is q.
    i = close;
  }
  return steps;
}

std::vector<KeyCode> parseKeys(std::string_view script) {
  std::vector<KeyCode> keys;
  for (const ScriptStep& step : parseScript(script)) keys.push_back(step.key);
  return keys;
}

ScreenSnapshot snapshotScreen() {
  return {platform::video.memory, platform::video.cursorColumn, platform::video.cursorRow, platform::windowPage};
}

void ScriptHost::type(std::string_view script) {
  for (const ScriptStep& step : parseScript(script)) {
    keys.push_back(step.key);
    // Each mark in `keys` needs its entry in the side queue, in the same order, because pollKey()
    // takes the front one without checking.
    if (step.key == platform::Key::Mouse) mouseEvents.push_back(step.mouse);
    if (step.key == WindowMark) windowSizes.push_back(step.window);
  }
}

// A pause is a poll that finds no key, a second later; a resize finds none
// either. While the window page is open at another size than the window's,
// the poll tells so before any key.
KeyCode ScriptHost::pollKey() {
  // Nothing is taken from the queue here, so the script's next key still comes once the page has
  // the window's size.
  if (pageNeedsResize(*this) && screenShown()) return platform::Key::WindowResized;
  if (keys.empty()) return 0;
  const KeyCode key = keys.front();
  keys.pop_front();
  switch (key) {
    case PauseMark:
      clockMs += PauseMs;
      return 0;
    case EarlyMark:
      return 0;
    case WindowMark:
      window = windowSizes.front();
      windowSizes.pop_front();
      return 0;
    case platform::Key::Mouse:
      // Kept for mouseEvent(), which the program asks after it gets Key::Mouse.
      lastMouse_ = mouseEvents.front();
      mouseEvents.pop_front();
      return key;
    default:
      return key;
  }
}

KeyCode ScriptHost::waitKey() {
  // Taken before onWait runs, so that what the callback changes does not show in this snapshot.
  waits.push_back(snapshotScreen());
  if (onWait) onWait();
  for (;;) {
    if (const KeyCode key = pollKey()) return key;
    // A resize still to be told keeps the wait going after the last step. With {Window 132x43}
    // last and a page open at another size, the first poll changes the window and finds no key,
    // and the next returns WindowResized. A window too small to show the screen ends the script
    // instead.
    if (keys.empty() && !(pageNeedsResize(*this) && screenShown())) throw ScriptEnded{};
  }
}

// The time passes without a key, unless the script marks the next key as
// typed early.
KeyCode ScriptHost::waitKeyFor(int milliseconds) {
  sleepScreens.push_back(snapshotScreen());
  // The length is noted even when an early key cuts the wait short; the clock then stays where it
  // was.
  sleeps.push_back(milliseconds);
  if (!keys.empty() && keys.front() == EarlyMark) {
    keys.pop_front();
    return pollKey();
  }
  clockMs += milliseconds;
  return 0;
}

void ScriptHost::sleepMs(int milliseconds) {
  sleepScreens.push_back(snapshotScreen());
  sleeps.push_back(milliseconds);
  clockMs += milliseconds;
}

bool ScriptHost::screenShown() {
  // One row less than the screen's 25 is enough: 80 x 24 shows it, 80 x 23 does not.
  return window.columns >= platform::ScreenColumns && window.rows >= platform::ScreenRows - 1;
}

void ScriptHost::runCommandShell(const std::string& shellPath, const std::string& hostDirectory) {
  // No shell is started; the run is noted as "PATH in DIRECTORY" for the test to compare.
  shellRuns.push_back(shellPath + " in " + hostDirectory);
  shellScreens.push_back(snapshotScreen());
}

}  // namespace support
