// The one open card file and its current card.
#pragma once

#include <array>
#include <cstdint>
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

extern CardFile cardFile;

// Closes the card file if it is open and opens `fileName` again for
// reading; false when it does not open.
bool reopenCardFile();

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

}  // namespace cardfile
