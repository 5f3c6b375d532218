// The answers of the output dialogue, handed to the writers.
#pragma once

#include <array>
#include <string>

#include "cardfile/outline.h"

namespace output {

enum class OutputTarget { ToCardFile, ToTextFile, ToPrinter };
enum class TextLayout { IndexCard, FixedField };

constexpr int DefaultLinesPerPage = 66;

using LineMap = std::array<int, cardfile::MaxCardRows>;

// Every output line taken from the card line of the same index.
constexpr LineMap identityLineMap() {
  LineMap map{};
  for (int i = 0; i < cardfile::MaxCardRows; ++i) map[i] = i;
  return map;
}

// Card lines are indexed from 0 here and numbered from 1 on the screen.
struct OutputRequest {
  OutputTarget target = OutputTarget::ToCardFile;
  std::string outputPath;                     // drive, directory, name and extension; file targets only
  TextLayout layout = TextLayout::IndexCard;  // the printer always uses IndexCard
  bool selectCards = false;                   // the cards the search settings find, not all
  bool selectLines = false;                   // only the lines marked "Out"
  std::array<bool, cardfile::MaxCardRows> lineSelected{};
  bool reorder = false;
  LineMap lineMap = identityLineMap();  // output line i is card line lineMap[i]
  int blankLines = 1;                   // after each card (IndexCard and printer)
  bool includeLabels = false;
  bool includeNumbers = false;
  std::array<std::string, cardfile::MaxCardRows> lineLabels;  // 13 characters each, with includeLabels
  int linesPerPage = DefaultLinesPerPage;                     // printer only
};

}  // namespace output
