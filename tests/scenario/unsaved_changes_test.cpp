// Changes not saved: every key that would drop them asks first, on the
// main screen and in the editor; the "Changed" mark shows while they last;
// nothing is asked when there are none.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cardfile/current_file.h"
#include "platform/video.h"
#include "support/card_files.h"
#include "support/scenario.h"
#include "support/screen_text.h"

namespace {

using support::cardFileBytes;
using support::defaultDesign;
using support::padded;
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

// Card 2 of three, tagged, gets an "X" at the start of its second line: a
// change that a save puts back in card 2's place.
const std::string TagAndChangeCard2 = "{PgDn}{F9}E{Down}X";
constexpr int SecondLineRow = 5;

std::vector<std::uint8_t> threeCards(bool changed) {
  std::vector<support::CardLines> cards = support::numberedCards(3);
  if (changed) cards[1].push_back("X");
  return cardFileBytes(defaultDesign(), cards);
}

std::optional<std::size_t> waitAskingToSave(const Scenario& s) {
  for (std::size_t i = 0; i < s.host.waits.size(); ++i) {
    if (s.rowAtWait(i, PromptRow).substr(10, 66) == padded(Question, 66)) return i;
  }
  return std::nullopt;
}

// The cells on the window page while it is open (the list), else on the
// screen.
std::string shownText(const Scenario& s, int column, int row, std::size_t length) {
  const platform::WindowPage& page = platform::windowPage;
  if (!page.open) return s.text(column, row, static_cast<int>(length));
  std::string text;
  for (std::size_t i = 0; i < length; ++i) {
    text += static_cast<char>(page.cells[(static_cast<std::size_t>(row * page.size.columns + column) + i) * 2]);
  }
  return text;
}

// Each key that would show another card asks first: Y saves the changes
// and N drops them, and either way the key then does what it does; Esc
// stays with the changes and does nothing else.
TEST(UnsavedChanges, EveryKeyThatWouldDropTheChangesAsksFirst) {
  struct Case {
    const char* keys;  // after the change, on the main screen (after Esc) or in the editor
    int row;           // where the key's own work shows once it ran
    int column;
    const char* shown;
  };
  const Case cases[] = {
      {"{Esc}{PgDn}", 23, 56, "3"},
      {"{Esc}{PgUp}", 23, 56, "1"},
      {"{Esc}{Home}", 23, 56, "1"},
      {"{Esc}{End}", 23, 56, "3"},
      {"{Esc}{F9}", 2, 3, "      "},
      {"{Esc}{Alt-F9}", 2, 3, "      "},
      {"{Esc}{F6}", PromptRow, 10, "Go to card number:"},
      {"{Esc}{F8}", 0, 0, " F1=help Enter=show card"},  // on the list's page
      {"{Esc}s", PromptRow, 10, "Find:"},
      {"{Esc}{F5}", PromptRow, 10, "Find:"},
      {"{Esc}{F3}", PromptRow, 10, "Enter file name:"},
      {"{Esc}{F4}", PromptRow, 10, "Enter the input file name"},
      {"{Ctrl-PgDn}", 23, 56, "3"},
      {"{Ctrl-PgUp}", 23, 56, "1"},
      {"{F6}", PromptRow, 10, "Go to card number:"},
      {"{F5}", PromptRow, 10, "Find:"},
  };
  for (const Case& c : cases) {
    for (const char* answer : {"y", "n", "{Esc}"}) {
      SCOPED_TRACE(std::string(c.keys) + answer);
      Scenario s;
      s.writeFile("CARDS.EDK", threeCards(false));
      s.run({"cards"}, TagAndChangeCard2 + c.keys + answer);
      const std::optional<std::size_t> question = waitAskingToSave(s);
      ASSERT_TRUE(question);
      EXPECT_EQ(s.rowAtWait(*question, 24).substr(10, 66), padded(" Esc=quit", 66));
      EXPECT_EQ(s.rowAtWait(*question, 22).substr(3, 7), "Changed");
      const bool stays = answer == std::string("{Esc}");
      EXPECT_EQ(s.readFile("CARDS.EDK"), threeCards(answer == std::string("y")));
      EXPECT_EQ(cardfile::cardFile.cardChanged, stays);
      if (stays) {
        EXPECT_EQ(s.text(25, SecondLineRow, 1), "X") << "the change stays on the form";
        EXPECT_EQ(s.text(56, 23, 1), "2");
        EXPECT_EQ(s.text(10, PromptRow, 66), std::string(66, ' ')) << "nothing more is asked";
        EXPECT_EQ(s.text(10, 24, 66), s.rowAtWait(*question - 1, 24).substr(10, 66)) << "the keys row is back";
      } else {
        EXPECT_EQ(shownText(s, c.column, c.row, std::string(c.shown).size()), c.shown) << "the key did its work";
      }
    }
  }
}

// F10 asks about the changes before its own question but saves them only
// after the tagged cards are gone, so the cards deleted are the ones that
// were tagged; a save could give other cards their numbers.
TEST(UnsavedChanges, DeletingTheTaggedCardsSavesAfterTheDeletion) {
  Scenario s;
  s.writeFile("CARDS.EDK", cardFileBytes(defaultDesign(), {{"Adams"}, {"Cole"}}));
  // Cole (card 2) is tagged; card 1 becomes "Baker", which a save puts at 2.
  s.run({"cards"}, "{PgDn}{F9}{PgUp}E{Ctrl-Y}Baker{Esc}{F10}yy");
  const std::optional<std::size_t> question = waitAskingToSave(s);
  ASSERT_TRUE(question);
  EXPECT_EQ(s.rowAtWait(*question + 1, PromptRow).substr(10, 49),
            "Do you wish to delete all the tagged cards (Y/N)?");
  EXPECT_EQ(s.readFile("CARDS.EDK"), cardFileBytes(defaultDesign(), {{"Adams"}, {"Baker"}}));

  Scenario stays;
  stays.writeFile("CARDS.EDK", cardFileBytes(defaultDesign(), {{"Adams"}, {"Cole"}}));
  stays.run({"cards"}, "{PgDn}{F9}E{Ctrl-Y}Baker{Esc}{F10}{Esc}");
  EXPECT_EQ(stays.text(25, 3, 5), "Baker");
  EXPECT_EQ(stays.text(3, 2, 6), "Tagged");
  EXPECT_EQ(stays.readFile("CARDS.EDK"), cardFileBytes(defaultDesign(), {{"Adams"}, {"Cole"}}));
}

// Keys that leave the card on the form alone keep it, mark and all.
TEST(UnsavedChanges, KeysThatKeepTheCardAskNothing) {
  for (const char* keys : {"{Esc}{F1}{Esc}", "{Esc}{F7}{Esc}", "{Esc}{F2}{Esc}", "{Esc}{Ctrl-PrtSc}{Esc}", "{F1}{Esc}"}) {
    SCOPED_TRACE(keys);
    Scenario s;
    s.writeFile("CARDS.EDK", threeCards(false));
    s.run({"cards"}, TagAndChangeCard2 + keys);
    EXPECT_FALSE(waitAskingToSave(s));
    EXPECT_TRUE(cardfile::cardFile.cardChanged);
    EXPECT_EQ(s.text(25, SecondLineRow, 1), "X");
    EXPECT_EQ(s.text(3, 22, 7), "Changed");
  }
}

// The mark stands beside the bottom border, under where "Tagged" stands,
// from the first change until the card is saved or dropped; the cells
// come back as they were.
TEST(UnsavedChanges, TheChangedMarkShowsWhileTheCardDiffersFromTheFile) {
  Scenario s;
  s.writeFile("CARDS.EDK", threeCards(false));
  s.run({"cards"}, "E{Down}X{F2}{Esc}");
  const std::size_t typed = 3;  // the wait for F2, after X
  EXPECT_EQ(s.rowAtWait(typed - 1, 22).substr(3, 7), std::string(7, ' ')) << "no change yet";
  EXPECT_EQ(s.rowAtWait(typed, 22).substr(3, 7), "Changed");
  EXPECT_EQ(s.attributeAtWait(typed, 3, 22), 0x0A) << "in the status colours, as Tagged";
  EXPECT_EQ(s.rowAtWait(typed + 1, 22).substr(3, 7), std::string(7, ' ')) << "saved";
  for (int column = 3; column < 10; ++column) {
    EXPECT_EQ(s.attributeAtWait(typed + 1, column, 22), s.attributeAtWait(typed - 1, column, 22)) << column;
  }
}

}  // namespace
