/*
 * Makes the card file a command names the process-wide current file, and lets go of it when the
 * command ends. The steps build on state kept in cardfile: the name is set first, then the file is
 * opened, then its header is read. A failure comes back as an outcome with its exit status, and an
 * empty optional means go on.
 */
#include "app/command_card_file.h"

#include "cardfile/current_file.h"
#include "cardfile/leftovers.h"
#include "files/file_entry.h"
#include "platform/dos.h"
#include "platform/host.h"

namespace app {

using cardfile::cardFile;

bool nameCommandCardFile(const std::string& name, const StartupEnvironment& environment) {
  cardfile::forgetEveryFile();
  // The drives must be set up first: the full name is made from what setUpDrives returns.
  const std::optional<std::string> fileName = files::fullCardFileName(setUpDrives(name, environment));
  if (!fileName) return false;
  cardfile::nameCardFile(*fileName);
  cardfile::removeLeftUtilityFiles();
  return true;
}

std::string notDosNameMessage(const std::string& name) {
  const std::string notice = files::notDosNameNotice(name);
  return notice.substr(0, notice.size() - 1);  // no full stop, as the other messages
}

std::optional<CommandOutcome> openCommandCardFile(const std::string& name, const StartupEnvironment& environment) {
  if (!nameCommandCardFile(name, environment)) return failure(platform::CannotRead, notDosNameMessage(name));
  if (!cardfile::reopenCardFile()) return failure(platform::CannotRead, "cannot open the card file " + cardFile.fileName);
  cardfile::loadHeader();
  return std::nullopt;
}

std::optional<CommandOutcome> refusedAsNewCardFile() {
  switch (platform::dos::nameStatus(cardFile.fileName)) {
    case platform::dos::NameStatus::CannotOpen:
      return failure(platform::CannotRead, cardFile.fileName + " cannot be opened.");
    case platform::dos::NameStatus::CannotCreate:
      return failure(platform::CannotWrite, cardFile.fileName + " cannot be created.");
    case platform::dos::NameStatus::Opens:
    case platform::dos::NameStatus::Missing:
      break;
  }
  return std::nullopt;
}

CommandCardFileCloser::~CommandCardFileCloser() {
  cardfile::closeCardFile();
  platform::dos::removeUtilityFiles();
  // The claim goes last, so it is still held while the file closes and the utility files go.
  cardfile::letGoOfClaim();
}

}  // namespace app
