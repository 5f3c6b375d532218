// The main card screen: its key table and one turn of its key loop.
#pragma once

#include <vector>

#include "console/key_table.h"

namespace app {

// One turn of the main loop: blank the prompt rows, write the keys line,
// wait for a key and run its command.
void mainLoopTurn();

// The main screen's key table, and the card editor's keys whose commands
// live above the card form, as the help and the documentation see them.
std::vector<console::KeyDescription> mainScreenKeys();
std::vector<console::KeyDescription> editorCommandKeys();

// Reads and shows the current card with the whole status row; the card
// label is "Card:" or "Card: 1".
void showFirstCard(const char* cardLabel);

}  // namespace app
