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
#include "support/golden.h"
#include "support/scenario.h"

namespace {

using console::HelpTopic;
using support::Scenario;

// Columns count from zero here: the same number addresses screen cells and indexes the row strings
// cut by boxRowAtWait.
constexpr int BoxColumn = 26;
constexpr int BoxWidth = 48;
constexpr int TopRow = 4;
constexpr int BottomRow = 20;
// Both corners are inclusive: columns 26 to 73 and rows 4 to 20, which leaves 46 columns by 15
// rows inside the border.
constexpr support::ScreenBox HelpBox{BoxColumn, TopRow, BoxColumn + BoxWidth - 1, BottomRow};

// The caption sits after the given number of fill characters and the rest is filled up to the
// right corner. For before 14 and the 17 characters of " Help/File Types ", after is 46 - 14 - 17
// = 15. The sum is unsigned, so before plus caption must not exceed 46, or after wraps to a huge
// count.
std::string border(char left, std::size_t before, std::string_view caption, char right) {
  const std::size_t after = BoxWidth - 2 - before - caption.size();
  return left + std::string(before, '\xCD') + std::string(caption) + std::string(after, '\xCD') + right;
}

// A mark ends four fill characters short of the right corner: " PgDn " has 6 characters, so 36
// come before it and 4 after. An empty mark drops the four and leaves 46 plain fill characters.
std::string bottomWithMark(std::string_view mark) {
  return border('\xD4', BoxWidth - 2 - mark.size() - (mark.empty() ? 0 : 4), mark, '\xBE');
}

// The text is not padded, so it must be exactly 46 characters wide to match a row of the box.
std::string boxLine(std::string_view text) { return '\xB3' + std::string(text) + '\xB3'; }

// Waits count from zero, one snapshot for each time the program waits for a key, so a page can be
// checked after later keys have replaced it.
std::string boxRowAtWait(const Scenario& s, std::size_t wait, int row) {
  return s.rowAtWait(wait, row).substr(BoxColumn, BoxWidth);
}

// A phone file whose card fills every line, so that restoring shows.
void writePhoneFile(Scenario& s) {
  support::CardLines card;
  // Each line begins with "L" at column 25, one left of the box, where the box test looks for it.
  for (int line = 0; line < 16; ++line) card.push_back("Line " + std::to_string(line) + " of a full card");
  s.writeFile("PHONE.EDK", support::cardFileBytes(support::defaultDesign(), {card, {"Second card"}}));
}

TEST(HelpBox, DrawsThePageInTheHelpColoursOverTheCard) {
  struct Case {
    std::vector<std::string> arguments;
    std::uint8_t attribute;
  };
  // The high digit of an attribute is the background and the low digit the foreground: 0x71 is
  // blue on light grey, 0x07 light grey on black.
  const Case cases[] = {{{"phone"}, 0x71}, {{"phone", "/M"}, 0x07}};
  for (const Case& c : cases) {
    Scenario s;
    writePhoneFile(s);
    s.run(c.arguments, "{F1}");
    // The script stops at F1, so the help is still waiting for a key when the run ends and video
    // memory still holds the box.
    ASSERT_TRUE(s.keysRanOut());
    const std::string box = support::boxText(platform::video.memory, HelpBox);
    // Both cases share one golden page: /M may change the attributes but not the text.
    EXPECT_EQ(box, support::golden("help_main_first_page", box));
    for (int row = TopRow; row <= BottomRow; ++row) {
      EXPECT_TRUE(s.attributesAre(BoxColumn, row, BoxWidth, c.attribute)) << row;
    }
    // The card around the box stays as it was.
    EXPECT_EQ(s.text(25, 5, 1), "L");
    // Column 74 is the first one right of the box, so a box drawn one column too wide would show
    // here.
    EXPECT_EQ(s.text(74, 5, 2), " \xBA");
    EXPECT_EQ(s.cursorRow(), 25);
  }
}

// The main help has seven pages. Wait 2 shows PgUp doing nothing on the first, waits 3 to 8 go
// through pages 2 to 7, wait 9 shows PgDn doing nothing on the last, and wait 11 shows that x
// neither turns the page nor closes the help.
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
    // The blanks around a title are part of the match: " Help " is not found in " Help/File Types
    // ", because a slash follows the word there.
    EXPECT_NE(top.find(page.title), std::string::npos) << page.wait;
    EXPECT_EQ(boxRowAtWait(s, page.wait, BottomRow), bottomWithMark(page.mark)) << page.wait;
    EXPECT_EQ(boxRowAtWait(s, page.wait, TopRow + 1), boxLine(page.firstLine)) << page.wait;
  }
  // Pages 2 and 3 have the same title, mark and blank first line, so the table cannot tell them
  // apart. This line identifies page 3.
  EXPECT_EQ(boxRowAtWait(s, 4, TopRow + 2), boxLine("   F10 - Delete all tagged cards.             "));
  // Twelve keys are read, with one wait before each, and the thirteenth wait finds no key left.
  EXPECT_EQ(s.host.waits.size(), 13u) << "Esc closes the help and the main loop waits again";
  // The title is centred in the 46 columns, and the odd fill character goes to the right: 14
  // before, 15 after.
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
    // One wait precedes each key, so the number of keys before F1 is also the index of the
    // snapshot taken just before F1 is read. In the card editor case that is 4, the help is first
    // seen at 5, and with three help keys the restored screen is at 4 + 1 + 3 = 8.
    const std::size_t atF1 = support::parseKeys(c.keysBefore).size();
    const std::size_t afterHelp = atF1 + 1 + support::parseKeys(c.helpKeys).size();
    // This has to stop the test on failure, since the snapshots below are taken by index.
    ASSERT_EQ(s.host.waits.size(), afterHelp + 1) << c.where;
    const support::ScreenSnapshot& before = s.host.waits[atF1];
    const support::ScreenSnapshot& during = s.host.waits[atF1 + 1];
    const support::ScreenSnapshot& after = s.host.waits[afterHelp];
    // Without this check, a help that never opened would pass the comparisons that follow.
    EXPECT_NE(during.memory, before.memory) << c.where;
    EXPECT_EQ(during.cursorRow, 25) << c.where;
    // A failure here reports just the expression, where EXPECT_EQ would print both screens.
    EXPECT_TRUE(after.memory == before.memory) << c.where;
    EXPECT_EQ(after.cursorColumn, before.cursorColumn) << c.where;
    EXPECT_EQ(after.cursorRow, before.cursorRow) << c.where;
  }
}

