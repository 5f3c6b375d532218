/*
 * Lays out a card file in memory, the header first and then one record per card in the order
 * given. The record sizes come from the same design as the header, so the two agree.
 */
#include "support/card_files.h"

namespace support {

std::vector<std::uint8_t> cardFileBytes(const cardfile::HeaderDesign& design,
                                        const std::vector<CardLines>& cards) {
  std::vector<std::uint8_t> bytes = cardfile::buildHeader(design);
  const int dividers = static_cast<int>(design.dividerRows.size());
  // The rows are counted inclusively, less the dividers, which hold no card line.
  const int lineCount = design.lastRow - cardfile::DesignFirstRow + 1 - dividers;
  // The inclusive width plus one byte: 50 columns give 51.
  const int lineBytes = design.rightColumn - cardfile::DesignLeftColumn + 2;
  for (const CardLines& card : cards) {
    const auto record = cardfile::buildRecord(lineCount, lineBytes, card);
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  return bytes;
}

std::vector<CardLines> numberedCards(int count) {
  std::vector<CardLines> cards;
  for (int i = 1; i <= count; ++i) cards.push_back({"Card " + std::to_string(i)});
  return cards;
}

}  // namespace support
