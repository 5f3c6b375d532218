// The vCard reader over what phones, address books and CardDAV servers
// write: folding, quoted-printable and character sets in 2.1, escapes,
// parameters of every form, groups, binary values; and the places of
// its faults.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/table.h"
#include "exchange/vcard_reader.h"

namespace {

using exchange::InputError;
using exchange::readVCards;
using exchange::VCard;
using exchange::VCardProperty;

// Reduces a structured value to its texts, so that one expectation covers the number of parts,
// their order and the empty ones; the offsets are left to the test of places.
std::vector<std::string> componentTexts(const VCardProperty& property) {
  std::vector<std::string> texts;
  for (const auto& component : property.components) texts.push_back(component.text);
  return texts;
}

// The reference leads to what card.first found, so callers keep the card in a local variable for
// as long as they use the property.
const VCardProperty& only(const VCard& card, std::string_view name) {
  const VCardProperty* property = card.first(name);
  EXPECT_NE(property, nullptr) << name;
  return *property;
}

TEST(VCardReader, Version21FromAPhone) {
  // N holds UTF-8 spelled in quoted-printable while FN holds raw ISO-8859-1 bytes, so each value
  // has to be decoded by its own CHARSET. The second PHOTO line has no leading blank: only its
  // BASE64 encoding makes it a continuation.
  const std::string input =
      "BEGIN:VCARD\r\n"
      "VERSION:2.1\r\n"
      "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=C5=81ukasiewicz;Jan;;;\r\n"
      "FN;CHARSET=ISO-8859-1:Jos\xE9 M\xFCller\r\n"
      "TEL;WORK;VOICE:+48 12 345 67 89\r\n"
      "NOTE;ENCODING=QUOTED-PRINTABLE:First line=0D=0ASecond =\r\n"
      "line, long=\r\n"
      " and more\r\n"
      "PHOTO;ENCODING=BASE64;TYPE=JPEG:/9j/4AAQSkZJRgABAQ\r\n"
      "AAAQABAAD/2wBDAAMCAgICAgMCAgIDAwMDBAYEBAQEBAgGBgUGCQgKCgkICQkKDA8MCgsOCwkJDRENDg8Q\r\n"
      "\r\n"
      "EMAIL;INTERNET:jan@example.pl\r\n"
      "END:VCARD\r\n";
  const std::vector<VCard> cards = readVCards(input);
  ASSERT_EQ(cards.size(), 1u);
  const VCard& card = cards[0];
  EXPECT_EQ(card.version, "2.1");
  // The separators count even with nothing after them: "Jan;;;" ends in three empty parts, which
  // makes five in all.
  EXPECT_EQ(componentTexts(only(card, "N")), (std::vector<std::string>{"Łukasiewicz", "Jan", "", "", ""}));
  EXPECT_EQ(only(card, "FN").value, "José Müller");
  const VCardProperty& tel = only(card, "TEL");
  // Version 2.1 writes types as bare parameters, without TYPE=. Asking for "work" where the input
  // has WORK checks that case is ignored.
  EXPECT_TRUE(tel.hasType("work"));
  EXPECT_TRUE(tel.hasType("VOICE"));
  EXPECT_EQ(tel.value, "+48 12 345 67 89");
  const VCardProperty& note = only(card, "NOTE");
  // =0D=0A becomes a single \n, and an equals sign at a line's end joins the next line to it. The
  // blank before "and more" is text here, not a fold mark, so it stays in the value.
  EXPECT_EQ(note.value, "First line\nSecond line, long and more");
  // The original keeps the encoded text with its inner line breaks, but not the break that ends
  // the property.
  EXPECT_EQ(note.original, "NOTE;ENCODING=QUOTED-PRINTABLE:First line=0D=0ASecond =\r\nline, long=\r\n and more");
  const VCardProperty& photo = only(card, "PHOTO");
  EXPECT_TRUE(photo.binary);
  // A binary property has an empty value; its data is still found in the original.
  EXPECT_EQ(photo.value, "");
  EXPECT_EQ(photo.parameter("ENCODING")->values, std::vector<std::string>{"BASE64"});
  // The original ends with the last data line: the empty line that closes the base64 text is not
  // part of it.
  EXPECT_TRUE(photo.original.ends_with("\r\nAAAQABAAD/2wBDAAMCAgICAgMCAgIDAwMDBAYEBAQEBAgGBgUGCQgKCgkICQkKDA8MCgsOCwkJDRENDg8Q"));
  EXPECT_EQ(only(card, "EMAIL").value, "jan@example.pl");
  // N, FN, TEL, NOTE, PHOTO and EMAIL: the BEGIN, VERSION and END lines are not counted as
  // properties.
  EXPECT_EQ(card.properties.size(), 6u);
}

TEST(VCardReader, Version30And40WithFoldsEscapesAndGroups) {
  // The first card has bare line feeds and a lower-case BEGIN, the second CRLF; the folds begin
  // with a blank in one place and a tab in others.
  const std::string input =
      "begin:vcard\n"
      "VERSION:3.0\n"
      "item1.TEL;type=CELL;type=pref:+1 555 0100\n"
      "item1.X-ABLabel:_$!<Mobile>!$_\n"
      "ADR;TYPE=\"home,postal\":;;Flat 3\\, 22 Albion Street\\nLeeds;Leeds;;LS1 6AG;United Ki\n"
      " ngdom\n"
      "NOTE:a\\;b\\\\c\\,d\\Ne\n"
      "PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQ\n"
      "\tSkZJRg==\n"
      "END:VCARD\n"
      "BEGIN:VCARD\r\n"
      "VERSION:4.0\r\n"
      "UID:urn:uuid:4fbe8971-0bc3-424c-9c26-36c3e1eff6b1\r\n"
      "FN;LANGUAGE=de;PARAM=\"a;b:c\":Ren\xC3\xA9 \r\n"
      "\tDupont\r\n"
      "PHOTO:data:image/png;base64,iVBORw0KGgo=\r\n"
      "X-UNKNOWN;X-P=^'q^'^n:kept\r\n"
      "END:VCARD\r\n";
  const std::vector<VCard> cards = readVCards(input);
  ASSERT_EQ(cards.size(), 2u);
  const VCardProperty& tel = only(cards[0], "TEL");
  EXPECT_EQ(tel.group, "item1");
  EXPECT_TRUE(tel.hasType("cell"));
  EXPECT_EQ(only(cards[0], "X-ABLABEL").group, "item1");
  const VCardProperty& adr = only(cards[0], "ADR");
  // The one quoted value "home,postal" has to count as two types.
  EXPECT_TRUE(adr.hasType("home"));
  EXPECT_TRUE(adr.hasType("postal"));
  // The escaped comma does not split the street, and the fold's blank is dropped, so "United Ki"
  // and "ngdom" join without a gap.
  EXPECT_EQ(componentTexts(adr), (std::vector<std::string>{"", "", "Flat 3, 22 Albion Street\nLeeds", "Leeds", "",
                                                           "LS1 6AG", "United Kingdom"}));
  // Folds are already undone in this original, while the escapes stay as written. Compare the
  // quoted-printable NOTE of the 2.1 card, whose original keeps its line breaks.
  EXPECT_EQ(adr.original,
            "ADR;TYPE=\"home,postal\":;;Flat 3\\, 22 Albion Street\\nLeeds;Leeds;;LS1 6AG;United Kingdom");
  // The upper-case \N is a line break just as \n is, and a doubled backslash yields one.
  EXPECT_EQ(only(cards[0], "NOTE").value, "a;b\\c,d\ne");
  EXPECT_TRUE(only(cards[0], "PHOTO").binary);
  EXPECT_EQ(cards[1].version, "4.0");
  EXPECT_EQ(only(cards[1], "UID").value, "urn:uuid:4fbe8971-0bc3-424c-9c26-36c3e1eff6b1");
  const VCardProperty& fn = only(cards[1], "FN");
  // The space before the fold belongs to the text and the tab after it does not, so exactly one
  // space remains.
  EXPECT_EQ(fn.value, "René Dupont");
  // Inside quotes a semicolon does not end the parameter, nor a colon the parameter list; the
  // quotes themselves are removed.
  EXPECT_EQ(fn.parameter("PARAM")->values, std::vector<std::string>{"a;b:c"});
  // No ENCODING parameter here: the data: URI alone marks the value as binary.
  EXPECT_TRUE(only(cards[1], "PHOTO").binary);
  // Caret escapes in parameter values: ^' stands for a double quote and ^n for a line break.
  EXPECT_EQ(only(cards[1], "X-UNKNOWN").parameter("X-P")->values, std::vector<std::string>{"\"q\"\n"});
}

// Each part of a structured value and each decoded character points back
// at its place in the input, through folds, escapes and quoted-printable.
TEST(VCardReader, PlacesInTheInput) {
  const std::string input =
      "BEGIN:VCARD\r\nVERSION:3.0\r\n"
      "ADR:;;12\\, Long Ro\r\n ad;T\xC3\xB3w\r\n"
      "NOTE;ENCODING=QUOTED-PRINTABLE:ab=3Dc=\r\nd\xC5\x82\r\n"
      "END:VCARD\r\n";
  // The card is copied out of the temporary vector, so the references taken from it below stay
  // valid.
  const VCard card = readVCards(input)[0];
  const VCardProperty& adr = only(card, "ADR");
  EXPECT_EQ(adr.components[2].text, "12, Long Road");
  EXPECT_EQ(adr.components[2].offset, input.find("12"));
  // "12, Long Ro" is 11 characters, so position 11 is the "a" of "ad". In the input it lies 15
  // bytes on: 12 with the backslash, then 3 for the fold.
  EXPECT_EQ(exchange::vcardInputOffset(input, card, adr, adr.components[2].offset, 11), input.find("ad;"));
  EXPECT_EQ(adr.components[3].offset, input.find("T\xC3\xB3w"));
  const VCardProperty& note = only(card, "NOTE");
  EXPECT_EQ(note.value, "ab=cd\xC5\x82");
  // Position 5 follows "ab=cd". The input spends 10 bytes on those five characters, as =3D takes
  // three and the soft line break three more.
  EXPECT_EQ(exchange::vcardInputOffset(input, card, note, note.valueOffset, 5), input.find("\xC5\x82"));
}

struct Fault {
  const char* input;
  const char* message;
  const char* at;  // the text the fault's offset points at
};

TEST(VCardReader, FaultsAndWhereTheyAre) {
  // The third text is looked up by its first occurrence, so an entry whose fault lies at a
  // repeated word needs a longer one: "BEGIN:VCARD\nEND" picks the second BEGIN, at offset 17, not
  // the first at 0.
  const Fault faults[] = {
      {"", "the file holds no vCard (BEGIN:VCARD ... END:VCARD)", ""},
      {"BEGIN:VCARD\nFN:A\n", "the vCard has no END:VCARD", "BEGIN"},
      {"BEGIN:VCARD\nFN:A\nBEGIN:VCARD\nEND:VCARD\n", "BEGIN:VCARD inside a vCard: the one before has no END:VCARD",
       "BEGIN:VCARD\nEND"},
      {"END:VCARD\n", "END:VCARD without BEGIN:VCARD", "END"},
      {"FN:A\n", "\"FN\" outside a vCard (BEGIN:VCARD ... END:VCARD)", "FN"},
      {"BEGIN:VCALENDAR\n", "BEGIN:VCALENDAR is not a vCard", "BEGIN"},
      {"BEGIN:VCARD\nVERSION:5.0\nEND:VCARD\n", "vCard version \"5.0\" is not read (2.1, 3.0 and 4.0 are)", "5.0"},
      {"BEGIN:VCARD\nFN A\nEND:VCARD\n", "a vCard line is NAME:VALUE, and this one has no colon", "FN A"},
      {"BEGIN:VCARD\nFN;X=\"a:b\nEND:VCARD\n", "a quoted parameter value is not closed", "FN;"},
      {"BEGIN:VCARD\nF N:x\nEND:VCARD\n", "a vCard property name is letters, digits and hyphens, after a group and a dot",
       "F N"},
      {"BEGIN:VCARD\nFN;CHARSET=X-NONE-SUCH:x\nEND:VCARD\n", "unknown character set \"X-NONE-SUCH\"", "FN;"},
      {"BEGIN:VCARD\nFN;CHARSET=SHIFT_JIS:\x81\nEND:VCARD\n", "the value is not text in its character set SHIFT_JIS",
       "\x81"},
  };
  for (const Fault& fault : faults) {
    const std::string input = fault.input;
    try {
      readVCards(input);
      // Reaching this line means that nothing was thrown. ADD_FAILURE does not leave the test, so
      // the remaining faults are still tried.
      ADD_FAILURE() << "read: " << input;
    } catch (const InputError& error) {
      EXPECT_EQ(error.message, fault.message) << input;
      EXPECT_EQ(error.offset, *fault.at ? input.find(fault.at) : 0) << input;
    }
  }
}

}  // namespace
