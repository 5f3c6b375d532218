// Ctrl-PrtSc: the card area of the screen sent to the printer.
#pragma once

namespace app {

void printScreen();

}  // namespace app
