/*
 * Guards files by binding socket names that exist only in the kernel. A file identity or a path is
 * first turned into a name, which takeNamed then tries to bind; the descriptor in the resulting
 * object keeps the claim alive. Closing it, by destruction or by assigning over it, gives the
 * claim up.
 */
#include "platform/file_claim.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>

namespace platform {

namespace {

// A claim is a Unix socket bound to a name in the abstract namespace: the
// kernel refuses a second socket of the same name and drops the name with
// the last socket, that is, with the process.
std::uint64_t fnv1a(const std::string& text) {
  std::uint64_t hash = 0xCBF29CE484222325ull;
  for (const unsigned char c : text) {
    hash ^= c;
    hash *= 0x100000001B3ull;
  }
  return hash;
}

std::string claimNameOf(FileIdentity file) {
  char name[96];
  // Device 0x801, inode 0x2a and birth time 0 give "everdeck-file-801-2a-0". Three full 64-bit
  // numbers make 64 characters, which fit both `name` and sun_path.
  std::snprintf(name, sizeof name, "everdeck-file-%llx-%llx-%llx", static_cast<unsigned long long>(file.device),
                static_cast<unsigned long long>(file.inode), static_cast<unsigned long long>(file.bornNs));
  return name;
}

std::string claimNameOf(const std::filesystem::path& hostPath) {
  std::error_code ignored;
  const std::string canonical = std::filesystem::weakly_canonical(hostPath, ignored).string();
  char name[64];
  // Hashing brings a path of any length to a name of 35 characters.
  std::snprintf(name, sizeof name, "everdeck-card-file-%016llx", static_cast<unsigned long long>(fnv1a(canonical)));
  return name;
}

sockaddr_un claimAddress(const std::string& name, socklen_t& length) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // sun_path[0] stays 0: the abstract namespace.
  std::memcpy(address.sun_path + 1, name.data(), name.size());
  // The length is part of an abstract name, so it covers just the bytes used: trailing zeros would
  // make a different name.
  length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  return address;
}

}  // namespace

bool isClaimed(const std::filesystem::path& hostPath) {
  const std::optional<FileIdentity> file = identityOfPath(hostPath);
  // A claim won by this probe is released at the end of the expression. A path with no file gives
  // false.
  return file && !FileClaim::take(*file);
}

std::optional<FileClaim> FileClaim::take(FileIdentity file) { return takeNamed(claimNameOf(file)); }

std::optional<FileClaim> FileClaim::take(const std::filesystem::path& hostPath) {
  return takeNamed(claimNameOf(hostPath));
}

std::optional<FileClaim> FileClaim::takeNamed(std::string name) {
  const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socket < 0) return FileClaim(-1, std::move(name));
  socklen_t length = 0;
  const sockaddr_un address = claimAddress(name, length);
  if (::bind(socket, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
    // errno is read before close can change it. Only EADDRINUSE means another holder; other
    // failures give the empty claim.
    const bool heldElsewhere = errno == EADDRINUSE;
    ::close(socket);
    if (heldElsewhere) return std::nullopt;
    return FileClaim(-1, std::move(name));
  }
  return FileClaim(socket, std::move(name));
}

bool FileClaim::isFor(FileIdentity file) const { return name_ == claimNameOf(file); }

// The -1 left in `other` keeps its destructor from closing the socket that this object now holds.
FileClaim::FileClaim(FileClaim&& other) noexcept
    : socket_(std::exchange(other.socket_, -1)), name_(std::move(other.name_)) {}

FileClaim& FileClaim::operator=(FileClaim&& other) noexcept {
  if (this != &other) {
    if (socket_ >= 0) ::close(socket_);
    socket_ = std::exchange(other.socket_, -1);
    name_ = std::move(other.name_);
  }
  return *this;
}

FileClaim::~FileClaim() {
  if (socket_ >= 0) ::close(socket_);
}

}  // namespace platform
