// One session per card file: a claim that a process holds on a host file
// while it has the file loaded. The claim lives in the kernel, not on
// disk: it is gone the moment the process ends, however it ends, and it
// never leaves anything behind for the user to remove.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "platform/file_identity.h"

namespace platform {

// True when a process, this one included, holds a claim on the file at
// `hostPath` (links followed), under whatever name it took the claim.
bool isClaimed(const std::filesystem::path& hostPath);

class FileClaim {
 public:
  // Claims the file itself, under all of its names: a new version that
  // replaces it under its name is another file, to be claimed before it
  // takes the name. Nothing when another claim on it is held, by another
  // process or another claim of this one. Where the system offers no
  // claims at all, an empty claim lets the session go on unguarded.
  static std::optional<FileClaim> take(FileIdentity file);
  // Claims a name (links followed), whether a file is under it or not: for
  // a file that is about to be made. A name claim and a file claim never
  // stand in each other's way.
  static std::optional<FileClaim> take(const std::filesystem::path& hostPath);

  // True when this claim is on the file `file`.
  bool isFor(FileIdentity file) const;
  // False for the empty claim of a system that offers none.
  bool guards() const { return socket_ >= 0; }

  FileClaim(FileClaim&& other) noexcept;
  FileClaim& operator=(FileClaim&& other) noexcept;
  FileClaim(const FileClaim&) = delete;
  FileClaim& operator=(const FileClaim&) = delete;
  ~FileClaim();

 private:
  FileClaim(int socket, std::string name) : socket_(socket), name_(std::move(name)) {}
  static std::optional<FileClaim> takeNamed(std::string name);
  int socket_ = -1;
  std::string name_;  // the socket's name
};

}  // namespace platform
