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
#include "console/keyboard.h"
#include "console/keys_row.h"
#include "console/leaving.h"
#include "console/notices.h"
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
  files::enterFileName(files::EntryMode::Prompt, "");
  cardfile::clearTags();
  if (cardfile::cardFile.loaded) showFirstCard("Card:");
}

void toggleScheme() {
  if (screen.monochromeAdapter || !cardform::changedCardSettled()) return;
  appState.greyScheme = !appState.greyScheme;
  if (appState.greyScheme) {
    console::selectGreyScheme();
  } else {
    console::selectColourScheme();
  }
  const std::int32_t number = cardfile::cardNumber();
  files::enterFileName(files::EntryMode::Load, cardfile::cardFile.fileName);
  cardfile::readCardNumber(number);
  cardform::showCard();
  showStatusLine("Card:");
}

void showCurrentAfter(void (*move)()) {
  move();
  cardform::showCard();
}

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
  cardfile::clearTags();
  if (merge::mergeFile()) showStatusLine("Card:");
}

using cardform::ChangedCard;

// The editor's keys whose commands live above the card form. A search
// starts from the current card, which a save may move: the question comes
// before its prompts.
const cardform::EditorCommand editorCommands[] = {
    {Key::F5, ChangedCard::AskFirst,
     [] { search::searchCommand(search::SearchKind::NewSearch, search::SearchPlace::CardEditor); }},
    {Key::CtrlL, ChangedCard::AskFirst,
     [] { search::searchCommand(search::SearchKind::RepeatSearch, search::SearchPlace::CardEditor); }},
};

void editCard() { cardform::editCard(editorCommands); }

void newSearch() { search::searchCommand(search::SearchKind::NewSearch, search::SearchPlace::MainScreen); }

// Every command says what it does to changes left on the form after the
// editor: those that would show another card (or leave) ask first.
struct Command {
  KeyCode key;
  ChangedCard changedCard;
  void (*action)();
};

const Command anyStateCommands[] = {
    {Key::UpperQ, ChangedCard::AskFirst, quit},
    {Key::LowerQ, ChangedCard::AskFirst, quit},
    {Key::F2, ChangedCard::Kept, files::changeDirectory},
    {Key::F3, ChangedCard::AskFirst, loadAnotherFile},
};

const Command loadedFileCommands[] = {
    {Key::UpperE, ChangedCard::Kept, editCard},
    {Key::LowerE, ChangedCard::Kept, editCard},
    {Key::F9, ChangedCard::AskFirst, toggleTag},
    {Key::AltF9, ChangedCard::AskFirst, clearTags},
    {Key::Home, ChangedCard::AskFirst, [] { showCurrentAfter(cardfile::firstCard); }},
    {Key::End, ChangedCard::AskFirst, [] { showCurrentAfter(cardfile::lastCard); }},
    {Key::PgUp, ChangedCard::AskFirst, [] { showCurrentAfter([] { cardfile::readCard(-1); }); }},
    {Key::PgDn, ChangedCard::AskFirst, [] { showCurrentAfter([] { cardfile::readCard(+1); }); }},
    {Key::UpperS, ChangedCard::AskFirst, newSearch},
    {Key::LowerS, ChangedCard::AskFirst, newSearch},
    {Key::F5, ChangedCard::AskFirst, newSearch},
    {Key::CtrlL, ChangedCard::AskFirst,
     [] { search::searchCommand(search::SearchKind::RepeatSearch, search::SearchPlace::MainScreen); }},
    {Key::F1, ChangedCard::Kept, [] { console::showHelp(console::HelpTopic::Main); }},
    {Key::F4, ChangedCard::OwnAnswer, mergeIntoFile},
    {Key::F6, ChangedCard::AskFirst, cardform::goToCard},
    {Key::F7, ChangedCard::Kept, output::outputCommand},
    {Key::F8, ChangedCard::AskFirst, cardform::showCardList},
    {Key::F10, ChangedCard::OwnAnswer, deleteTaggedCards},
    {Key::AltF10, ChangedCard::OwnAnswer, deleteCurrentFile},  // the card goes with the file
    {Key::AltM, ChangedCard::OwnAnswer, toggleScheme},
    {Key::AltX, ChangedCard::Kept, commandShell},
    {Key::CtrlPrtSc, ChangedCard::Kept, printScreen},
};

template <std::size_t N>
void dispatch(const Command (&table)[N], KeyCode key) {
  for (const Command& command : table) {
    if (command.key != key) continue;
    if (command.changedCard == ChangedCard::AskFirst && !cardform::changedCardSettled()) return;
    command.action();
    return;
  }
}

void writeMainKeysOrNoFileLine() {
  if (cardfile::cardFile.loaded) {
    console::writeKeysLine(" F1=help E=edit S=search PgDn=next card PgUp=previous card Q=quit ");
  } else {
    console::putText(console::MessageColumn, screen.statusRow, screen.scheme.statusFg, screen.scheme.statusBg,
                     "No file present.  -  A file must be loaded or created to continue.");
    console::writeKeysLine(" F2=change default directory    F3=load or create a file   Q=quit ");
  }
}

// The wheel pages the cards as PgUp and PgDn do; other mouse actions on
// the form do nothing (a click on the key-help line comes as its key).
KeyCode keyOf(const console::Input& input) {
  if (input.key != Key::Mouse) return input.key;
  switch (input.mouse.action) {
    case platform::MouseAction::WheelUp: return Key::PgUp;
    case platform::MouseAction::WheelDown: return Key::PgDn;
    default: return Key::None;
  }
}

}  // namespace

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
  const console::Input input = console::waitInput();
  // A request to leave (from a window too small for the screen) is Q.
  const KeyCode key = console::takeLeaveRequest() ? Key::UpperQ : keyOf(input);
  if (key == Key::None) return;
  console::removeSearchHighlight();
  console::clearDoneNotice();
  dispatch(anyStateCommands, key);
  if (cardfile::cardFile.loaded) dispatch(loadedFileCommands, key);
}

}  // namespace app