TEST(HelpTopics, ATopicWithoutPagesShowsNothingAndReadsNoKey) {
  // None, and numbers that name no topic.
  for (HelpTopic topic : {HelpTopic::None, HelpTopic{13}, HelpTopic{-13}, HelpTopic{100}}) {
    Scenario s;
    // The text starts at the top left corner of the box, so a box drawn and not removed would
    // change it. It has to be written before the copy is taken.
    console::putText(26, 4, 14, 1, "under the box");
    console::setCursor(30, 7);
    const auto before = platform::video.memory;
    s.call([topic] { console::showHelp(topic); }, "x");
    const int number = static_cast<int>(topic);
    EXPECT_TRUE(s.host.waits.empty()) << number;
    // The single key of the script must still be queued.
    EXPECT_EQ(s.host.keys.size(), 1u) << number;
    EXPECT_TRUE(platform::video.memory == before) << number;
    EXPECT_EQ(s.cursorColumn(), 30) << number;
    EXPECT_EQ(s.cursorRow(), 7) << number;
  }
}

TEST(HelpTopics, SinglePageFormAndSinglePageTopicsCloseOnAnyKey) {
  struct Case {
    HelpTopic topic;
    const char* keys;
    std::size_t waits;     // keys read before the help closed
    const char* firstMark;  // in the bottom border of the first page
    const char* title;
  };
  const Case cases[] = {
      {HelpTopic::OutputFileName, "{PgDn}", 1, "", " File/Help "},
      {HelpTopic::FileName, "{PgDn}{Esc}", 2, " PgDn ", " File/Help "},
      {HelpTopic::Main, "{PgDn}{Esc}", 2, " PgDn ", " Help "},
      {HelpTopic::OutputTarget, "{PgDn}", 1, "", " Output/Help "},
      {HelpTopic::MainSearch, "q", 1, "", " Search/Help "},
  };
  for (const Case& c : cases) {
    Scenario s;
    // The pager is called directly, without the main loop, so wait 0 is already the first help
    // page.
    s.call([&c] { console::showHelp(c.topic); }, c.keys);
    const int number = static_cast<int>(c.topic);
    // Keys not running out, together with the exact number of waits, shows that the last key of
    // the script closed the help.
    EXPECT_FALSE(s.keysRanOut()) << number;
    EXPECT_EQ(s.host.waits.size(), c.waits) << number;
    EXPECT_EQ(boxRowAtWait(s, 0, BottomRow), bottomWithMark(c.firstMark)) << number;
    EXPECT_NE(boxRowAtWait(s, 0, TopRow).find(c.title), std::string::npos) << number;
  }
}

TEST(HelpTopics, FileHelpStartsWithTheValidNameExamples) {
  Scenario s;
  s.call([] { console::showHelp(HelpTopic::OutputFileName); }, "x");
  const std::string page = [&] {
    std::string all;
    // Each row keeps its side borders, so a name cannot be matched across the end of one row and
    // the start of the next.
    for (int row = TopRow + 1; row < BottomRow; ++row) all += boxRowAtWait(s, 0, row);
    return all;
  }();
  for (const char* name : {"phone", "c:\\index\\card", "B:FILE", ".EDK", ".PRN"}) {
    EXPECT_NE(page.find(name), std::string::npos) << name;
  }
}

