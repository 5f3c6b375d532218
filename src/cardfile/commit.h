// Putting a rewritten card file in place. Every change to a card file is
// written as a complete new file into the utility file (tempName), which
// then takes the card file's place; the old version becomes the backup.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "console/fatal_errors.h"
#include "platform/dos.h"

namespace cardfile {

// The steps every rewrite of a card file shares. Each failure ends the
// program with its fatal error; nothing is retried.
using TransferBlock = std::unique_ptr<std::uint8_t[]>;
// A 65534-byte block, or `blocks` of them in one ("Insufficient memory"
// when there is none).
TransferBlock allocateTransferBlock(int blocks = 1);
// Exactly `count` bytes, or the fatal error `fatalCode` ("Cannot read data
// file" unless the caller reads another file).
void readOrFail(platform::dos::Handle handle, std::uint8_t* into, int count,
                console::FatalCode fatalCode = console::CannotReadDataFile);
// Exactly `count` bytes, or "Cannot write to utility file".
void writeUtilityOrFail(platform::dos::Handle utility, const std::uint8_t* bytes, int count);
// A new, empty utility file of this run (see platform/utility_files.h)
// under `wanted`, or under another free name when `wanted` is taken; a
// fatal error removes it. "Cannot open utility file" when none can be made.
platform::dos::NewUtilityFile createUtilityOrFail(const std::string& wanted);
// An existing utility file open for reading, or "Cannot open utility file".
platform::dos::Handle openUtilityOrFail(const std::string& name);
// Copies the current file's header (firstCardOffset bytes) from the start
// of `from` to `to`; `from` is left positioned at card 1.
void copyHeaderOrFail(platform::dos::Handle from, platform::dos::Handle to,
                      console::FatalCode readFailureCode = console::CannotReadDataFile);
// Creates the utility file (tempName, or another name when that is taken)
// and copies the card file's header into it; the card file is left
// positioned at card 1.
platform::dos::NewUtilityFile startUtilityFile();

// Exchanges the utility file, open for writing, for the card file: closes
// both, keeps the old card file as backupName and the new one as
// fileName, reopens fileName read-only and takes endOffset from its
// length. The utility file reaches the disk before anything is exchanged,
// so the card file always names a complete version, and the session's
// claim moves to it before it takes the name.
void commitUtilityFile(const platform::dos::NewUtilityFile& utility);
// What becomes of the card file's old version in an exchange.
enum class OldVersion { KeptAsBackup, Dropped };
// The same exchange for a new version written under `newName` (the merge's
// own utility files); the old version is kept as backupName or dropped.
void commitNewVersion(platform::dos::Handle newVersion, const std::string& newName, OldVersion oldVersion);

}  // namespace cardfile
