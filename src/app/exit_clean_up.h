// Leaving the program: what every way out does before the program ends.
#pragma once

namespace app {

// Makes console::leaveProgram, the way out from every module, do the
// program's clean-up: the card file closed, the utility files still there
// (those of an operation a fatal error ended) deleted, a backup without
// cards deleted, the screen cleared, the start-up drive and directory
// restored.
void installLeaveCleanUp();

}  // namespace app
