#include "platform/dos/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <new>

#include "platform/dos/internal.h"

namespace platform::dos {

namespace fs = std::filesystem;

namespace {

constexpr Handle FirstHandle = 5;  // 0 to 4 are the standard devices on DOS

int openHost(const fs::path& path, int flags, mode_t mode = 0) {
  const int fd = openRetrying(path, flags | O_NONBLOCK, mode);
  if (fd < 0) return -1;
  // Only regular files: a directory, a device or a pipe under a card-file
  // name is no file to DOS (and a pipe could block the program forever).
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return -1;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

// Create or truncate; never through a link.
int createHost(const fs::path& path) { return openHost(path, O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW, 0666); }

// Renames without replacing: the kernel checks and renames in one step where
// the file system can; otherwise a hard link (which also refuses an existing
// name) and the removal of the old name; on file systems that have neither,
// a plain rename after the check made by the caller.
bool renameNoReplace(const fs::path& from, const fs::path& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
  if (link(from.c_str(), to.c_str()) == 0) {
    if (unlink(from.c_str()) == 0) return true;
    unlink(to.c_str());  // keep one name, the old one
    return false;
  }
  if (errno == EEXIST) return false;
  if (entryExists(to)) return false;
  return std::rename(from.c_str(), to.c_str()) == 0;
}

int descriptorOf(Handle handle) {
  const int index = handle - FirstHandle;
  if (index < 0 || index >= static_cast<int>(dosState.descriptors.size())) return -1;
  return dosState.descriptors[index];
}

}  // namespace

Handle addHandle(int fd) {
  if (fd < 0) return 0;
  auto slot = std::find(dosState.descriptors.begin(), dosState.descriptors.end(), -1);
  if (slot == dosState.descriptors.end()) slot = dosState.descriptors.insert(slot, -1);
  *slot = fd;
  return FirstHandle + static_cast<Handle>(slot - dosState.descriptors.begin());
}

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

Descriptor::~Descriptor() {
  if (fd_ >= 0) ::close(fd_);
}

int openRetrying(const fs::path& path, int flags, mode_t mode) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

bool writeAll(int fd, const char* data, std::size_t count) {
  while (count > 0) {
    const ssize_t written = ::write(fd, data, count);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    count -= static_cast<std::size_t>(written);
  }
  return true;
}

int openForReading(const std::string& name) {
  const auto path = hostPath(name);
  return path ? openHost(*path, O_RDONLY) : -1;
}

// Create or truncate; the case-insensitive lookup in `hostPath` makes an
// existing "phone.edk" the file truncated for "PHONE.EDK".
int openForWriting(const std::string& name) {
  const auto path = hostPath(name);
  return path ? createHost(*path) : -1;
}

void closeAllFiles() {
  for (int fd : dosState.descriptors)
    if (fd >= 0) ::close(fd);
}

Handle openRead(const std::string& name) { return addHandle(openForReading(name)); }

Handle createFile(const std::string& name) { return addHandle(openForWriting(name)); }

namespace {

// The owner's write permission counts on its own, as a file's does, so
// that the superuser, whom `access` never refuses, is no exception.
bool refusesNewFiles(const fs::path& directory, const struct stat& info) {
  return (info.st_mode & S_IWUSR) == 0 || faccessat(AT_FDCWD, directory.c_str(), W_OK | X_OK, AT_EACCESS) != 0;
}

// In a directory with the sticky bit only the owner of a file, or of the
// directory, may remove or replace the file.
bool keepsOthersFilesInPlace(const struct stat& directory, const struct stat& file) {
  const uid_t user = geteuid();
  return (directory.st_mode & S_ISVTX) != 0 && file.st_uid != user && directory.st_uid != user;
}

}  // namespace

NameStatus nameStatus(const std::string& name) {
  const auto parsed = parseName(name);
  if (!parsed) return NameStatus::CannotCreate;
  const fs::path entry = lookedUpPathOf(*parsed);
  if (entryExists(entry)) {
    const int fd = openForReading(name);
    if (fd < 0) return NameStatus::CannotOpen;
    ::close(fd);
    return NameStatus::Opens;
  }
  // A directory that a link takes out of the drive is no place for a file.
  const bool reachable = hostPathOf(*parsed).has_value();
  const fs::path directory = entry.parent_path();
  struct stat info;
  if (!reachable || stat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || refusesNewFiles(directory, info)) {
    return NameStatus::CannotCreate;
  }
  return NameStatus::Missing;
}

bool isReadOnly(const std::string& name) {
  const auto path = hostPath(name);
  struct stat info;
  if (!path || stat(path->c_str(), &info) != 0) return false;
  if ((info.st_mode & S_IWUSR) == 0 || faccessat(AT_FDCWD, path->c_str(), W_OK, AT_EACCESS) != 0) return true;
  // The change replaces the directory's entry, which may be a link.
  const fs::path directory = path->parent_path();
  struct stat place;
  struct stat entry;
  return stat(directory.c_str(), &place) != 0 || lstat(path->c_str(), &entry) != 0 ||
         refusesNewFiles(directory, place) || keepsOthersFilesInPlace(place, entry);
}

int readBytes(Handle handle, void* buffer, int count) {
  const int fd = descriptorOf(handle);
  if (fd < 0 || count < 0) return -1;
  auto* bytes = static_cast<char*>(buffer);
  int total = 0;
  while (total < count) {
    const ssize_t got = ::read(fd, bytes + total, static_cast<std::size_t>(count - total));
    if (got < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (got == 0) break;
    total += static_cast<int>(got);
  }
  return total;
}

int writeBytes(Handle handle, const void* buffer, int count) {
  const int fd = descriptorOf(handle);
  if (fd < 0 || count < 0) return -1;
  return writeAll(fd, static_cast<const char*>(buffer), static_cast<std::size_t>(count)) ? count : -1;
}

bool seekTo(Handle handle, std::int32_t offset) {
  const int fd = descriptorOf(handle);
  return fd >= 0 && offset >= 0 && lseek(fd, offset, SEEK_SET) == offset;
}

std::int32_t fileLength(Handle handle) {
  const int fd = descriptorOf(handle);
  struct stat info;
  if (fd < 0 || fstat(fd, &info) != 0 || info.st_size > INT32_MAX) return -1;
  return static_cast<std::int32_t>(info.st_size);
}

std::optional<FileIdentity> fileIdentity(Handle handle) {
  const int fd = descriptorOf(handle);
  return fd >= 0 ? identityOfDescriptor(fd) : std::nullopt;
}

bool flushToDisk(Handle handle) {
  const int fd = descriptorOf(handle);
  return fd >= 0 && fsync(fd) == 0;
}

void closeFile(Handle handle) {
  const int fd = descriptorOf(handle);
  if (fd < 0) return;
  ::close(fd);
  dosState.descriptors[handle - FirstHandle] = -1;
}

bool deleteFile(const std::string& name) {
  const auto path = hostPath(name);
  if (!path || !isRegularFile(*path)) return false;
  forgetUtilityFile(*path);
  return unlink(path->c_str()) == 0;
}

bool renameFile(const std::string& from, const std::string& to) {
  const auto source = parseName(from);
  const auto target = parseName(to);
  // As on DOS, a rename stays on its drive.
  if (!source || !target || source->drive != target->drive) return false;
  const auto sourcePath = hostPathOf(*source);
  const auto targetPath = hostPathOf(*target);
  if (!sourcePath || !targetPath || !entryExists(*sourcePath) || entryExists(*targetPath)) return false;
  if (!renameNoReplace(*sourcePath, *targetPath)) return false;
  forgetUtilityFile(*targetPath);
  return true;
}

std::string nextTemporaryName() { return "TMP" + std::to_string(++dosState.temporaryCounter) + ".$$$"; }

std::string temporaryName() {
  for (;;) {
    const std::string name = nextTemporaryName();
    const auto path = hostPath(name);
    if (!path || !entryExists(*path)) return name;
  }
}

std::unique_ptr<std::uint8_t[]> allocateBlock(int blocks) {
  return std::unique_ptr<std::uint8_t[]>(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(blocks) * BlockSize]);
}

}  // namespace platform::dos
