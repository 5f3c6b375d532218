/*
 * Gives the console one clean-up routine to run on the way out. The card file is closed before its
 * backup is measured, and the start directory comes back last, after the steps that delete files.
 */
#include "app/exit_clean_up.h"

#include <cstdint>

#include "app/program.h"
#include "cardfile/current_file.h"
#include "console/program_exit.h"
#include "console/screen.h"
#include "platform/dos.h"
#include "platform/video.h"

namespace app {

namespace {

namespace dos = platform::dos;
using console::screen;

void removeEmptyBackup() {
  const cardfile::CardFile& file = cardfile::cardFile;
  if (file.backupName.empty()) return;
  const dos::Handle backup = dos::openRead(file.backupName);
  if (backup == 0) return;
  const std::int32_t length = dos::fileLength(backup);
  dos::closeFile(backup);
  // Equality counts as empty too: a backup that ends exactly where its first card would begin
  // holds none.
  if (length <= file.firstCardOffset) dos::deleteFile(file.backupName);
}

void restoreStartDirectory() {
  const std::string& start = appState.startDirectory;
  // 'C' - 'A' selects drive 2; a start directory without a drive letter changes the directory
  // alone.
  if (start.size() >= 2 && start[1] == ':') dos::selectDrive(start[0] - 'A');
  dos::changeDirectory(start);
}

void cleanUp() {
  cardfile::closeCardFile();
  // What a fatal error interrupted leaves no utility file behind.
  dos::removeUtilityFiles();
  removeEmptyBackup();
  console::clearWindow(0, 0, platform::ScreenColumns - 1, screen.keysRow, 15, 0);
  console::setCursor(0, 0);
  restoreStartDirectory();
}

}  // namespace

void installLeaveCleanUp() { console::setLeaveCleanUp(cleanUp); }

}  // namespace app
