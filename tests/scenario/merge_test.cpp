// F4: merging a card file or a .PRN text file into the current file.
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "app/program.h"
#include "cardfile/collation.h"
#include "cardfile/current_file.h"
#include "cardfile/tags.h"
#include "console/fatal_errors.h"
#include "console/keys_row.h"
#include "files/file_entry.h"
#include "merge/merge.h"
#include "platform/host.h"
#include "platform/video.h"
#include "support/card_files.h"
#include "support/scenario.h"
#include "support/screen_text.h"

namespace {

using support::cardFileBytes;
using support::CardLines;
using support::defaultDesign;
using support::padded;
using support::Scenario;
using support::shownCardNumber;
using support::shownFirstLine;
using Cards = std::vector<CardLines>;
using Bytes = std::vector<std::uint8_t>;
using cardfile::HeaderDesign;

// The type byte decides what the tests below expect of a merge: a Name file comes out sorted with
// equal cards made one, a Basic file keeps its order and takes the input cards at its end.
constexpr std::uint8_t Name = 'n';
constexpr std::uint8_t Basic = 'b';

// The utility files the merge and its sort make beside the card file.
const char* const UtilityFiles[] = {"$SRTTMP$.$$$", "$MRGTMP$.$$$", "SORT_TMP.$$$", "CARDS.$$$"};

Bytes bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

Bytes cardsOf(std::uint8_t type, const Cards& cards) { return cardFileBytes(defaultDesign(type), cards); }

// A card of `width` characters and `lines` lines, as the designer makes it.
HeaderDesign design(std::uint8_t type, int lines, int width) {
  // The design holds the last row and column, not counts, so both are inclusive: 3 lines of 30
  // characters end at DesignFirstRow + 2 and DesignLeftColumn + 29.
  return {type, cardfile::DesignFirstRow + lines - 1, cardfile::DesignLeftColumn + width - 1, {}, {}};
}

// The Index Card layout with the default answers: every card line at full
// width, then `blankLines` empty lines.
std::string indexCardText(const Cards& cards, std::size_t lines, std::size_t width, int blankLines) {
  std::string text;
  for (const CardLines& card : cards) {
    // A card may list fewer lines than the layout has; the rest are written as blank lines of full
    // width, so that the record keeps its length.
    for (std::size_t line = 0; line < lines; ++line)
      text += padded(line < card.size() ? card[line] : "", width) + "\r\n";
    // The empty lines count towards the lines per record typed at the prompt: 16 card lines and 1
    // empty line make 17.
    for (int i = 0; i < blankLines; ++i) text += "\r\n";
  }
  return text;
}

// The Fixed Field layout: one line per card, every field 50 characters.
std::string fixedFieldText(const Cards& cards, std::size_t lines, std::size_t width) {
  std::string text;
  for (const CardLines& card : cards) {
    for (std::size_t line = 0; line < lines; ++line) {
      // The inner padding gives the line its card width, the outer one fills the 50-character
      // field. For a 30-character card that is 20 more blanks, and 3 lines make one text line of
      // 150 characters.
      text += padded(padded(line < card.size() ? card[line] : "", width), 50);
    }
    text += "\r\n";
  }
  return text;
}

// The Index Card layout with labels, as the output writes it with no
// blank lines: "label : text" for each line of a three-line card.
std::string labelledText(const Cards& cards, std::size_t width) {
  // Each label is 13 characters long and " : " adds 3, so with a width of 40 a text line has 56
  // characters, more than the 40 of the card line it is merged into.
  const char* const labels[] = {"     Name    ", "   Address   ", "    Phone    "};
  std::string text;
  for (const CardLines& card : cards) {
    for (std::size_t line = 0; line < 3; ++line) {
      // card[line] is read without asking for the card's size, so a card passed here must list
      // three lines, an empty one as "".
      text += labels[line] + std::string(" : ") + padded(card[line], width) + "\r\n";
    }
  }
  return text;
}

void expectNoUtilityFiles(const Scenario& s, const std::string& what) {
  // CARDS.$$$ takes its name from the current file, so this check belongs to scenarios that open
  // CARDS.EDK.
  for (const char* name : UtilityFiles) EXPECT_FALSE(s.fileExists(name)) << what << ": " << name;
}

// Runs the program on CARDS.EDK: F4, the name and the rest of the answers.
void mergeInto(Scenario& s, const std::string& answers) { s.run({"cards"}, "{F4}" + answers); }

TEST(MergeScenario, CardFileOfTheSameLayoutMergesInFileOrder) {
  Scenario s;
  const Bytes old = cardsOf(Name, {{"Adams"}, {"Cole"}, {"Evans"}});
  s.writeFile("CARDS.EDK", old);
  s.writeFile("IN.EDK", cardsOf(Name, {{"Davis", "2 Elm St"}, {"Baker"}}));
  // PgDn and F9 act on card 2 before the merge, so the checks below for card 1 and for no tag on
  // card 2 tell of what the merge resets, not of the state at the start. The final n declines the
  // re-ordering.
  s.run({"cards"}, "{PgDn}{F9}{F4}in.edk{Enter}n");

  EXPECT_EQ(s.readFile("CARDS.EDK"),
            cardsOf(Name, {{"Adams"}, {"Baker"}, {"Cole"}, {"Davis", "2 Elm St"}, {"Evans"}}));
  EXPECT_FALSE(cardfile::isTagged(2));
  EXPECT_EQ(s.readFile("CARDS.BAK"), old);
  expectNoUtilityFiles(s, "after a merge");
  EXPECT_EQ(cardfile::cardNumber(), 1);
  EXPECT_EQ(shownFirstLine(s), padded("Adams", 50));
  // The row is compared in full: 40 cells for the file name and 26 for the card number and type
  // make the 66 cells from column 10.
  EXPECT_EQ(s.text(10, 23, 66), padded("File: C:\\CARDS.EDK", 40) + "Card: 1      Type: Name   ");
  // Row 25 is one below the key-help line on row 24, so a cursor there is out of sight.
  EXPECT_EQ(s.cursorRow(), 25) << "the cursor is hidden again, as before F4";
}

// Cards are equal here by their first line without regard to capitals. The input card is taken
// whole, with its own spelling and its second line, so "ANN ADAMS", "new" stands in place of "Ann
// Adams", "old". The two Cole cards become one, and five cards leave three.
TEST(MergeScenario, InputCardsReplaceEqualCurrentCardsAndEqualInputCardsBecomeOne) {
  Scenario s;
  s.writeFile("CARDS.EDK", cardsOf(Name, {{"Ann Adams", "old"}, {"Baker"}}));
  s.writeFile("IN.EDK", cardsOf(Name, {{"Cole", "same"}, {"ANN ADAMS", "new"}, {"Cole", "same"}}));
  mergeInto(s, "in.edk{Enter}n");
  EXPECT_EQ(s.readFile("CARDS.EDK"), cardsOf(Name, {{"ANN ADAMS", "new"}, {"Baker"}, {"Cole", "same"}}));
}

// In a Basic file equal cards are not looked for: Adams stands in the current file once and in the
// input twice, and all three are in the result. Nothing is sorted either, so Zed stays first.
TEST(MergeScenario, BasicFileGetsTheInputCardsAfterItsOwnInInputOrder) {
  Scenario s;
  s.writeFile("CARDS.EDK", cardsOf(Basic, {{"Zed"}, {"Adams"}}));
  s.writeFile("IN.EDK", cardsOf(Basic, {{"Moe"}, {"Adams"}, {"Adams"}}));
  mergeInto(s, "in.edk{Enter}n");
  EXPECT_EQ(s.readFile("CARDS.EDK"), cardsOf(Basic, {{"Zed"}, {"Adams"}, {"Moe"}, {"Adams"}, {"Adams"}}));
}

TEST(MergeScenario, IntoAFileWithoutCardsTheSortedInputBecomesTheFileWithoutABackup) {
  Scenario s;
  s.writeFile("CARDS.EDK", cardsOf(Name, {}));
  // This backup differs from both the empty current file and the merged one, so the test would
  // notice if the merge wrote a backup of a file that had no cards to lose.
  const Bytes oldBackup = cardsOf(Name, {{"From before"}});
  s.writeFile("CARDS.BAK", oldBackup);
  s.writeFile("IN.EDK", cardsOf(Name, {{"Cole"}, {"Adams"}}));
  mergeInto(s, "in.edk{Enter}n");
  EXPECT_EQ(s.readFile("CARDS.EDK"), cardsOf(Name, {{"Adams"}, {"Cole"}}));
  EXPECT_EQ(s.readFile("CARDS.BAK"), oldBackup);
  expectNoUtilityFiles(s, "after renaming");
  EXPECT_EQ(shownFirstLine(s), padded("Adams", 50));
}

TEST(MergeScenario, CardFileInputIsCutOrPaddedToTheCurrentLayout) {
  struct Case {
    const char* what;
    HeaderDesign current;
    HeaderDesign input;
    Cards inputCards;
    Cards expected;
  };
  const std::string fifty(50, 'w');
  const Case cases[] = {
      {"longer lines and more lines are cut",
       design(Basic, 3, 20),
       defaultDesign(Basic),
       {{fifty, "line 2", "line 3", "line 4"}},
       {{fifty.substr(0, 20), "line 2", "line 3"}}},
      {"shorter lines and fewer lines are padded",
       defaultDesign(Basic),
       design(Basic, 2, 10),
       {{"0123456789", "second"}},
       {{"0123456789", "second"}}},
      {"a card of one row and one column",
       defaultDesign(Basic),
       design(Basic, 1, 1),
       {{"A"}, {"B"}},
       {{"A"}, {"B"}}},
  };
  for (const Case& c : cases) {
    Scenario s;
    s.writeFile("CARDS.EDK", cardFileBytes(c.current, {{"First"}}));
    s.writeFile("IN.EDK", cardFileBytes(c.input, c.inputCards));
    mergeInto(s, "in.edk{Enter}yn");  // y: merged all the same
    // The files are of the Basic type, so the expected file is simply the card that was there,
    // followed by the case's cards in input order.
    Cards expected{{"First"}};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    EXPECT_EQ(s.readFile("CARDS.EDK"), cardFileBytes(c.current, expected)) << c.what;
  }
}

TEST(MergeScenario, TextFilesMergeWithTheirLinesPerRecord) {
  struct Case {
    const char* what;
    HeaderDesign layout;
    std::string text;
    std::string linesPerRecord;  // as typed, with the Enters
    Cards expected;
  };
  const Cards cards{{"Baker", "1 High St", "", "", "", "", "555-0101"}, {"Cole"}};
  const Cards narrow{{"Baker", "1 High St", "x"}, {"Cole"}};
  // The Name layouts sort what they merge, so a text that has Cole before Baker still ends as
  // Adams, Baker, Cole. The Basic layouts keep the order of the text, with Zed before Young.
  const Cards afterAdams{{"Adams"}, {"Baker", "1 High St", "", "", "", "", "555-0101"}, {"Cole"}};
  const Cards narrowAfterAdams{{"Adams"}, {"Baker", "1 High St", "x"}, {"Cole"}};
  const Cards labelled{{"Zed", "1 Long Road", "555-0199"}, {"Young", "", "555-0100"}};
  const Case cases[] = {
      {"Index Card, 16 lines and a blank line: 17", defaultDesign(Name), indexCardText(cards, 16, 50, 1),
       "17{Enter}", afterAdams},
      {"Index Card with two blank lines: 18, after asking again for 0 and for nothing", defaultDesign(Name),
       indexCardText(cards, 16, 50, 2), "0{Enter}{Enter}18{Enter}", afterAdams},
      {"Fixed Field: 1", defaultDesign(Name), fixedFieldText(cards, 16, 50), "1{Enter}", afterAdams},
      {"Fixed Field of a 30-character card: 1", design(Name, 3, 30), fixedFieldText(narrow, 3, 30),
       "1{Enter}", narrowAfterAdams},
      {"a last line without a line end keeps its characters", design(Name, 3, 30),
       "Cole\r\n\r\n\r\nBaker\r\n1 High St\r\nx", "3{Enter}", narrowAfterAdams},
      {"a record that lacks a line is dropped", design(Name, 3, 30),
       "Baker\r\n1 High St\r\nx\r\nCole\r\n\r\n\r\nDavis\r\n\r\n", "3{Enter}", narrowAfterAdams},
      {"lines past the card's last line are read and dropped", design(Name, 3, 30),
       "Baker\n1 High St\nx\ndropped\nCole\n\n\nalso dropped\n", "4{Enter}", narrowAfterAdams},
      // "label : text" lines are longer than the card's own: each is cut to
      // one card line.
      {"Index Card with labels: 3", design(Basic, 3, 40), labelledText(labelled, 40), "3{Enter}",
       {{"Adams"},
        {"     Name     : Zed", "   Address    : 1 Long Road", "    Phone     : 555-0199"},
        {"     Name     : Young", "   Address    :", "    Phone     : 555-0100"}}},
      // A long line spills only into card lines the record's later lines
      // leave free.
      {"a record of fewer lines than the card: 2", design(Basic, 3, 40),
       std::string(50, 'A') + std::string(50, 'B') + std::string(10, 'C') + "\r\nsecond\r\n", "2{Enter}",
       {{"Adams"}, {std::string(40, 'A'), std::string(40, 'B'), "second"}}},
  };
  for (const Case& c : cases) {
    Scenario s;
    s.writeFile("CARDS.EDK", cardFileBytes(c.layout, {{"Adams"}}));
    s.writeFile("IN.PRN", bytesOf(c.text));
    // A text file has no outline to compare, so no outline question comes between the lines per
    // record and the re-ordering, which the n declines.
    mergeInto(s, "in.prn{Enter}" + c.linesPerRecord + "n");
    EXPECT_EQ(s.readFile("CARDS.EDK"), cardFileBytes(c.layout, c.expected)) << c.what;
  }
}

TEST(MergeScenario, WrongLinesPerRecordStopsAtTheFirstRecordThatStartsBlank) {
  Scenario s;
  const Bytes old = cardsOf(Name, {{"Adams"}, {"Zed"}});
  s.writeFile("CARDS.EDK", old);
  s.writeFile("IN.PRN", bytesOf(indexCardText({{"Baker"}, {"Cole"}}, 16, 50, 1)));
  // The copy asks the keyboard before each record: before the first and
  // before the second, which starts with the blank line.
  s.run({"cards"}, "{PgDn}{F4}in.prn{Enter}16{Enter}nxx{Enter}");

  // The last wait is the main screen's, when the keys have run out; the one before it is the
  // notice, which the Enter at the end of the keys answers.
  const std::size_t notice = s.host.waits.size() - 2;
  EXPECT_EQ(s.rowAtWait(notice, 0).substr(10, 66),
            padded("Data alignment error. Check lines/record number.    Press any key.", 66));
  EXPECT_EQ(s.rowAtWait(notice, 1).substr(10, 66), std::string(66, ' '));
  EXPECT_EQ(s.readFile("CARDS.EDK"), old);
  EXPECT_FALSE(s.fileExists("CARDS.BAK"));
  expectNoUtilityFiles(s, "after the alignment error");
  EXPECT_EQ(shownFirstLine(s), padded("Adams", 50)) << "card 1 is current again";
}

TEST(MergeScenario, ReorderingTakesEachLineFromTheCardAsItWas) {
  struct Case {
    const char* what;
    std::string pairs;
    Cards expected;
  };
  // The second card starts with a blank line, so it shows in each case whether the card is judged
  // by its first line before or after the re-ordering.
  const Cards input{{"one", "two", "three"}, {"", "second", "third"}};
  // The swap shows that the copies read the untouched input card: done one after the other in
  // place, 1 to 3 and then 3 to 1 would leave "one" in both lines. The blank-line check comes
  // after the re-ordering: with 2 to 1 the second card starts with "second" and is merged, while
  // without re-ordering it is left out. An empty answer ends the pairs as 0 does.
  const Case cases[] = {
      {"3 to 1 alone: line 3 stands twice",
       "3{Enter}1{Enter}0{Enter}",
       {{"three", "two", "three"}, {"third", "second", "third"}}},
      {"1 to 3 and 3 to 1 swap",
       "1{Enter}3{Enter}3{Enter}1{Enter}{Enter}",
       {{"three", "two", "one"}, {"third", "second"}}},
      {"pairs outside 1 to 19 are not taken",
       "20{Enter}1{Enter}3{Enter}-1{Enter}2{Enter}0{Enter}",
       {{"one", "two", "three"}}},
      {"a card whose first line becomes blank is left out",
       "2{Enter}1{Enter}0{Enter}",
       {{"two", "two", "three"}, {"second", "second", "third"}}},
      {"no re-ordering leaves out the card that starts blank", "", {{"one", "two", "three"}}},
  };
  for (const Case& c : cases) {
    Scenario s;
    s.writeFile("CARDS.EDK", cardsOf(Basic, {{"First"}}));
    s.writeFile("IN.EDK", cardsOf(Basic, input));
    // An empty list of pairs stands for answering n; otherwise y comes first, and the pairs must
    // bring their own closing 0 or empty Enter.
    mergeInto(s, "in.edk{Enter}" + (c.pairs.empty() ? std::string("n") : "y" + c.pairs));
    Cards expected{{"First"}};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    EXPECT_EQ(s.readFile("CARDS.EDK"), cardsOf(Basic, expected)) << c.what;
  }
}

// A blank first line means different things on the two sides. The input card that has one is left
// out, but a card already in the file must not be lost by a merge, so it is kept and sorts after
// Adams and Baker.
TEST(MergeScenario, ACurrentCardWithABlankFirstLineStaysAfterTheOthers) {
  Scenario s;
  s.writeFile("CARDS.EDK", cardsOf(Name, {{"Adams"}, {"", "kept"}}));
  s.writeFile("IN.EDK", cardsOf(Name, {{"", "left out"}, {"Baker"}}));
  mergeInto(s, "in.edk{Enter}n");
  EXPECT_EQ(s.readFile("CARDS.EDK"), cardsOf(Name, {{"Adams"}, {"Baker"}, {"", "kept"}}));
}

TEST(MergeScenario, EscAtAQuestionLeavesTheFileAndTheCurrentCard) {
  const char* const answers[] = {
      "{Esc}",                        // the name
      "{Enter}{Esc}",                 // the picker
      "in.prn{Enter}{Esc}",           // the lines per record
      "in.edk{Enter}{F1}x{Esc}",      // the re-ordering question, after its help
      "in.edk{Enter}y{Esc}",          // an input line number
      "in.edk{Enter}y3{Enter}{Esc}",  // a current-card line number
  };
  for (const char* keys : answers) {
    Scenario s;
    const Bytes old = cardsOf(Name, {{"Adams"}, {"Baker"}});
    s.writeFile("CARDS.EDK", old);
    s.writeFile("IN.EDK", cardsOf(Name, {{"Cole"}}));
    s.writeFile("IN.PRN", bytesOf("Cole\r\n"));
    // Card 2 is made current first, so that staying on it can be told from going back to card 1,
    // where the program starts.
    s.run({"cards"}, std::string("{PgDn}{F9}{F4}") + keys);
    EXPECT_EQ(s.readFile("CARDS.EDK"), old) << keys;
    EXPECT_FALSE(s.fileExists("CARDS.BAK")) << keys;
    expectNoUtilityFiles(s, keys);
    // Esc at a question comes before the copy begins and leaves card 2 current. Esc during the
    // copy or the merge, tested further down, goes back to card 1.
    EXPECT_EQ(cardfile::cardNumber(), 2) << keys;
    EXPECT_EQ(shownFirstLine(s), padded("Baker", 50)) << keys;
    EXPECT_FALSE(cardfile::isTagged(2)) << keys;
  }
}

// A card file of another outline is merged only after a question that
// names the first difference; capitals and the blanks around a label do
// not count.
TEST(MergeScenario, AnInputOfAnotherOutlineAsksFirst) {
  HeaderDesign otherLabel = defaultDesign(Name);
  otherLabel.labels[6] = "    Fax";  // the default's seventh label is "  Bus. Phone"
  HeaderDesign noLabel = defaultDesign(Name);
  noLabel.labels[0] = "";
  HeaderDesign sameInOtherSpelling = defaultDesign(Name);
  sameInOtherSpelling.labels[0] = "NAME";
  struct Case {
    HeaderDesign input;
    std::string difference;  // empty: no question
  };
  const Case cases[] = {
      {design(Name, 3, 50), "Input cards have 3 lines, this file's 16."},
      {design(Name, 16, 30), "Input lines are 30 characters wide, this file's 50."},
      {otherLabel, "Line 7 is \"Fax\" in the input, \"Bus. Phone\" here."},
      {noLabel, "Line 1 is unlabelled in the input, \"Name\" here."},
      {sameInOtherSpelling, ""},
  };
  for (const Case& c : cases) {
    for (const char* answer : {"y", "n", "{Esc}"}) {
      SCOPED_TRACE(c.difference + " " + answer);
      Scenario s;
      const Bytes old = cardsOf(Name, {{"Adams"}});
      s.writeFile("CARDS.EDK", old);
      s.writeFile("IN.EDK", cardFileBytes(c.input, {{"Baker"}}));
      // After y the closing n declines the re-ordering. Where the outlines agree there is no first
      // question, and the answer itself goes to the re-ordering.
      s.run({"cards"}, std::string("{F4}in.edk{Enter}") + answer + "n");
      // Waits count from 0: the main screen takes F4 at wait 0, the six characters of in.edk take
      // waits 1 to 6 and Enter wait 7, so the next question stands at wait 8.
      const std::size_t asked = 8;  // the wait after F4, the name and its Enter
      if (c.difference.empty()) {
        EXPECT_EQ(s.rowAtWait(asked, 0).substr(10, 66),
                  padded("Do you wish to re-order the card lines of the input file (Y/N)?", 66));
        // What the three answers do to the re-ordering question is not this test's matter, so the
        // file is not compared here.
        continue;
      }
      EXPECT_EQ(s.rowAtWait(asked, 0).substr(10, 66), padded(c.difference, 66));
      EXPECT_EQ(s.rowAtWait(asked, 1).substr(10, 66),
                padded("Cards take this file's outline line by line. Merge (Y/N)?", 66));
      EXPECT_EQ(s.rowAtWait(asked, 24).substr(10, 66), std::string(console::EscQuitKeys));
      // answer is a const char*, so one side must be a std::string; two pointers would be compared
      // by address.
      if (answer == std::string("y")) {
        EXPECT_EQ(s.readFile("CARDS.EDK"), cardsOf(Name, {{"Adams"}, {"Baker"}}));
      } else {
        EXPECT_EQ(s.readFile("CARDS.EDK"), old);
        EXPECT_EQ(s.text(10, 0, 66), std::string(66, ' ')) << "back on the main screen";
        expectNoUtilityFiles(s, answer);
      }
    }
  }
}

// The picker starts past the current file, which cannot be the input; with
// no other file it starts on it all the same.
TEST(MergeScenario, ThePickerDoesNotStartOnTheCurrentFile) {
  Scenario s;
  s.writeFile("AAA.EDK", cardsOf(Name, {{"Adams"}}));
  s.writeFile("ZED.EDK", cardsOf(Name, {{"Zed"}}));
  // Enter on the empty name prompt opens the picker. Its names start at column 12 and take 9 cells
  // each, so the first name is at column 12 and the second at column 21.
  s.run({"aaa"}, "{F4}{Enter}");
  EXPECT_TRUE(s.attributesAre(21, 1, 8, 0x71)) << "ZED, the second name, is selected";

  Scenario alone;
  alone.writeFile("AAA.EDK", cardsOf(Name, {{"Adams"}}));
  alone.run({"aaa"}, "{F4}{Enter}");
  EXPECT_TRUE(alone.attributesAre(12, 1, 8, 0x71));
}

TEST(MergeScenario, EscDuringTheCopyOrTheMergeKeepsTheFileAndItsBackup) {
  // The copy asks the keyboard before each of the 3 input records and once
  // more at the end; the merge then asks before each card it takes.
  const char* const stops[] = {"{Esc}", "x{Esc}", "xxxx{Esc}", "xxxxxx{Esc}"};
  // Counted in polls, 1 to 3 come before the input records, 4 at their end, and the merge starts
  // with 5. The four stops press Esc at polls 1, 2, 5 and 7: at the start of the copy, within it,
  // at the first card of the merge, and when two cards have been taken.
  for (const char* stop : stops) {
    Scenario s;
    const Bytes old = cardsOf(Basic, {{"Adams"}, {"Baker"}});
    // The old backup has one card and the current file two, so a backup replaced too early would
    // differ from what is expected.
    const Bytes oldBackup = cardsOf(Basic, {{"Adams"}});
    s.writeFile("CARDS.EDK", old);
    s.writeFile("CARDS.BAK", oldBackup);
    s.writeFile("IN.EDK", cardsOf(Basic, {{"Cole"}, {"Davis"}, {"Evans"}}));
    s.run({"cards"}, std::string("{PgDn}{F9}{F4}in.edk{Enter}n") + stop);
    EXPECT_EQ(s.readFile("CARDS.EDK"), old) << stop;
    EXPECT_EQ(s.readFile("CARDS.BAK"), oldBackup) << stop;
    expectNoUtilityFiles(s, stop);
    // Once the copy has begun, giving up ends on card 1 although card 2 was current before F4.
    EXPECT_EQ(cardfile::cardNumber(), 1) << stop;
    EXPECT_EQ(shownCardNumber(s), "1      ") << stop;
    EXPECT_FALSE(cardfile::isTagged(2)) << stop;
  }
}

TEST(MergeScenario, RefusesTheCurrentFileAndInputsItCannotTake) {
  struct Case {
    const char* answers;
    const char* notice;
    const char* keysRow;
  };
  const char* const itself = "   Cannot merge a file onto itself.              Press any key.   ";
  const char* const notFound = "   Input file not found.                         Press any key.   ";
  const char* const extension = "   File name has incorrect extension.            Press any key.   ";
  const Case cases[] = {
      {"cards.edk{Enter}", itself, " F1=help"},    {"c:\\cards.edk{Enter}", itself, " F1=help"},
      {"d:cards.edk{Enter}", itself, " F1=help"},  // drive D: is the same directory
      {"link.edk{Enter}", itself, " F1=help"},     // a symbolic link to it
      {"hard.edk{Enter}", itself, " F1=help"},     // a second name of the same file
      {"{Enter}{Enter}", itself, " Esc=quit"},     // picked from the root directory
      {"other.edk{Enter}", notFound, " Esc=quit"}, {"other.prn{Enter}", notFound, " Esc=quit"},
      {"in.txt{Enter}", extension, " Esc=quit"},   {"in{Enter}", extension, " Esc=quit"},
  };
  for (const Case& c : cases) {
    Scenario s;
    // D: is set to the directory that holds CARDS.EDK, so the same file can be reached under two
    // drive letters. Like the two links below, this shows that comparing names is not enough to
    // find that input and current file are one.
    s.driveSetting = "D=" + s.directory().string();
    const Bytes old = cardsOf(Name, {{"Adams"}});
    s.writeFile("CARDS.EDK", old);
    s.writeFile("IN.TXT", bytesOf("Cole\r\n"));
    // The target of a symbolic link is read relative to the link's own directory, so the bare name
    // is enough; the hard link below needs the path of the existing file.
    std::filesystem::create_symlink("CARDS.EDK", s.directory() / "LINK.EDK");
    std::filesystem::create_hard_link(s.directory() / "CARDS.EDK", s.directory() / "HARD.EDK");
    mergeInto(s, std::string(c.answers) + "x");
    // The x answers the notice and the main screen waits last, so the notice is the wait before
    // the last one.
    const std::size_t notice = s.host.waits.size() - 2;
    EXPECT_EQ(s.rowAtWait(notice, 0).substr(10, 66), c.notice) << c.answers;
    // Nine cells hold the longer of the two texts, " Esc=quit"; " F1=help" has eight and is
    // padded. Which one shows tells at what point the name was refused.
    EXPECT_EQ(s.rowAtWait(notice, 24).substr(10, 9), padded(c.keysRow, 9)) << c.answers;
    EXPECT_EQ(s.readFile("CARDS.EDK"), old) << c.answers;
    expectNoUtilityFiles(s, c.answers);
  }
}

TEST(MergeScenario, AsksForTheInputOnTheMessageRow) {
  Scenario s;
  s.writeFile("CARDS.EDK", cardsOf(Name, {{"Adams"}}));
  s.writeFile("IN.PRN", bytesOf("Baker\r\n"));
  s.writeFile("OLD.EDK", cardsOf(Name, {}));
  // The empty name opens the picker, which lists CARDS, OLD and IN, the .PRN file after the .EDK
  // files. It starts on OLD, the name past the current file, so one Right reaches IN.
  mergeInto(s, "{Enter}{Right}{Enter}5{Enter}y0{Enter}");  // the picker starts past CARDS
  const std::size_t name = 1;  // the main screen waited once before F4
  EXPECT_EQ(s.rowAtWait(name, 0).substr(10, 66),
            padded("Enter the input file name with either an .EDK or .PRN extension.", 66));
  EXPECT_EQ(s.rowAtWait(name, 1).substr(10, 66), padded("Input file:", 66));
  EXPECT_EQ(s.rowAtWait(name, 24).substr(10, 66), std::string(console::HelpEscQuitKeys));
  // The prompt starts at column 10 and "Input file:" has 11 characters, so after one blank the
  // entry begins at column 22.
  EXPECT_EQ(s.host.waits[name].cursorColumn, 22);
  EXPECT_EQ(s.host.waits[name].cursorRow, 1);
  EXPECT_EQ(s.rowAtWait(name + 1, 1).substr(12, 27), "CARDS    OLD      IN       ") << "the picker";
  // Right and the Enter that picks the file take waits name + 1 and name + 2. From the lines
  // prompt on, 5 and its Enter take two waits, y one, and the first line number is asked at lines
  // + 3.
  const std::size_t lines = name + 3;
  EXPECT_EQ(s.rowAtWait(lines, 0).substr(10, 66),
            padded("Enter the number of lines/record of input file:", 66));
  // The prompt's 47 characters fill columns 10 to 56, and the entry begins after one blank, at
  // column 58.
  EXPECT_EQ(s.host.waits[lines].cursorColumn, 58);
  EXPECT_EQ(s.rowAtWait(lines + 2, 0).substr(10, 66),
            padded("Do you wish to re-order the card lines of the input file (Y/N)?", 66));
  EXPECT_EQ(s.rowAtWait(lines + 3, 0).substr(10, 66),
            padded("Enter 0 to end the re-ordering data. No line number can exceed 19.", 66));
  EXPECT_EQ(s.rowAtWait(lines + 3, 1).substr(10, 66),
            padded("Line    of the input card copies to line    of the current card.", 66));
  // The number goes into the gap of the sentence: "Line" fills columns 10 to 13, and the entry
  // begins after one blank.
  EXPECT_EQ(s.host.waits[lines + 3].cursorColumn, 15);
}

TEST(MergeScenario, AnInputWhoseHeaderCannotBeReadEndsTheProgram) {
  Bytes shorterThanItsHeader = cardsOf(Name, {});
  shorterThanItsHeader.resize(600);
  Bytes wrongRecordSize = cardsOf(Name, {{"Cole"}});
  // Byte 1 is the low byte of the record size. 16 lines of 51 bytes are 816, or 0x330; 0x31 in
  // place of 0x30 makes it 0x331.
  wrongRecordSize[1] = 0x31;  // 817 bytes, not 16 lines of 51
  const Bytes inputs[] = {{'n', 0x30}, shorterThanItsHeader, wrongRecordSize};
  for (const Bytes& input : inputs) {
    Scenario s;
    const Bytes old = cardsOf(Name, {{"Adams"}});
    s.writeFile("CARDS.EDK", old);
    s.writeFile("IN.EDK", input);
    mergeInto(s, "in.edk{Enter}nx");
    EXPECT_TRUE(s.exited()) << input.size();
    // The program ends with this message, so no main screen follows and the message is at the last
    // wait itself.
    EXPECT_EQ(s.rowAtWait(s.host.waits.size() - 1, 0).substr(10, 66),
              console::fatalMessage(console::CannotReadInputFile));
    EXPECT_EQ(s.readFile("CARDS.EDK"), old);
  }
}

// A host that notes the most heap in use at any poll of the keyboard.
struct HeapWatchingHost : support::ScriptHost {
  std::size_t most = 0;
  platform::KeyCode pollKey() override {
    // uordblks is the number of bytes in use as the C library's allocator counts them. It is read
    // at polls, so a peak counts when it is still held while the merge asks the keyboard.
    most = std::max(most, mallinfo2().uordblks);
    return ScriptHost::pollKey();
  }
};

std::string numbered(const char* format, int number) {
  char text[48];
  // The buffer takes 47 characters and snprintf would cut the rest; the keys made here have 16,
  // ten letters and signs and six digits.
  std::snprintf(text, sizeof text, format, number);
  return text;
}

TEST(MergeScenario, InputsOfAnySizeMergeInCollationOrderInBoundedMemory) {
  // The input holds its keys scrambled, then some of them again spelt
  // otherwise; the current file holds every third key, so many input cards
  // replace current ones. 2,000 cards are more than twelve runs of a
  // block (80 cards) hold; 30,000 cards make 24 runs of 16 blocks, merged
  // in two passes.
  for (const int count : {2000, 30000}) {
    // Five sixths of the input cards have keys of their own, and the rest repeat some of them:
    // 1,666 and 334 of 2,000 cards, 25,000 and 5,000 of 30,000.
    const int keys = count * 5 / 6;
    Cards input;
    // The map goes through its keys by number, which is also their order as text because %06d pads
    // them with zeros. Storing a card under a key already there replaces it, as the merge should.
    std::map<int, CardLines> expectedOfKey;
    for (int key = 0; key < keys; key += 3) {
      expectedOfKey[key] = {numbered("Ann Jones-%06d", key), "current"};
    }
    Cards current;
    for (const auto& [key, card] : expectedOfKey) current.push_back(card);
    for (int i = 0; i < count; ++i) {
      const bool again = i >= keys;
      // 7919 and 13 share no factor with 1,666 or 25,000, so the first part meets each key exactly
      // once, out of order, and the second repeats no key twice. With 1,666 keys, card 1 gets key
      // 7919 % 1666 = 1255.
      const int key = again ? (i - keys) * 13 % keys : i * 7919 % keys;
      input.push_back({numbered(again ? "ann JONES-%06d" : "ANN jones-%06d", key), numbered("input %d", i)});
      // The later card wins. Key 0 is first the current card, then input card 0, and at 2,000
      // cards it ends as input card 1,666, spelt "ann JONES-000000".
      expectedOfKey[key] = input.back();
    }
    Cards expected;
    for (const auto& [key, card] : expectedOfKey) expected.push_back(card);

    Scenario s;
    s.writeFile("CARDS.EDK", cardsOf(Name, current));
    s.writeFile("IN.EDK", cardsOf(Name, input));
    HeapWatchingHost watching;
    std::size_t before = 0;
    s.call([&] {
      // The file is loaded and the merge called directly, without the main screen, so that the
      // other host and the heap reading can be put between the two.
      files::enterFileName(files::EntryMode::Load, "CARDS");
      for (platform::KeyCode key : support::parseKeys("in.edk{Enter}n")) watching.keys.push_back(key);
      platform::setHost(&watching);
      // The reading comes after the load and after the keys are queued, so what they hold does not
      // count as the merge's. The limit below subtracts no more than the peak, because the sizes
      // are unsigned and a peak under this value would wrap round.
      before = mallinfo2().uordblks;
      merge::mergeFile();
      // watching is destroyed at the end of this round, before s, so the scenario's host must be
      // back before then.
      platform::setHost(&s.host);
    });
    const Bytes merged = s.readFile("CARDS.EDK");
    EXPECT_EQ(merged, cardsOf(Name, expected)) << count;
    const cardfile::CardOutline outline = cardfile::defaultOutline();
    const std::size_t header = cardfile::headerSize(outline.recordSize);
    // The loop starts at the second card and compares each with the one before it. The comparison
    // must be strictly less: 0 would mean that two equal cards are left in the file.
    for (std::size_t at = header + outline.recordSize; at + outline.recordSize <= merged.size();
         at += outline.recordSize) {
      const std::span<const std::uint8_t> previous(merged.data() + at - outline.recordSize, outline.recordSize);
      const std::span<const std::uint8_t> card(merged.data() + at, outline.recordSize);
      ASSERT_LT(cardfile::compareCards(previous, card, outline.lineBytes, Name), 0)
          << count << ": card " << (at - header) / outline.recordSize;
    }
    // What a merge holds: two buffers of a run, twelve runs' read-ahead and
    // its blocks, never the input (24 MB at 30,000 cards).
    EXPECT_LT(watching.most - std::min(watching.most, before), std::size_t{8} << 20) << count;
    EXPECT_EQ(s.readFile("CARDS.BAK"), cardsOf(Name, current)) << count;
    expectNoUtilityFiles(s, std::to_string(count) + " cards");
  }
}

std::string messageCells(int row) {
  std::string text;
  for (int column = 10; column < 76; ++column) text += static_cast<char>(platform::charAt(column, row));
  // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is an empty
  // string.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// Keeps the prompt and message rows of every keyboard poll whenever they
// changed: the progress messages show while the merge polls.
struct PollRecordingHost : support::ScriptHost {
  std::vector<std::string> screens;
  platform::KeyCode pollKey() override {
    const std::string rows = messageCells(0) + " | " + messageCells(1) + " | " + messageCells(24);
    // Only a repeat of the last screen is dropped; one that comes back after another is kept
    // again, so the list shows the true order of the stages.
    if (screens.empty() || screens.back() != rows) screens.push_back(rows);
    return ScriptHost::pollKey();
  }
};

TEST(MergeScenario, ShowsEachStageWhileItRuns) {
  Scenario s;
  s.writeFile("CARDS.EDK", cardsOf(Name, {{"Adams"}}));
  s.writeFile("IN.PRN", bytesOf("Baker\r\n"));
  PollRecordingHost host;
  // The first Enter opens the picker, which starts past CARDS on IN.PRN, and the second picks it;
  // 1 is the number of lines per record.
  for (platform::KeyCode key : support::parseKeys("{F4}{Enter}{Enter}1{Enter}n"))
    host.keys.push_back(key);
  // The host is set before the call because the program is started directly here and must poll
  // this one, not the scenario's own.
  platform::setHost(&host);
  s.call([&] { app::runProgram({"cards"}, {s.directory(), ""}); });
  platform::setHost(&s.host);

  std::vector<std::string> stages;
  for (const std::string& screen : host.screens) {
    // The main screen and the questions are recorded as well; the heading on the prompt row tells
    // the three stages from them.
    if (screen.starts_with("Merging input file:")) stages.push_back(screen);
  }
  const std::string shown = "Merging input file: C:\\IN.PRN | ";
  // messageCells cuts blanks at the end but not at the start, so the leading blank of " Esc=quit"
  // follows the separator's own.
  const std::string keys = " |  Esc=quit";
  EXPECT_EQ(stages, (std::vector<std::string>{
                        shown + "Copying the input file into the utility file." + keys,
                        shown + "Sorting the utility file." + keys,
                        shown + "Merging the utility file with the current file." + keys,
                    }));
  EXPECT_EQ(s.readFile("CARDS.EDK"), cardsOf(Name, {{"Adams"}, {"Baker"}}));
}

}  // namespace
