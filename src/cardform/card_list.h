// The list of the cards (F8 on the main screen): the whole terminal window
// shows one card a row (its number, its tag mark, its first line at the
// card's width and as many of its other lines as fit beside it) under a row
// that names the keys, the highlighted card in the file picker's bar
// colours. It is drawn on the window page, so it takes every row and
// column of a window of any size, and a resize lays it out again.
//
// Up and Down move one card, PgUp and PgDn a screen of rows, Home and End
// to the first and last card; nothing wraps around. Typing (any
// character, "O'Rourke" and "El Idrissi" too) jumps, as it is typed, to
// the first card whose first line sorts at or after the text in the
// file's order (a binary search), or in a Basic file to the first card
// whose first line starts with it; in a Name file a text that begins no
// card's last name is also tried against the whole first lines. The text
// shows in the keys row, Backspace takes one character back, and a second
// without a key or Esc starts anew. F9 tags and untags the highlighted
// card, F1 shows the list's help. The mouse: a click highlights a card, a
// double click shows it, the wheel scrolls three rows, a click on an item
// of the keys row acts as its key.
//
// Only the rows on the screen are read, with one read when the first row
// changes; a jump reads O(log n) cards (a scan in a Basic file, and in a
// Name file when the text begins no last name).
#pragma once

#include <vector>

#include "console/key_table.h"

namespace cardform {

// Shows the list at the current card and runs its keys until Enter, which
// makes the highlighted card current and shows it on the form as PgDn
// would, or Esc, which puts the form back as it was, unsaved changes
// included. Nothing happens in a file without cards.
void showCardList();

// The list's key table, as the help and the documentation see it.
std::vector<console::KeyDescription> cardListKeys();

}  // namespace cardform
