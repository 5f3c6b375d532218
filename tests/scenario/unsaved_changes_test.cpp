// Changes left on the form after the editor: Q and F3 ask before they are
// lost, and nothing is asked when there are none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/card_files.h"
#include "support/scenario.h"

namespace {

using support::cardFileBytes;
using support::defaultDesign;
using support::Scenario;

constexpr int PromptRow = 0;
const std::string Question = "The card has changed. Save it (Y/N)?";

std::vector<std::uint8_t> twoCards() { return cardFileBytes(defaultDesign(), {{"Adams"}, {"Cole"}}); }

// Card 1's first line becomes "Baker", and the editor is left with Esc.
const std::string EditWithoutSaving = "E{Ctrl-Y}Baker{Esc}";

TEST(UnsavedChanges, QuitAsksAndEachAnswerDoesWhatItSays) {
  struct Case {
    const char* answer;
    bool exits;
    std::vector<support::CardLines> fileAfter;
  };
  const Case cases[] = {
      {"y", true, {{"Adams"}, {"Baker"}, {"Cole"}}},  // saved as F2 would, in the file's order
      {"n", true, {{"Adams"}, {"Cole"}}},
      {"{Esc}", false, {{"Adams"}, {"Cole"}}},
  };
  for (const Case& c : cases) {
    Scenario s;
    s.writeFile("CARDS.EDK", twoCards());
    s.run({"cards"}, EditWithoutSaving + "q" + c.answer);
    const std::size_t question = s.host.waits.size() - (c.exits ? 1 : 2);
    EXPECT_EQ(s.rowAtWait(question, PromptRow).substr(10, 66), Question + std::string(66 - Question.size(), ' '))
        << c.answer;
    EXPECT_EQ(s.rowAtWait(question, 24).substr(10, 10), " Esc=quit ") << c.answer;
    EXPECT_EQ(s.exited(), c.exits) << c.answer;
    EXPECT_EQ(s.readFile("CARDS.EDK"), cardFileBytes(defaultDesign(), c.fileAfter)) << c.answer;
    if (!c.exits) {
      EXPECT_EQ(s.text(25, 3, 5), "Baker") << "the text stays on the form";
    }
  }
}

TEST(UnsavedChanges, LoadingAnotherFileAsksFirst) {
  Scenario s;
  s.writeFile("CARDS.EDK", twoCards());
  s.run({"cards"}, EditWithoutSaving + "{F3}y");
  EXPECT_EQ(s.rowAtWait(s.host.waits.size() - 2, PromptRow).substr(10, Question.size()), Question);
  EXPECT_EQ(s.row(PromptRow).substr(10, 16), "Enter file name:");
  EXPECT_EQ(s.readFile("CARDS.EDK"), cardFileBytes(defaultDesign(), {{"Adams"}, {"Baker"}, {"Cole"}}));
}

TEST(UnsavedChanges, NothingIsAskedWithoutChanges) {
  for (const char* keys : {"q", "E{Esc}q", "E{Ctrl-Y}Baker{F2}{Esc}q"}) {
    Scenario s;
    s.writeFile("CARDS.EDK", twoCards());
    s.run({"cards"}, keys);
    EXPECT_TRUE(s.exited()) << keys;
  }
}

}  // namespace
