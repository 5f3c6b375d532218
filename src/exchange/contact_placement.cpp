/*
 * Puts the parts of one contact onto the free lines of one card. ContactPlacement sorts the card's
 * lines into groups once, and place() then runs a CardFiller for each contact. The filler marks
 * every line it writes in taken_, so a part placed earlier wins a contested line and the order of
 * steps in fill() is the order of priority. Values without a line of their own are queued as
 * notes, and the queue is written to the notes group only at the end, when the notes' own text is
 * known to come first.
 */
#include "exchange/contact_placement.h"

#include <algorithm>
#include <array>
#include <string>

#include "exchange/code_page.h"

namespace exchange {

namespace {

using Group = ContactPlacement::Group;

// Only spaces count as blank; a text holding just a line break is not empty.
bool isEmpty(const Cell& cell) { return cell.text.find_first_not_of(' ') == std::string_view::npos; }

// A text's lines, parted at its line breaks.
std::vector<Cell> linesOf(const Cell& cell) {
  std::vector<Cell> lines;
  std::string_view text = cell.text;
  while (true) {
    const std::size_t end = text.find(LineBreak);
    // A text without a break yields itself, and one that ends in a break yields a last empty line.
    // Each piece carries the offset of the whole cell, not its own.
    lines.push_back({text.substr(0, end), cell.offset});
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// A line wrapped at `width`: at the last blank that leaves no more than
// `width` characters, or, in a word longer than the line, at the width.
void appendWrapped(const Cell& line, std::size_t width, std::vector<Cell>& out) {
  std::string_view text = line.text;
  while (text.size() > width) {
    // The search includes the position just after the last column, so a word that ends exactly at
    // the width still fits. At width 10, "Bristol Avon BS8" is cut at the blank at 7, giving
    // "Bristol" and "Avon BS8"; the blank itself is dropped.
    std::size_t cut = text.rfind(' ', width);
    std::size_t next = cut + 1;
    // A blank at position 0 would give an empty piece, so that case is cut at the width too. No
    // character is dropped then, and the width must be at least 1 for the loop to advance.
    if (cut == std::string_view::npos || cut == 0) {
      cut = width;
      next = width;
    }
    out.push_back({text.substr(0, cut), line.offset});
    text.remove_prefix(next);
  }
  // The remainder is added even when empty, so an empty line still takes up a row.
  out.push_back({text, line.offset});
}

struct KindWords {
  DetailKind kind;
  std::array<std::string_view, 6> words;
};

// The words of a label that take a detail of that kind.
constexpr std::array<KindWords, 5> DetailWords = {{
    {DetailKind::Organization, {"company", "organization", "organisation", "org", "firm", "employer"}},
    {DetailKind::Title, {"title", "job", "position", "role"}},
    {DetailKind::Birthday, {"birthday", "born", "birth", "bday", "dob"}},
    {DetailKind::Website, {"web", "website", "url", "homepage", "site"}},
    {DetailKind::Nickname, {"nickname", "nick"}},
}};

// DetailKind::Other has no entry in the table, so such a detail can reach a group only through its
// label.
bool takesDetail(const LineGroup& group, DetailKind kind) {
  for (const KindWords& entry : DetailWords) {
    if (entry.kind != kind) continue;
    return std::any_of(group.words.begin(), group.words.end(), [&](const std::string& word) {
      return std::find(entry.words.begin(), entry.words.end(), word) != entry.words.end();
    });
  }
  return false;
}

struct TypeLabel {
  ContactTypes types;  // all of them present
  std::string_view label;
};

// The first entry whose types the value has names it in the notes.
constexpr std::array<TypeLabel, 8> PhoneLabels = {{
    {ContactType::Cell, "Mobile"},
    {ContactType::Fax | ContactType::Work, "Work fax"},
    {ContactType::Fax | ContactType::Home, "Home fax"},
    {ContactType::Fax, "Fax"},
    {ContactType::Pager, "Pager"},
    {ContactType::Work, "Work phone"},
    {ContactType::Home, "Home phone"},
    {0, "Phone"},
}};
constexpr std::array<TypeLabel, 3> EmailLabels = {{
    {ContactType::Work, "Work e-mail"}, {ContactType::Home, "Home e-mail"}, {0, "E-mail"}}};
constexpr std::array<TypeLabel, 3> AddressLabels = {{
    {ContactType::Work, "Work address"}, {ContactType::Home, "Home address"}, {0, "Address"}}};

template <std::size_t N>
std::string_view labelOf(const std::array<TypeLabel, N>& labels, ContactTypes types) {
  // The order of the entries decides: Fax with Work gives "Work fax" because that entry stands
  // before the plain "Fax" and "Work phone", and Cell with Work gives "Mobile". An entry with
  // types 0 matches every value, so it has to stay last.
  for (const TypeLabel& entry : labels) {
    if ((types & entry.types) == entry.types) return entry.label;
  }
  return labels.back().label;
}

}  // namespace

// One contact's parts going onto one card.
class CardFiller {
 public:
  // `lines` is the caller's and is written in place, while `taken` is the filler's own copy, so
  // the caller does not see which lines were filled.
  CardFiller(const ContactPlacement& placement, std::vector<Cell>& lines, std::vector<bool> taken,
             ValueNotes& leftOut)
      : placement_(placement), lines_(lines), taken_(std::move(taken)), leftOut_(leftOut) {}

  void fill(const Contact& contact) {
    const ContactDetail* organization = nullptr;
    for (const ContactDetail& detail : contact.details) {
      // Only the first organisation can stand in for a missing name; later ones are placed as
      // ordinary details.
      if (detail.kind == DetailKind::Organization && organization == nullptr) organization = &detail;
    }
    const bool organizationNamed = name(contact, organization);
    // Notes that name a group go first, so they claim its lines before the phones, addresses and
    // details look for room.
    for (const Cell& note : contact.notes) noteForItsGroup(note);
    for (const ContactNumber& phone : contact.phones) {
      number(phone, LineMeaning::Phone, phone.label.text.empty() ? labelOf(PhoneLabels, phone.types) : phone.label.text);
    }
    for (const ContactNumber& email : contact.emails) {
      number(email, LineMeaning::Email, email.label.text.empty() ? labelOf(EmailLabels, email.types) : email.label.text);
    }
    for (const ContactAddress& address : contact.addresses) this->address(address);
    for (const ContactDetail& detail : contact.details) {
      // An organisation that already is the first line is not repeated further down the card.
      if (&detail == organization && (organizationNamed || namesTheCard(detail))) continue;
      this->detail(detail);
    }
    for (const Note& note : notes_) {
      // Each note is tried by itself, so a short one can still fit after a long one has failed. A
      // card without a text group has no notes group, and every queued note is then reported.
      if (placement_.notes_ == nullptr || !into(*placement_.notes_, note.lines)) {
        leftOut_.add(TextConversion::ListedFaults, {note.offset, leftOutText(note)});
      }
    }
  }

 private:
  struct Note {
    std::size_t offset;
    std::vector<Cell> lines;
  };

  // Text built here lives in local strings, so it goes through the store before a cell refers to
  // it.
  Cell kept(const std::string& text, std::size_t offset) const { return {placement_.store_.keep(text), offset}; }

  static std::string joined(const std::vector<const Cell*>& parts, std::string_view separator) {
    std::string text;
    for (const Cell* part : parts) {
      // Blank parts are skipped together with their separator: a given and a family name without a
      // middle one are parted by a single blank.
      if (part == nullptr || isEmpty(*part)) continue;
      if (!text.empty()) text += separator;
      text += part->text;
    }
    return text;
  }

  // The first line: the name as the address book shows it, or made of its
  // parts, or else the organisation's.
  bool name(const Contact& contact, const ContactDetail* organization) {
    // Returns true only if the organisation became the first line. When that line is taken already
    // the result is false, and the organisation is treated as a detail. The card must have at
    // least one line.
    if (taken_[0]) return false;
    const ContactName& name = contact.name;
    std::string text(isEmpty(name.full) ? std::string_view() : name.full.text);
    std::size_t offset = name.full.offset;
    if (text.empty()) {
      text = joined({&name.prefix, &name.given, &name.middle, &name.family, &name.suffix}, " ");
      // The offset is that of the first part that really is in the text, so a message about it
      // points at something present in the input.
      for (const Cell* part : {&name.prefix, &name.given, &name.middle, &name.family, &name.suffix}) {
        if (!isEmpty(*part)) {
          offset = part->offset;
          break;
        }
      }
    }
    bool organizationNamed = false;
    if (text.empty() && organization != nullptr) {
      std::vector<const Cell*> parts;
      for (const Cell& part : organization->parts) parts.push_back(&part);
      text = joined(parts, ", ");
      offset = organization->parts.empty() ? contact.offset : organization->parts.front().offset;
      organizationNamed = !text.empty();
    }
    if (text.empty()) return false;
    lines_[0] = kept(text, offset);
    taken_[0] = true;
    return organizationNamed;
  }

  // An organisation that is the card's first line already ("The
  // Tidewater Trust" as FN and ORG).
  bool namesTheCard(const ContactDetail& detail) const {
    // An organisation with a department has more than one part and says more than the first line
    // does, so it is still placed.
    return detail.parts.size() == 1 && taken_[0] && lines_[0].text == detail.parts.front().text;
  }

  // Puts the lines, each wrapped, on free lines of the group, in order;
  // all of them or none.
  bool into(const Group& group, const std::vector<Cell>& lines) {
    // Wrapping and counting come before any writing, so a failed attempt leaves lines_ and taken_
    // as they were and the caller can try another group. Two lines of which one wraps once need
    // three free lines; these need not be adjacent, as taken lines in between are skipped.
    std::vector<Cell> pieces;
    for (const Cell& line : lines) appendWrapped(line, static_cast<std::size_t>(placement_.width_), pieces);
    std::vector<int> free;
    for (int line = group.lines.first; line <= group.lines.last; ++line) {
      if (!taken_[line]) free.push_back(line);
    }
    if (free.size() < pieces.size()) return false;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      lines_[free[i]] = pieces[i];
      taken_[free[i]] = true;
    }
    return true;
  }

  // The groups of that meaning whose types are the value's, then those
  // without types.
  std::vector<const Group*> candidates(LineMeaning meaning, ContactTypes types) const {
    std::vector<const Group*> found;
    // A work number tries the work groups, then the untyped ones, and never a home group. For a
    // value without types both passes look for the same groups, hence the check for duplicates.
    for (const ContactTypes wanted : {types, ContactTypes{0}}) {
      for (const Group& group : placement_.groups_) {
        if (group.lines.meaning == meaning && group.lines.types == wanted &&
            std::find(found.begin(), found.end(), &group) == found.end()) {
          found.push_back(&group);
        }
      }
    }
    return found;
  }

  bool intoFirstOf(const std::vector<const Group*>& groups, const std::vector<Cell>& lines) {
    // any_of stops at the first group that takes the lines, which matters because into() writes
    // them: going on would place the value twice.
    return std::any_of(groups.begin(), groups.end(), [&](const Group* group) { return into(*group, lines); });
  }

  enum class NotePlace { AfterOthers, BeforeOthers };

  // What finds no place of its own, into the notes unless left out.
  void overflow(std::string_view label, const std::vector<Cell>& lines, std::size_t offset) {
    // With Overflow::LeftOut the value is not queued, so no message about it reaches leftOut_
    // either.
    if (placement_.overflow_ == ContactPlacement::Overflow::IntoNotes) toNotes(label, lines, offset);
  }

  void toNotes(std::string_view label, const std::vector<Cell>& lines, std::size_t offset,
               NotePlace place = NotePlace::AfterOthers) {
    Note note{offset, {}};
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // Only the first line carries the label; the following ones stand as they are.
      const bool labelled = i == 0 && !label.empty();
      note.lines.push_back(labelled ? kept(std::string(label) + ": " + std::string(lines[0].text), lines[0].offset)
                                    : lines[i]);
    }
    if (place == NotePlace::BeforeOthers) {
      // notesFirst_ moves on with each insertion, so several such texts keep their input order
      // ahead of the others instead of being reversed.
      notes_.insert(notes_.begin() + static_cast<std::ptrdiff_t>(notesFirst_++), std::move(note));
    } else {
      notes_.push_back(std::move(note));
    }
  }

