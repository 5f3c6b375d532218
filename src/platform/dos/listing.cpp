#include "platform/dos/listing.h"

#include <algorithm>

#include "platform/dos/internal.h"

namespace platform::dos {

namespace {

// The 11-character form DOS compares: base padded to 8, extension to 3,
// a "*" filling the rest of its part with "?".
std::string patternForm(const std::string& pattern) {
  const std::size_t dot = pattern.find('.');
  const std::string parts[2] = {pattern.substr(0, dot),
                                dot == std::string::npos ? std::string() : pattern.substr(dot + 1)};
  std::string form;
  for (int part = 0; part < 2; ++part) {
    const std::size_t width = part == 0 ? 8 : 3;
    std::string field;
    for (char c : parts[part]) {
      if (field.size() == width) break;
      if (c == '*') {
        field.resize(width, '?');
        break;
      }
      field += upperCaseLetter(c);
    }
    field.resize(width, ' ');
    form += field;
  }
  return form;
}

bool matchesPattern(const std::string& name, const std::string& form) {
  const std::string nameForm = patternForm(name);
  for (std::size_t i = 0; i < form.size(); ++i)
    if (form[i] != '?' && form[i] != nameForm[i]) return false;
  return true;
}

}  // namespace

std::vector<std::string> findFiles(const std::string& pattern) {
  // A pattern may carry a drive and directory of its own; the current
  // directory of the current drive otherwise.
  const std::size_t split = pattern.find_last_of("\\/:");
  const std::string where = split == std::string::npos ? std::string() : pattern.substr(0, split + 1);
  const std::string form = patternForm(split == std::string::npos ? pattern : pattern.substr(split + 1));
  const auto directory = parseName(where.empty() ? std::string(".") : where);
  const auto hostDirectory = directory ? hostPathOf(*directory) : std::nullopt;
  if (!hostDirectory) return {};

  std::vector<std::string> names;
  for (const EntryName& entry : directoryNames(*hostDirectory)) {
    // A name that starts with a dot is a hidden file: reached by its name, never listed.
    if (entry.hostName.starts_with('.') || !matchesPattern(entry.dosName, form)) continue;
    if (isRegularFile(*hostDirectory / entry.hostName)) names.push_back(entry.dosName);
  }
  return names;
}

}  // namespace platform::dos
