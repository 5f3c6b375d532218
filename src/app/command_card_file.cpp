#include "app/command_card_file.h"

#include "cardfile/current_file.h"
#include "cardfile/leftovers.h"
#include "files/file_entry.h"
#include "platform/dos.h"

namespace app {

using cardfile::cardFile;

void nameCommandCardFile(const std::string& name, const StartupEnvironment& environment) {
  cardFile = {};
  cardFile.fileName = files::fullCardFileName(setUpDrives(name, environment));
  files::nameCompanionFiles();
  cardfile::removeLeftUtilityFiles();
}

CommandCardFileCloser::~CommandCardFileCloser() {
  if (cardFile.handle != 0) platform::dos::closeFile(cardFile.handle);
  cardFile.handle = 0;
  platform::dos::removeUtilityFiles();
}

}  // namespace app
