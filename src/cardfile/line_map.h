// Line maps: which line of a source card each line of a new card takes,
// as the merge and the output re-order card lines.
#pragma once

#include <array>

#include "cardfile/outline.h"

namespace cardfile {

// Line i of the new card is line map[i] of the source, counted from 0.
using LineMap = std::array<int, MaxCardRows>;

// Every line taken from the line of the same index.
constexpr LineMap identityLineMap() {
  LineMap map{};
  for (int i = 0; i < MaxCardRows; ++i) map[i] = i;
  return map;
}

}  // namespace cardfile
