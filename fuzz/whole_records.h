// For the fuzz targets that let the program write card files: every card
// file (.EDK) and backup (.BAK) that a run made or changed holds a header
// the program can load and whole records after it, nothing else.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "cardfile/outline.h"

namespace fuzz {

using Bytes = std::vector<std::uint8_t>;
// The files a target put in place itself, by host path, with their bytes.
// The program may rename one (a backup is the old card file), so a file
// that holds the bytes of any of them counts as placed.
using PlacedFiles = std::map<std::filesystem::path, Bytes>;

inline Bytes readHostFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeHostFile(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Header + k * record size, with a header that describes a card form.
inline bool holdsWholeRecords(const Bytes& bytes) {
  if (bytes.size() < 4) return false;
  const auto prefix = cardfile::readHeaderPrefix(std::span<const std::uint8_t, 4>(bytes.data(), 4));
  const int header = cardfile::headerSize(prefix.recordSize);
  if (prefix.recordSize <= 0 || header > cardfile::MaxRecordSize || bytes.size() < std::size_t(header)) return false;
  const auto outline = cardfile::outlineFromHeader(std::span<const std::uint8_t>(bytes.data(), header));
  return outline && (bytes.size() - header) % prefix.recordSize == 0;
}

inline bool isCardFileName(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
  return name.ends_with(".EDK") || name.ends_with(".BAK");
}

// Looks through `directory` and below (links are not followed) and aborts
// on a card file the run wrote that does not hold whole records.
inline void checkWrittenCardFiles(const std::filesystem::path& directory, const PlacedFiles& placed = {}) {
  namespace fs = std::filesystem;
  std::error_code error;
  for (fs::recursive_directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
    if (!it->is_regular_file(error) || it->is_symlink(error)) continue;
    if (!isCardFileName(it->path().filename().string())) continue;
    const Bytes bytes = readHostFile(it->path());
    const auto same = [&bytes](const auto& file) { return file.second == bytes; };
    if (std::any_of(placed.begin(), placed.end(), same)) continue;
    if (!holdsWholeRecords(bytes)) std::abort();
  }
}

}  // namespace fuzz
