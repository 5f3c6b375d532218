/*
 * Runs the main screen one input at a time. mainLoopTurn refreshes the message rows, waits, turns
 * the input into a key and offers it to two command tables, one valid in every state and one for a
 * loaded card file. A table entry joins keys, help text, the treatment of unsaved changes and the
 * action, and dispatch settles those changes first where the entry says so. The key descriptions
 * handed out at the end come from the same tables, so a command and its help are changed in one
 * place.
 */
#include "app/main_screen.h"

#include <cstdint>
#include <string_view>

#include "app/command_shell.h"
#include "app/file_commands.h"
#include "app/program.h"
#include "app/screen_print.h"
#include "app/status_line.h"
#include "cardfile/current_file.h"
#include "cardfile/read_only.h"
#include "cardfile/tags.h"
#include "cardform/card_list.h"
#include "cardform/card_view.h"
#include "cardform/editor.h"
#include "cardform/go_to_card.h"
#include "cardform/saving.h"
#include "console/help.h"
#include "console/highlight.h"
#include "console/key_table.h"
#include "console/keyboard.h"
#include "console/keys_row.h"
#include "console/notices.h"
#include "console/program_exit.h"
#include "console/screen.h"
#include "files/file_entry.h"
#include "files/picker.h"
#include "merge/merge.h"
#include "output/output.h"
#include "search/search.h"

