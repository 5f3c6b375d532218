// A new card file: its file type and the outline designed on the screen.
#pragma once

#include "console/keyboard.h"

namespace cardform {

// Asks for the file type, lets the user design the outline, and on F2
// writes the header as the whole new file `cardFile.fileName`, leaving it
// open for reading as the current file. Returns F2, or Esc with nothing
// created and the screen as it was.
console::KeyCode designOutline();

}  // namespace cardform
