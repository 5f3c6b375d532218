/*
 * Runs one-row input fields whose text lives in the screen cells, with no buffer beside them. The
 * prompt functions share runPrompt, which waits for a key, lets the field editor act on it and
 * decides whether it ends the input. The insert mode and the last cursor place stay in `prompt`
 * between calls. The caller has to read the answer before anything else draws over the cells.
 */
#include "console/prompt.h"

#include <algorithm>

#include "console/highlight.h"
#include "console/screen_area.h"
#include "platform/module_state.h"

namespace console {

PromptState prompt;
const platform::StartState<PromptState> promptStart(prompt);

namespace {

enum class PromptEnd { OnEnter, OnCommandKey };

Field editedField(const PromptField& field) {
  return rowField(field.row, field.firstColumn, field.lastColumn, prompt.insertMode,
                  field.attribute.value_or(screen.textAttribute));
}

// One column after the row's last non-blank character in the field, but
// not beyond its last column.
int columnAfterText(const PromptField& field) {
  const int first = field.firstColumn;
  const int last = field.lastColumn;
  const std::string text = ScreenArea::ofRow(field.row, first, last).text();
  const int textLength = static_cast<int>(text.find_last_not_of(' ') + 1);  // 0 when all blank
  // For columns 10 to 20, "ABC" puts the cursor on 13, and a full field gives 21, held back to 20.
  // The max keeps the upper bound from falling below the lower one, as std::clamp requires.
  return std::clamp(first + textLength, first, std::max(first, last));
}

void placeCursor(const PromptField& field, std::optional<int> preFilledLength) {
  const int column = preFilledLength ? field.firstColumn + *preFilledLength : columnAfterText(field);
  setCursor(column, field.row);
}

void nextInsertMode() {
  prompt.insertMode =
      prompt.insertMode == InsertMode::InsertOff ? InsertMode::LineInsert : InsertMode::InsertOff;
}

// Help, the insert mode and the cursor keys; false for every other key.
bool endsPrompt(KeyCode key, PromptEnd end) {
  // A low byte of 0 marks a key that types no character, such as a function key.
  return key == Key::Enter || (end == PromptEnd::OnCommandKey && characterOf(key) == 0);
}

KeyCode runPrompt(const PromptField& field, HelpTopic helpTopic, PromptEnd end, bool locked) {
  for (;;) {
    const KeyCode key = waitKey();
    removeSearchHighlight();
    if (key != Key::Esc) {
      // The field is built anew for each use, so an insert mode switched here applies to the next
      // key.
      const bool handled = actOnFieldControlKey(editedField(field), key, helpTopic, nextInsertMode);
      if (!handled && !locked) editField(editedField(field), key);
    }
    // Tested after the key was acted on, so endCursor includes the move of a cursor key that ends
    // the prompt.
    if (key == Key::Esc || endsPrompt(key, end)) {
      prompt.endCursor = getCursor();
      return key;
    }
  }
}

}  // namespace

KeyCode promptInField(const PromptField& field, HelpTopic helpTopic, std::optional<int> preFilledLength) {
  placeCursor(field, preFilledLength);
  return runPrompt(field, helpTopic, PromptEnd::OnEnter, false);
}

KeyCode promptUntilCommandKey(const PromptField& field, HelpTopic helpTopic, bool locked) {
  return runPrompt(field, helpTopic, PromptEnd::OnCommandKey, locked);
}

std::optional<long> askNumberInField(const PromptField& field, HelpTopic helpTopic) {
  // Esc gives nothing, while an empty field confirmed with Enter gives 0.
  if (promptInField(field, helpTopic) == Key::Esc) return std::nullopt;
  return readNumberField(field.row, field.firstColumn, field.lastColumn);
}

long readNumberField(int row, int firstColumn, int lastColumn) {
  const std::string field = ScreenArea::ofRow(row, firstColumn, lastColumn).text();
  std::size_t at = std::min(field.find_first_not_of(' '), field.size());
  bool negative = false;
  if (at < field.size() && (field[at] == '-' || field[at] == '+')) {
    negative = field[at] == '-';
    ++at;
  }
  // The value wraps around in 32 bits, so a caller that keeps only the low
  // bits of a long entry gets exactly those bits.
  std::uint32_t value = 0;
  for (; at < field.size() && field[at] >= '0' && field[at] <= '9'; ++at) {
    value = value * 10 + static_cast<std::uint32_t>(field[at] - '0');
  }
  // Negating while still unsigned avoids signed overflow for -2147483648. An entry of 4294967297
  // comes back as 1.
  const auto signedValue = static_cast<std::int32_t>(negative ? 0u - value : value);
  return signedValue;
}

std::string readFieldWithoutBlanks(int row, int firstColumn, int lastColumn) {
  std::string text = ScreenArea::ofRow(row, firstColumn, lastColumn).text();
  std::erase(text, ' ');
  return text;
}

}  // namespace console
