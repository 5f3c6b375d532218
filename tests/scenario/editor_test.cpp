// The card editor: typing, deleting, moving and the card commands, on the
// cells of the card form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cardfile/current_file.h"
#include "cardform/editor.h"
#include "console/screen.h"
#include "support/card_files.h"
#include "support/scenario.h"
#include "support/screen_text.h"

namespace {

using console::InsertMode;
using support::CardLines;
using support::Scenario;

// A card five columns wide: line 0 and line 1 are sub-sections of their
// own, lines 2 to 4 make the last sub-section.
cardfile::HeaderDesign narrowDesign() {
  cardfile::HeaderDesign design;
  design.rightColumn = 29;
  design.lastRow = 9;
  design.dividerRows = {4, 6};
  return design;
}

// The text runs from column 25 to column 29, so this must change together with the right column of
// narrowDesign.
constexpr int NarrowWidth = 5;

// From the card start into the last sub-section, in Block Insert.
const std::string ToBlock = "{PgDn}{PgDn}{Ins}";

// A cursor position inside the card, both parts counted from 0. Divider rows are not counted, so
// cases do not depend on where the form stands on the screen.
struct Place {
  int line;
  int offset;
  bool operator==(const Place&) const = default;
};

// Lets a failed comparison print the two places in words instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Place& place) {
  return out << "line " << place.line << " offset " << place.offset;
}

// The card's text lines as the form shows them, top to bottom.
CardLines cardLines(const Scenario& s) {
  // The outline is that of the file loaded last, so this and cursorPlace give sensible answers
  // only after a scenario has loaded its card file.
  const cardfile::CardOutline& o = cardfile::cardFile.outline;
  CardLines lines;
  for (int row = o.firstRow; row <= o.lastRow; ++row) {
    // Both columns belong to the text, hence the + 1: columns 25 to 29 are five cells. Trailing
    // blanks are kept, which is why expected lines go through paddedCard.
    if (!o.isDividerRow(row)) lines.push_back(s.text(o.leftColumn, row, o.rightColumn - o.leftColumn + 1));
  }
  return lines;
}

Place cursorPlace(const Scenario& s) {
  const cardfile::CardOutline& o = cardfile::cardFile.outline;
  int line = 0;
  // Counts the text rows above the cursor. With the narrow card and the cursor on row 8, rows 3, 5
  // and 7 count and 4 and 6 do not, so the line is 3.
  for (int row = o.firstRow; row < s.cursorRow(); ++row) line += o.isDividerRow(row) ? 0 : 1;
  return {line, s.cursorColumn() - o.leftColumn};
}

// The card's lines as the form shows them: `count` lines of `width` cells.
CardLines paddedCard(CardLines lines, std::size_t count, int width) {
  // A case may leave out the blank lines at the end of a card: resize adds them as empty strings,
  // and each is then filled up to the full width.
  lines.resize(count);
  for (std::string& line : lines) line = support::padded(line, width);
  return lines;
}

// Loads a file of one card, starts the editor with E and types the keys.
void editCard(Scenario& s, const cardfile::HeaderDesign& design, const CardLines& card,
              const std::string& keys) {
  s.writeFile("CARDS.EDK", support::cardFileBytes(design, {card}));
  s.run({"cards"}, "E" + keys);
  // A failed ASSERT ends only this helper, and the test that called it goes on with its own
  // checks. Scripts that end with Esc pass too, because the main screen then waits for a key.
  ASSERT_TRUE(s.keysRanOut()) << "the editor should still be waiting";
}

// One card, the keys typed on it and what must come of them. The lines in card and shown may be
// short or missing at the end, and changed is the expected state of the flag for unsaved changes.
struct EditCase {
  const char* what;
  CardLines card;
  std::string keys;
  CardLines shown;
  Place cursor;
  bool changed;
};

