/*
 * Keeps the drive table in the shared `dosState`: a host root, and a current directory held as a
 * list of components, for each drive. `initDrives` fills the roots, and `mapped` tells the other
 * calls which drives have one. Directory text is built from the components on demand.
 */
#include "platform/dos/drives.h"

#include "platform/dos/internal.h"

namespace platform::dos {

namespace fs = std::filesystem;

DosState dosState;

namespace {

constexpr std::size_t MaxDirectoryText = 65;  // "C:\..." as the callers read it

// Drive 2 with the component INDEX gives "C:\INDEX"; only the root ends in a backslash.
std::string directoryText(int drive) {
  std::string text = std::string(1, static_cast<char>('A' + drive)) + ":";
  if (dosState.directory[drive].empty()) return text + "\\";
  for (const std::string& component : dosState.directory[drive]) text += "\\" + component;
  return text;
}

}  // namespace

// The range is checked first, so an out-of-range number never indexes the table.
bool mapped(int drive) { return drive >= 0 && drive < DriveCount && dosState.hostRoot[drive].has_value(); }

void initDrives(const fs::path& driveCHostDirectory, const std::string& driveSetting) {
  // Must come before the reset, which discards the descriptors that `closeAllFiles` walks.
  closeAllFiles();
  dosState = DosState{};
  const auto hostDirectory = [](const fs::path& path) {
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    return (error ? path : absolute).lexically_normal();
  };
  // Entries are "letter=absolute host path", separated by colons; anything
  // else is passed over. C: is always the directory the program runs in.
  for (const std::string& entry : splitAt(driveSetting, ':')) {
    // The shortest accepted entry is "A=/"; when a letter is repeated, the last entry wins.
    if (entry.size() < 3 || entry[1] != '=' || entry[2] != '/') continue;
    const char letter = upperCaseLetter(entry[0]);
    if (letter < 'A' || letter > 'Z' || letter == 'C') continue;
    dosState.hostRoot[letter - 'A'] = hostDirectory(entry.substr(2));
  }
  dosState.hostRoot[2] = hostDirectory(driveCHostDirectory);
}

int currentDrive() { return dosState.drive; }

bool selectDrive(int drive) {
  if (!mapped(drive)) return false;
  dosState.drive = drive;
  return true;
}

std::optional<std::string> currentDirectory() {
  if (!mapped(dosState.drive)) return std::nullopt;
  return directoryText(dosState.drive);
}

bool changeDirectory(const std::string& path) {
  auto target = parseName(path);
  const auto hostDirectory = target ? hostPathOf(*target) : std::nullopt;
  if (!hostDirectory || !isDirectory(*hostDirectory)) return false;
  for (std::string& component : target->components) component = upperCaseName(component);
  // The new directory is stored before it is measured, because `directoryText` reads `dosState`; a
  // text over the limit puts the previous components back.
  const auto previous = std::move(dosState.directory[target->drive]);
  dosState.directory[target->drive] = std::move(target->components);
  if (directoryText(target->drive).size() > MaxDirectoryText) {
    dosState.directory[target->drive] = previous;
    return false;
  }
  return true;
}

}  // namespace platform::dos
