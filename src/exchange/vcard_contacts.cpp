/*
 * Turns read vCards into contacts, one for each card and in the same order. A ContactReader walks
 * the card's properties once and sorts them by name into the contact's name, phones, e-mails,
 * addresses, notes and details, dropping those it does not know. Text from the card goes through
 * text(), which converts it and gives a fault its place in the input, so the faults of all cards
 * gather in the caller's one TextConversion. Labels are looked up over the whole card, so an
 * X-ABLabel may stand before or after the property it labels.
 */
#include "exchange/vcard_contacts.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace exchange {

namespace {

struct DetailProperty {
  std::string_view name;
  DetailKind kind;
  std::string_view label;
};

constexpr std::array<DetailProperty, 8> DetailProperties = {{
    {"ORG", DetailKind::Organization, "Organization"},
    {"TITLE", DetailKind::Title, "Title"},
    {"ROLE", DetailKind::Other, "Role"},
    {"BDAY", DetailKind::Birthday, "Birthday"},
    {"ANNIVERSARY", DetailKind::Other, "Anniversary"},
    {"URL", DetailKind::Website, "Web"},
    {"NICKNAME", DetailKind::Nickname, "Nickname"},
    {"IMPP", DetailKind::Other, "IM"},
}};

// The reader keeps a group as it was written, so "item1" and "ITEM1" must match here.
bool sameGroup(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// An address book's own label of a property: the X-ABLabel of its group,
// without the "_$!<" and ">!$_" of the labels it names itself.
const VCardProperty* labelOf(const VCard& card, const VCardProperty& property) {
  // Without this, an X-ABLabel that has no group would label every property that has none either.
  if (property.group.empty()) return nullptr;
  for (const VCardProperty& other : card.properties) {
    if (other.name == "X-ABLABEL" && sameGroup(other.group, property.group)) return &other;
  }
  return nullptr;
}

// "Other" says nothing the contact's own label would not.
std::string_view withoutLabelMarks(std::string_view label) {
  // The two marks cannot overlap, so the label holds at least 8 characters: "_$!<Home>!$_" has 12,
  // and substr(4, 4) leaves "Home".
  if (label.starts_with("_$!<") && label.ends_with(">!$_")) label = label.substr(4, label.size() - 8);
  return label == "Other" ? std::string_view() : label;
}

// A phone number written as a URI (4.0's VALUE=uri) without its "tel:".
std::size_t uriSchemeLength(const VCardProperty& property) {
  return property.name == "TEL" && property.value.starts_with("tel:") ? 4 : 0;
}

ContactTypes typesOf(const VCardProperty& property) {
  std::string words;
  for (const VCardParameter& parameter : property.parameters) {
    if (parameter.name != "TYPE") continue;
    // The blank keeps neighbouring values apart: "home" and "fax" give "home fax ", not one word.
    for (const std::string& value : parameter.values) words += value + " ";
  }
  return typesOfWords(wordsOf(words));
}

// Takes one card's properties as a contact.
class ContactReader {
 public:
  ContactReader(const VCard& card, std::string_view input, TextConversion& conversion, TextStore& store)
      : card_(card), input_(input), conversion_(conversion), store_(store) {
    contact_.offset = card.offset;
  }

  Contact read() {
    for (const VCardProperty& property : card_.properties) take(property);
    return std::move(contact_);
  }

 private:
  Cell text(const VCardProperty& property, std::string_view text, std::size_t start, LineBreaks lineBreaks) {
    Cell cell{text, start};
    // The place is worked out only on a fault, as it means walking the value in the input again.
    conversion_.convert(cell, store_, lineBreaks,
                        [&](std::size_t index) { return vcardInputOffset(input_, card_, property, start, index); });
    return cell;
  }
  Cell value(const VCardProperty& property, LineBreaks lineBreaks) {
    return text(property, property.value, property.valueOffset, lineBreaks);
  }
  Cell component(const VCardProperty& property, std::size_t index, LineBreaks lineBreaks) {
    // "N:Smith" has one component, so the given name up to the suffix become empty cells at the
    // value's place.
    if (index >= property.components.size()) return {{}, property.valueOffset};
    const VCardComponent& part = property.components[index];
    return text(property, part.text, part.offset, lineBreaks);
  }
  Cell label(const VCardProperty& property) {
    const VCardProperty* label = labelOf(card_, property);
    if (label == nullptr || withoutLabelMarks(label->value).empty()) return {};
    const std::string_view shown = withoutLabelMarks(label->value);
    // `shown` is a view into label->value, so the distance is the bytes left off in front: 4 with
    // the marks, 0 without. The check above must come first, as the empty view made for "Other"
    // does not point into the value.
    const std::size_t skipped = static_cast<std::size_t>(shown.data() - label->value.data());
    return text(*label, shown, label->valueOffset + skipped, LineBreaks::Refused);
  }

  void take(const VCardProperty& property) {
    const std::string& name = property.name;
    // The first FN with text wins; a later one falls through to detail(), which drops it.
    if (name == "FN" && contact_.name.full.text.empty()) {
      contact_.name.full = value(property, LineBreaks::Refused);
    } else if (name == "N") {
      // A second N replaces all five parts, with empty ones too.
      ContactName& parts = contact_.name;
      parts.family = component(property, 0, LineBreaks::Refused);
      parts.given = component(property, 1, LineBreaks::Refused);
      parts.middle = component(property, 2, LineBreaks::Refused);
      parts.prefix = component(property, 3, LineBreaks::Refused);
      parts.suffix = component(property, 4, LineBreaks::Refused);
    } else if (name == "TEL" || name == "EMAIL") {
      const std::size_t scheme = uriSchemeLength(property);
      // What is cut from the text is added to its offset, so a fault in "tel:+1" is still placed
      // at its own byte.
      const Cell written = text(property, std::string_view(property.value).substr(scheme), property.valueOffset + scheme,
                                LineBreaks::Refused);
      ContactNumber number{typesOf(property), written, label(property)};
      (name == "TEL" ? contact_.phones : contact_.emails).push_back(number);
    } else if (name == "ADR") {
      ContactAddress address{typesOf(property), {}, label(property)};
      for (std::size_t part = 0; part < AddressParts; ++part) address.parts[part] = component(property, part, LineBreaks::Kept);
      contact_.addresses.push_back(address);
    } else if (name == "NOTE") {
      contact_.notes.push_back(value(property, LineBreaks::Kept));
    } else {
      detail(property);
    }
  }

  void detail(const VCardProperty& property) {
    const auto known = std::find_if(DetailProperties.begin(), DetailProperties.end(),
                                    [&](const DetailProperty& entry) { return entry.name == property.name; });
    // The reader leaves a binary value undecoded, so there is no text to take.
    if (known == DetailProperties.end() || property.binary) return;
    ContactDetail detail{known->kind, label(property), {}};
    if (detail.label.text.empty()) detail.label = {known->label, property.offset};
    // Of the properties in the table only ORG has components: "ORG:Acme;Sales" gives two parts,
    // while a ";" in a TITLE stays text.
    if (property.components.empty()) {
      detail.parts.push_back(value(property, LineBreaks::Kept));
    } else {
      for (std::size_t part = 0; part < property.components.size(); ++part) {
        detail.parts.push_back(component(property, part, LineBreaks::Kept));
      }
    }
    contact_.details.push_back(std::move(detail));
  }

  const VCard& card_;
  std::string_view input_;
  TextConversion& conversion_;
  TextStore& store_;
  Contact contact_;
};

}  // namespace

std::vector<Contact> vcardContacts(const std::vector<VCard>& cards, std::string_view input, TextConversion& conversion,
                                   TextStore& store) {
  std::vector<Contact> contacts;
  contacts.reserve(cards.size());
  for (const VCard& card : cards) contacts.push_back(ContactReader(card, input, conversion, store).read());
  return contacts;
}

}  // namespace exchange
