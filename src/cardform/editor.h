// The card editor: edits the card's cells on the form itself. Its key loop,
// in prompt mode, also serves every one-row prompt.
#pragma once

#include <cstdint>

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

}  // namespace cardform
