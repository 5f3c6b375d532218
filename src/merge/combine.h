// The merge's last stage: the copy file sorted (unless the file is a
// Basic file) and merged with the current file's cards into the new
// version, which takes the card file's place through the crash-safe commit
// (the old version kept as the backup when it held cards).
#pragma once

#include <span>

#include "merge/merge.h"
#include "merge/stages.h"

namespace merge {

// The current file's cards that `edits` names are taken out or replaced
// on the way. Esc stops it with the card file unchanged.
Outcome sortAndCombine(UtilityNames& names, std::span<const CardEdit> edits = {});

}  // namespace merge
