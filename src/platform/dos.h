// The DOS services the program relies on, over host files. The program
// builds DOS names (drive letters, backslashes, upper case, 8.3 names); this
// module maps each drive onto a host directory and looks names up without
// regard to case. A name can never leave its drive's host directory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::dos {

using Handle = int;  // 0 means no file
constexpr int BlockSize = 65534;
constexpr int DriveCount = 26;

// Sets up the drive table: drive C: is `driveCHostDirectory` and becomes
// current, in its root; `driveSetting` ("A=/media/usb:D=/srv/cards", the
// EVERDECK_DRIVES variable) gives other letters host directories. Closes
// every open file and resets the temporary-name counter.
void initDrives(const std::filesystem::path& driveCHostDirectory, const std::string& driveSetting);

// The host path a DOS name stands for, whether or not the file exists; an
// existing entry is found without regard to case, a new one gets the name's
// own spelling. Empty when the drive is not mapped.
std::optional<std::filesystem::path> hostPath(const std::string& dosName);

Handle openRead(const std::string& name);   // binary, read-only; 0 on failure
Handle createFile(const std::string& name);  // create or truncate, read-write; 0 on failure
int readBytes(Handle handle, void* buffer, int count);         // bytes read, 0 at the end, -1 on error
int writeBytes(Handle handle, const void* buffer, int count);  // bytes written, -1 on error
bool seekTo(Handle handle, std::int32_t offset);
std::int32_t fileLength(Handle handle);  // -1 on error
bool flushToDisk(Handle handle);
void closeFile(Handle handle);
bool deleteFile(const std::string& name);
bool renameFile(const std::string& from, const std::string& to);  // fails when `to` exists

// Text streams: a line feed written becomes CR LF; reading turns CR LF back
// into LF. The name "PRN" is the printer.
class TextStream {
 public:
  virtual ~TextStream() = default;
  virtual bool write(const std::string& text) = 0;
  // Reads one line including its line feed (the last line may lack one);
  // false at the end of the file.
  virtual bool readLine(std::string& line) = 0;
  virtual bool close() = 0;
};
std::unique_ptr<TextStream> openTextWrite(const std::string& name);
std::unique_ptr<TextStream> openTextRead(const std::string& name);

// Find first / find next over the current directory of the current drive:
// the regular files matching a pattern such as "*.EDK" whose names are valid
// upper-case 8.3 DOS names, in no particular order.
std::vector<std::string> findFiles(const std::string& pattern);

int currentDrive();  // A = 0
bool selectDrive(int drive);
// "C:\INDEX" below the root, "C:\" at the root; empty when unreadable.
std::optional<std::string> currentDirectory();
// Changes the current directory of the named (or current) drive; the
// current drive itself does not change. False for a missing directory.
bool changeDirectory(const std::string& path);

// A name in upper case as DOS writes it: a to z only, other bytes as they are.
std::string upperCaseName(std::string name);

struct PathParts {
  std::string drive;      // "C:" or empty
  std::string directory;  // ends in a backslash, or empty
  std::string base;       // at most 8 characters
  std::string extension;  // at most 4 with its dot, or empty
};
PathParts splitPath(const std::string& path);
std::string joinPath(const PathParts& parts);

// "TMP", a decimal counter and ".$$$", naming no existing file in the
// current directory.
std::string temporaryName();

// A 65534-byte block, or nullptr when memory runs out.
std::unique_ptr<std::uint8_t[]> allocateBlock();

}  // namespace platform::dos
