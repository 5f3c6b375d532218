// vCard 2.1, 3.0 and 4.0 (RFC 6350, RFC 2426 and the 2.1 text) read as
// phones, desktop address books and CardDAV servers write them: lines
// folded with a blank or a tab after the line end (CR LF or LF alone);
// QUOTED-PRINTABLE values with soft line breaks and CHARSET= in 2.1;
// backslash escapes (\n \, \; \\) in 3.0 and 4.0; parameters with names
// and without them (2.1 "TEL;WORK;VOICE:"), quoted parameter values and
// TYPE lists; groups ("item1.TEL"). Binary values (base64 photos, data:
// URIs) are kept as they stand, not decoded.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace exchange {

struct VCardParameter {
  std::string name;                 // upper case: "TYPE", "ENCODING", "CHARSET", "PREF", ...
  std::vector<std::string> values;  // unquoted; TYPE values split at commas
};

// One part of a structured value (N, ADR, ORG, GENDER), decoded. A list
// inside a part keeps its commas ("Antoine,Marie").
struct VCardComponent {
  std::string text;
  std::size_t offset = 0;  // where the part starts in the input
};

struct VCardProperty {
  std::string group;  // "item1" of "item1.TEL"; empty when none
  std::string name;   // upper case: "TEL", "X-ABLABEL"
  // In their order. A 2.1 parameter without a name is a TYPE, or the
  // ENCODING for QUOTED-PRINTABLE, BASE64, 8BIT and 7BIT.
  std::vector<VCardParameter> parameters;
  // The value decoded to UTF-8 text: escapes resolved, quoted-printable
  // and other character sets decoded, line breaks as LF. A structured
  // value is also split into `components` (and here joined by ";"). Empty
  // for a binary value.
  std::string value;
  std::vector<VCardComponent> components;
  bool binary = false;
  std::size_t offset = 0;       // the property's first byte in the input
  std::size_t valueOffset = 0;  // its value's first byte
  // The content line as it stands in the input, unfolded (a quoted-
  // printable soft line break and a 2.1 base64 block keep their line ends,
  // as CR LF): a writer can put it back as it was.
  std::string original;

  // The first parameter of that (upper-case) name, or none.
  const VCardParameter* parameter(std::string_view parameterName) const;
  // Whether a TYPE value is `type`, without regard to case.
  bool hasType(std::string_view type) const;
};

struct VCard {
  std::string version;      // "2.1", "3.0" or "4.0"; "3.0" when the card names none
  std::size_t offset = 0;   // its BEGIN:VCARD
  // Every property but BEGIN, END and VERSION, in order.
  std::vector<VCardProperty> properties;

  // The first property of that (upper-case) name, or none.
  const VCardProperty* first(std::string_view propertyName) const;
};

// The vCards of `input`, in order. Throws InputError (table.h) at a line
// that is not NAME:VALUE, a property outside BEGIN:VCARD ... END:VCARD,
// a BEGIN inside a card or an END without one, a card never ended, a
// version other than 2.1, 3.0 and 4.0, an unknown CHARSET or a value not
// in its CHARSET, and an input without a vCard.
std::vector<VCard> readVCards(std::string_view input);

// Where in the input the byte `index` of a decoded text lies, when the
// text starts at `start` (a property's valueOffset or a component's
// offset): folds, escapes and quoted-printable are counted back. A value
// in another character set than UTF-8 gives `start`.
std::size_t vcardInputOffset(std::string_view input, const VCard& card, const VCardProperty& property,
                             std::size_t start, std::size_t index);

}  // namespace exchange
