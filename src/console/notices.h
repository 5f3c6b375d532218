// Notices: a text on a message row that waits for a key ("Press any
// key."), or one that tells of work done and waits for none. There are no
// dialog boxes: every notice is a 66-character text at column 10.
#pragma once

#include <string>
#include <string_view>

#include "console/screen.h"

namespace console {

// The notice when no printer command is set up (and lpr is not there).
constexpr std::string_view NoPrinterNotice =
    "   No printer is set up (EVERDECK_PRINTER).      Press any key.   ";

// Shows a notice that ends in "Press any key." and swallows the next key.
void showNotice(int row, Colour role, std::string_view text);

// A notice that work is done ("Card saved.", "12 cards deleted."): it waits
// for no key. The main screen and the card editor show it on the prompt
// row when they next wait for a key (a text past 66 characters goes on at
// column 10 of the message row), and the key that follows clears it and is
// then acted on as usual. A later notice replaces one not shown yet.
struct DoneNotice {
  std::string text;
  bool shown = false;
  bool showable = false;  // the key loop waiting now shows notices
};

extern DoneNotice doneNotice;

void tellDone(std::string text);
// By a key loop, before it waits; a notice told while it waits (an
// untypable character, keyboard.h) then shows at once.
void showDoneNotice();
// By a key loop, after the key came: blanks the rows the notice took.
void clearDoneNotice();

// "1 card", "12 cards".
std::string cardCountText(long count);

}  // namespace console
