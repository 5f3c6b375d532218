// Sorting a utility card file laid out like the current file into the
// current file's order, dropping cards whose keys are equal.
#pragma once

#include <string>

#include "console/keyboard.h"

namespace cardfile {

constexpr int SortTooManyCards = -1;
// The sorted output, beside the file being sorted, before it takes that
// file's name.
constexpr const char* SortOutputName = "SORT_TMP.$$$";

// Gives SortTooManyCards (nothing changed), Esc (the file at `path` is then
// incomplete), or any other value when `path` names the sorted file.
int sortUtilityFile(const std::string& path);

}  // namespace cardfile