// Checks the text, the cursor and the change flag together, so a key that does nothing must also
// leave the flag alone.
void expectEdit(const EditCase& c) {
  Scenario s;
  editCard(s, narrowDesign(), c.card, c.keys);
  EXPECT_EQ(cardLines(s), paddedCard(c.shown, 5, NarrowWidth)) << c.what;
  EXPECT_EQ(cursorPlace(s), c.cursor) << c.what;
  EXPECT_EQ(cardfile::cardFile.cardChanged, c.changed) << c.what;
}

// The last sub-section has no blank cell, so every character pushed out of a row or out of the
// sub-section shows in the result.
const CardLines Full = {"", "", "abcde", "fghij", "klmno"};

TEST(EditorTyping, EachModeAtARowEndAndAtTheEndOfAFullSubSection) {
  // Block Insert treats the three rows as one run of 15 cells: X at the front moves all of them
  // one on, and the o at the end drops out. In the case with abcd, X goes into the blank fifth
  // cell and pushes that blank to the start of the next row, which gives " fghi" and "j".
  const EditCase cases[] = {
      {"overwrite keeps replacing the last cell", Full, "{Ins}{PgDn}{PgDn}{End}XY",
       {"", "", "abcdY", "fghij", "klmno"}, {2, 4}, true},
      {"line insert drops the row's last character", Full, "{PgDn}{PgDn}X",
       {"", "", "Xabcd", "fghij", "klmno"}, {2, 1}, true},
      {"line insert at the row end keeps replacing the last cell", Full, "{PgDn}{PgDn}{End}XY",
       {"", "", "abcdY", "fghij", "klmno"}, {2, 4}, true},
      {"block insert flows on and drops the sub-section's last character", Full, ToBlock + "X",
       {"", "", "Xabcd", "efghi", "jklmn"}, {2, 1}, true},
      {"block insert from the row end goes on at the next row", {"", "", "abcd", "fghij"},
       ToBlock + "{End}X", {"", "", "abcdX", " fghi", "j"}, {3, 0}, true},
      {"block insert at the end of a full sub-section replaces the last cell", Full,
       ToBlock + "{Ctrl-End}XY", {"", "", "abcde", "fghij", "klmnY"}, {4, 4}, true},
  };
  for (const EditCase& c : cases) expectEdit(c);
}

TEST(EditorTyping, TypedCellsTakeTheTextAttribute) {
  Scenario s;
  editCard(s, narrowDesign(), Full, "{PgDn}{PgDn}X");
  const cardfile::CardOutline& o = cardfile::cardFile.outline;
  // The third sub-section begins on the row in subStart[2], and the X was typed into its first
  // cell.
  EXPECT_EQ(s.attribute(o.leftColumn, o.subStart[2]), console::screen.textAttribute);
  // Fixes the value itself, so the line above cannot pass merely because the cell and the setting
  // are wrong in the same way.
  EXPECT_EQ(console::screen.textAttribute, 0x0E);
}

TEST(EditorDeleting, DelAndBackspaceAtTheMarginsInAndOutsideBlockInsert) {
  // Rows with blanks at their ends show how joining works, since those blanks are cells of the run
  // like any others.
  const CardLines shortRows = {"", "", "ab", "cd", "ef"};
  // For the joining case the run is "ab", three blanks, "cd", three blanks, "ef". Backspace at the
  // start of the second row deletes the blank in cell 4, so all that follows moves up by one: "ab
  // c", "d   e", "f". The cursor ends on the deleted cell, at the end of the row above.
  const EditCase cases[] = {
      {"Del outside block insert pulls the row's rest left", Full, "{PgDn}{PgDn}{Del}",
       {"", "", "bcde", "fghij", "klmno"}, {2, 0}, true},
      {"Del in block insert pulls the next rows' cells up", Full, ToBlock + "{Del}",
       {"", "", "bcdef", "ghijk", "lmno"}, {2, 0}, true},
      {"Del on the sub-section's last cell blanks it", Full, ToBlock + "{Ctrl-End}{Del}",
       {"", "", "abcde", "fghij", "klmn"}, {4, 4}, true},
      {"Backspace inside a row deletes the cell to the left", Full, "{PgDn}{PgDn}{Right}{Right}{Backspace}",
       {"", "", "acde", "fghij", "klmno"}, {2, 1}, true},
      {"Backspace on the left margin in block insert joins the row to the one above", shortRows,
       ToBlock + "{Down}{Backspace}", {"", "", "ab  c", "d   e", "f"}, {2, 4}, true},
      {"Backspace on the sub-section's first cell does nothing", shortRows, ToBlock + "{Backspace}", shortRows,
       {2, 0}, false},
      {"Backspace on the left margin outside block insert does nothing", shortRows,
       "{PgDn}{PgDn}{Down}{Backspace}", shortRows, {3, 0}, false},
  };
  for (const EditCase& c : cases) expectEdit(c);
}

