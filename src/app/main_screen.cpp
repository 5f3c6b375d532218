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

constexpr std::string_view SaveQuestion = "The card has changed. Save it (Y/N)?";

// Changes left on the form after the editor are never lost without a
// word: the user saves them (as F2 in the editor), drops them, or goes
// back (false).
bool settleUnsavedChanges() {
  if (!cardfile::cardFile.cardChanged) return true;
  console::writeMessage(screen.promptRow, screen.scheme.textFg, screen.scheme.textBg, SaveQuestion);
  console::writeKeysLine(console::EscQuitKeys);
  switch (console::waitForYesNo()) {
    case console::Answer::Yes:
      if (cardform::saveCard() == cardform::ReadOnlyFile) return false;
      console::blankMessageRow(screen.promptRow);
      return true;
    case console::Answer::No:
      cardform::dropCardChanges();
      return true;
    case console::Answer::Cancel:
      break;
  }
  return false;
}

void quit() {
  if (settleUnsavedChanges()) console::leaveProgram();
}

// F3: load or create a file by name.
void loadAnotherFile() {
  if (!settleUnsavedChanges()) return;
  files::enterFileName(files::EntryMode::Prompt, "");
  cardfile::clearTags();
  if (cardfile::cardFile.loaded) showFirstCard("Card:");
}

void toggleScheme() {
  if (screen.monochromeAdapter) return;
  appState.greyScheme = !appState.greyScheme;
  if (appState.greyScheme) {
    console::selectGreyScheme();
  } else {
    console::selectColourScheme();
  }
  const std::int32_t offset = cardfile::cardFile.currentOffset;
  files::enterFileName(files::EntryMode::Load, cardfile::cardFile.fileName);
  cardfile::cardFile.currentOffset = offset;
  showFirstCard("Card:");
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

void mergeIntoFile() {
  if (cardfile::refusedAsReadOnly()) return;
  cardfile::clearTags();
  if (merge::mergeFile()) showStatusLine("Card:");
}

// The editor's keys whose commands live above the card form.
const cardform::EditorCommand editorCommands[] = {
    {Key::F5, [] { search::searchCommand(search::SearchKind::NewSearch, search::SearchPlace::CardEditor); }},
    {Key::CtrlL, [] { search::searchCommand(search::SearchKind::RepeatSearch, search::SearchPlace::CardEditor); }},
};

void editCard() { cardform::editCard(editorCommands); }

void newSearch() { search::searchCommand(search::SearchKind::NewSearch, search::SearchPlace::MainScreen); }

struct Command {
  KeyCode key;
  void (*action)();
};

const Command anyStateCommands[] = {
    {Key::UpperQ, quit},
    {Key::LowerQ, quit},
    {Key::F2, files::changeDirectory},
    {Key::F3, loadAnotherFile},
};

const Command loadedFileCommands[] = {
    {Key::UpperE, editCard},
    {Key::LowerE, editCard},
    {Key::F9, toggleTag},
    {Key::AltF9, clearTags},
    {Key::Home, [] { showCurrentAfter(cardfile::firstCard); }},
    {Key::End, [] { showCurrentAfter(cardfile::lastCard); }},
    {Key::PgUp, [] { showCurrentAfter([] { cardfile::readCard(-1); }); }},
    {Key::PgDn, [] { showCurrentAfter([] { cardfile::readCard(+1); }); }},
    {Key::UpperS, newSearch},
    {Key::LowerS, newSearch},
    {Key::F5, newSearch},
    {Key::CtrlL, [] { search::searchCommand(search::SearchKind::RepeatSearch, search::SearchPlace::MainScreen); }},
    {Key::F1, [] { console::showHelp(console::HelpTopic::Main); }},
    {Key::F4, mergeIntoFile},
    {Key::F6, cardform::goToCard},
    {Key::F7, output::outputCommand},
    {Key::F8, cardform::showCardList},
    {Key::F10, deleteTaggedCards},
    {Key::AltF10, deleteCurrentFile},
    {Key::AltM, toggleScheme},
    {Key::AltX, commandShell},
    {Key::CtrlPrtSc, printScreen},
};

template <std::size_t N>
void dispatch(const Command (&table)[N], KeyCode key) {
  for (const Command& command : table) {
    if (command.key == key) {
      command.action();
      return;
    }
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
  const KeyCode key = console::waitKey();
  console::removeSearchHighlight();
  dispatch(anyStateCommands, key);
  if (cardfile::cardFile.loaded) dispatch(loadedFileCommands, key);
}

}  // namespace app
