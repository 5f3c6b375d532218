/*
 * Reads host files whole or from their start, and writes outputs that appear under their name when
 * complete. An output goes through open(), writes to stream() and commit(); abandon() cleans up
 * after failures and from the destructor. An empty beside_ tells commit() and abandon() that there
 * is no file to rename or remove. errno is saved around cleanup calls, which could overwrite the
 * reason the caller is to see.
 */
#include "platform/host_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace platform {

namespace {

std::optional<std::string> readAll(std::FILE* in) {
  std::string text;
  char buffer[1 << 16];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) text.append(buffer, got);
  // fread gives 0 both at the end and on an error; only ferror tells them apart.
  if (std::ferror(in)) return std::nullopt;
  return text;
}

// The file a link leads to, or the path itself when it is none.
std::filesystem::path linkTarget(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::is_symlink(path, error)) return path;
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
  return error ? path : resolved;
}

}  // namespace

mode_t newFileMode() {
  // The mask can be read only by setting it, so it is put back at once. A mask of 022 gives 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

std::optional<std::string> readHostFile(const std::filesystem::path& path) {
  if (path == "-") return readAll(stdin);
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (in == nullptr) return std::nullopt;
  std::optional<std::string> text = readAll(in);
  const int readError = errno;
  std::fclose(in);
  errno = readError;
  return text;
}

std::string readHostFileStart(const std::filesystem::path& path, std::size_t bytes) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return {};
  std::string start(bytes, '\0');
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (in == nullptr) return {};
  // Cuts the string to what was read: 16 bytes asked of a 5-byte file leave 5.
  start.resize(std::fread(start.data(), 1, bytes, in));
  std::fclose(in);
  return start;
}

bool ReplacingHostFile::open(const std::filesystem::path& target) {
  // Renaming over a link would replace the link itself, so it is resolved first.
  target_ = linkTarget(target);
  struct stat status {};
  const bool exists = ::stat(target_.c_str(), &status) == 0;
  if (exists && !S_ISREG(status.st_mode)) {
    stream_ = std::fopen(target_.c_str(), "wb");
    return stream_ != nullptr;
  }
  // An existing file that may not be written stays as it is.
  if (exists && ::access(target_.c_str(), W_OK) != 0) return false;
  // The file lies in the target's directory because rename cannot cross file systems. mkostemp
  // overwrites the X's in place, after which `pattern` holds the real name.
  std::string pattern = (target_.parent_path() / ("." + target_.filename().string() + ".XXXXXX")).string();
  const int descriptor = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (descriptor < 0) return false;
  beside_ = pattern;
  // mkostemp creates the file with mode 0600, so the wanted permissions are set afterwards.
  if (::fchmod(descriptor, exists ? (status.st_mode & 07777) : newFileMode()) != 0 ||
      (stream_ = ::fdopen(descriptor, "wb")) == nullptr) {
    const int error = errno;
    ::close(descriptor);
    abandon();
    errno = error;
    return false;
  }
  return true;
}

bool ReplacingHostFile::commit() {
  // Needs a stream from a successful open(). ferror also catches a write that failed earlier, even
  // when this last flush succeeds.
  const bool written = std::fflush(stream_) == 0 && !std::ferror(stream_);
  int error = errno;
  const bool closed = std::fclose(stream_) == 0;
  if (written && !closed) error = errno;
  stream_ = nullptr;
  if (!written || !closed) {
    abandon();
    errno = error;
    return false;
  }
  if (beside_.empty()) return true;
  if (std::rename(beside_.c_str(), target_.c_str()) != 0) {
    error = errno;
    abandon();
    errno = error;
    return false;
  }
  // Cleared so that the destructor has nothing left to unlink.
  beside_.clear();
  return true;
}

void ReplacingHostFile::abandon() {
  if (stream_ != nullptr) std::fclose(stream_);
  stream_ = nullptr;
  if (!beside_.empty()) ::unlink(beside_.c_str());
  beside_.clear();
}

ReplacingHostFile::~ReplacingHostFile() { abandon(); }

}  // namespace platform
