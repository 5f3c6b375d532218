#include "cardsync/vcard_cards.h"

#include <algorithm>
#include <optional>

#include "cardfile/collation.h"
#include "exchange/code_page.h"
#include "exchange/export.h"
#include "exchange/line_groups.h"
#include "exchange/table.h"
#include "exchange/vcard_format.h"
#include "exchange/vcard_reader.h"
#include "platform/cp437_conversion.h"

namespace cardsync {

namespace {

using exchange::LineGroup;
using exchange::LineMeaning;
using exchange::VCardProperty;

// The card's lines made of a vCard, and which of its properties they hold.
struct Placement {
  std::vector<std::string> lines;  // code page 437
  std::vector<bool> held;          // per property
};

std::optional<std::string> cardText(std::string_view utf8, int width) {
  std::string text;
  const platform::Cp437Text converted = platform::toCp437(utf8, platform::LackedCharacters::NearestForm, text);
  if (converted.fault || text.size() > static_cast<std::size_t>(width)) return std::nullopt;
  return text;
}

std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (;;) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) return lines;
    text.remove_prefix(end + 1);
  }
}

class Placer {
 public:
  explicit Placer(const VCardLayout& layout)
      : width_(layout.outline.lineBytes - 1),
        groups_(exchange::lineGroups(layout.columns.columns)),
        lines_(static_cast<std::size_t>(layout.outline.lineCount)),
        used_(lines_.size(), false) {}

  // Puts each value in the lines of a group with room for all of it.
  bool placeInGroup(const LineGroup& group, const std::vector<std::string_view>& values) {
    std::vector<int> free;
    for (int line = group.first; line <= group.last; ++line) {
      if (!used_[line]) free.push_back(line);
    }
    if (values.size() > free.size()) return false;
    std::vector<std::string> texts;
    for (const std::string_view value : values) {
      std::optional<std::string> text = cardText(value, width_);
      if (!text) return false;
      texts.push_back(std::move(*text));
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
      lines_[free[i]] = std::move(texts[i]);
      used_[free[i]] = true;
    }
    return true;
  }

  // A phone in the group of its types, else in one without types, else in
  // any phone group with room.
  bool placePhone(const VCardProperty& property) {
    const exchange::ContactTypes types = typesOf(property);
    for (const int pass : {0, 1, 2}) {
      for (const LineGroup& group : groups_) {
        if (group.meaning != LineMeaning::Phone) continue;
        const bool fits = pass == 0 ? group.types == types : pass == 1 ? group.types == 0 : true;
        if (fits && placeInGroup(group, {property.value})) return true;
      }
    }
    return false;
  }

  bool placeEmail(const VCardProperty& property) { return placeIn(LineMeaning::Email, {property.value}); }

  // An address whose parts all fit: the street's lines, then the town's
  // line, then the country.
  bool placeAddress(const VCardProperty& property) {
    const auto part = [&](std::size_t index) -> std::string_view {
      return index < property.components.size() ? std::string_view(property.components[index].text) : "";
    };
    std::vector<std::string_view> values;
    for (const std::size_t index : {0u, 1u}) {
      if (!part(index).empty()) values.push_back(part(index));
    }
    for (const std::string_view line : splitLines(part(2))) values.push_back(line);
    std::string town;
    for (const std::size_t index : {3u, 4u, 5u}) {
      if (part(index).empty()) continue;
      if (!town.empty()) town += ' ';
      town += part(index);
    }
    if (!town.empty()) values.push_back(town);
    if (!part(6).empty()) values.push_back(part(6));
    return placeIn(LineMeaning::Address, values);
  }

  // "Label: text" into the group of that label; a note of no label into a
  // group named for notes.
  bool placeNote(const VCardProperty& property) {
    const std::string_view value = property.value;
    for (const LineGroup& group : groups_) {
      if (group.meaning != LineMeaning::Text) continue;
      const std::string prefix = group.name + ": ";
      if (value.starts_with(prefix) && placeInGroup(group, splitLines(value.substr(prefix.size())))) return true;
    }
    for (const LineGroup& group : groups_) {
      const bool forNotes = std::any_of(group.words.begin(), group.words.end(),
                                        [](const std::string& word) { return word.starts_with("note"); });
      if (group.meaning == LineMeaning::Text && forNotes && placeInGroup(group, splitLines(value))) return true;
    }
    return false;
  }

  bool placeFirstLine(std::string_view name) {
    std::string text;
    platform::toCp437(name.substr(0, name.find('\n')), platform::LackedCharacters::NearestForm, text);
    if (text.size() > static_cast<std::size_t>(width_)) text.resize(static_cast<std::size_t>(width_));
    lines_[0] = std::move(text);
    used_[0] = true;
    return true;
  }

