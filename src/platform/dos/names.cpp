#include "platform/dos/names.h"

#include <algorithm>
#include <cstring>

#include "platform/dos/internal.h"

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

bool isDosName(const std::string& name) {
  const std::size_t dot = name.find('.');
  const std::string base = name.substr(0, dot);
  const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || extension.size() > 3) return false;
  if (dot != std::string::npos && extension.empty()) return false;
  return std::all_of(base.begin(), base.end(), dosNameCharacter) &&
         std::all_of(extension.begin(), extension.end(), dosNameCharacter);
}

// The basis of an alias, as DOS saw long names: upper case, blanks and
// leading dots left out, the dots inside the stem too; every other
// character DOS refuses becomes "_", each character of more than one byte
// (UTF-8) one "_". The extension is the first three characters after the
// last dot.
AliasBasis aliasBasis(const std::string& hostName) {
  const std::size_t start = std::min(hostName.find_first_not_of('.'), hostName.size());
  const std::size_t dot = hostName.rfind('.');
  const bool hasExtension = dot != std::string::npos && dot >= start;
  const auto dosForm = [](std::string_view text, std::size_t limit) {
    std::string form;
    for (const char c : text) {
      if (form.size() == limit) break;
      const auto byte = static_cast<unsigned char>(c);
      if (c == ' ' || c == '.' || (byte >= 0x80 && byte < 0xC0)) continue;
      form += dosNameCharacter(c) ? upperCaseLetter(c) : '_';
    }
    return form;
  };
  const std::string_view name(hostName);
  const std::string_view stem = name.substr(start, hasExtension ? dot - start : std::string_view::npos);
  return {dosForm(stem, 6), hasExtension ? dosForm(name.substr(dot + 1), 3) : std::string()};
}

// "CONTAC~1.EDK", "CONTA~12.EDK": the stem cut so that the number fits in
// the 8 characters of the base name.
std::string aliasName(const AliasBasis& basis, int number) {
  const std::string tail = "~" + std::to_string(number);
  const std::size_t room = tail.size() < 8 ? 8 - tail.size() : 0;
  const std::string base = basis.stem.substr(0, std::min(room, basis.stem.size())) + tail;
  return basis.extension.empty() ? base : base + "." + basis.extension;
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

std::string withExtension(const std::string& path, const char* extension) {
  PathParts parts = splitPath(path);
  parts.extension = extension;
  return joinPath(parts);
}

}  // namespace platform::dos
