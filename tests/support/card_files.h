// Card files built in tests from an outline design and card texts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cardfile/outline.h"

namespace support {

using cardfile::defaultDesign;

using CardLines = std::vector<std::string>;

// A whole card file: the design's header and one record per card.
std::vector<std::uint8_t> cardFileBytes(const cardfile::HeaderDesign& design,
                                        const std::vector<CardLines>& cards);

// Cards whose first lines are "Card 1", "Card 2", and so on.
std::vector<CardLines> numberedCards(int count);

}  // namespace support
