// Which card is which across versions of a card file. A card file keeps
// no identity of its own, so a card is known again by its fingerprints:
// unchanged (the whole record), edited with its first line kept (the sort
// key of the first line, which is what makes two cards one in a sorted
// file), or renamed with the rest of it kept (its other lines).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cardfile/outline.h"
#include "exchange/fingerprint.h"

namespace exchange {

struct CardPrint {
  Fingerprint record;  // every byte of the record
  Fingerprint key;     // the first line's sort key, letters folded as the comparison folds them
  Fingerprint rest;    // lines 2 on; empty when they are all blank
};

CardPrint cardPrint(std::span<const std::uint8_t> record, const cardfile::CardOutline& outline);

// The prints of every card of the open current file (its header loaded),
// in file order.
std::vector<CardPrint> currentFilePrints();

// The UID a card gets when nothing else is known of it, the same for the
// same card every time: a UUID (version 8, RFC 9562) made of the card
// file's base name, the card's key and `occurrence`, the card's place
// among cards of that key.
std::string derivedUid(std::string_view cardFileBase, const Fingerprint& key, int occurrence);

constexpr int NoMatch = -1;

// The known card (an index into `known`) that each card of `cards` is, or
// NoMatch: the same record first, then the same first line, then the same
// other lines where exactly one card and one known card have them. Each
// known card is matched at most once, in file order.
std::vector<int> matchCards(std::span<const CardPrint> cards, std::span<const CardPrint> known);

// The UIDs of a file's cards: a matched card's known UID (`knownUids`
// parallel to the known prints), else a derived one that no other card of
// the file and no known card has.
std::vector<std::string> cardUids(std::string_view cardFileBase, std::span<const CardPrint> cards,
                                  std::span<const int> matches, std::span<const std::string> knownUids);

}  // namespace exchange
