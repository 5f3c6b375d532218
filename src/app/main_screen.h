// The main card screen: its key table and one turn of its key loop.
#pragma once

namespace app {

// One turn of the main loop: blank the prompt rows, write the keys line,
// wait for a key and run its command.
void mainLoopTurn();

// Reads and shows the current card with the whole status row; the card
// label is "Card:" or "Card: 1".
void showFirstCard(const char* cardLabel);

}  // namespace app
