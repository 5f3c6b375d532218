#include "search/search.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cardfile/card_walk.h"
#include "cardfile/current_file.h"
#include "cardfile/tags.h"
#include "cardform/card_view.h"
#include "console/highlight.h"
#include "console/keys_row.h"
#include "console/notices.h"
#include "console/screen.h"
#include "console/screen_area.h"
#include "platform/module_state.h"
#include "search/text_matcher.h"

namespace search {

SearchSettings searchSettings;
const platform::StartState<SearchSettings> searchSettingsStart(searchSettings);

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

using Card = std::span<const std::uint8_t>;

struct Hit {
  int column;
  int line;
};

// The first hit in the lines from `firstLine` up to `endLine`, whose bytes
// are searched as one: a hit counts when it ends within its line's stored
// text. The first hit in a line that does not is the line's last chance
// (any later one would end later), so the search goes on at the next line.
// A line the card does not have (a chosen line kept from a file with more
// lines) never matches.
std::optional<Hit> findInLines(const TextMatcher& matcher, Card card, int firstLine, int endLine) {
  const int lineBytes = cardFile.outline.lineBytes;
  if (firstLine < 0 || endLine > cardFile.outline.lineCount || firstLine >= endLine) return std::nullopt;
  const Card lines = card.subspan(0, static_cast<std::size_t>(endLine) * lineBytes);
  std::size_t from = static_cast<std::size_t>(firstLine) * lineBytes;
  for (;;) {
    const std::size_t at = matcher.find(lines, from);
    if (at == TextMatcher::NotFound) return std::nullopt;
    const int line = static_cast<int>(at / lineBytes);
    const std::size_t column = at % lineBytes;
    if (column + matcher.length() <= cardfile::storedLine(card, line, lineBytes).size()) return Hit{static_cast<int>(column), line};
    from = static_cast<std::size_t>(line + 1) * lineBytes;
  }
}

std::optional<Hit> findInCard(const TextMatcher& matcher, Card card) {
  const SearchSettings& s = searchSettings;
  if (s.scope == SearchScope::WholeText) return findInLines(matcher, card, 0, cardFile.outline.lineCount);
  const int line = s.scope == SearchScope::ChosenLine ? s.chosenLine : 0;
  return findInLines(matcher, card, line, line + 1);
}

// Polls no key and reads no card: the tags are in memory.
Match walkTaggedCards(cardfile::CardWalk& walk) {
  for (; walk.atCard(); walk.step()) {
    if (cardfile::isTagged(walk.cardNumber())) return {0, 0, console::Key::None};
  }
  return {NotFound, 0, console::Key::None};
}

// Reads card after card and polls the keyboard before each, so Esc stops
// the walk at once; other keys pressed meanwhile are dropped. At each card
// with a hit, `atHit(hit)` tells whether the walk ends there. A walk that
// goes on after a hit polls once more before it sees the end of the file,
// as a walk started anew at the next card does. Gives the last key polled.
template <typename AtHit>
console::KeyCode walkCardText(cardfile::CardWalk& walk, AtHit atHit) {
  const TextMatcher matcher(searchSettings.matchText,
                            searchSettings.caseSensitive ? CaseRule::Heeded : CaseRule::Folded);
  for (;;) {
    const console::KeyCode key = console::pollKey();
    if (key == console::Key::Esc || !walk.atCard()) return key;
    const std::optional<Hit> hit = findInCard(matcher, walk.card());
    if (hit && atHit(*hit)) return key;
    walk.step();
    if (!hit && !walk.atCard()) return key;
  }
}

Match walkToFirstHit(cardfile::CardWalk& walk) {
  Match result{NotFound, 0, console::Key::None};
  result.lastKey = walkCardText(walk, [&](const Hit& hit) {
    result.column = hit.column;
    result.line = hit.line;
    return true;
  });
  return result;
}

// What every walk does first; false when there is nothing to look for.
bool startWalk(cardfile::CardWalk& walk, bool stepFirst) {
  SearchSettings& s = searchSettings;
  if (stepFirst) walk.step();
  console::writeKeysLine(console::EscQuitKeys);
  if (s.taggedOnly) s.matchWidth = 1;
  if (s.matchWidth == 0) return false;
  console::hideCursor();
  if (s.allCards && !stepFirst) walk.toDirectionStart();
  return true;
}

}  // namespace

