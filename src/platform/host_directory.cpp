/*
 * Works on one directory through a descriptor held open, so plain names keep resolving there even
 * if the directory's path is renamed meanwhile. Stamps carry the state between calls: files() and
 * read() hand them out, and replace() and remove() compare them with a fresh one before they touch
 * a name. New text goes into a dot-prefixed file in the same directory first and reaches its name
 * by a rename. Changes are forced to disk only by flush(), so a caller can make several and pay
 * for it once.
 */
#include "platform/host_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <utility>

#include "platform/host_files.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

// The names replace() writes before the rename; nothing else is named so.
constexpr std::string_view OwnFilePrefix = ".everdeck-sync-";
// A file changed while it was read is read again, this many times.
constexpr int ReadTries = 5;

// Joins seconds and nanoseconds into one number: 2 s and 5 ns give 2000000005. The change time is
// kept beside the modification time because a program can set the latter back, but not the former.
FileStamp stampOf(const struct stat& info) {
  return {info.st_size, info.st_mtim.tv_sec * 1'000'000'000LL + info.st_mtim.tv_nsec,
          info.st_ctim.tv_sec * 1'000'000'000LL + info.st_ctim.tv_nsec, static_cast<std::uint64_t>(info.st_ino)};
}

// write may take only part of the text, so what it took is cut from the front and the rest goes in
// the next round. An empty text succeeds without a write.
bool writeWhole(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Gathers chunks until read gives 0, the end of the file. An error after some chunks discards
// them, so a partial text is never returned.
std::optional<std::string> readWhole(int fd) {
  std::string text;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) return text;
    text.append(buffer, static_cast<std::size_t>(got));
  }
}

// Renames without replacing a file that is there meanwhile; where the file
// system cannot, a link (which refuses an existing name too) and the
// removal of the old name.
bool renameNew(int directory, const std::string& from, const std::string& to) {
  if (::renameat2(directory, from.c_str(), directory, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // Only errors that mean the call or its flag is not supported lead to the link. Any other,
  // EEXIST among them, goes back with errno intact, which replace() reads.
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
  if (::linkat(directory, from.c_str(), directory, to.c_str(), 0) != 0) return false;
  ::unlinkat(directory, from.c_str(), 0);
  // The new name is in place once the link is made, so the result of removing the old one does not
  // count.
  return true;
}

// Calls `visit` with every name read, "." and ".." included. A directory that cannot be listed
// looks like an empty one.
template <typename Visit>
void forEachName(int directory, Visit&& visit) {
  // A fresh open of "." has a read position of its own, so each listing starts at the beginning,
  // and closedir closes this descriptor rather than the caller's.
  const int listing = ::openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) return;
  DIR* stream = ::fdopendir(listing);
  // fdopendir takes the descriptor over only when it succeeds; after a failure it must be closed
  // here.
  if (stream == nullptr) {
    ::close(listing);
    return;
  }
  while (const dirent* entry = ::readdir(stream)) visit(std::string(entry->d_name));
  ::closedir(stream);
}

}  // namespace

std::optional<HostDirectory> HostDirectory::open(const fs::path& path) {
  // An existing name passes here whatever it is; O_DIRECTORY in the open below refuses one that is
  // no directory.
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return std::nullopt;
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return std::nullopt;
  struct stat info {};
  ::fstat(descriptor, &info);
  std::error_code ignored;
  // An empty result means that the path could not be resolved; it is then kept as given.
  fs::path canonical = fs::weakly_canonical(fs::absolute(path, ignored), ignored);
  return HostDirectory(descriptor, canonical.empty() ? path : canonical, info.st_dev, info.st_ino);
}

std::vector<HostDirectory::Entry> HostDirectory::files(std::string_view extension) const {
  std::vector<Entry> entries;
  forEachName(descriptor_, [&](const std::string& name) {
    // The dot test also hides the files replace() is still writing, since their prefix starts with
    // one.
    if (name.starts_with('.') || name.size() <= extension.size() || !name.ends_with(extension)) return;
    struct stat info {};
    // A file removed between the listing and this call fails here and is left out.
    if (::fstatat(descriptor_, name.c_str(), &info, 0) == 0 && S_ISREG(info.st_mode)) {
      entries.push_back({name, platform::stampOf(info)});
    }
  });
  return entries;
}

