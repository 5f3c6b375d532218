/*
 * Marks a found string by repainting attributes only, so its characters stay, and remembers one
 * place to undo.
 */
#include "console/highlight.h"

#include "console/screen.h"
#include "platform/module_state.h"

namespace console {

SearchHighlight searchHighlight;
const platform::StartState<SearchHighlight> searchHighlightStart(searchHighlight);

void showSearchHighlight(int column, int row, int length, std::uint8_t attribute) {
  // The struct takes the row before the column, the reverse of the parameters.
  searchHighlight = {true, row, column, length};
  paintAttributes(column, row, length, attribute);
}

void removeSearchHighlight() {
  SearchHighlight& highlight = searchHighlight;
  if (!highlight.pending) return;
  paintAttributes(highlight.column, highlight.row, highlight.length, screen.textAttribute);
  highlight.pending = false;
}

}  // namespace console
