#include "search/search.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cardfile/current_file.h"
#include "cardfile/tags.h"
#include "cardform/card_view.h"
#include "console/highlight.h"
#include "console/notices.h"
#include "console/screen.h"
#include "console/screen_area.h"
#include "platform/dos_names.h"

namespace search {

SearchSettings searchSettings;

int matchOffset(std::string_view matchText, std::string_view lineText) {
  const auto at = lineText.find(matchText);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

namespace {

using cardfile::cardFile;
using console::screen;

constexpr int NotFound = -1;

constexpr std::string_view SearchingMessage =
    "                         ...Searching...                          ";
constexpr std::string_view TaggingMessage =
    "                    ...Searching and Tagging...                   ";
constexpr std::string_view NoTaggedCardsNotice =
    "   No tagged cards found!                       Press any key.    ";

bool isCardPosition(std::int32_t position) {
  return position >= cardFile.firstCardOffset &&
         position <= cardFile.endOffset - cardFile.outline.recordSize;
}

bool atCard() { return isCardPosition(cardFile.currentOffset); }

void stepPosition() {
  const int step = cardFile.outline.recordSize;
  cardFile.currentOffset += searchSettings.backward ? -step : step;
}

void startAtFileEnd() {
  cardFile.currentOffset = searchSettings.backward ? cardFile.endOffset - cardFile.outline.recordSize
                                                   : cardFile.firstCardOffset;
}

// A card line in the card buffer as stored: up to its NUL, never past the
// card's width.
std::span<char> storedLine(int line) {
  const cardfile::CardOutline& o = cardFile.outline;
  char* start = reinterpret_cast<char*>(cardFile.cardBuffer.data()) + line * o.lineBytes;
  return {start, std::find(start, start + o.lineBytes - 1, '\0')};
}

// Compares one line of the card buffer, upper-cased there first unless the
// search heeds case. A line the card does not have (a chosen line kept from
// a file with more lines) never matches.
int compareLine(int line) {
  if (line < 0 || line >= cardFile.outline.lineCount) return NotFound;
  const std::span<char> text = storedLine(line);
  if (!searchSettings.caseSensitive) platform::dos::upperCaseLetters(text);
  return matchOffset(searchSettings.matchText, std::string_view(text.data(), text.size()));
}

struct Hit {
  int column;
  int line;
};

std::optional<Hit> findInCard() {
  const SearchSettings& s = searchSettings;
  if (s.scope != SearchScope::WholeText) {
    const int line = s.scope == SearchScope::ChosenLine ? s.chosenLine : 0;
    const int column = compareLine(line);
    if (column == NotFound) return std::nullopt;
    return Hit{column, line};
  }
  for (int line = 0; line < cardFile.outline.lineCount; ++line) {
    const int column = compareLine(line);
    if (column != NotFound) return Hit{column, line};
  }
  return std::nullopt;
}

// Reads no card and polls no key: the tags are in memory.
Match walkTaggedCards() {
  for (; atCard(); stepPosition()) {
    if (cardfile::isTagged(cardfile::cardNumber())) return {0, 0, console::Key::None};
  }
  return {NotFound, 0, console::Key::None};
}

// Reads card after card and polls the keyboard before each, so Esc stops
// the walk at once; other keys pressed meanwhile are dropped.
Match walkCardText() {
  Match result{NotFound, 0, console::Key::None};
  for (;;) {
    result.lastKey = console::pollKey();
    if (result.lastKey == console::Key::Esc || !atCard()) return result;
    cardfile::readCard(0);
    if (const std::optional<Hit> hit = findInCard()) {
      result.column = hit->column;
      result.line = hit->line;
      return result;
    }
    stepPosition();
    if (!atCard()) return result;
  }
}

}  // namespace

Match findMatch(bool stepFirst) {
  SearchSettings& s = searchSettings;
  if (stepFirst) stepPosition();
  console::writeKeysLine(console::EscQuitKeys);
  if (s.taggedOnly) s.matchWidth = 1;
  if (s.matchWidth == 0) return {NotFound, 0, console::Key::None};
  console::hideCursor();
  if (s.allCards && !stepFirst) startAtFileEnd();
  return s.taggedOnly ? walkTaggedCards() : walkCardText();
}

namespace {


// What a search that shows nothing puts back: the current card as it was
// (its unsaved edits on the form stay editable and savable), the cursor
// and the keys line.
struct CommandStart {
  std::int32_t offset;
  std::array<std::uint8_t, cardfile::MaxRecordSize> cardBuffer;
  bool cardChanged;
  console::CursorPosition cursor;
  std::string keysText;
};

std::string keysLineText() {
  constexpr int last = console::MessageColumn + console::MessageWidth - 1;
  return console::ScreenArea::ofRow(screen.keysRow, console::MessageColumn, last).text();
}

CommandStart rememberStart() {
  return {cardFile.currentOffset, cardFile.cardBuffer, cardFile.cardChanged, console::getCursor(), keysLineText()};
}

enum class Outcome { CardShown, NothingShown };

void showProgress(std::string_view message) {
  console::writeMessage(screen.promptRow, screen.scheme.textFg, screen.scheme.textBg, message);
}

void reportNothingFound() {
  console::blankMessageRow(screen.messageRow);
  console::showNotice(screen.promptRow, screen.scheme.textFg, screen.scheme.textBg,
                      searchSettings.taggedOnly ? NoTaggedCardsNotice : StringNotFoundNotice);
}

// Neither Esc nor an empty search text gets a notice.
void reportIfNothingFound(const Match& match) {
  if (match.lastKey != console::Key::Esc && searchSettings.matchWidth != 0) reportNothingFound();
}

void showCurrentCard() {
  cardfile::readCard(0);
  cardform::showCard();
}

// The screen row of a card line: divider rows at or above it push it down.
int rowOfLine(int line) {
  const cardfile::CardOutline& o = cardFile.outline;
  int row = o.firstRow + line;
  for (int i = 0; i < o.dividerCount; ++i) row += o.dividerRows[i] <= row ? 1 : 0;
  return row;
}

void highlightMatch(const Match& match) {
  console::showSearchHighlight(cardFile.outline.leftColumn + match.column, rowOfLine(match.line),
                               searchSettings.matchWidth,
                               console::attribute(screen.scheme.foundFg, screen.scheme.foundBg));
}

// From the main screen a remembered "+" shows the card of a repeat search
// without its hit; tagged cards never get one.
bool highlightsHit(SearchPlace place) {
  const SearchSettings& s = searchSettings;
  return !s.taggedOnly && !(s.tagMatches && place == SearchPlace::MainScreen);
}

Outcome searchOnce(bool stepFirst, SearchPlace place) {
  showProgress(SearchingMessage);
  const Match match = findMatch(stepFirst);
  if (match.column == NotFound) {
    reportIfNothingFound(match);
    return Outcome::NothingShown;
  }
  showCurrentCard();
  if (highlightsHit(place)) highlightMatch(match);
  return Outcome::CardShown;
}

// Tags every match from the start point on.
Outcome searchAndTag(const CommandStart& start) {
  showProgress(TaggingMessage);
  bool tagged = false;
  Match match = findMatch(false);
  for (; match.column != NotFound; match = findMatch(true)) {
    cardfile::setTag(cardfile::cardNumber(), true);
    tagged = true;
  }
  if (!tagged) {
    reportIfNothingFound(match);
    return Outcome::NothingShown;
  }
  cardFile.currentOffset = start.offset;
  showCurrentCard();
  return Outcome::CardShown;
}

console::HelpTopic helpTopicAt(SearchPlace place) {
  return place == SearchPlace::MainScreen ? console::HelpTopic::MainSearch : console::HelpTopic::EditorSearch;
}

void putBack(const CommandStart& start, Outcome outcome) {
  if (outcome == Outcome::NothingShown) {
    cardFile.currentOffset = start.offset;
    cardFile.cardBuffer = start.cardBuffer;
    cardFile.cardChanged = start.cardChanged;
  }
  console::setCursor(start.cursor.column, start.cursor.row);
  console::writeKeysLine(start.keysText);
}

}  // namespace

void searchCommand(SearchKind kind, SearchPlace place) {
  const CommandStart start = rememberStart();
  Outcome outcome = Outcome::NothingShown;
  if (kind == SearchKind::RepeatSearch) {
    outcome = searchOnce(true, place);
  } else {
    const PromptResult answer = promptSearchSettings(helpTopicAt(place));
    console::blankMessageRow(screen.messageRow);
    if (answer == PromptResult::Confirmed) {
      const bool tagging = searchSettings.tagMatches && place == SearchPlace::MainScreen;
      outcome = tagging ? searchAndTag(start) : searchOnce(false, place);
    }
  }
  putBack(start, outcome);
}

}  // namespace search