bool cardHoldsText(const TextMatcher& matcher, std::span<const std::uint8_t> card) {
  return findInLines(matcher, card, 0, cardFile.outline.lineCount).has_value();
}

cardfile::CardWalk searchWalk() {
  return cardfile::CardWalk(searchSettings.backward ? cardfile::WalkDirection::Backward
                                                    : cardfile::WalkDirection::Forward);
}

Match findMatch(cardfile::CardWalk& walk, bool stepFirst) {
  if (!startWalk(walk, stepFirst)) return {NotFound, 0, console::Key::None};
  return searchSettings.taggedOnly ? walkTaggedCards(walk) : walkToFirstHit(walk);
}

namespace {

// What every search puts back: the cursor and the keys line.
struct CommandStart {
  console::CursorPosition cursor;
  std::string keysText;
};

std::string keysLineText() {
  constexpr int last = console::MessageColumn + console::MessageWidth - 1;
  return console::ScreenArea::ofRow(screen.keysRow, console::MessageColumn, last).text();
}

CommandStart rememberStart() {
  return {console::getCursor(), keysLineText()};
}

void showProgress(std::string_view message) {
  console::writeMessage(screen.promptRow, console::Colour::Text, message);
}

void reportNothingFound() {
  console::blankMessageRow(screen.messageRow);
  console::showNotice(screen.promptRow, console::Colour::Text,
                      searchSettings.taggedOnly ? NoTaggedCardsNotice : StringNotFoundNotice);
}

// Neither Esc nor an empty search text gets a notice.
void reportIfNothingFound(console::KeyCode lastKey) {
  if (lastKey != console::Key::Esc && searchSettings.matchWidth != 0) reportNothingFound();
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
                               console::attribute(console::Colour::Found));
}

// From the main screen a remembered "+" shows the card of a repeat search
// without its hit; tagged cards never get one.
bool highlightsHit(SearchPlace place) {
  const SearchSettings& s = searchSettings;
  return !s.taggedOnly && !(s.tagMatches && place == SearchPlace::MainScreen);
}

// A card found becomes the current card; a search that finds none leaves
// the current card as it was, its unsaved edits on the form included.
void searchOnce(bool stepFirst, SearchPlace place) {
  showProgress(SearchingMessage);
  cardfile::CardWalk walk = searchWalk();
  const Match match = findMatch(walk, stepFirst);
  if (match.column == NotFound) {
    reportIfNothingFound(match.lastKey);
    return;
  }
  walk.makeCurrent();
  cardform::showCard();
  if (highlightsHit(place)) highlightMatch(match);
}

struct TagWalk {
  std::int32_t tagged = 0;
  console::KeyCode lastKey = console::Key::None;
};

// One walk from the start point on tags every card with a hit; the tags
// are in memory, so no card is read into the card buffer.
TagWalk tagEveryHit() {
  TagWalk result;
  cardfile::CardWalk walk = searchWalk();
  if (!startWalk(walk, false)) return result;
  result.lastKey = walkCardText(walk, [&](const Hit&) {
    cardfile::setTag(walk.cardNumber(), true);
    ++result.tagged;
    return false;
  });
  return result;
}

// The current card is shown again, with its tag.
void searchAndTag() {
  showProgress(TaggingMessage);
  const TagWalk walk = tagEveryHit();
  if (walk.tagged == 0) {
    reportIfNothingFound(walk.lastKey);
    return;
  }
  showCurrentCard();
}

console::HelpTopic helpTopicAt(SearchPlace place) {
  return place == SearchPlace::MainScreen ? console::HelpTopic::MainSearch : console::HelpTopic::EditorSearch;
}

void putBack(const CommandStart& start) {
  console::setCursor(start.cursor.column, start.cursor.row);
  console::writeKeysLine(start.keysText);
}

}  // namespace

void searchCommand(SearchKind kind, SearchPlace place) {
  const CommandStart start = rememberStart();
  if (kind == SearchKind::RepeatSearch) {
    searchOnce(true, place);
  } else {
    const PromptResult answer = promptSearchSettings(helpTopicAt(place));
    console::blankMessageRow(screen.messageRow);
    if (answer == PromptResult::Confirmed) {
      const bool tagging = searchSettings.tagMatches && place == SearchPlace::MainScreen;
      if (tagging) {
        searchAndTag();
      } else {
        searchOnce(false, place);
      }
    }
  }
  putBack(start);
}

}  // namespace search