// FNV-1a over the box of every page of the topic, paged through with PgDn.
std::uint64_t shownPagesFingerprint(HelpTopic topic, std::size_t pageCount) {
  Scenario s;
  std::string keys;
  // One PgDn fewer than the pages, then Esc, gives one wait per page: seven pages take six PgDn
  // and seven waits.
  for (std::size_t page = 1; page < pageCount; ++page) keys += "{PgDn}";
  s.call([topic] { console::showHelp(topic); }, keys + "{Esc}");
  EXPECT_EQ(s.host.waits.size(), pageCount) << static_cast<int>(topic);
  std::uint64_t hash = 0xcbf29ce484222325;
  for (std::size_t wait = 0; wait < s.host.waits.size(); ++wait) {
    for (int row = TopRow; row <= BottomRow; ++row) {
      // The cast matters where char is signed: a border byte such as 0xCD would otherwise be
      // sign-extended and change the upper bits of the hash. The product wraps modulo 2^64, as
      // FNV-1a requires.
      for (const char c : boxRowAtWait(s, wait, row)) hash = (hash ^ static_cast<std::uint8_t>(c)) * 0x100000001b3;
    }
  }
  return hash;
}

// Every character of every page, borders and paging marks included, as
// the box shows them. A page changed on purpose gets its new value from
// the failure message.
TEST(HelpPages, EveryTopicShowsItsPagesAsBefore) {
  struct Case {
    HelpTopic topic;
    std::size_t pages;
    std::uint64_t fingerprint;
  };
  // The page count also decides how many PgDn are sent, so it must be changed along with the
  // fingerprint when a topic gains or loses a page. The failure message prints the new value in
  // decimal.
  const Case cases[] = {
      {HelpTopic::Main, 7, 0xe8955afccc5546f8},
      {HelpTopic::Edit, 4, 0x4f0ef4d577e0c1d1},
      {HelpTopic::EditorSearch, 1, 0x94c800de9014c3ed},
      {HelpTopic::MainSearch, 1, 0x9a2bb5e9e00c4824},
      {HelpTopic::FileName, 2, 0x02a8ccecc01f54a2},
      {HelpTopic::OutputFileName, 1, 0xe4258b2ba2bbbd3d},
      {HelpTopic::OutputTarget, 1, 0x2b600b1a1196103d},
      {HelpTopic::OutputCards, 1, 0xf3e50ac81c7db0a5},
      {HelpTopic::OutputReorder, 1, 0x8aa7845f7c274b25},
      {HelpTopic::OutputPairs, 1, 0xea76a17b044374b5},
      {HelpTopic::OutputLines, 1, 0x21cfb208b4ad0b50},
      {HelpTopic::OutputFormat, 1, 0xad5a0a8aa6a2ab93},
      {HelpTopic::OutputBlankLines, 1, 0x051909067e8436d3},
      {HelpTopic::FileTypes, 4, 0x5f5fb9c720fad823},
      {HelpTopic::Outline, 2, 0xe08ffbf009af238d},
      {HelpTopic::MergeInput, 1, 0xa93d508473e3281f},
      {HelpTopic::MergeLines, 1, 0x61ff0baa4dc90645},
      {HelpTopic::MergeReorder, 1, 0xf7b0c5944868b945},
      {HelpTopic::MergePairs, 1, 0xf16aa76b56d2ad52},
      {HelpTopic::CardList, 1, 0x4c8b327478ba70d8},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shownPagesFingerprint(c.topic, c.pages), c.fingerprint) << static_cast<int>(c.topic);
  }
}

// The example list of each sorted file type stands in that type's order.
TEST(HelpFileTypes, ExampleListsAreInTheOrderOfTheirFileType) {
  const auto pages = console::helpPages(HelpTopic::FileTypes);
  ASSERT_EQ(pages.size(), 4u);
  // Types are matched to pages by position. The fourth page has no entry and is not checked.
  const std::uint8_t types[] = {'s', 'S', 'n'};
  for (std::size_t page = 0; page < 3; ++page) {
    std::vector<std::string_view> examples;
    bool inList = false;
    for (std::string_view line : pages[page].lines) {
      // Testing inList before it is set keeps the " Example:" line itself out of the list. Any
      // later line that is not blank counts as an example, so text placed below a list would be
      // compared too.
      if (inList && line.find_first_not_of(' ') != std::string_view::npos) examples.push_back(line);
      if (line.starts_with(" Example:")) inList = true;
    }
    // An empty or one-line list would pass the loop below without a single comparison.
    ASSERT_GE(examples.size(), 4u) << page;
    for (std::size_t i = 1; i < examples.size(); ++i) {
      const auto earlier = cardfile::buildSortKey(examples[i - 1], types[page]);
      const auto later = cardfile::buildSortKey(examples[i], types[page]);
      // The order is strict, so two neighbours with equal keys fail as well.
      EXPECT_LT(cardfile::compareCardKeys(earlier, later), 0) << examples[i - 1] << " / " << examples[i];
    }
  }
}

}  // namespace
