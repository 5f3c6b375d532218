#include "platform/dos_names.h"

#include <algorithm>
#include <cstring>

#include "platform/dos_internal.h"

namespace platform::dos {

namespace {

// The characters a DOS file name may hold besides its one dot. Blanks,
// control characters, wildcards, separators and bytes above 127 are left
// out, so every name the program can reach is also one the listing shows.
bool dosNameCharacter(char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  return std::strchr("!#$%&'()-@^_`{}~", c) != nullptr && c != '\0';
}

}  // namespace

char upperCaseLetter(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool sameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (upperCaseLetter(a[i]) != upperCaseLetter(b[i])) return false;
  return true;
}

std::vector<std::string> splitAt(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(separator, start);
    if (end == std::string::npos) end = text.size();
    pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

// Brings one path component to its 8.3 form. DOS silently cuts a longer
// base name to 8 characters and an extension to 3 ("LONGFILENAME.EDKX" is
// "LONGFILE.EDK"), and so do we, for directories as well as files; a name
// that DOS would refuse (no base name, a second dot, a character outside
// the DOS set) gives nothing.
std::optional<std::string> shortComponent(const std::string& component) {
  const std::size_t dot = component.find('.');
  std::string base = component.substr(0, dot);
  std::string extension = dot == std::string::npos ? std::string() : component.substr(dot + 1);
  if (base.empty() || extension.find('.') != std::string::npos) return std::nullopt;
  for (char c : base + extension)
    if (!dosNameCharacter(c)) return std::nullopt;
  base.resize(std::min<std::size_t>(base.size(), 8));
  extension.resize(std::min<std::size_t>(extension.size(), 3));
  return extension.empty() ? base : base + "." + extension;
}

bool validShortName(const std::string& name) {
  const auto shortened = shortComponent(name);
  return shortened && *shortened == name;
}

void upperCaseLetters(std::span<char> text) {
  for (char& c : text) c = upperCaseLetter(c);
}

std::string upperCaseName(std::string name) {
  upperCaseLetters(name);
  return name;
}

PathParts splitPath(const std::string& path) {
  PathParts parts;
  std::string rest = path;
  if (rest.size() >= 2 && rest[1] == ':') {
    parts.drive = rest.substr(0, 2);
    rest = rest.substr(2);
  }
  const std::size_t slash = rest.find_last_of("\\/");
  if (slash != std::string::npos) {
    parts.directory = rest.substr(0, slash + 1);
    rest = rest.substr(slash + 1);
  }
  if (rest == "." || rest == "..") {
    parts.base = rest;
    return parts;
  }
  const std::size_t dot = rest.rfind('.');
  if (dot != std::string::npos) {
    parts.extension = rest.substr(dot, 4);
    rest = rest.substr(0, dot);
  }
  parts.base = rest.substr(0, 8);
  return parts;
}

std::string joinPath(const PathParts& parts) {
  std::string path = parts.drive + parts.directory;
  if (!parts.directory.empty() && parts.directory.back() != '\\' && parts.directory.back() != '/')
    path += '\\';
  path += parts.base;
  if (!parts.extension.empty() && parts.extension[0] != '.') path += '.';
  return path + parts.extension;
}

}  // namespace platform::dos
