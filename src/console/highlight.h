// The found string that a search leaves highlighted on the card form until
// the next key; every key loop removes it before acting on the key.
#pragma once

#include <cstdint>

namespace console {

struct SearchHighlight {
  bool pending = false;
  int row = 0;
  int column = 0;
  int length = 0;
};

extern SearchHighlight searchHighlight;

// Paints `length` cells from (column, row) in `attribute` and remembers them.
void showSearchHighlight(int column, int row, int length, std::uint8_t attribute);
// Gives the cells of a pending highlight the text attribute again.
void removeSearchHighlight();

}  // namespace console
