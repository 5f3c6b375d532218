// Deleting the tagged cards (F10), going to a card by number (F6) and
// deleting the whole current file (Alt-F10).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/file_commands.h"
#include "cardfile/current_file.h"
#include "cardfile/tags.h"
#include "cardform/card_view.h"
#include "cardform/go_to_card.h"
#include "console/keys_row.h"
#include "console/screen.h"
#include "files/file_entry.h"
#include "support/card_files.h"
#include "support/scenario.h"
#include "support/screen_text.h"

namespace {

using support::CardLines;
using support::cardFileBytes;
using support::defaultDesign;
using support::numberedCards;
using support::padded;
using support::Scenario;
using support::shownCardNumber;
using support::shownFirstLine;
using Cards = std::vector<CardLines>;
using Bytes = std::vector<std::uint8_t>;

constexpr int Record = 816;

// The index of the wait for the script's last key.
std::size_t waitForLastKey(const std::string& keys) { return support::parseKeys(keys).size() - 1; }

// Card 1 is tagged in each case, so its tag afterwards tells whether the tags were cleared.
TEST(BulkDeletionScenario, DeletesTheTaggedCardsAfterAsking) {
  struct Case {
    const char* what;
    const char* keys;
    Cards left;  // the cards left; the file is untouched when all four are
    bool tagsCleared;
  };
  const Cards four = numberedCards(4);
  // The x in the second case is no answer, so the question waits on for Esc. In the third, F9 on
  // card 1 and again two cards further on tags 1 and 3, which leaves the second and fourth.
  const Case cases[] = {
      {"the question declined", "{F9}{F10}n", four, false},
      {"the question cancelled", "{F9}{F10}x{Esc}", four, false},
      {"some cards tagged", "{F9}{PgDn}{PgDn}{F9}{F10}Y", {four[1], four[3]}, true},
      {"every card tagged", "{F9}{PgDn}{F9}{PgDn}{F9}{PgDn}{F9}{F10}y", {}, true},
  };
  for (const Case& c : cases) {
    Scenario s;
    const Bytes old = cardFileBytes(defaultDesign(), four);
    s.writeFile("CARDS.EDK", old);
    s.run({"cards"}, c.keys);
    // Waits count from 0, one for each key, so this picks the screen as it stood just before the
    // answer was typed.
    const std::size_t question = waitForLastKey(c.keys);
    EXPECT_EQ(s.rowAtWait(question, 0).substr(10, 66),
              padded("Do you wish to delete all the tagged cards (Y/N)?", 66))
        << c.what;
    EXPECT_EQ(s.rowAtWait(question, 24).substr(10, 66), console::EscQuitKeys) << c.what;

    EXPECT_EQ(s.readFile("CARDS.EDK"), cardFileBytes(defaultDesign(), c.left)) << c.what;
    // Deleting takes cards away, so an equal count means an untouched file, and then no backup may
    // appear either.
    const bool changed = c.left.size() != four.size();
    EXPECT_EQ(s.fileExists("CARDS.BAK"), changed) << c.what;
    if (changed) {
      EXPECT_EQ(s.readFile("CARDS.BAK"), old) << c.what;
    }
    // The working file must be gone whether the deletion ran or was refused.
    EXPECT_FALSE(s.fileExists("CARDS.$$$")) << c.what;
    // Tags go by number: after cards 1 and 3 are deleted, a tag left on 1 would mark what used to
    // be card 2.
    EXPECT_EQ(cardfile::isTagged(1), !c.tagsCleared) << c.what;

    // The main screen shows card 1 again, or an empty card in a file
    // without cards.
    EXPECT_EQ(shownFirstLine(s), padded(c.left.empty() ? "" : c.left[0][0], 50)) << c.what;
    EXPECT_EQ(shownCardNumber(s), "1      ") << c.what;
    EXPECT_EQ(s.text(3, 2, 6), c.tagsCleared ? "      " : "Tagged") << c.what;
  }
}

TEST(BulkDeletionScenario, ShowsItsProgressInStatusColours) {
  Scenario s;
  s.writeFile("CARDS.EDK", cardFileBytes(defaultDesign(), numberedCards(2)));
  // The command is called directly, without the main loop, whose next turn would blank the prompt
  // row and the progress text with it.
  s.call([] {
    files::enterFileName(files::EntryMode::Load, "CARDS");
    cardfile::setTag(2, true);
    app::deleteTaggedCards();
  }, "y");
  EXPECT_EQ(s.text(10, 0, 66), padded(std::string(17, ' ') + "...Deleting all tagged cards...", 66));
  EXPECT_TRUE(s.attributesAre(10, 0, 66, 0x0A));
  EXPECT_EQ(s.readFile("CARDS.EDK"), cardFileBytes(defaultDesign(), numberedCards(1)));
}

TEST(BulkDeletionScenario, LeavesOutStrayBytesAfterTheLastCard) {
  Scenario s;
  Bytes damaged = cardFileBytes(defaultDesign(), numberedCards(3));
  // Three bytes are too few for a record. They must not be carried into the new file behind card
  // 3, while the backup keeps them because it is the old file byte for byte.
  damaged.insert(damaged.end(), {'x', 'y', 'z'});
  s.writeFile("CARDS.EDK", damaged);
  s.run({"cards"}, "{PgDn}{F9}{F10}y");
  EXPECT_EQ(s.readFile("CARDS.EDK"), cardFileBytes(defaultDesign(), {{"Card 1"}, {"Card 3"}}));
  EXPECT_EQ(s.readFile("CARDS.BAK"), damaged);
}

TEST(GoToCardScenario, MakesTheNumberedCardCurrent) {
  struct Case {
    const char* entry;
    int cards;
    int shown;  // the current card afterwards; card 2 is current before
    bool moved;
  };
  // Leading blanks and a plus sign are accepted and reading stops at the first other character, so
  // " +3x7" means 3. Zero, a negative number, an empty entry and Esc leave card 2 current. 65537
  // is one more than 16 bits can count and would turn into 1 if it were cut to them.
  const Case cases[] = {
      {"4{Enter}", 5, 4, true},
      {" +3x7{Enter}", 5, 3, true},
      {"0{Enter}", 5, 2, false},
      {"-4{Enter}", 5, 2, false},
      {"{Enter}", 5, 2, false},
      {"4{Esc}", 5, 2, false},
      {"99{Enter}", 5, 5, true},
      {"65537{Enter}", 5, 5, true},  // past the last card: the last card
      {"3{Enter}", 0, 1, true},      // a file without cards stays at card 1
  };
  for (const Case& c : cases) {
    Scenario s;
    s.writeFile("CARDS.EDK", cardFileBytes(defaultDesign(), numberedCards(c.cards)));
    s.call([&] {
      files::enterFileName(files::EntryMode::Load, "CARDS");
      // A step of 1 from the first card makes card 2 current, so that staying put can be told from
      // a jump to card 1. A file without cards has nowhere to step.
      cardfile::readCard(c.cards > 0 ? 1 : 0);
      cardform::showCard();
      cardfile::markCardChanged();  // unsaved edits in the editor
      // An arbitrary place, away from the prompt, to show that the cursor is put back where it
      // was.
      console::setCursor(40, 7);
      cardform::goToCard();
    }, c.entry);
    EXPECT_EQ(cardfile::cardNumber(), c.shown) << c.entry;
    // Moving reads a card afresh and so drops the changed mark; an entry that goes nowhere must
    // keep the unsaved edits marked.
    EXPECT_EQ(cardfile::cardFile.cardChanged, !c.moved) << c.entry;
    if (c.cards > 0) {
      EXPECT_EQ(shownFirstLine(s), padded("Card " + std::to_string(c.shown), 50)) << c.entry;
      EXPECT_EQ(shownCardNumber(s), padded(std::to_string(c.shown), 7)) << c.entry;
    }
    EXPECT_EQ(s.text(10, 0, 66), std::string(66, ' ')) << c.entry;
    EXPECT_EQ(s.cursorColumn(), 40) << c.entry;
    EXPECT_EQ(s.cursorRow(), 7) << c.entry;
  }
}

TEST(GoToCardScenario, AsksOnThePromptRowWithTheInputBehindTheText) {
  Scenario s;
  s.writeFile("CARDS.EDK", cardFileBytes(defaultDesign(), numberedCards(3)));
  s.run({"cards"}, "{F6}3{Enter}");
  EXPECT_EQ(s.rowAtWait(1, 0).substr(10, 66), padded("Go to card number:", 66));
  EXPECT_EQ(s.rowAtWait(1, 24).substr(10, 66), console::EscQuitKeys);
  // The prompt starts at column 10 and is 18 characters long, so it ends at 27; one blank follows
  // and the input starts at 29. Wait 0 was for F6, wait 1 is for the digit.
  EXPECT_EQ(s.host.waits[1].cursorColumn, 29);
  EXPECT_EQ(s.host.waits[1].cursorRow, 0);
  EXPECT_EQ(s.rowAtWait(2, 0).substr(29, 2), "3 ");
  EXPECT_EQ(shownFirstLine(s), padded("Card 3", 50));
}

TEST(GoToCardScenario, WorksFromTheEditor) {
  Scenario s;
  s.writeFile("CARDS.EDK", cardFileBytes(defaultDesign(), numberedCards(3)));
  // The e opens the editor and X changes the card, so F6 first asks about the changes before it
  // asks for a number.
  s.run({"cards"}, "eX{F6}n3{Enter}");  // n: the changes are dropped
  EXPECT_EQ(shownFirstLine(s), padded("Card 3", 50));
  EXPECT_FALSE(cardfile::cardFile.cardChanged);
}

TEST(FileDeletionScenario, DeletesTheCurrentFileOnlyOnYes) {
  struct Case {
    const char* keys;
    bool deleted;
  };
  // The second case shows that a key which is no answer leaves the question open, and that a
  // capital Y will do.
  for (const Case c : {Case{"{Alt-F10}y", true}, Case{"{Alt-F10}xY", true}, Case{"{Alt-F10}n", false},
                       Case{"{Alt-F10}{Esc}", false}}) {
    Scenario s;
    const Bytes cards = cardFileBytes(defaultDesign(), numberedCards(2));
    s.writeFile("CARDS.EDK", cards);
    s.writeFile("CARDS.BAK", cards);
    // Not what a save writes, so loading the file leaves it alone too.
    s.writeFile("CARDS.$$$", {'n', 'o', 't', 'e', 's'});
    s.run({"cards"}, c.keys);
    const std::size_t question = waitForLastKey(c.keys);
    EXPECT_EQ(s.rowAtWait(question, 0).substr(10, 66),
              padded("Do you wish to delete the current file (Y/N)?", 66))
        << c.keys;
    EXPECT_EQ(s.rowAtWait(question, 24).substr(10, 66), console::EscQuitKeys) << c.keys;
    EXPECT_EQ(s.fileExists("CARDS.EDK"), !c.deleted) << c.keys;
    // The backup and the working-file name sit beside the card file with the same stem, and must
    // survive the deletion as well as the refusal.
    EXPECT_TRUE(s.fileExists("CARDS.BAK")) << c.keys;
    EXPECT_TRUE(s.fileExists("CARDS.$$$")) << c.keys;
    EXPECT_EQ(cardfile::cardFile.loaded, !c.deleted) << c.keys;
    if (!c.deleted) {
      EXPECT_EQ(s.readFile("CARDS.EDK"), cards) << c.keys;
      EXPECT_EQ(shownFirstLine(s), padded("Card 1", 50)) << c.keys;
    }
  }
}

// The name asked for after the deletion loads whatever type byte its
// header holds, and shows its first card.
TEST(FileDeletionScenario, TheFileLoadedAfterTheDeletionShowsItsFirstCard) {
  for (const std::uint8_t typeByte : {std::uint8_t{'n'}, std::uint8_t{0}}) {
    Scenario s;
    s.writeFile("CARDS.EDK", cardFileBytes(defaultDesign(), numberedCards(2)));
    s.writeFile("OTHER.EDK", cardFileBytes(defaultDesign(typeByte), {{"Other 1"}, {"Other 2"}}));
    // The y answers the question and the rest is typed at the name prompt that follows it.
    s.run({"cards"}, "{Alt-F10}yOTHER{Enter}");
    EXPECT_FALSE(s.fileExists("CARDS.EDK"));
    EXPECT_TRUE(cardfile::cardFile.loaded) << int{typeByte};
    EXPECT_EQ(shownFirstLine(s), padded("Other 1", 50)) << int{typeByte};
    EXPECT_EQ(shownCardNumber(s), "1      ") << int{typeByte};
  }
}

}  // namespace
