// Sorting a utility card file laid out like the current file into the
// current file's order, dropping cards whose keys are equal.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cardfile/collation.h"
#include "console/keyboard.h"

namespace cardfile {

// The sorted output, beside the file being sorted, before it takes that
// file's name.
constexpr const char* SortOutputName = "SORT_TMP.$$$";

// Any number of cards: sorted runs on disk (of one block of cards while
// twelve of them hold the input, else of sixteen blocks), merged twelve at
// a time in as many passes as it takes. Gives Esc (the file at `path` is then
// incomplete or gone), or any other value when `path` names the sorted
// file.
int sortUtilityFile(const std::string& path);

// Whole records of the current file's layout, held in memory, sorted as
// one run of the utility sort: their indices in the file's order, of equal
// cards only the last.
std::vector<int> sortedRecordOrder(std::span<const std::uint8_t> records);
// The same for cards given by their keys (cardSortKey) alone.
std::vector<int> sortedKeyOrder(const std::vector<std::optional<SortKey>>& keys);

}  // namespace cardfile
