/*
 * Puts a finished file under another file's name by rename, so the name passes from the old
 * version to the new one with no gap. Both entry points resolve their DOS names first and touch
 * nothing when one fails to resolve. Where a backup is asked for, the old version gets its second
 * name before the rename; the rename alone then decides the result.
 */
#include "platform/dos/replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/dos/internal.h"

namespace platform::dos {

std::function<void(ReplaceStep)> afterReplaceStep;

namespace {

namespace fs = std::filesystem;

void reached(ReplaceStep step) {
  if (afterReplaceStep) afterReplaceStep(step);
}

bool copyContents(int in, int out) {
  std::vector<char> buffer(BlockSize);
  for (;;) {
    const ssize_t got = ::read(in, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return got == 0;
    if (!writeAll(out, buffer.data(), static_cast<std::size_t>(got))) return false;
  }
}

// Makes the directory entries of `path`'s directory durable.
void flushDirectoryOf(const fs::path& path) {
  const int fd = openRetrying(path.parent_path(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  fsync(fd);
  ::close(fd);
}

// The new version keeps the old one's permissions, so a save never opens a
// private card file to others.
void takeOverPermissions(const fs::path& from, const fs::path& to) {
  // The mask drops the file type bits: a regular file's 0100600 becomes 0600. With no file at
  // `from`, `to` keeps the mode it has.
  struct stat old;
  if (::stat(from.c_str(), &old) == 0) ::chmod(to.c_str(), old.st_mode & 07777);
}

bool keepAsBackup(const fs::path& target, const fs::path& backup) {
  // Link and copy both refuse an existing `backup`, so the caller unlinks it first. A link shares
  // the inode, so the old contents outlive the rename that takes the name `target` from them.
  return ::link(target.c_str(), backup.c_str()) == 0 || copyFlushed(target, backup);
}

}  // namespace

bool copyFlushed(const fs::path& from, const fs::path& to) {
  const int in = openRetrying(from, O_RDONLY);
  if (in < 0) return false;
  const int out = openRetrying(to, O_WRONLY | O_CREAT | O_EXCL, 0666);
  if (out < 0) {
    ::close(in);
    return false;
  }
  takeOverPermissions(from, to);
  bool copied = copyContents(in, out);
  // fsync and close stand to the left of && so that both run even after a failed copy, and a
  // failure in either one fails the whole copy.
  copied = fsync(out) == 0 && copied;
  copied = ::close(out) == 0 && copied;
  ::close(in);
  if (!copied) ::unlink(to.c_str());
  return copied;
}

bool replaceKeepingBackup(const std::string& newFile, const std::string& target, const std::string& backup) {
  const auto newPath = hostPath(newFile);
  const auto targetPath = hostPath(target);
  const auto backupPath = backup.empty() ? std::nullopt : hostPath(backup);
  if (!newPath || !targetPath || (!backup.empty() && !backupPath)) return false;

  takeOverPermissions(*targetPath, *newPath);
  if (backupPath) {
    ::unlink(backupPath->c_str());
    reached(ReplaceStep::OldBackupDeleted);
    // The backup's directory entry is flushed before the rename replaces the one of `target`; a
    // failed backup does not stop the replacement.
    if (keepAsBackup(*targetPath, *backupPath)) flushDirectoryOf(*backupPath);
    reached(ReplaceStep::BackupKept);
  }
  if (std::rename(newPath->c_str(), targetPath->c_str()) != 0) return false;
  forgetUtilityFile(*targetPath);
  reached(ReplaceStep::NewFileInPlace);
  flushDirectoryOf(*targetPath);
  reached(ReplaceStep::DirectoryFlushed);
  return true;
}

bool replaceAtomically(const std::string& newFile, const std::string& target) {
  const auto newPath = hostPath(newFile);
  const auto targetPath = hostPath(target);
  if (!newPath || !targetPath) return false;
  if (std::rename(newPath->c_str(), targetPath->c_str()) != 0) return false;
  forgetUtilityFile(*targetPath);
  flushDirectoryOf(*targetPath);
  return true;
}

}  // namespace platform::dos
