// A person or a company as an address book holds them, read from a vCard
// (vcard_contacts.h) or from a row of an address book's CSV export
// (address_book_columns.h), before its parts go onto the lines of a card
// (contact_placement.h). Every text is a cell of the input, already in
// card text (code page 437); where a text may run over several lines they
// are parted by LineBreak.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "exchange/line_groups.h"
#include "exchange/table.h"

namespace exchange {

struct ContactName {
  Cell full;  // as the address book shows it ("Dr. Amelia Hartwell")
  Cell prefix, given, middle, family, suffix;
};

struct ContactNumber {  // a phone number or an e-mail address
  ContactTypes types = 0;
  Cell value;
  Cell label;  // the address book's own label for it, if any ("Assistant")
};

// The parts of an address in the order of a vCard's ADR.
enum AddressPart { PoBox, Extended, Street, Locality, Region, PostalCode, Country, AddressParts };

struct ContactAddress {
  ContactTypes types = 0;
  std::array<Cell, AddressParts> parts{};
  Cell label;
};

// What an address book says besides: the organisation, a title, a
// birthday, a web address, a nickname, any other field.
enum class DetailKind { Organization, Title, Birthday, Website, Nickname, Other };

struct ContactDetail {
  DetailKind kind = DetailKind::Other;
  Cell label;               // "Organization", or the field's own name
  std::vector<Cell> parts;  // joined by ", " ("Company, Department")
};

struct Contact {
  std::size_t offset = 0;  // where it starts in the input
  ContactName name;
  std::vector<ContactNumber> phones;
  std::vector<ContactNumber> emails;
  std::vector<ContactAddress> addresses;
  std::vector<ContactDetail> details;
  // Free text; one that starts "Label: " where Label names a group of the
  // card's lines goes to that group ("Notes: ...", as export writes them).
  std::vector<Cell> notes;
};

}  // namespace exchange
