/*
 * Starts the program, turns each key into a command and shuts everything down again. runProgram
 * settles the name and drive C:, initialises the drives, and startUp draws the title and the form
 * and opens or asks for a file. After that each mainLoopTurn waits for one key and offers it first
 * to the commands that work without a file, then to those that need one. The commands share the
 * current file in cardfile::cardFile, the colours and rows in console::screen and the state in
 * app. The loop has no exit of its own: leaveProgram ends it from inside a command.
 */
#include "shell/app.h"

#include <array>
#include <cstring>
#include <string>

#include "cardfile/bulk.h"
#include "cardfile/current_file.h"
#include "cardfile/tags.h"
#include "cardform/editor.h"
#include "cardform/form.h"
#include "console/help.h"
#include "console/keyboard.h"
#include "console/notices.h"
#include "console/screen.h"
#include "files/file_entry.h"
#include "files/picker.h"
#include "merge/merge.h"
#include "output/output.h"
#include "platform/dos.h"
#include "platform/host.h"
#include "platform/video.h"
#include "search/search.h"
#include "shell/dos_shell.h"

namespace shell {

AppState app;

using console::Key::Esc;
using console::KeyCode;
using console::screen;
namespace dos = platform::dos;

namespace {

// Only the first two characters count, so "/mono" is the grey switch as much as "/M" is.
bool isGreySwitch(const std::string& argument) {
  return argument.size() >= 2 && argument[0] == '/' && (argument[1] == 'M' || argument[1] == 'm');
}

bool beginsWithSlash(const std::string& argument) { return !argument.empty() && argument[0] == '/'; }

}  // namespace

// A name beside the switch counts only if it has no slash in front: "cards /m" gives the switch
// and the name "cards", while "/m /x" gives the switch and no name, so startUp asks for one.
// Without a switch the first argument is the name even with a slash, and the second is ignored.
CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine result;
  if (arguments.empty()) return result;
  const std::string& first = arguments[0];
  if (arguments.size() == 1) {
    if (isGreySwitch(first)) {
      result.greySwitch = true;
    } else {
      result.name = first;
    }
    return result;
  }
  const std::string& second = arguments[1];
  if (isGreySwitch(first)) {
    result.greySwitch = true;
    if (!beginsWithSlash(second)) result.name = second;
  } else if (isGreySwitch(second)) {
    result.greySwitch = true;
    if (!beginsWithSlash(first)) result.name = first;
  } else {
    result.name = first;
  }
  return result;
}

// Splits at the last slash: "cards/phone.edk" gives the directory "cards" and the name
// "phone.edk". A name without a slash gives nothing and is left whole.
std::optional<HostPathSplit> splitHostPath(const std::string& name) {
  // A leading slash alone ("/X") is a DOS-style name, not a host path.
  const auto slash = name.rfind('/');
  if (slash == std::string::npos || slash == 0) return std::nullopt;
  return HostPathSplit{name.substr(0, slash), name.substr(slash + 1)};
}

