// The one open card file and its current card.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "cardfile/outline.h"
#include "platform/dos.h"
#include "platform/file_claim.h"

namespace cardfile {

struct CardFile {
  bool loaded = false;
  std::string fileName;
  std::string backupName;
  std::string tempName;
  platform::dos::Handle handle = 0;  // 0 when no file was ever opened
  std::int32_t firstCardOffset = 0;
  std::int32_t endOffset = 0;
  std::int32_t currentOffset = 0;
  CardOutline outline = defaultOutline();
  std::array<std::uint8_t, MaxRecordSize> cardBuffer{};  // the current card, or the header just read
  bool cardChanged = false;
  // This session's claim on the loaded card file (cardfile/session_claim.h):
  // no other session loads the file while it is held.
  std::optional<platform::FileClaim> claim;
  // Counts the headers loaded, so that what belongs to one loaded file
  // (the search's chosen line) can tell when another one came.
  std::uint32_t loadCount = 0;
};

// The current card file, for reading. Only cardfile/ changes it, through
// the operations below (its own modules through cardfile/owned_file.h).
extern const CardFile& cardFile;

// The state of a run that has loaded no file: no name, no claim.
void forgetEveryFile();
// Names `fullName` (a full DOS name) the current file, with its backup
// and utility file, not opened.
void nameCardFile(const std::string& fullName);
// Names `fullName` the current file and opens it for reading; false when it
// does not open. Nothing else changes until its header is loaded.
bool openCardFileNamed(const std::string& fullName);
// Closes the card file if it is open and opens `fileName` again for
// reading; false when it does not open.
bool reopenCardFile();
// Closes the card file if it is open; true when it was.
bool closeCardFile();

// The file whose header was just loaded is the loaded file, its backup
// (".BAK") and utility file (".$$$") named after it.
void settleLoadedFile();

// What a name entry that may be given up puts back.
struct LoadedFileMark {
  bool loaded;
  std::string fileName;
  std::int32_t endOffset;
};
LoadedFileMark markLoadedFile();
// The file of `mark` is current again, open for reading; with no file
// loaded then, there is no file at all afterwards (no name, no claim).
void returnToLoadedFile(const LoadedFileMark& mark);

// Makes the card file about to be written whole under `fullName`, with
// `header`, the current file: its outline and its utility file's name; it
// is neither there nor open yet.
void nameNewCardFile(const std::string& fullName, std::span<const std::uint8_t> header);
// The current file is held by `claim` (taken on its new version), and the
// claim held before ends.
void holdClaim(platform::FileClaim claim);
// The session's claim on the current file ends (a command is done with it).
void letGoOfClaim();

// True when the host file at `path` is the card file, under any of its
// names (a link, a second mount of its directory).
bool isCurrentHostFile(const std::filesystem::path& path);
// True when the full DOS name `name` names the card file: its own name,
// or another name of the same host file (a second drive letter over its
// directory, a link), which would be written over with it.
bool isCurrentFile(const std::string& name);

// The loaded file is gone from the disk: it is closed, its claim let go (so
// that any session may make the name again), and no file is loaded. The
// outline stays, for the form still on the screen.
void forgetDeletedFile();

// Reads the header of the open card file into the card buffer and takes
// its outline; card 1 becomes current. The cards are the whole records
// after the header. A header no card form can hold ends the program
// ("Cannot read data file").
void loadHeader();
// The label slots of the header just loaded (still in the card buffer).
std::span<const std::uint8_t> loadedLabels();

bool hasCards();
// The current card's number, counted from 1.
std::int32_t cardNumber();
// The number of whole cards in the file.
std::int32_t cardCount();
// Where card `number` (counted from 1) starts in the file.
std::int32_t cardOffset(std::int32_t number);
// Makes the previous (-1), the same (0) or the next (+1) card current and
// reads it; wraps around at both ends and repairs an offset out of range.
void readCard(int move);
void firstCard();
void lastCard();
// Makes card `number` current and reads it; a number outside the cards is
// repaired as readCard repairs an offset.
void readCardNumber(std::int32_t number);

// The card on the form differs from the card buffer (an edit, a cleared
// card): the changes are the user's until saved or dropped. readCard
// clears the mark.
void markCardChanged();
// The form shows no changes to keep (a card cleared away).
void markCardUnchanged();

}  // namespace cardfile
