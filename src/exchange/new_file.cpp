#include "exchange/new_file.h"

#include <algorithm>

#include "cardfile/commit.h"
#include "cardfile/current_file.h"
#include "cardfile/sort.h"
#include "console/notices.h"
#include "platform/dos.h"

namespace exchange {

namespace {

namespace dos = platform::dos;
using cardfile::cardFile;

std::string withExtension(const std::string& name, const char* extension) {
  dos::PathParts parts = dos::splitPath(name);
  parts.extension = extension;
  return dos::joinPath(parts);
}

// Removes the utility file unless it became the card file.
class UtilityFile {
 public:
  explicit UtilityFile(std::string name) : name_(std::move(name)) {}
  ~UtilityFile() {
    if (!placed_) dos::deleteFile(name_);
  }
  UtilityFile(const UtilityFile&) = delete;
  UtilityFile& operator=(const UtilityFile&) = delete;

  const std::string& name() const { return name_; }
  void placed() { placed_ = true; }

 private:
  std::string name_;
  bool placed_ = false;
};

void writeInBlocks(dos::Handle handle, const std::vector<std::uint8_t>& bytes) {
  for (std::size_t at = 0; at < bytes.size(); at += dos::BlockSize) {
    const std::size_t count = std::min<std::size_t>(dos::BlockSize, bytes.size() - at);
    cardfile::writeUtilityOrFail(handle, bytes.data() + at, static_cast<int>(count));
  }
}

bool isSorted(std::uint8_t fileType) { return fileType != static_cast<std::uint8_t>(cardfile::FileType::Basic); }

// Gives the file's length.
std::int32_t flushFile(const std::string& path) {
  const dos::Handle handle = cardfile::openUtilityOrFail(path);
  const bool flushed = dos::flushToDisk(handle);
  const std::int32_t length = dos::fileLength(handle);
  dos::closeFile(handle);
  if (!flushed || length < 0) console::fatalError(console::CannotWriteUtilityFile);
  return length;
}

}  // namespace

std::int32_t createCardFile(const std::string& name, const cardfile::HeaderDesign& design,
                            const std::vector<std::uint8_t>& records) {
  const std::vector<std::uint8_t> header = cardfile::buildHeader(design);
  cardFile.fileName = name;
  cardFile.tempName = withExtension(name, ".$$$");
  cardFile.outline = *cardfile::outlineFromHeader(header);
  cardFile.firstCardOffset = static_cast<std::int32_t>(header.size());

  UtilityFile utility(cardFile.tempName);
  const dos::Handle handle = cardfile::createUtilityOrFail(utility.name());
  writeInBlocks(handle, header);
  writeInBlocks(handle, records);
  dos::closeFile(handle);
  if (isSorted(design.fileType)) cardfile::sortUtilityFile(utility.name());
  const std::int32_t length = flushFile(utility.name());
  if (!dos::renameFile(utility.name(), name)) console::fatalError(console::CannotWriteNewFile);
  utility.placed();
  return (length - cardFile.firstCardOffset) / cardFile.outline.recordSize;
}

}  // namespace exchange