TEST(EditorDeleting, CtrlTDeletesARunOfOneKindAndCtrlYALine) {
  // The word cd touches the right margin and efghi starts at the left one, so as a run they are
  // the one word cdefghi.
  const CardLines words = {"", "", "ab cd", "efghi", " jk"};
  // With the cursor on the c, Ctrl-T outside Block Insert deletes only cd. In Block Insert it
  // deletes all seven letters of cdefghi, and the blank and jk from the last row move up behind
  // "ab ", which gives "ab  j" and "k".
  const EditCase cases[] = {
      {"Ctrl-T on blanks deletes only the blanks up to the next word", {"", "", "a  bc"},
       "{PgDn}{PgDn}{Right}{Ctrl-T}", {"", "", "abc"}, {2, 1}, true},
      {"Ctrl-T on a word deletes the rest of the word", {"", "", "abc d"}, "{PgDn}{PgDn}{Right}{Ctrl-T}",
       {"", "", "a d"}, {2, 1}, true},
      {"Ctrl-T outside block insert stops at the row end", words, "{PgDn}{PgDn}{Ctrl-F}{Ctrl-T}",
       {"", "", "ab", "efghi", " jk"}, {2, 3}, true},
      {"Ctrl-T in block insert follows the word onto the next row", words, ToBlock + "{Ctrl-F}{Ctrl-T}",
       {"", "", "ab  j", "k"}, {2, 3}, true},
      {"Ctrl-Y in block insert removes the row", Full, ToBlock + "{Right}{Ctrl-Y}",
       {"", "", "fghij", "klmno", ""}, {2, 0}, true},
      {"Ctrl-Y on the sub-section's last row in block insert blanks it", Full, ToBlock + "{Down}{Down}{Ctrl-Y}",
       {"", "", "abcde", "fghij", ""}, {4, 0}, true},
      {"Ctrl-Y outside block insert blanks the row", Full, "{PgDn}{PgDn}{Right}{Ctrl-Y}",
       {"", "", "", "fghij", "klmno"}, {2, 0}, true},
  };
  for (const EditCase& c : cases) expectEdit(c);
}

TEST(EditorSplitting, EnterAndCtrlNInBlockInsertOnAndAboveTheLastRow) {
  // Splitting abcde at offset 2 gives ab and cde, moves fghij down and pushes klmno out. Enter on
  // the last row in Block Insert sets the change flag although the text stays the same, while
  // Enter outside Block Insert only moves the cursor and leaves the flag alone.
  const EditCase cases[] = {
      {"Enter splits the row, the bottom row's text is lost", Full, ToBlock + "{Right}{Right}{Enter}",
       {"", "", "ab", "cde", "fghij"}, {3, 0}, true},
      {"Enter on the sub-section's last row changes no text", Full, ToBlock + "{Down}{Down}{Right}{Enter}",
       Full, {4, 0}, true},
      {"Ctrl-N splits the row and leaves the cursor", Full, ToBlock + "{Right}{Right}{Ctrl-N}",
       {"", "", "ab", "cde", "fghij"}, {2, 2}, true},
      {"Ctrl-N outside block insert does nothing", Full, "{PgDn}{PgDn}{Right}{Right}{Ctrl-N}", Full, {2, 2},
       false},
      {"Enter outside block insert crosses a divider", Full, "{Right}{Enter}", Full, {1, 0}, false},
      {"Enter on the card's last row goes to its left margin", Full, "{PgDn}{PgDn}{Down}{Down}{Right}{Enter}",
       Full, {4, 0}, false},
  };
  for (const EditCase& c : cases) expectEdit(c);
}

