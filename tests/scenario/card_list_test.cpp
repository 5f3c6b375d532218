// The list of the cards on F8: its rows, moving, jumping by typing, Enter
// and Esc, tags and help.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cardfile/current_file.h"
#include "cardform/card_list.h"
#include "platform/video.h"
#include "support/card_files.h"
#include "support/scenario.h"
#include "support/screen_text.h"

namespace {

using support::cardFileBytes;
using support::padded;
using support::Scenario;

constexpr int ListColumn = 10;
constexpr int ListWidth = 66;
constexpr int KeysRow = 2;
constexpr int FirstRow = 3;
constexpr int RowCount = 20;  // down to the status line of the default card
constexpr std::string_view ListKeys = " F1=help Enter=show card F9=tag Esc=back  Jump to: ";
constexpr std::uint8_t TextColours = 0x0E;
constexpr std::uint8_t PickerBar = 0x71;  // the file picker's bar in the colour scheme

// A Name file in its sorted order (by last name).
const std::vector<support::CardLines> NameCards = {
    {"Mr. Daniel Abernathy"}, {"Laura Bianchi"}, {"Rosa Delgado"},      {"Carla Mendes"},
    {"Mrs. Ann Miller"},      {"Samuel Okafor"}, {"Zimmermann, Otto"},
};

void writeNames(Scenario& s) { s.writeFile("NAMES.EDK", cardFileBytes(support::defaultDesign(), NameCards)); }

std::string listRow(const Scenario& s, int row) { return s.text(ListColumn, FirstRow + row, ListWidth); }

// What the list shows: the card on its first row and the highlighted one
// (0 when no row, or more than one, has the highlight).
struct ListView {
  int top = 0;
  int highlighted = 0;
};

int numberOnRow(const Scenario& s, int row) { return std::stoi(listRow(s, row)); }

ListView listView(const Scenario& s, std::uint8_t highlight = PickerBar) {
  ListView view{numberOnRow(s, 0), 0};
  int highlights = 0;
  for (int row = 0; row < RowCount; ++row) {
    if (!s.attributesAre(ListColumn, FirstRow + row, ListWidth, highlight)) continue;
    ++highlights;
    view.highlighted = numberOnRow(s, row);
  }
  if (highlights != 1) view.highlighted = 0;
  return view;
}

TEST(CardList, ShowsARowPerCardWithItsNumberTagAndFirstLine) {
  Scenario s;
  writeNames(s);
  s.run({"names"}, "{PgDn}{PgDn}{F9}{PgUp}{F8}");
  ASSERT_TRUE(s.keysRanOut());
  EXPECT_EQ(s.text(ListColumn, KeysRow, ListWidth), padded(ListKeys, ListWidth));
  EXPECT_TRUE(s.attributesAre(ListColumn, KeysRow, ListWidth, 0x74));
  EXPECT_EQ(listRow(s, 0), padded(" 1   Mr. Daniel Abernathy", ListWidth));
  EXPECT_EQ(listRow(s, 1), padded(" 2   Laura Bianchi", ListWidth));
  EXPECT_EQ(listRow(s, 2), padded(" 3 \xFE Rosa Delgado", ListWidth));
  EXPECT_EQ(listRow(s, 6), padded(" 7   Zimmermann, Otto", ListWidth));
  for (int row = 7; row < RowCount; ++row) EXPECT_EQ(listRow(s, row), std::string(ListWidth, ' ')) << row;
  EXPECT_TRUE(s.attributesAre(ListColumn, FirstRow + 1, ListWidth, PickerBar)) << "the current card";
  for (int row : {0, 2, 6, 19}) EXPECT_TRUE(s.attributesAre(ListColumn, FirstRow + row, ListWidth, TextColours)) << row;
  EXPECT_EQ(s.text(10, 23, 7), "File: C") << "the status line stays";
  EXPECT_EQ(support::shownCardNumber(s), "2      ");
  EXPECT_EQ(s.text(10, 24, 66), std::string(66, ' ')) << "the list names its keys above it";
  EXPECT_EQ(s.cursorColumn(), ListColumn + static_cast<int>(ListKeys.size()));
  EXPECT_EQ(s.cursorRow(), KeysRow);
}

// The highlight is drawn as the file picker draws its bar, in each scheme.
TEST(CardList, HighlightTakesThePickerBarOfEachScheme) {
  struct Case {
    const char* scheme;
    std::vector<std::string> arguments;
    const char* keys;
    bool monochrome;
    std::uint8_t bar;
  };
  const Case cases[] = {
      {"colour", {"names"}, "{F8}", false, 0x71},
      {"grey", {"names"}, "{Alt-M}{F8}", false, 0x70},
      {"monochrome display", {"names"}, "{F8}", true, 0xF0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scheme);
    Scenario s;
    writeNames(s);
    s.host.monochrome = c.monochrome;
    s.run(c.arguments, std::string(c.keys) + "{Down}");
    EXPECT_EQ(listView(s, c.bar).highlighted, 2);
  }
}

TEST(CardList, MovesStopAtTheEnds) {
  struct Case {
    const char* before;  // keys on the main screen
    const char* keys;    // keys in the list
    int top;
    int highlighted;
  };
  const std::string nineteenDowns = [] {
    std::string keys;
    for (int i = 0; i < 19; ++i) keys += "{Down}";
    return keys;
  }();
  const std::string twentyDowns = nineteenDowns + "{Down}";
  const Case cases[] = {
      {"", "{Up}", 1, 1},
      {"", "{PgUp}", 1, 1},
      {"", nineteenDowns.c_str(), 1, 20},
      {"", twentyDowns.c_str(), 2, 21},
      {"", "{PgDn}", 21, 21},
      {"", "{PgDn}{PgDn}", 31, 41},
      {"", "{PgDn}{PgDn}{PgDn}", 31, 50},
      {"", "{PgDn}{PgDn}{PgUp}", 11, 21},
      {"", "{End}", 31, 50},
      {"", "{End}{Down}", 31, 50},
      {"", "{End}{Home}", 1, 1},
      {"{End}", "", 31, 50},
      {"{End}", "{Up}{PgUp}", 11, 29},
      {"{PgDn}{PgDn}{PgDn}{PgDn}", "{Up}", 4, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.before) + "{F8}" + c.keys);
    Scenario s;
    s.writeFile("CARDS.EDK", cardFileBytes(support::defaultDesign(), support::numberedCards(50)));
    s.run({"cards"}, std::string(c.before) + "{F8}" + c.keys);
    const ListView view = listView(s);
    EXPECT_EQ(view.top, c.top);
    EXPECT_EQ(view.highlighted, c.highlighted);
  }
}