namespace {

using console::putText;

void clearWholeScreen(int foreground, int background) {
  console::clearWindow(0, 0, platform::ScreenColumns - 1, platform::ScreenRows - 1, foreground,
                       background);
}

constexpr int TitleLeft = 23;
constexpr int TitleTop = 4;
constexpr int TitleInnerWidth = 32;
constexpr int TitleInnerRows = 8;

void drawTitleBox() {
  const int fg = screen.scheme.titleFg;
  const int bg = screen.scheme.titleBg;
  const std::string rule(TitleInnerWidth, '\xCD');
  putText(TitleLeft, TitleTop, fg, bg, "\xC9" + rule + "\xBB");
  // Only the first three rows are given. The other five are empty strings, which the loop below
  // turns into full-width blanks so that the right border stays in its column.
  const std::array<std::string, TitleInnerRows> inner = {
      std::string(TitleInnerWidth, ' '),
      "            Everdeck            ",
      "          Version 1.88          ",
  };
  for (int i = 0; i < TitleInnerRows; ++i) {
    const std::string text = inner[i].empty() ? std::string(TitleInnerWidth, ' ') : inner[i];
    putText(TitleLeft, TitleTop + 1 + i, fg, bg, "\xBA" + text + "\xBA");
  }
  putText(TitleLeft, TitleTop + 1 + TitleInnerRows, fg, bg, "\xC8" + rule + "\xBC");
}

// readCard takes a step from the current card, so 0 reads the card at currentOffset. That is the
// first card after a fresh load, but toggleScheme sets the offset beforehand to come back to
// another one.
void showFirstCard(const char* cardLabel) {
  cardfile::readCard(0);
  cardfile::showCard();
  showStatusLine(cardLabel);
}

// F3: load or create a file by name.
void loadAnotherFile() {
  files::enterFileName(files::EntryMode::Prompt, "");
  // Tags are kept by card number, so old ones would otherwise fall on the cards of the newly
  // loaded file.
  cardfile::clearTags();
  if (cardfile::cardFile.loaded) showFirstCard("Card:");
}

void toggleScheme() {
  // A monochrome adapter has no colour scheme to change to, so the key does nothing there.
  if (screen.monochromeAdapter) return;
  app.greyScheme = !app.greyScheme;
  if (app.greyScheme) {
    console::selectGreyScheme();
  } else {
    console::selectColourScheme();
  }
  // The file is loaded again by name under the new scheme. The offset is carried across the load
  // so that the user stays on the same card.
  const std::int32_t offset = cardfile::cardFile.currentOffset;
  files::enterFileName(files::EntryMode::Load, cardfile::cardFile.fileName);
  cardfile::cardFile.currentOffset = offset;
  showFirstCard("Card:");
}

// The moves only change the current card; nothing appears until showCard draws it. A plain
// function pointer is enough because the lambdas in the command table capture nothing.
void showCurrentAfter(void (*move)()) {
  move();
  cardfile::showCard();
}

constexpr int MainHelpTopic = 1;
constexpr int MainSearchHelpTopic = 31;

// The card area of a file that holds no card: blank text, no tag
// indicator, card number 1.
void showNoCards() {
  cardform::clearCardText();
  cardfile::showTagIndicator();
  cardfile::showCardNumber();
}

// F10: delete the tagged cards, then show the first card.
void deleteTaggedCards() {
  cardfile::deleteTaggedCards();
  showCurrentAfter(cardfile::firstCard);
  // With the last card gone there is no record to draw, and the deleted card's text would stay in
  // the form unless it were cleared here.
  if (!cardfile::hasCards()) showNoCards();
}

// Alt-F10: delete the whole file, then ask for another.
void deleteCurrentFile() {
  // A refused deletion returns before the file's state or the card area is touched.
  if (!cardfile::deleteCurrentFile()) return;
  cardfile::CardFile& file = cardfile::cardFile;
  cardform::clearCardText();
  file.loaded = false;
  file.fileName.clear();
  file.endOffset = 0;
  file.outline.fileType = 0;
  console::blankMessageRow(screen.statusRow);
  files::enterFileName(files::EntryMode::Prompt, "");
  if (file.outline.fileType == 0) return;
  cardfile::readCard(0);
  cardfile::clearTags();
  cardfile::showCard();
  showStatusLine("Card:");
}

void newSearch() { search::searchCommand(search::SearchKind::NewSearch, MainSearchHelpTopic); }

struct Command {
  KeyCode key;
  void (*action)();
};

const Command anyStateCommands[] = {
    {console::Key::UpperQ, [] { leaveProgram(); }},
    {console::Key::LowerQ, [] { leaveProgram(); }},
    {console::Key::F2, files::changeDirectory},
    {console::Key::F3, loadAnotherFile},
};

const Command loadedFileCommands[] = {
    {console::Key::UpperE, [] { cardform::editCard(cardform::EditHelpTopic); }},
    {console::Key::LowerE, [] { cardform::editCard(cardform::EditHelpTopic); }},
    {console::Key::F9, cardfile::toggleTag},
    {console::Key::AltF9,
     [] {
       // The current card is read and shown again so that its tag indicator disappears along with
       // the tags.
       cardfile::clearTags();
       showCurrentAfter([] { cardfile::readCard(0); });
     }},
    {console::Key::Home, [] { showCurrentAfter(cardfile::firstCard); }},
    {console::Key::End, [] { showCurrentAfter(cardfile::lastCard); }},
    {console::Key::PgUp, [] { showCurrentAfter([] { cardfile::readCard(-1); }); }},
    {console::Key::PgDn, [] { showCurrentAfter([] { cardfile::readCard(+1); }); }},
    {console::Key::UpperS, newSearch},
    {console::Key::LowerS, newSearch},
    {console::Key::F5, newSearch},
    {console::Key::CtrlL, [] { search::searchCommand(search::SearchKind::RepeatSearch, MainSearchHelpTopic); }},
    {console::Key::F1, [] { console::showHelp(MainHelpTopic); }},
    {console::Key::F4,
     [] {
       cardfile::clearTags();
       merge::mergeFile();
     }},
    {console::Key::F6, cardfile::goToCard},
    {console::Key::F7, output::outputCommand},
    {console::Key::F10, deleteTaggedCards},
    {console::Key::AltF10, deleteCurrentFile},
    {console::Key::AltM, toggleScheme},
    {console::Key::AltX, dosShell},
    {console::Key::CtrlPrtSc, printScreen},
};

// Runs the first entry that has the key and stops; a key that is not in the table is ignored. N is
// taken from the array, so a table can grow without a count to keep in step.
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
    putText(console::MessageColumn, screen.statusRow, screen.scheme.statusFg,
            screen.scheme.statusBg,
            "No file present.  -  A file must be loaded or created to continue.");
    console::writeKeysLine(" F2=change default directory    F3=load or create a file   Q=quit ");
  }
}

