// The columns of the CSV files that address books export (Google Contacts
// in its older and its newer shape, Outlook, Thunderbird) and the usual
// names of a plain list of people, each with what it holds, so that a row
// can be read as a contact (contact.h). Any other column is a detail named
// by its column; one that holds what no card shows (photos, phonetic
// names, groups, Outlook's "Normal" and "0/0/00") is passed over.
#pragma once

#include <string_view>
#include <vector>

#include "exchange/contact.h"
#include "exchange/table.h"
#include "exchange/text_conversion.h"

namespace exchange {

class AddressBookColumns {
 public:
  // Reads the header. Header::Converted makes the column names card
  // text at once, as the contacts need them to label details.
  enum class Header { Read, Converted };
  AddressBookColumns(Table& table, std::string_view input, TextConversion& conversion, Header header);

  // Whether the header has a column for a part of a name ("Given Name",
  // "Last Name"), as every address book's export has.
  bool hasNameParts() const { return nameParts_; }
  // How many of the columns have a meaning here.
  std::size_t knownColumns() const { return known_; }
  // Whether the column has a meaning here.
  bool isKnown(std::size_t column) const;

  // The row as a contact, its texts made card text; columns that `skipped`
  // marks are left out.
  Contact contactOf(const Row& row, const std::vector<bool>& skipped) const;

  enum class Role {
    FullName, Prefix, Given, Middle, Family, Suffix,
    Phone, PhoneType, Email, EmailType,
    Street, Extended, PoBox, Locality, Region, PostalCode, Country, FormattedAddress, AddressType,
    Organization, Department, Title, Birthday, BirthYear, BirthMonth, BirthDay, Website, Nickname, Notes,
    Skip, Other,
  };

 private:
  struct ColumnRole {
    Role role = Role::Other;
    ContactTypes types = 0;
    int slot = 0;              // the columns of one phone, address, ... share a slot
    bool ownLabel = false;     // the column's name is its value's label ("Business Phone")
  };

  Table& table_;
  std::string_view input_;
  TextConversion& conversion_;
  std::vector<ColumnRole> roles_;
  bool nameParts_ = false;
  std::size_t known_ = 0;
};

}  // namespace exchange
