// A contact's parts on the lines of a card, by what the card's labels say
// its lines hold (line_groups.h), as vCard export maps them: the name to
// the first line; phones, e-mail addresses and addresses to the groups of
// their kind and types (an exact match of the types first, then a group
// without types); an address's parts joined onto the rows of its group
// ("Bristol, Avon BS8 1QU" from the town, the region and the postcode);
// a detail or a NOTE "Label: text" to the group of that label. Whatever
// finds no place of its own goes into the notes, the last group of text,
// as "Label: value" lines, wrapped at the card's width, while there is
// room; what does not fit is left out, and noted.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "exchange/columns.h"
#include "exchange/contact.h"
#include "exchange/line_groups.h"
#include "exchange/table.h"
#include "exchange/text_conversion.h"

namespace exchange {

class ContactPlacement {
 public:
  // Whether what finds no place of its own goes into the notes (an
  // import), or is left out, as a sync leaves it to the vCard it came from.
  enum class Overflow { IntoNotes, LeftOut };

  // The lines of the card file's cards, each `width` characters wide; new
  // texts go into `store`.
  ContactPlacement(const std::vector<Column>& columns, int width, TextStore& store,
                   Overflow overflow = Overflow::IntoNotes);

  // Places the contact on `lines` (one cell per card line). Lines that
  // `taken` marks keep what they hold. Parts left out are added to
  // `leftOut`.
  void place(const Contact& contact, std::vector<Cell>& lines, std::vector<bool> taken, ValueNotes& leftOut) const;

  struct Group {
    LineGroup lines;
    std::string key;  // columnKey of its name
  };

 private:
  const Group* groupNamed(std::string_view cardText) const;

  std::vector<Group> groups_;
  const Group* notes_ = nullptr;
  int width_;
  Overflow overflow_;
  TextStore& store_;

  friend class CardFiller;
};

}  // namespace exchange
