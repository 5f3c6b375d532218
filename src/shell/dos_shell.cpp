/*
 * Hands the screen over to a command shell and takes it back, and copies the card area to the
 * printer. dosShell gives up the open card file and the screen contents for as long as the shell
 * runs, then restores both. printScreen reads its text straight from the screen cells, so it
 * prints what is displayed and not what the file holds.
 */
#include "shell/dos_shell.h"

#include <array>
#include <cstdlib>
#include <string>

#include "cardfile/current_file.h"
#include "console/notices.h"
#include "console/screen.h"
#include "platform/dos.h"
#include "platform/host.h"
#include "platform/video.h"

namespace shell {

using console::screen;
namespace dos = platform::dos;

namespace {

// The interpreter COMSPEC names, or the user's login shell when it is unset.
const char* commandInterpreter() {
  // A variable that is set but empty counts as unset, so the search goes on to SHELL.
  if (const char* comspec = std::getenv("COMSPEC"); comspec != nullptr && *comspec != '\0') return comspec;
  if (const char* shell = std::getenv("SHELL"); shell != nullptr && *shell != '\0') return shell;
  return nullptr;
}

void runInterpreter() {
  const char* interpreter = commandInterpreter();
  if (interpreter == nullptr) return;
  const auto directory = dos::currentDirectory();
  const auto hostDirectory = directory ? dos::hostPath(*directory) : std::nullopt;
  // The shell starts in the host directory behind the current DOS directory. If that has none, no
  // shell is run and dosShell simply puts the screen back.
  if (!hostDirectory) return;
  platform::host().runCommandShell(interpreter, hostDirectory->string());
}

constexpr int PrintFirstRow = 3;
constexpr int PrintLastRow = 21;
constexpr int PrintFirstColumn = 11;
constexpr int PrintWidth = 64;
constexpr int SeparatorIndex = 13;  // column 24, the default form's separator

// Copies one screen row for the printer, polling the keyboard before each
// character; false when Esc stopped the copy.
bool copyPrintRow(int row, std::string& line) {
  line.assign(4, ' ');
  for (int i = 0; i < PrintWidth; ++i) {
    if (console::pollKey() == console::Key::Esc) return false;
    char c = static_cast<char>(platform::charAt(PrintFirstColumn + i, row));
    if (c == '\xC4') c = ' ';
    // Comes after the line-drawing test so that the colon wins: index 13 is printed as a colon
    // even on a row where that cell holds a horizontal line.
    if (i == SeparatorIndex) c = ':';
    line += c;
  }
  line += '\n';
  return true;
}

}  // namespace

void dosShell() {
  cardfile::CardFile& file = cardfile::cardFile;
  // Handle 0 means no file is open. The state is noted because only a file that was open is
  // reopened afterwards, and failing to reopen it is fatal.
  const bool wasOpen = file.handle != 0;
  if (wasOpen) {
    dos::closeFile(file.handle);
    file.handle = 0;
  }
  // Copied before the window is cleared. The copy holds characters and attributes alike, so
  // nothing has to be redrawn on return.
  const std::array<std::uint8_t, platform::VideoBytes> screenCopy = platform::video.memory;
  console::clearWindow(0, 0, 79, 24, 15, 0);
  console::putText(0, 0, 15, 0, "Type EXIT to return to Everdeck...");
  console::setCursor(0, 1);
  runInterpreter();
  platform::video.memory = screenCopy;
  if (wasOpen && !cardfile::reopenCardFile()) console::fatalError(console::CannotOpenDataFile);
}

void printScreen() {
  console::writeMessage(screen.promptRow, screen.scheme.textFg, screen.scheme.textBg,
                        "   Turn printer on.                              Press any key.   ");
  console::writeKeysLine(console::EscQuitKeys);
  if (console::waitKey() == console::Key::Esc) return;
  const auto printer = dos::openTextWrite("PRN");
  if (!printer) {
    console::showNotice(screen.promptRow, screen.scheme.textFg, screen.scheme.textBg,
                        console::NoPrinterNotice);
    return;
  }
  console::writeMessage(screen.promptRow, screen.scheme.statusFg, screen.scheme.statusBg,
                        "                          ...Printing...                          ");
  std::string line;
  // Esc in the middle of a row drops that row whole, since it is written only once copied; rows
  // already sent stay printed. A failed write also ends the loop, and every way out of it reaches
  // the close below.
  for (int row = PrintFirstRow; row <= PrintLastRow && copyPrintRow(row, line); ++row) {
    if (!printer->write(line)) break;
  }
  printer->close();
}

}  // namespace shell
