/*
 * Turns the rows of an address book's table into contacts by what the header's column names mean.
 * The constructor looks up each name among the known ones and stores one role per column, in
 * column order. contactOf then goes over those roles twice: the first pass gathers the type
 * columns, the second places the values, which find their type through a shared slot number.
 * Addresses, the organization and a birthday given in parts are collected on the side and join the
 * contact at the end. Converted texts go through the conversion and the table's text store, which
 * all calls share.
 */
#include "exchange/address_book_columns.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <string>

namespace exchange {

namespace {

using Role = AddressBookColumns::Role;
namespace Type = ContactType;

// One row of the name table. Types of 0 mean that the name tells no type; a type column of the
// same slot may still add one. Slot 0 means that the column belongs to no group, as with "home
// phone", whose type and label come from its own name.
struct KnownColumn {
  std::string_view name;  // lower case; "#" stands for a number, which is the slot
  Role role;
  ContactTypes types = 0;
  int slot = 0;  // the parts of one address share it; a "#" gives its number
  bool ownLabel = false;
};

// Slots of the addresses that named columns hold.
constexpr int WorkSlot = 1001;
// The named slots lie below 2001, the lowest that numberedSlot gives, so a named address is not
// mixed with a numbered one. Their order is also the order of the addresses in the contact: work,
// home, other, plain, then the numbered ones.
constexpr int HomeSlot = 1002;
constexpr int OtherSlot = 1003;
constexpr int PlainSlot = 1004;

// The first row that matches the whole name wins. So "title" is the prefix of a name, while a
// position at work needs "job title" or "organization title". The Skip rows matter too: without
// one, "photo" would become a detail labelled with its column name. All columns of one named
// address must carry the same types, because contactOf sets the address's types anew for each of
// them.
constexpr KnownColumn KnownColumns[] = {
    // Names (Google, Outlook, Thunderbird, plain lists)
    {"name", Role::FullName}, {"display name", Role::FullName}, {"full name", Role::FullName},
    {"given name", Role::Given}, {"first name", Role::Given},
    {"additional name", Role::Middle}, {"middle name", Role::Middle},
    {"family name", Role::Family}, {"last name", Role::Family}, {"surname", Role::Family},
    {"name prefix", Role::Prefix}, {"title", Role::Prefix},
    {"name suffix", Role::Suffix}, {"suffix", Role::Suffix},
    {"nickname", Role::Nickname},
    // Google's numbered fields
    {"e-mail # - value", Role::Email}, {"e-mail # - type", Role::EmailType}, {"e-mail # - label", Role::EmailType},
    {"phone # - value", Role::Phone}, {"phone # - type", Role::PhoneType}, {"phone # - label", Role::PhoneType},
    {"address # - formatted", Role::FormattedAddress}, {"address # - street", Role::Street},
    {"address # - city", Role::Locality}, {"address # - po box", Role::PoBox}, {"address # - region", Role::Region},
    {"address # - postal code", Role::PostalCode}, {"address # - country", Role::Country},
    {"address # - extended address", Role::Extended}, {"address # - type", Role::AddressType},
    {"address # - label", Role::AddressType},
    {"organization # - name", Role::Organization}, {"organization # - title", Role::Title},
    {"organization # - department", Role::Department},
    {"organization name", Role::Organization}, {"organization title", Role::Title},
    {"organization department", Role::Department},
    {"website # - value", Role::Website},
    // Outlook
    {"company", Role::Organization}, {"department", Role::Department}, {"job title", Role::Title},
    {"business street", Role::Street, Type::Work, WorkSlot}, {"business street 2", Role::Street, Type::Work, WorkSlot},
    {"business street 3", Role::Street, Type::Work, WorkSlot}, {"business city", Role::Locality, Type::Work, WorkSlot},
    {"business state", Role::Region, Type::Work, WorkSlot},
    {"business postal code", Role::PostalCode, Type::Work, WorkSlot},
    {"business country/region", Role::Country, Type::Work, WorkSlot},
    {"business address po box", Role::PoBox, Type::Work, WorkSlot},
    {"home street", Role::Street, Type::Home, HomeSlot}, {"home street 2", Role::Street, Type::Home, HomeSlot},
    {"home street 3", Role::Street, Type::Home, HomeSlot}, {"home city", Role::Locality, Type::Home, HomeSlot},
    {"home state", Role::Region, Type::Home, HomeSlot}, {"home postal code", Role::PostalCode, Type::Home, HomeSlot},
    {"home country/region", Role::Country, Type::Home, HomeSlot},
    {"home address po box", Role::PoBox, Type::Home, HomeSlot},
    {"other street", Role::Street, 0, OtherSlot}, {"other street 2", Role::Street, 0, OtherSlot},
    {"other street 3", Role::Street, 0, OtherSlot}, {"other city", Role::Locality, 0, OtherSlot},
    {"other state", Role::Region, 0, OtherSlot}, {"other postal code", Role::PostalCode, 0, OtherSlot},
    {"other country/region", Role::Country, 0, OtherSlot}, {"other address po box", Role::PoBox, 0, OtherSlot},
    {"assistant's phone", Role::Phone, 0, 0, true}, {"business fax", Role::Phone, Type::Work | Type::Fax, 0, true},
    {"business phone", Role::Phone, Type::Work, 0, true}, {"business phone 2", Role::Phone, Type::Work, 0, true},
    {"callback", Role::Phone, 0, 0, true}, {"car phone", Role::Phone, 0, 0, true},
    {"company main phone", Role::Phone, Type::Work, 0, true}, {"home fax", Role::Phone, Type::Home | Type::Fax, 0, true},
    {"home phone", Role::Phone, Type::Home, 0, true}, {"home phone 2", Role::Phone, Type::Home, 0, true},
    {"isdn", Role::Phone, 0, 0, true}, {"mobile phone", Role::Phone, Type::Cell, 0, true},
    {"other fax", Role::Phone, Type::Fax, 0, true}, {"other phone", Role::Phone, 0, 0, true},
    {"pager", Role::Phone, Type::Pager, 0, true}, {"primary phone", Role::Phone, 0, 0, true},
    {"radio phone", Role::Phone, 0, 0, true}, {"tty/tdd phone", Role::Phone, 0, 0, true},
    {"telex", Role::Phone, 0, 0, true},
    {"e-mail address", Role::Email}, {"e-mail 2 address", Role::Email}, {"e-mail 3 address", Role::Email},
    {"web page", Role::Website},
    // Thunderbird
    {"primary email", Role::Email}, {"secondary email", Role::Email},
    {"work phone", Role::Phone, Type::Work, 0, true}, {"fax number", Role::Phone, Type::Fax, 0, true},
    {"pager number", Role::Phone, Type::Pager, 0, true}, {"mobile number", Role::Phone, Type::Cell, 0, true},
    {"home address", Role::Street, Type::Home, HomeSlot}, {"home address 2", Role::Street, Type::Home, HomeSlot},
    {"home zipcode", Role::PostalCode, Type::Home, HomeSlot}, {"home country", Role::Country, Type::Home, HomeSlot},
    {"work address", Role::Street, Type::Work, WorkSlot}, {"work address 2", Role::Street, Type::Work, WorkSlot},
    {"work city", Role::Locality, Type::Work, WorkSlot}, {"work state", Role::Region, Type::Work, WorkSlot},
    {"work zipcode", Role::PostalCode, Type::Work, WorkSlot}, {"work country", Role::Country, Type::Work, WorkSlot},
    {"organization", Role::Organization}, {"web page 1", Role::Website}, {"web page 2", Role::Website},
    {"birth year", Role::BirthYear}, {"birth month", Role::BirthMonth}, {"birth day", Role::BirthDay},
    // Plain lists of people
    {"phone", Role::Phone, 0, 0, true}, {"telephone", Role::Phone, 0, 0, true},
    {"mobile", Role::Phone, Type::Cell, 0, true}, {"fax", Role::Phone, Type::Fax, 0, true},
    {"email", Role::Email}, {"e-mail", Role::Email}, {"email address", Role::Email},
    {"address", Role::FormattedAddress, 0, PlainSlot}, {"street", Role::Street, 0, PlainSlot},
    {"city", Role::Locality, 0, PlainSlot}, {"state", Role::Region, 0, PlainSlot},
    {"postcode", Role::PostalCode, 0, PlainSlot}, {"postal code", Role::PostalCode, 0, PlainSlot},
    {"zip", Role::PostalCode, 0, PlainSlot}, {"country", Role::Country, 0, PlainSlot},
    {"website", Role::Website}, {"url", Role::Website}, {"birthday", Role::Birthday},
    {"notes", Role::Notes}, {"note", Role::Notes},
    // What no card shows
    {"yomi name", Role::Skip}, {"given name yomi", Role::Skip}, {"additional name yomi", Role::Skip},
    {"family name yomi", Role::Skip}, {"phonetic first name", Role::Skip}, {"phonetic middle name", Role::Skip},
    {"phonetic last name", Role::Skip}, {"file as", Role::Skip}, {"initials", Role::Skip}, {"photo", Role::Skip},
    {"group membership", Role::Skip}, {"labels", Role::Skip}, {"priority", Role::Skip}, {"sensitivity", Role::Skip},
    {"private", Role::Skip}, {"internet free busy", Role::Skip}, {"gender", Role::Skip},
    {"e-mail type", Role::Skip}, {"e-mail # type", Role::Skip}, {"e-mail display name", Role::Skip},
    {"e-mail # display name", Role::Skip}, {"organization # - yomi name", Role::Skip},
    {"organization # - type", Role::Skip}, {"website # - type", Role::Skip}, {"website # - label", Role::Skip},
};

// A full name does not count, nor does a prefix or suffix: a plain list with just "Name" or
// "Title" leaves hasNameParts() false.
bool isNamePart(Role role) { return role == Role::Given || role == Role::Family || role == Role::Middle; }

// The slot of a numbered field: phones, e-mail addresses and addresses
// count apart ("Phone 1" is not "E-mail 1").
int numberedSlot(Role role, int number) {
  // A type column must get the same slot as its value column, which is why the two roles share a
  // base: "Phone 1 - Type" and "Phone 1 - Value" both give 2001, "E-mail 1 - Value" gives 3001 and
  // the "Address 1" columns give 4001.
  if (role == Role::Phone || role == Role::PhoneType) return 2000 + number;
  if (role == Role::Email || role == Role::EmailType) return 3000 + number;
  return 4000 + number;
}

// A type as Google writes it ("* Work", "Mobile"); "Other" says nothing.
std::string_view typeWords(std::string_view text) {
  // The marker goes first, so that "* Other" ends up empty just as "Other" does. The empty result
  // is a view of its own and does not point into the text; the caller must not work out an offset
  // from it.
  if (text.starts_with("* ")) text.remove_prefix(2);
  return text == "Other" ? std::string_view() : text;
}

std::string lowerTrimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  std::string lower(text);
  // tolower is undefined for negative values, so each byte passes through unsigned char; bytes
  // above 127 occur in names that are not plain ASCII.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// Whether `name` is the pattern, "#" standing for digits; the number it
// stands for goes into `number`.
bool matches(std::string_view pattern, std::string_view name, int& number) {
  // Walks the name once, with `at` as the place reached. "phone # - value" against "phone 12 -
  // value" matches up to the space, takes "12" as the number and goes on with " - value". A
  // pattern without "#" leaves `number` as it was, and a failed match may already have set it, so
  // the caller starts each try from 0.
  std::size_t at = 0;
  for (const char c : pattern) {
    if (c != '#') {
      if (at >= name.size() || name[at] != c) return false;
      ++at;
      continue;
    }
    const std::size_t start = at;
    while (at < name.size() && std::isdigit(static_cast<unsigned char>(name[at]))) ++at;
    // At least one digit and at most four: "phone  - value" and "phone 12345 - value" are not
    // numbered fields, and stoi cannot overflow.
    if (at == start || at - start > 4) return false;
    number = std::stoi(std::string(name.substr(start, at - start)));
  }
  // Characters left over mean another column: "home phone 2" is not "home phone".
  return at == name.size();
}

// Outlook writes these where a field is empty.
bool isPlaceholder(std::string_view text) { return text == "0/0/00" || text == "00/00/0000"; }

bool isBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

// Google puts several values of one field in one cell.
constexpr std::string_view ValueSeparator = " ::: ";

// The parts are views into `text`, not copies, so that the caller can tell each one's offset from
// its address. "a ::: b" gives "a" and "b"; a text without the separator gives itself as the one
// value.
std::vector<std::string_view> valuesOf(std::string_view text) {
  std::vector<std::string_view> values;
  while (true) {
    const std::size_t at = text.find(ValueSeparator);
    values.push_back(text.substr(0, at));
    if (at == std::string_view::npos) break;
    text.remove_prefix(at + ValueSeparator.size());
  }
  return values;
}

}  // namespace

// Finds the roles from the raw names and only afterwards converts the names, so the lookup does
// not depend on what the conversion makes of them. With Header::Read the names in the table stay
// as they were read.
AddressBookColumns::AddressBookColumns(Table& table, std::string_view input, TextConversion& conversion,
                                       Header header)
    : table_(table), input_(input), conversion_(conversion) {
  for (const Cell& column : table.columns) {
    const std::string name = lowerTrimmed(column.text);
    ColumnRole found;
    for (const KnownColumn& known : KnownColumns) {
      // Set to 0 for every pattern, since 0 is what tells a plain name from a numbered one below.
      int number = 0;
      if (!matches(known.name, name, number)) continue;
      // "Address 2 - City" gets slot 4002 from its number; "business city" keeps WorkSlot from the
      // table.
      found = {known.role, known.types, number != 0 ? numberedSlot(known.role, number) : known.slot, known.ownLabel};
      // Columns with the role Skip count as known as well: they are recognised, though they give
      // the contact nothing.
      ++known_;
      nameParts_ = nameParts_ || isNamePart(known.role);
      break;
    }
    // Unknown names are stored too, with the default role Other, so that roles_[i] stays the role
    // of table.columns[i].
    roles_.push_back(found);
  }
  if (header == Header::Read) return;
  for (Cell& column : table.columns) {
    conversion.convert(column, table.texts, LineBreaks::Refused,
                       [&](std::size_t index) { return table.inputOffset(input, column.offset, index); });
  }
}

// True for a Skip column as well. `column` must be an index into the header; it is not checked.
bool AddressBookColumns::isKnown(std::size_t column) const { return roles_[column].role != Role::Other; }

// The row needs a cell for every header column, since cells are taken by column index. `skipped`
// may be shorter than the header; columns past its end are read. The method is const, yet it adds
// texts to the table's store through the reference it holds.
Contact AddressBookColumns::contactOf(const Row& row, const std::vector<bool>& skipped) const {
  Contact contact;
  contact.offset = row.offset;
  // Converts a fresh cell, so the row's own cell keeps its raw text. `offset` is where this text
  // starts in the input, which for one of several values is not the start of the cell; the
  // callback needs it to map a place in the text back to the input.
  const auto converted = [&](std::string_view text, std::size_t offset, LineBreaks lineBreaks) {
    Cell cell{text, offset};
    conversion_.convert(cell, table_.texts, lineBreaks,
                        [&](std::size_t index) { return table_.inputOffset(input_, offset, index); });
    return cell;
  };
  struct TypedSlot {
    ContactTypes types = 0;
    Cell typeText;
  };
  std::map<int, TypedSlot> typesOfSlot;      // the "Type" columns of Google's numbered fields
  std::map<int, ContactAddress> addresses;  // by slot, in the order of the slots
  std::map<int, Cell> formatted;
  std::array<Cell, 3> birth{};  // year, month, day
  ContactDetail organization{DetailKind::Organization, {"Organization", row.offset}, {}};
  // The types are read in a pass of their own because a type column may stand on either side of
  // its value; the second pass then finds them whatever the order.
  for (std::size_t c = 0; c < roles_.size(); ++c) {
    const ColumnRole& column = roles_[c];
    const Cell& raw = row.cells[c];
    if (c < skipped.size() && skipped[c]) continue;
    if (column.role == Role::PhoneType || column.role == Role::EmailType || column.role == Role::AddressType) {
      const std::string_view words = typeWords(raw.text);
      Cell text;
      // The offset is a difference of pointers and holds only while `words` points into the cell.
      // For an empty cell or "Other" there is nothing to convert, and the slot gets an empty type
      // text. For "* Work" the offset moves on by 2, past the marker.
      if (!words.empty()) {
        text = converted(words, raw.offset + static_cast<std::size_t>(words.data() - raw.text.data()), LineBreaks::Refused);
      }
      typesOfSlot[column.slot] = {typesOfWords(wordsOf(text.text)), text};
    }
  }
  for (std::size_t c = 0; c < roles_.size(); ++c) {
    const ColumnRole& column = roles_[c];
    const Cell& raw = row.cells[c];
    // Blank cells are dropped before the switch, so a blank column neither wipes out a value that
    // an earlier column gave nor starts an address. An address whose type alone is filled in
    // therefore does not appear.
    if ((c < skipped.size() && skipped[c]) || isBlank(raw.text) || isPlaceholder(raw.text)) continue;
    const Cell& header = table_.columns[c];
    const auto value = [&](LineBreaks lineBreaks) { return converted(raw.text, raw.offset, lineBreaks); };
    ContactName& name = contact.name;
    switch (column.role) {
      case Role::FullName: name.full = value(LineBreaks::Refused); break;
      case Role::Prefix: name.prefix = value(LineBreaks::Refused); break;
      case Role::Given: name.given = value(LineBreaks::Refused); break;
      case Role::Middle: name.middle = value(LineBreaks::Refused); break;
      case Role::Family: name.family = value(LineBreaks::Refused); break;
      case Role::Suffix: name.suffix = value(LineBreaks::Refused); break;
      case Role::Phone:
      case Role::Email: {
        // Looking up a slot without a type column creates an entry with types 0 and an empty text,
        // which stands for "no type given".
        const TypedSlot& typed = typesOfSlot[column.slot];
        const ContactTypes types = column.types | typed.types;
        // A column such as "Business Fax" is labelled by its own name even though its types are
        // known. Otherwise the words of the type column serve as the label only when no type was
        // recognised in them, as may happen with a label the user made up; a recognised type needs
        // no label.
        const Cell label = column.ownLabel ? header : types == 0 ? typed.typeText : Cell{};
        for (std::string_view one : valuesOf(raw.text)) {
          // Each value points to its own place in the input: in "111 ::: 222" the second starts 8
          // characters after the first. All values of the cell share the types and the label.
          const std::size_t offset = raw.offset + static_cast<std::size_t>(one.data() - raw.text.data());
          (column.role == Role::Phone ? contact.phones : contact.emails)
              .push_back({types, converted(one, offset, LineBreaks::Refused), label});
        }
        break;
      }
      case Role::Street:
      case Role::Extended:
      case Role::PoBox:
      case Role::Locality:
      case Role::Region:
      case Role::PostalCode:
      case Role::Country: {
        static constexpr std::array<std::pair<Role, AddressPart>, 7> Parts = {{
            {Role::Street, Street}, {Role::Extended, Extended}, {Role::PoBox, PoBox}, {Role::Locality, Locality},
            {Role::Region, Region}, {Role::PostalCode, PostalCode}, {Role::Country, Country}}};
        // The result is used without a check because Parts lists each of the seven roles of these
        // cases. A role added to the cases must be added there too.
        const AddressPart part = std::find_if(Parts.begin(), Parts.end(), [&](const auto& p) {
                                   return p.first == column.role;
                                 })->second;
        ContactAddress& address = addresses[column.slot];
        const TypedSlot& typed = typesOfSlot[column.slot];
        address.types = column.types | typed.types;
        if (address.types == 0) address.label = typed.typeText;
        Cell text = value(LineBreaks::Kept);
        Cell& held = address.parts[part];
        // Columns that name the same part of one slot are joined in column order, with a line
        // break between: "1 High Street" and "Flat 2" become a street of two lines. The joined
        // text is a temporary string, so the table's store has to keep its characters; the offset
        // stays that of the first line.
        if (!held.text.empty()) {  // a second street line ("Business Street 2")
          text = {table_.texts.keep(std::string(held.text) + LineBreak + std::string(text.text)), held.offset};
        }
        held = text;
        break;
      }
      case Role::FormattedAddress: formatted[column.slot] = value(LineBreaks::Kept); break;
      // The organization goes to the front and departments to the back, so the name comes before
      // its departments even when the file has the department column first.
      case Role::Organization: organization.parts.insert(organization.parts.begin(), value(LineBreaks::Kept)); break;
      case Role::Department: organization.parts.push_back(value(LineBreaks::Kept)); break;
      case Role::Title: contact.details.push_back({DetailKind::Title, {"Title", raw.offset}, {value(LineBreaks::Kept)}}); break;
      case Role::Birthday:
        contact.details.push_back({DetailKind::Birthday, {"Birthday", raw.offset}, {value(LineBreaks::Kept)}});
        break;
      case Role::BirthYear: birth[0] = value(LineBreaks::Refused); break;
      case Role::BirthMonth: birth[1] = value(LineBreaks::Refused); break;
      case Role::BirthDay: birth[2] = value(LineBreaks::Refused); break;
      case Role::Website: contact.details.push_back({DetailKind::Website, {"Web", raw.offset}, {value(LineBreaks::Kept)}}); break;
      case Role::Nickname:
        contact.details.push_back({DetailKind::Nickname, {"Nickname", raw.offset}, {value(LineBreaks::Kept)}});
        break;
      case Role::Notes: contact.notes.push_back(value(LineBreaks::Kept)); break;
      case Role::Other: contact.details.push_back({DetailKind::Other, header, {value(LineBreaks::Kept)}}); break;
      case Role::PhoneType:
      case Role::EmailType:
      case Role::AddressType:
      case Role::Skip: break;
    }
  }
  // The formatted text holds the same address as the single columns, so it is used only for a slot
  // where none of those gave a part; it then becomes the street, line breaks included. Its columns
  // have no types in the table, so the type column alone decides the types.
  for (auto& [slot, text] : formatted) {
    if (!addresses.contains(slot)) {
      ContactAddress& address = addresses[slot];
      const TypedSlot& typed = typesOfSlot[slot];
      address.types = typed.types;
      if (address.types == 0) address.label = typed.typeText;
      address.parts[Street] = text;
    }
  }
  // A map runs in key order, so the addresses follow their slots and not the columns of the file.
  for (auto& [slot, address] : addresses) contact.addresses.push_back(address);
  if (!organization.parts.empty()) contact.details.insert(contact.details.begin(), organization);
  // Month and day are both needed, the year is not: 1980, 5 and 3 give "1980-05-03", and without
  // the year "05-03". A year with only one of the others gives no birthday. The date is put
  // together here, so the table's store must keep it, and it takes the offset of the month.
  if (!birth[1].text.empty() && !birth[2].text.empty()) {
    const auto twoDigits = [](std::string_view text) { return (text.size() < 2 ? "0" : "") + std::string(text); };
    std::string date = twoDigits(birth[1].text) + "-" + twoDigits(birth[2].text);
    if (!birth[0].text.empty()) date = std::string(birth[0].text) + "-" + date;
    contact.details.push_back({DetailKind::Birthday, {"Birthday", birth[1].offset}, {{table_.texts.keep(date), birth[1].offset}}});
  }
  return contact;
}

}  // namespace exchange
