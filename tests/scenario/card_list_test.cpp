// The list of the cards on F8: its rows, moving, jumping by typing, Enter
// and Esc, tags and help, the window it fills and the mouse.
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

// The list's page in a window of 80 x 25: the keys on the top row, 24
// cards below.
constexpr int Width = 80;
constexpr int KeysRow = 0;
constexpr int FirstRow = 1;
constexpr int RowCount = 24;
constexpr std::string_view ListKeys = " F1=help Enter=show card F9=tag Esc=back  Jump to: ";
constexpr std::uint8_t TextColours = 0x0E;
constexpr std::uint8_t PickerBar = 0x71;  // the file picker's bar in the colour scheme
constexpr std::uint8_t KeyColours = 0x74;

// A Name file in its sorted order (by last name).
const std::vector<support::CardLines> NameCards = {
    {"Mr. Daniel Abernathy"}, {"Laura Bianchi"}, {"Rosa Delgado"},      {"Carla Mendes"},
    {"Mrs. Ann Miller"},      {"Samuel Okafor"}, {"Zimmermann, Otto"},
};

void writeNames(Scenario& s) { s.writeFile("NAMES.EDK", cardFileBytes(support::defaultDesign(), NameCards)); }

// The text of a page row (of the page open now, or as it was at a wait).
std::string pageRow(const platform::WindowPage& page, int row) {
  std::string text;
  for (int column = 0; column < page.size.columns; ++column) {
    text += static_cast<char>(page.cells[static_cast<std::size_t>(row * page.size.columns + column) * 2]);
  }
  return text;
}

std::string pageRow(int row) { return pageRow(platform::windowPage, row); }

bool pageRowIn(int row, std::uint8_t attribute) {
  const platform::WindowPage& page = platform::windowPage;
  for (int column = 0; column < page.size.columns; ++column) {
    if (page.cells[static_cast<std::size_t>(row * page.size.columns + column) * 2 + 1] != attribute) return false;
  }
  return true;
}

std::string listRow(int row) { return pageRow(FirstRow + row); }

// What the list shows: the card on its first row and the highlighted one
// (0 when no row, or more than one, has the highlight).
struct ListView {
  int top = 0;
  int highlighted = 0;
};

int numberOnRow(int row) { return std::stoi(listRow(row)); }

ListView listView(std::uint8_t highlight = PickerBar) {
  EXPECT_TRUE(platform::windowPage.open);
  if (!platform::windowPage.open) return {};
  ListView view{numberOnRow(0), 0};
  int highlights = 0;
  for (int row = 0; row < platform::windowPage.size.rows - FirstRow; ++row) {
    if (!pageRowIn(FirstRow + row, highlight)) continue;
    ++highlights;
    view.highlighted = numberOnRow(row);
  }
  if (highlights != 1) view.highlighted = 0;
  return view;
}

TEST(CardList, ShowsARowPerCardWithItsNumberTagAndFirstLine) {
  Scenario s;
  writeNames(s);
  s.run({"names"}, "{PgDn}{PgDn}{F9}{PgUp}{F8}");
  ASSERT_TRUE(s.keysRanOut());
  ASSERT_TRUE(platform::windowPage.open);
  EXPECT_EQ(platform::windowPage.size, (platform::WindowSize{80, 25}));
  EXPECT_EQ(pageRow(KeysRow), padded(ListKeys, Width));
  EXPECT_TRUE(pageRowIn(KeysRow, KeyColours));
  EXPECT_EQ(listRow(0), padded(" 1   Mr. Daniel Abernathy", Width));
  EXPECT_EQ(listRow(1), padded(" 2   Laura Bianchi", Width));
  EXPECT_EQ(listRow(2), padded(" 3 \xFE Rosa Delgado", Width));
  EXPECT_EQ(listRow(6), padded(" 7   Zimmermann, Otto", Width));
  for (int row = 7; row < RowCount; ++row) EXPECT_EQ(listRow(row), std::string(Width, ' ')) << row;
  EXPECT_TRUE(pageRowIn(FirstRow + 1, PickerBar)) << "the current card";
  for (int row : {0, 2, 6, 23}) EXPECT_TRUE(pageRowIn(FirstRow + row, TextColours)) << row;
  EXPECT_EQ(platform::windowPage.cursorColumn, static_cast<int>(ListKeys.size()));
  EXPECT_EQ(platform::windowPage.cursorRow, KeysRow);
  EXPECT_EQ(s.text(10, 23, 7), "File: C") << "the screen stays as it was under the page";
  EXPECT_EQ(support::shownCardNumber(s), "2      ");
}

