// Opening card files from the command line, paging through them and tags.
#include <gtest/gtest.h>

#include "support/card_files.h"
#include "support/scenario.h"
#include "support/screen_text.h"

namespace {

using support::CardLines;
using support::cardFileBytes;
using support::defaultDesign;
using support::numberedCards;
using support::padded;
using support::Scenario;
using support::shownCardNumber;
using support::shownFirstLine;

TEST(CardFileScenario, OpeningShowsTheFormTheFirstCardAndTheStatusLine) {
  Scenario s;
  // The file name is in lower case on the host, yet it is found and shown in capitals as a DOS
  // name.
  s.writeFile("phone.edk", cardFileBytes(defaultDesign(), {{"Ann Baker", "1 High St"}, {"Bob Cole"}}));
  s.run({"phone"}, "");
  EXPECT_EQ(shownFirstLine(s), padded("Ann Baker", 50));
  EXPECT_EQ(s.text(25, 5, 50), padded("1 High St", 50));
  EXPECT_TRUE(s.attributesAre(25, 3, 50, 0x0E));
  // The file part fills 40 columns from 10, which puts the card label at 50 and the type at 63.
  EXPECT_EQ(s.text(10, 23, 66), padded("File: C:\\PHONE.EDK", 40) + "Card: 1      Type: Name   ");
  EXPECT_TRUE(s.attributesAre(10, 23, 66, 0x0A));
  EXPECT_EQ(s.text(10, 24, 66), " F1=help E=edit S=search PgDn=next card PgUp=previous card Q=quit ");
  EXPECT_EQ(s.text(11, 3, 13), "     Name    ");
  EXPECT_TRUE(s.attributesAre(11, 3, 13, 0x1F));
  EXPECT_EQ(s.attribute(24, 3), 0x0F);  // separator: frame foreground on text background
  EXPECT_EQ(s.attribute(10, 2), 0x4F);
  // The screen's rows are 0 to 24, so a cursor on row 25 is out of sight.
  EXPECT_EQ(s.cursorRow(), 25);
}

TEST(CardFileScenario, PagingWrapsAroundAtBothEnds) {
  struct Case {
    const char* keys;
    const char* card;
  };
  // Each script starts on card 1. Three times PgDn in a file of three goes to 2, 3 and back to 1.
  const Case cases[] = {
      {"{PgDn}", "Card 2"},         {"{PgUp}", "Card 3"},   {"{End}", "Card 3"},
      {"{End}{PgDn}", "Card 1"},    {"{End}{Home}", "Card 1"}, {"{PgDn}{PgDn}{PgDn}", "Card 1"},
  };
  for (const Case& c : cases) {
    Scenario s;
    s.writeFile("CARDS.EDK", cardFileBytes(defaultDesign(), numberedCards(3)));
    s.run({"cards"}, c.keys);
    EXPECT_EQ(s.text(25, 3, 6), c.card) << c.keys;
    // The number is what follows "Card " in the text, padded to the seven columns of its field.
    EXPECT_EQ(shownCardNumber(s), padded(std::string(c.card).substr(5), 7)) << c.keys;
  }
}

TEST(CardFileScenario, OneCardFileShowsTheSameCardEitherWay) {
  Scenario s;
  s.writeFile("ONE.EDK", cardFileBytes(defaultDesign(), numberedCards(1)));
  // With one card, both paging directions wrap round to the card itself.
  s.run({"one"}, "{PgDn}{PgUp}{End}");
  EXPECT_EQ(s.text(25, 3, 6), "Card 1");
  EXPECT_EQ(s.text(50, 23, 13), "Card: 1      ");
}

TEST(CardFileScenario, FileWithoutCardsShowsAnEmptyFormAndReadsNothing) {
  Scenario s;
  s.writeFile("EMPTY.EDK", cardFileBytes(defaultDesign(), {}));
  // Each paging key and F9 gets a turn with no card to act on, and none may read a record or set a
  // tag.
  s.run({"empty"}, "{PgDn}{End}{PgUp}{Home}{F9}");
  EXPECT_EQ(shownFirstLine(s), std::string(50, ' '));
  EXPECT_EQ(s.text(50, 23, 13), "Card: 1      ");
  EXPECT_EQ(s.text(3, 2, 6), "      ");  // no card, so no tag indicator is drawn
}

TEST(CardFileScenario, ShorterNumberLeavesNoTraceOfTheLongerOne) {
  Scenario s;
  s.writeFile("MANY.EDK", cardFileBytes(defaultDesign(), numberedCards(123)));
  // End goes to 123, the first PgDn wraps to 1 and six more reach 7. The blanks expected after the
  // 7 prove that the old digits were wiped.
  s.run({"many"}, "{End}{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}");
  EXPECT_EQ(s.rowAtWait(1, 23).substr(56, 7), "123    ");
  EXPECT_EQ(shownCardNumber(s), "7      ");
}

TEST(CardFileScenario, TaggedIndicatorFollowsTheCurrentCard) {
  Scenario s;
  s.writeFile("CARDS.EDK", cardFileBytes(defaultDesign(), numberedCards(3)));
  s.run({"cards"}, "{PgDn}{F9}");
  EXPECT_EQ(s.text(3, 2, 6), "Tagged");
  EXPECT_TRUE(s.attributesAre(3, 2, 6, 0x0A));
  Scenario again;
  again.writeFile("CARDS.EDK", cardFileBytes(defaultDesign(), numberedCards(3)));
  again.run({"cards"}, "{PgDn}{F9}{PgDn}");
  EXPECT_EQ(again.text(3, 2, 6), "      ");
  Scenario twice;
  twice.writeFile("CARDS.EDK", cardFileBytes(defaultDesign(), numberedCards(3)));
  // Cards 1 and 2 are both tagged before Alt-F9, and PgUp goes back to card 1, so the tags must be
  // gone from more than the card on screen.
  twice.run({"cards"}, "{F9}{PgDn}{F9}{Alt-F9}{PgUp}");
  EXPECT_EQ(twice.text(3, 2, 6), "      ");
}

// Card numbers count in 32 bits wherever they are shown or typed, and
// every card can carry a tag.
TEST(CardFileScenario, LargeFilesKeepTheirNumbersAndTags) {
  // 33000 is beyond 32767, the largest signed 16-bit number, and 32768 is the first one past it.
  // The bytes are built once and shared by the cases because there are so many.
  const auto big = cardFileBytes(defaultDesign(), numberedCards(33000));
  struct Case {
    const char* keys;
    const char* number;
  };
  const Case cases[] = {
      {"{End}{F9}", "33000  "},
      {"{F6}32768{Enter}{F9}", "32768  "},
      {"{F6}35000{Enter}{F9}", "33000  "},  // past the last card: the last card
  };
  for (const Case& c : cases) {
    Scenario s;
    s.writeFile("BIG.EDK", big);
    s.run({"big"}, c.keys);
    EXPECT_EQ(shownCardNumber(s), c.number) << c.keys;
    EXPECT_EQ(s.text(3, 2, 6), "Tagged") << c.keys;
    // The first five characters are the digits without the field's padding, so the card's own text
    // must agree with the number shown.
    EXPECT_EQ(s.text(25, 3, 10), "Card " + std::string(c.number, 5)) << c.keys;
  }
}

}  // namespace
