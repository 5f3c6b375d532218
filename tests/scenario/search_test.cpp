// Finding cards by a string or a tag (S, F5, Ctrl-L), the hit's highlight,
// and tagging every match.
//
// The walk polls the keyboard once per card and drops what it reads, so
// keys meant for after a search that finds nothing are padded with "x",
// which the main screen ignores.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/main_screen.h"
#include "cardfile/current_file.h"
#include "cardfile/owned_file.h"
#include "cardfile/tags.h"
#include "console/highlight.h"
#include "console/keys_row.h"
#include "console/screen.h"
#include "search/search.h"
#include "support/card_files.h"
#include "support/scenario.h"
#include "support/screen_text.h"

namespace {

using console::HelpTopic;
using search::searchSettings;
using search::SearchScope;
using support::CardLines;
using support::cardFileBytes;
using support::defaultDesign;
using support::padded;
using support::Scenario;

// Card text and the prompts are expected in TextAttribute. FoundAttribute is expected on a search
// hit and also on the line chooser's bar, so a test that runs the chooser can meet it for either
// reason.
constexpr std::uint8_t TextAttribute = 0x0E;
constexpr std::uint8_t FoundAttribute = 0x5F;
// Rows count from 0, so KeysRow is the 25th screen row. The prompt, message and keys areas all
// begin at column 10 and are 66 columns wide.
constexpr int PromptRow = 0, MessageRow = 1, KeysRow = 24;
// Ten keys are enough for the files used here: a padded walk covers at most five cards, one more
// key answers the notice, and the main screen takes what is left.
constexpr const char* Padding = "xxxxxxxxxx";

constexpr std::string_view StringNotFound = "   String not found!                            Press any key.    ";
constexpr std::string_view NoTaggedCards = "   No tagged cards found!                       Press any key.    ";
// Both keys lines are compared with 66 columns read from the screen, so the blanks inside and at
// the ends are part of the expected value.
constexpr std::string_view MainKeys = " F1=help E=edit S=search PgDn=next card PgUp=previous card Q=quit ";
constexpr std::string_view HelpEscQuit = " F1=help                                                 Esc=quit ";

// The card number on the status row.
int shownCard(const Scenario& s) { return std::stoi(support::shownCardNumber(s)); }

// Line 9 of the default outline stands on row 15 (dividers on rows 4, 10, 13).
CardLines cardWithLine(const std::string& first, int line, const std::string& text) {
  // Lines are indexed from 0, and 16 of them fill the default outline. Stepping over the dividers
  // puts index 0 on row 3, 1 on row 5, 2 on row 6, 3 on row 7 and 15 on row 21.
  CardLines card(16);
  card[0] = first;
  card[line] = text;
  return card;
}

void load(Scenario& s, const std::vector<CardLines>& cards, const std::string& keys = "") {
  // The file must be on disk before run starts, because the command line names it as the file to
  // open. When the keys are used up the scenario stays usable, so tests can inspect the screen or
  // make further calls.
  s.writeFile("CARDS.EDK", cardFileBytes(defaultDesign(), cards));
  s.run({"cards"}, keys);
}

// The wait at which the prompt row showed the text, if any.
std::optional<std::size_t> waitShowing(const Scenario& s, std::string_view text) {
  // A notice is gone from the final screen once a key has answered it, so the screens recorded at
  // each wait are searched instead. The first match wins, and the record spans every call made on
  // the scenario. Test the optional itself, since index 0 is a valid hit.
  for (std::size_t i = 0; i < s.host.waits.size(); ++i) {
    if (s.rowAtWait(i, PromptRow).substr(10, text.size()) == text) return i;
  }
  return std::nullopt;
}

bool taggedCards(std::vector<int> expected, int cardCount) {
  std::vector<int> tagged;
  // Card numbers start at 1 and are collected in ascending order, so `expected` must be ascending
  // too. Comparing whole lists also catches a tag on a card that should have none.
  for (int n = 1; n <= cardCount; ++n) {
    if (cardfile::isTagged(n)) tagged.push_back(n);
  }
  return tagged == expected;
}

// Runs a single turn of the main loop after load has returned, so the search settings, tags and
// current card left by the earlier keys are still in force.
void mainLoopTurn(Scenario& s, std::string_view keys) { s.call([] { app::mainLoopTurn(); }, keys); }

// --- The Options prompt -----------------------------------------------------

TEST(SearchOptions, EachCharacterSetsItsOptionAndTheRestAreIgnored) {
  struct Case {
    const char* typed;
    bool backward, caseSensitive, allCards;
    SearchScope scope;
    bool taggedOnly, tagMatches;
  };
  // Letters work in either case. Of T and L the later one decides the scope: "tl" gives the chosen
  // line, "lt" the whole text. Plus overrides the asterisk in either order, so "+*" and "*+" both
  // leave taggedOnly false.
  const Case cases[] = {
      {"", false, false, false, SearchScope::FirstLine, false, false},
      {"bcat", true, true, true, SearchScope::WholeText, false, false},
      {"BCAL", true, true, true, SearchScope::ChosenLine, false, false},
      {"tl", false, false, false, SearchScope::ChosenLine, false, false},
      {"lt", false, false, false, SearchScope::WholeText, false, false},
      {"*", false, false, false, SearchScope::FirstLine, true, false},
      {"+*", false, false, false, SearchScope::FirstLine, false, true},
      {"*+", false, false, false, SearchScope::FirstLine, false, true},
      {"xz1?", false, false, false, SearchScope::FirstLine, false, false},
  };
  for (const Case& c : cases) {
    Scenario s;
    // Starts as the opposite of the expected result, so a call that set nothing would fail the
    // check.
    search::PromptResult result = search::PromptResult::Cancelled;
    // The last Enter ends the line chooser of option L.
    s.call([&] { result = search::promptSearchSettings(HelpTopic::MainSearch); }, std::string("x{Enter}") + c.typed + "{Enter}{Enter}");
    const search::SearchSettings& o = searchSettings;
    EXPECT_EQ(result, search::PromptResult::Confirmed) << c.typed;
    // The option text is remembered as typed, including its case and the ignored characters, and
    // filled with blanks to four places: "*" becomes "*" and three blanks.
    EXPECT_EQ(o.optionText, padded(c.typed, 4)) << c.typed;
    EXPECT_EQ(o.backward, c.backward) << c.typed;
    EXPECT_EQ(o.caseSensitive, c.caseSensitive) << c.typed;
    EXPECT_EQ(o.allCards, c.allCards) << c.typed;
    EXPECT_EQ(o.scope, c.scope) << c.typed;
    EXPECT_EQ(o.taggedOnly, c.taggedOnly) << c.typed;
    EXPECT_EQ(o.tagMatches, c.tagMatches) << c.typed;
  }
}

TEST(SearchOptions, OnlyLettersAToZAreUpperCasedUnlessOptionC) {
  // Without C only the letters a to z change: the apostrophe, the blanks, the digit and the byte
  // 0x81 come through as typed. With C the match text equals the typed text.
  const struct {
    const char* options;
    std::string matchText;
  } cases[] = {{"", "O'BRIEN M\x81LLER 1A"}, {"c", "o'brien m\x81ller 1a"}};
  for (const auto& c : cases) {
    Scenario s;
    s.call([] { search::promptSearchSettings(HelpTopic::MainSearch); }, std::string("o'brien m{0x0081}ller 1a{Enter}") + c.options + "{Enter}");
    EXPECT_EQ(searchSettings.matchText, c.matchText) << c.options;
  }
}

TEST(SearchOptions, EscKeepsTheEarlierOptionsButTakesTheNewText) {
  Scenario s;
  load(s, {{"Ann"}});
  s.call([] { search::promptSearchSettings(HelpTopic::MainSearch); }, "abc{Enter}cl{Enter}{Down}{Enter}");
  ASSERT_EQ(searchSettings.chosenLine, 1);
  search::PromptResult result = search::PromptResult::Confirmed;
  // Ctrl-Y clears the remembered "abc" before "xyz" is typed. Enter at the Find prompt already
  // takes the new text, so Esc at the Options prompt drops only the "b".
  s.call([&] { result = search::promptSearchSettings(HelpTopic::MainSearch); }, "{Ctrl-Y}xyz{Enter}b{Esc}");
  EXPECT_EQ(result, search::PromptResult::Cancelled);
  EXPECT_EQ(searchSettings.findText, "xyz");
  EXPECT_EQ(searchSettings.matchText, "xyz");  // still case-sensitive
  EXPECT_EQ(searchSettings.optionText, "cl  ");
  EXPECT_FALSE(searchSettings.backward);
  EXPECT_EQ(searchSettings.scope, SearchScope::ChosenLine);
  // The chosen line is not among the things Esc keeps: it was 1 after the first prompt and is 0
  // here, while the scope is still ChosenLine.
  EXPECT_EQ(searchSettings.chosenLine, 0);
}

TEST(SearchOptions, PromptShowsTheRememberedOptionsWithTheCursorBehindThem) {
  Scenario s;
  searchSettings.optionText = "ba  ";
  // The one Enter accepts the Find prompt, and the script then ends with the Options prompt still
  // on the screen.
  s.call([] { search::promptSearchSettings(HelpTopic::MainSearch); }, "{Enter}");
  EXPECT_EQ(s.text(10, MessageRow, 13), "Options: ba  ");
  // Column 10 plus the 9 characters of "Options: " plus the 2 of "ba" gives 21. The blanks that
  // fill the option text to four places do not move the cursor.
  EXPECT_EQ(s.cursorColumn(), 21);
  EXPECT_EQ(s.cursorRow(), MessageRow);
}

// --- The Find prompt --------------------------------------------------------

TEST(SearchFind, TextIsWhatStandsLeftOfTheCursorBlanksIncluded) {
  // The cursor decides the length, not the last character typed. After "smith" it stands behind 5
  // characters and two steps left leave 3, so "smi" is taken; two steps right after "ab" add two
  // blanks. A remembered text starts with the cursor behind it, so "d" extends "abc", and Home
  // leaves nothing to its left.
  const struct {
    const char* remembered;
    const char* keys;
    const char* findText;
  } cases[] = {
      {"", "smith", "smith"},
      {"", "smith  ", "smith  "},
      {"", "ab{Right}{Right}", "ab  "},
      {"", "smith{Left}{Left}", "smi"},
      {"abc", "", "abc"},
      {"abc", "d", "abcd"},
      {"abc", "{Home}", ""},
  };
  for (const auto& c : cases) {
    Scenario s;
    searchSettings.findText = c.remembered;
    // Enter takes the text, so the Esc that follows at the Options prompt does not undo it.
    s.call([] { search::promptSearchSettings(HelpTopic::MainSearch); }, std::string(c.keys) + "{Enter}{Esc}");
    EXPECT_EQ(searchSettings.findText, c.findText) << c.keys;
    // The width counts trailing blanks as well: "smith  " is 7 wide.
    EXPECT_EQ(searchSettings.matchWidth, static_cast<int>(std::string_view(c.findText).size())) << c.keys;
  }
}

TEST(SearchFind, PromptShowsTheRememberedTextWithTheCursorBehindIt) {
  Scenario s;
  searchSettings.findText = "smith";
  // With no keys the script ends at the Find prompt itself, which stays on the screen for the
  // checks. The cursor belongs at 10 + 6 for "Find: " + 5 for "smith" = 21.
  s.call([] { search::promptSearchSettings(HelpTopic::MainSearch); });
  EXPECT_EQ(s.text(10, PromptRow, 66), padded("Find: smith", 66));
  EXPECT_TRUE(s.attributesAre(10, PromptRow, 66, TextAttribute));
  EXPECT_EQ(s.text(10, KeysRow, 66), HelpEscQuit);
  EXPECT_EQ(s.cursorColumn(), 21);
  EXPECT_EQ(s.cursorRow(), PromptRow);
}

TEST(SearchFind, EscKeepsEverySetting) {
  Scenario s;
  searchSettings.findText = "smith";
  search::PromptResult result = search::PromptResult::Confirmed;
  // Esc comes at the Find prompt here, before Enter has taken the text, so "jones" is dropped. Esc
  // at the Options prompt would come too late for that.
  s.call([&] { result = search::promptSearchSettings(HelpTopic::MainSearch); }, "{Ctrl-Y}jones{Esc}");
  EXPECT_EQ(result, search::PromptResult::Cancelled);
  EXPECT_EQ(searchSettings.findText, "smith");
}

// --- Walking the cards ------------------------------------------------------

const std::vector<CardLines> Fruit = {{"Apple"}, {"Berry"}, {"Apple pie"}, {"Cherry"}, {"Apple tart"}};

TEST(SearchWalk, StartsAtTheCurrentCardOrAnEndAndNeverWraps) {
  // The current card itself is searched first: from card 5, "apple" finds 5. Option A starts at
  // the first card, or with B at the last, so "ba" from card 2 finds 5. Without A nothing behind
  // the start is seen: from card 5 going forward, "cherry" on card 4 is missed.
  const struct {
    const char* moves;
    const char* text;
    const char* options;
    int found;  // 0: nothing found
  } cases[] = {
      {"", "apple", "", 1},
      {"{PgDn}", "apple", "", 3},
      {"{End}{PgUp}", "apple", "b", 3},
      {"{End}{PgUp}", "apple", "a", 1},
      {"{PgDn}", "apple", "ba", 5},
      {"{End}", "apple", "", 5},
      {"{End}", "cherry", "", 0},
      {"", "cherry", "b", 0},
      {"", "APPLE", "c", 0},
  };
  for (const auto& c : cases) {
    Scenario s;
    const std::string search = std::string(c.moves) + "s" + c.text + "{Enter}" + c.options + "{Enter}";
    // A hit gets no padding, because the next key read on the main screen would remove the
    // highlight that is checked below.
    load(s, Fruit, c.found ? search : search + Padding);
    const std::string what = std::string(c.moves) + " " + c.text + " /" + c.options;
    if (c.found) {
      EXPECT_EQ(shownCard(s), c.found) << what;
      EXPECT_TRUE(s.attributesAre(25, 3, 5, FoundAttribute)) << what;
      EXPECT_FALSE(waitShowing(s, StringNotFound)) << what;
    } else {
      // The cases that find nothing start either with no move, on card 1, or with {End}, on card
      // 5. A new such case with other moves needs its own value here.
      const int before = c.moves[0] ? 5 : 1;
      EXPECT_EQ(shownCard(s), before) << what;
      // Checked apart from the status row, because the walk goes through other cards and the
      // current card number must be back as well as the screen.
      EXPECT_EQ(cardfile::cardNumber(), before) << what;
      EXPECT_TRUE(waitShowing(s, StringNotFound)) << what;
    }
  }
}

TEST(SearchWalk, LowerCaseSmithFindsAndHighlightsSmithUnlessCaseCounts) {
  Scenario s;
  load(s, {{"Jones"}, {"Smith"}}, "ssmith{Enter}{Enter}");
  EXPECT_EQ(shownCard(s), 2);
  EXPECT_EQ(s.text(25, 3, 5), "Smith");  // the characters are untouched
  EXPECT_TRUE(s.attributesAre(25, 3, 5, FoundAttribute));
  // Column 30 is the first one behind the five highlighted characters.
  EXPECT_EQ(s.attribute(30, 3), TextAttribute);
  const console::SearchHighlight& h = console::searchHighlight;
  // The hit's place and length stay recorded while the highlight is pending. The next key uses
  // them up: the highlight tests further down expect pending to be false after it.
  EXPECT_TRUE(h.pending);
  EXPECT_EQ(h.row, 3);
  EXPECT_EQ(h.column, 25);
  EXPECT_EQ(h.length, 5);

  Scenario caseSensitive;
  load(caseSensitive, {{"Jones"}, {"Smith"}}, std::string("ssmith{Enter}c{Enter}") + Padding);
  EXPECT_EQ(shownCard(caseSensitive), 1);
  const auto notice = waitShowing(caseSensitive, StringNotFound);
  ASSERT_TRUE(notice);
  // While the notice waits for its key, the Options line has been blanked and the keys row shows
  // the Esc line. The main screen's keys are back once the notice is answered.
  EXPECT_EQ(caseSensitive.rowAtWait(*notice, MessageRow).substr(10, 66), std::string(66, ' '));
  EXPECT_EQ(caseSensitive.rowAtWait(*notice, KeysRow).substr(10, 66), console::EscQuitKeys);
  EXPECT_EQ(caseSensitive.text(10, KeysRow, 66), MainKeys);
}

TEST(SearchWalk, WholeTextAndChosenLineHighlightTheHitOnItsRow) {
  const std::vector<CardLines> cards = {cardWithLine("Ann Baker", 9, "Main Street"),
                                        cardWithLine("Bob Cole", 3, "Street")};
  const struct {
    const char* options;  // with the line chooser's keys
    int found, row, column;
  } cases[] = {
      {"t{Enter}", 1, 15, 30},
      {"l{Enter}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Enter}", 1, 15, 30},
      {"l{Enter}{Down}{Down}{Down}{Enter}", 2, 7, 25},
      {"{Enter}", 0, 0, 0},
  };
  for (const auto& c : cases) {
    Scenario s;
    load(s, cards, std::string("sstreet{Enter}") + c.options + (c.found ? "" : Padding));
    if (!c.found) {
      EXPECT_TRUE(waitShowing(s, StringNotFound)) << c.options;
      continue;
    }
    EXPECT_EQ(shownCard(s), c.found) << c.options;
    EXPECT_TRUE(s.attributesAre(c.column, c.row, 6, FoundAttribute)) << c.options;
    EXPECT_EQ(s.attribute(c.column + 6, c.row), TextAttribute) << c.options;
  }
}

TEST(SearchWalk, TrailingBlanksMatchTheLinePadding) {
  Scenario s;
  // "Smithers" has an "e" where the blank is wanted. "Bob Smith" ends at the line's padding, which
  // counts as a blank, so the hit starts at column 25 + 4 = 29 and its six highlighted columns
  // include that blank.
  load(s, {{"Ann"}, {"Smithers"}, {"Bob Smith"}}, "ssmith {Enter}{Enter}");
  EXPECT_EQ(shownCard(s), 3);
  EXPECT_TRUE(s.attributesAre(29, 3, 6, FoundAttribute));
}

// A hit counts within its line's stored text alone: not in what follows the
// line's NUL, nor across the end of a line that has no NUL. The search then
// goes on in the next line.
TEST(SearchWalk, OnlyTheStoredTextOfALineCounts) {
  // A record is 16 lines of 51 bytes, 50 characters and a NUL, which makes 816. The header takes
  // up the first 816 bytes of the file, so card n starts at n * 816.
  constexpr std::size_t Card1 = 816, Card2 = 2 * 816, LineBytes = 51;
  std::vector<std::uint8_t> bytes = cardFileBytes(defaultDesign(), {cardWithLine("Ann", 2, "Smith Road"),
                                                                    cardWithLine("Bob", 3, "Smith")});
  // Card 1's first line: "Ann", its NUL, "SMITH".
  const std::string hidden = std::string("Ann", 4) + "SMITH";
  std::copy(hidden.begin(), hidden.end(), bytes.begin() + Card1);
  // Card 2's first line ends in "SMIT" where its NUL should be, and "H"
  // begins the second.
  const std::string across = "SMIT";
  // The four characters fill bytes 47 to 50 of the line, so the "T" replaces the NUL at byte 50.
  // With the "H" at the start of the next line, the bytes read "SMITH" across the boundary.
  std::copy(across.begin(), across.end(), bytes.begin() + Card2 + LineBytes - across.size());
  bytes[Card2 + LineBytes] = 'H';
  Scenario s;
  s.writeFile("CARDS.EDK", bytes);
  s.run({"cards"}, "ssmith{Enter}t{Enter}");
  EXPECT_EQ(shownCard(s), 1);
  EXPECT_TRUE(s.attributesAre(25, 6, 5, FoundAttribute)) << "line 3 of card 1";
  mainLoopTurn(s, "{Ctrl-L}");
  EXPECT_EQ(shownCard(s), 2);
  EXPECT_TRUE(s.attributesAre(25, 7, 5, FoundAttribute)) << "line 4 of card 2";
}

// The settings outlive a file; a chosen line kept from a file with longer
// cards must not read what lies past the record in the card buffer.
TEST(SearchWalk, AChosenLineTheCardDoesNotHaveMatchesNothing) {
  cardfile::HeaderDesign fiveLines;
  fiveLines.rightColumn = 29;
  fiveLines.lastRow = 9;
  fiveLines.dividerRows = {4, 6};
  Scenario s;
  s.writeFile("CARDS.EDK", cardFileBytes(fiveLines, {{"Ann"}}));
  s.run({"cards"}, "");
  searchSettings.findText = searchSettings.matchText = "ZZ";
  searchSettings.matchWidth = 2;
  searchSettings.scope = SearchScope::ChosenLine;
  searchSettings.chosenLine = 10;
  search::Match match{};
  s.call([&] {
    // With "Z" everywhere, any read past the record would find "ZZ". The fill has to come before
    // the walk reads card 1, which then replaces only the start of the buffer.
    cardfile::ownedCardFile.cardBuffer.fill('Z');
    cardfile::CardWalk walk = search::searchWalk();
    match = search::findMatch(walk, false);
  });
  EXPECT_EQ(match.column, -1);
}

TEST(SearchWalk, EmptyTextOrNoCardsEndAtOnceWithoutANotice) {
  Scenario empty;
  // An empty text matches no card but also gives no notice, and repeating it with Ctrl-L is just
  // as quiet: card 2 stays and the main keys are shown.
  load(empty, {{"Ann"}, {"Bob"}}, "{PgDn}s{Enter}{Enter}{Ctrl-L}");
  EXPECT_EQ(shownCard(empty), 2);
  EXPECT_FALSE(waitShowing(empty, StringNotFound));
  EXPECT_EQ(empty.text(10, KeysRow, 66), MainKeys);

  Scenario noCards;
  // A real text searched in a file without cards does end in the notice, so this script needs the
  // padding to answer it.
  load(noCards, {}, std::string("sann{Enter}{Enter}") + Padding);
  EXPECT_TRUE(waitShowing(noCards, StringNotFound));
}

// --- Esc --------------------------------------------------------------------

TEST(SearchEsc, EscAtAPromptOrDuringTheWalkLeavesTheCurrentCard) {
  // From card 2 the walk polls before cards 2, 3 and 4 and reads "a", "b" and Esc, so it stops one
  // card short of the match on card 5.
  const std::vector<CardLines> cards = {{"Card 1"}, {"Card 2"}, {"Card 3"}, {"Card 4"}, {"Smith"}};
  // Keys pressed during the walk before Esc are dropped; Esc comes at card 4.
  for (const char* keys : {"s{Esc}", "ssmith{Enter}{Esc}", "ssmith{Enter}{Enter}ab{Esc}"}) {
    Scenario s;
    load(s, cards, std::string("{PgDn}") + keys);
    EXPECT_EQ(shownCard(s), 2) << keys;
    EXPECT_EQ(cardfile::cardNumber(), 2) << keys;
    EXPECT_EQ(s.text(25, 3, 6), "Card 2") << keys;
    EXPECT_FALSE(console::searchHighlight.pending) << keys;
    EXPECT_FALSE(waitShowing(s, StringNotFound)) << keys;
    EXPECT_TRUE(s.keysRanOut()) << keys;
  }
}

// --- Repeat search ----------------------------------------------------------

TEST(SearchRepeat, CtrlLGoesOnFromTheNextCardInTheSearchDirection) {
  // Option A applies to the new search only. With "ba" the first search starts at the end and
  // finds 5, and the repeats go on to 3 and 1; starting at the end again would find 5 each time.
  const struct {
    const char* options;
    std::vector<int> found;  // the new search, then each Ctrl-L
  } cases[] = {{"", {1, 3, 5}}, {"ba", {5, 3, 1}}};
  for (const auto& c : cases) {
    Scenario s;
    load(s, Fruit, std::string("sapple{Enter}") + c.options + "{Enter}");
    EXPECT_EQ(shownCard(s), c.found[0]) << c.options;
    for (std::size_t i = 1; i < c.found.size(); ++i) {
      mainLoopTurn(s, "{Ctrl-L}");
      EXPECT_EQ(shownCard(s), c.found[i]) << c.options << " Ctrl-L " << i;
      EXPECT_TRUE(s.attributesAre(25, 3, 5, FoundAttribute)) << c.options << " Ctrl-L " << i;
    }
    // No match is left in this direction, so the repeat gives the notice and the last card found
    // stays current.
    mainLoopTurn(s, std::string("{Ctrl-L}") + Padding);
    EXPECT_TRUE(waitShowing(s, StringNotFound)) << c.options;
    EXPECT_EQ(cardfile::cardNumber(), c.found.back()) << c.options;
  }
}

TEST(SearchRepeat, CtrlLBeforeAnySearchDoesNothing) {
  Scenario s;
  load(s, Fruit, "{PgDn}{Ctrl-L}");
  EXPECT_EQ(shownCard(s), 2);
  EXPECT_EQ(cardfile::cardNumber(), 2);
  EXPECT_FALSE(waitShowing(s, StringNotFound));
  // The last recorded wait is the one at which the script ran out. The main keys there show that
  // Ctrl-L opened no prompt.
  EXPECT_EQ(s.rowAtWait(s.host.waits.size() - 1, KeysRow).substr(10, 66), MainKeys);
}

// --- Tagged cards -----------------------------------------------------------

TEST(SearchTagged, FindsTheNextTaggedCardWithoutAHighlightWhateverTheText) {
  // Card 4 is the only tagged one and no card holds "zzz", so a hit shows that the text plays no
  // part. From card 5 going forward there is nothing tagged, which gives a notice of its own in
  // place of "String not found!".
  const struct {
    const char* moves;
    const char* options;
    int found;
  } cases[] = {{"{Home}", "*", 4}, {"{End}", "*b", 4}, {"{End}", "*", 0}, {"{Home}", "*a", 4}};
  for (const auto& c : cases) {
    Scenario s;
    const std::string keys = std::string("{PgDn}{PgDn}{PgDn}{F9}") + c.moves + "szzz{Enter}" + c.options + "{Enter}";
    load(s, support::numberedCards(5), c.found ? keys : keys + Padding);
    if (!c.found) {
      EXPECT_TRUE(waitShowing(s, NoTaggedCards)) << c.options;
      EXPECT_EQ(cardfile::cardNumber(), 5) << c.options;
      continue;
    }
    EXPECT_EQ(shownCard(s), c.found) << c.options;
    EXPECT_EQ(s.text(3, 2, 6), "Tagged") << c.options;
    // All 50 columns of the first line are checked, since with no matched text there is no place
    // for a highlight.
    EXPECT_TRUE(s.attributesAre(25, 3, 50, TextAttribute)) << c.options;
    EXPECT_FALSE(console::searchHighlight.pending) << c.options;
  }
}

// --- Search and tag ---------------------------------------------------------

const std::vector<CardLines> ThreeCards = {{"Smith"}, {"Jones"}, {"Smith Ltd"}};

TEST(SearchAndTag, TagsEveryMatchFromTheStartAndStaysOnTheCurrentCard) {
  // The walk starts on card 2, "Jones". Forward it meets only card 3, with A it starts at card 1
  // and meets both, and backward it meets only card 1. "+*" tags card 3 like "+" alone; were the
  // asterisk obeyed, no card would qualify, as none is tagged yet.
  const struct {
    const char* options;
    std::vector<int> tagged;
  } cases[] = {{"+", {3}}, {"+a", {1, 3}}, {"+*", {3}}, {"+b", {1}}};
  for (const auto& c : cases) {
    Scenario s;
    load(s, ThreeCards, std::string("{PgDn}ssmith{Enter}") + c.options + "{Enter}");
    EXPECT_TRUE(taggedCards(c.tagged, 3)) << c.options;
    EXPECT_EQ(shownCard(s), 2) << c.options;
    EXPECT_EQ(s.text(25, 3, 5), "Jones") << c.options;
    EXPECT_FALSE(console::searchHighlight.pending) << c.options;
    EXPECT_FALSE(waitShowing(s, StringNotFound)) << c.options;
  }
}

TEST(SearchAndTag, CurrentCardShowsItsNewTag) {
  Scenario s;
  // The search starts on card 1, which is itself a match. It stays on the screen, so its status
  // must be redrawn to show the tag it has just been given.
  load(s, ThreeCards, "ssmith{Enter}+{Enter}");
  EXPECT_TRUE(taggedCards({1, 3}, 3));
  EXPECT_EQ(s.text(3, 2, 6), "Tagged");
}

TEST(SearchAndTag, NoMatchGivesTheNotice) {
  Scenario s;
  load(s, ThreeCards, std::string("{PgDn}szzz{Enter}+{Enter}") + Padding);
  EXPECT_TRUE(waitShowing(s, StringNotFound));
  EXPECT_TRUE(taggedCards({}, 3));
  EXPECT_EQ(cardfile::cardNumber(), 2);
}

TEST(SearchAndTag, FromTheEditorItIsAPlainSearch) {
  Scenario s;
  // F5 inside the editor starts the search from card 2. The plus is accepted at the prompt but
  // tags nothing there: the search moves to card 3 and highlights the hit.
  load(s, ThreeCards, "{PgDn}E{F5}smith{Enter}+{Enter}");
  EXPECT_TRUE(taggedCards({}, 3));
  EXPECT_EQ(shownCard(s), 3);
  EXPECT_TRUE(s.attributesAre(25, 3, 5, FoundAttribute));
}

TEST(SearchAndTag, RepeatSearchDoesNotTagAndOnTheMainScreenShowsNoHighlight) {
  Scenario s;
  load(s, ThreeCards, "ssmith{Enter}+{Enter}");
  // The first search tagged cards 1 and 3. Clearing them lets the check below tell whether the
  // repeat tags anything itself.
  cardfile::clearTags();
  mainLoopTurn(s, "{Ctrl-L}");
  // The repeat goes on from card 1, where the tagging search stayed, and moves to card 3 as a
  // plain search would. The plus still among the options is what keeps the highlight off.
  EXPECT_EQ(shownCard(s), 3);
  EXPECT_TRUE(taggedCards({}, 3));
  EXPECT_FALSE(console::searchHighlight.pending);
  EXPECT_TRUE(s.attributesAre(25, 3, 5, TextAttribute));
}

// Every match takes a tag, however far into the file, in both directions.
TEST(SearchAndTag, TagsMatchesFarIntoALargeFile) {
  std::vector<CardLines> cards = support::numberedCards(1711);
  // Index 4 is card 5 and index 1710 is card 1711, the last one. The backward run starts on that
  // last card, so both ends of the file are covered.
  cards[4] = {"Smith"};
  cards[1710] = {"Smith"};
  for (const char* keys : {"{Home}ssmith{Enter}+{Enter}", "{End}ssmith{Enter}+b{Enter}"}) {
    Scenario s;
    load(s, cards, keys);
    EXPECT_TRUE(taggedCards({5, 1711}, 1711)) << keys;
  }
}

// The walk polls before each card, and once more after a hit before it sees
// the end; Esc stops it with the tags given so far.
TEST(SearchAndTag, EscStopsTheWalkAndKeysTypedMeanwhileAreDropped) {
  // In the first case "x" is read before card 1, which is tagged, and Esc before card 2, so only
  // card 1 has a tag. In the second, two keys go to cards 1 and 2 and {PgDn} to the extra poll
  // after the hit; if it were left in the keyboard, the main screen would move on to card 2.
  const struct {
    std::vector<CardLines> cards;
    const char* keysDuringTheWalk;
    std::vector<int> tagged;
  } cases[] = {{{{"Smith"}, {"Smith"}, {"Smith"}}, "x{Esc}", {1}}, {{{"Ann"}, {"Smith"}}, "xx{PgDn}", {2}}};
  for (const auto& c : cases) {
    Scenario s;
    load(s, c.cards, std::string("ssmith{Enter}+a{Enter}") + c.keysDuringTheWalk);
    EXPECT_TRUE(taggedCards(c.tagged, static_cast<int>(c.cards.size()))) << c.keysDuringTheWalk;
    EXPECT_EQ(shownCard(s), 1) << c.keysDuringTheWalk;
    EXPECT_FALSE(waitShowing(s, StringNotFound)) << c.keysDuringTheWalk;
  }
}

// --- The highlight ----------------------------------------------------------

TEST(SearchHighlight, TheMainScreenRemovesItAtTheNextKey) {
  Scenario s;
  load(s, {{"Jones"}, {"Smith"}}, "ssmith{Enter}{Enter}");
  ASSERT_TRUE(s.attributesAre(25, 3, 5, FoundAttribute));
  // The main screen ignores "x" as a command, yet reading it is enough to take the highlight away.
  mainLoopTurn(s, "x");
  EXPECT_TRUE(s.attributesAre(25, 3, 5, TextAttribute));
  EXPECT_EQ(s.text(25, 3, 5), "Smith");
  EXPECT_FALSE(console::searchHighlight.pending);
}

TEST(SearchHighlight, TheEditorRemovesItAtTheNextKeyAndKeepsItsCursor) {
  Scenario s;
  // "z" is dropped by the walk at card 1, {Right} is the editor's next key.
  load(s, {{"Ann Smith"}}, "E{Right}{F5}smith{Enter}{Enter}z{Right}");
  ASSERT_TRUE(s.keysRanOut());
  // The script ends at the last wait. The wait before it is where {Right} was read, so the
  // highlight must still be there and be gone one wait later. "Smith" covers columns 29 to 33.
  const std::size_t last = s.host.waits.size() - 1;
  for (int column = 29; column < 34; ++column) {
    EXPECT_EQ(s.attributeAtWait(last - 1, column, 3), FoundAttribute) << column;
    EXPECT_EQ(s.attributeAtWait(last, column, 3), TextAttribute) << column;
  }
  // The first {Right} moved the cursor from column 25 to 26. The search must put it back there
  // rather than leave it at the hit.
  EXPECT_EQ(s.host.waits[last - 1].cursorColumn, 26);
  EXPECT_EQ(s.host.waits[last - 1].cursorRow, 3);
}

// --- The line chooser -------------------------------------------------------

TEST(SearchChooser, BarMovesOverCardRowsAndStaysForTheNextSearch) {
  Scenario s;
  load(s, {{"Ann"}});
  s.call([] { search::promptSearchSettings(HelpTopic::EditorSearch); }, "x{Enter}l{Enter}{Up}{Down}{PgDn}{Down}{Enter}");
  // The chooser reads five keys, {Up} to {Enter}, and the call returns on the last, so its first
  // wait is the fifth from the end.
  const std::size_t first = s.host.waits.size() - 5;  // the bar's first wait
  EXPECT_EQ(s.rowAtWait(first, PromptRow).substr(10, 66),
            "Select search line with \x18 and \x19 keys and then press Enter.        ");
  // Row 25 is below the last screen row, 24, so no cursor is seen while the bar is up.
  EXPECT_EQ(s.host.waits[first].cursorRow, 25);
  const struct {
    std::size_t wait;
    int row;
  } bars[] = {{first, 3}, {first + 1, 3}, {first + 2, 5}, {first + 3, 5}, {first + 4, 6}};
  // Each wait shows the effect of the key before it: {Up} at the top does nothing, {Down} goes
  // from row 3 to 5 over the divider on 4, {PgDn} is ignored, and the next {Down} reaches row 6.
  for (const auto& bar : bars) {
    for (int column : {25, 74}) EXPECT_EQ(s.attributeAtWait(bar.wait, column, bar.row), FoundAttribute) << bar.wait;
    EXPECT_EQ(s.attributeAtWait(bar.wait, 75, bar.row), 0x4F) << "the frame keeps its colours";
  }
  EXPECT_EQ(s.attributeAtWait(first + 2, 25, 3), TextAttribute);
  EXPECT_TRUE(s.attributesAre(25, 6, 50, TextAttribute));
  EXPECT_EQ(searchSettings.chooserRow, 6);
  EXPECT_EQ(searchSettings.chosenLine, 2);

  search::PromptResult result = search::PromptResult::Confirmed;
  // Both prompts are accepted with their remembered "x" and "l", and the bar starts on row 6. Esc
  // cancels the prompt, yet the row and line it had moved to, 7 and 3, are kept.
  s.call([&] { result = search::promptSearchSettings(HelpTopic::EditorSearch); }, "{Enter}{Enter}{Down}{Esc}");
  EXPECT_EQ(result, search::PromptResult::Cancelled);
  EXPECT_EQ(searchSettings.chooserRow, 7);
  EXPECT_EQ(searchSettings.chosenLine, 3);
  EXPECT_TRUE(s.attributesAre(25, 7, 50, TextAttribute));
}

TEST(SearchChooser, TheBarNeverLeavesTheCard) {
  Scenario s;
  load(s, {{"Ann"}});
  s.call([] { search::promptSearchSettings(HelpTopic::EditorSearch); }, "x{Enter}l{Enter}{Up}{Up}{End}{Enter}");
  EXPECT_EQ(searchSettings.chooserRow, 3);
  // Row 21 is the last card row. Setting it directly saves fifteen {Down} keys. Rows 3 to 21 are
  // 19 rows, less 3 dividers 16 lines, so the line derived from it is 15, counted from 0.
  searchSettings.chooserRow = 21;
  s.call([] { search::promptSearchSettings(HelpTopic::EditorSearch); }, "{Enter}{Enter}{Down}{Enter}");
  EXPECT_EQ(searchSettings.chooserRow, 21);
  EXPECT_EQ(searchSettings.chosenLine, 15);
}

// --- Unsaved edits ----------------------------------------------------------

// The walk reads cards into the card buffer; when it shows nothing, the
// edits still on the form stay the card's unsaved changes. (The editor and
// the main screen settle changes before a search; the search keeps its
// word to any caller.)
TEST(SearchEditor, UnsavedEditsSurviveASearchThatShowsNothing) {
  // "z" is dropped by the walk, {Right} answers the notice; {Esc} stops the walk.
  for (const char* tail : {"z{Right}", "{Esc}"}) {
    Scenario s;
    load(s, {{"Ann"}});
    const std::string keysLine = s.text(10, KeysRow, 66);
    s.call(
        [] {
          // The text goes onto the form only, not into the card buffer, so the screen is the one
          // place that holds the edit. Redrawing the card from the buffer after the walk would
          // lose it.
          console::putText(25, 3, 14, 0, "XAnn");
          // Sets the changed flag as an edit would. It has to be set before the search, because
          // the check below is that the search leaves it set.
          cardfile::markCardChanged();
          search::searchCommand(search::SearchKind::NewSearch, search::SearchPlace::CardEditor);
        },
        std::string("zzz{Enter}{Enter}") + tail);
    EXPECT_TRUE(cardfile::cardFile.cardChanged) << tail;
    EXPECT_EQ(s.text(25, 3, 4), "XAnn") << tail;
    // Compared with the line saved before the call, since the prompts and the notice put their own
    // keys there in the meantime.
    EXPECT_EQ(s.text(10, KeysRow, 66), keysLine) << "the keys line";
  }
}

}  // namespace
