// The drive table: which host directory each drive letter stands for, the
// current drive and each drive's current directory.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform::dos {

constexpr int DriveCount = 26;

// Sets up the drive table: drive C: is `driveCHostDirectory` and becomes
// current, in its root; `driveSetting` ("A=/media/usb:D=/srv/cards", the
// EVERDECK_DRIVES variable) gives other letters host directories. Closes
// every open file and resets the temporary-name counter.
void initDrives(const std::filesystem::path& driveCHostDirectory, const std::string& driveSetting);

int currentDrive();  // A = 0
bool selectDrive(int drive);
// "C:\INDEX" below the root, "C:\" at the root; empty when unreadable.
std::optional<std::string> currentDirectory();
// Changes the current directory of the named (or current) drive; the
// current drive itself does not change. False for a missing directory.
bool changeDirectory(const std::string& path);

}  // namespace platform::dos
