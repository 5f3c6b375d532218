/*
 * Runs a command interpreter in the current DOS directory and then puts the program back as it
 * was. The card file is closed and the screen saved before the interpreter starts; afterwards the
 * screen is restored before the file is opened again, and a file that no longer opens is a fatal
 * error. With no interpreter or no host directory nothing runs, and the same way back is taken.
 */
#include "app/command_shell.h"

#include <cstdlib>
#include <string>

#include "cardfile/current_file.h"
#include "console/fatal_errors.h"
#include "console/screen.h"
#include "console/screen_area.h"
#include "platform/dos.h"
#include "platform/host.h"

namespace app {

namespace {

namespace dos = platform::dos;

// The interpreter COMSPEC names, or the user's login shell when it is unset.
const char* commandInterpreter() {
  if (const char* comspec = std::getenv("COMSPEC"); comspec != nullptr && *comspec != '\0') return comspec;
  if (const char* shell = std::getenv("SHELL"); shell != nullptr && *shell != '\0') return shell;
  return nullptr;
}

void runInterpreter() {
  const char* interpreter = commandInterpreter();
  if (interpreter == nullptr) return;
  const auto directory = dos::currentDirectory();
  const auto hostDirectory = directory ? dos::hostPath(*directory) : std::nullopt;
  if (!hostDirectory) return;
  platform::host().runCommandShell(interpreter, hostDirectory->string());
}

}  // namespace

void commandShell() {
  // Remembered so that a shell started with no card file open does not try to open one.
  const bool wasOpen = cardfile::closeCardFile();
  const console::SavedCells shownBefore = console::ScreenArea::wholeScreen().save();
  console::clearWindow(0, 0, 79, 24, 15, 0);
  console::putText(0, 0, 15, 0, "Type exit to return to Everdeck...");
  console::setCursor(0, 1);
  runInterpreter();
  shownBefore.restore();
  if (wasOpen && !cardfile::reopenCardFile()) console::fatalError(console::CannotOpenDataFile);
}

}  // namespace app
