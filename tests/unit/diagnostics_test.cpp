/*
 * Checks that app::visibleText passes printable text and well-formed UTF-8 through and writes
 * control characters and broken UTF-8 as \x escapes, byte by byte.
 */
#include "app/diagnostics.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Diagnostics, ControlCharactersAndBrokenUtf8AreShownEscaped) {
  struct Case {
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"C:\\PHONE.EDK", "C:\\PHONE.EDK"},
      {"Łukasz café", "Łukasz café"},
      {"x\x1b]0;PWN\x07.EDK", "x\\x1b]0;PWN\\x07.EDK"},
      {"a\r\nb\tc", "a\\x0d\\x0ab\\x09c"},
      {"del\x7f", "del\\x7f"},
      {"c1 \xc2\x9b", "c1 \\xc2\\x9b"},
      {"bad \xe9 \xc0\xaf \xed\xa0\x80", "bad \\xe9 \\xc0\\xaf \\xed\\xa0\\x80"},
      {"cut \xe2\x82", "cut \\xe2\\x82"},
      {"nul", "nul"},
      {"\\x1b stays apart", "\\\\x1b stays apart"},
  };
  for (const Case& c : cases) EXPECT_EQ(app::visibleText(c.text), c.shown) << c.shown;
  // The length is given because a NUL would otherwise end the literal after "a".
  EXPECT_EQ(app::visibleText(std::string("a\0b", 3)), "a\\x00b");
}

}  // namespace
