// One session per card file: a claim that a process holds on a host file
// while it has the file loaded. The claim lives in the kernel, not on
// disk: it is gone the moment the process ends, however it ends, it stays
// while the file is replaced by a new version under the same name, and it
// never leaves anything behind for the user to remove.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace platform {

class FileClaim {
 public:
  // Claims the file at `hostPath` (links followed); nothing when another
  // claim on it is held, by another process or another claim of this one.
  // Where the system offers no claims at all, an empty claim lets the
  // session go on unguarded.
  static std::optional<FileClaim> take(const std::filesystem::path& hostPath);

  // True when this claim is on the file at `hostPath`.
  bool isFor(const std::filesystem::path& hostPath) const;
  // False for the empty claim of a system that offers none.
  bool guards() const { return socket_ >= 0; }

  FileClaim(FileClaim&& other) noexcept;
  FileClaim& operator=(FileClaim&& other) noexcept;
  FileClaim(const FileClaim&) = delete;
  FileClaim& operator=(const FileClaim&) = delete;
  ~FileClaim();

 private:
  FileClaim(int socket, std::string identity) : socket_(socket), identity_(std::move(identity)) {}
  int socket_ = -1;
  std::string identity_;  // the canonical host path
};

}  // namespace platform