TEST(EditorCursor, WordMovesReadTheSubSectionAsOneRun) {
  const CardLines words = {"", "", "ab cd", "efghi", " jk"};
  const EditCase cases[] = {
      {"word left from the left margin finds the word of the row above", {"", "", "ab cd", "efg"},
       "{PgDn}{PgDn}{Down}{Ctrl-A}", {"", "", "ab cd", "efg"}, {2, 3}, false},
      {"a word that runs across the row end is one word", words, "{PgDn}{PgDn}{Down}{Down}{Ctrl-A}", words,
       {2, 3}, false},
      {"word right goes across the row end", words, "{PgDn}{PgDn}{Ctrl-F}{Ctrl-F}", words, {4, 1}, false},
      {"word right past the last word ends on the last cell", words, "{PgDn}{PgDn}{Ctrl-F}{Ctrl-F}{Ctrl-F}",
       words, {4, 4}, false},
      {"word left before the first word ends on the first cell", words, "{PgDn}{PgDn}{Right}{Ctrl-A}", words,
       {2, 0}, false},
      {"word left on the sub-section's first cell does nothing", words, "{PgDn}{PgDn}{Ctrl-A}", words, {2, 0},
       false},
  };
  for (const EditCase& c : cases) expectEdit(c);
}

TEST(EditorCursor, RowAndSubSectionEnds) {
  // An empty card, which paddedCard turns into five blank lines for the comparison.
  const CardLines blank = {};
  // End and Ctrl-End go to the cell after the last character. After a full row, Ctrl-End goes on
  // to the first cell of the next row, but End has to stay on the row's last cell. On a blank row
  // or sub-section both go to the first cell.
  const EditCase cases[] = {
      {"End on a blank row", blank, "{PgDn}{PgDn}{Right}{End}", blank, {2, 0}, false},
      {"End after the text", {"", "", "ab"}, "{PgDn}{PgDn}{End}", {"", "", "ab"}, {2, 2}, false},
      {"End on a full row", Full, "{PgDn}{PgDn}{End}", Full, {2, 4}, false},
      {"Ctrl-End in a blank sub-section", blank, "{PgDn}{PgDn}{Down}{Ctrl-End}", blank, {2, 0}, false},
      {"Ctrl-End after the text", {"", "", "ab", "cd"}, "{PgDn}{PgDn}{Ctrl-End}", {"", "", "ab", "cd"}, {3, 2},
       false},
      {"Ctrl-End after a full row", {"", "", "", "abcde"}, "{PgDn}{PgDn}{Ctrl-End}", {"", "", "", "abcde"},
       {4, 0}, false},
      {"Ctrl-Home", Full, "{PgDn}{PgDn}{Down}{End}{Ctrl-Home}", Full, {2, 0}, false},
      {"Right on the right margin in block insert", Full, ToBlock + "{End}{Right}", Full, {3, 0}, false},
      {"Right on the right margin otherwise", Full, "{PgDn}{PgDn}{End}{Right}", Full, {2, 4}, false},
      {"Left on the left margin in block insert", Full, ToBlock + "{Down}{Left}", Full, {2, 4}, false},
      {"Left on the left margin otherwise", Full, "{PgDn}{PgDn}{Down}{Left}", Full, {3, 0}, false},
  };
  for (const EditCase& c : cases) expectEdit(c);
}

