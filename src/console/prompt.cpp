#include "console/prompt.h"

#include <algorithm>

#include "console/highlight.h"
#include "console/notices.h"
#include "console/screen_area.h"

namespace console {

PromptState prompt;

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
  return key == Key::Enter || (end == PromptEnd::OnCommandKey && characterOf(key) == 0);
}

KeyCode runPrompt(const PromptField& field, HelpTopic helpTopic, PromptEnd end, bool locked) {
  for (;;) {
    const KeyCode key = waitKey();
    removeSearchHighlight();
    if (key != Key::Esc) {
      const bool handled = actOnFieldControlKey(editedField(field), key, helpTopic, nextInsertMode);
      if (!handled && !locked) editField(editedField(field), key);
    }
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
  if (promptInField(field, helpTopic) == Key::Esc) return std::nullopt;
  return readNumberField(field.row, field.firstColumn, field.lastColumn);
}

std::string readFieldWithoutBlanks(int row, int firstColumn, int lastColumn) {
  std::string text = ScreenArea::ofRow(row, firstColumn, lastColumn).text();
  std::erase(text, ' ');
  return text;
}

}  // namespace console
