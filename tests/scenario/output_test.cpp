// F7: the output dialogue and the bytes it writes to a card file, a text
// file or the printer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cardfile/outline.h"
#include "support/environment.h"
#include "support/card_files.h"
#include "support/scenario.h"

namespace {

using support::Scenario;
using Bytes = std::vector<std::uint8_t>;

using support::ScopedVariable;

// A Basic file of three cards with three lines of 10 characters, a divider
// below the first. On screen the card rows are 10 (line 1), 11 (divider),
// 12 and 13 (lines 2 and 3); the text starts at column 45, so the "Out"
// marks stand at column 26 and the labels at columns 31 to 43. The prompt
// rows are 7 and 8, the keys row 16.
cardfile::HeaderDesign smallDesign() {
  // Design rows and columns are offset from the screen: row + 7 and column + 20. The divider row 4
  // shows on screen row 11 and the last row 6 on row 13, which leaves design rows 3, 5 and 6 for
  // the three lines. The right column 34 shows as 54, so text from column 45 is 10 wide. A change
  // here moves the rows, columns and sizes the tests below expect.
  cardfile::HeaderDesign design;
  design.fileType = 'b';
  design.lastRow = 6;
  design.rightColumn = 34;
  design.dividerRows = {4};
  design.labels = {"    Name", "   Street", "    Town"};
  return design;
}

// The third card has an empty second line, so the tests also see how a blank line is written
// between filled ones.
const std::vector<support::CardLines> SmallCards = {
    {"Ann", "12 High", "Baker"}, {"Bob", "3 Low", "Cook"}, {"Cy", "", "Dyer"}};

constexpr int PromptRow = 7;
constexpr int MessageRow = 8;
constexpr int KeysRow = 16;
constexpr int MarkColumn = 26;

// Pads to the full line width of 10. A text longer than that would wrap the unsigned count round
// and make std::string throw, so test data has to fit.
std::string field(const std::string& text) { return text + std::string(10 - text.size(), ' '); }
// Pads to the label area of 13 columns, 31 to 43; "    Name" has 8 characters and gets 5 spaces.
// The limit on the length is the same as in field().
std::string label(const std::string& text) { return text + std::string(13 - text.size(), ' '); }

std::string asText(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

// Built from the same design and cards as the expected files, so a complete copy must equal this
// byte for byte.
Bytes smallFile() { return support::cardFileBytes(smallDesign(), SmallCards); }

void writeSmall(Scenario& s) { s.writeFile("SMALL.EDK", smallFile()); }

// The message text of a prompt row at a wait, columns 10 to 75.
std::string messageAt(const Scenario& s, std::size_t wait, int row) {
  // Waits are counted from 0. While the program is asking questions, wait n shows the screen just
  // before key n of the script is taken, so an index here is found by counting the keys before it.
  // The wait after the last key has the highest index.
  return s.rowAtWait(wait, row).substr(10, 66);
}

// The result matches the 66 columns of messageAt(), so a comparison also proves that nothing from
// an earlier, longer message is left at the end of the row.
std::string pad66(const std::string& text) { return text + std::string(66 - text.size(), ' '); }

// Keys from F7 up to the line questions for a text file in Index Card
// layout with all cards.
const std::string IndexCardToOut = "{F7}2out{Enter}11";

TEST(OutputScenario, TextFileLayoutsHoldEveryCardLineAtFullWidth) {
  struct TextCase {
    const char* what;
    const char* keys;      // after the file name, from the layout question on
    std::string expected;  // OUT.PRN
  };
  const std::string crlf = "\r\n";
  std::string plain, numbered, tight, fixed;
  const std::string labels[] = {label("    Name"), label("   Street"), label("    Town")};
  // One pass builds the four expected texts side by side, since they hold the same fields and
  // differ only in what stands around them.
  for (std::size_t card = 0; card < SmallCards.size(); ++card) {
    // With labels on, the number line uses the label form: 13 columns and then " : ", so its colon
    // stands under those of the card lines. Without labels it is the plain "Card Number 1" of
    // numbersOnly.
    numbered += "Card Number   : " + std::to_string(card + 1) + crlf;
    for (std::size_t line = 0; line < 3; ++line) {
      // A card with fewer than three lines still yields three fields, the absent ones as 10
      // spaces.
      const std::string text = field(line < SmallCards[card].size() ? SmallCards[card][line] : "");
      plain += text + crlf;
      numbered += labels[line] + " : " + text + crlf;
      tight += text + crlf;
      // A field of 10 characters and 40 spaces makes 50, so a card of three lines is 150
      // characters before its single line end.
      fixed += text + std::string(40, ' ');
    }
    plain += crlf;
    // The first line end would be the default blank line; the second answers the 2 typed in that
    // case.
    numbered += crlf + crlf;
    fixed += crlf;
  }
  // With line selection on and nothing marked, a card shrinks to its number line and the one
  // default blank line.
  std::string numbersOnly;
  for (int card = 1; card <= 3; ++card) numbersOnly += "Card Number " + std::to_string(card) + crlf + crlf;

  // In the Index Card layout the keys answer, in order: layout, all or select, line selection,
  // re-ordering, blank lines, labels, card numbers. An Enter alone at the blank lines question
  // takes the default of one. The Fixed Field script "21nn" ends after re-ordering, as that layout
  // has no further questions.
  const TextCase cases[] = {
      {"defaults: no labels, no numbers, one blank line", "11nn{Enter}nn", plain},
      {"labels and card numbers, two blank lines", "11nn2{Enter}yy", numbered},
      {"no blank lines", "11nn0{Enter}nn", tight},
      {"fixed field: one line per card, fields of 50", "21nn", fixed},
      {"lines picked with nothing marked: numbers only", "11y{Enter}n{Enter}ny", numbersOnly},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new scenario for each case starts without OUT.PRN. A file left from the case before would
    // bring up the overwrite question and shift the keys after it.
    Scenario s;
    writeSmall(s);
    s.run({"small"}, std::string("{F7}2out{Enter}") + c.keys);
    EXPECT_EQ(asText(s.readFile("OUT.PRN")), c.expected);
  }
}

TEST(OutputScenario, CardFileGetsTheHeaderAndTheShapedRecords) {
  struct Case {
    const char* what;
    const char* keys;  // from the line-selection question on
    std::vector<support::CardLines> cards;
  };
  const Case cases[] = {
      {"every line", "nn", SmallCards},
      {"only the first line marked", "y{F9}{Enter}n", {{"Ann"}, {"Bob"}, {"Cy"}}},
      // The record's own lines are picked first, then placed.
      {"line 1 copied to line 3",
       "ny1{Enter}3{Enter}0{Enter}",
       {{"Ann", "12 High", "Ann"}, {"Bob", "3 Low", "Bob"}, {"Cy", "", "Cy"}}},
      {"line 1 marked, then line 1 copied to line 3",
       "y{F9}{Enter}y1{Enter}3{Enter}0{Enter}",
       {{"Ann", "", "Ann"}, {"Bob", "", "Bob"}, {"Cy", "", "Cy"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scenario s;
    writeSmall(s);
    // A card file has no layout question: the 1 after the name already means all cards, and the
    // script ends with the re-ordering.
    s.run({"small"}, std::string("{F7}1copy{Enter}1") + c.keys);
    // The expected header comes from the unchanged design, so dropping or moving lines must leave
    // the labels, the divider and the sizes as they were.
    EXPECT_EQ(s.readFile("COPY.EDK"), support::cardFileBytes(smallDesign(), c.cards));
  }
}

TEST(OutputScenario, TextLinePickingAppliesToOutputPositionsAfterReordering) {
  Scenario s;
  writeSmall(s);
  // Line 3 is marked; it is taken from card line 1.
  s.run({"small"}, IndexCardToOut + "y{Down}{Down}{F9}{Enter}y1{Enter}3{Enter}0{Enter}0{Enter}nn");
  // Each card is one line with nothing between: the first 0 in the script ends the pairs, the
  // second asks for no blank lines.
  EXPECT_EQ(asText(s.readFile("OUT.PRN")),
            field("Ann") + "\r\n" + field("Bob") + "\r\n" + field("Cy") + "\r\n");
}

TEST(OutputScenario, ReorderingRefusesLinesTheCardDoesNotHave) {
  // A bad source number is refused as soon as it is entered, without a question for its target.
  // The script therefore reads as 4 refused, 1 to 2, -1 refused, 3 to 1, and 0 to end. If 4 took
  // the following 1 as its target, the later numbers would pair up differently.
  Scenario s;
  writeSmall(s);
  // 4 and -1 are no card lines: their pairs are dropped and asked again.
  s.run({"small"}, IndexCardToOut + "ny4{Enter}1{Enter}2{Enter}-1{Enter}3{Enter}1{Enter}0{Enter}0{Enter}nn");
  const std::string first = asText(s.readFile("OUT.PRN")).substr(0, 36);
  EXPECT_EQ(first, field("Baker") + "\r\n" + field("Ann") + "\r\n" + field("Baker") + "\r\n");
}

TEST(OutputScenario, QuestionsAndAnswerListsStandOnThePromptRows) {
  Scenario s;
  writeSmall(s);
  // The script stops halfway through a pair, so the last wait shows the first number filled in and
  // the cursor on the second.
  s.run({"small"}, IndexCardToOut + "ny1{Enter}");
  // Waits: 0 main loop, 1 target, 2 to 5 file name, 6 layout, 7 all or
  // select, 8 line selection, 9 re-ordering, 10 and 11 first line number,
  // 12 second line number.
  EXPECT_EQ(messageAt(s, 1, PromptRow), pad66("      Output to an Everdeck File, Text File, or a Printer?"));
  EXPECT_EQ(messageAt(s, 1, MessageRow),
            pad66("1 - Everdeck File(.EDK)    2 - Text File(.PRN)    3 - Printer"));
  EXPECT_EQ(messageAt(s, 1, KeysRow), " F1=help                                                 Esc=quit ");
  EXPECT_EQ(messageAt(s, 2, PromptRow), pad66("Output file name:"));
  EXPECT_EQ(messageAt(s, 2, MessageRow), pad66(""));
  // The message starts at column 10 and has 17 characters; one space after it puts the input at
  // column 28.
  EXPECT_EQ(s.host.waits[2].cursorColumn, 28);
  EXPECT_EQ(s.host.waits[2].cursorRow, PromptRow);
  EXPECT_EQ(messageAt(s, 6, PromptRow), pad66("                Select the format of the PRN file."));
  EXPECT_EQ(messageAt(s, 6, MessageRow), pad66("              1 - Index Card         2 - Fixed Field"));
  EXPECT_EQ(messageAt(s, 6, KeysRow), " F1=help                                                 Esc=quit ");
  EXPECT_EQ(messageAt(s, 7, PromptRow),
            pad66("   Output all or a selected part of the current Everdeck File?"));
  EXPECT_EQ(messageAt(s, 7, MessageRow), pad66("                    1 - All           2 - Select"));
  EXPECT_EQ(messageAt(s, 8, PromptRow), pad66("Do you wish to select the card lines for output (Y/N)?"));
  EXPECT_EQ(messageAt(s, 8, MessageRow), pad66(""));
  EXPECT_EQ(messageAt(s, 9, PromptRow), pad66("Do you wish to output re-ordered card lines (Y/N)?"));
  EXPECT_EQ(messageAt(s, 10, PromptRow),
            "Enter 0 to end the re-ordering data. No line number can exceed 3 .");
  // This row is two columns longer than the usual message, so it is cut by hand instead of with
  // messageAt().
  EXPECT_EQ(s.rowAtWait(10, MessageRow).substr(10, 68),
            "Line    of the current card copies to line    of the target file.   ");
  EXPECT_EQ(s.host.waits[10].cursorColumn, 15);
  // The second number field starts 43 characters into the text, at column 10 + 43. Both fields are
  // two columns wide, which is why the 1 typed first reads back as "1 ".
  EXPECT_EQ(s.host.waits[12].cursorColumn, 53);
  EXPECT_EQ(s.rowAtWait(12, MessageRow).substr(15, 2), "1 ");
}

TEST(OutputScenario, TextOptionAndPrinterQuestions) {
  Scenario s;
  // The printer is replaced by a shell command that saves its input to a file in the scenario's
  // directory. The single quotes keep a path with spaces one word for the shell.
  const std::string printed = (s.directory() / "printed").string();
  ScopedVariable printer("EVERDECK_PRINTER", ("cat > '" + printed + "'").c_str());
  writeSmall(s);
  // A printer needs neither a name nor a layout, so the 1 after the 3 already means all cards. Esc
  // comes at the last prompt, before any output.
  s.run({"small"}, "{F7}31nn{Enter}nn{Enter}{Esc}");
  // Waits: 5 blank lines, 6 labels, 7 numbers, 8 lines per page, 9 turn on.
  EXPECT_EQ(messageAt(s, 5, PromptRow), pad66("How many blank lines should separate the output cards?"));
  // The question has 54 characters from column 10, so the answer field is at column 65 after one
  // space.
  EXPECT_EQ(s.host.waits[5].cursorColumn, 65);
  EXPECT_EQ(messageAt(s, 5, KeysRow), " F1=help                                                 Esc=quit ");
  EXPECT_EQ(messageAt(s, 6, PromptRow),
            pad66("Do you wish to include the screen labels in the output (Y/N)?"));
  EXPECT_EQ(messageAt(s, 6, KeysRow), " Esc=quit                                                         ");
  EXPECT_EQ(messageAt(s, 7, PromptRow),
            pad66("Do you wish to include the card numbers in the output (Y/N)?"));
  EXPECT_EQ(messageAt(s, 8, PromptRow), pad66("How many lines per page (default is 66 lines/page)?"));
  // The question has 51 characters, which gives 10 + 51 + 1.
  EXPECT_EQ(s.host.waits[8].cursorColumn, 62);
  EXPECT_EQ(messageAt(s, 9, PromptRow), "   Turn printer on.                              Press any key.   ");
}

TEST(OutputScenario, LinePickingMovesABarOverTheCardLinesAndMarksThemOut) {
  Scenario s;
  writeSmall(s);
  s.run({"small"}, IndexCardToOut + "y{Up}{F9}{Down}{F9}{Down}{Down}{F9}{F9}{Enter}");
  // Waits: 8 the question, 9 the bar on line 1, 10 after Up, 11 line 1
  // marked, 12 the bar on line 2 (row 12, past the divider), 13 line 2
  // marked, 14 and 15 the bar on line 3, 16 line 3 marked, 17 unmarked,
  // 18 the next question.
  const std::uint8_t found = 0x5F, text = 0x0E;
  // In the PC character set the codes 0x18 and 0x19 are drawn as the up and down arrows.
  EXPECT_EQ(messageAt(s, 9, PromptRow),
            pad66("Go to the output line with \x18 and \x19 keys.    Press Enter when done."));
  EXPECT_EQ(messageAt(s, 9, MessageRow), pad66("Tag/untag the line for output by pressing F9."));
  EXPECT_EQ(messageAt(s, 9, KeysRow), " Esc=quit                                                         ");
  EXPECT_EQ(s.attributeAtWait(10, 45, 10), found) << "Up on the first line stays there";
  EXPECT_EQ(s.attributeAtWait(10, 54, 10), found);
  // Text of 10 columns from 45 ends at 54, so 55 is the first column that must keep its own color.
  EXPECT_NE(s.attributeAtWait(10, 55, 10), found) << "the bar ends at the right text column";
  EXPECT_EQ(s.rowAtWait(10, 10).substr(45, 3), "Ann") << "the characters stay";
  EXPECT_EQ(s.rowAtWait(11, 10).substr(MarkColumn, 3), "Out");
  EXPECT_EQ(s.attributeAtWait(11, MarkColumn, 10), text);
  // Moving the bar gives the line it leaves its normal color back; the "Out" mark stands outside
  // the bar and is not affected.
  EXPECT_EQ(s.attributeAtWait(12, 45, 10), text);
  EXPECT_EQ(s.attributeAtWait(12, 45, 12), found);
  EXPECT_EQ(s.rowAtWait(13, 12).substr(MarkColumn, 3), "Out");
  EXPECT_EQ(s.attributeAtWait(15, 45, 13), found) << "Down on the last line stays there";
  EXPECT_EQ(s.rowAtWait(16, 13).substr(MarkColumn, 3), "Out");
  // F9 is a toggle: the second press on the same line takes the mark away again.
  EXPECT_EQ(s.rowAtWait(17, 13).substr(MarkColumn, 3), "   ");
  // After Enter the bar is gone; the marks stay for the next question.
  EXPECT_EQ(messageAt(s, 18, PromptRow), pad66("Do you wish to output re-ordered card lines (Y/N)?"));
  EXPECT_EQ(s.attributeAtWait(18, 45, 13), text);
  EXPECT_EQ(s.rowAtWait(18, 10).substr(MarkColumn, 3), "Out");
  EXPECT_EQ(s.rowAtWait(18, 12).substr(MarkColumn, 3), "Out");
  EXPECT_EQ(messageAt(s, 18, MessageRow), pad66(""));
  EXPECT_EQ(messageAt(s, 18, KeysRow), " F1=help                                                 Esc=quit ");
}

TEST(OutputScenario, EscAtAnyQuestionWritesNothingAndLeavesNoMark) {
  // Used only for its directory, which outlives the scenarios in the loop. The printer cases all
  // send their output to the same file there, so one look after the loop covers them.
  Scenario paper;
  const std::string printed = (paper.directory() / "printed").string();
  ScopedVariable printer("EVERDECK_PRINTER", ("cat > '" + printed + "'").c_str());
  const char* keys[] = {
      "{F7}{Esc}",
      "{F7}2{Esc}",
      "{F7}2out{Enter}{Esc}",
      "{F7}2out{Enter}1{Esc}",
      "{F7}2out{Enter}11{Esc}",
      "{F7}2out{Enter}12{Esc}",
      "{F7}2out{Enter}12Bob{Enter}{Esc}",
      "{F7}2out{Enter}11y{F9}{Down}{F9}{Esc}",
      "{F7}2out{Enter}11y{Down}{Down}{F9}{Enter}{Esc}",
      "{F7}2out{Enter}11y{Down}{Down}{F9}{Enter}y{Esc}",
      "{F7}2out{Enter}11y{Down}{Down}{F9}{Enter}y2{Enter}{Esc}",
      "{F7}2out{Enter}11y{Down}{Down}{F9}{Enter}n{Esc}",
      "{F7}2out{Enter}11y{Down}{Down}{F9}{Enter}n{Enter}{Esc}",
      "{F7}2out{Enter}11y{Down}{Down}{F9}{Enter}n{Enter}n{Esc}",
      "{F7}1out{Enter}1y{F9}{Enter}{Esc}",
      "{F7}31y{Down}{Down}{F9}{Enter}n{Enter}nn{Esc}",
      "{F7}31y{Down}{Down}{F9}{Enter}n{Enter}nn{Enter}{Esc}",
  };
  for (const char* k : keys) {
    SCOPED_TRACE(k);
    Scenario s;
    writeSmall(s);
    // Starting from card 2 makes a lost position visible: if the command fell back to the first
    // card, the checks for "Bob" and the number 2 would fail.
    s.run({"small"}, std::string("{PgDn}") + k);
    EXPECT_FALSE(s.fileExists("OUT.PRN"));
    EXPECT_FALSE(s.fileExists("OUT.EDK"));
    // The range includes the divider row 11, where no mark may be left either.
    for (int row = 10; row <= 13; ++row) EXPECT_EQ(s.text(MarkColumn, row, 3), "   ") << "row " << row;
    EXPECT_EQ(s.text(45, 10, 3), "Bob");
    EXPECT_EQ(s.text(56, 15, 1), "2");
    EXPECT_EQ(s.row(PromptRow).substr(10, 66), pad66("")) << "back in the main loop";
  }
  EXPECT_EQ(asText(paper.readFile("printed")), "") << "a cancelled print sends nothing";
}

TEST(OutputScenario, PrinterFillsEachPageWithWholeCardsAndEndsWithAFormFeed) {
  // Pages are filled with empty lines, not form feeds. With 12 lines per page two blocks of 5 take
  // 10 lines, the third does not fit in the 2 that are left, and so 2 empty lines come before it.
  // With 66 lines the three blocks need only 15.
  struct Case {
    const char* what;
    const char* linesPerPage;
    int fillAfterCard2;
  };
  // A block is 1 number line, 3 card lines and 1 blank line.
  const Case cases[] = {
      {"12 lines: two cards, then 2 empty lines", "12", 2},
      {"no answer: 66 lines, no fill within 3 cards", "", 0},
      {"a page shorter than a block: no fill", "4", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scenario s;
    const std::string printed = (s.directory() / "printed").string();
    ScopedVariable printer("EVERDECK_PRINTER", ("cat > '" + printed + "'").c_str());
    writeSmall(s);
    // Enter takes the default of one blank line, "ny" leaves labels out and card numbers in, and
    // the x answers the prompt to turn the printer on.
    s.run({"small"}, std::string("{PgDn}{F7}31nn{Enter}ny") + c.linesPerPage + "{Enter}x");
    std::string expected;
    for (std::size_t card = 0; card < 3; ++card) {
      expected += "Card Number " + std::to_string(card + 1) + "\r\n";
      for (std::size_t line = 0; line < 3; ++line) {
        expected += field(line < SmallCards[card].size() ? SmallCards[card][line] : "") + "\r\n";
      }
      expected += "\r\n";
      // The index counts from 0, so this is the space after the second card. No case expects a
      // fill after the last card, where the form feed follows directly.
      if (card == 1) {
        for (int i = 0; i < c.fillAfterCard2; ++i) expected += "\r\n";
      }
    }
    EXPECT_EQ(asText(s.readFile("printed")), expected + "\f");
    // Writing goes through all the cards, so the card shown before the command has to be back on
    // the screen afterwards.
    EXPECT_EQ(s.text(45, 10, 3), "Bob") << "the card from before is still shown";
    EXPECT_EQ(s.text(56, 15, 1), "2");
  }
}

TEST(OutputScenario, EscWhileWritingDeletesAFileButNotWhatWasPrinted) {
  {
    Scenario s;
    writeSmall(s);
    // All the questions are answered here. The Esc is typed ahead and taken by the writer's own
    // look at the keyboard, not by a question.
    s.run({"small"}, IndexCardToOut + "nn{Enter}nn{Esc}");
    EXPECT_FALSE(s.fileExists("OUT.PRN"));
  }
  {
    Scenario s;
    writeSmall(s);
    s.run({"small"}, "{F7}1copy{Enter}1nn{Esc}");
    EXPECT_FALSE(s.fileExists("COPY.EDK"));
    // A card file is written under this temporary name first, so stopping has to remove that one
    // as well.
    EXPECT_FALSE(s.fileExists("COPY.$$$"));
  }
  {
    Scenario s;
    const std::string printed = (s.directory() / "printed").string();
    ScopedVariable printer("EVERDECK_PRINTER", ("cat > '" + printed + "'").c_str());
    writeSmall(s);
    s.run({"small"}, "{F7}31nn{Enter}nn{Enter}x{Esc}");
    // Esc is found before the first card goes out, but the page is still ended with a form feed.
    EXPECT_EQ(asText(s.readFile("printed")), "\f");
  }
}

TEST(OutputScenario, FileWithoutCardsAsksOnlyForTheNameAndTheLines) {
  Scenario s;
  s.writeFile("EMPTY.EDK", support::cardFileBytes(smallDesign(), {}));
  // With no cards there is no question for the target or for all or selected cards: the name
  // follows F7 at once and the output is a card file. The four letters and Enter use waits 1 to 5,
  // so the line question is wait 6.
  s.run({"empty"}, "{F7}copy{Enter}nn");
  EXPECT_EQ(messageAt(s, 1, PromptRow), pad66("Output file name:"));
  EXPECT_EQ(messageAt(s, 6, PromptRow), pad66("Do you wish to select the card lines for output (Y/N)?"));
  EXPECT_EQ(s.readFile("COPY.EDK"), support::cardFileBytes(smallDesign(), {}));
}

TEST(OutputScenario, NamesAreCompletedWithTheTargetsExtension) {
  struct Case {
    const char* typed;
    char target;
    const char* created;  // below the test directory
  };
  // Names are put in upper case, spaces are dropped, and a typed extension gives way to that of
  // the target: "names.txt" becomes NAMES.PRN. "small" is allowed as a text file because SMALL.PRN
  // is not the open SMALL.EDK.
  const Case cases[] = {
      {"my cards", '2', "MYCARDS.PRN"},
      {"a:names.txt", '2', "a/NAMES.PRN"},
      {"sub\\list.prn", '1', "sub/LIST.EDK"},
      {"small", '2', "SMALL.PRN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Scenario s;
    writeSmall(s);
    std::filesystem::create_directories(s.directory() / "a");
    std::filesystem::create_directories(s.directory() / "sub");
    s.driveSetting = "A=" + (s.directory() / "a").string();
    // Only a text file asks for the layout, and only its Index Card form needs the answers about
    // blank lines, labels and numbers.
    const std::string layout = c.target == '2' ? "1" : "";
    const std::string options = c.target == '2' ? "{Enter}nn" : "";
    s.run({"small"}, std::string("{F7}") + c.target + c.typed + "{Enter}" + layout + "1nn" + options);
    EXPECT_TRUE(s.fileExists(c.created));
  }
}

TEST(OutputScenario, TheCurrentFileIsNeverTheTarget) {
  // A second drive letter over the same directory names the same file.
  for (const char* typed : {"small", "d:\\small.edk"}) {
    SCOPED_TRACE(typed);
    Scenario s;
    writeSmall(s);
    // Drive D stands for the directory that holds the open file, so comparing the typed names
    // alone would not show that both are the same file.
    s.driveSetting = "D=" + s.directory().string();
    s.run({"small"}, std::string("{F7}1") + typed + "{Enter}x");
    // The x answers the notice and the last wait is the main loop after it, so the notice is one
    // before the last.
    const std::size_t notice = s.host.waits.size() - 2;
    EXPECT_EQ(messageAt(s, notice, PromptRow),
              "   Cannot write a file onto itself.              Press any key.   ");
    EXPECT_EQ(messageAt(s, notice, KeysRow),
              " Esc=quit                                                         ");
    EXPECT_EQ(messageAt(s, notice + 1, PromptRow), pad66("")) << "the command ended";
    EXPECT_EQ(s.readFile("SMALL.EDK"), smallFile());
  }
}

TEST(OutputScenario, AFileAnotherSessionHoldsIsNeverTheTarget) {
  const std::string Notice = "C:\\HELD.EDK is open in another Everdeck.";
  Scenario s;
  writeSmall(s);
  s.writeFile("HELD.EDK", smallFile());
  const auto otherSession = s.claimFile("HELD.EDK");
  // Without the claim the run would be an ordinary overwrite and show nothing about held files, so
  // the test stops here if it fails.
  ASSERT_TRUE(otherSession);
  s.run({"small"}, "{F7}1held{Enter}x");
  const std::size_t notice = s.host.waits.size() - 2;
  EXPECT_EQ(messageAt(s, notice, PromptRow), pad66(Notice));
  EXPECT_EQ(messageAt(s, notice + 1, PromptRow), pad66("")) << "the command ended";
  EXPECT_EQ(s.readFile("HELD.EDK"), smallFile());
}

TEST(OutputScenario, AnExistingFileIsReplacedOnlyAfterYes) {
  for (const char* answer : {"n", "{Esc}", "y"}) {
    SCOPED_TRACE(answer);
    Scenario s;
    writeSmall(s);
    s.writeFile("OUT.PRN", {'o', 'l', 'd'});
    const bool replaced = std::string(answer) == "y";
    // The x is no answer to the overwrite question and must leave it open, so that the key after
    // it decides. Only "y" leads on to the other questions and needs keys for them.
    s.run({"small"}, std::string("{F7}2out{Enter}x") + answer + (replaced ? "11nn{Enter}nn" : ""));
    EXPECT_EQ(s.rowAtWait(6, MessageRow).substr(10, 52),
              "C:\\OUT.PRN already exists. Overwrite the file (Y/N)?");
    EXPECT_EQ(messageAt(s, 6, KeysRow), " Esc=quit                                                         ");
    // Three cards of three 12-byte lines and an empty line.
    EXPECT_EQ(s.readFile("OUT.PRN").size(), replaced ? 3u * 38u : 3u);
  }
}

// A card file being written takes its name only when it is complete.
TEST(OutputScenario, AnExistingCardFileIsReplacedOnlyWhenTheNewOneIsComplete) {
  Scenario s;
  writeSmall(s);
  // The old content differs from any card file, so the comparison with SMALL.EDK below shows that
  // it was replaced as a whole.
  s.writeFile("COPY.EDK", {'o', 'l', 'd'});
  s.run({"small"}, "{F7}1copy{Enter}y1nn");
  EXPECT_EQ(s.readFile("COPY.EDK"), s.readFile("SMALL.EDK"));
  EXPECT_FALSE(s.fileExists("COPY.$$$"));
}

// Neither a read-only file nor a directory under the name is replaced.
TEST(OutputScenario, AReadOnlyFileOrADirectoryIsNotCreatedAnew) {
  struct Case {
    const char* keys;
    const char* target;
    bool directory;
  };
  // The file cases have a y for the overwrite question; the directory cases have none, as a
  // directory does not bring that question up. The last x answers the notice, which comes only
  // after the other questions.
  const Case cases[] = {{"{F7}1copy{Enter}y1nnx", "COPY.EDK", false},
                        {"{F7}2out{Enter}y11nn{Enter}nnx", "OUT.PRN", false},
                        {"{F7}1copy{Enter}1nnx", "COPY.EDK", true},
                        {"{F7}2out{Enter}11nn{Enter}nnx", "OUT.PRN", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target + std::string(c.directory ? " directory" : ""));
    Scenario s;
    writeSmall(s);
    if (c.directory) {
      std::filesystem::create_directory(s.directory() / c.target);
    } else {
      s.writeFile(c.target, {'o', 'l', 'd'});
      // The permissions are replaced, not added to, so the owner can read the file and nobody can
      // write it.
      std::filesystem::permissions(s.directory() / c.target, std::filesystem::perms::owner_read);
    }
    s.run({"small"}, c.keys);
    EXPECT_EQ(messageAt(s, s.host.waits.size() - 2, PromptRow),
              "   Cannot create output file!                    Press any key.   ");
    // Checked for both kinds: a directory must still be one, and a file must not have turned into
    // one.
    EXPECT_EQ(std::filesystem::is_directory(s.directory() / c.target), c.directory);
    if (!c.directory) {
      EXPECT_EQ(s.readFile(c.target), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
    }
  }
}

// A directory without its write permission takes no output, new or over
// an existing file, for the superuser too.
TEST(OutputScenario, ADirectoryThatTakesNoNewFilesGetsNoOutput) {
  namespace fs = std::filesystem;
  for (const bool existing : {false, true}) {
    SCOPED_TRACE(existing ? "over an existing file" : "a new file");
    Scenario s;
    writeSmall(s);
    fs::create_directory(s.directory() / "RO");
    if (existing) s.writeFile("RO/COPY.EDK", {'o', 'l', 'd'});
    fs::permissions(s.directory() / "RO", fs::perms::owner_write, fs::perm_options::remove);
    s.run({"small"}, existing ? "{F7}1ro\\copy{Enter}y1nnx" : "{F7}1ro\\copy{Enter}1nnx");
    // The permission is given back before the checks, because files in a directory without it
    // cannot be deleted when the test is cleaned up.
    fs::permissions(s.directory() / "RO", fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(messageAt(s, s.host.waits.size() - 2, PromptRow),
              "   Cannot create output file!                    Press any key.   ");
    // Counting the entries also catches a temporary file left behind: only the old COPY.EDK may be
    // there, or nothing.
    EXPECT_EQ(std::distance(fs::directory_iterator(s.directory() / "RO"), fs::directory_iterator()), existing ? 1 : 0);
  }
}

TEST(OutputScenario, AFileThatCannotBeCreatedGivesANotice) {
  Scenario s;
  writeSmall(s);
  // The first five characters are "{F7}2", to which a path in a directory that does not exist is
  // added. The path is not refused at the name question; the failure shows when the file is to be
  // created, after all the answers.
  s.run({"small"}, IndexCardToOut.substr(0, 5) + "nodir\\out{Enter}11y{F9}{Enter}n{Enter}nnx");
  const std::size_t notice = s.host.waits.size() - 2;
  EXPECT_EQ(messageAt(s, notice, PromptRow),
            "   Cannot create output file!                    Press any key.   ");
  EXPECT_EQ(s.text(MarkColumn, 10, 3), "   ") << "the marks are erased after the key";
  EXPECT_EQ(s.text(45, 10, 3), "Ann");
}

TEST(OutputScenario, MissingPrinterGivesANotice) {
  // Both settings are needed: with no printer command set, the program could still find a printing
  // program through PATH.
  ScopedVariable printer("EVERDECK_PRINTER", nullptr);
  ScopedVariable path("PATH", "/nonexistent");
  Scenario s;
  writeSmall(s);
  s.run({"small"}, "{F7}3x");
  // The notice is wait 2, straight after the 3, so no further question is asked for a printer that
  // is not there.
  EXPECT_EQ(messageAt(s, 2, PromptRow), "   No printer is set up (EVERDECK_PRINTER).      Press any key.   ");
  EXPECT_EQ(messageAt(s, 3, PromptRow), pad66("")) << "the command ended";
}

TEST(OutputScenario, AFailingPrinterIsAFatalError) {
  // The command reads all its input and fails only at the end, so the writing itself goes well and
  // the error can be seen only in the exit status.
  ScopedVariable printer("EVERDECK_PRINTER", "cat > /dev/null; exit 1");
  Scenario s;
  writeSmall(s);
  // The writer's keyboard polls take any key typed ahead, so the fatal box
  // waits at the end of the script.
  s.run({"small"}, "{F7}31nn{Enter}nn{Enter}x");
  // The last wait is meant here, not the one before it as for the notices above, since no key is
  // left to answer the box.
  EXPECT_EQ(messageAt(s, s.host.waits.size() - 1, PromptRow),
            " Cannot write to output file: Aborting program!    Press any key. ");
}

}  // namespace

namespace {

// Five cards; the second and the fifth hold "Smith" on their first lines.
const std::vector<support::CardLines> SmithCards = {{"Ann"}, {"Bob Smith"}, {"Cy"}, {"Di"}, {"Ed Smith"}};

// A card of the select tests with its number and no blank line after it.
std::string numberedBlock(int number) {
  // Card numbers count from 1 and the vector from 0. The cards hold only a first line, but all
  // three lines are written at full width.
  return "Card Number " + std::to_string(number) + "\r\n" + field(SmithCards[number - 1][0]) + "\r\n" +
         field("") + "\r\n" + field("") + "\r\n";
}

TEST(OutputScenario, SelectWritesTheCardsTheSearchFindsInItsOrder) {
  struct Case {
    const char* what;
    const char* before;    // keys on the main screen
    const char* settings;  // find text and options, each ended by Enter
    const char* after;     // keys typed ahead of the writing
    std::string expected;  // OUT.PRN
    std::string notice;    // on the prompt row at the last wait
  };
  // The search includes the card it starts on: backward from card 5 finds 5 and then 2. Forward
  // from card 3 finds 5 and does not go round to 2, while option A starts at card 1 wherever the
  // user is. The search ignores case, and * takes tagged cards instead of a text. The number lines
  // show the place in the source file, not a count of the cards written.
  const Case cases[] = {
      {"backward from card 5", "{End}", "smith{Enter}b{Enter}", "", numberedBlock(5) + numberedBlock(2),
       "2 cards written to C:\\OUT.PRN."},
      {"forward from card 3", "{PgDn}{PgDn}", "smith{Enter}{Enter}", "", numberedBlock(5),
       "1 card written to C:\\OUT.PRN."},
      {"option A starts at card 1", "{End}", "SMITH{Enter}a{Enter}", "", numberedBlock(2) + numberedBlock(5),
       "2 cards written to C:\\OUT.PRN."},
      {"tagged cards only", "{PgDn}{F9}{PgDn}{PgDn}{F9}{Home}", "{Enter}*{Enter}", "",
       numberedBlock(2) + numberedBlock(4), "2 cards written to C:\\OUT.PRN."},
      {"nothing found", "", "jones{Enter}{Enter}", "", "",
       "   String not found!                            Press any key.    "},
      {"no tagged card", "", "{Enter}*{Enter}", "", "",
       "   Tagged card not found!                       Press any key.    "},
      {"an empty search text: nothing and no notice of it", "", "{Enter}{Enter}", "", "",
       "0 cards written to C:\\OUT.PRN."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scenario s;
    s.writeFile("SMITH.EDK", support::cardFileBytes(smallDesign(), SmithCards));
    // The 12 picks Index Card and then selected cards, which puts the find text and its options
    // before the line questions. The 0 asks for no blank lines, as numberedBlock() expects, and
    // the y turns the card numbers on.
    s.run({"smith"}, std::string(c.before) + "{F7}2out{Enter}12" + c.settings + "nn0{Enter}ny" + c.after);
    EXPECT_EQ(asText(s.readFile("OUT.PRN")), c.expected);
    // No key follows the writing, so the notice is still on the screen at the last wait.
    const std::size_t last = s.host.waits.size() - 1;
    EXPECT_EQ(messageAt(s, last, PromptRow), pad66(c.notice));
  }
}

TEST(OutputScenario, SelectKeepsTheCurrentCardAndEscStopsTheSearchWalk) {
  for (const char* typedAhead : {"", "{Esc}"}) {
    SCOPED_TRACE(typedAhead);
    Scenario s;
    s.writeFile("SMITH.EDK", support::cardFileBytes(smallDesign(), SmithCards));
    // The user stands on card 3, which does not match, and the search runs from card 1. Staying on
    // "Cy" therefore shows that the search did not move the current card, whether it finished or
    // was stopped.
    s.run({"smith"}, std::string("{PgDn}{PgDn}{F7}1copy{Enter}2smith{Enter}a{Enter}nn") + typedAhead);
    const bool stopped = *typedAhead != '\0';
    EXPECT_EQ(s.fileExists("COPY.EDK"), !stopped);
    if (!stopped) {
      // Only the matching cards 2 and 5 are in the copy, in the order in which they were found.
      EXPECT_EQ(s.readFile("COPY.EDK"),
                support::cardFileBytes(smallDesign(), {SmithCards[1], SmithCards[4]}));
    }
    EXPECT_EQ(s.text(45, 10, 3), "Cy ");
    EXPECT_EQ(s.text(56, 15, 1), "3");
  }
}

}  // namespace