void startUp(const CommandLine& commandLine) {
  if (commandLine.greySwitch) {
    app.greyScheme = true;
    screen.scheme = console::GreySet;
    console::recomputeTextAttribute();
  }
  console::detectDisplay();
  clearWholeScreen(15, 0);
  app.startDirectory = dos::currentDirectory().value_or("C:\\");
  cardfile::cardFile.outline = cardfile::defaultOutline();
  console::hideCursor();
  drawTitleBox();
  platform::host().sleepMs(3000);
  clearWholeScreen(15, 0);
  cardform::drawCardForm(cardfile::defaultLabels());
  cardform::clearCardText();
  console::recomputeTextAttribute();
  console::hideCursor();
  if (commandLine.name) {
    files::enterFileName(files::EntryMode::Load, *commandLine.name);
  } else {
    files::enterFileName(files::EntryMode::Prompt, "");
  }
  if (cardfile::cardFile.loaded) showFirstCard("Card: 1");
}

}  // namespace

void runProgram(const std::vector<std::string>& arguments, const StartupEnvironment& environment) {
  CommandLine commandLine = parseCommandLine(arguments);
  std::filesystem::path driveC = environment.workingDirectory;
  if (commandLine.name) {
    if (auto split = splitHostPath(*commandLine.name)) {
      // A relative directory is added to the working directory, while an absolute one replaces it,
      // as the path operator / does. Only the last part of the name is then left to load.
      driveC = driveC / split->directory;
      commandLine.name = split->name;
    }
  }
  // The drives must exist before startUp, which asks for the current DOS directory and may load a
  // file at once.
  dos::initDrives(driveC, environment.driveSetting);
  startUp(commandLine);
  for (;;) mainLoopTurn();
}

void mainLoopTurn() {
  console::hideCursor();
  console::blankMessageRow(screen.promptRow);
  console::blankMessageRow(screen.messageRow);
  writeMainKeysOrNoFileLine();
  const KeyCode key = console::waitKey();
  // Done after the key arrives, so the found text stays highlighted while the user looks at it,
  // and before the command, which may draw other text in those cells.
  removeSearchHighlight();
  dispatch(anyStateCommands, key);
  // The loaded flag is read after the first table has run, so a file just loaded with F3 lets the
  // same key reach this table too. The two tables must therefore have no key in common.
  if (cardfile::cardFile.loaded) dispatch(loadedFileCommands, key);
}

void removeSearchHighlight() {
  SearchHighlight& highlight = app.searchHighlight;
  // Without a pending highlight the stored position is stale, and painting there would recolour
  // unrelated cells.
  if (!highlight.pending) return;
  console::paintAttributes(highlight.column, highlight.row, highlight.length, screen.textAttribute);
  highlight.pending = false;
}

namespace {

void removeEmptyBackup() {
  const cardfile::CardFile& file = cardfile::cardFile;
  if (file.backupName.empty()) return;
  const dos::Handle backup = dos::openRead(file.backupName);
  if (backup == 0) return;
  const std::int32_t length = dos::fileLength(backup);
  dos::closeFile(backup);
  // A backup no longer than the offset of the first card holds a header and no cards, so it is not
  // worth keeping. It is closed before it is deleted.
  if (length <= file.firstCardOffset) dos::deleteFile(file.backupName);
}

void restoreStartDirectory() {
  const std::string& start = app.startDirectory;
  // The drive letter becomes a number counted from A, so "C:\" selects drive 2. The drive is
  // selected before the directory is changed.
  if (start.size() >= 2 && start[1] == ':') dos::selectDrive(start[0] - 'A');
  dos::changeDirectory(start);
}

}  // namespace

// The card file is closed first, then the backup is looked at, the screen cleared and the
// directory restored. exitProgram has to come last, since control does not return from it.
void leaveProgram() {
  cardfile::CardFile& file = cardfile::cardFile;
  if (file.handle != 0) {
    dos::closeFile(file.handle);
    file.handle = 0;
  }
  removeEmptyBackup();
  console::clearWindow(0, 0, platform::ScreenColumns - 1, screen.keysRow, 15, 0);
  console::setCursor(0, 0);
  restoreStartDirectory();
  platform::exitProgram(0);
}

// Each text is 13 characters wide, so a short type wipes out a longer one left from the file
// before. A type byte with no case of its own is shown as Basic.
void showFileType() {
  const char* text = "Type: Basic  ";
  switch (static_cast<cardfile::FileType>(cardfile::cardFile.outline.fileType)) {
    case cardfile::FileType::Subject:
      text = "Type: Subject";
      break;
    case cardfile::FileType::ModifiedSubject:
      text = "Type: M-Subj.";
      break;
    case cardfile::FileType::Name:
      text = "Type: Name   ";
      break;
    default:
      break;
  }
  putText(63, screen.statusRow, screen.scheme.statusFg, screen.scheme.statusBg, text);
}

void showStatusLine(const char* cardLabel) {
  const int fg = screen.scheme.statusFg;
  const int bg = screen.scheme.statusBg;
  // The 40 characters blank columns 10 to 49 before the name goes in at 16, so no tail of a longer
  // name is left. The label follows at 50; plain "Card:" ends at 54 and spares the number showCard
  // has put at 56.
  putText(10, screen.statusRow, fg, bg, "File:" + std::string(35, ' '));
  putText(16, screen.statusRow, fg, bg, cardfile::cardFile.fileName);
  putText(50, screen.statusRow, fg, bg, cardLabel);
  showFileType();
}

}  // namespace shell
