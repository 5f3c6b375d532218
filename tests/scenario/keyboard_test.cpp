// Keys and the mouse as the program reads them: a window too small for the
// screen, where Q and Ctrl-C leave from every screen; the wheel and the key-
// help line on the form and in the questions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/video.h"
#include "support/card_files.h"
#include "support/scenario.h"
#include "support/screen_text.h"

namespace {

using support::cardFileBytes;
using support::defaultDesign;
using support::Scenario;

constexpr const char* Small = "{Window 60x20}";

std::vector<std::uint8_t> threeCards() { return cardFileBytes(defaultDesign(), {{"Adams"}, {"Baker"}, {"Cole"}}); }

// Q in a window too small for the screen backs out of every screen as Esc
// would, and leaves from the main screen; nothing on the way is changed.
TEST(SmallWindow, QOrCtrlCLeavesFromEveryScreen) {
  struct Case {
    const char* screen;
    std::vector<std::string> arguments;
    const char* keysBefore;
  };
  const Case cases[] = {
      {"the main screen", {"cards"}, ""},
      {"the title box and the name prompt", {}, ""},
      {"the editor", {"cards"}, "E{Right}"},
      {"the search prompt", {"cards"}, "sBak"},
      {"a yes/no question", {"cards"}, "{Alt-F10}"},
      {"the help pages", {"cards"}, "{F1}{PgDn}"},
      {"the list with typed letters", {"cards"}, "{F8}ba"},
      {"go to card", {"cards"}, "{F6}2"},
      {"the output dialogue", {"cards"}, "{F7}"},
      {"the merge's name prompt", {"cards"}, "{F4}"},
      {"the file picker", {"cards"}, "{F3}{Enter}"},
      {"the default directory", {"cards"}, "{F2}"},
      {"the file type of a new file", {}, "new{Enter}y"},
      {"the outline designer", {}, "new{Enter}yn"},
  };
  for (const char* leave : {"q", "Q", "{Ctrl-C}"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.screen) + ", " + leave);
      Scenario s;
      s.writeFile("CARDS.EDK", threeCards());
      s.run(c.arguments, std::string(c.keysBefore) + Small + leave);
      EXPECT_TRUE(s.exited());
      EXPECT_EQ(s.exitCode(), 0);
      EXPECT_EQ(s.readFile("CARDS.EDK"), threeCards());
      EXPECT_FALSE(s.fileExists("NEW.EDK"));
    }
  }
}

// Keys are dropped while nobody can see what they would do, and do not
// wait for the window to grow.
TEST(SmallWindow, OtherKeysAreDropped) {
  Scenario s;
  s.writeFile("CARDS.EDK", threeCards());
  s.run({"cards"}, std::string(Small) + "{PgDn}E{F8}x{Window 80x24}{PgDn}");
  EXPECT_TRUE(s.keysRanOut());
  EXPECT_EQ(support::shownCardNumber(s), "2      ");
  EXPECT_FALSE(platform::windowPage.open);
}

// Leaving asks about the changed card as Q on the main screen does; the
// notice shows the question (its rows are marked while it waits), and its
// answers are taken.
TEST(SmallWindow, LeavingAsksAboutAChangedCard) {
  struct Case {
    const char* answer;
    bool exits;
    std::vector<support::CardLines> fileAfter;
  };
  const Case cases[] = {
      {"y", true, {{"Adams"}, {"Baker"}, {"Cole"}, {"XAdams"}}},
      {"n", true, {{"Adams"}, {"Baker"}, {"Cole"}}},
      {"{Esc}{PgDn}", false, {{"Adams"}, {"Baker"}, {"Cole"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    Scenario s;
    s.writeFile("CARDS.EDK", threeCards());
    s.run({"cards"}, std::string("EX") + Small + "q" + c.answer);
    EXPECT_EQ(s.exited(), c.exits);
    EXPECT_EQ(s.readFile("CARDS.EDK"), cardFileBytes(defaultDesign(), c.fileAfter));
  }
  Scenario asking;
  asking.writeFile("CARDS.EDK", threeCards());
  asking.run({"cards"}, std::string("EX") + Small + "q");
  EXPECT_EQ(asking.text(10, 0, 36), "The card has changed. Save it (Y/N)?");
  EXPECT_EQ(platform::video.questionRow, 0);
  EXPECT_EQ(asking.text(25, 3, 6), "XAdams") << "the change is still on the form";
}

// The wheel pages the cards; a click on an item of the key-help line is
// its key, on the form and in the screens above it; other clicks do nothing.
TEST(Mouse, WheelPagesAndTheKeyHelpLineTakesClicks) {
  struct Case {
    const char* keys;
    const char* shown;  // first line on the form
    bool exits = false;
  };
  const Case cases[] = {
      {"{WheelDown 40 10}", "Baker"},
      {"{WheelDown 40 10}{WheelDown 0 0}", "Cole"},
      {"{WheelUp 40 10}", "Cole"},             // PgUp wraps to the last card
      {"{Click 40 24}", "Baker"},              // PgDn=next card
      {"{DoubleClick 40 24}", "Baker"},        // a second quick click is one more
      {"{Click 55 24}", "Cole"},               // PgUp=previous card
      {"{Click 40 10}{Click 9 24}", "Adams"},  // the card, the margin: nothing
      {"{Click 72 24}", "Adams", true},        // Q=quit
      {"{Click 20 24}{Click 70 24}{WheelDown 40 10}", "Baker"},  // E=edit, then its Esc=Quit
      {"s{Click 70 24}{WheelDown 40 10}", "Baker"},  // a prompt's Esc=quit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Scenario s;
    s.writeFile("CARDS.EDK", threeCards());
    s.run({"cards"}, c.keys);
    EXPECT_EQ(s.exited(), c.exits);
    if (!c.exits) {
      EXPECT_EQ(support::shownFirstLine(s), support::padded(c.shown, 50));
    }
  }
  Scenario saving;
  saving.writeFile("CARDS.EDK", threeCards());
  saving.run({"cards"}, "{Click 20 24}X{Click 26 24}");  // the editor's F2=Save
  EXPECT_EQ(saving.readFile("CARDS.EDK"), cardFileBytes(defaultDesign(), {{"Adams"}, {"Baker"}, {"Cole"}, {"XAdams"}}));
}

}  // namespace