TEST(CardList, TypingJumpsByTheFileOrder) {
  struct Case {
    const char* keys;  // typed in the list
    int highlighted;
  };
  const Case cases[] = {
      {"mil", 5},                // Mrs. Ann Miller, by her last name
      {"MIL", 5},
      {"miller", 5},
      {"ann", 2},                // no card's last name sorts before Bianchi after "ann"
      {"a", 1},
      {"zzz", 7},                // past the last card: the last card
      {"milx", 6},
      {"milx{Backspace}", 5},
      {"od", 6},
      {"o{Pause}d", 3},          // a second without a key starts anew
      {"o{Esc}d", 3},            // and so does Esc
      {"{End}mil{Down}", 6},
      {"mil{Down}{Pause}z", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Scenario s;
    writeNames(s);
    s.run({"names"}, std::string("{F8}") + c.keys);
    EXPECT_EQ(listView(s).highlighted, c.highlighted);
  }
}

// Names are typed as they are spelled, and a Name file's card is found by
// its last name or, when the text begins none, by its first line as typed.
TEST(CardList, TypingTakesEveryCharacterAndNameFilesTryTheWholeLine) {
  struct Case {
    const char* keys;
    int highlighted;
  };
  const Case cases[] = {
      {"o'r", 4},          // the apostrophe counts for nothing in the key
      {"O'Rourke", 4},
      {"idr", 3},          // by last name
      {"Hans-Peter", 1},   // begins no last name: the first line starts so
      {"alv", 2},          // "Alvarez Brothers Co." sorts under B
      {"amina", 3},
      {"El Idrissi", 5},   // a blank goes into the text
      {"El Idrissi{Backspace}{Backspace}{Backspace}{Backspace}{Backspace}{Backspace}{Backspace}"
       "{Backspace}{Backspace}{Backspace}idr", 3},
      {"xyz", 5},          // nothing starts so: where the sorted jump put it
      {" o", 4},           // a leading blank is not taken
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Scenario s;
    s.writeFile("NAMES.EDK", cardFileBytes(support::defaultDesign(),
                                           {{"Hans-Peter Brandt"}, {"Alvarez Brothers Co."}, {"Amina El Idrissi"},
                                            {"Sean O'Rourke"}, {"El Idrissi Trading"}}));
    s.run({"names"}, std::string("{F8}") + c.keys);
    EXPECT_EQ(listView(s).highlighted, c.highlighted);
  }
}

TEST(CardList, BasicFileJumpsToTheFirstCardThatStartsWithTheText) {
  struct Case {
    const char* keys;
    int highlighted;
  };
  const Case cases[] = {
      {"ro", 2},     // blanks before the text count for nothing
      {"rob", 3},
      {"ROBIN", 3},
      {"robx", 3},   // no card starts so: the highlight stays
      {"{End}x", 4},
      {"z", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Scenario s;
    s.writeFile("PLAIN.EDK", cardFileBytes(support::defaultDesign('b'),
                                           {{"Zeta"}, {"  rose garden"}, {"Robin"}, {"Apple"}}));
    s.run({"plain"}, std::string("{F8}") + c.keys);
    EXPECT_EQ(listView(s).highlighted, c.highlighted);
  }
}

TEST(CardList, TypedLettersShowInTheKeysRowUntilASecondPasses) {
  Scenario s;
  writeNames(s);
  s.run({"names"}, "{F8}mi{Backspace}il");
  ASSERT_FALSE(s.host.sleepScreens.empty());
  const auto keysRowAt = [](const support::ScreenSnapshot& screen) {
    std::string text;
    for (int column = ListColumn; column < ListColumn + ListWidth; ++column) {
      text += static_cast<char>(screen.memory[platform::cellOffset(column, KeysRow)]);
    }
    return text;
  };
  EXPECT_EQ(keysRowAt(s.host.sleepScreens.back()), padded(std::string(ListKeys) + "mil", ListWidth));
  EXPECT_EQ(s.text(ListColumn, KeysRow, ListWidth), padded(ListKeys, ListWidth)) << "after the second";
  EXPECT_EQ(listView(s).highlighted, 5);
}

TEST(CardList, EnterShowsTheHighlightedCardAndEscGoesBack) {
  Scenario enter;
  writeNames(enter);
  enter.run({"names"}, "{F8}mil{Enter}");
  EXPECT_EQ(support::shownFirstLine(enter), padded("Mrs. Ann Miller", 50));
  EXPECT_EQ(support::shownCardNumber(enter), "5      ");
  EXPECT_EQ(enter.text(10, 24, 9), " F1=help ");
  Scenario next;
  writeNames(next);
  next.run({"names"}, "{F8}mil{Enter}{PgDn}");
  EXPECT_EQ(support::shownFirstLine(next), padded("Samuel Okafor", 50));

  for (const char* keys : {"{F8}{Down}{Down}{Esc}", "{F8}mil{Esc}{Esc}"}) {
    SCOPED_TRACE(keys);
    Scenario back;
    writeNames(back);
    back.run({"names"}, std::string("{PgDn}") + keys);
    ASSERT_GE(back.host.waits.size(), 2u);
    for (int row = 0; row < 25; ++row) EXPECT_EQ(back.row(row), back.rowAtWait(1, row)) << row;
  }
}

// (F8 asks about changes first; the list itself keeps them for any caller.)
TEST(CardList, EscKeepsTheChangesOnTheForm) {
  Scenario s;
  writeNames(s);
  s.run({"names"}, "eX{Esc}");
  s.call(cardform::showCardList, "{Down}{Esc}");
  EXPECT_EQ(support::shownFirstLine(s).substr(0, 21), "XMr. Daniel Abernathy");
  EXPECT_TRUE(cardfile::cardFile.cardChanged);
}

TEST(CardList, F9TagsAndUntagsTheHighlightedCard) {
  Scenario s;
  writeNames(s);
  s.run({"names"}, "{F8}{F9}{Down}{F9}{Down}{F9}{F9}{Esc}");
  const std::size_t beforeEsc = 7;
  ASSERT_EQ(s.host.waits.size(), beforeEsc + 2);
  EXPECT_EQ(s.rowAtWait(beforeEsc, FirstRow).substr(ListColumn, 5), " 1 \xFE ");
  EXPECT_EQ(s.rowAtWait(beforeEsc, FirstRow + 1).substr(ListColumn, 5), " 2 \xFE ");
  EXPECT_EQ(s.rowAtWait(beforeEsc, FirstRow + 2).substr(ListColumn, 5), " 3   ");
  EXPECT_EQ(s.text(3, 2, 6), "Tagged") << "the current card, at once";

  for (const auto& [keys, indicator] : {std::pair{"{PgDn}", "Tagged"}, std::pair{"{PgDn}{PgDn}", "      "}}) {
    Scenario later;
    writeNames(later);
    later.run({"names"}, std::string("{F8}{Down}{F9}{Esc}") + keys);
    EXPECT_EQ(later.text(3, 2, 6), indicator) << keys;
  }
}

TEST(CardList, F1ShowsTheListHelpAndComesBackToTheList) {
  Scenario s;
  writeNames(s);
  s.run({"names"}, "{F8}{Down}{F1}{Esc}");
  ASSERT_EQ(s.host.waits.size(), 5u);
  EXPECT_NE(s.rowAtWait(3, 4).find(" List/Help "), std::string::npos);
  for (int row = 0; row < 25; ++row) EXPECT_EQ(s.row(row), s.rowAtWait(2, row)) << row;
  EXPECT_EQ(listView(s).highlighted, 2);
}

// The list fills the card area down to the status line of a smaller card.
TEST(CardList, SmallerCardGetsTheRowsAboveItsStatusLine) {
  cardfile::HeaderDesign books;
  books.fileType = 's';
  books.lastRow = 9;  // centred to rows 9 to 15, the status line on row 17
  books.rightColumn = 60;
  books.labels = {"Title"};
  Scenario s;
  s.writeFile("BOOKS.EDK", cardFileBytes(books, support::numberedCards(30)));
  s.run({"books"}, "{F8}{PgDn}");
  EXPECT_EQ(s.text(ListColumn, KeysRow, ListWidth), padded(ListKeys, ListWidth));
  EXPECT_EQ(s.text(ListColumn, 16, 3), " 28") << "14 rows: 15 to 28 after PgDn";
  EXPECT_EQ(s.text(ListColumn, 3, 3), " 15");
  EXPECT_EQ(s.text(10, 17, 5), "File:");
}

}  // namespace
