// A vCard file of the directory as a card of the card file, and a card as
// a vCard file: the card's lines as the export writes them, with the
// card's UID, and every property of the file it replaces that no card
// line holds (a photo, a fourth e-mail address, a birthday) kept as it
// stood, so that a sync never strips what a phone stored.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cardfile/outline.h"
#include "exchange/card_writer.h"

namespace cardsync {

// The card file's layout, for both directions.
struct VCardLayout {
  cardfile::CardOutline outline;
  exchange::ExportLayout columns;
};

struct CardOfVCard {
  std::string uid;                   // empty when it has none
  std::vector<std::uint8_t> record;  // empty when the file makes no card
  std::string problem;               // then why
};

CardOfVCard cardOfVCard(std::string_view text, const VCardLayout& layout);

// `base`: the vCard file the new one replaces, or empty.
std::string vcardOfCard(std::span<const std::uint8_t> record, const std::string& uid, std::string_view base,
                        const VCardLayout& layout);

}  // namespace cardsync
