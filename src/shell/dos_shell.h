// Alt-X, a command shell that comes back to the same screen, and
// Ctrl-PrtSc, the card area of the screen sent to the printer.
#pragma once

namespace shell {

void dosShell();
void printScreen();

}  // namespace shell
