// Files of the host named by host paths, for the commands that run without
// a terminal: the file a command reads whole, and the output that takes
// its name only when it is complete.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// The permissions a new file gets from the process's umask.
mode_t newFileMode();

// The whole of the file at `path` (standard input for "-"); nothing when
// it cannot be read (errno says why).
std::optional<std::string> readHostFile(const std::filesystem::path& path);

// Up to `bytes` bytes from the start of the regular file at `path`; empty
// when it is none (a pipe is never opened) or cannot be read.
std::string readHostFileStart(const std::filesystem::path& path, std::size_t bytes);

// An output to a host path. Over a regular file (or a new name) it is
// written into a file of its own beside the target, created exclusively
// with the target's permissions (or those a new file gets), and renamed
// over the target by commit(), so that a failure or a kill never leaves
// the target half-written: the old content stays until the new is whole.
// A link is followed: the file it leads to is replaced, the link stays.
// A target that is no regular file (a terminal, a pipe, /dev/null) is
// written directly.
class ReplacingHostFile {
 public:
  // Opens the output; false when it cannot be made (errno says why).
  bool open(const std::filesystem::path& target);
  std::FILE* stream() const { return stream_; }
  // Closes the output and puts it in place; false when a write, the close
  // or the rename failed (errno says why), and the target is then as it
  // was.
  bool commit();
  ReplacingHostFile() = default;
  ReplacingHostFile(const ReplacingHostFile&) = delete;
  ReplacingHostFile& operator=(const ReplacingHostFile&) = delete;
  // An output not committed is removed.
  ~ReplacingHostFile();

 private:
  void abandon();
  std::FILE* stream_ = nullptr;
  std::filesystem::path target_;
  std::filesystem::path beside_;  // empty when the target is written directly
};

}  // namespace platform
