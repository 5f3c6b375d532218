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
#include "console/keyboard.h"
#include "console/screen.h"
#include "console/screen_area.h"
#include "platform/host.h"

namespace cardform {

namespace {

using cardfile::cardFile;
using console::KeyCode;
using console::screen;
namespace Key = console::Key;

constexpr int ListColumn = console::MessageColumn;
constexpr int ListWidth = console::MessageWidth;
constexpr std::string_view ListKeys = " F1=help Enter=show card F9=tag Esc=back  Jump to: ";
// The typed letters end one cell before the row does: the cursor stands there.
constexpr std::size_t MaxPrefixLength = ListWidth - ListKeys.size() - 1;
constexpr char TagMark = '\xFE';
constexpr std::int64_t PrefixPauseMs = 1000;
constexpr int PrefixPollMs = 20;

// The list takes the card area across the width of the message rows, from
// the top border of the tallest card down to the status line, whatever the
// size of the file's card: the keys on the top row, the cards below.
struct ListArea {
  int keysRow;
  int firstRow;
  int rowCount;

  console::ScreenArea cells() const {
    return {ListColumn, keysRow, ListColumn + ListWidth - 1, firstRow + rowCount - 1};
  }
};

ListArea listArea() {
  const int firstRow = cardfile::DesignFirstRow;
  return {firstRow - 1, firstRow, screen.statusRow - firstRow};
}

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

// A screen of rows: the rows move with the highlight while there are
// cards to show.
void pageBy(CardList& list, int pages) {
  const std::int32_t rows = list.area.rowCount * pages;
  list.top = std::clamp(list.top + rows, 1, list.lastTop());
  moveBy(list, rows);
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
  text.resize(ListWidth, ' ');
  console::putText(ListColumn, list.area.keysRow, screen.scheme.keysFg, screen.scheme.keysBg, text);
  console::setCursor(ListColumn + static_cast<int>(ListKeys.size() + list.prefix.size()), list.area.keysRow);
}

std::string rowText(std::int32_t number, std::size_t numberWidth, std::span<const std::uint8_t> record) {
  std::string digits = std::to_string(number);
  std::string text = " " + std::string(numberWidth - digits.size(), ' ') + digits + ' ' +
                     (cardfile::isTagged(number) ? TagMark : ' ') + ' ' + std::string(firstLineOf(record));
  text.resize(ListWidth, ' ');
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
  for (int row = 0; row < list.area.rowCount; ++row) {
    const std::int32_t number = list.top + row;
    const bool highlighted = number == list.highlighted;
    const std::string text = row < shown
                                 ? rowText(number, numberWidth, list.rows->recordAt(cardfile::cardOffset(number)))
                                 : std::string(ListWidth, ' ');
    console::putText(ListColumn, list.area.firstRow + row, highlighted ? screen.scheme.pickFg : screen.scheme.textFg,
                     highlighted ? screen.scheme.pickBg : screen.scheme.textBg, text);
  }
}

void drawList(CardList& list) {
  drawRows(list);
  drawKeysRow(list);
}

// ---- Keys ------------------------------------------------------------------

// Every character a card line can hold: names have apostrophes, hyphens
// and blanks.
bool isPrefixCharacter(KeyCode key) { return console::characterOf(key) >= ' '; }

bool prefixPaused(const CardList& list) {
  return platform::host().nowMs() - list.typedAtMs >= PrefixPauseMs;
}

// The next key. While letters are typed the keyboard is polled, so that a
// second without a key ends them and takes them off the keys row.
KeyCode nextKey(CardList& list) {
  while (!list.prefix.empty()) {
    if (prefixPaused(list)) {
      list.prefix.clear();
      drawKeysRow(list);
      break;
    }
    if (const KeyCode key = console::pollKey()) return key;
    platform::host().sleepMs(PrefixPollMs);
  }
  return console::waitKey();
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

// Every key but the typing ones ends the typed letters.
void runListKey(CardList& list, KeyCode key) {
  if (isPrefixCharacter(key)) return typeCharacter(list, static_cast<char>(console::characterOf(key)));
  if (key == Key::Backspace) return takeCharacterBack(list);
  list.prefix.clear();
  switch (key) {
    case Key::Up: return moveBy(list, -1);
    case Key::Down: return moveBy(list, +1);
    case Key::PgUp: return pageBy(list, -1);
    case Key::PgDn: return pageBy(list, +1);
    case Key::Home: return moveBy(list, -list.count);
    case Key::End: return moveBy(list, +list.count);
    case Key::F9: return toggleHighlightedTag(list);
    case Key::F1: return console::showHelp(console::HelpTopic::CardList);
    default: return;
  }
}

}  // namespace

void showCardList() {
  if (!cardfile::hasCards()) return;
  const ListArea area = listArea();
  const console::SavedCells form = area.cells().save();
  CardList list(area);
  jumpTo(list, list.highlighted);
  console::blankMessageRow(screen.keysRow);
  for (;;) {
    drawList(list);
    const KeyCode key = nextKey(list);
    if (key == Key::Esc && !list.prefix.empty()) {
      list.prefix.clear();
      continue;
    }
    if (key == Key::Enter || key == Key::Esc) {
      form.restore();
      console::hideCursor();
      if (key == Key::Enter) return showNumberedCard(list.highlighted);
      return showTagIndicator();  // F9 may have tagged or untagged the current card
    }
    runListKey(list, key);
  }
}

}  // namespace cardform
