/*
 * Replaces a card file by a complete new version written beside it. startUtilityFile makes the new
 * file and copies the header, the caller adds the records with readOrFail and writeUtilityOrFail,
 * and commitUtilityFile swaps the result in and reopens it. A step that fails ends the program
 * through fatalError, so callers have no results to test.
 */
#include "cardfile/commit.h"

#include <array>

#include "cardfile/current_file.h"
#include "cardfile/owned_file.h"
#include "cardfile/session_claim.h"
#include "console/fatal_errors.h"
#include "platform/dos/replace.h"

namespace cardfile {

namespace dos = platform::dos;

TransferBlock allocateTransferBlock(int blocks) {
  TransferBlock block = dos::allocateBlock(blocks);
  if (!block) console::fatalError(console::InsufficientMemory);
  return block;
}

// A short read counts as a failure too, so `count` must not reach past the end of the file.
void readOrFail(dos::Handle handle, std::uint8_t* into, int count, console::FatalCode fatalCode) {
  if (dos::readBytes(handle, into, count) != count) console::fatalError(fatalCode);
}

void writeUtilityOrFail(dos::Handle utility, const std::uint8_t* bytes, int count) {
  if (dos::writeBytes(utility, bytes, count) != count) console::fatalError(console::CannotWriteUtilityFile);
}

// The name in the result can differ from `wanted`, so the commit has to use that name and not
// tempName.
dos::NewUtilityFile createUtilityOrFail(const std::string& wanted) {
  dos::NewUtilityFile file = dos::createUtilityFile(wanted);
  if (file.handle == 0) console::fatalError(console::CannotOpenUtilityFile);
  return file;
}

dos::Handle openUtilityOrFail(const std::string& name) {
  const dos::Handle handle = dos::openRead(name);
  if (handle == 0) console::fatalError(console::CannotOpenUtilityFile);
  return handle;
}

void copyHeaderOrFail(dos::Handle from, dos::Handle to, console::FatalCode readFailureCode) {
  // Large enough for the current header, since loadHeader refuses a size above MaxRecordSize.
  std::array<std::uint8_t, MaxRecordSize> header;
  if (!dos::seekTo(from, 0)) console::fatalError(readFailureCode);
  readOrFail(from, header.data(), cardFile.firstCardOffset, readFailureCode);
  writeUtilityOrFail(to, header.data(), cardFile.firstCardOffset);
}

dos::NewUtilityFile startUtilityFile() {
  dos::NewUtilityFile utility = createUtilityOrFail(cardFile.tempName);
  copyHeaderOrFail(cardFile.handle, utility.handle);
  return utility;
}

void commitUtilityFile(const dos::NewUtilityFile& utility) {
  commitNewVersion(utility.handle, utility.name, OldVersion::KeptAsBackup);
}

void commitNewVersion(dos::Handle utility, const std::string& newName, OldVersion oldVersion) {
  CardFile& file = ownedCardFile;
  if (!dos::flushToDisk(utility)) console::fatalError(console::CannotWriteUtilityFile);
  // The new version is claimed through its handle, so this has to come before the handle is
  // closed.
  platform::FileClaim newVersionClaim = claimNewVersion(utility);
  dos::closeFile(utility);
  dos::closeFile(file.handle);
  file.handle = 0;
  // When the new version cannot take the card file's place, the change is
  // lost: the program ends as when the card file cannot be opened again,
  // instead of going on as if the card had been saved.
  const std::string backup = oldVersion == OldVersion::KeptAsBackup ? file.backupName : std::string();
  if (!dos::replaceKeepingBackup(newName, file.fileName, backup)) {
    console::fatalError(console::CannotOpenDataFile);
  }
  // Up to here the session holds both claims, so the card file is not left unclaimed during the
  // exchange.
  file.claim = std::move(newVersionClaim);  // and the old version's claim ends
  file.handle = dos::openRead(file.fileName);
  // A failed open is turned into length -1, so that it and a failed length query end in the same
  // fatal error.
  const std::int32_t length = file.handle == 0 ? -1 : dos::fileLength(file.handle);
  if (length < 0) console::fatalError(console::CannotOpenDataFile);
  // currentOffset is left alone; if the file became shorter, the next readCard brings it back into
  // range.
  file.endOffset = length;
}

}  // namespace cardfile
