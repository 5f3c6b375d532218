// What the files of the DOS layer (src/platform/dos/*.cpp) share among
// themselves; nothing outside the layer includes this.
#pragma once

#include <sys/types.h>

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/dos.h"
#include "platform/file_identity.h"

namespace platform::dos {

// A host descriptor, closed with its owner.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept;
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor();
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};


// A utility file this run made and still has under its name
// (utility_files.cpp).
struct UtilityNote {
  std::filesystem::path path;
  FileIdentity identity;
};

// The record of this run's utility files in one directory
// (utility_files.cpp); the lock on its descriptor lasts as long as the run.
struct RunRecord {
  std::filesystem::path directory;
  std::filesystem::path path;
  Descriptor file;
  bool writable = true;  // false after a failed write: nothing more is added to it
};

// The layer's whole state; initDrives starts it afresh.
struct DosState {
  std::array<std::optional<std::filesystem::path>, DriveCount> hostRoot{};
  // Each drive's current directory as DOS components, upper case.
  std::array<std::vector<std::string>, DriveCount> directory{};
  int drive = 2;
  std::vector<int> descriptors;  // index handle - FirstHandle (files.cpp); -1 when free
  unsigned temporaryCounter = 0;
  std::vector<UtilityNote> utilityFiles;
  std::vector<RunRecord> runRecords;
  // The DOS names given to the entries of each host directory (by its
  // device and inode) in this session: host name to DOS name.
  std::map<std::pair<dev_t, ino_t>, std::map<std::string, std::string>> givenNames;
};

extern DosState dosState;

// names.cpp

bool sameIgnoringCase(const std::string& a, const std::string& b);
// The pieces of `text` between separators, empty ones included.
std::vector<std::string> splitAt(const std::string& text, char separator);
// What an alias is made of: the first characters of a host name's stem and
// extension in their DOS form.
struct AliasBasis {
  std::string stem;       // up to 6 characters, perhaps none
  std::string extension;  // up to 3 characters, perhaps none
};
AliasBasis aliasBasis(const std::string& hostName);
// The alias of a basis with its number: "CONTAC~1.EDK".
std::string aliasName(const AliasBasis& basis, int number);

// aliases.cpp

// The entries of a host directory under their DOS names: an entry whose
// host name is an 8.3 name has it in upper case; every other entry (a long
// or dotted name, characters DOS refuses, the second of two names that
// differ only in case) has an alias. A name once given keeps its entry for
// the session.
struct EntryName {
  std::string hostName;
  std::string dosName;
  bool alias;
};
std::vector<EntryName> directoryNames(const std::filesystem::path& directory);
// The host name of the entry under `dosName` (either case), or nothing.
std::optional<std::string> hostNameOf(const std::filesystem::path& directory, const std::string& dosName);

// drives.cpp

bool mapped(int drive);

// host_paths.cpp

// A DOS name taken apart: its drive and the components of its full path,
// with ".", ".." and repeated separators already applied. ".." is worked out
// on the text alone and stops at the root, so the components can only ever
// name something inside the drive's host directory.
struct DosPath {
  int drive = 0;
  std::vector<std::string> components;
};
std::optional<DosPath> parseName(const std::string& name);
// The host path of a parsed name; empty when links would take it outside
// its drive's directory.
std::optional<std::filesystem::path> hostPathOf(const DosPath& path);
// The same path looked up without that check, to tell an entry that is
// there but out of reach from one that is not there at all.
std::filesystem::path lookedUpPathOf(const DosPath& path);

bool entryExists(const std::filesystem::path& path);  // links not followed
bool isRegularFile(const std::filesystem::path& path);
bool isDirectory(const std::filesystem::path& path);

// files.cpp

// open(2), tried again when a signal interrupts it; close-on-exec.
int openRetrying(const std::filesystem::path& path, int flags, mode_t mode = 0);
bool writeAll(int fd, const char* data, std::size_t count);
// Host descriptors of regular files only; -1 on failure.
int openForReading(const std::string& name);
int openForWriting(const std::string& name);
void closeAllFiles();
// "TMP", the next number of the temporary-name counter and ".$$$".
std::string nextTemporaryName();
// Hands a host descriptor out as a DOS handle; 0 for -1.
Handle addHandle(int fd);

// utility_files.cpp

// A new utility file under `wanted`, or under a free temporary name of its
// directory when `wanted` is taken, noted and recorded; its name goes to
// `chosen`. A host descriptor; -1 when no file could be made.
int createOwnUtilityFile(const std::string& wanted, std::string& chosen);
// Ends the note of the utility file now at `path`: it was renamed to a
// name of its own (put in another file's place), or is about to be deleted.
void forgetUtilityFile(const std::filesystem::path& path);

// text.cpp

// A text stream into the pipe of the printer command `command`, which it
// waits for on close.
std::unique_ptr<TextStream> pipeTextWriter(int fd, pid_t command);

// printer.cpp

// The printer as a text stream; nullptr when there is none to start.
std::unique_ptr<TextStream> openPrinter();

}  // namespace platform::dos
