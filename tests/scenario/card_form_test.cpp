// The card form of a loaded outline: centring, frame, dividers, the message
// rows that follow the card, and the colour schemes.
#include <gtest/gtest.h>

#include "support/card_files.h"
#include "support/scenario.h"
#include "support/screen_text.h"

namespace {

using support::cardFileBytes;
using support::defaultDesign;
using support::numberedCards;
using support::Scenario;

// Each scenario writes a card file built from a design, loads it through the command line, plays
// keys and then compares cells of the text screen by column and row. Frames are checked as code
// page 437 line characters, colours as attribute bytes with the background in the high four bits.
// The design built here serves the first scenario; the others use the default design or a one-cell
// card.
cardfile::HeaderDesign booksDesign() {
  cardfile::HeaderDesign design;
  design.fileType = 's';
  design.lastRow = 9;       // 7 rows, centred to rows 9 to 15
  design.rightColumn = 60;  // 36 columns, centred to 32 to 67
  // Counted in the design's own rows 3 to 9, which centring moves down by 6, so the divider of row
  // 4 shows on row 10. The rows left over, 3, 5, 6, 8 and 9, take the five labels in order, which
  // puts Author on row 11.
  design.dividerRows = {4, 7};
  design.labels = {"    Title", "   Author", "    Year", "   Shelf", "    Notes"};
  return design;
}

TEST(CardFormScenario, SmallerCardIsCentredWithItsRowsAroundIt) {
  Scenario s;
  s.writeFile("BOOKS.EDK", cardFileBytes(booksDesign(), {{"Maps", "R. Ashdown", "1977"}}));
  s.run({"books"}, "");
  // Corner, 13 label cells, divider, 36 text cells, corner: 52 cells, columns 17 to 68.
  EXPECT_EQ(s.text(17, 8, 52), "\xC9" + std::string(13, '\xCD') + "\xD1" + std::string(36, '\xCD') + "\xBB");
  EXPECT_EQ(s.text(17, 9, 16), "\xBA    Title    \xB3M");
  EXPECT_EQ(s.text(17, 10, 16), "\xC7" + std::string(13, '\xC4') + "\xC5\xC4");
  EXPECT_EQ(s.text(68, 10, 1), "\xB6");
  EXPECT_EQ(s.text(32, 11, 10), "R. Ashdown");
  EXPECT_EQ(s.text(17, 16, 16), "\xC8" + std::string(13, '\xCD') + "\xCF\xCD");
  // Prompt row three above the card, status and keys rows just below it.
  EXPECT_EQ(s.text(10, 17, 24), "File: C:\\BOOKS.EDK      ");
  EXPECT_EQ(s.text(63, 17, 13), "Type: Subject");
  EXPECT_EQ(s.text(10, 18, 9), " F1=help ");
  EXPECT_EQ(s.text(10, 3, 66), std::string(66, ' '));
  // The rest of the fixed card area stays blank.
  EXPECT_EQ(s.text(10, 2, 66), std::string(66, ' '));
  EXPECT_EQ(s.text(10, 20, 66), std::string(66, ' '));
  EXPECT_EQ(s.text(3, 8, 6), "      ");
}

TEST(CardFormScenario, OneCellCardIsFramedFromColumn34To50) {
  cardfile::HeaderDesign tiny;
  tiny.lastRow = 3;
  tiny.rightColumn = 25;
  tiny.labels = {"One"};
  Scenario s;
  s.writeFile("TINY.EDK", cardFileBytes(tiny, {{"Q"}}));
  s.run({"tiny"}, "{F9}");
  // The single cell, row 3 and column 25 in the design, moves to row 12 and column 49, so the
  // frame closes at column 50.
  EXPECT_EQ(s.text(34, 11, 17), "\xC9" + std::string(13, '\xCD') + "\xD1\xCD\xBB");
  EXPECT_EQ(s.text(34, 12, 17), "\xBAOne          \xB3Q\xBA");
  EXPECT_EQ(s.text(34, 13, 17), "\xC8" + std::string(13, '\xCD') + "\xCF\xCD\xBC");
  // The indicator keeps its place seven columns left of the frame: 34 - 7 = 27.
  EXPECT_EQ(s.text(27, 11, 6), "Tagged");
}

TEST(CardFormScenario, GreySwitchInEitherPlaceLoadsTheNameInGrey) {
  for (const auto& arguments : {std::vector<std::string>{"phone", "/M"}, std::vector<std::string>{"/m", "phone"}}) {
    Scenario s;
    s.writeFile("PHONE.EDK", cardFileBytes(defaultDesign(), numberedCards(2)));
    s.run(arguments, "");
    EXPECT_EQ(s.text(25, 3, 6), "Card 1");
    EXPECT_TRUE(s.attributesAre(25, 3, 50, 0x07));
    EXPECT_TRUE(s.attributesAre(10, 24, 66, 0x70));
    EXPECT_EQ(s.attribute(10, 2), 0x07);
    // A row is 160 bytes, two to a cell with the colour second, so this is row 4, column 23 of the
    // first screen kept at a sleep.
    EXPECT_EQ(s.host.sleepScreens.at(0).memory[4 * 160 + 23 * 2 + 1], 0x07);  // title box grey too
  }
}

TEST(CardFormScenario, AltMRedrawsTheSameCardInTheOtherScheme) {
  Scenario s;
  s.writeFile("PHONE.EDK", cardFileBytes(defaultDesign(), numberedCards(3)));
  s.run({"phone"}, "{PgDn}{F9}{Alt-M}");
  EXPECT_EQ(s.text(25, 3, 6), "Card 2");
  EXPECT_EQ(s.text(3, 2, 6), "Tagged");
  EXPECT_TRUE(s.attributesAre(25, 3, 50, 0x07));
  EXPECT_EQ(s.attribute(10, 2), 0x07);
  EXPECT_EQ(support::shownCardNumber(s), "2      ");
  Scenario back;
  back.writeFile("PHONE.EDK", cardFileBytes(defaultDesign(), numberedCards(3)));
  back.run({"phone"}, "{PgDn}{Alt-M}{Alt-M}");
  EXPECT_TRUE(back.attributesAre(25, 3, 50, 0x0E));
  EXPECT_EQ(back.attribute(10, 2), 0x4F);
}

TEST(CardFormScenario, MonochromeDisplayGetsTheMonochromeSchemeAndIgnoresAltM) {
  Scenario s;
  s.host.monochrome = true;
  s.writeFile("PHONE.EDK", cardFileBytes(defaultDesign(), numberedCards(2)));
  // Grey would show as 0x07 on the card, so 0x0F proves that neither the switch nor the key took
  // effect.
  s.run({"/M", "phone"}, "{Alt-M}");
  EXPECT_TRUE(s.attributesAre(25, 3, 50, 0x0F));
  EXPECT_TRUE(s.attributesAre(10, 24, 66, 0xF0));
  EXPECT_EQ(s.attribute(10, 2), 0x0F);
  EXPECT_EQ(s.attribute(11, 3), 0x0F);
}

TEST(CardFormScenario, HostPathOnTheCommandLineBecomesDriveC) {
  Scenario s;
  s.writeFile("cards/phone.edk", cardFileBytes(defaultDesign(), numberedCards(1)));
  // The directories are dropped and the name is put in capitals for the status row only; the card
  // still comes from the real path.
  s.run({(s.directory() / "cards" / "phone.edk").string()}, "");
  EXPECT_EQ(s.text(10, 23, 24), "File: C:\\PHONE.EDK      ");
  EXPECT_EQ(s.text(25, 3, 6), "Card 1");
}

}  // namespace