TEST(EditorCursor, UpAndDownCrossDividersInTheSameColumn) {
  // Column and row are screen positions here, not a Place, because the point is which screen rows
  // are passed over.
  struct Move {
    std::string keys;
    int column;
    int row;
  };
  // The default card: rows 3 | 5-9 | 11-12 | 14-21, text columns 25 to 74.
  const Move moves[] = {
      {"{Right}{Right}{Right}{Down}", 28, 5},
      {"{Right}{Right}{Right}{Down}{Up}", 28, 3},
      {"{Up}", 25, 3},
      {"{PgDn}{Right}{Down}{Down}{Down}{Down}{Down}", 26, 11},
      {"{PgDn}{PgDn}{PgDn}{Right}{Up}", 26, 12},
      {"{PgDn}{PgDn}{PgDn}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}", 25, 21},
      {"{PgDn}{PgDn}{PgDn}{PgDn}", 25, 14},
      {"{PgDn}{Down}{PgUp}", 25, 3},
      {"{PgUp}", 25, 3},
      {"{Ctrl-X}{Ctrl-X}{Ctrl-E}", 25, 5},
  };
  // From row 5, five Down go through 6, 7, 8 and 9 and then over the divider on 10 to row 11. From
  // row 14 the eighth Down has no effect, since row 21 is the last. PgDn and PgUp go to the first
  // row of a sub-section and stop at the last and the first one.
  for (const Move& m : moves) {
    Scenario s;
    editCard(s, support::defaultDesign(), {"Card 1"}, m.keys);
    EXPECT_EQ(s.cursorColumn(), m.column) << m.keys;
    EXPECT_EQ(s.cursorRow(), m.row) << m.keys;
  }
}

TEST(EditorModes, InsButBlockInsertOnlyInTheLastSubSection) {
  // Each of the three texts is exactly 66 cells long, the width that is read back below, so a new
  // wording must keep that length.
  const char* off = " F1=Help      F2=Save    F10=Delete      Insert Off      Esc=Quit ";
  const char* line = " F1=Help      F2=Save    F10=Delete    Line Insert On    Esc=Quit ";
  const char* block = " F1=Help      F2=Save    F10=Delete   Block Insert On    Esc=Quit ";
  struct ModeCase {
    std::string keys;
    InsertMode mode;
    const char* keysLine;
  };
  // Ins switches between Line Insert and Insert Off, and in the last sub-section Block Insert
  // comes between Line Insert and Insert Off. Going up out of that sub-section turns Block Insert
  // into Line Insert. Leaving the editor and coming back does the same, as editing starts again on
  // the first row, but Insert Off is kept.
  const ModeCase cases[] = {
      {"", InsertMode::LineInsert, line},
      {"{Ins}", InsertMode::InsertOff, off},
      {"{Ins}{Ins}", InsertMode::LineInsert, line},
      {"{PgDn}{Ctrl-V}{Ctrl-V}", InsertMode::LineInsert, line},
      {"{PgDn}{Down}", InsertMode::LineInsert, line},
      {"{PgDn}{PgDn}{Ins}", InsertMode::BlockInsert, block},
      {"{PgDn}{PgDn}{Ins}{Ins}", InsertMode::InsertOff, off},
      {"{PgDn}{PgDn}{Ins}{Ins}{Ins}", InsertMode::LineInsert, line},
      {"{PgDn}{PgDn}{Ins}{Up}", InsertMode::LineInsert, line},
      {"{PgDn}{PgDn}{Ins}{PgUp}", InsertMode::LineInsert, line},
      {"{PgDn}{PgDn}{Ins}{Down}{PgDn}", InsertMode::BlockInsert, block},
      {"{PgDn}{PgDn}{Ins}{Esc}E", InsertMode::LineInsert, line},
      {"{Ins}{Esc}E", InsertMode::InsertOff, off},
  };
  for (const ModeCase& c : cases) {
    Scenario s;
    editCard(s, narrowDesign(), Full, c.keys);
    EXPECT_EQ(cardform::editor.insertMode, c.mode) << c.keys;
    EXPECT_EQ(s.text(10, console::screen.keysRow, 66), c.keysLine) << c.keys;
    EXPECT_TRUE(s.attributesAre(10, console::screen.keysRow, 66, 0x74)) << c.keys;
  }
}

