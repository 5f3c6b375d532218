// F7: copies cards of the current file to a card file, a text file or the
// printer.
#pragma once

namespace output {

void outputCommand();

}  // namespace output
