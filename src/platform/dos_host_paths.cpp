#include "platform/dos_host_paths.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "platform/dos_internal.h"

namespace platform::dos {

namespace fs = std::filesystem;

namespace {

// The entry of `directory` whose name equals `name` without regard to case:
// the exact spelling if there is one, else the first in byte order, so the
// choice never depends on the order of the directory.
std::optional<std::string> findEntry(const fs::path& directory, const std::string& name) {
  DIR* stream = opendir(directory.c_str());
  if (stream == nullptr) return std::nullopt;
  std::optional<std::string> found;
  while (const dirent* entry = readdir(stream)) {
    const std::string candidate = entry->d_name;
    if (!sameIgnoringCase(candidate, name)) continue;
    if (candidate == name) {
      found = candidate;
      break;
    }
    if (!found || candidate < *found) found = candidate;
  }
  closedir(stream);
  return found;
}

// True when `path`, with every symbolic link in it followed, still lies in
// `root`: a link inside a drive can never lead a name out of it.
bool liesWithin(const fs::path& path, const fs::path& root) {
  std::error_code error;
  const fs::path real = fs::weakly_canonical(path, error);
  const fs::path realRoot = fs::weakly_canonical(root, error);
  if (error) return false;
  auto r = realRoot.begin();
  for (auto p = real.begin(); r != realRoot.end(); ++p, ++r) {
    if (p == real.end() || *p != *r) return r == realRoot.end() || r->empty();
  }
  return true;
}

}  // namespace

std::optional<DosPath> parseName(const std::string& name) {
  if (name.empty() || name.find('\0') != std::string::npos) return std::nullopt;
  DosPath result;
  result.drive = dosState.drive;
  std::string rest = name;
  if (name.size() >= 2 && name[1] == ':') {
    const char letter = upperCaseLetter(name[0]);
    if (letter < 'A' || letter > 'Z') return std::nullopt;
    result.drive = letter - 'A';
    rest = name.substr(2);
  }
  if (!mapped(result.drive)) return std::nullopt;
  std::replace(rest.begin(), rest.end(), '/', '\\');
  if (rest.empty() || rest[0] != '\\') result.components = dosState.directory[result.drive];
  for (const std::string& piece : splitAt(rest, '\\')) {
    if (piece.empty() || piece == ".") continue;
    if (piece == "..") {
      if (!result.components.empty()) result.components.pop_back();
      continue;
    }
    const auto shortened = shortComponent(piece);
    if (!shortened) return std::nullopt;
    result.components.push_back(*shortened);
  }
  return result;
}

fs::path lookedUpPathOf(const DosPath& path) {
  fs::path result = *dosState.hostRoot[path.drive];
  for (const std::string& component : path.components)
    result /= findEntry(result, component).value_or(component);
  return result;
}

std::optional<fs::path> hostPathOf(const DosPath& path) {
  fs::path result = lookedUpPathOf(path);
  if (!liesWithin(result, *dosState.hostRoot[path.drive])) return std::nullopt;
  return result;
}

std::optional<fs::path> hostPath(const std::string& dosName) {
  const auto path = parseName(dosName);
  if (!path) return std::nullopt;
  return hostPathOf(*path);
}

bool entryExists(const fs::path& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

bool isRegularFile(const fs::path& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool isDirectory(const fs::path& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace platform::dos
