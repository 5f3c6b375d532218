// Saving and deleting the card on the form, the backup they leave, and what
// the card file holds when a save fails or the program is killed halfway.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cardfile/current_file.h"
#include "cardfile/owned_file.h"
#include "cardfile/tags.h"
#include "cardform/card_view.h"
#include "cardform/saving.h"
#include "console/fatal_errors.h"
#include "console/screen.h"
#include "files/file_entry.h"
#include "platform/dos/replace.h"
#include "support/card_files.h"
#include "support/child_process.h"
#include "support/scenario.h"
#include "support/screen_text.h"

namespace {

using support::CardLines;
using support::cardFileBytes;
using support::ChildOutcome;
using support::defaultDesign;
using support::inChild;
using support::limitFileSize;
using support::padded;
using support::Scenario;
using support::shownCardNumber;
using support::shownFirstLine;
using Cards = std::vector<CardLines>;
using Bytes = std::vector<std::uint8_t>;

constexpr int DefaultRecord = 816;  // also the header length of the default outline

// Loads the file and shows its first card, as the main screen does.
void load(const std::string& name) {
  // The name comes without its extension: "CARDS" loads CARDS.EDK. The card must be read before
  // showCard can put it on the form.
  files::enterFileName(files::EntryMode::Load, name);
  cardfile::readCard(0);
  cardform::showCard();
}

void showCardNumber(int number) {
  cardfile::readCardNumber(number);
  cardform::showCard();
}

// Writes the lines over the card's text rows, as the editor leaves them.
void typeCard(const CardLines& lines) {
  const cardfile::CardOutline& o = cardfile::cardFile.outline;
  // Runs on from one sub-section to the next instead of starting again, so the second line of a
  // card goes to the first row of the second sub-section. On the default card that is row 5, with
  // the first line on row 3.
  std::size_t line = 0;
  for (int i = 0; i < o.subSectionCount(); ++i) {
    for (int row = o.subStart[i]; row <= o.subEnd[i]; ++row, ++line) {
      // Rows beyond the given lines are blanked, so nothing of the card shown before stays in the
      // text to be saved.
      const std::string text = line < lines.size() ? lines[line] : "";
      console::putText(o.leftColumn, row, 14, 0, padded(text, o.rightColumn - o.leftColumn + 1));
    }
  }
  // Without this mark saveCard returns NothingToSave, whatever stands on the form.
  cardfile::markCardChanged();
}

cardform::SaveResult save(const CardLines& card) {
  typeCard(card);
  return cardform::saveCard();
}

TEST(SavingScenario, PutsTheCardWhereItsFileTypeSays) {
  struct Case {
    const char* what;
    std::uint8_t type;
    Cards stored;
    int editedCard;  // shown before typing; 0 for a file without cards
    CardLines typed;
    Cards expected;
    int currentAfter;
  };
  // The place depends on the typed text and the file type, not on the card being edited. In the
  // second case card 3 is on the form, but card 2 is the first equal one, ignoring case, and is
  // replaced. "Dr. Ann Baker" sorts as Baker, between Adams and Cole, and Adams stays although it
  // was the card edited. In the 'S' file the article is skipped for the order but still makes the
  // titles differ, so a card is added. Type 'x' sorts Zed Baker before Brandt.
  const Case cases[] = {
      {"into a file without cards", 'n', {}, 0, {"Ann Baker", "1 High St"}, {{"Ann Baker", "1 High St"}}, 1},
      {"over the first of several equal cards",
       'n',
       {{"Adams"}, {"Ann Baker", "first"}, {"ANN BAKER", "second"}, {"Cole"}},
       3,
       {"ann baker", "new"},
       {{"Adams"}, {"ann baker", "new"}, {"ANN BAKER", "second"}, {"Cole"}},
       2},
      {"in front of the first greater card", 'n', {{"Adams"}, {"Cole"}}, 1, {"Dr. Ann Baker"},
       {{"Adams"}, {"Dr. Ann Baker"}, {"Cole"}}, 2},
      {"after the last card", 'n', {{"Adams"}, {"Cole"}}, 1, {"Zed"}, {{"Adams"}, {"Cole"}, {"Zed"}}, 3},
      {"at the end of a Basic file, even for an edited card", 'b', {{"Zed"}, {"Adams"}}, 1,
       {"Zed", "edited"}, {{"Zed"}, {"Adams"}, {"Zed", "edited"}}, 3},
      {"just before the same title with an article", 'S', {{"The Elm Trees"}, {"Oak"}}, 1, {"Elm Trees"},
       {{"Elm Trees"}, {"The Elm Trees"}, {"Oak"}}, 1},
      {"by last name in a file of an unknown type", 'x', {{"Brandt"}, {"Cole"}}, 1, {"Zed Baker"},
       {{"Zed Baker"}, {"Brandt"}, {"Cole"}}, 1},
  };
  for (const Case& c : cases) {
    Scenario s;
    const Bytes old = cardFileBytes(defaultDesign(c.type), c.stored);
    s.writeFile("CARDS.EDK", old);
    // Empty until save() has returned, so a call that ends early fails the comparison below
    // instead of matching a default value.
    std::optional<cardform::SaveResult> result;
    s.call([&] {
      load("CARDS");
      if (c.editedCard > 0) showCardNumber(c.editedCard);
      result = save(c.typed);
    });
    EXPECT_EQ(result, cardform::SaveResult::Saved) << c.what;
    // Compares the whole file, header included, with one built from the expected cards, so a
    // misplaced record or stray bytes at the end would show.
    EXPECT_EQ(s.readFile("CARDS.EDK"), cardFileBytes(defaultDesign(c.type), c.expected)) << c.what;
    EXPECT_EQ(s.readFile("CARDS.BAK"), old) << c.what;
    EXPECT_FALSE(s.fileExists("CARDS.$$$")) << c.what;
    EXPECT_EQ(cardfile::cardNumber(), c.currentAfter) << c.what;
    EXPECT_EQ(shownFirstLine(s), padded(c.typed[0], 50)) << c.what;
    EXPECT_EQ(shownCardNumber(s), padded(std::to_string(c.currentAfter), 7)) << c.what;
    EXPECT_FALSE(cardfile::cardFile.cardChanged) << c.what;
  }
}

TEST(SavingScenario, ShowsSavingOnThePromptRowInStatusColours) {
  Scenario s;
  s.writeFile("CARDS.EDK", cardFileBytes(defaultDesign(), {}));
  s.call([&] {
    load("CARDS");
    save({"Ann Baker"});
  });
  // The message is still there after the save has returned; nothing in saveCard clears the prompt
  // row.
  EXPECT_EQ(s.text(10, 0, 66), padded(std::string(26, ' ') + "...Saving...", 66));
  EXPECT_TRUE(s.attributesAre(10, 0, 66, 0x0A));
}

TEST(SavingScenario, BlankFirstLineIsRefusedInEveryFileType) {
  // The second line is filled in on purpose: text further down does not make up for a blank first
  // line, not even in a Basic file, which takes cards in any order.
  for (std::uint8_t type : {'s', 'S', 'n', 'b'}) {
    Scenario s;
    const Bytes old = cardFileBytes(defaultDesign(type), {{"Adams", "one"}, {"Cole", "two"}});
    s.writeFile("CARDS.EDK", old);
    std::optional<cardform::SaveResult> result;
    s.call([&] {
      load("CARDS");
      showCardNumber(2);
      result = save({"", "a second line"});
    });
    EXPECT_EQ(result, cardform::SaveResult::BlankFirstLine) << type;
    EXPECT_EQ(s.readFile("CARDS.EDK"), old) << type;
    EXPECT_FALSE(s.fileExists("CARDS.$$$")) << type;
    EXPECT_FALSE(s.fileExists("CARDS.BAK")) << type;
    EXPECT_EQ(s.text(25, 3, 4), "Cole") << type;  // the stored card is back on the form
    EXPECT_EQ(s.text(25, 5, 3), "two") << type;
  }
}

// With no stored card to put back on the form, the typed text stays visible, but the card no
// longer counts as changed. Another saveCard without new typing would therefore have nothing to
// save.
TEST(SavingScenario, BlankFirstLineInAFileWithoutCardsLeavesTheTypedText) {
  Scenario s;
  s.writeFile("CARDS.EDK", cardFileBytes(defaultDesign(), {}));
  std::optional<cardform::SaveResult> result;
  s.call([&] {
    load("CARDS");
    result = save({"", "a second line"});
  });
  EXPECT_EQ(result, cardform::SaveResult::BlankFirstLine);
  EXPECT_EQ(s.text(25, 5, 13), "a second line");
  EXPECT_FALSE(cardfile::cardFile.cardChanged);
  EXPECT_EQ(s.readFile("CARDS.EDK"), cardFileBytes(defaultDesign(), {}));
}

TEST(SavingScenario, NothingChangedWritesNothing) {
  Scenario s;
  const Bytes old = cardFileBytes(defaultDesign(), {{"Adams"}});
  s.writeFile("CARDS.EDK", old);
  std::optional<cardform::SaveResult> result;
  s.call([&] {
    load("CARDS");
    // Writes to the screen without markCardChanged: saveCard goes by the mark and does not compare
    // the form with the stored card.
    console::putText(25, 3, 14, 0, "Typed but never marked as changed");
    result = cardform::saveCard();
  });
  EXPECT_EQ(result, cardform::SaveResult::NothingToSave);
  EXPECT_EQ(s.readFile("CARDS.EDK"), old);
  EXPECT_FALSE(s.fileExists("CARDS.BAK"));
  EXPECT_FALSE(s.fileExists("CARDS.$$$"));
  // A blank prompt row shows that the save stopped before it announced itself.
  EXPECT_EQ(s.text(10, 0, 66), std::string(66, ' '));
}

TEST(DeletingScenario, TheCardThatFollowsOrTheNewLastCardBecomesCurrent) {
  struct Case {
    int deleted;
    Cards expected;
    const char* current;
  };
  const Cards stored = {{"Adams"}, {"Baker"}, {"Cole"}};
  // Deleting card 1 or 2 makes the next card take over its number, so that card is shown. Behind
  // card 3 there is none, and the new last card, Baker, is shown instead.
  const Case cases[] = {
      {1, {{"Baker"}, {"Cole"}}, "Baker"},
      {2, {{"Adams"}, {"Cole"}}, "Cole"},
      {3, {{"Adams"}, {"Baker"}}, "Baker"},
  };
  for (const Case& c : cases) {
    Scenario s;
    s.writeFile("CARDS.EDK", cardFileBytes(defaultDesign(), stored));
    std::optional<cardform::DeleteResult> result;
    s.call([&] {
      load("CARDS");
      showCardNumber(c.deleted);
      result = cardform::deleteCard();
    });
    EXPECT_EQ(result, cardform::DeleteResult::Deleted) << c.deleted;
    EXPECT_EQ(s.readFile("CARDS.EDK"), cardFileBytes(defaultDesign(), c.expected)) << c.deleted;
    EXPECT_EQ(s.readFile("CARDS.BAK"), cardFileBytes(defaultDesign(), stored)) << c.deleted;
    EXPECT_EQ(shownFirstLine(s), padded(c.current, 50)) << c.deleted;
    EXPECT_EQ(s.cursorColumn(), 25);
    EXPECT_EQ(s.cursorRow(), 3);
    EXPECT_EQ(s.text(10, 0, 66), padded(std::string(25, ' ') + "...Deleting...", 66));
    EXPECT_TRUE(s.attributesAre(10, 0, 66, 0x0A));
  }
}

TEST(DeletingScenario, DeletingTheOnlyCardLeavesTheHeaderAndAClearedCard) {
  Scenario s;
  s.writeFile("CARDS.EDK", cardFileBytes(defaultDesign(), {{"Adams", "1 High St"}}));
  s.call([&] {
    load("CARDS");
    EXPECT_EQ(cardform::deleteCard(), cardform::DeleteResult::Deleted);
    // The first call removed the last record, so this one finds no card and must leave the file as
    // it is.
    EXPECT_EQ(cardform::deleteCard(), cardform::DeleteResult::NoCard);
  });
  EXPECT_EQ(s.readFile("CARDS.EDK"), cardFileBytes(defaultDesign(), {}));
  EXPECT_EQ(shownFirstLine(s), std::string(50, ' '));
  EXPECT_EQ(s.text(25, 5, 50), std::string(50, ' '));
  // In a file without cards the current offset rests where the first card would begin, directly
  // behind the header.
  EXPECT_EQ(cardfile::cardFile.currentOffset, cardfile::cardFile.firstCardOffset);
  EXPECT_EQ(s.cursorColumn(), 25);
  EXPECT_EQ(s.cursorRow(), 3);
}

// On a changed card deleteCard only puts the stored text back: no record is removed and no backup
// is made. The mark is cleared as well, so a second call would delete the card.
TEST(DeletingScenario, ChangedCardOnlyDropsTheChanges) {
  Scenario s;
  const Bytes old = cardFileBytes(defaultDesign(), {{"Adams", "1 High St"}, {"Baker"}});
  s.writeFile("CARDS.EDK", old);
  std::optional<cardform::DeleteResult> result;
  s.call([&] {
    load("CARDS");
    typeCard({"Adams", "2 Low Rd"});
    result = cardform::deleteCard();
  });
  EXPECT_EQ(result, cardform::DeleteResult::ChangesDropped);
  EXPECT_EQ(s.readFile("CARDS.EDK"), old);
  EXPECT_FALSE(s.fileExists("CARDS.BAK"));
  EXPECT_EQ(s.text(25, 5, 9), "1 High St");
  EXPECT_FALSE(cardfile::cardFile.cardChanged);
}

TEST(SavingScenario, BackupHoldsTheVersionBeforeTheLastChange) {
  Scenario s;
  const Bytes first = cardFileBytes(defaultDesign(), {{"Adams"}, {"Cole"}});
  s.writeFile("CARDS.EDK", first);
  s.writeFile("CARDS.BAK", Bytes{'o', 'l', 'd'});
  s.call([&] {
    load("CARDS");
    save({"Baker"});
    EXPECT_EQ(s.readFile("CARDS.BAK"), first);
    // The saved card became the current one, so this deletes Baker again. The file is back to its
    // first contents, and the backup moves on to the version with three cards.
    cardform::deleteCard();
  });
  EXPECT_EQ(s.readFile("CARDS.BAK"), cardFileBytes(defaultDesign(), {{"Adams"}, {"Baker"}, {"Cole"}}));
  EXPECT_EQ(s.readFile("CARDS.EDK"), first);
}

TEST(SavingScenario, TagsStayWithCardNumbers) {
  Scenario s;
  s.writeFile("CARDS.EDK", cardFileBytes(defaultDesign(), {{"Baker"}, {"Cole"}, {"Drew"}}));
  s.call([&] {
    load("CARDS");
    cardfile::setTag(2, true);
    // Tags belong to numbers, not to cards: the tag on 2 was set while Cole stood there, and now
    // it marks Baker.
    save({"Adams"});  // Baker moves to card 2, Cole to 3
    EXPECT_TRUE(cardfile::isTagged(2));
    EXPECT_FALSE(cardfile::isTagged(3));
    showCardNumber(2);
    EXPECT_EQ(s.text(25, 3, 5), "Baker");
    EXPECT_EQ(s.text(3, 2, 6), "Tagged");
    showCardNumber(1);
    cardform::deleteCard();  // Baker is card 1 again, and card 2 is Cole
    EXPECT_TRUE(cardfile::isTagged(2));
  });
}

// 19 lines of 50 characters: 969-byte records, 1081 cards to a chunk of
// the copy (sixteen 65534-byte blocks, less room for the inserted card).
cardfile::HeaderDesign largeCardDesign() {
  // Only the type is set; the rest of the design keeps its defaults, which give the large record.
  cardfile::HeaderDesign design;
  design.fileType = 's';
  return design;
}

TEST(SavingScenario, LargeRecordsArePlacedAcrossChunkBorders) {
  // Sixteen blocks are 16 * 65534 = 1048544 bytes. Less one record of 969 bytes that leaves
  // 1047575, which holds 1081 whole records. The cases below are placed by this number, so it must
  // change together with the copy's buffer size or the record length.
  constexpr int Chunk = 1081;
  // Two full chunks of 1081 and a last one of 2400 - 2162 = 238 cards.
  constexpr int StoredCards = 2400;
  // Card i (from 0) has the key 2i + 1000: the odd keys fall between cards.
  auto key = [](int value) { return "K" + std::to_string(value); };
  auto storedKey = [](int index) { return 1000 + 2 * index; };
  std::vector<CardLines> stored;
  // Keys run from K1000 to K5798. All have four digits, so their order as text is their order as
  // numbers; with more cards than four digits can hold, the list would no longer be sorted.
  for (int i = 0; i < StoredCards; ++i) stored.push_back({key(storedKey(i)), "stored"});
  struct Case {
    std::string firstLine;
    int position;  // the saved card's number
    bool replaces;
  };
  // Card numbers start at 1 and indexes at 0. The last card of chunk 1 has index 1080 and key 1000
  // + 2 * 1080 = 3160, so K3159 becomes card 1081 and K3161 card 1082. K3162 is already stored as
  // card 1082 and is replaced. Chunk 3 starts at index 2162 with K5324, so K5323 becomes card
  // 2163. K0999 needs its leading zero, since "K999" would sort behind the others.
  const Case cases[] = {
      {"K0999", 1, false},                                    // in front of chunk 1
      {key(storedKey(Chunk - 1) - 1), Chunk, false},          // in front of the last card of a full chunk
      {key(storedKey(Chunk - 1) + 1), Chunk + 1, false},      // greater than all of chunk 1: first of chunk 2
      {key(storedKey(Chunk)), Chunk + 1, true},               // equal to the first card of chunk 2
      {key(storedKey(2 * Chunk) - 1), 2 * Chunk + 1, false},  // in front of the first card of chunk 3
      {key(storedKey(StoredCards - 1) - 1), StoredCards, false},  // inside the last, shorter chunk
      {key(storedKey(StoredCards - 1) + 1), StoredCards + 1, false},  // after every card
  };
  for (const Case& c : cases) {
    Scenario s;
    s.writeFile("BIG.EDK", cardFileBytes(largeCardDesign(), stored));
    Cards expected = stored;
    const CardLines typed = {c.firstLine, "saved"};
    if (c.replaces) {
      expected[c.position - 1] = typed;
    } else {
      expected.insert(expected.begin() + (c.position - 1), typed);
    }
    s.call([&] {
      load("BIG");
      // Guards the chunk arithmetic above. A failure here leaves only the lambda, so nothing is
      // saved and the checks after the call fail as well.
      ASSERT_EQ(cardfile::cardFile.outline.recordSize, 969);
      save(typed);
    });
    EXPECT_EQ(s.readFile("BIG.EDK"), cardFileBytes(largeCardDesign(), expected)) << c.firstLine;
    EXPECT_EQ(cardfile::cardNumber(), c.position) << c.firstLine;
  }
}

// ---------------------------------------------------------------------------
// Failures and kills. Each runs in a child process, which reports back
// through a pipe and never returns into the test.

const Cards OldCards = {{"Adams"}, {"Cole"}, {"Drew"}};
const CardLines SavedCard = {"Baker"};
// Sorted as the save leaves them, with Baker between Adams and Cole.
const Cards NewCards = {{"Adams"}, {"Baker"}, {"Cole"}, {"Drew"}};

// The prompt row while the fatal-error box waited for its key.
std::string fatalPrompt(const Scenario& s) {
  // Returned in place of the prompt row, so that a program that went on running fails the
  // comparison with a readable text.
  if (!s.exited() || s.host.waits.empty()) return "the program did not end";
  return s.rowAtWait(s.host.waits.size() - 1, 0).substr(10, 66);
}

TEST(SavingFaults, FailuresEndWithTheirCodeAndKeepTheFiles) {
  namespace dos = platform::dos;
  // The header is as long as one record, so four cards make 816 * 5 = 4080 bytes.
  const std::size_t newSize = DefaultRecord * (1 + NewCards.size());
  struct Case {
    const char* what;
    // Runs in the child between loading and saving, so the load itself succeeds and the changed
    // globals, hook or size limit do not reach the next case.
    std::function<void(Scenario&)> arrange;
    int code;
    bool backupIsOldCardFile;
  };
  // Raising endOffset by 816 makes the program expect one record more than the file holds, so the
  // copy comes up short. The limit of 2 * 816 + 100 = 1732 bytes falls 100 bytes into the second
  // card of the new file, and the one of 4079 spares all but its last byte. In the last case the
  // new file is removed once the backup is made; only there has CARDS.BAK already become the old
  // card file.
  const Case cases[] = {
      {"utility file cannot be created", [](Scenario&) { cardfile::ownedCardFile.tempName = "C:\\NODIR\\CARDS.$$$"; },
       2, false},
      {"card file shorter than when it was loaded",
       [](Scenario&) { cardfile::ownedCardFile.endOffset += DefaultRecord; }, 10, false},
      {"write limit inside the header", [](Scenario&) { limitFileSize(100); }, 11, false},
      {"write limit inside the cards", [](Scenario&) { limitFileSize(DefaultRecord * 2 + 100); }, 11, false},
      {"write limit one byte short of the new file", [=](Scenario&) { limitFileSize(newSize - 1); }, 11,
       false},
      {"new file cannot take the card file's place",
       [](Scenario& s) {
         dos::afterReplaceStep = [&s](dos::ReplaceStep step) {
           if (step == dos::ReplaceStep::BackupKept) std::filesystem::remove(s.directory() / "CARDS.$$$");
         };
       },
       1, true},
  };
  const Bytes oldFile = cardFileBytes(defaultDesign(), OldCards);
  const Bytes oldBackup = cardFileBytes(defaultDesign(), {{"Older"}});
  for (const Case& c : cases) {
    Scenario s;
    s.writeFile("CARDS.EDK", oldFile);
    s.writeFile("CARDS.BAK", oldBackup);
    const ChildOutcome outcome = inChild([&] {
      // {Esc} answers the fatal-error box. The program's end is caught by the scenario, so control
      // comes back here and fatalPrompt can read the recorded screens.
      s.call(
          [&] {
            load("CARDS");
            c.arrange(s);
            save(SavedCard);
          },
          "{Esc}");
      return fatalPrompt(s);
    });
    // Makes sure the child ended by itself and was not killed by a signal; only then does its
    // report say how the save ended.
    ASSERT_TRUE(WIFEXITED(outcome.status)) << c.what;
    EXPECT_EQ(outcome.report, console::fatalMessage(static_cast<console::FatalCode>(c.code))) << c.what;
    // Read by the parent after the child is gone, so this is what a failed save leaves on the
    // disk.
    EXPECT_EQ(s.readFile("CARDS.EDK"), oldFile) << c.what;
    EXPECT_EQ(s.readFile("CARDS.BAK"), c.backupIsOldCardFile ? oldFile : oldBackup) << c.what;
  }
}

TEST(SavingFaults, KilledAtAnyStepTheCardFileIsTheOldOrTheNewVersion) {
  namespace dos = platform::dos;
  const Bytes oldFile = cardFileBytes(defaultDesign(), OldCards);
  const Bytes newFile = cardFileBytes(defaultDesign(), NewCards);
  for (dos::ReplaceStep killedAt : {dos::ReplaceStep::OldBackupDeleted, dos::ReplaceStep::BackupKept,
                                    dos::ReplaceStep::NewFileInPlace, dos::ReplaceStep::DirectoryFlushed}) {
    const int step = static_cast<int>(killedAt);
    Scenario s;
    s.writeFile("CARDS.EDK", oldFile);
    s.writeFile("CARDS.BAK", Bytes{'o', 'l', 'd'});
    const ChildOutcome outcome = inChild([&] {
      dos::afterReplaceStep = [killedAt](dos::ReplaceStep reached) {
        // SIGKILL cannot be caught, so no cleanup code runs and the files stay just as this step
        // left them.
        if (reached == killedAt) raise(SIGKILL);
      };
      s.call([&] {
        load("CARDS");
        save(SavedCard);
      });
      return std::string("not killed");
    });
    // If the step is never reached, the child returns "not killed" and exits normally, which fails
    // here instead of passing unnoticed.
    ASSERT_TRUE(WIFSIGNALED(outcome.status) && WTERMSIG(outcome.status) == SIGKILL) << step;
    // Depends on ReplaceStep listing its steps in the order they happen. From NewFileInPlace on
    // the new version must be there; before that the old one must still be whole under its own
    // name.
    const bool replaced = killedAt >= dos::ReplaceStep::NewFileInPlace;
    EXPECT_EQ(s.readFile("CARDS.EDK"), replaced ? newFile : oldFile) << step;
    // After OldBackupDeleted the earlier backup is gone and the new one not yet made, so CARDS.BAK
    // is not looked at for that step.
    if (killedAt >= dos::ReplaceStep::BackupKept) {
      EXPECT_EQ(s.readFile("CARDS.BAK"), oldFile) << step;
    }
  }
}

TEST(SavingFaults, CopiedBackupIsCompleteOrAbsent) {
  namespace dos = platform::dos;
  Scenario s;
  // Twice the limit set further down, so the second copy breaks off halfway through.
  const Bytes contents(200000, 'x');
  s.writeFile("CARDS.EDK", contents);
  const auto from = s.directory() / "CARDS.EDK";
  ASSERT_TRUE(dos::copyFlushed(from, s.directory() / "CARDS.BAK"));
  EXPECT_EQ(s.readFile("CARDS.BAK"), contents);
  EXPECT_FALSE(dos::copyFlushed(from, s.directory() / "CARDS.BAK"));  // never over a file
  const ChildOutcome outcome = inChild([&] {
    // Set in the child so that the limit ends with it and the test itself can go on writing files.
    limitFileSize(100000);
    return std::string(dos::copyFlushed(from, s.directory() / "SHORT.BAK") ? "copied" : "failed");
  });
  EXPECT_EQ(outcome.report, "failed");
  // The part already written has to be removed again, since half a backup could be mistaken for a
  // whole one.
  EXPECT_FALSE(s.fileExists("SHORT.BAK"));
}

}  // namespace
