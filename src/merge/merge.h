// F4: merges another card file or a .PRN text file into the current file.
#pragma once

namespace merge {

void mergeFile();

}  // namespace merge