namespace app {

namespace {

namespace Key = console::Key;
using console::KeyCode;
using console::screen;

void quit() { console::leaveProgram(); }

// F3: load or create a file by name.
void loadAnotherFile() {
  // The name entry may end without a file, so the tags are cleared either way and a card is shown
  // only if one is loaded.
  files::enterFileName(files::EntryMode::Prompt, "");
  cardfile::clearTags();
  if (cardfile::cardFile.loaded) showFirstCard("Card:");
}

void toggleScheme() {
  // The question comes before the flag is turned over, so a user who stays on the card keeps the
  // scheme too.
  if (screen.monochromeAdapter || !cardform::changedCardSettled()) return;
  appState.greyScheme = !appState.greyScheme;
  if (appState.greyScheme) {
    console::selectGreyScheme();
  } else {
    console::selectColourScheme();
  }
  // The file is loaded again by name below, so the card number is noted first and used afterwards
  // to return to the same card.
  const std::int32_t number = cardfile::cardNumber();
  files::enterFileName(files::EntryMode::Load, cardfile::cardFile.fileName);
  cardfile::readCardNumber(number);
  cardform::showCard();
  showStatusLine("Card:");
}

// Takes a plain function pointer, so a lambda passed here must not capture anything.
void showCurrentAfter(void (*move)()) {
  move();
  cardform::showCard();
}

// readCard takes a step from the current card: -1 for PgUp, +1 for PgDn, and 0 to read the same
// card again. The form then shows the card as read, which is why the table entry asks about
// changes first.
void toggleTag() {
  cardfile::toggleTag();
  showCurrentAfter([] { cardfile::readCard(0); });
}

void clearTags() {
  cardfile::clearTags();
  showCurrentAfter([] { cardfile::readCard(0); });
}

// A read-only file is refused before anything is asked.
void mergeIntoFile() {
  if (cardfile::refusedAsReadOnly() || !cardform::changedCardSettled()) return;
  // Tags mark cards by number, and merged cards can shift the numbers. The tags go before
  // mergeFile runs, whatever it returns.
  cardfile::clearTags();
  if (merge::mergeFile()) showStatusLine("Card:");
}

using cardform::ChangedCard;

// The editor's keys whose commands live above the card form. A search
// starts from the current card, which a save may move: the question comes
// before its prompts.
const cardform::EditorCommand editorCommands[] = {
    {{{Key::F5}, "Search", {"F5", "Search for a string or a tag."}},
     ChangedCard::AskFirst,
     [] { search::searchCommand(search::SearchKind::NewSearch, search::SearchPlace::CardEditor); }},
    {{{Key::CtrlL}, "Repeat search", {"Ctrl-L", "Repeat search for last find."}},
     ChangedCard::AskFirst,
     [] { search::searchCommand(search::SearchKind::RepeatSearch, search::SearchPlace::CardEditor); }},
};

// Hands the editor the search commands from the table above, so that they work there with the
// editor as their place.
void editCard() { cardform::editCard(editorCommands); }

void newSearch() { search::searchCommand(search::SearchKind::NewSearch, search::SearchPlace::MainScreen); }

// Every command says what it does to changes left on the form after the
// editor: those that would show another card (or leave) ask first.
struct Command {
  console::KeyDescription about;
  // dispatch acts on AskFirst alone. Kept and OwnAnswer both lead straight to the action, so an
  // action marked OwnAnswer must deal with the changes itself, as mergeIntoFile does.
  ChangedCard changedCard;
  void (*action)();
};

// A key must not stand in both tables: mainLoopTurn offers it to one after the other, and with a
// file loaded both commands would run.
const Command anyStateCommands[] = {
    {{{Key::UpperQ, Key::LowerQ}, "quit", {"Q", "Quit EDK."}}, ChangedCard::AskFirst, quit},
    {{{Key::F2}, "change default directory", {"F2", "Change default directory path."}},
     ChangedCard::Kept,
     files::changeDirectory},
    {{{Key::F3}, "load or create a file", {"F3", "Load or create a new card file."}},
     ChangedCard::AskFirst,
     loadAnotherFile},
};

// Letter commands list both cases, because upper and lower case have different key codes.
const Command loadedFileCommands[] = {
    {{{Key::UpperE, Key::LowerE}, "edit", {"Edit", "Change, add, or delete a card."}}, ChangedCard::Kept, editCard},
    {{{Key::F9}, "tag", {"F9", "Tag/Untag a card."}}, ChangedCard::AskFirst, toggleTag},
    {{{Key::AltF9}, "clear tags", {"Alt-F9", "Clear all tags."}}, ChangedCard::AskFirst, clearTags},
    {{{Key::Home}, "first card", {"Home", "Go to the first file card."}},
     ChangedCard::AskFirst,
     [] { showCurrentAfter(cardfile::firstCard); }},
    {{{Key::End}, "last card", {"End", "Go to the last file card."}},
     ChangedCard::AskFirst,
     [] { showCurrentAfter(cardfile::lastCard); }},
    {{{Key::PgUp}, "previous card", {"PgUp", "Read the previous file card."}},
     ChangedCard::AskFirst,
     [] { showCurrentAfter([] { cardfile::readCard(-1); }); }},
    {{{Key::PgDn}, "next card", {"PgDn", "Read the next file card."}},
     ChangedCard::AskFirst,
     [] { showCurrentAfter([] { cardfile::readCard(+1); }); }},
    {{{Key::UpperS, Key::LowerS, Key::F5}, "search", {"Search", "Look for the first occurrence"}},
     ChangedCard::AskFirst,
     newSearch},
    {{{Key::CtrlL}, "repeat search", {"Ctrl-L", "Repeat search for last find."}},
     ChangedCard::AskFirst,
     [] { search::searchCommand(search::SearchKind::RepeatSearch, search::SearchPlace::MainScreen); }},
    {{{Key::F1}, "help"}, ChangedCard::Kept, [] { console::showHelp(console::HelpTopic::Main); }},
    {{{Key::F4}, "merge", {"F4", "Merge a file into the current file."}}, ChangedCard::OwnAnswer, mergeIntoFile},
    {{{Key::F6}, "go to card", {"F6", "Go to a specified card number."}}, ChangedCard::AskFirst, cardform::goToCard},
    {{{Key::F7}, "output", {"F7", "Output to a file or a printer."}}, ChangedCard::Kept, output::outputCommand},
    {{{Key::F8}, "list", {"F8", "List the cards; type to find one."}}, ChangedCard::AskFirst, cardform::showCardList},
    {{{Key::F10}, "delete tagged cards", {"F10", "Delete all tagged cards."}},
     ChangedCard::OwnAnswer,
     deleteTaggedCards},
    // The card goes with the file.
    {{{Key::AltF10}, "delete file", {"Alt-F10", "Delete the current file."}},
     ChangedCard::OwnAnswer,
     deleteCurrentFile},
    {{{Key::AltM}, "monochrome", {"Alt-M", "Monochrome screen toggle."}}, ChangedCard::OwnAnswer, toggleScheme},
    {{{Key::AltX}, "shell", {"Alt-X", "Go to DOS."}}, ChangedCard::Kept, commandShell},
    {{{Key::CtrlPrtSc}, "print screen", {"Ctrl-PrtSc", "Output screen to printer."}}, ChangedCard::Kept, printScreen},
};

// The key is looked up before the question is asked, so a key without a command raises no
// question. If the user does not settle the changes, the action is dropped.
void dispatch(std::span<const Command> table, KeyCode key) {
  const Command* command = console::entryForKey(table, key);
  if (command == nullptr) return;
  if (command->changedCard == ChangedCard::AskFirst && !cardform::changedCardSettled()) return;
  command->action();
}

// Written anew each turn, so the line follows a file that was loaded or deleted in the turn
// before.
void writeMainKeysOrNoFileLine() {
  if (cardfile::cardFile.loaded) {
    console::writeKeysLine(" F1=help E=edit S=search PgDn=next card PgUp=previous card Q=quit ");
  } else {
    console::putText(console::MessageColumn, screen.statusRow, console::Colour::Status,
                     "No file present.  -  A file must be loaded or created to continue.");
    console::writeKeysLine(" F2=change default directory    F3=load or create a file   Q=quit ");
  }
}

// The wheel pages the cards as PgUp and PgDn do; other mouse actions on
// the form do nothing (a click on the key-help line comes as its key).
KeyCode keyOf(const console::Input& input) {
  if (input.key != Key::Mouse) return input.key;
  // A wheel turn becomes a key and so goes through dispatch, with the same question about unsaved
  // changes as PgUp and PgDn.
  switch (input.mouse.action) {
    case platform::MouseAction::WheelUp: return Key::PgUp;
    case platform::MouseAction::WheelDown: return Key::PgDn;
    default: return Key::None;
  }
}

}  // namespace

// Expects a loaded file, as loadAnotherFile makes sure before calling it.
void showFirstCard(const char* cardLabel) {
  cardfile::readCard(0);
  cardform::showCard();
  showStatusLine(cardLabel);
}

void mainLoopTurn() {
  console::hideCursor();
  console::blankMessageRow(screen.promptRow);
  console::blankMessageRow(screen.messageRow);
  writeMainKeysOrNoFileLine();
  cardform::showChangedMark();
  console::showDoneNotice();
  // The wait comes before the check for a leave request, which then takes precedence over the
  // input's own key. Passed on as Q, it meets the same question about changes as a typed Q.
  const console::Input input = console::waitInput();
  // A request to leave (from a window too small for the screen) is Q.
  const KeyCode key = console::takeLeaveRequest() ? Key::UpperQ : keyOf(input);
  // Input without a key, such as a click on the form, ends the turn before the highlight and the
  // notice are cleared.
  if (key == Key::None) return;
  console::removeSearchHighlight();
  console::clearDoneNotice();
  dispatch(anyStateCommands, key);
  // Looked up after the first table has run, since F3 may just have loaded a file. F3 has no entry
  // in the second table, so nothing more happens in that turn.
  if (cardfile::cardFile.loaded) dispatch(loadedFileCommands, key);
}

// Keeps the order of the tables, the commands for every state first; moving an entry moves its
// description too.
std::vector<console::KeyDescription> mainScreenKeys() {
  std::vector<console::KeyDescription> keys = console::descriptionsOf<Command>(anyStateCommands);
  for (const console::KeyDescription& key : console::descriptionsOf<Command>(loadedFileCommands)) keys.push_back(key);
  return keys;
}

std::vector<console::KeyDescription> editorCommandKeys() {
  return console::descriptionsOf<cardform::EditorCommand>(editorCommands);
}

}  // namespace app