TEST(EditorDateAndTime, TypedAtTheCursorInTheCurrentMode) {
  // The string typed is there for its length, which gives the cursor's place, and line is the
  // whole first line of the card afterwards.
  struct Clock {
    platform::DateTime now;
    std::string keys;
    std::string typed;
    const char* line;
  };
  // The hour after midnight and the hour after noon are both written as 12, with a or p to tell
  // them apart. Hours have no leading zero but days do. In the last case Ins has turned inserting
  // off, so the six characters replace abcdef and only gh is left.
  const Clock cases[] = {
      {{1988, 3, 7, 14, 30}, "{Alt-D}", "07-Mar-1988", "07-Mar-1988abcdefgh"},
      {{2024, 12, 25, 14, 30}, "{Alt-D}", "25-Dec-2024", "25-Dec-2024abcdefgh"},
      {{1988, 3, 7, 0, 5}, "{Alt-T}", "12:05a", "12:05aabcdefgh"},
      {{1988, 3, 7, 12, 0}, "{Alt-T}", "12:00p", "12:00pabcdefgh"},
      {{1988, 3, 7, 9, 5}, "{Alt-T}", "9:05a", "9:05aabcdefgh"},
      {{1988, 3, 7, 23, 59}, "{Alt-T}", "11:59p", "11:59pabcdefgh"},
      {{1988, 3, 7, 12, 0}, "{Ins}{Alt-T}", "12:00p", "12:00pgh"},
  };
  for (const Clock& c : cases) {
    Scenario s;
    // The clock has to be set before the script runs, because the date or time is typed while the
    // keys are being read.
    s.host.dateTime = c.now;
    editCard(s, support::defaultDesign(), {"abcdefgh"}, c.keys);
    EXPECT_EQ(cardLines(s)[0], support::padded(c.line, 50)) << c.keys;
    EXPECT_EQ(cursorPlace(s), (Place{0, static_cast<int>(c.typed.size())})) << c.keys;
    EXPECT_TRUE(cardfile::cardFile.cardChanged) << c.keys;
  }
}

TEST(EditorCardCommands, F3ClearsTheCardAndCountsAsAChange) {
  Scenario s;
  editCard(s, narrowDesign(), Full, ToBlock + "{Down}{F3}");
  EXPECT_EQ(cardLines(s), paddedCard({}, 5, NarrowWidth));
  EXPECT_EQ(cursorPlace(s), (Place{0, 0}));
  EXPECT_EQ(cardform::editor.subSection, 0);
  EXPECT_EQ(cardform::editor.insertMode, InsertMode::LineInsert);
  EXPECT_EQ(s.text(10, console::screen.keysRow, 66),
            " F1=Help      F2=Save    F10=Delete    Line Insert On    Esc=Quit ");
  EXPECT_TRUE(cardfile::cardFile.cardChanged);
}

TEST(EditorCardCommands, F6StartsAgainOnTheFirstRow) {
  Scenario s;
  // Esc only ends what F6 began. The editor's own keys line is on the screen afterwards, so the
  // editor is still running.
  editCard(s, narrowDesign(), Full, ToBlock + "{Down}{Right}{F6}{Esc}");
  EXPECT_EQ(cursorPlace(s), (Place{0, 0}));
  EXPECT_EQ(cardform::editor.subSection, 0);
  EXPECT_EQ(cardform::editor.insertMode, InsertMode::LineInsert);
  EXPECT_EQ(s.text(10, console::screen.keysRow, 66),
            " F1=Help      F2=Save    F10=Delete    Line Insert On    Esc=Quit ");
}

