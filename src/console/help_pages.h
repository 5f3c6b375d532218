// The help page texts: fixed pages grouped by topic, in page order.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace console {

constexpr int HelpTextLines = 15;  // between the top and the bottom border
constexpr int HelpTextWidth = 46;  // between the side borders

struct HelpPage {
  std::string_view title;  // set into the top border
  std::array<std::string_view, HelpTextLines> lines;  // HelpTextWidth cells each
};

// The pages of a topic, first page first; none for a topic without help.
std::span<const HelpPage> helpPages(int topic);

// The one topic that has a single-page form: its first page alone.
constexpr int FileHelpTopic = 4;

}  // namespace console