  // A phone number or an e-mail address: one line of a group, if it fits.
  void number(const ContactNumber& number, LineMeaning meaning, std::string_view label) {
    if (isEmpty(number.value)) return;
    // A number is not split over the lines of its group. One that is too long goes to the notes,
    // where wrapping is accepted.
    const bool fits = number.value.text.size() <= static_cast<std::size_t>(placement_.width_);
    if (fits && intoFirstOf(candidates(meaning, number.types), {number.value})) return;
    overflow(label, {number.value}, number.value.offset);
  }

  // An address on the rows of its group: the post box, the street's
  // lines, the extended address (a flat, a suite), "Town, Region
  // Postcode", the country.
  void address(const ContactAddress& address) {
    const auto& parts = address.parts;
    std::vector<Cell> rows;
    if (!isEmpty(parts[PoBox])) rows.push_back(parts[PoBox]);
    if (!isEmpty(parts[Street])) {
      for (const Cell& line : linesOf(parts[Street])) rows.push_back(line);
    }
    if (!isEmpty(parts[Extended])) rows.push_back(parts[Extended]);
    std::string town = joined({&parts[Locality], &parts[Region]}, ", ");
    // Locality "Bristol" and region "Avon" give "Bristol, Avon", and the postcode then follows a
    // blank: "Bristol, Avon BS8 1QU". Without a town and region the postcode stands alone, with no
    // blank before it.
    if (!isEmpty(parts[PostalCode])) town += (town.empty() ? "" : " ") + std::string(parts[PostalCode].text);
    if (!town.empty()) {
      const Cell& first = !isEmpty(parts[Locality]) ? parts[Locality] : !isEmpty(parts[Region]) ? parts[Region] : parts[PostalCode];
      rows.push_back(kept(town, first.offset));
    }
    if (!isEmpty(parts[Country])) rows.push_back(parts[Country]);
    if (rows.empty()) return;
    if (intoFirstOf(candidates(LineMeaning::Address, address.types), rows)) return;
    // No group had room for all the rows, so they become one text parted by commas, which needs
    // fewer lines in the notes once it is wrapped.
    std::vector<const Cell*> all;
    for (const Cell& row : rows) all.push_back(&row);
    const std::string_view label = address.label.text.empty() ? labelOf(AddressLabels, address.types) : address.label.text;
    overflow(label, {kept(joined(all, ", "), rows.front().offset)}, rows.front().offset);
  }