  std::vector<std::string>& lines() { return lines_; }

 private:
  bool placeIn(LineMeaning meaning, const std::vector<std::string_view>& values) {
    for (const LineGroup& group : groups_) {
      if (group.meaning == meaning && placeInGroup(group, values)) return true;
    }
    return false;
  }

  static exchange::ContactTypes typesOf(const VCardProperty& property) {
    std::vector<std::string> words;
    for (const exchange::VCardParameter& parameter : property.parameters) {
      if (parameter.name != "TYPE") continue;
      for (const std::string& value : parameter.values) {
        for (std::string& word : exchange::wordsOf(value)) words.push_back(std::move(word));
      }
    }
    return exchange::typesOfWords(words);
  }

  int width_;
  std::vector<LineGroup> groups_;
  std::vector<std::string> lines_;
  std::vector<bool> used_;
};

// The name a card takes its first line from: FN, else N's given and
// family names, else the organisation.
std::string nameOf(const exchange::VCard& card) {
  if (const VCardProperty* fn = card.first("FN"); fn && !fn->value.empty()) return fn->value;
  if (const VCardProperty* n = card.first("N"); n && n->components.size() >= 2) {
    std::string name = n->components[1].text;
    if (!name.empty() && !n->components[0].text.empty()) name += ' ';
    name += n->components[0].text;
    if (!name.empty()) return name;
  }
  if (const VCardProperty* org = card.first("ORG"); org && !org->components.empty()) return org->components[0].text;
  return {};
}

Placement placed(const exchange::VCard& card, const VCardLayout& layout) {
  Placer placer(layout);
  Placement placement;
  placer.placeFirstLine(nameOf(card));
  for (const VCardProperty& property : card.properties) {
    bool held = false;
    if (property.group.empty() || property.name == "TEL" || property.name == "EMAIL") {
      if (property.name == "TEL") held = placer.placePhone(property);
      if (property.name == "EMAIL") held = placer.placeEmail(property);
      if (property.name == "ADR") held = placer.placeAddress(property);
      if (property.name == "NOTE") held = placer.placeNote(property);
    }
    placement.held.push_back(held);
  }
  placement.lines = std::move(placer.lines());
  return placement;
}

std::optional<exchange::VCard> onlyVCard(std::string_view text, std::string& problem) {
  try {
    std::vector<exchange::VCard> cards = exchange::readVCards(text);
    if (cards.size() == 1) return std::move(cards.front());
    problem = "holds " + std::to_string(cards.size()) + " vCards, not one";
  } catch (const exchange::InputError& error) {
    problem = "is no vCard (" + error.message + ")";
  }
  return std::nullopt;
}

bool isNameFile(const VCardLayout& layout) {
  return layout.outline.fileType == static_cast<std::uint8_t>(cardfile::FileType::Name);
}

// The properties of `base` the new vCard keeps: those no card line holds,
// but for what it writes itself (UID, FN, a Name file's N), a revision
// time no longer true, and N when the name it was written for is gone.
std::vector<std::string> keptProperties(std::string_view base, std::string_view firstLine, const VCardLayout& layout) {
  std::string problem;
  const std::optional<exchange::VCard> card = onlyVCard(base, problem);
  if (!card) return {};
  const Placement placement = placed(*card, layout);
  const bool nameKept = !isNameFile(layout) && placement.lines[0] == firstLine;
  std::vector<std::string> kept;
  for (std::size_t i = 0; i < card->properties.size(); ++i) {
    const VCardProperty& property = card->properties[i];
    if (placement.held[i] || property.name == "UID" || property.name == "FN" || property.name == "REV") continue;
    if (property.name == "N" && !nameKept) continue;
    kept.push_back(property.original);
  }
  return kept;
}

}  // namespace

CardOfVCard cardOfVCard(std::string_view text, const VCardLayout& layout) {
  CardOfVCard result;
  const std::optional<exchange::VCard> card = onlyVCard(text, result.problem);
  if (!card) return result;
  if (const VCardProperty* uid = card->first("UID")) result.uid = uid->value;
  const Placement placement = placed(*card, layout);
  const bool sorted = layout.outline.fileType != static_cast<std::uint8_t>(cardfile::FileType::Basic);
  if (sorted && !cardfile::buildSortKey(placement.lines[0], layout.outline.fileType)) {
    result.problem = "has no name (FN) for the card's first line";
    return result;
  }
  result.record = cardfile::buildRecord(layout.outline.lineCount, layout.outline.lineBytes, placement.lines);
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
