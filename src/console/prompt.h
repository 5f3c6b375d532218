// The one-row input of every prompt. The answer is typed into the screen
// cells of its field and stays there; the caller reads it back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "console/field_editor.h"
#include "console/help_topic.h"
#include "console/keyboard.h"
#include "console/screen.h"

namespace console {

struct PromptState {
  // The prompts' own insert mode (off or line insert), carried over from
  // one prompt to the next; the card editor keeps a mode of its own.
  InsertMode insertMode = InsertMode::LineInsert;
  // Where the cursor stood when the last input ended.
  CursorPosition endCursor{0, 0};
};

extern PromptState prompt;

// An input field on a row, from its first to its last column.
struct PromptField {
  int row;
  int firstColumn;
  int lastColumn;
  // Typed text and filling blanks; the screen's textAttribute when none.
  std::optional<std::uint8_t> attribute = std::nullopt;
};

// Edits the field with the editor's keys and returns Esc or Enter. The
// cursor starts behind the field's text, or, for a pre-filled text of the
// announced length, that many columns into the field. F1 shows the help
// pages of `helpTopic`.
KeyCode promptInField(const PromptField& field, HelpTopic helpTopic,
                      std::optional<int> preFilledLength = std::nullopt);

// Edits the field from where the caller put the cursor and returns Esc,
// Enter or the first key without a character, after acting on it (the
// outline designer's label input). A locked field takes the cursor keys
// but no editing.
KeyCode promptUntilCommandKey(const PromptField& field, HelpTopic helpTopic, bool locked);

// promptInField, read back as a decimal number; nothing on Esc.
std::optional<long> askNumberInField(const PromptField& field, HelpTopic helpTopic);

// Reads the cells of a field back from the screen as a decimal number:
// leading blanks skipped, an optional sign, digits up to the first
// non-digit; no digits give 0. A value past 32 bits wraps around.
long readNumberField(int row, int firstColumn, int lastColumn);

// The characters of a row from firstColumn to lastColumn, every blank
// dropped (file names and directory paths are read so).
std::string readFieldWithoutBlanks(int row, int firstColumn, int lastColumn);

}  // namespace console
