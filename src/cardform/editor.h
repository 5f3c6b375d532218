// The card editor: edits the card's cells on the form itself, one
// sub-section at a time, through the field editor.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "cardform/saving.h"
#include "console/field_editor.h"
#include "console/key_table.h"
#include "console/keyboard.h"

namespace cardform {

struct EditorState {
  // The card editor's own insert mode; it carries over from one use of the
  // editor to the next.
  console::InsertMode insertMode = console::InsertMode::LineInsert;
  std::int16_t subSection = 0;
  std::int16_t subTop = 3;
  std::int16_t subBottom = 21;
};

extern EditorState editor;

// A key of the editor whose command lives in a folder above the card form
// (the search); the caller hands these over. After the action the prompt
// row is blanked.
struct EditorCommand {
  console::KeyDescription about;
  ChangedCard changedCard;
  void (*action)();
};

// The editor's own key table, as the help and the documentation see it.
std::vector<console::KeyDescription> editorKeys();

// Edits the current card from its first row until Esc, which it returns;
// F1 shows the editor's help pages. Every key that would show another card
// (Ctrl-PgUp, Ctrl-PgDn, F6, a command that asks first) asks whether to
// save the changes first; while there are changes, "Changed" stands beside
// the form.
console::KeyCode editCard(std::span<const EditorCommand> commands);

}  // namespace cardform
