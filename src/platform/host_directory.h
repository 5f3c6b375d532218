// A host directory of files that other programs read and write at the
// same time (the vCards of an address book): listed with each file's
// stamp, read, and changed one file at a time in one step each, a file
// being replaced or removed only while it is still the one that was read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// What stat tells of a file: equal stamps mean a file not written since.
struct FileStamp {
  std::int64_t size = -1;
  std::int64_t modifiedNs = 0;
  std::int64_t changedNs = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileStamp&) const = default;
};

class HostDirectory {
 public:
  // The directory at `path`, made when it is missing and the directory
  // above it is there; nothing when it cannot be had (errno says why).
  static std::optional<HostDirectory> open(const std::filesystem::path& path);

  const std::filesystem::path& path() const { return path_; }
  std::uint64_t device() const { return device_; }
  std::uint64_t inode() const { return inode_; }

  struct Entry {
    std::string name;
    FileStamp stamp;
  };
  // The regular files (links followed) whose names end in `extension` and
  // do not start with a dot, in no particular order.
  std::vector<Entry> files(std::string_view extension) const;

  // The file's contents and its stamp as read; nothing when it is gone or
  // cannot be read.
  std::optional<std::string> read(const std::string& name, FileStamp& stamp) const;

  enum class Change { Done, ChangedMeanwhile, Failed };
  // Puts `text` under `name` in one step (written into a file of its own
  // in the directory, then renamed over the name), but only while the file
  // there is still the one `expected` stamps, or, when nothing is
  // expected, while there is no file of that name. `written` gets the new
  // file's stamp. A replaced file's permissions stay; a new one gets those
  // of the process's umask.
  Change replace(const std::string& name, std::string_view text, const std::optional<FileStamp>& expected,
                 FileStamp& written) const;
  // Removes `name` while it is still the file `expected` stamps.
  Change remove(const std::string& name, const FileStamp& expected) const;

  // Makes every change so far durable: the file system, then the
  // directory, flushed to disk.
  bool flush() const;

  // Removes the files of its own that a run of the program ended before
  // their rename left behind: regular files of this user under the names
  // replace() gives them. Only for a caller that holds the directory's
  // claim, so that no running replace() can own one.
  void removeLeftFiles() const;

  HostDirectory(HostDirectory&& other) noexcept;
  HostDirectory& operator=(HostDirectory&& other) noexcept;
  HostDirectory(const HostDirectory&) = delete;
  HostDirectory& operator=(const HostDirectory&) = delete;
  ~HostDirectory();

 private:
  HostDirectory(int descriptor, std::filesystem::path path, std::uint64_t device, std::uint64_t inode)
      : descriptor_(descriptor), path_(std::move(path)), device_(device), inode_(inode) {}
  std::optional<FileStamp> stampOf(const std::string& name) const;
  int descriptor_ = -1;
  std::filesystem::path path_;
  std::uint64_t device_ = 0;
  std::uint64_t inode_ = 0;
};

}  // namespace platform
