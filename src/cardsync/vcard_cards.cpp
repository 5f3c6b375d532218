#include "cardsync/vcard_cards.h"

#include <algorithm>
#include <optional>

#include "cardfile/collation.h"
#include "exchange/code_page.h"
#include "exchange/contact_placement.h"
#include "exchange/export.h"
#include "exchange/table.h"
#include "exchange/text_conversion.h"
#include "exchange/vcard_contacts.h"
#include "exchange/vcard_format.h"
#include "exchange/vcard_reader.h"

namespace cardsync {

namespace {

using exchange::VCardProperty;

// The properties the vCard writer makes of a card's lines itself, which a
// new version of the file writes anew when a line holds them.
constexpr std::string_view WrittenFromLines[] = {"FN", "N", "TEL", "EMAIL", "ADR", "NOTE"};

// A vCard as the card it makes: its lines (code page 437) and which of its
// properties they hold.
struct PlacedVCard {
  exchange::VCard card;
  std::vector<std::string> lines;
  std::vector<bool> held;  // per property
};

// Where each property's text lies in the input: from its first byte to
// the next property's.
std::size_t propertyAt(const exchange::VCard& card, std::size_t offset) {
  std::size_t found = 0;
  for (std::size_t i = 0; i < card.properties.size() && card.properties[i].offset <= offset; ++i) found = i;
  return found;
}

// The one vCard of a file placed on the card's lines as the import places
// a contact, except that what finds no line of its own is left out (and so
// stays in the vCard); characters the code page lacks take their nearest
// forms. Nothing, and why, when the file is no single vCard.
std::optional<PlacedVCard> placedVCard(std::string_view text, const VCardLayout& layout, std::string& problem) {
  try {
    std::vector<exchange::VCard> cards = exchange::readVCards(text);
    if (cards.size() != 1) {
      problem = "holds " + std::to_string(cards.size()) + " vCards, not one";
      return std::nullopt;
    }
    exchange::TextConversion conversion(platform::LackedCharacters::NearestForm);
    exchange::TextStore store;
    const std::vector<exchange::Contact> contacts = exchange::vcardContacts(cards, text, conversion, store);
    conversion.throwFaults();
    const std::vector<exchange::Column>& columns = layout.columns.columns;
    const exchange::ContactPlacement placement(columns, layout.outline.lineBytes - 1, store,
                                               exchange::ContactPlacement::Overflow::LeftOut);
    std::vector<exchange::Cell> lines(columns.size(), exchange::Cell{{}, text.size()});
    exchange::ValueNotes leftOut;
    placement.place(contacts.front(), lines, std::vector<bool>(columns.size(), false), leftOut);
    PlacedVCard placed{std::move(cards.front()), {}, {}};
    placed.held.assign(placed.card.properties.size(), false);
    for (const exchange::Cell& line : lines) {
      placed.lines.emplace_back(line.text);
      if (!line.text.empty() && line.offset < text.size()) placed.held[propertyAt(placed.card, line.offset)] = true;
    }
    return placed;
  } catch (const exchange::InputError& error) {
    problem = "is no vCard (" + error.message + ")";
  } catch (const exchange::InputFaults& faults) {
    problem = "holds text no card can hold (" + faults.listed.front().message + ")";
  }
  return std::nullopt;
}

bool isNameFile(const VCardLayout& layout) {
  return layout.outline.fileType == static_cast<std::uint8_t>(cardfile::FileType::Name);
}

// The properties of `base` that the new version keeps as they stood:
// every one that no card line holds in a form the writer writes again,
// but for the UID and the name, which it writes itself, and a revision
// time no longer true. Outside a Name file (where N is written from the
// first line) N stays while the name it was written with does.
std::vector<std::string> keptProperties(std::string_view base, std::string_view firstLine, const VCardLayout& layout) {
  std::string problem;
  const std::optional<PlacedVCard> placed = placedVCard(base, layout, problem);
  if (!placed) return {};
  const bool nameKept = !isNameFile(layout) && placed->lines[0] == firstLine;
  std::vector<std::string> kept;
  for (std::size_t i = 0; i < placed->card.properties.size(); ++i) {
    const VCardProperty& property = placed->card.properties[i];
    const bool writtenAgain = std::find(std::begin(WrittenFromLines), std::end(WrittenFromLines), property.name) !=
                              std::end(WrittenFromLines);
    if (property.name == "UID" || property.name == "FN" || property.name == "REV") continue;
    if (property.name == "N" ? !nameKept : placed->held[i] && writtenAgain) continue;
    kept.push_back(property.original);
  }
  return kept;
}

}  // namespace

CardOfVCard cardOfVCard(std::string_view text, const VCardLayout& layout) {
  CardOfVCard result;
  const std::optional<PlacedVCard> placed = placedVCard(text, layout, result.problem);
  if (!placed) return result;
  if (const VCardProperty* uid = placed->card.first("UID")) result.uid = uid->value;
  const bool sorted = layout.outline.fileType != static_cast<std::uint8_t>(cardfile::FileType::Basic);
  if (sorted && !cardfile::buildSortKey(placed->lines[0], layout.outline.fileType)) {
    result.problem = "has no name for the card's first line";
    return result;
  }
  result.record = cardfile::buildRecord(layout.outline.lineCount, layout.outline.lineBytes, placed->lines);
  return result;
}

std::string vcardOfCard(std::span<const std::uint8_t> record, const std::string& uid, std::string_view base,
                        const VCardLayout& layout) {
  const cardfile::CardOutline& outline = layout.outline;
  std::vector<std::string> values(static_cast<std::size_t>(outline.lineCount));
  for (int line = 0; line < outline.lineCount; ++line) {
    exchange::appendAsUtf8(values[line], exchange::lineText(record.data() + line * outline.lineBytes, outline.lineBytes));
  }
  const std::string_view firstLine = exchange::lineText(record.data(), outline.lineBytes);
  const std::vector<std::string> kept = base.empty() ? std::vector<std::string>() : keptProperties(base, firstLine, layout);
  std::string out;
  exchange::VCardWriter(layout.columns).card(out, {values, firstLine, uid, kept});
  return out;
}

}  // namespace cardsync
