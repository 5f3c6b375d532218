// The one open card file and its current card.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "cardfile/outline.h"
#include "platform/dos.h"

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
};

extern CardFile cardFile;

// Closes the card file if it is open and opens `fileName` again for
// reading; false when it does not open.
bool reopenCardFile();

bool hasCards();
// The current card's number, counted from 1.
std::int16_t cardNumber();
// Makes the previous (-1), the same (0) or the next (+1) card current and
// reads it; wraps around at both ends and repairs an offset out of range.
void readCard(int move);
void firstCard();
void lastCard();
// Draws the current card's text, its tag indicator and its number.
void showCard();
void showCardNumber();
// "Tagged" beside the top border when the current card carries a tag,
// blanks otherwise.
void showTagIndicator();

}  // namespace cardfile
