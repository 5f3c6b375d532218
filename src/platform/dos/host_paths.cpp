#include "platform/dos/host_paths.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "platform/dos/internal.h"

namespace platform::dos {

namespace fs = std::filesystem;

namespace {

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
    // "NAME." is NAME, as on DOS.
    const std::string name = piece.ends_with('.') && piece.find('.') + 1 == piece.size() ? piece.substr(0, piece.size() - 1) : piece;
    if (!isDosName(name)) return std::nullopt;
    result.components.push_back(name);
  }
  return result;
}

fs::path lookedUpPathOf(const DosPath& path) {
  fs::path result = *dosState.hostRoot[path.drive];
  for (const std::string& component : path.components)
    result /= hostNameOf(result, component).value_or(component);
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

namespace {

std::string dosDirectoryText(int drive, const std::vector<std::string>& components) {
  std::string text = std::string(1, static_cast<char>('A' + drive)) + ":\\";
  for (const std::string& component : components) text += component + "\\";
  return text;
}

// A name as a user gives it, its directory read against the host.
struct GivenPath {
  int drive = 0;
  std::vector<std::string> directory;  // DOS names from the root
  std::optional<fs::path> hostDirectory;  // none when the drive is not mapped
  std::string last;                    // the last part as given
  bool renamed = false;                // a part of the directory was given by its host name
};

const EntryName* entryNamed(const std::vector<EntryName>& entries, const std::string& name, HostNameMatch match,
                            const fs::path& directory, bool wantDirectory) {
  const EntryName* found = nullptr;
  for (const EntryName& entry : entries) {
    const bool same = match == HostNameMatch::Exact ? entry.hostName == name : sameIgnoringCase(entry.hostName, name);
    if (!same || isDirectory(directory / entry.hostName) != wantDirectory) continue;
    if (found == nullptr || entry.hostName < found->hostName) found = &entry;
  }
  return found;
}

// The DOS name of a directory part: the host directory of exactly that
// name, else the part itself when it is a DOS name, else the host
// directory of that name without regard to case. Nothing when it is none
// of these.
std::optional<std::string> directoryPartName(const fs::path& directory, const std::string& part, bool& renamed) {
  const std::vector<EntryName> entries = directoryNames(directory);
  if (const EntryName* exact = entryNamed(entries, part, HostNameMatch::Exact, directory, true)) {
    renamed = renamed || exact->dosName != upperCaseName(part);
    return exact->dosName;
  }
  if (isDosName(part)) return upperCaseName(part);
  if (const EntryName* other = entryNamed(entries, part, HostNameMatch::IgnoringCase, directory, true)) {
    renamed = true;
    return other->dosName;
  }
  return std::nullopt;
}

// A drive letter with no backslash after it means the drive's root, as the
// name entry takes it; "/" separates as "\" does.
std::optional<GivenPath> readGivenPath(const std::string& given) {
  if (given.find('\0') != std::string::npos) return std::nullopt;
  GivenPath path;
  path.drive = dosState.drive;
  std::string rest = given;
  std::replace(rest.begin(), rest.end(), '/', '\\');
  const bool driveGiven = rest.size() >= 2 && rest[1] == ':';
  if (driveGiven) {
    path.drive = upperCaseLetter(rest[0]) - 'A';
    rest = rest.substr(2);
  }
  if (!mapped(path.drive)) return path;
  if (!driveGiven && (rest.empty() || rest[0] != '\\')) path.directory = dosState.directory[path.drive];
  std::vector<std::string> parts = splitAt(rest, '\\');
  path.last = parts.back();
  parts.pop_back();
  for (const std::string& part : parts) {
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!path.directory.empty()) path.directory.pop_back();
      continue;
    }
    const auto name = directoryPartName(lookedUpPathOf({path.drive, path.directory}), part, path.renamed);
    if (!name) return std::nullopt;
    path.directory.push_back(*name);
  }
  path.hostDirectory = lookedUpPathOf({path.drive, path.directory});
  return path;
}

}  // namespace

std::optional<std::string> withDosDirectories(const std::string& given) {
  const std::optional<GivenPath> path = readGivenPath(given);
  if (!path) return std::nullopt;
  if (!path->renamed) return given;
  return dosDirectoryText(path->drive, path->directory) + path->last;
}

std::optional<HostFileName> hostFileNamed(const std::string& given, HostNameMatch match) {
  const std::optional<GivenPath> path = readGivenPath(given);
  if (!path || !path->hostDirectory || path->last.empty()) return std::nullopt;
  const std::vector<EntryName> entries = directoryNames(*path->hostDirectory);
  const EntryName* entry = entryNamed(entries, path->last, match, *path->hostDirectory, false);
  if (entry == nullptr) return std::nullopt;
  return HostFileName{dosDirectoryText(path->drive, path->directory) + entry->dosName, entry->alias};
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
