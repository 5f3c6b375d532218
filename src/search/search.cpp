#include "search/search.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cardfile/card_walk.h"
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

namespace {

constexpr int NotFound = -1;

// Finds the search text in a line whose bytes are folded as they are read
// (a to z taken as upper case) when the search does not heed case; the
// line itself is only read. Horspool's skips: after a window whose last
// byte is not in the text, the next window starts past it. The skip table
// is indexed by the line's bytes as stored and gives 0 where the folded
// byte is the text's last one, where a window is compared.
class LineMatcher {
 public:
  LineMatcher(std::string_view text, bool foldCase) : text_(text) {
    for (int c = 0; c < 256; ++c) {
      fold_[c] = static_cast<char>(foldCase ? platform::dos::upperCaseLetter(static_cast<char>(c)) : c);
    }
    if (text_.empty()) return;
    std::array<std::size_t, 256> shift;  // by folded byte
    shift.fill(text_.size());
    for (std::size_t i = 0; i + 1 < text_.size(); ++i) shift[byte(text_[i])] = text_.size() - 1 - i;
    for (int c = 0; c < 256; ++c) {
      const char folded = fold_[c];
      skip_[c] = folded == text_.back() ? 0 : shift[byte(folded)];
    }
    lastShift_ = shift[byte(text_.back())];
  }

  std::size_t length() const { return text_.size(); }

  // The offset of the first occurrence in `line`, or NotFound.
  int find(std::string_view line) const {
    if (text_.empty()) return 0;
    const std::size_t last = text_.size() - 1;
    for (std::size_t at = 0; at + last < line.size();) {
      const std::size_t skip = skip_[byte(line[at + last])];
      if (skip != 0) {
        at += skip;
        continue;
      }
      if (matchesAt(line, at)) return static_cast<int>(at);
      at += lastShift_;
    }
    return NotFound;
  }

 private:
  static std::uint8_t byte(char c) { return static_cast<std::uint8_t>(c); }

  bool matchesAt(std::string_view line, std::size_t at) const {
    for (std::size_t i = 0; i < text_.size(); ++i) {
      if (fold_[byte(line[at + i])] != text_[i]) return false;
    }
    return true;
  }

  std::string_view text_;
  std::array<char, 256> fold_;
  std::array<std::size_t, 256> skip_{};
  std::size_t lastShift_ = 1;
};

}  // namespace

int matchOffset(std::string_view matchText, std::string_view lineText) {
  return LineMatcher(matchText, false).find(lineText);
}

namespace {

using cardfile::cardFile;
using console::screen;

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

using Card = std::span<const std::uint8_t>;

// Compares one line of the card. The stored text ends at the line's NUL,
// or at the card's width: the line is searched over its whole width, and
// the first hit counts when it ends within the stored text (any later one
// would end later). A line the card does not have (a chosen line kept from
// a file with more lines) never matches.
int compareLine(const LineMatcher& matcher, Card card, int line) {
  if (line < 0 || line >= cardFile.outline.lineCount) return NotFound;
  const std::size_t width = static_cast<std::size_t>(cardFile.outline.lineBytes - 1);
  const char* start = reinterpret_cast<const char*>(card.data()) + line * cardFile.outline.lineBytes;
  const int column = matcher.find({start, width});
  if (column == NotFound) return NotFound;
  const void* nul = std::memchr(start, '\0', width);
  const std::size_t stored = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - start) : width;
  return column + matcher.length() <= stored ? column : NotFound;
}

struct Hit {
  int column;
  int line;
};

std::optional<Hit> findInCard(const LineMatcher& matcher, Card card) {
  const SearchSettings& s = searchSettings;
  if (s.scope != SearchScope::WholeText) {
    const int line = s.scope == SearchScope::ChosenLine ? s.chosenLine : 0;
    const int column = compareLine(matcher, card, line);
    if (column == NotFound) return std::nullopt;
    return Hit{column, line};
  }
  for (int line = 0; line < cardFile.outline.lineCount; ++line) {
    const int column = compareLine(matcher, card, line);
    if (column != NotFound) return Hit{column, line};
  }
  return std::nullopt;
}

// Polls no key and reads only the card found: the tags are in memory.
Match walkTaggedCards() {
  for (; atCard(); stepPosition()) {
    if (!cardfile::isTagged(cardfile::cardNumber())) continue;
    cardfile::readCard(0);
    return {0, 0, console::Key::None};
  }
  return {NotFound, 0, console::Key::None};
}

// Reads card after card and polls the keyboard before each, so Esc stops
// the walk at once; other keys pressed meanwhile are dropped. Only a found
// card goes into the card buffer.
Match walkCardText() {
  Match result{NotFound, 0, console::Key::None};
  const LineMatcher matcher(searchSettings.matchText, !searchSettings.caseSensitive);
  cardfile::CardWalk walk(searchSettings.backward ? cardfile::WalkDirection::Backward
                                                  : cardfile::WalkDirection::Forward);
  for (;;) {
    result.lastKey = console::pollKey();
    if (result.lastKey == console::Key::Esc || !atCard()) return result;
    if (const std::optional<Hit> hit = findInCard(matcher, walk.currentCard())) {
      walk.readCurrentCard();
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
  cardform::showCard();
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
