// The answers of the output dialogue, handed to the writers.
#pragma once

#include <array>
#include <string>

#include "cardfile/line_map.h"
#include "cardfile/outline.h"

namespace output {

enum class OutputTarget { ToCardFile, ToTextFile, ToPrinter };
enum class TextLayout { IndexCard, FixedField };

constexpr int DefaultLinesPerPage = 66;

// Card lines are indexed from 0 here and numbered from 1 on the screen.
struct OutputRequest {
  OutputTarget target = OutputTarget::ToCardFile;
  std::string outputPath;                     // drive, directory, name and extension; file targets only
  TextLayout layout = TextLayout::IndexCard;  // the printer always uses IndexCard
  bool selectCards = false;                   // the cards the search settings find, not all
  bool selectLines = false;                   // only the lines marked "Out"
  std::array<bool, cardfile::MaxCardRows> lineSelected{};
  bool reorder = false;
  cardfile::LineMap lineMap = cardfile::identityLineMap();  // output line i is card line lineMap[i]
  int blankLines = 1;                   // after each card (IndexCard and printer)
  bool includeLabels = false;
  bool includeNumbers = false;
  std::array<std::string, cardfile::MaxCardRows> lineLabels;  // 13 characters each, with includeLabels
  int linesPerPage = DefaultLinesPerPage;                     // printer only
};

}  // namespace output