TEST(EditorCardCommands, CtrlPgDnAndCtrlPgUpShowTheNextAndPreviousCard) {
  struct Step {
    std::string keys;
    const char* firstLine;
    const char* number;
  };
  // The first script changes card 1, and the n answers the question that comes before the card is
  // left. The other two show that the cards form a ring: back from 1 is 3, and three steps forward
  // from 1 lead to 1 again.
  const Step steps[] = {
      {"X{PgDn}{Ctrl-PgDn}n", "Card 2", "2"},  // n drops the change
      {"{Ctrl-PgUp}", "Card 3", "3"},
      {"{Ctrl-PgDn}{Ctrl-PgDn}{Ctrl-PgDn}", "Card 1", "1"},
  };
  for (const Step& step : steps) {
    Scenario s;
    s.writeFile("CARDS.EDK", support::cardFileBytes(support::defaultDesign(), support::numberedCards(3)));
    s.run({"cards"}, "E" + step.keys);
    EXPECT_EQ(s.text(25, 3, 6), step.firstLine) << step.keys;
    EXPECT_EQ(s.text(56, 23, 1), step.number) << step.keys;
    EXPECT_EQ(s.cursorColumn(), 25) << step.keys;
    EXPECT_EQ(s.cursorRow(), 3) << step.keys;
    // In the first script the X had set the flag, so dropping the change must clear it as well as
    // replace the text.
    EXPECT_FALSE(cardfile::cardFile.cardChanged) << step.keys;
  }
}

TEST(EditorCardCommands, EscKeepsUnsavedChangesForTheNextEdit) {
  Scenario s;
  editCard(s, support::defaultDesign(), {"Card 1"}, "{Right}X{Esc}");
  EXPECT_EQ(s.text(25, 3, 7), "CXard 1");
  EXPECT_TRUE(cardfile::cardFile.cardChanged);
  EXPECT_EQ(s.text(10, 24, 66), " F1=help E=edit S=search PgDn=next card PgUp=previous card Q=quit ");
  // The screen's last row is 24, so a cursor on row 25 is out of sight while the main screen
  // waits.
  EXPECT_EQ(s.cursorRow(), 25);

  Scenario again;
  editCard(again, support::defaultDesign(), {"Card 1"}, "{Right}X{Esc}eY");
  // The second edit begins at the start of the card and not where the first one stopped, so the Y
  // goes in front of the C, and the X from before is still there.
  EXPECT_EQ(again.text(25, 3, 8), "YCXard 1");
}

TEST(EditorCardCommands, F2SavesChangesKeptOverEscAndNothingWithoutChanges) {
  Scenario s;
  s.writeFile("CARDS.EDK", support::cardFileBytes(support::defaultDesign(), support::numberedCards(3)));
  // The first F2 has nothing to save. PgDn goes to the second sub-section, where Street is typed,
  // and the last F2 comes in a new edit with no typing of its own, so it can save only what Esc
  // kept.
  s.run({"cards"}, "E{F2}{PgDn}Street{Esc}E{F2}");
  const std::vector<std::uint8_t> bytes = s.readFile("CARDS.EDK");
  // The header and three cards of 816 bytes each: saving replaces the card and does not add one.
  ASSERT_EQ(bytes.size(), 816u * 4);
  const auto address = bytes.begin() + 816 + 51;
  EXPECT_EQ(std::string(address, address + 6), "Street");
  EXPECT_FALSE(cardfile::cardFile.cardChanged);

  Scenario unchanged;
  unchanged.writeFile("CARDS.EDK", support::cardFileBytes(support::defaultDesign(), support::numberedCards(3)));
  unchanged.run({"cards"}, "E{F2}");
  EXPECT_FALSE(unchanged.fileExists("CARDS.BAK")) << "nothing was written";
}

TEST(EditorCardCommands, F10EndsAtTheCardStartWithAClearPromptRow) {
  for (const int cards : {0, 2}) {  // with no card nothing is deleted
    Scenario s;
    s.writeFile("CARDS.EDK", support::cardFileBytes(narrowDesign(), support::numberedCards(cards)));
    s.run({"cards"}, "E" + ToBlock + "{Down}{Right}{F10}");
    EXPECT_EQ(cursorPlace(s), (Place{0, 0})) << cards << " cards";
    EXPECT_EQ(cardform::editor.subSection, 0);
    EXPECT_EQ(cardform::editor.insertMode, InsertMode::LineInsert);
    // F10 was the last key, so a blank prompt row also shows that no question is still waiting for
    // an answer.
    EXPECT_EQ(s.text(10, console::screen.promptRow, 66), std::string(66, ' '));
  }
}

}  // namespace
