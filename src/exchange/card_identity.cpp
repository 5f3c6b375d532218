/*
 * Recognises cards from an earlier state of a card file and gives each card a lasting identifier.
 * Every card is reduced to three fingerprints: of the whole record, of its sort key, and of the
 * lines after the first. matchCards compares these in three passes, from the strictest to the
 * loosest, all marking known cards in one `taken` list so that none is matched twice. cardUids
 * then hands a matched card its old identifier and derives a new one for the others.
 */
#include "exchange/card_identity.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>

#include "cardfile/card_walk.h"
#include "cardfile/collation.h"
#include "cardfile/current_file.h"

namespace exchange {

namespace {

// A first line without a key (all blanks) still has a print, the same for
// every such line.
constexpr std::string_view NoKeyText = "\x01no key";

// Folds only a to z, so keys that differ just in the case of such letters get the same print;
// other bytes stay as they are.
void appendFolded(std::string& out, std::string_view key) {
  for (const char c : key) out += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

Fingerprint keyPrint(std::span<const std::uint8_t> record, const cardfile::CardOutline& outline) {
  const std::optional<cardfile::SortKey> key =
      cardfile::cardSortKey(record, outline.lineBytes, outline.fileType);
  if (!key) return fingerprintOf(NoKeyText);
  std::string text;
  appendFolded(text, key->primary.view());
  // The zero byte keeps the two parts apart: without it "AB" with "C" and "A" with "BC" would give
  // the same text and so the same print.
  text += '\0';
  appendFolded(text, key->secondary.view());
  return fingerprintOf(text);
}

bool isBlank(std::span<const std::uint8_t> lines) {
  return std::all_of(lines.begin(), lines.end(), [](std::uint8_t byte) { return byte == ' ' || byte == 0; });
}

// The known cards of each print, taken from the front as they are matched.
class KnownByPrint {
 public:
  // Lists just the known cards that are free when a pass starts. An empty print is left out, so
  // cards without one cannot match each other by it.
  KnownByPrint(std::span<const CardPrint> known, Fingerprint CardPrint::*field, const std::vector<bool>& taken) {
    for (std::size_t i = 0; i < known.size(); ++i) {
      if (!taken[i] && !(known[i].*field).empty()) lists_[known[i].*field].push_back(static_cast<int>(i));
    }
  }
  // The first known card of `print` not taken yet, or NoMatch.
  int take(const Fingerprint& print, std::vector<bool>& taken) {
    const auto found = lists_.find(print);
    if (found == lists_.end()) return NoMatch;
    std::vector<int>& list = found->second;
    // Remembers for each print how far its list is used up, so equal cards pair off in file order:
    // two cards with the print of known cards 4 and 7 get 4, then 7.
    std::size_t& next = next_[print];
    while (next < list.size() && taken[list[next]]) ++next;
    if (next == list.size()) return NoMatch;
    taken[list[next]] = true;
    return list[next++];
  }
  std::size_t count(const Fingerprint& print) const {
    const auto found = lists_.find(print);
    return found == lists_.end() ? 0 : found->second.size();
  }

 private:
  std::unordered_map<Fingerprint, std::vector<int>, FingerprintHash> lists_;
  std::unordered_map<Fingerprint, std::size_t, FingerprintHash> next_;
};

void matchBy(Fingerprint CardPrint::*field, std::span<const CardPrint> cards, std::span<const CardPrint> known,
             std::vector<int>& matches, std::vector<bool>& taken) {
  KnownByPrint lists(known, field, taken);
  for (std::size_t card = 0; card < cards.size(); ++card) {
    if (matches[card] == NoMatch) matches[card] = lists.take(cards[card].*field, taken);
  }
}

// A card renamed: its other lines are a known card's, and no other card
// left or known card left has them.
void matchByRest(std::span<const CardPrint> cards, std::span<const CardPrint> known, std::vector<int>& matches,
                 std::vector<bool>& taken) {
  KnownByPrint lists(known, &CardPrint::rest, taken);
  // Counted before any match of this pass, so the result does not depend on the order of the
  // cards. If two cards left share their other lines, neither is matched, since nothing tells
  // which was the known one.
  std::unordered_map<Fingerprint, int, FingerprintHash> cardsWithRest;
  for (std::size_t card = 0; card < cards.size(); ++card) {
    if (matches[card] == NoMatch && !cards[card].rest.empty()) ++cardsWithRest[cards[card].rest];
  }
  for (std::size_t card = 0; card < cards.size(); ++card) {
    const Fingerprint& rest = cards[card].rest;
    if (matches[card] != NoMatch || rest.empty()) continue;
    if (cardsWithRest[rest] == 1 && lists.count(rest) == 1) matches[card] = lists.take(rest, taken);
  }
}

}  // namespace

CardPrint cardPrint(std::span<const std::uint8_t> record, const cardfile::CardOutline& outline) {
  const std::span<const std::uint8_t> whole = record.first(static_cast<std::size_t>(outline.recordSize));
  const std::span<const std::uint8_t> rest = whole.subspan(static_cast<std::size_t>(outline.lineBytes));
  // Blank other lines get the empty print; otherwise all cards with only a first line would look
  // like one card renamed.
  return {fingerprintOf(whole), keyPrint(whole, outline), isBlank(rest) ? Fingerprint{} : fingerprintOf(rest)};
}

std::vector<CardPrint> currentFilePrints() {
  const cardfile::CardOutline& outline = cardfile::cardFile.outline;
  std::vector<CardPrint> prints;
  prints.reserve(static_cast<std::size_t>(cardfile::cardCount()));
  cardfile::RecordReader records = cardfile::cardRecords();
  for (std::span<const std::uint8_t> record = records.next(); !record.empty(); record = records.next()) {
    prints.push_back(cardPrint(record, outline));
  }
  return prints;
}

// The same arguments give the same identifier on every run. Any change to the text put together
// here would change the identifiers derived for existing cards.
std::string derivedUid(std::string_view cardFileBase, const Fingerprint& key, int occurrence) {
  std::string text = "everdeck card";
  text += '\0';
  text += cardFileBase;
  text += '\0';
  text += hexText(key);
  text += '\0';
  text += std::to_string(occurrence);
  Fingerprint print = fingerprintOf(text);
  print.high = (print.high & ~0xF000ull) | 0x8000ull;                  // version 8
  print.low = (print.low & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;  // the RFC variant
  // The prefix takes 9 characters and the groups of 8, 4, 4, 4 and 12 digits with their hyphens
  // 36, so 45 and the closing zero fit.
  char uuid[48];
  std::snprintf(uuid, sizeof uuid, "urn:uuid:%08llx-%04llx-%04llx-%04llx-%012llx",
                static_cast<unsigned long long>(print.high >> 32),
                static_cast<unsigned long long>((print.high >> 16) & 0xFFFF),
                static_cast<unsigned long long>(print.high & 0xFFFF),
                static_cast<unsigned long long>(print.low >> 48),
                static_cast<unsigned long long>(print.low & 0xFFFFFFFFFFFFull));
  return uuid;
}

std::vector<int> matchCards(std::span<const CardPrint> cards, std::span<const CardPrint> known) {
  std::vector<int> matches(cards.size(), NoMatch);
  std::vector<bool> taken(known.size(), false);
  // Unchanged cards must be settled first. With known cards Smith/a and Smith/b and the cards
  // Smith/b and Smith/c, the first pass pairs Smith/b with its equal and leaves Smith/a for the
  // changed Smith/c; by key first, both would be paired wrongly.
  matchBy(&CardPrint::record, cards, known, matches, taken);
  matchBy(&CardPrint::key, cards, known, matches, taken);
  matchByRest(cards, known, matches, taken);
  return matches;
}

std::vector<std::string> cardUids(std::string_view cardFileBase, std::span<const CardPrint> cards,
                                  std::span<const int> matches, std::span<const std::string> knownUids) {
  // Starts with all known identifiers, even those of cards no longer matched, so a new card does
  // not take over the identifier of a deleted one.
  std::unordered_set<std::string> used(knownUids.begin(), knownUids.end());
  std::unordered_map<Fingerprint, int, FingerprintHash> occurrences;
  std::vector<std::string> uids(cards.size());
  for (std::size_t card = 0; card < cards.size(); ++card) {
    // Matched cards count too. If the second card of a key is new it starts at 1, and the loop
    // below goes on to 2 if that identifier is in use.
    int occurrence = occurrences[cards[card].key]++;
    if (matches[card] != NoMatch) {
      uids[card] = knownUids[matches[card]];
      continue;
    }
    do {
      uids[card] = derivedUid(cardFileBase, cards[card].key, occurrence++);
    } while (!used.insert(uids[card]).second);
  }
  return uids;
}

}  // namespace exchange
