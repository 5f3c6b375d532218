// Card files that cannot be loaded end the program with the read error;
// odd but loadable files load the way they are.
#include <gtest/gtest.h>

#include "support/card_files.h"
#include "platform/host.h"
#include "support/scenario.h"

namespace {

using support::cardFileBytes;
using support::defaultDesign;
using support::numberedCards;
using support::Scenario;

const char* const ReadError = " Cannot read data file: Aborting program!          Press any key. ";

TEST(CardFileBadInput, UnloadableFilesEndWithTheReadError) {
  auto spoiled = cardfile::buildHeader(defaultDesign());
  spoiled[3] = 12;  // more dividers than a card can hold
  auto huge = cardfile::buildHeader(defaultDesign());
  huge[1] = 0xFF, huge[2] = 0x7F;  // a record size far past the buffer
  auto cut = cardfile::buildHeader(defaultDesign());
  cut.resize(700);
  const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> files = {
      {"3 bytes", {'n', 0x30, 0x03}},
      {"shorter than its header", cut},
      {"header out of range", spoiled},
      {"record size past the buffer", huge},
  };
  for (const auto& [what, bytes] : files) {
    Scenario s;
    s.writeFile("BAD.EDK", bytes);
    s.run({"bad"}, "x");
    ASSERT_TRUE(s.exited()) << what;
    EXPECT_EQ(s.exitCode(), platform::CannotRead);
    ASSERT_FALSE(s.host.waits.empty());
    EXPECT_EQ(s.rowAtWait(s.host.waits.size() - 1, 0).substr(10, 66), ReadError) << what;
  }
}

TEST(CardFileBadInput, TrailingPartOfARecordIsNeverRead) {
  auto bytes = cardFileBytes(defaultDesign(), numberedCards(2));
  bytes.resize(bytes.size() + 100, 'x');
  Scenario s;
  s.writeFile("TAIL.EDK", bytes);
  s.run({"tail"}, "{End}");
  EXPECT_FALSE(s.exited());
  EXPECT_EQ(s.text(25, 3, 6), "Card 2");
  EXPECT_EQ(s.text(56, 23, 1), "2");
}

TEST(CardFileBadInput, LineWithoutItsNulStaysInsideTheCard) {
  auto bytes = cardFileBytes(defaultDesign(), numberedCards(1));
  std::fill(bytes.begin() + 816, bytes.end(), 'Z');  // no NUL anywhere in the record
  Scenario s;
  s.writeFile("NONUL.EDK", bytes);
  s.run({"nonul"}, "");
  EXPECT_EQ(s.text(25, 3, 50), std::string(50, 'Z'));
  EXPECT_EQ(s.text(75, 3, 1), "\xBA");
}

TEST(CardFileBadInput, UnknownTypeByteIsShownAsBasic) {
  Scenario s;
  s.writeFile("ODD.EDK", cardFileBytes(defaultDesign('x'), numberedCards(1)));
  s.run({"odd"}, "");
  EXPECT_EQ(s.text(63, 23, 13), "Type: Basic  ");
}

TEST(CardFileBadInput, MissingFileLeavesNoFileLoaded) {
  Scenario s;
  s.run({"nothere"}, "{Esc}");  // Esc at the create question
  EXPECT_EQ(s.text(10, 23, 16), "No file present.");
}

}  // namespace
