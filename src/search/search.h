// Finding cards by a character string or by their tag, and tagging every
// card that holds the string.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "cardfile/card_walk.h"
#include "console/help_topic.h"
#include "console/keyboard.h"

namespace search {

enum class SearchKind { NewSearch, RepeatSearch };
// Where the search command runs from: only the main screen offers "+".
enum class SearchPlace { MainScreen, CardEditor };
enum class SearchScope { FirstLine, WholeText, ChosenLine };
enum class PromptResult { Confirmed, Cancelled };

// What was entered last; it lives for the whole run, for repeat searches
// and for the output's card selection.
struct SearchSettings {
  std::string findText;
  std::string optionText;
  std::string matchText;
  bool backward = false;
  bool caseSensitive = false;
  bool allCards = false;
  SearchScope scope = SearchScope::FirstLine;
  bool taggedOnly = false;
  bool tagMatches = false;
  int chosenLine = 0;
  int chooserRow = 3;              // back on the card's first row for every file loaded
  std::uint32_t chooserLoad = 0;   // the load the chooser row belongs to
  int matchWidth = 0;
};

extern SearchSettings searchSettings;

// The notice of a search, or of an output selection, that found nothing.
constexpr std::string_view StringNotFoundNotice =
    "   String not found!                            Press any key.    ";

// S or F5 (NewSearch) and Ctrl-L (RepeatSearch), with the help pages of
// the place. A found card becomes current and is shown with its hit
// highlighted (console::searchHighlight); option "+" tags every match, from
// the main screen only. The cursor and the keys line are put back; when no
// card is found the current card is as before, unsaved edits on the form
// included. The caller redraws its prompt rows.
void searchCommand(SearchKind kind, SearchPlace place);

// The Find and Options prompts and, for option L, the line chooser; they
// update searchSettings. Esc at the Find prompt changes nothing; at the
// Options prompt it keeps the earlier options but takes the new text; in
// the chooser it keeps everything entered so far. F1 at the prompts shows
// `helpTopic`.
PromptResult promptSearchSettings(console::HelpTopic helpTopic);

struct Match {
  int column;  // offset of the match in its line; -1 when nothing was found or Esc stopped the walk
  int line;    // index of the matching line
  console::KeyCode lastKey;
};
// A walk in the direction of the search settings, from the current card.
cardfile::CardWalk searchWalk();
// Walks the cards with the current settings from the walk's card (or, with
// stepFirst, from the next one in the search direction; with option A and
// no stepFirst, from the first or last card), never past either end. The
// walk stops on the card found; the current card stays as it was.
Match findMatch(cardfile::CardWalk& walk, bool stepFirst);

class TextMatcher;
// True when a line of `card`, a record of the loaded card file, holds the
// matcher's text as the search over the whole card (option T) finds it.
bool cardHoldsText(const TextMatcher& matcher, std::span<const std::uint8_t> card);

}  // namespace search
