// F4: merges another card file or a .PRN text file into the current file.
#pragma once

namespace merge {

// True when the merge began to copy: the current file was then loaded
// again and its first card is shown, but not its status line.
bool mergeFile();

}  // namespace merge
