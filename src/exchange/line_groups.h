// A card's lines as the parts of a contact, the way vCard export writes
// them and import reads them back: the first line is the name; every other
// line belongs to the group of its label (columns.h), and the label says
// what the group holds. One that says phone, tel, mobile, cell or fax holds
// phone numbers, a line each; e-mail or mail e-mail addresses; address an
// address, a row a line; home and work (business, bus, office), fax and
// mobile or cell are their types. Any other group holds text of its own
// ("Notes", "Birthday"), which a vCard holds as a NOTE "Label: text".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "exchange/columns.h"

namespace exchange {

enum class LineMeaning { Phone, Email, Address, Text };

// The types of a phone, an e-mail address or an address, as flags.
using ContactTypes = unsigned;
namespace ContactType {
constexpr ContactTypes Home = 1;
constexpr ContactTypes Work = 2;
constexpr ContactTypes Fax = 4;
constexpr ContactTypes Cell = 8;
constexpr ContactTypes Pager = 16;  // read from vCards and exports; no label gives it
}  // namespace ContactType

struct LineGroup {
  int first;  // lines first..last
  int last;
  LineMeaning meaning;
  ContactTypes types;
  std::string name;                // the column name of the line that heads the group (UTF-8)
  std::vector<std::string> words;  // its label's words, in lower case ("e-mail" is "email")
};

// The groups of the lines after the first, in order.
std::vector<LineGroup> lineGroups(const std::vector<Column>& columns);

// The types of a label or a type word list ("Work Fax", "cell"), by the
// same words.
ContactTypes typesOfWords(const std::vector<std::string>& words);
std::vector<std::string> wordsOf(std::string_view text);

// ";TYPE=home,work,fax,cell" for the types a label gives (pager has none),
// or empty.
std::string typeParameter(ContactTypes types);

}  // namespace exchange
