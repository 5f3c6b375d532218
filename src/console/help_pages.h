// The help page texts: fixed pages grouped by topic, in page order. The
// texts are kept in help_pages.txt.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "console/help_topic.h"

namespace console {

constexpr int HelpTextLines = 15;  // between the top and the bottom border
constexpr int HelpTextWidth = 46;  // between the side borders

struct HelpPage {
  std::string_view title;  // set into the top border
  std::array<std::string_view, HelpTextLines> lines;  // HelpTextWidth cells each
};

// The pages of a topic, first page first; none for a topic without help.
std::span<const HelpPage> helpPages(HelpTopic topic);

}  // namespace console
