// Typed text the cards cannot hold: the decoder gives such a character as
// the untypable key (its own test has the nearest forms), and the program
// says so on the prompt row instead of dropping it unseen.
#include <gtest/gtest.h>

#include <string>

#include "platform/typed_text.h"
#include "support/card_files.h"
#include "support/scenario.h"
#include "support/screen_text.h"

namespace {

using support::Scenario;

constexpr int PromptRow = 0;

TEST(TypedText, AnUntypableCharacterIsToldNotTyped) {
  for (const char* keys : {"E{Down}X{0xFFFF}", "{0xFFFF}"}) {
    SCOPED_TRACE(keys);
    Scenario s;
    s.writeFile("CARDS.EDK", support::cardFileBytes(support::defaultDesign(), support::numberedCards(2)));
    platform::typedText.lastUntypable = U'\U0001F600';
    s.run({"cards"}, keys);
    EXPECT_EQ(s.text(10, PromptRow, 66),
              support::padded("U+1F600 cannot be typed: the cards have no character like it.", 66));
    if (std::string(keys).starts_with("E")) {
      EXPECT_EQ(s.text(25, 5, 2), "X ") << "nothing typed for it";
    }
  }
}

TEST(TypedText, TheNextKeyClearsTheNoticeAndActs) {
  Scenario s;
  s.writeFile("CARDS.EDK", support::cardFileBytes(support::defaultDesign(), support::numberedCards(2)));
  s.run({"cards"}, "E{Down}X{0xFFFF}Y");
  EXPECT_EQ(s.text(10, PromptRow, 66), std::string(66, ' '));
  EXPECT_EQ(s.text(25, 5, 2), "XY");
}

}  // namespace
