#include "search/search.h"

namespace search {

SearchSettings searchSettings;

// The search is not built yet: every command finds nothing.
void searchCommand(SearchKind, int) {}
PromptResult promptSearchSettings(int) { return PromptResult::Cancelled; }
Match findMatch(bool, int) { return {-1, 0, 0}; }
int matchOffset(std::string_view matchText, std::string_view lineText) {
  const auto at = lineText.find(matchText);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

}  // namespace search
