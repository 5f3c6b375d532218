// What tells a host file from every other whatever name reaches it (a hard
// link, a symbolic link, a directory mounted in a second place): its
// device and inode, and its birth time, which keeps it apart from a later
// file that the system gives a removed file's inode number.
#pragma once

#include <sys/types.h>

#include <compare>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace platform {

struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t bornNs = 0;  // the birth time; 0 where the file system keeps none
  auto operator<=>(const FileIdentity&) const = default;
};

// A file's identity, whether it is a regular file, and its owner.
struct FileFacts {
  FileIdentity identity;
  bool regular = false;
  uid_t owner = 0;
};

enum class Links { Followed, NotFollowed };

// What `name` of `directory` is (a descriptor, or AT_FDCWD for a full
// path; an empty name with AT_EMPTY_PATH in `flags` for the file open as
// `directory`). Where the system has no statx, the identity goes without
// the birth time.
std::optional<FileFacts> fileFactsAt(int directory, const char* name, int flags, Links links);

// The identity of the file at `hostPath` (links followed) or of an open
// descriptor; nothing when there is no such file.
std::optional<FileIdentity> identityOfPath(const std::filesystem::path& hostPath);
std::optional<FileIdentity> identityOfDescriptor(int fd);

}  // namespace platform
