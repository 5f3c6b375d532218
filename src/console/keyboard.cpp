#include "console/keyboard.h"

#include <optional>

#include "console/key_help.h"
#include "console/notices.h"
#include "console/screen.h"
#include "console/screen_area.h"
#include "platform/module_state.h"
#include "platform/typed_text.h"
#include "platform/video.h"

namespace console {

KeyboardState keyboard;
const platform::StartState<KeyboardState> keyboardStart(keyboard);

namespace {

enum class Reader { Keys, Input };

// A typed character the cards cannot hold: told at once where the key loop
// shows notices, else at its next wait there.
void tellUntypable() {
  tellDone(platform::untypableNotice());
  if (doneNotice.showable) showDoneNotice();
}
// What a read takes while the screen is hidden, besides the keys that leave.
enum class WhileHidden { Nothing, Answers };

bool isLeaveKey(KeyCode key) { return key == Key::UpperQ || key == Key::LowerQ || key == Key::CtrlC; }

bool isAnswerKey(KeyCode key) {
  return key == Key::UpperY || key == Key::LowerY || key == Key::UpperN || key == Key::LowerN || key == Key::Esc;
}

// A click on an item of the screen's key-help line, drawn in the key
// colours, is the item's key.
std::optional<KeyCode> keyOfKeysRowClick(const platform::MouseEvent& mouse) {
  const bool click = mouse.action == platform::MouseAction::Click || mouse.action == platform::MouseAction::DoubleClick;
  if (platform::windowPage.open || !click || mouse.row != screen.keysRow) return std::nullopt;
  if (platform::attributeAt(mouse.column, mouse.row) != attribute(Colour::Keys)) {
    return std::nullopt;
  }
  return keyOfItemAt(ScreenArea::ofRow(mouse.row, 0, platform::ScreenColumns - 1).text(), mouse.column);
}

// What the host's code is to a reader; nothing when it is dropped.
std::optional<Input> taken(KeyCode code, Reader reader, WhileHidden whileHidden) {
  if (code == Key::None) return std::nullopt;
  if (!platform::host().screenShown()) {
    if (isLeaveKey(code)) {
      keyboard.leaveRequested = true;
      return Input{Key::Esc};
    }
    if (whileHidden == WhileHidden::Answers && isAnswerKey(code)) return Input{code};
    return std::nullopt;
  }
  if (code == Key::Mouse) {
    const platform::MouseEvent mouse = platform::host().mouseEvent();
    if (const auto key = keyOfKeysRowClick(mouse)) return Input{*key};
    if (reader == Reader::Input) return Input{Key::Mouse, mouse};
    return std::nullopt;
  }
  if (code == Key::WindowResized && reader == Reader::Keys) return std::nullopt;
  if (code == Key::UntypableCharacter) {  // told, never dropped unseen
    tellUntypable();
    return std::nullopt;
  }
  return Input{code};
}

Input waitFor(Reader reader, WhileHidden whileHidden) {
  for (;;) {
    if (keyboard.leaveRequested) return Input{Key::Esc};
    if (const auto input = taken(platform::host().waitKey(), reader, whileHidden)) return *input;
  }
}

Input pollFor(Reader reader) {
  if (keyboard.leaveRequested) return Input{Key::Esc};
  return taken(platform::host().pollKey(), reader, WhileHidden::Nothing).value_or(Input{});
}

}  // namespace

KeyCode pollKey() { return pollFor(Reader::Keys).key; }

KeyCode waitKey() { return waitFor(Reader::Keys, WhileHidden::Nothing).key; }

KeyCode waitAnswerKey() { return waitFor(Reader::Keys, WhileHidden::Answers).key; }

KeyCode waitKeyFor(int milliseconds) {
  const std::int64_t end = platform::host().nowMs() + milliseconds;
  for (;;) {
    if (keyboard.leaveRequested) return Key::Esc;
    const std::int64_t left = end - platform::host().nowMs();
    if (left <= 0) return Key::None;
    const KeyCode code = platform::host().waitKeyFor(static_cast<int>(left));
    if (code == Key::None) return Key::None;
    if (const auto input = taken(code, Reader::Keys, WhileHidden::Nothing)) return input->key;
  }
}

Input pollInput() { return pollFor(Reader::Input); }

Input waitInput() { return waitFor(Reader::Input, WhileHidden::Nothing); }

bool takeLeaveRequest() {
  const bool requested = keyboard.leaveRequested;
  keyboard.leaveRequested = false;
  return requested;
}

}  // namespace console