// Beside the first line at the card's width, as many of the other lines
// as fit whole, blank lines left out; a wider window shows more of them.
TEST(CardList, ShowsTheOtherLinesThatFitBesideTheFirst) {
  const support::CardLines card = {"Benjamin O'Rourke", "7 Quayside", "Cork", "", "Ireland", "",
                                   "+353 21 490 1122", "", "Sailing club treasurer"};
  const std::string first = " 1   " + padded("Benjamin O'Rourke", 50);
  struct Case {
    const char* window;
    std::string row;
  };
  const Case cases[] = {
      {"{Window 80x25}", padded(first + "  7 Quayside  Cork", 80)},
      {"{Window 88x25}", padded(first + "  7 Quayside  Cork  Ireland", 88)},
      {"{Window 132x43}", padded(first + "  7 Quayside  Cork  Ireland  +353 21 490 1122  Sailing club treasurer", 132)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    Scenario s;
    s.writeFile("PEOPLE.EDK", cardFileBytes(support::defaultDesign(), {card}));
    s.run({"people"}, std::string(c.window) + "{F8}");
    EXPECT_EQ(listRow(0), c.row);
  }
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
    EXPECT_EQ(listView(c.bar).highlighted, 2);
  }
}

TEST(CardList, MovesStopAtTheEnds) {
  struct Case {
    const char* before;  // keys on the main screen
    std::string keys;    // keys in the list
    int top;
    int highlighted;
  };
  constexpr int Cards = 50;
  constexpr int LastTop = Cards - RowCount + 1;
  const auto downs = [](int count) {
    std::string keys;
    for (int i = 0; i < count; ++i) keys += "{Down}";
    return keys;
  };
  const Case cases[] = {
      {"", "{Up}", 1, 1},
      {"", "{PgUp}", 1, 1},
      {"", downs(RowCount - 1), 1, RowCount},
      {"", downs(RowCount), 2, RowCount + 1},
      {"", "{PgDn}", RowCount + 1, RowCount + 1},
      {"", "{PgDn}{PgDn}", LastTop, 2 * RowCount + 1},
      {"", "{PgDn}{PgDn}{PgDn}", LastTop, Cards},
      {"", "{PgDn}{PgDn}{PgUp}", LastTop - RowCount, RowCount + 1},
      {"", "{End}", LastTop, Cards},
      {"", "{End}{Down}", LastTop, Cards},
      {"", "{End}{Home}", 1, 1},
      {"{End}", "", LastTop, Cards},
      {"{End}", "{Up}{PgUp}", LastTop - RowCount, Cards - 1 - RowCount},
      {"{PgDn}{PgDn}{PgDn}{PgDn}", "{Up}", 4, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.before) + "{F8}" + c.keys);
    Scenario s;
    s.writeFile("CARDS.EDK", cardFileBytes(support::defaultDesign(), support::numberedCards(Cards)));
    s.run({"cards"}, std::string(c.before) + "{F8}" + c.keys);
    const ListView view = listView();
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
    EXPECT_EQ(listView().highlighted, c.highlighted);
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
    EXPECT_EQ(listView().highlighted, c.highlighted);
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
    EXPECT_EQ(listView().highlighted, c.highlighted);
  }
}

TEST(CardList, TypedLettersShowInTheKeysRowUntilASecondPasses) {
  Scenario s;
  writeNames(s);
  s.run({"names"}, "{F8}mi{Backspace}il");
  ASSERT_FALSE(s.host.sleepScreens.empty());
  EXPECT_EQ(pageRow(s.host.sleepScreens.back().page, KeysRow), padded(std::string(ListKeys) + "mil", Width));
  EXPECT_EQ(pageRow(KeysRow), padded(ListKeys, Width)) << "after the second";
  EXPECT_EQ(listView().highlighted, 5);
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
  const platform::WindowPage& page = s.host.waits[beforeEsc].page;
  EXPECT_EQ(pageRow(page, FirstRow).substr(0, 5), " 1 \xFE ");
  EXPECT_EQ(pageRow(page, FirstRow + 1).substr(0, 5), " 2 \xFE ");
  EXPECT_EQ(pageRow(page, FirstRow + 2).substr(0, 5), " 3   ");
  EXPECT_FALSE(platform::windowPage.open) << "Esc closes the page";
  EXPECT_EQ(s.text(3, 2, 6), "Tagged") << "the current card, at once";

  for (const auto& [keys, indicator] : {std::pair{"{PgDn}", "Tagged"}, std::pair{"{PgDn}{PgDn}", "      "}}) {
    Scenario later;
    writeNames(later);
    later.run({"names"}, std::string("{F8}{Down}{F9}{Esc}") + keys);
    EXPECT_EQ(later.text(3, 2, 6), indicator) << keys;
  }
}

// The help pages show on the screen while the page steps aside.
TEST(CardList, F1ShowsTheListHelpAndComesBackToTheList) {
  Scenario s;
  writeNames(s);
  s.run({"names"}, "{F8}{Down}{F1}{Esc}");
  ASSERT_EQ(s.host.waits.size(), 5u);
  EXPECT_FALSE(s.host.waits[3].page.open);
  EXPECT_NE(s.rowAtWait(3, 4).find(" List/Help "), std::string::npos);
  for (int row = 0; row < 25; ++row) EXPECT_EQ(s.row(row), s.rowAtWait(1, row)) << row;
  EXPECT_EQ(listView().highlighted, 2);
}

