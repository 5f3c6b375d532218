// everdeck merge-file CURRENT BASE OTHER: git's merge driver for card files
// (merge.NAME.driver "everdeck merge-file %A %O %B"), a three-way merge of
// their cards written into CURRENT.
#pragma once

#include <span>
#include <string>

#include "app/command_outcome.h"
#include "app/program.h"

namespace app {

// Exit status 1, so that git reports a conflict, when cards were changed
// on both sides (both versions are kept) or the files' outlines differ
// (CURRENT is left as it was).
CommandOutcome runMergeFile(std::span<const std::string> arguments, const StartupEnvironment& environment);

}  // namespace app
