/*
 * Keeps the one current card file, its outline and its position, and reads its cards. A file is
 * opened by name, loadHeader takes the outline and the offsets from its header, and
 * settleLoadedFile makes it the loaded file; readCard then moves between the cards. Positions are
 * kept as byte offsets, and card numbers are worked out from them. The header and the current card
 * share cardBuffer, so loadedLabels has to be used before a card is read.
 */
#include "cardfile/current_file.h"

#include "cardfile/card_walk.h"
#include "cardfile/owned_file.h"
#include "console/fatal_errors.h"
#include "platform/module_state.h"

namespace cardfile {

CardFile ownedCardFile;
const platform::StartState<CardFile> ownedCardFileStart(ownedCardFile);
// A read-only name for the same object, so a change made through ownedCardFile shows here at once.
const CardFile& cardFile = ownedCardFile;

namespace dos = platform::dos;

namespace {

// Both names are built from fileName, so it has to be set first.
void nameCompanionFiles() {
  ownedCardFile.backupName = dos::withExtension(ownedCardFile.fileName, ".BAK");
  ownedCardFile.tempName = dos::withExtension(ownedCardFile.fileName, ".$$$");
}

}  // namespace

void forgetEveryFile() { ownedCardFile = {}; }

void nameCardFile(const std::string& fullName) {
  ownedCardFile.fileName = fullName;
  nameCompanionFiles();
}

// The backup and utility names still belong to the previous file until settleLoadedFile runs.
bool openCardFileNamed(const std::string& fullName) {
  ownedCardFile.fileName = fullName;
  return reopenCardFile();
}

bool reopenCardFile() {
  CardFile& file = ownedCardFile;
  closeCardFile();
  file.handle = dos::openRead(file.fileName);
  return file.handle != 0;
}

bool closeCardFile() {
  CardFile& file = ownedCardFile;
  if (file.handle == 0) return false;
  dos::closeFile(file.handle);
  // The 0 makes a second close do nothing and return false.
  file.handle = 0;
  return true;
}

void settleLoadedFile() {
  ownedCardFile.loaded = true;
  nameCompanionFiles();
}

// The outline and firstCardOffset are not in the mark, so it suits a name entry given up before
// loadHeader has replaced them.
LoadedFileMark markLoadedFile() { return {cardFile.loaded, cardFile.fileName, cardFile.endOffset}; }

void returnToLoadedFile(const LoadedFileMark& mark) {
  CardFile& file = ownedCardFile;
  if (!mark.loaded) {
    file.fileName.clear();
    file.claim.reset();
    return;
  }
  file.fileName = mark.fileName;
  reopenCardFile();
  file.endOffset = mark.endOffset;
}

// `header` must be one that outlineFromHeader accepts, such as buildHeader makes for a valid
// design. Card 1 follows the header directly, so the header's size is also firstCardOffset.
void nameNewCardFile(const std::string& fullName, std::span<const std::uint8_t> header) {
  CardFile& file = ownedCardFile;
  file.fileName = fullName;
  nameCompanionFiles();
  file.outline = *outlineFromHeader(header);
  file.firstCardOffset = static_cast<std::int32_t>(header.size());
}

void holdClaim(platform::FileClaim claim) { ownedCardFile.claim = std::move(claim); }

void letGoOfClaim() { ownedCardFile.claim.reset(); }

bool isCurrentHostFile(const std::filesystem::path& path) {
  const std::optional<std::filesystem::path> current = dos::hostPath(cardFile.fileName);
  std::error_code ignored;
  // With an error code, equivalent reports a missing file as false instead of throwing.
  return current && std::filesystem::equivalent(path, *current, ignored);
}

bool isCurrentFile(const std::string& name) {
  // Compared by name first, because a file that is named but not yet on the disk cannot be matched
  // as a host file.
  if (name == cardFile.fileName) return true;
  const std::optional<std::filesystem::path> path = dos::hostPath(name);
  return path && isCurrentHostFile(*path);
}

void forgetDeletedFile() {
  CardFile& file = ownedCardFile;
  closeCardFile();
  file.claim.reset();
  file.loaded = false;
  file.fileName.clear();
  // With the end at 0, hasCards is false and readCard reads nothing.
  file.endOffset = 0;
}

namespace {

[[noreturn]] void unreadable() { console::fatalError(console::CannotReadDataFile); }

}  // namespace

void loadHeader() {
  CardFile& file = ownedCardFile;
  std::uint8_t prefixBytes[4];
  // The handle must stand at the start of the file, as after a fresh open. These 4 bytes hold the
  // record size, from which the header's full size follows.
  if (dos::readBytes(file.handle, prefixBytes, 4) != 4) unreadable();
  const auto prefix = readHeaderPrefix(std::span<const std::uint8_t, 4>(prefixBytes));
  const int size = headerSize(prefix.recordSize);
  // A header longer than the buffer cannot be one this program wrote.
  if (size > MaxRecordSize) unreadable();
  if (!dos::seekTo(file.handle, 0) || dos::readBytes(file.handle, file.cardBuffer.data(), size) != size) {
    unreadable();
  }
  const auto outline = outlineFromHeader(std::span<const std::uint8_t>(file.cardBuffer.data(), size));
  if (!outline) unreadable();

  file.outline = *outline;
  file.firstCardOffset = size;
  // Cards are whole records: a trailing partial record is never read.
  file.endOffset = wholeRecordEnd(dos::fileLength(file.handle), file.firstCardOffset, file.outline.recordSize);
  // Card 1 is current but not yet read: the buffer still holds the header until readCard runs.
  file.currentOffset = file.firstCardOffset;
  ++file.loadCount;
}

std::span<const std::uint8_t> loadedLabels() {
  const std::span<const std::uint8_t> header(cardFile.cardBuffer.data(),
                                             static_cast<std::size_t>(cardFile.firstCardOffset));
  return headerLabels(header, cardFile.outline);
}

bool hasCards() { return cardFile.endOffset > cardFile.firstCardOffset; }

// With a 300-byte header and 100-byte records, offset 500 gives (500 - 300) / 100 + 1 = 3, and
// cardOffset(3) gives 500 again.
std::int32_t cardNumber() {
  return (cardFile.currentOffset - cardFile.firstCardOffset) / cardFile.outline.recordSize + 1;
}

std::int32_t cardCount() {
  return (cardFile.endOffset - cardFile.firstCardOffset) / cardFile.outline.recordSize;
}

std::int32_t cardOffset(std::int32_t number) {
  return cardFile.firstCardOffset + (number - 1) * cardFile.outline.recordSize;
}

void readCard(int move) {
  CardFile& file = ownedCardFile;
  file.cardChanged = false;
  if (!hasCards()) return;
  const int recordSize = file.outline.recordSize;
  // With cards from 300 to 1000 and 100-byte records, going back from 300 gives 200, which becomes
  // 900, the last card; going on from 900 gives 1000, which becomes 300. A larger jump past an end
  // also lands on the first or last card and is not counted round.
  file.currentOffset += move * recordSize;
  if (file.currentOffset < file.firstCardOffset) file.currentOffset = file.endOffset - recordSize;
  if (file.currentOffset >= file.endOffset) file.currentOffset = file.firstCardOffset;
  if (!dos::seekTo(file.handle, file.currentOffset) ||
      dos::readBytes(file.handle, file.cardBuffer.data(), recordSize) != recordSize) {
    unreadable();
  }
}

void firstCard() {
  ownedCardFile.currentOffset = cardFile.firstCardOffset;
  readCard(0);
}

void lastCard() {
  // Without cards this lies before firstCardOffset; readCard then returns early and the offset is
  // repaired once there are cards.
  ownedCardFile.currentOffset = cardFile.endOffset - cardFile.outline.recordSize;
  readCard(0);
}

// Number 0 therefore reads the last card, and cardCount() + 1 reads card 1.
void readCardNumber(std::int32_t number) {
  ownedCardFile.currentOffset = cardOffset(number);
  readCard(0);
}

void markCardChanged() { ownedCardFile.cardChanged = true; }

void markCardUnchanged() { ownedCardFile.cardChanged = false; }

}  // namespace cardfile
