// Prompt input: one row of the screen edited with the card editor's keys.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "cardfile/current_file.h"
#include "cardfile/owned_file.h"
#include "cardform/editor.h"
#include "cardform/form.h"
#include "console/prompt.h"
#include "console/screen.h"
#include "platform/video.h"
#include "support/scenario.h"

namespace {

using console::InsertMode;
using console::Key::Enter;
using console::KeyCode;
using support::Scenario;

constexpr int Row = 0;

struct Answer {
  KeyCode key = 0;
  std::string field;  // the row from the field's first column to column 75
};

// Blanks the row from the field's first column, writes `before` there,
// runs the prompt with the keys and reads the field back.
Answer prompt(Scenario& s, const console::PromptField& field, const std::string& before, std::string_view keys,
              std::optional<int> preFilledLength = std::nullopt) {
  Answer answer;
  s.call(
      [&] {
        // The row is cleared through column 79, beyond the field, so text from an earlier prompt
        // in the same scenario cannot show up in the answer.
        console::putText(field.firstColumn, field.row, 14, 0, std::string(80 - field.firstColumn, ' '));
        console::putText(field.firstColumn, field.row, 14, 0, before);
        answer.key = console::promptInField(field, console::HelpTopic::None, preFilledLength);
        // Reads 76 - firstColumn characters, which ends at column 75 whatever the field's own last
        // column is; text written behind a shorter field would show up here.
        answer.field = s.text(field.firstColumn, field.row, 76 - field.firstColumn);
        // Drops the trailing blanks. On a blank field find_last_not_of gives npos, and npos + 1
        // wraps to 0, so the whole string is erased.
        answer.field.erase(answer.field.find_last_not_of(' ') + 1);
      },
      keys);
  return answer;
}

const console::PromptField NameField{Row, 27, 74};  // ends at the default card's right text column

TEST(PromptInput, EditsTheRowWithTheEditorKeys) {
  struct Case {
    const char* before;
    const char* keys;
    const char* after;
  };
  // The cursor starts behind `before`. In the third case {Left} puts it on c and {Backspace} takes
  // the b, giving "ac". In the second, {Ctrl-A} goes back to the start of "world" and {Ctrl-T}
  // deletes that word; the blank left behind it is trimmed by prompt(). Ins turns the initial
  // insert mode off, so XY overwrites "ab". The time and date go in at the cursor.
  const Case cases[] = {
      {"", "{Enter}", ""},
      {"", "hello world{Ctrl-A}{Ctrl-T}{Enter}", "hello"},
      {"abc", "{Left}{Backspace}{Enter}", "ac"},
      {"abc", "{Home}{Del}{End}d{Enter}", "bcd"},
      {"abc", "{Ctrl-Y}x{Enter}", "x"},
      {"abc", "{Home}{Ins}XY{Enter}", "XYc"},
      {"abc def", "{Home}{Ctrl-F}{Alt-T}{Enter}", "abc 2:30pdef"},
      {"", "{Alt-D}{Enter}", "07-Mar-1988"},
  };
  for (const Case& c : cases) {
    Scenario s;
    const Answer answer = prompt(s, NameField, c.before, c.keys);
    EXPECT_EQ(answer.key, Enter) << c.keys;
    EXPECT_EQ(answer.field, c.after) << c.keys;
  }
}

TEST(PromptInput, CardCommandsDoNothingAndTheCardIsNotChanged) {
  Scenario s;
  const auto before = platform::video.memory;
  const Answer answer =
      prompt(s, NameField, "", "ab{Up}{Down}{PgUp}{PgDn}{F2}{F3}{F5}{F6}{F10}{Ctrl-PgDn}{Ctrl-N}{Ctrl-L}c{Enter}");
  EXPECT_EQ(answer.key, Enter);
  EXPECT_EQ(answer.field, "abc");
  EXPECT_FALSE(cardfile::cardFile.cardChanged);
  // Starts at the second row, because row 0 is the prompt's own and does change.
  for (int i = platform::RowBytes; i < platform::VideoBytes; ++i) {
    ASSERT_EQ(platform::video.memory[i], before[i]) << "only the prompt's row changes; byte " << i;
  }
}

TEST(PromptInput, EscReturnsEscWithTheTextLeftOnTheScreen) {
  Scenario s;
  const Answer answer = prompt(s, NameField, "", "abc{Esc}");
  EXPECT_EQ(answer.key, console::Key::Esc);
  EXPECT_EQ(answer.field, "abc");
}

TEST(PromptInput, InsertModeIsItsOwnAndCarriesOverToTheNextPrompt) {
  Scenario s;
  // The editor gets values the prompt would not set by itself, so the checks at the end show that
  // two prompts left the editor's mode and sub-section alone.
  cardform::editor.insertMode = InsertMode::BlockInsert;
  cardform::editor.subTop = 14;
  cardform::editor.subBottom = 21;
  // X is inserted before {Ins} is pressed, so the text grows to four characters; the key only
  // matters for the prompt that follows.
  EXPECT_EQ(prompt(s, NameField, "abc", "{Home}X{Ins}{Enter}").field, "Xabc") << "prompts start in line insert";
  EXPECT_EQ(console::prompt.insertMode, InsertMode::InsertOff);
  EXPECT_EQ(prompt(s, NameField, "abc", "{Home}X{Enter}").field, "Xbc") << "the next prompt starts in overwrite";
  EXPECT_EQ(cardform::editor.insertMode, InsertMode::BlockInsert);
  EXPECT_EQ(cardform::editor.subTop, 14);
  EXPECT_EQ(cardform::editor.subBottom, 21);
}

TEST(PromptInput, CursorStartsBehindTheTextOrThePreFilledLength) {
  struct Case {
    console::PromptField field;
    std::string before;
    std::optional<int> preFilled;
    int column;
  };
  // Without a pre-filled length the last character that is not blank decides: "a   b" is five
  // long, so 27 + 5 = 32. The 48 x's fill columns 27 to 74 and the cursor is held at 74. A given
  // length overrides the text: 16 + 3 = 19, although "abc def" has seven characters.
  const Case cases[] = {
      {NameField, "", std::nullopt, 27},
      {NameField, "abc", std::nullopt, 30},
      {NameField, "a   b", std::nullopt, 32},
      {NameField, std::string(48, 'x'), std::nullopt, 74},  // never beyond the right text column
      {{Row, 16, 75}, "abc def", 3, 19},
  };
  for (const Case& c : cases) {
    Scenario s;
    // Enter alone does not move the cursor, so the end position is also where it started.
    prompt(s, c.field, c.before, "{Enter}", c.preFilled);
    EXPECT_EQ(console::prompt.endCursor.column, c.column) << c.before;
    EXPECT_EQ(console::prompt.endCursor.row, Row);
  }
}

TEST(PromptInput, CursorPositionAtTheEndIsKept) {
  Scenario s;
  // Six characters from column 16 leave the cursor at 22, and two lefts take it to 20.
  prompt(s, {Row, 16, 75}, "", "abcdef{Left}{Left}{Enter}");
  EXPECT_EQ(console::prompt.endCursor.column, 20);
  EXPECT_EQ(console::prompt.endCursor.row, Row);
}

TEST(PromptInput, FieldWithoutALastColumnEndsAtTheCardsRightTextColumn) {
  Scenario s;
  cardfile::ownedCardFile.outline.rightColumn = 40;
  // Columns 27 to 40 hold 14 characters. The first 13, a to m, stay; each later one overwrites the
  // last column, so the final t is what remains there.
  EXPECT_EQ(prompt(s, cardform::fieldToCardEdge(Row, 27), "", "abcdefghijklmnopqrst{Enter}").field, "abcdefghijklmt");
  EXPECT_EQ(cardfile::cardFile.outline.leftColumn, 25);
  EXPECT_EQ(cardfile::cardFile.outline.rightColumn, 40);
}

TEST(PromptInput, FieldRightOfANarrowCardStillTakesAnAnswer) {
  Scenario s;
  cardfile::ownedCardFile.outline.rightColumn = 49;  // a one-column card, centred
  // The field begins at column 58, right of the card's edge at 49, so the edge cannot be its end.
  // It still gets three columns: 1 and 2 stay, and 4 overwrites 3 in the last one.
  EXPECT_EQ(prompt(s, cardform::fieldToCardEdge(Row, 58), "", "1234{Enter}").field, "124");
  EXPECT_EQ(cardfile::cardFile.outline.rightColumn, 49);
}

TEST(PromptInput, FieldWithALastColumnOfItsOwn) {
  Scenario s;
  // Four columns, 19 to 22: d, e and f land one after the other in the last. The card's outline
  // must be the same after the prompt as before.
  EXPECT_EQ(prompt(s, {Row, 19, 22}, "", "abcdef{Enter}").field, "abcf");
  EXPECT_EQ(cardfile::cardFile.outline.leftColumn, 25);
  EXPECT_EQ(cardfile::cardFile.outline.rightColumn, 74);
}

// A pre-filled text that fills the field puts the cursor just behind it:
// Enter alone gives the whole text back, and typing there writes nothing
// outside the field.
TEST(PromptInput, CursorBehindAFullFieldTypesNothing) {
  Scenario s;
  // As long as the field: 75 - 16 + 1 = 60.
  const std::string full(60, 'x');
  const Answer answer = prompt(s, {Row, 16, 75}, full, "y{Del}{Ctrl-T}{Enter}", 60);
  EXPECT_EQ(answer.field, full);
  // prompt() reads no further than column 75, so the column behind the field is checked on its
  // own.
  EXPECT_EQ(s.text(76, Row, 1), " ");
  EXPECT_EQ(console::prompt.endCursor.column, 76);

  Scenario back;
  // From column 76 {Backspace} still reaches the last x. What remains is one word, so {Ctrl-A}
  // goes back to its start at column 16.
  EXPECT_EQ(prompt(back, {Row, 16, 75}, full, "{Backspace}{Ctrl-A}{Enter}", 60).field, std::string(59, 'x'));
  EXPECT_EQ(console::prompt.endCursor.column, 16);
}

TEST(PromptInput, DesignerModeHandsBackEveryKeyWithoutACharacter) {
  struct Case {
    bool locked;
    const char* keys;
    KeyCode key;
    const char* after;
    int column;
  };
  // Typing starts at column 30, so x leaves the cursor at 31. {Alt-T} is handed back too, but only
  // after its five characters are written: 30 + 5 = 35. When locked, x is neither written nor
  // handed back, while {Left} still moves the cursor to 29.
  const Case cases[] = {
      {false, "x{Up}", console::Key::Up, "   x", 31},
      {false, "x{F2}", console::Key::F2, "   x", 31},
      {false, "{Alt-T}", console::Key::AltT, "   2:30p", 35},
      {true, "x{Left}", console::Key::Left, "", 29},
  };
  for (const Case& c : cases) {
    Scenario s;
    Answer answer;
    // Calls promptUntilCommandKey directly, because the prompt() helper goes through
    // promptInField, which chooses the starting column itself.
    s.call(
        [&] {
          console::setCursor(30, Row);  // the designer places the cursor itself
          answer.key = console::promptUntilCommandKey({Row, 27, 74}, console::HelpTopic::None, c.locked);
        },
        c.keys);
    std::string field = s.text(27, Row, 20);
    field.erase(field.find_last_not_of(' ') + 1);
    EXPECT_EQ(answer.key, c.key) << c.keys;
    EXPECT_EQ(field, c.after) << c.keys;
    EXPECT_EQ(console::prompt.endCursor.column, c.column) << c.keys;
  }
}

TEST(PromptInput, ReadingAFieldDropsEveryBlank) {
  Scenario s;
  console::putText(27, Row, 14, 0, " my  card ");
  EXPECT_EQ(console::readFieldWithoutBlanks(Row, 27, 75), "mycard");
  // The last column is included: columns 30 to 33 hold two blanks, c and a.
  EXPECT_EQ(console::readFieldWithoutBlanks(Row, 30, 33), "ca");
}

}  // namespace
