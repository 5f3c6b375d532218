// The merge's first stage: the input's cards, re-ordered, in the current
// file's layout and without those whose first line is blank, into the copy
// file beside the current file.
#pragma once

#include <cstdint>

#include "merge/dialog.h"
#include "merge/stages.h"

namespace merge {

struct Copied {
  Outcome outcome;
  std::int32_t cards;
};

// The copy file, with the current file's header written.
MergeBuffer startCopy(UtilityNames& names);

// Copies the chosen input, which is closed afterwards; Esc stops it.
Copied copyInput(InputFile& input, UtilityNames& names);

}  // namespace merge
