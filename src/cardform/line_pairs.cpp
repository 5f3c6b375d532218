#include "cardform/line_pairs.h"

#include <algorithm>
#include <optional>
#include <string>

#include "console/prompt.h"
#include "console/screen.h"

namespace cardform {

namespace {

using console::screen;

constexpr int LineNumberWidth = 2;

// A line number typed into its field of the message row; nothing on Esc.
std::optional<long> askLineNumber(int firstColumn, console::HelpTopic helpTopic) {
  return console::askNumberInField({screen.messageRow, firstColumn, firstColumn + LineNumberWidth - 1}, helpTopic);
}

// The text fills the message row at least, and may run past it.
void writePromptText(std::string_view text) {
  std::string row(text);
  row.resize(std::max<std::size_t>(row.size(), console::MessageWidth), ' ');
  console::putText(console::MessageColumn, screen.messageRow, console::Colour::Text, row);
}

}  // namespace

bool askLinePairs(cardfile::LineMap& map, const LinePairsPrompt& prompt) {
  const auto isLine = [&](long number) { return number >= 1 && number <= prompt.lastLine; };
  for (;;) {
    writePromptText(prompt.text);
    const std::optional<long> source = askLineNumber(prompt.sourceColumn, prompt.helpTopic);
    if (!source) return false;
    if (*source == 0) return true;
    if (!isLine(*source) && prompt.sourceCheck == SourceCheck::AtOnce) continue;
    const std::optional<long> target = askLineNumber(prompt.targetColumn, prompt.helpTopic);
    if (!target) return false;
    if (*target == 0) return true;
    if (isLine(*source) && isLine(*target)) map[*target - 1] = static_cast<int>(*source - 1);
  }
}

}  // namespace cardform
