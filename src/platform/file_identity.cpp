/*
 * Identifies a file by device, inode and birth time, asking statx first and fstatat where statx
 * cannot be used; lookups by path and by descriptor share that one routine.
 */
#include "platform/file_identity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>

namespace platform {

std::optional<FileFacts> fileFactsAt(int directory, const char* name, int flags, Links links) {
  if (links == Links::NotFollowed) flags |= AT_SYMLINK_NOFOLLOW;
  struct statx info {};
  if (::statx(directory, name, flags, STATX_BASIC_STATS | STATX_BTIME, &info) == 0) {
    FileFacts facts{{::makedev(info.stx_dev_major, info.stx_dev_minor), info.stx_ino, 0}, S_ISREG(info.stx_mode),
                    info.stx_uid};
    // The mask tells whether a birth time was given; without one bornNs stays 0. A time of 2 s and
    // 5 ns becomes 2000000005.
    if ((info.stx_mask & STATX_BTIME) != 0) {
      facts.identity.bornNs = info.stx_btime.tv_sec * 1'000'000'000LL + info.stx_btime.tv_nsec;
    }
    return facts;
  }
  struct stat plain {};
  // Only ENOSYS and EPERM lead to the fallback; another error, such as ENOENT, is final.
  if ((errno != ENOSYS && errno != EPERM) || ::fstatat(directory, name, &plain, flags) != 0) return std::nullopt;
  return FileFacts{{plain.st_dev, plain.st_ino, 0}, S_ISREG(plain.st_mode), plain.st_uid};
}

std::optional<FileIdentity> identityOfPath(const std::filesystem::path& hostPath) {
  const auto facts = fileFactsAt(AT_FDCWD, hostPath.c_str(), 0, Links::Followed);
  if (!facts) return std::nullopt;
  return facts->identity;
}

std::optional<FileIdentity> identityOfDescriptor(int fd) {
  // AT_EMPTY_PATH with an empty name asks about `fd` itself, whatever has become of its path.
  const auto facts = fileFactsAt(fd, "", AT_EMPTY_PATH, Links::Followed);
  if (!facts) return std::nullopt;
  return facts->identity;
}

}  // namespace platform
