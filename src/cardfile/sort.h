// Sorting a utility card file laid out like the current file into the
// current file's order, dropping cards whose keys are equal.
#pragma once

#include <string>

#include "console/keyboard.h"

namespace cardfile {

// Any number of cards: memory-sized runs on disk, merged twelve at a time
// in as many passes as it takes. Gives Esc (the file at `path` is then
// incomplete or gone), or any other value when `path` names the sorted
// file.
int sortUtilityFile(const std::string& path);

}  // namespace cardfile
