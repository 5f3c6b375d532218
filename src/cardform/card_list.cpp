#include "cardform/card_list.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cardfile/card_walk.h"
#include "cardfile/collation.h"
#include "cardfile/current_file.h"
#include "cardfile/tags.h"
#include "cardform/card_view.h"
#include "cardform/go_to_card.h"
#include "console/help.h"
#include "console/key_help.h"
#include "console/key_table.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "platform/host.h"
#include "platform/video.h"

namespace cardform {

namespace {

using cardfile::cardFile;
using console::KeyCode;
using console::screen;
namespace Key = console::Key;

constexpr std::string_view ListKeys = " F1=help Enter=show card F9=tag Esc=back  Jump to: ";
constexpr std::size_t MaxPrefixLength = 14;  // as many as the keys row has always held
constexpr char TagMark = '\xFE';
constexpr std::int64_t PrefixPauseMs = 1000;
constexpr int PrefixPollMs = 20;

// ---- Geometry ----------------------------------------------------------------

// The list fills the terminal window, on a page of its own: the keys on
// the top row, a card on each row below, as wide as the window.
struct ListArea {
  platform::WindowSize window;
  int keysRow;
  int firstRow;
  int rowCount;
};

ListArea listAreaOf(platform::WindowSize window) { return {window, 0, 1, std::max(window.rows - 1, 1)}; }

struct CardList {
  explicit CardList(ListArea listArea) : area(listArea) {}

  ListArea area;
  std::int32_t count = cardfile::cardCount();
  std::int32_t highlighted = cardfile::cardNumber();
  std::int32_t top = 1;  // the number of the card on the first row
  std::string prefix;    // the letters typed for a jump
  std::int64_t typedAtMs = 0;
  // The records of the rows on the screen, read with one read from `top`.
  std::optional<cardfile::RecordReader> rows;
  std::int32_t rowsTop = 0;  // the top they were read for

