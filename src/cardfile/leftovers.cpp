#include "cardfile/leftovers.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cardfile/current_file.h"
#include "cardfile/sort.h"
#include "platform/dos.h"

namespace cardfile {

namespace {

namespace dos = platform::dos;

std::string besideCardFile(const std::string& name) {
  const dos::PathParts card = dos::splitPath(cardFile.fileName);
  const dos::PathParts parts = dos::splitPath(name);
  return dos::joinPath({card.drive, card.directory, parts.base, parts.extension});
}

// The first `count` bytes of the file; nothing when it cannot be read.
std::optional<std::vector<std::uint8_t>> firstBytes(const std::string& name, std::int64_t count) {
  const dos::Handle handle = dos::openRead(name);
  if (handle == 0) return std::nullopt;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count));
  const bool read = dos::readBytes(handle, bytes.data(), static_cast<int>(count)) == count;
  dos::closeFile(handle);
  if (!read) return std::nullopt;
  return bytes;
}

using Header = std::vector<std::uint8_t>;

// The file begins with `header`, or is a beginning of it.
bool holdsTheHeader(const std::string& name, const dos::LeftFile& left, const Header& header) {
  const std::int64_t count = std::min<std::int64_t>(left.length, static_cast<std::int64_t>(header.size()));
  const auto bytes = firstBytes(name, count);
  return bytes && std::equal(bytes->begin(), bytes->end(), header.begin());
}

// Whole records of the loaded layout, every line ended by its NUL, no more
// than a run of the sort holds.
bool holdsRecords(const std::string& name, const dos::LeftFile& left) {
  const int recordSize = cardFile.outline.recordSize;
  const int lineBytes = cardFile.outline.lineBytes;
  if (left.length > dos::BlockSize || left.length % recordSize != 0) return false;
  const auto bytes = firstBytes(name, left.length);
  if (!bytes) return false;
  for (std::size_t end = static_cast<std::size_t>(lineBytes); end <= bytes->size(); end += lineBytes) {
    if ((*bytes)[end - 1] != 0) return false;
  }
  return true;
}

// "TMP", a decimal counter and ".$$$", as the sort names its runs.
bool isRunName(const std::string& name) {
  constexpr std::size_t Prefix = 3;
  constexpr std::size_t Suffix = 4;
  if (name.size() <= Prefix + Suffix || name.compare(0, Prefix, "TMP") != 0 ||
      name.compare(name.size() - Suffix, Suffix, ".$$$") != 0) {
    return false;
  }
  return std::all_of(name.begin() + Prefix, name.end() - Suffix,
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

// The left file under `name` when it holds the card file's header.
std::optional<dos::LeftFile> leftWithHeader(const std::string& name, const Header& header) {
  const auto left = dos::leftByEndedSession(name);
  if (!left || !holdsTheHeader(name, *left, header)) return std::nullopt;
  return left;
}

void removeIfLeftWithHeader(const std::string& name, const Header& header) {
  if (leftWithHeader(name, header)) dos::deleteFile(name);
}

// The run files of a sort of the merge copy `copy`: only those written
// after it, since a run is made from the copy.
void removeRunsOf(const dos::LeftFile& copy) {
  const dos::PathParts card = dos::splitPath(cardFile.fileName);
  for (const std::string& found : dos::findFiles(card.drive + card.directory + "TMP*.$$$")) {
    if (!isRunName(found)) continue;
    const std::string name = besideCardFile(found);
    const auto left = dos::leftByEndedSession(name);
    if (left && left->modifiedNs >= copy.modifiedNs && holdsRecords(name, *left)) dos::deleteFile(name);
  }
}

}  // namespace

std::string mergeCopyName() { return besideCardFile("$SRTTMP$.$$$"); }

std::string mergeResultName() { return besideCardFile("$MRGTMP$.$$$"); }

void removeLeftUtilityFiles() {
  const auto header = firstBytes(cardFile.fileName, cardFile.firstCardOffset);
  if (!header) return;
  removeIfLeftWithHeader(cardFile.tempName, *header);
  removeIfLeftWithHeader(besideCardFile(SortOutputName), *header);
  removeIfLeftWithHeader(mergeResultName(), *header);
  const std::string copyName = mergeCopyName();
  const auto copy = leftWithHeader(copyName, *header);
  if (!copy) return;
  removeRunsOf(*copy);
  dos::deleteFile(copyName);
}

}  // namespace cardfile