// Takes a stamp before and after each reading and accepts the text only when the two are equal.
// Otherwise the text is dropped and the file read again from the start; when the last try differs
// too, the result is nothing, although `stamp` has been set.
std::optional<std::string> HostDirectory::read(const std::string& name, FileStamp& stamp) const {
  // Without O_NONBLOCK, opening a pipe that has no writer would wait; the S_ISREG test below then
  // turns the pipe away.
  const int fd = ::openat(descriptor_, name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> text;
  for (int tries = 0; tries < ReadTries; ++tries) {
    struct stat before {}, after {};
    if (::fstat(fd, &before) != 0 || !S_ISREG(before.st_mode) || ::lseek(fd, 0, SEEK_SET) != 0) break;
    text = readWhole(fd);
    if (!text || ::fstat(fd, &after) != 0) break;
    stamp = platform::stampOf(after);
    if (stamp == platform::stampOf(before)) break;
    text.reset();
  }
  ::close(fd);
  return text;
}

std::optional<FileStamp> HostDirectory::stampOf(const std::string& name) const {
  struct stat info {};
  if (::fstatat(descriptor_, name.c_str(), &info, 0) != 0) return std::nullopt;
  return platform::stampOf(info);
}

// Writes the text in full before it compares stamps, so that the comparison comes right before the
// rename and not before a long write.
HostDirectory::Change HostDirectory::replace(const std::string& name, std::string_view text,
                                             const std::optional<FileStamp>& expected, FileStamp& written) const {
  static unsigned counter = 0;
  struct stat old {};
  // 07777 keeps the set-id and sticky bits along with the permissions. If the expected file is
  // gone, the mode for new files stands in, and the comparison below refuses the change.
  const mode_t mode = expected && ::fstatat(descriptor_, name.c_str(), &old, 0) == 0 ? old.st_mode & 07777
                                                                                     : newFileMode();
  std::string own;
  int fd = -1;
  while (fd < 0) {
    // Process 4711 gets ".everdeck-sync-4711-1" on its first try. If that name is taken, O_EXCL
    // makes the open fail with EEXIST and the loop goes on to the next number.
    own = std::string(OwnFilePrefix) + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    fd = ::openat(descriptor_, own.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) return Change::Failed;
  }
  // Set after the creation, so that the umask takes nothing from a
  // replaced file's permissions.
  ::fchmod(fd, mode);
  Change change = Change::Failed;
  if (writeWhole(fd, text)) {
    const std::optional<FileStamp> now = stampOf(name);
    // An expected file that has vanished gives an empty `now`, which differs from any stamp and so
    // counts as changed.
    if (expected ? now != expected : now.has_value()) {
      change = Change::ChangedMeanwhile;
    } else if (expected ? ::renameat(descriptor_, own.c_str(), descriptor_, name.c_str()) == 0
                        : renameNew(descriptor_, own, name)) {
      // The stamp is taken after the rename, which on many file systems moves the change time; an
      // earlier one would not match the next stampOf().
      struct stat info {};
      ::fstat(fd, &info);
      written = platform::stampOf(info);
      change = Change::Done;
    } else if (errno == EEXIST) {
      // Another program made the name after the check above, and renameNew() refused to replace
      // it.
      change = Change::ChangedMeanwhile;
    }
  }
  ::close(fd);
  // After a successful rename the file's own name is gone already; in every other case the file is
  // still there and has to go.
  if (change != Change::Done) ::unlinkat(descriptor_, own.c_str(), 0);
  return change;
}

// A file that is already missing, at the check or at the unlink, counts as removed.
HostDirectory::Change HostDirectory::remove(const std::string& name, const FileStamp& expected) const {
  const std::optional<FileStamp> now = stampOf(name);
  if (!now) return Change::Done;
  if (*now != expected) return Change::ChangedMeanwhile;
  return ::unlinkat(descriptor_, name.c_str(), 0) == 0 || errno == ENOENT ? Change::Done : Change::Failed;
}

bool HostDirectory::flush() const { return ::syncfs(descriptor_) == 0 && ::fsync(descriptor_) == 0; }

void HostDirectory::removeLeftFiles() const {
  forEachName(descriptor_, [&](const std::string& name) {
    if (!name.starts_with(OwnFilePrefix)) return;
    struct stat info {};
    // Links are not followed, so a link under such a name is not a regular file and stays.
    if (::fstatat(descriptor_, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) &&
        info.st_uid == ::geteuid()) {
      ::unlinkat(descriptor_, name.c_str(), 0);
    }
  });
}

// The source is left with -1, which the destructor skips, so the descriptor is closed once.
HostDirectory::HostDirectory(HostDirectory&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)),
      path_(std::move(other.path_)),
      device_(other.device_),
      inode_(other.inode_) {}

HostDirectory& HostDirectory::operator=(HostDirectory&& other) noexcept {
  // Without this test a self-move would close the descriptor it is about to keep.
  if (this != &other) {
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = std::exchange(other.descriptor_, -1);
    path_ = std::move(other.path_);
    device_ = other.device_;
    inode_ = other.inode_;
  }
  return *this;
}

HostDirectory::~HostDirectory() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

}  // namespace platform