  void detail(const ContactDetail& detail) {
    std::vector<const Cell*> parts;
    for (const Cell& part : detail.parts) parts.push_back(&part);
    const std::string text = joined(parts, ", ");
    if (text.empty()) return;
    // A text that is not empty proves there is at least one part, so front() is valid only after
    // the return above.
    const std::size_t offset = detail.parts.front().offset;
    const std::vector<Cell> lines = linesOf(kept(text, offset));
    for (const Group& group : placement_.groups_) {
      // The notes group is passed over even if its label fits, because its lines are filled only
      // from the queue at the end of fill().
      if (group.lines.meaning != LineMeaning::Text || &group == placement_.notes_) continue;
      const bool named = &group == placement_.groupNamed(detail.label.text);
      // A group that fits by label or word but lacks room does not end the search; the next one is
      // tried.
      if ((named || takesDetail(group.lines, detail.kind)) && into(group, lines)) return;
    }
    overflow(detail.label.text, lines, offset);
  }

  // "Label: text" where the label names a group goes to that group (the
  // notes first of all); any other note to the notes.
  void noteForItsGroup(const Cell& note) {
    if (isEmpty(note)) return;
    const std::size_t colon = note.text.find(": ");
    // The label must stand on the first line: in a note whose second line reads "Time: 9", the
    // text before the colon holds a line break, so it names no group.
    const Group* group = colon == std::string_view::npos || note.text.substr(0, colon).find(LineBreak) != std::string_view::npos
                             ? nullptr
                             : placement_.groupNamed(note.text.substr(0, colon));
    if (group == nullptr) return toNotes({}, linesOf(note), note.offset);
    if (group == placement_.notes_) {  // the notes' own text, before what else goes there
      return toNotes({}, linesOf({note.text.substr(colon + 2), note.offset}), note.offset, NotePlace::BeforeOthers);
    }
    // Without room in its group the note is queued whole, label included, so the card still tells
    // what it belongs to.
    if (!into(*group, linesOf({note.text.substr(colon + 2), note.offset}))) toNotes({}, linesOf(note), note.offset);
  }

