// Start-up, the main loop without a file, and leaving the program.
#include <gtest/gtest.h>

#include "support/card_files.h"
#include "support/golden.h"
#include "support/scenario.h"

namespace {

using support::Scenario;

TEST(StartupScenario, TitleBoxShowsForThreeSecondsInTitleColours) {
  Scenario s;
  s.run({}, "q");
  ASSERT_EQ(s.host.sleeps, std::vector<int>{3000});
  const auto& screen = s.host.sleepScreens.at(0).memory;
  const std::string box = support::boxText(screen, {23, 4, 56, 13}, support::BoxAttributes::Shown);
  EXPECT_EQ(box, support::golden("title_box", box));
  EXPECT_EQ(screen[3 * 160 + 23 * 2 + 1], 0x0F);  // the rest is white on black
}

TEST(StartupScenario, WithoutAFileOnlyQuitChangeDirectoryAndLoadAct) {
  Scenario s;
  s.run({}, "{PgDn}{F9}{Esc}");
  EXPECT_TRUE(s.keysRanOut());
  EXPECT_EQ(s.text(10, 23, 66), "No file present.  -  A file must be loaded or created to continue.");
  EXPECT_TRUE(s.attributesAre(10, 23, 66, 0x0A));
  EXPECT_EQ(s.text(10, 24, 66), " F2=change default directory    F3=load or create a file   Q=quit ");
  EXPECT_TRUE(s.attributesAre(10, 24, 66, 0x74));
  EXPECT_EQ(s.cursorRow(), 25);
}

TEST(StartupScenario, QuitClearsTheScreenAndExitsWithZero) {
  for (const char* key : {"{Esc}q", "{Esc}Q"}) {  // Esc leaves the name prompt
    Scenario s;
    s.run({}, key);
    ASSERT_TRUE(s.exited()) << key;
    EXPECT_EQ(s.exitCode(), 0);
    for (int row = 0; row < 25; ++row) EXPECT_EQ(s.row(row), std::string(80, ' '));
    EXPECT_TRUE(s.attributesAre(0, 0, 80 * 25, 0x0F));
    EXPECT_EQ(s.cursorColumn(), 0);
    EXPECT_EQ(s.cursorRow(), 0);
  }
}

// A key during the three seconds ends the title box at once and does
// nothing else; the keys after it reach the program.
TEST(StartupScenario, AKeyEndsTheTitleBoxAndIsNotPassedOn) {
  Scenario s;
  s.writeFile("CARDS.EDK", support::cardFileBytes(support::defaultDesign(), support::numberedCards(3)));
  s.run({"cards"}, "{Early}{PgDn}{PgDn}");
  ASSERT_EQ(s.host.sleeps, std::vector<int>{3000});
  EXPECT_EQ(s.host.clockMs, 0) << "no time waited";
  EXPECT_EQ(s.text(25, 3, 6), "Card 2") << "one PgDn reached the main screen";
  EXPECT_EQ(s.host.waits.size(), 2u);
}

TEST(StartupScenario, DefaultCardFormIsDrawnBehindTheNoFileLine) {
  Scenario s;
  s.run({}, "");
  EXPECT_EQ(s.text(10, 2, 16), "\xC9" + std::string(13, '\xCD') + "\xD1\xCD");
  EXPECT_EQ(s.text(11, 3, 13), "     Name    ");
  EXPECT_EQ(s.text(10, 4, 15), "\xC7" + std::string(13, '\xC4') + "\xC5");
  EXPECT_EQ(s.text(75, 4, 1), "\xB6");
}

}  // namespace
