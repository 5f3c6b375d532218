// The help pager: the box over the card form, paging with its marks, the
// single-page form, and the screen and cursor put back afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cardfile/collation.h"
#include "console/help.h"
#include "console/help_pages.h"
#include "console/screen.h"
#include "platform/video.h"
#include "support/card_files.h"
#include "support/scenario.h"

namespace {

using support::Scenario;

constexpr int BoxColumn = 26;
constexpr int BoxWidth = 48;
constexpr int TopRow = 4;
constexpr int BottomRow = 20;

std::string border(char left, std::size_t before, std::string_view caption, char right) {
  const std::size_t after = BoxWidth - 2 - before - caption.size();
  return left + std::string(before, '\xCD') + std::string(caption) + std::string(after, '\xCD') + right;
}

std::string bottomWithMark(std::string_view mark) {
  return border('\xD4', BoxWidth - 2 - mark.size() - (mark.empty() ? 0 : 4), mark, '\xBE');
}

std::string boxLine(std::string_view text) { return '\xB3' + std::string(text) + '\xB3'; }

std::string boxRowAtWait(const Scenario& s, std::size_t wait, int row) {
  return s.rowAtWait(wait, row).substr(BoxColumn, BoxWidth);
}

// A phone file whose card fills every line, so that restoring shows.
void writePhoneFile(Scenario& s) {
  support::CardLines card;
  for (int line = 0; line < 16; ++line) card.push_back("Line " + std::to_string(line) + " of a full card");
  s.writeFile("PHONE.EDK", support::cardFileBytes(support::defaultDesign(), {card, {"Second card"}}));
}

TEST(HelpBox, DrawsThePageInTheHelpColoursOverTheCard) {
  struct Case {
    std::vector<std::string> arguments;
    std::uint8_t attribute;
  };
  const Case cases[] = {{{"phone"}, 0x71}, {{"phone", "/M"}, 0x07}};
  for (const Case& c : cases) {
    Scenario s;
    writePhoneFile(s);
    s.run(c.arguments, "{F1}");
    ASSERT_TRUE(s.keysRanOut());
    EXPECT_EQ(s.text(BoxColumn, TopRow, BoxWidth), border('\xD5', 19, " Help ", '\xB8'));
    EXPECT_EQ(s.text(BoxColumn, 5, BoxWidth), boxLine(std::string(46, ' ')));
    EXPECT_EQ(s.text(BoxColumn, 6, BoxWidth), boxLine("   Edit - Change, add, or delete a card.      "));
    EXPECT_EQ(s.text(BoxColumn, 16, BoxWidth), boxLine("   Search - Look for the first occurrence     "));
    EXPECT_EQ(s.text(BoxColumn, 17, BoxWidth), boxLine("  (or F5)   of a character string or a tag.   "));
    EXPECT_EQ(s.text(BoxColumn, BottomRow, BoxWidth), bottomWithMark(" PgDn "));
    for (int row = TopRow; row <= BottomRow; ++row) {
      EXPECT_TRUE(s.attributesAre(BoxColumn, row, BoxWidth, c.attribute)) << row;
    }
    // The card around the box stays as it was.
    EXPECT_EQ(s.text(25, 5, 1), "L");
    EXPECT_EQ(s.text(74, 5, 2), " \xBA");
    EXPECT_EQ(s.cursorRow(), 25);
  }
}

TEST(HelpPaging, PgUpAndPgDnStopAtBothEndsAndTheMarksFollow) {
  Scenario s;
  writePhoneFile(s);
  // Waits: 0 main screen, then one wait per help key, then the main screen.
  s.run({"phone"}, "{F1}{PgUp}{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{PgUp}x{Esc}");
  struct Shown {
    std::size_t wait;
    const char* title;
    const char* mark;
    std::string firstLine;
  };
  const std::string blank(46, ' ');
  const Shown shown[] = {
      {1, " Help ", " PgDn ", blank},
      {2, " Help ", " PgDn ", blank},
      {3, " Help ", " PgUp/PgDn ", blank},
      {4, " Help ", " PgUp/PgDn ", blank},
      {5, " Help/File Types ", " PgUp/PgDn ", "                 Subject Files                "},
      {6, " Help/File Types ", " PgUp/PgDn ", "            Modified Subject Files            "},
      {7, " Help/File Types ", " PgUp/PgDn ", "                  Name Files                  "},
      {8, " Help/File Types ", " PgUp ", "                  Basic Files                 "},
      {9, " Help/File Types ", " PgUp ", "                  Basic Files                 "},
      {10, " Help/File Types ", " PgUp/PgDn ", "                  Name Files                  "},
      {11, " Help/File Types ", " PgUp/PgDn ", "                  Name Files                  "},
  };
  for (const Shown& page : shown) {
    const std::string top = boxRowAtWait(s, page.wait, TopRow);
    EXPECT_NE(top.find(page.title), std::string::npos) << page.wait;
    EXPECT_EQ(boxRowAtWait(s, page.wait, BottomRow), bottomWithMark(page.mark)) << page.wait;
    EXPECT_EQ(boxRowAtWait(s, page.wait, TopRow + 1), boxLine(page.firstLine)) << page.wait;
  }
  EXPECT_EQ(boxRowAtWait(s, 4, TopRow + 2), boxLine("   F10 - Delete all tagged cards.             "));
  EXPECT_EQ(s.host.waits.size(), 13u) << "Esc closes the help and the main loop waits again";
  EXPECT_EQ(boxRowAtWait(s, 5, TopRow), border('\xD5', 14, " Help/File Types ", '\xB8'));
}

// Every way to the help puts the screen and the cursor back exactly.
TEST(HelpRestore, ScreenAndCursorAreAsBeforeF1) {
  struct Case {
    const char* where;
    const char* keysBefore;
    const char* helpKeys;  // ends with the key that closes the help
  };
  const Case cases[] = {
      {"main screen", "", "{PgDn}{Esc}"},
      {"card editor", "E{Down}{Right}{Right}", "{PgDn}{PgDn}{Esc}"},
      {"file name prompt", "{F3}ab", "{PgDn}{Esc}"},
      {"directory prompt", "{F2}ab", "{PgDn}{PgDn}{PgUp}{Esc}"},
  };
  for (const Case& c : cases) {
    Scenario s;
    writePhoneFile(s);
    s.run({"phone"}, std::string(c.keysBefore) + "{F1}" + c.helpKeys);
    const std::size_t atF1 = support::parseKeys(c.keysBefore).size();
    const std::size_t afterHelp = atF1 + 1 + support::parseKeys(c.helpKeys).size();
    ASSERT_EQ(s.host.waits.size(), afterHelp + 1) << c.where;
    const support::ScreenSnapshot& before = s.host.waits[atF1];
    const support::ScreenSnapshot& during = s.host.waits[atF1 + 1];
    const support::ScreenSnapshot& after = s.host.waits[afterHelp];
    EXPECT_NE(during.memory, before.memory) << c.where;
    EXPECT_EQ(during.cursorRow, 25) << c.where;
    EXPECT_TRUE(after.memory == before.memory) << c.where;
    EXPECT_EQ(after.cursorColumn, before.cursorColumn) << c.where;
    EXPECT_EQ(after.cursorRow, before.cursorRow) << c.where;
  }
}

TEST(HelpTopics, ATopicWithoutPagesShowsNothingAndReadsNoKey) {
  for (int topic : {0, 12, -12, 100}) {
    Scenario s;
    console::putText(26, 4, 14, 1, "under the box");
    console::setCursor(30, 7);
    const auto before = platform::video.memory;
    s.call([topic] { console::showHelp(topic); }, "x");
    EXPECT_TRUE(s.host.waits.empty()) << topic;
    EXPECT_EQ(s.host.keys.size(), 1u) << topic;
    EXPECT_TRUE(platform::video.memory == before) << topic;
    EXPECT_EQ(s.cursorColumn(), 30) << topic;
    EXPECT_EQ(s.cursorRow(), 7) << topic;
  }
}

TEST(HelpTopics, SinglePageFormAndSinglePageTopicsCloseOnAnyKey) {
  struct Case {
    int topic;
    const char* keys;
    std::size_t waits;     // keys read before the help closed
    const char* firstMark;  // in the bottom border of the first page
    const char* title;
  };
  const Case cases[] = {
      {-4, "{PgDn}", 1, "", " File/Help "},
      {4, "{PgDn}{Esc}", 2, " PgDn ", " File/Help "},
      {-1, "{PgDn}{Esc}", 2, " PgDn ", " Help "},
      {5, "{PgDn}", 1, "", " Output/Help "},
      {31, "q", 1, "", " Search/Help "},
  };
  for (const Case& c : cases) {
    Scenario s;
    s.call([&c] { console::showHelp(c.topic); }, c.keys);
    EXPECT_FALSE(s.keysRanOut()) << c.topic;
    EXPECT_EQ(s.host.waits.size(), c.waits) << c.topic;
    EXPECT_EQ(boxRowAtWait(s, 0, BottomRow), bottomWithMark(c.firstMark)) << c.topic;
    EXPECT_NE(boxRowAtWait(s, 0, TopRow).find(c.title), std::string::npos) << c.topic;
  }
}

TEST(HelpTopics, FileHelpStartsWithTheValidNameExamples) {
  Scenario s;
  s.call([] { console::showHelp(-4); }, "x");
  const std::string page = [&] {
    std::string all;
    for (int row = TopRow + 1; row < BottomRow; ++row) all += boxRowAtWait(s, 0, row);
    return all;
  }();
  for (const char* name : {"phone", "c:\\index\\card", "B:FILE", ".EDK", ".PRN"}) {
    EXPECT_NE(page.find(name), std::string::npos) << name;
  }
}

// The example list of each sorted file type stands in that type's order.
TEST(HelpFileTypes, ExampleListsAreInTheOrderOfTheirFileType) {
  const auto pages = console::helpPages(6);
  ASSERT_EQ(pages.size(), 4u);
  const std::uint8_t types[] = {'s', 'S', 'n'};
  for (std::size_t page = 0; page < 3; ++page) {
    std::vector<std::string_view> examples;
    bool inList = false;
    for (std::string_view line : pages[page].lines) {
      if (inList && line.find_first_not_of(' ') != std::string_view::npos) examples.push_back(line);
      if (line.starts_with(" Example:")) inList = true;
    }
    ASSERT_GE(examples.size(), 4u) << page;
    for (std::size_t i = 1; i < examples.size(); ++i) {
      const auto earlier = cardfile::buildSortKey(examples[i - 1], types[page]);
      const auto later = cardfile::buildSortKey(examples[i], types[page]);
      EXPECT_LT(cardfile::compareCardKeys(earlier, later), 0) << examples[i - 1] << " / " << examples[i];
    }
  }
}

}  // namespace
