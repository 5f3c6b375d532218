/*
 * Brings the program up on the full screen and then hands control to the key loop for good. The
 * drives are set up first, since start-up asks for the current DOS directory and enters a
 * card-file name that must already be in DOS terms. The screen then goes from title box to empty
 * card form to file entry, and a card is shown only if that entry left a file loaded. Colour
 * scheme and start directory are kept in appState, which other code can read.
 */
#include "app/program.h"

#include <array>
#include <string>

#include "app/command_line.h"
#include "app/exit_clean_up.h"
#include "app/main_screen.h"
#include "app/status_line.h"
#include "cardfile/current_file.h"
#include "cardform/card_view.h"
#include "cardform/form.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "files/file_entry.h"
#include "platform/dos.h"
#include "platform/module_state.h"
#include "platform/video.h"

namespace app {

AppState appState;
const platform::StartState<AppState> appStateStart(appState);

namespace {

using console::putText;
using console::screen;
namespace dos = platform::dos;

void clearWholeScreen(int foreground, int background) {
  console::clearWindow(0, 0, platform::ScreenColumns - 1, platform::ScreenRows - 1, foreground,
                       background);
}

constexpr int TitleLeft = 23;
constexpr int TitleTop = 4;
constexpr int TitleInnerWidth = 32;
constexpr int TitleInnerRows = 8;
constexpr int TitleBoxMs = 3000;

// The box takes columns 23 to 56 and rows 4 to 13: 32 by 8 inner cells plus a one-cell frame in
// code page 437 double lines.
void drawTitleBox() {
  const std::string rule(TitleInnerWidth, '\xCD');
  putText(TitleLeft, TitleTop, console::Colour::Title, "\xC9" + rule + "\xBB");
  const std::array<std::string, TitleInnerRows> inner = {
      std::string(TitleInnerWidth, ' '),
      "            Everdeck            ",
      "          Version 1.88          ",
  };
  // Rows without an initializer are empty strings and are filled with 32 blanks here, so the right
  // frame stays in its column.
  for (int i = 0; i < TitleInnerRows; ++i) {
    const std::string text = inner[i].empty() ? std::string(TitleInnerWidth, ' ') : inner[i];
    putText(TitleLeft, TitleTop + 1 + i, console::Colour::Title, "\xBA" + text + "\xBA");
  }
  putText(TitleLeft, TitleTop + 1 + TitleInnerRows, console::Colour::Title, "\xC8" + rule + "\xBC");
}

void startUp(const CommandLine& commandLine) {
  if (commandLine.greySwitch) {
    appState.greyScheme = true;
    screen.scheme = console::GreySet;
    console::recomputeTextAttribute();
  }
  console::detectDisplay();
  clearWholeScreen(15, 0);
  appState.startDirectory = dos::currentDirectory().value_or("C:\\");
  console::hideCursor();
  drawTitleBox();
  console::waitKeyFor(TitleBoxMs);  // a key ends it at once and does nothing else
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

// An absolute directory replaces the working directory, a relative one is appended to it, as
// std::filesystem's operator/ does. A plain or empty name leaves drive C: at the working
// directory.
std::string setUpDrives(const std::string& name, const StartupEnvironment& environment) {
  std::filesystem::path driveC = environment.workingDirectory;
  std::string rest = name;
  if (auto split = splitHostPath(name)) {
    driveC = driveC / split->directory;
    rest = split->name;
  }
  dos::initDrives(driveC, environment.driveSetting);
  return rest;
}

void runProgram(const std::vector<std::string>& arguments, const StartupEnvironment& environment) {
  installLeaveCleanUp();
  CommandLine commandLine = parseCommandLine(arguments);
  const std::string name = setUpDrives(commandLine.name.value_or(""), environment);
  // Without a name on the command line the option stays empty, so startUp prompts for a file
  // instead of loading one named "".
  if (commandLine.name) commandLine.name = name;
  startUp(commandLine);
  for (;;) mainLoopTurn();
}

}  // namespace app
