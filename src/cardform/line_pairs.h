// The pairs of a line map, typed on the message row: "Line __ of the input
// card copies to line __ of the current card." until a 0.
#pragma once

#include <string_view>

#include "cardfile/line_map.h"
#include "console/help_topic.h"

namespace cardform {

// What a source line number past the lines does.
enum class SourceCheck {
  WithThePair,  // the target is asked for all the same, and the pair dropped
  AtOnce,       // the pair is asked for again at once
};

struct LinePairsPrompt {
  std::string_view text;  // the message row, written at column 10 before each pair
  int sourceColumn;       // the first of the two columns of each number
  int targetColumn;
  int lastLine;           // the numbers 1 to lastLine name lines
  SourceCheck sourceCheck;
  console::HelpTopic helpTopic;
};

// Takes pairs of a source and a target line number into `map` (target
// line t takes source line s) until a 0, or no number, in either field; a
// pair with a number that names no line is not taken. False on Esc.
bool askLinePairs(cardfile::LineMap& map, const LinePairsPrompt& prompt);

}  // namespace cardform