  static std::string leftOutText(const Note& note) {
    std::string text;
    for (const Cell& line : note.lines) {
      if (!text.empty()) text += ' ';
      appendAsUtf8(text, line.text);
    }
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    return "\"" + text + "\" does not fit on the card and is left out";
  }

  const ContactPlacement& placement_;
  std::vector<Cell>& lines_;
  std::vector<bool> taken_;
  ValueNotes& leftOut_;
  std::vector<Note> notes_;
  std::size_t notesFirst_ = 0;  // the notes' own texts, at the front of notes_
};

// The key is made before the group is moved from. The notes group is looked up in a second loop
// because notes_ points into groups_, whose elements may move while it grows; the last text group
// wins.
ContactPlacement::ContactPlacement(const std::vector<Column>& columns, int width, TextStore& store, Overflow overflow)
    : width_(width), overflow_(overflow), store_(store) {
  for (LineGroup& group : lineGroups(columns)) {
    std::string key = columnKey(group.name);
    groups_.push_back({std::move(group), std::move(key)});
  }
  for (const Group& group : groups_) {
    if (group.lines.meaning == LineMeaning::Text) notes_ = &group;
  }
}

const ContactPlacement::Group* ContactPlacement::groupNamed(std::string_view cardText) const {
  // The keys come from UTF-8 column names, so card text has to be converted before the two compare
  // equal. If several groups share a key, the first is returned.
  std::string utf8;
  appendAsUtf8(utf8, cardText);
  const std::string key = columnKey(utf8);
  for (const Group& group : groups_) {
    if (group.key == key) return &group;
  }
  return nullptr;
}

void ContactPlacement::place(const Contact& contact, std::vector<Cell>& lines, std::vector<bool> taken,
                             ValueNotes& leftOut) const {
  // Each contact gets a fresh filler, so queued notes and taken lines do not carry over from one
  // card to the next.
  CardFiller(*this, lines, std::move(taken), leftOut).fill(contact);
}

}  // namespace exchange
