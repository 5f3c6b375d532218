// Editing text in place on the screen: the cells of a field, the cursor
// moves inside it and the editing keys. The card editor, every prompt and
// the outline designer's labels share it; each hands over the field it
// edits, so nothing else on the screen or in the program changes.
#pragma once

#include <cstdint>
#include <optional>

#include "console/help_topic.h"
#include "console/keyboard.h"
#include "console/screen.h"

namespace console {

enum class InsertMode { InsertOff = 0, LineInsert = 1, BlockInsert = 2 };

// Rows top to bottom, each from left to right. In Block Insert the rows
// run on into each other as one text; otherwise every row stands alone.
struct Field {
  int top;
  int bottom;
  int left;
  int right;
  InsertMode mode;
  std::uint8_t attribute;  // of typed characters and of the blanks that fill in
};

// A field of one row.
constexpr Field rowField(int row, int left, int right, InsertMode mode, std::uint8_t attribute) {
  return {row, row, left, right, mode, attribute};
}

// Left, Right, Home, End, Ctrl-Home, Ctrl-End, Ctrl-A, Ctrl-F (and the
// Ctrl-S and Ctrl-D aliases) move the cursor inside the field; false for
// every other key.
bool moveInField(const Field& field, KeyCode key);

// The keys every key loop over a field shares: F1 shows the help pages of
// `helpTopic`, Ins and Ctrl-V call `nextInsertMode` (each loop steps
// through modes of its own), the cursor keys move inside the field. False
// for every other key.
bool actOnFieldControlKey(const Field& field, KeyCode key, HelpTopic helpTopic, void (*nextInsertMode)());

// Typing (characters from 32 on), Del, Ctrl-G, Backspace, Ctrl-H, Ctrl-T,
// Ctrl-Y, Alt-D (the date) and Alt-T (the time) at the cursor. True when
// the key changed the field's text; other keys do nothing.
bool editField(const Field& field, KeyCode key);

// Block Insert's line split: the rest of the cursor's row opens a new row
// below it. Gives the new row's start; nothing moves on the bottom row or
// with the cursor outside the field.
std::optional<CursorPosition> splitLine(const Field& field);

}  // namespace console
