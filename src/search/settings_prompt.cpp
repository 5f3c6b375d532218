// The questions of a search: the Find prompt, the Options prompt and the
// line chooser of option L.
#include <string>
#include <string_view>

#include "cardfile/current_file.h"
#include "console/help.h"
#include "console/keys_row.h"
#include "console/prompt.h"
#include "console/screen.h"
#include "console/screen_area.h"
#include "platform/dos/names.h"
#include "search/search.h"

namespace search {

namespace {

using console::Key::Esc;
using console::screen;

constexpr std::string_view FindPrompt =
    "Find:                                                             ";
constexpr int FindColumn = 16;
constexpr int FindLastColumn = 75;

constexpr std::string_view OptionsPrompt = "Options:     ";
constexpr int OptionsColumn = 19;
constexpr int OptionsLastColumn = 22;

constexpr std::string_view ChooserPrompt =
    "Select search line with \x18 and \x19 keys and then press Enter.        ";

void writeText(int column, int row, std::string_view text) {
  console::putText(column, row, console::Colour::Text, text);
}

// The compared form of the search text; a new text always starts on line 0.
void rebuildMatchText() {
  SearchSettings& s = searchSettings;
  s.matchText = s.findText;
  // Only the compared copy is folded; findText keeps the letters as typed, for the next Find
  // prompt to show.
  if (!s.caseSensitive) platform::dos::upperCaseLetters(s.matchText);
  s.chosenLine = 0;
}

// The search text is what stands left of the cursor when the input ends,
// blanks included; text right of the cursor does not count.
PromptResult askFindText(console::HelpTopic helpTopic) {
  SearchSettings& s = searchSettings;
  console::writeMessage(screen.promptRow, console::Colour::Text, FindPrompt);
  writeText(FindColumn, screen.promptRow, s.findText);
  console::writeKeysLine(console::HelpEscQuitKeys);
  const console::PromptField field{screen.promptRow, FindColumn, FindLastColumn};
  if (console::promptInField(field, helpTopic, static_cast<int>(s.findText.size())) == Esc) {
    return PromptResult::Cancelled;
  }
  // The text is read back from the screen cells, ending one cell before the cursor: a cursor left
  // on column 20 gives columns 16 to 19, four characters.
  s.findText = console::ScreenArea::ofRow(screen.promptRow, FindColumn, console::prompt.endCursor.column - 1).text();
  // A width of 0 makes startWalk give up before any card is looked at, unless option "*" is on,
  // which sets the width to 1.
  s.matchWidth = static_cast<int>(s.findText.size());
  return PromptResult::Confirmed;
}

// Options are not carried over one by one: the field is applied afresh each time, so a letter
// erased from it is switched off. The chosen line and the chooser's row are not options and are
// left alone here.
void resetOptions() {
  SearchSettings& s = searchSettings;
  s.backward = false;
  s.caseSensitive = false;
  s.allCards = false;
  s.scope = SearchScope::FirstLine;
  s.taggedOnly = false;
  s.tagMatches = false;
}

// Blanks and unknown characters are ignored. T and L set the same field, so the later one wins:
// "TL" searches the chosen line, "LT" the whole text.
void applyOption(char option) {
  SearchSettings& s = searchSettings;
  switch (option) {
    case 'b':
    case 'B':
      s.backward = true;
      break;
    case 'c':
    case 'C':
      s.caseSensitive = true;
      break;
    case 'a':
    case 'A':
      s.allCards = true;
      break;
    case 't':
    case 'T':
      s.scope = SearchScope::WholeText;
      break;
    case 'l':
    case 'L':
      s.scope = SearchScope::ChosenLine;
      break;
    case '*':
      s.taggedOnly = true;
      break;
    case '+':
      s.tagMatches = true;
      break;
    default:
      break;
  }
}

// Esc keeps the earlier options, but the compared text follows the new
// search text all the same.
PromptResult askOptions(console::HelpTopic helpTopic) {
  SearchSettings& s = searchSettings;
  writeText(console::MessageColumn, screen.messageRow, OptionsPrompt);
  writeText(OptionsColumn, screen.messageRow, s.optionText);
  const console::PromptField field{screen.messageRow, OptionsColumn, OptionsLastColumn};
  const bool cancelled = console::promptInField(field, helpTopic) == Esc;
  if (!cancelled) {
    // Unlike the Find text, all four cells are read wherever the cursor stands, so an option right
    // of it still counts.
    s.optionText = console::ScreenArea::ofRow(screen.messageRow, OptionsColumn, OptionsLastColumn).text();
    resetOptions();
    for (const char option : s.optionText) applyOption(option);
    // Tagging needs a text search, so "+" overrides "*". Done after the loop, this holds for "*+"
    // and "+*" alike.
    if (s.tagMatches) s.taggedOnly = false;
  }
  // Has to follow the options, since it reads caseSensitive: "Abc" stays as it is with option C
  // and becomes "ABC" without it.
  rebuildMatchText();
  return cancelled ? PromptResult::Cancelled : PromptResult::Confirmed;
}

// Changes only the attributes, so the card's text stays readable under the bar. Both edge columns
// belong to it, hence the + 1: columns 5 to 74 make 70 cells.
void paintChooserBar(std::uint8_t attribute) {
  const cardfile::CardOutline& o = cardfile::cardFile.outline;
  console::paintAttributes(o.leftColumn, searchSettings.chooserRow, o.rightColumn - o.leftColumn + 1, attribute);
}

// The bar starts on the card's first row in every file loaded.
void followLoadedFile() {
  SearchSettings& s = searchSettings;
  // The same load keeps the row where the user left it. After another load the old row may not
  // belong to the new card's layout, so it is set anew.
  if (s.chooserLoad == cardfile::cardFile.loadCount) return;
  s.chooserRow = cardfile::cardFile.outline.firstRow;
  s.chooserLoad = cardfile::cardFile.loadCount;
}

// The bar stays where it was left for the next search.
PromptResult chooseLine() {
  SearchSettings& s = searchSettings;
  followLoadedFile();
  const std::uint8_t barAttribute = console::attribute(console::Colour::Found);
  const std::uint8_t textAttribute = console::attribute(console::Colour::Text);
  // The bar marks the place instead of the cursor; searchCommand puts the cursor back when the
  // search ends.
  console::hideCursor();
  console::writeMessage(screen.promptRow, console::Colour::Text, ChooserPrompt);
  console::blankMessageRow(screen.messageRow);
  for (;;) {
    // Painted on every pass, so the bar is renewed after a move, after help and after a key that
    // does nothing.
    paintChooserBar(barAttribute);
    const console::KeyCode key = console::waitKey();
    switch (key) {
      case console::Key::Esc:
      case console::Key::Enter:
        paintChooserBar(textAttribute);
        // Screen rows and line numbers differ, because divider rows take up rows but are not card
        // lines. The line is stored on Esc too; only the result tells the two keys apart.
        s.chosenLine = cardfile::cardFile.outline.lineIndexOfRow(s.chooserRow);
        return key == Esc ? PromptResult::Cancelled : PromptResult::Confirmed;
      case console::Key::F1:
        console::showHelp(console::HelpTopic::EditorSearch);
        break;
      case console::Key::Up:
      case console::Key::Down:
        // The old row has to get its normal colour back before chooserRow changes, because
        // paintChooserBar takes the row from there; otherwise a second bar would stay behind.
        paintChooserBar(textAttribute);
        s.chooserRow = cardfile::cardFile.outline.neighbourTextRow(s.chooserRow, key == console::Key::Up ? -1 : +1);
        break;
      default:
        break;
    }
  }
}

}  // namespace

// Each question runs only when the one before it was confirmed, and what earlier ones stored is
// not undone by a later Esc.
PromptResult promptSearchSettings(console::HelpTopic helpTopic) {
  if (askFindText(helpTopic) == PromptResult::Cancelled) return PromptResult::Cancelled;
  if (askOptions(helpTopic) == PromptResult::Cancelled) return PromptResult::Cancelled;
  const SearchSettings& s = searchSettings;
  // A search by tag alone compares no text, so with "*" no line is asked for and chosenLine stays
  // at the 0 that rebuildMatchText set.
  if (s.scope == SearchScope::ChosenLine && !s.taggedOnly) return chooseLine();
  return PromptResult::Confirmed;
}

}  // namespace search
