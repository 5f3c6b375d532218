/*
 * Checks that each code page 437 byte, control range included, turns into a printable character
 * and its UTF-8 bytes, and that the lookup back finds a byte or reports that there is none.
 */
#include "platform/terminal/cp437.h"
#include "platform/utf8.h"

#include <gtest/gtest.h>

namespace platform::terminal {
namespace {

// C0 controls, DEL and the C1 range: a terminal would act on these instead of drawing them.
bool isControl(char32_t codePoint) {
  return codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0);
}

TEST(TerminalCp437, EveryByteShowsAPrintableGlyph) {
  for (int byte = 0; byte < 256; ++byte) {
    const char32_t glyph = cp437ToUnicode(static_cast<std::uint8_t>(byte));
    EXPECT_FALSE(isControl(glyph)) << "byte " << byte;
    // UTF-16 surrogate halves have no valid UTF-8 form.
    EXPECT_FALSE(glyph >= 0xD800 && glyph < 0xE000) << "byte " << byte;
  }
}

TEST(TerminalCp437, KnownGlyphs) {
  struct Case {
    std::uint8_t byte;
    char32_t glyph;
  };
  for (const Case c : {Case{0x00, U' '}, Case{0x01, U'\u263A'}, Case{0x1B, U'\u2190'},
                       Case{'A', U'A'}, Case{0x7F, U'\u2302'}, Case{0x82, U'\u00E9'},
                       Case{0x9E, U'\u20A7'}, Case{0xB3, U'\u2502'}, Case{0xC9, U'\u2554'},
                       Case{0xE1, U'\u00DF'}, Case{0xFF, U'\u00A0'}}) {
    EXPECT_EQ(cp437ToUnicode(c.byte), c.glyph) << "byte " << int(c.byte);
  }
}

TEST(TerminalCp437, GlyphsRoundTrip) {
  // Starts at 1 because byte 0 shows as a space, and a space cannot lead back to both 0x00 and
  // 0x20.
  for (int byte = 1; byte < 256; ++byte) {
    const auto back = unicodeToCp437(cp437ToUnicode(static_cast<std::uint8_t>(byte)));
    ASSERT_TRUE(back.has_value()) << "byte " << byte;
    EXPECT_EQ(*back, byte);
  }
}

TEST(TerminalCp437, ControlsAndMissingCharactersHaveNoByte) {
  // Byte 0x1B shows U+2190, but U+001B itself finds nothing: a control character is not taken for
  // the glyph of its byte.
  for (char32_t codePoint : {U'\0', U'\x1b', U'\x7f', U'\u0085', U'\u20AC', U'\u4E2D'}) {
    EXPECT_FALSE(unicodeToCp437(codePoint).has_value()) << "U+" << std::hex << unsigned(codePoint);
  }
}

TEST(TerminalCp437, GlyphBytesAreUtf8) {
  EXPECT_EQ(cp437Glyph(0x00), " ");
  EXPECT_EQ(cp437Glyph('x'), "x");
  EXPECT_EQ(cp437Glyph(0x82), "\xC3\xA9");
  EXPECT_EQ(cp437Glyph(0xC4), "\xE2\x94\x80");
  // The page's glyphs take three bytes at most, so the four-byte form is tried on the encoder
  // directly.
  std::string fourBytes;
  platform::appendUtf8(fourBytes, U'\U0001F600');
  EXPECT_EQ(fourBytes, "\xF0\x9F\x98\x80");
}

}  // namespace
}  // namespace platform::terminal
