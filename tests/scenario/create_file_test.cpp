// Creating a card file from the name prompt: the create question, the
// designer, and the new file loaded with its own form.
#include <gtest/gtest.h>

#include "support/card_files.h"
#include "support/scenario.h"

namespace {

using support::Scenario;

std::string repeat(const char* keys, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += keys;
  return out;
}

TEST(CreateFileScenario, YesDesignsWritesAndLoadsTheNewFile) {
  Scenario s;
  // A Subject file of rows 3 to 5 (a divider on row 4) and 10 columns.
  s.run({}, "books{Enter}ys{Ctrl-Y}Title" + repeat("{F9}", 16) + repeat("{F7}", 40) + "{F2}");
  ASSERT_TRUE(s.fileExists("BOOKS.EDK"));
  cardfile::HeaderDesign expected;
  expected.fileType = 's';
  expected.lastRow = 5;
  expected.rightColumn = 34;
  expected.dividerRows = {4};
  expected.labels = {"Title", "   Address"};
  EXPECT_EQ(s.readFile("BOOKS.EDK"), cardfile::buildHeader(expected));
  // Loaded with its form centred: rows 11 to 13, text columns 45 to 54.
  EXPECT_EQ(s.text(30, 11, 26), "\xBATitle        \xB3" + std::string(10, ' ') + "\xBA");
  EXPECT_EQ(s.text(30, 12, 26), "\xC7" + std::string(13, '\xC4') + "\xC5" + std::string(10, '\xC4') + "\xB6");
  EXPECT_EQ(s.text(10, 15, 24), "File: C:\\BOOKS.EDK      ");
  EXPECT_EQ(s.text(50, 15, 26), "Card: 1      Type: Subject");
  EXPECT_EQ(s.text(10, 16, 9), " F1=help ");
}

TEST(CreateFileScenario, QuestionNamesTheFullFileNameAndNAsksAgain) {
  Scenario s;
  s.run({}, "new{Enter}n");
  EXPECT_EQ(s.rowAtWait(4, 1).substr(10, 51), "C:\\NEW.EDK does not exist. Create a new file (Y/N)?");
  EXPECT_EQ(s.rowAtWait(5, 0).substr(10, 16), "Enter file name:");
  EXPECT_FALSE(s.fileExists("NEW.EDK"));
}

TEST(CreateFileScenario, SavedCardGoesIntoTheNewFile) {
  Scenario s;
  s.run({}, "notes{Enter}yb{F2}eHello{F2}{Esc}q");
  ASSERT_TRUE(s.exited());
  const auto bytes = s.readFile("NOTES.EDK");
  ASSERT_EQ(bytes.size(), 816u * 2);
  EXPECT_EQ(std::string(bytes.begin() + 816, bytes.begin() + 821), "Hello");
  EXPECT_FALSE(s.fileExists("NOTES.BAK")) << "a backup holding only the header is removed on leaving";
}

}  // namespace
