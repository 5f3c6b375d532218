// Screen primitives, colour schemes, questions and the fatal-error box.
#include <gtest/gtest.h>

#include "console/fatal_errors.h"
#include "console/prompt.h"
#include "console/questions.h"
#include "console/screen.h"
#include "console/screen_area.h"
#include "platform/host.h"
#include "platform/video.h"
#include "support/scenario.h"

namespace {

using support::Scenario;

// Calls the console and platform routines directly, without loading a card file, and reads
// characters, attributes and the cursor back from the scenario's screen of 80 by 25 cells.
// Routines that wait for a key run inside Scenario::call, which feeds them the typed keys and
// records an exit for the test to inspect. Colour arithmetic, the monochrome set and the table of
// fatal messages need no screen and are checked by value.
TEST(ConsoleScreen, TextRunsOnToTheNextRowButNeverPastTheScreen) {
  Scenario s;
  console::putText(75, 3, 14, 1, "0123456789");
  EXPECT_EQ(s.text(75, 3, 5), "01234");
  EXPECT_EQ(s.text(0, 4, 5), "56789");
  EXPECT_TRUE(s.attributesAre(0, 4, 5, 0x1E));
  console::putText(78, 24, 7, 0, "abcdef");  // the last two cells, then nothing
  EXPECT_EQ(s.text(78, 24, 2), "ab");
}

TEST(ConsoleScreen, BackgroundIsNotMaskedAndForegroundIs) {
  EXPECT_EQ(console::attribute(15, 4), 0x4F);
  // The foreground loses its bit 4, which would otherwise spill into the background: 0x80 + 0x0F
  // gives 0x8F, not 0x9F.
  EXPECT_EQ(console::attribute(0x1F, 8), 0x8F);
}

TEST(ConsoleScreen, ClearWindowBlanksTheRectangleAndPlacesTheCursor) {
  Scenario s;
  console::putText(0, 5, 7, 0, std::string(80, 'x'));
  // Both corners belong to the window, columns 10 to 12 and rows 5 to 6, so the x in columns 9 and
  // 13 must survive.
  console::clearWindow(10, 5, 12, 6, 15, 4);
  EXPECT_EQ(s.text(9, 5, 5), "x   x");
  EXPECT_TRUE(s.attributesAre(10, 5, 3, 0x4F));
  EXPECT_EQ(s.cursorColumn(), 10);
  EXPECT_EQ(s.cursorRow(), 5);
}

TEST(ConsoleScreen, WindowScrollsOneLineUpAndDownWithinItsBounds) {
  Scenario s;
  for (int row = 0; row < 4; ++row) console::putText(0, row, 7, 0, std::string(5, static_cast<char>('a' + row)));
  // One line, columns 1 to 3, rows 0 to 2. Each row takes the middle of the row below, the last is
  // blanked in the given colour, and columns 0 and 4 and row 3 stay put.
  platform::scrollWindowUp(1, 1, 0, 3, 2, 0x0E);
  EXPECT_EQ(s.text(0, 0, 5), "abbba");
  EXPECT_EQ(s.text(0, 1, 5), "bcccb");
  EXPECT_EQ(s.text(0, 2, 5), "c   c");
  EXPECT_EQ(s.attribute(1, 2), 0x0E);
  EXPECT_EQ(s.text(0, 3, 5), "ddddd");
  // The blank line now enters at the top, and the b cells of row 0 return to row 1.
  platform::scrollWindowDown(1, 1, 0, 3, 2, 0x0E);
  EXPECT_EQ(s.text(0, 0, 5), "a   a");
  EXPECT_EQ(s.text(0, 1, 5), "bbbbb");
}

TEST(ConsoleScreenArea, SavedCellsComeBackInPlaceOrElsewhereWithTheirColours) {
  Scenario s;
  console::putText(2, 3, 14, 1, "abc");
  console::putText(2, 4, 15, 4, "def");
  const console::ScreenArea area{2, 3, 4, 4};
  EXPECT_EQ(area.text(), "abcdef");
  // The copy has to be taken before the clearing below; both restores draw from it, so one restore
  // must not use it up.
  const console::SavedCells saved = area.save();
  console::clearWindow(0, 0, 79, 24, 7, 0);
  saved.restoreAt(60, 20);
  // Reads one column more on either side to show that nothing outside the three saved columns is
  // written.
  EXPECT_EQ(s.text(59, 20, 5), " abc ");
  EXPECT_EQ(s.text(59, 21, 5), " def ");
  EXPECT_TRUE(s.attributesAre(60, 21, 3, 0x4F));
  EXPECT_EQ(s.text(2, 3, 3), "   ");
  saved.restore();
  EXPECT_EQ(s.text(2, 3, 3), "abc");
  EXPECT_TRUE(s.attributesAre(2, 3, 3, 0x1E));
  EXPECT_EQ(console::ScreenArea::ofRow(4, 3, 2).text(), "") << "an area without cells";
}

TEST(ConsoleScheme, GreyAndColourSetsKeepTheTitleColours) {
  Scenario s;
  console::selectGreyScheme();
  EXPECT_EQ(console::screen.scheme.titleBg, 4);
  // Selecting a scheme must also refresh the current text attribute, which is why it is checked
  // after each call with no step between.
  EXPECT_EQ(console::screen.scheme.keysBg, 7);
  EXPECT_EQ(console::screen.scheme.frameBg, 0);
  EXPECT_EQ(console::screen.textAttribute, 0x07);
  console::selectColourScheme();
  EXPECT_EQ(console::screen.textAttribute, 0x0E);
}

TEST(ConsoleScheme, MonochromeSetHoldsOnlyBlackAndWhite) {
  const auto& m = console::MonochromeSet;
  // Walks the set byte by byte, so titleFg has to stay the first field and every field one byte
  // wide. A field added after it is then covered without a change here.
  const std::uint8_t* fields = &m.titleFg;
  for (std::size_t i = 0; i < sizeof(console::ColourScheme); ++i) {
    EXPECT_TRUE(fields[i] == 0 || fields[i] == 15) << i;
  }
  EXPECT_EQ(console::attribute(m.keysFg, m.keysBg), 0xF0);
  EXPECT_EQ(console::attribute(m.pickFg, m.pickBg), 0xF0);
  EXPECT_EQ(console::attribute(m.foundFg, m.foundBg), 0xF0);
}

TEST(ConsoleQuestions, YesNoTakesOnlyYNAndEsc) {
  struct Case {
    const char* keys;
    console::Answer answer;
  };
  // A key that is no answer comes first in some cases: in "xN" the x must be passed over and the N
  // taken.
  const Case cases[] = {{"Y", console::Answer::Yes}, {"y", console::Answer::Yes}, {"xN", console::Answer::No},
                        {"1n", console::Answer::No}, {"a{Esc}", console::Answer::Cancel}};
  for (const Case& c : cases) {
    Scenario s;
    console::Answer answer{};
    s.call([&] { answer = console::waitForYesNo(); }, c.keys);
    EXPECT_EQ(answer, c.answer) << c.keys;
    // An empty queue shows that the passed-over keys were really read and not left for the next
    // question.
    EXPECT_TRUE(s.host.keys.empty()) << c.keys;
  }
}

TEST(ConsoleQuestions, NumbersAreReadBackFromTheScreen) {
  struct Case {
    const char* field;
    long value;
  };
  // Leading blanks are skipped, a sign is accepted, and reading stops at the first character that
  // is no digit, so "12 34" gives 12. A field without digits gives 0.
  const Case cases[] = {{"  42  ", 42}, {" -7x  ", -7}, {"+3    ", 3}, {"      ", 0}, {"abc   ", 0}, {"12 34 ", 12}};
  for (const Case& c : cases) {
    Scenario s;
    console::putText(20, 0, 7, 0, c.field);
    EXPECT_EQ(console::readNumberField(0, 20, 25), c.value) << c.field;
  }
  Scenario s;
  console::putText(20, 0, 7, 0, "4295032833");  // 2^32 + 65537: the low 16 bits are 1
  EXPECT_EQ(static_cast<std::int16_t>(console::readNumberField(0, 20, 29)), 1);
}

TEST(ConsoleFatalError, ShowsItsMessageWaitsForAKeyAndLeaves) {
  Scenario s;
  s.call([] { console::fatalError(console::CannotWriteNewFile); }, "x");
  ASSERT_TRUE(s.exited());
  EXPECT_EQ(s.exitCode(), platform::CannotWrite);
  // Taken from the screen as it was at the first wait, while the box was up and before the key
  // ended the program.
  EXPECT_EQ(s.rowAtWait(0, 0).substr(10, 66), " Cannot write to the new file: Aborting program!   Press any key. ");
  EXPECT_EQ(s.attributeAtWait(0, 10, 0), 0x4F);
  EXPECT_EQ(s.rowAtWait(0, 24).substr(10, 10), " Esc=quit ");
  // Rows run from 0 to 24, so row 25 puts the cursor out of sight.
  EXPECT_EQ(s.host.waits.at(0).cursorRow, 25);
}

TEST(ConsoleFatalError, ExitStatusFollowsTheKindOfFailure) {
  const struct {
    int code;
    int status;
  } cases[] = {{1, platform::CannotRead}, {10, platform::CannotRead}, {13, platform::CannotRead},
               {2, platform::CannotWrite}, {11, platform::CannotWrite}, {12, platform::CannotWrite},
               {20, platform::CannotWrite}, {100, platform::OutOfMemory}};
  for (const auto& c : cases) {
    EXPECT_EQ(console::fatalExitStatus(static_cast<console::FatalCode>(c.code)), c.status) << c.code;
  }
}

TEST(ConsoleFatalError, EveryCodeHasItsSixtySixCharacterMessage) {
  // The message fills the card's width exactly, columns 10 to 75; a shorter one would leave old
  // cells showing at the end of the row.
  for (int code : {1, 2, 10, 11, 12, 13, 20, 100}) {
    EXPECT_EQ(console::fatalMessage(static_cast<console::FatalCode>(code)).size(), 66u) << code;
  }
  // A number that is no fatal code gives an empty text instead of another code's message.
  EXPECT_TRUE(console::fatalMessage(static_cast<console::FatalCode>(3)).empty());
  // Standard error gets the box's first part, up to its colon.
  for (const console::FatalError& error : console::fatalErrors()) {
    // The 2 counts the leading blank and the colon: "Cannot write to the new file" has 28
    // characters, so the first 30 of its message are compared.
    EXPECT_EQ(error.message.substr(0, error.summary.size() + 2), " " + std::string(error.summary) + ":")
        << error.code;
  }
}

}  // namespace