// However small the card, the list takes every row of the window.
TEST(CardList, SmallerCardGetsTheWholeWindow) {
  cardfile::HeaderDesign books;
  books.fileType = 's';
  books.lastRow = 9;  // centred to rows 9 to 15, the status line on row 17
  books.rightColumn = 60;
  books.labels = {"Title"};
  Scenario s;
  s.writeFile("BOOKS.EDK", cardFileBytes(books, support::numberedCards(30)));
  s.run({"books"}, "{F8}{PgDn}");
  EXPECT_EQ(pageRow(KeysRow), padded(ListKeys, Width));
  EXPECT_EQ((ListView{listView()}.top), 30 - RowCount + 1) << "the last screen";
  EXPECT_EQ(listRow(RowCount - 1).substr(0, 4), " 30 ");
  EXPECT_EQ(listView().highlighted, 1 + RowCount);
}

// The page takes the window's size at F8 and again at every resize; the
// highlighted card stays in view, and a taller window shows the cards
// before the last screen's top.
TEST(CardList, FillsTheWindowAtEverySize) {
  struct Case {
    const char* keys;
    platform::WindowSize page;
    int top;
    int highlighted;
  };
  const Case cases[] = {
      {"{Window 80x24}{F8}", {80, 24}, 1, 1},
      {"{Window 132x43}{F8}{End}", {132, 43}, 100 - 42 + 1, 100},
      {"{F8}{End}{Window 80x24}", {80, 24}, 100 - 23 + 1, 100},
      {"{F8}{End}{Window 132x43}", {132, 43}, 100 - 42 + 1, 100},
      {"{Window 132x43}{F8}{PgDn}{Window 80x24}", {80, 24}, 43, 43},
      {"{F8}{Window 100x60}{Down}", {100, 60}, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Scenario s;
    s.writeFile("CARDS.EDK", cardFileBytes(support::defaultDesign(), support::numberedCards(100)));
    s.run({"cards"}, c.keys);
    EXPECT_EQ(platform::windowPage.size, c.page);
    const ListView view = listView();
    EXPECT_EQ(view.top, c.top);
    EXPECT_EQ(view.highlighted, c.highlighted);
    EXPECT_EQ(pageRow(KeysRow), padded(ListKeys, static_cast<std::size_t>(c.page.columns)));
    EXPECT_EQ(std::stoi(listRow(c.page.rows - 2)), view.top + c.page.rows - 2) << "the bottom row";
  }
}

// A click highlights a card, a double click shows it, the wheel scrolls
// three rows (the highlight with them), and a click on an item of the keys
// row is its key.
TEST(CardList, TheMouseHighlightsShowsScrollsAndTakesTheKeysRow) {
  struct Case {
    const char* keys;  // in the list
    int top;
    int highlighted;   // 0: the list is gone
    int current;       // the card on the form then
  };
  const Case cases[] = {
      {"{Click 30 5}", 1, 5, 1},
      {"{Click 30 5}{DoubleClick 30 5}", 0, 0, 5},
      {"{DoubleClick 3 2}", 0, 0, 2},
      {"{Click 30 0}{Click 30 5}", 1, 5, 1},
      {"{WheelDown 30 5}", 4, 4, 1},
      {"{WheelDown 30 5}{WheelDown 1 1}{WheelUp 1 1}", 4, 4, 1},
      {"{End}{WheelDown 30 5}", 100 - RowCount + 1, 100, 1},
      {"{WheelUp 30 5}", 1, 1, 1},
      {"{Click 30 5}{Click 12 0}", 0, 0, 5},  // Enter=show card
      {"{Click 30 5}{Click 34 0}", 0, 0, 1},  // Esc=back
      {"{Click 30 5}{Click 41 0}", 1, 5, 1},  // the blanks after Esc=back: nothing
      {"{Click 30 5}{Click 45 0}", 1, 5, 1},  // Jump to:
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Scenario s;
    s.writeFile("CARDS.EDK", cardFileBytes(support::defaultDesign(), support::numberedCards(100)));
    s.run({"cards"}, std::string("{F8}") + c.keys);
    if (c.highlighted == 0) {
      EXPECT_FALSE(platform::windowPage.open);
    } else {
      const ListView view = listView();
      EXPECT_EQ(view.top, c.top);
      EXPECT_EQ(view.highlighted, c.highlighted);
    }
    EXPECT_EQ(support::shownCardNumber(s), padded(std::to_string(c.current), 7));
  }
}

TEST(CardList, AClickOnF9TagsTheHighlightedCard) {
  Scenario s;
  writeNames(s);
  s.run({"names"}, "{F8}{Click 1 3}{Click 27 0}");
  EXPECT_EQ(listRow(2).substr(0, 5), " 3 \xFE ");
}

}  // namespace
