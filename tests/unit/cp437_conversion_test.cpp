// Unicode text into code page 437: NFC, the code page's own characters,
// nearest forms for the others, and where a character is refused.
#include <gtest/gtest.h>

#include <string>

#include "platform/cp437_conversion.h"

namespace {

using platform::Cp437Fault;
using platform::LackedCharacters;
using platform::toCp437;

struct Nearest {
  const char* utf8;
  const char* cp437;
};

TEST(Cp437Conversion, NearestForms) {
  const Nearest cases[] = {
      {"plain ASCII", "plain ASCII"},
      {"M\xC3\xBCller caf\xC3\xA9", "M\x81ller caf\x82"},             // the code page has them
      {"cafe\xCC\x81", "caf\x82"},                                     // e and a combining acute: é
      {"\xC5\x81\xC3\xB3\x64\xC5\xBA", "L\xA2" "dz"},                   // Łódź: ó stays
      {"Erd\xC5\x91s", "Erd\x94s"},                                    // ő to ö
      {"D\xC5\x99\x65vo \xC3\xB8l", "Drevo ol"},                       // ř, ø
      {"\xE2\x80\x99 \xE2\x80\x93 \xE2\x80\x9Cq\xE2\x80\x9D", "' - \"q\""},
      {"5 \xE2\x82\xAC, \xE2\x84\xA2", "5 EUR, TM"},
      {"\xC7\x98", "\x81"},                                            // ǘ to ü
      {"\xD0\x9F\xD0\xB5\xD1\x82\xD1\x80\xD0\xBE\xD0\xB2\xD0\xB0", "Petrova"},
      {"\xCE\x98\xCE\xB5\xCF\x83\xCF\x83\xCE\xB1\xCE\xBB\xCE\xBF\xCE\xBD\xCE\xAF\xCE\xBA\xCE\xB7", "Thessalon\xA1ke"},
      {"\xE5\x8C\x97\xE4\xBA\xAC", "bei jing"},
      {"\xCE\xA9 \xCF\x80", "\xEA \xE3"},                              // Greek letters alone as the code page has them
  };
  for (const Nearest& c : cases) {
    std::string out;
    const auto result = toCp437(c.utf8, LackedCharacters::NearestForm, out);
    EXPECT_FALSE(result.fault) << c.utf8;
    EXPECT_EQ(out, c.cp437) << c.utf8;
  }
}

struct Refused {
  const char* utf8;
  LackedCharacters lacked;
  Cp437Fault::Kind kind;
  std::size_t at;
  char32_t character;
};

TEST(Cp437Conversion, RefusedAndWhere) {
  using Kind = Cp437Fault::Kind;
  const Refused cases[] = {
      {"Jos\xE9", LackedCharacters::Refuse, Kind::InvalidUtf8, 3, 0},
      {"ab\xC5\x81x", LackedCharacters::Refuse, Kind::NotInCodePage, 2, U'\u0141'},
      {"ab\xC5\x81x\xFF", LackedCharacters::NearestForm, Kind::InvalidUtf8, 5, 0},
      {"a\tb", LackedCharacters::NearestForm, Kind::ControlCharacter, 1, U'\t'},
      {"hi \xF0\x9F\x98\x80", LackedCharacters::NearestForm, Kind::NoNearestForm, 3, U'\U0001F600'},
  };
  for (const Refused& c : cases) {
    std::string out;
    const auto result = toCp437(c.utf8, c.lacked, out);
    ASSERT_TRUE(result.fault) << c.utf8;
    EXPECT_EQ(result.fault->kind, c.kind) << c.utf8;
    EXPECT_EQ(result.fault->at, c.at) << c.utf8;
    EXPECT_EQ(result.fault->character, c.character) << c.utf8;
  }
}

}  // namespace
