// The one-row input of every prompt. The answer is typed into the screen
// cells of the prompt's row and stays there; the caller reads it back.
#pragma once

#include <optional>
#include <string>

#include "cardform/editor.h"
#include "console/keyboard.h"
#include "console/screen.h"

namespace console {

struct PromptState {
  // The prompts' own insert mode (off or line insert), carried over from
  // one prompt to the next.
  cardform::InsertMode insertMode = cardform::InsertMode::LineInsert;
  // Where the cursor stood when the last input ended.
  CursorPosition endCursor{0, 0};
};

extern PromptState prompt;

// Edits the cursor's row between the shared text columns with the card
// editor's keys and returns Esc, Enter or, in the designer's mode
// (returnOnExtendedKey), the first key without a character. The cursor goes
// behind the row's text, or, for a pre-filled text of the announced length,
// that many columns into the field; in the designer's mode it stays where
// the caller put it. F1 shows the help pages of `helpTopic`.
KeyCode promptInput(int helpTopic, std::optional<int> preFilledLength = std::nullopt);

// An input field on a prompt row. Without a last column of its own it ends
// at the card's right text column.
struct PromptField {
  int row;
  int firstColumn;
  std::optional<int> lastColumn;
};

// The field's last column: its own, or the card's right text column, but
// never fewer than three columns after its first.
int fieldLastColumn(const PromptField& field);

// promptInput on a field: the shared text columns are narrowed to the
// field for the input and put back afterwards.
KeyCode promptInField(const PromptField& field, int helpTopic,
                      std::optional<int> preFilledLength = std::nullopt);

// promptInField on a field that must have a last column, read back as a
// decimal number; nothing on Esc.
std::optional<long> askNumberInField(const PromptField& field, int helpTopic);

// The characters of a row from firstColumn to lastColumn, every blank
// dropped (file names and directory paths are read so).
std::string readFieldWithoutBlanks(int row, int firstColumn, int lastColumn);

}  // namespace console
