// The card editor: edits the card's cells on the form itself. Its key loop,
// in prompt mode, also serves every one-row prompt.
#pragma once

#include <cstdint>

#include "console/keyboard.h"

namespace cardform {

enum class InsertMode { InsertOff = 0, LineInsert = 1, BlockInsert = 2 };

struct EditorState {
  InsertMode insertMode = InsertMode::LineInsert;
  std::int16_t subSection = 0;
  std::int16_t subTop = 3;
  std::int16_t subBottom = 21;
  bool promptMode = false;
  bool returnOnExtendedKey = false;
  bool editingLocked = false;
};

extern EditorState editor;

// The four "Edit/Help" pages.
constexpr int EditHelpTopic = 2;

// Edits the current card from its first row until Esc, which it returns;
// F1 shows the help pages of `helpTopic`.
console::KeyCode editCard(int helpTopic);

// The key loop itself. In card editing it returns only Esc; in prompt mode
// it edits the cursor's row between the shared text columns and returns
// Esc, Enter or, with returnOnExtendedKey, the first key without a
// character, after acting on it.
console::KeyCode runEditor(int helpTopic);

}  // namespace cardform