  std::int32_t lastTop() const { return std::max(count - area.rowCount + 1, 1); }
  std::int32_t rowsShown() const { return std::min(area.rowCount, count - top + 1); }
};

// ---- Moving ----------------------------------------------------------------

void scrollToHighlight(CardList& list) {
  if (list.highlighted < list.top) list.top = list.highlighted;
  if (list.highlighted >= list.top + list.area.rowCount) list.top = list.highlighted - list.area.rowCount + 1;
}

void moveBy(CardList& list, std::int32_t cards) {
  list.highlighted = std::clamp(list.highlighted + cards, 1, list.count);
  scrollToHighlight(list);
}

// The rows move by `rows` while there are cards to show, the highlight
// with them.
void scrollBy(CardList& list, std::int32_t rows) {
  list.top = std::clamp(list.top + rows, 1, list.lastTop());
  moveBy(list, rows);
}

void pageBy(CardList& list, int pages) { scrollBy(list, list.area.rowCount * pages); }

// The page takes the window's size again after a resize; the rows are read
// anew, and the last card stays as low as the window lets it.
void fitToWindow(CardList& list) {
  list.area = listAreaOf(platform::host().windowSize());
  platform::openWindowPage(list.area.window);
  list.rows.reset();
  list.top = std::min(list.top, list.lastTop());
  scrollToHighlight(list);
}

// A card the list opens at or finds by typing shows on the first row, with
// the cards after it below, unless it is on the last screen.
void jumpTo(CardList& list, std::int32_t number) {
  list.highlighted = number;
  list.top = std::min(number, list.lastTop());
}

// ---- Finding by the first line ---------------------------------------------

std::string_view firstLineOf(std::span<const std::uint8_t> record) {
  return cardfile::firstLine(record, cardFile.outline.lineBytes);
}

std::optional<cardfile::SortKey> sortKeyOf(cardfile::RecordReader& cards, std::int32_t number) {
  const cardfile::CardOutline& o = cardFile.outline;
  return cardfile::cardSortKey(cards.recordAt(cardfile::cardOffset(number)), o.lineBytes, o.fileType);
}

// The first card whose key is not below the prefix's, by a binary search of
// the sorted file, each step reading one card; the last card when every
// card sorts before it.
std::int32_t firstCardAtOrAfter(std::string_view prefix, std::int32_t count) {
  const auto key = cardfile::buildSortKey(prefix, cardFile.outline.fileType);
  cardfile::RecordReader cards = cardfile::cardRecords(cardfile::WalkDirection::Forward, 1);
  std::int32_t low = 1;
  std::int32_t high = count + 1;
  while (low < high) {
    const std::int32_t middle = low + (high - low) / 2;
    if (cardfile::compareCardKeys(sortKeyOf(cards, middle), key) < 0) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return std::min(low, count);
}

bool startsWith(std::string_view line, std::string_view prefix) {
  const std::size_t text = std::min(line.find_first_not_of(' '), line.size());
  const std::string_view start = line.substr(text, prefix.size());
  return start.size() == prefix.size() && cardfile::compareFolded(start, prefix) == 0;
}

// A Basic file keeps its cards in the order they came: the first card, from
// card 1 on, whose first line starts with the prefix (blanks before it and
// capitals aside).
std::optional<std::int32_t> firstCardStartingWith(std::string_view prefix, std::int32_t count) {
  cardfile::RecordReader cards = cardfile::cardRecords();
  for (std::int32_t number = 1; number <= count; ++number) {
    if (startsWith(firstLineOf(cards.next()), prefix)) return number;
  }
  return std::nullopt;
}

// The card's keys begin with the text's: a text of one word starts the
// card's own (family) key; with more words that key is the text's and the
// card's other words start with the text's others.
bool keysBeginWith(const std::optional<cardfile::SortKey>& card, const std::optional<cardfile::SortKey>& text) {
  if (!card || !text) return false;
  const auto startsWith = [](std::string_view whole, std::string_view start) {
    return whole.size() >= start.size() && cardfile::compareFolded(whole.substr(0, start.size()), start) == 0;
  };
  if (text->secondary.view().empty()) return startsWith(card->primary.view(), text->primary.view());
  return cardfile::compareFolded(card->primary.view(), text->primary.view()) == 0 &&
         startsWith(card->secondary.view(), text->secondary.view());
}

// A Name file sorts by last names: a text that begins no card's keys is
// tried as typed against the whole first lines ("alv" finds "Alvarez
// Brothers Co.", which sorts under B); with no such line the highlight
// stays where the sorted jump put it.
std::int32_t cardOfNameText(std::string_view text, std::int32_t count) {
  const std::int32_t sorted = firstCardAtOrAfter(text, count);
  cardfile::RecordReader card = cardfile::cardRecords(cardfile::WalkDirection::Forward, 1);
  if (keysBeginWith(sortKeyOf(card, sorted), cardfile::buildSortKey(text, cardFile.outline.fileType))) {
    return sorted;
  }
  return firstCardStartingWith(text, count).value_or(sorted);
}

bool sortsByNames() {
  switch (static_cast<cardfile::FileType>(cardFile.outline.fileType)) {
    case cardfile::FileType::Subject:
    case cardfile::FileType::ModifiedSubject:
    case cardfile::FileType::Basic:
      return false;
    case cardfile::FileType::Name:
      break;
  }
  return true;  // unknown type bytes sort by the Name rules too
}

void jumpToPrefix(CardList& list) {
  if (list.prefix.empty()) return;
  if (cardFile.outline.fileType == static_cast<std::uint8_t>(cardfile::FileType::Basic)) {
    if (const auto number = firstCardStartingWith(list.prefix, list.count)) jumpTo(list, *number);
    return;
  }
  jumpTo(list, sortsByNames() ? cardOfNameText(list.prefix, list.count) : firstCardAtOrAfter(list.prefix, list.count));
}

// ---- Drawing ---------------------------------------------------------------

void drawKeysRow(const CardList& list) {
  std::string text = std::string(ListKeys) + list.prefix;
  text.resize(static_cast<std::size_t>(list.area.window.columns), ' ');
  platform::putPageText(0, list.area.keysRow, console::attribute(console::Colour::Keys), text);
  platform::setPageCursor(static_cast<int>(ListKeys.size() + list.prefix.size()), list.area.keysRow);
}

std::string_view lineOf(std::span<const std::uint8_t> record, int line) {
  return cardfile::storedLine(record, line, cardFile.outline.lineBytes);
}

std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

constexpr std::string_view LineGap = "  ";

// The card's number, its tag mark and its first line at the card's width,
// then as many of its other lines as fit whole, blank lines left out.
std::string rowText(std::int32_t number, std::size_t numberWidth, std::span<const std::uint8_t> record,
                    std::size_t width) {
  const std::string digits = std::to_string(number);
  std::string text = " " + std::string(numberWidth - digits.size(), ' ') + digits + ' ' +
                     (cardfile::isTagged(number) ? TagMark : ' ') + ' ';
  const std::size_t firstLineEnd = text.size() + static_cast<std::size_t>(cardFile.outline.lineBytes - 1);
  text += firstLineOf(record);
  text.resize(firstLineEnd, ' ');
  for (int line = 1; line < cardFile.outline.lineCount; ++line) {
    const std::string_view shown = trimmed(lineOf(record, line));
    if (shown.empty()) continue;
    if (text.size() + LineGap.size() + shown.size() > width) break;
    text += LineGap;
    text += shown;
  }
  text.resize(width, ' ');
  return text;
}

// The rows are read again, a screen of them with one read, only when the
// first row shows another card.
void readRowsAfterScroll(CardList& list) {
  if (list.rows && list.rowsTop == list.top) return;
  list.rows.emplace(cardfile::cardRecords(cardfile::WalkDirection::Forward, list.rowsShown()));
  list.rowsTop = list.top;
}

void drawRows(CardList& list) {
  readRowsAfterScroll(list);
  const std::int32_t shown = list.rowsShown();
  const std::size_t numberWidth = std::to_string(list.count).size();
  const auto width = static_cast<std::size_t>(list.area.window.columns);
  for (int row = 0; row < list.area.rowCount; ++row) {
    const std::int32_t number = list.top + row;
    const bool highlighted = number == list.highlighted;
    const std::string text = row < shown
                                 ? rowText(number, numberWidth, list.rows->recordAt(cardfile::cardOffset(number)), width)
                                 : std::string(width, ' ');
    platform::putPageText(0, list.area.firstRow + row,
                          highlighted ? console::attribute(console::Colour::Pick)
                                      : console::attribute(console::Colour::Text),
                          text);
  }
}

void drawList(CardList& list) {
  drawRows(list);
  drawKeysRow(list);
}

// The help pages are drawn on the screen: the page steps aside meanwhile.
void showListHelp(const CardList& list) {
  platform::closeWindowPage();
  console::showHelp(console::HelpTopic::CardList);
  platform::openWindowPage(list.area.window);
}

// ---- The mouse ---------------------------------------------------------------

constexpr int WheelRows = 3;

std::optional<std::int32_t> cardOnRow(const CardList& list, int pageRow) {
  const int row = pageRow - list.area.firstRow;
  if (row < 0 || row >= list.rowsShown()) return std::nullopt;
  return list.top + row;
}

// A click highlights the card on its row and a double click shows it
// (Enter); the wheel scrolls the rows; a click on an item of the keys row
// is its key. Gives the key the action stands for, if any; every action
// ends the typed letters.
KeyCode actOnMouse(CardList& list, const platform::MouseEvent& mouse) {
  using platform::MouseAction;
  list.prefix.clear();
  if (mouse.action == MouseAction::WheelUp || mouse.action == MouseAction::WheelDown) {
    scrollBy(list, mouse.action == MouseAction::WheelUp ? -WheelRows : WheelRows);
    return Key::None;
  }
  if (mouse.row == list.area.keysRow) return console::keyOfItemAt(ListKeys, mouse.column).value_or(Key::None);
  const auto card = cardOnRow(list, mouse.row);
  if (!card) return Key::None;
  list.highlighted = *card;
  return mouse.action == MouseAction::DoubleClick ? Key::Enter : Key::None;
}

// ---- Keys ------------------------------------------------------------------

// Every character a card line can hold: names have apostrophes, hyphens
// and blanks.
bool isPrefixCharacter(KeyCode key) { return console::characterOf(key) >= ' '; }

bool prefixPaused(const CardList& list) {
  return platform::host().nowMs() - list.typedAtMs >= PrefixPauseMs;
}

// The next key or mouse action. While letters are typed the keyboard is
// polled, so that a second without a key ends them and takes them off the
// keys row.
console::Input nextInput(CardList& list) {
  while (!list.prefix.empty()) {
    if (prefixPaused(list)) {
      list.prefix.clear();
      drawKeysRow(list);
      break;
    }
    if (const console::Input input = console::pollInput(); input.key != Key::None) return input;
    platform::host().sleepMs(PrefixPollMs);
  }
  return console::waitInput();
}

// A blank before any other character finds nothing and is not taken.
void typeCharacter(CardList& list, char c) {
  if (list.prefix.size() == MaxPrefixLength || (c == ' ' && list.prefix.empty())) return;
  list.prefix += c;
  list.typedAtMs = platform::host().nowMs();
  jumpToPrefix(list);
}

void takeCharacterBack(CardList& list) {
  if (list.prefix.empty()) return;
  list.prefix.pop_back();
  list.typedAtMs = platform::host().nowMs();
  jumpToPrefix(list);
}

void toggleHighlightedTag(const CardList& list) {
  cardfile::setTag(list.highlighted, !cardfile::isTagged(list.highlighted));
}

// How a key leaves the list, if it does.
enum class ListExit { Stays, ShowsHighlightedCard, GoesBack };

// The list's keys; typing and Backspace are the jump's.
struct ListKey {
  console::KeyDescription about;
  void (*action)(CardList& list);
  ListExit exit = ListExit::Stays;
};

const ListKey listKeyTable[] = {
    {{{Key::F1}, "help"}, [](CardList& list) { showListHelp(list); }},
    {{{Key::Up}, "previous card", {"\x18 \x19", "Previous, next card."}}, [](CardList& list) { moveBy(list, -1); }},
    {{{Key::Down}, "next card"}, [](CardList& list) { moveBy(list, +1); }},
    {{{Key::PgUp}, "screen up", {"PgUp PgDn", "A screen of cards up, down."}}, [](CardList& list) { pageBy(list, -1); }},
    {{{Key::PgDn}, "screen down"}, [](CardList& list) { pageBy(list, +1); }},
    {{{Key::Home}, "first card", {"Home End", "First, last card."}}, [](CardList& list) { moveBy(list, -list.count); }},
    {{{Key::End}, "last card"}, [](CardList& list) { moveBy(list, +list.count); }},
    {{{Key::F9}, "tag", {"F9", "Tag/Untag the card."}}, [](CardList& list) { toggleHighlightedTag(list); }},
    {{{Key::Enter}, "show card", {"Enter", "Show the card on the form."}},
     [](CardList&) {},
     ListExit::ShowsHighlightedCard},
    {{{Key::Esc}, "back", {"Esc", "Back to the card shown before."}}, [](CardList&) {}, ListExit::GoesBack},
};

// Every key but the typing ones ends the typed letters.
ListExit runListKey(CardList& list, KeyCode key) {
  if (isPrefixCharacter(key)) {
    typeCharacter(list, static_cast<char>(console::characterOf(key)));
    return ListExit::Stays;
  }
  if (key == Key::Backspace) {
    takeCharacterBack(list);
    return ListExit::Stays;
  }
  list.prefix.clear();
  const ListKey* entry = console::entryForKey<ListKey>(listKeyTable, key);
  if (entry == nullptr) return ListExit::Stays;
  entry->action(list);
  return entry->exit;
}

}  // namespace

std::vector<console::KeyDescription> cardListKeys() { return console::descriptionsOf<ListKey>(listKeyTable); }

void showCardList() {
  if (!cardfile::hasCards()) return;
  CardList list(listAreaOf(platform::host().windowSize()));
  platform::openWindowPage(list.area.window);
  jumpTo(list, list.highlighted);
  for (;;) {
    drawList(list);
    const console::Input input = nextInput(list);
    if (input.key == Key::WindowResized) {
      fitToWindow(list);
      continue;
    }
    const KeyCode key = input.key == Key::Mouse ? actOnMouse(list, input.mouse) : input.key;
    if (key == Key::Esc && !list.prefix.empty()) {
      list.prefix.clear();
      continue;
    }
    const ListExit exit = runListKey(list, key);
    if (exit == ListExit::Stays) continue;
    platform::closeWindowPage();
    if (exit == ListExit::ShowsHighlightedCard) return showNumberedCard(list.highlighted);
    return showTagIndicator();  // F9 may have tagged or untagged the current card
  }
}

}  // namespace cardform
