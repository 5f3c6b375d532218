#include "merge/combine.h"

#include "cardfile/card_walk.h"
#include "cardfile/collation.h"
#include "cardfile/current_file.h"
#include "cardfile/sort.h"
#include "console/keyboard.h"
#include "console/screen.h"

namespace merge {

namespace dos = platform::dos;
using cardfile::cardFile;
using console::screen;

namespace {

constexpr std::string_view SortingText = "Sorting the utility file.";
constexpr std::string_view RenamingText = "Renaming the files.";
constexpr std::string_view CombiningText = "Merging the utility file with the current file.";

// ---- Combining with the current file ----

// The current file holds no card: the sorted copy becomes the card file
// and no backup is made.
void putCopyInPlace(const UtilityNames& names) {
  showProgress(screen.messageRow, RenamingText);
  const dos::Handle copy = cardfile::openUtilityOrFail(names.copy);
  cardfile::commitNewVersion(copy, names.copy, cardfile::OldVersion::Dropped);
}

// One side of the merge: the cards of an open file, taken one at a time,
// with the edits made to them on the way.
struct CardStream {
  cardfile::RecordReader cards;
  std::span<const CardEdit> edits;     // ascending
  std::int32_t number = 0;             // of the next card read
  std::span<const std::uint8_t> head;  // valid until the next card is read
  bool hasHead = false;
};

CardStream openCardStream(dos::Handle handle, std::int32_t endOffset, console::FatalCode readFailure,
                          std::span<const CardEdit> edits = {}) {
  const std::int32_t end = cardfile::wholeRecordEnd(endOffset, cardFile.firstCardOffset, recordSize());
  return {cardfile::RecordReader(handle, {cardFile.firstCardOffset, end, recordSize()}, readFailure), edits, 0, {}};
}

// The next card of the side as edited: a card taken out is passed over, a
// replaced one is its new record. Empty after the last.
std::span<const std::uint8_t> nextEditedCard(CardStream& side) {
  for (;;) {
    const std::span<const std::uint8_t> card = side.cards.next();
    const std::int32_t number = side.number++;
    if (card.empty() || side.edits.empty() || side.edits.front().card != number) return card;
    const CardEdit& edit = side.edits.front();
    side.edits = side.edits.subspan(1);
    if (!edit.record.empty()) return edit.record;
  }
}

// Reads the next card unless one is waiting; false when the side is done.
bool fillHead(CardStream& side) {
  if (!side.hasHead) {
    side.head = nextEditedCard(side);
    side.hasHead = !side.head.empty();
  }
  return side.hasHead;
}

// In a Basic file the current cards come first; otherwise the smaller card
// goes first, and an input card equal to a current card takes its place.
// False when stopped with Esc.
bool mergeCards(CardStream& current, CardStream& input, MergeBuffer& merged) {
  for (;;) {
    if (escPressed()) return false;
    const bool haveCurrent = fillHead(current);
    const bool haveInput = fillHead(input);
    if (!haveCurrent && !haveInput) return true;
    const int order = !haveInput     ? -1
                      : !haveCurrent ? 1
                      : isBasicFile()
                          ? -1
                          : cardfile::compareCards(current.head, input.head, cardFile.outline.lineBytes,
                                                   cardFile.outline.fileType);
    if (order == 0) current.hasHead = false;
    CardStream& taken = order < 0 ? current : input;
    merged.add(taken.head);
    taken.hasHead = false;
  }
}

Outcome combineWithCurrentFile(UtilityNames& names, std::span<const CardEdit> edits) {
  if (!cardfile::hasCards()) {
    putCopyInPlace(names);
    return Outcome::Done;
  }
  cardfile::TransferBlock block = cardfile::allocateTransferBlock();
  showProgress(screen.messageRow, CombiningText);
  MergeBuffer merged = startMergeBuffer(createBesideCurrentFile("$MRGTMP$.$$$", names.merge), std::move(block));
  const dos::Handle copy = cardfile::openUtilityOrFail(names.copy);
  copyHeader(copy, merged.file);

  CardStream current = openCardStream(cardFile.handle, cardFile.endOffset, console::CannotReadDataFile, edits);
  CardStream input = openCardStream(copy, dos::fileLength(copy), console::CannotReadInputFile);
  const bool finished = mergeCards(current, input, merged);
  merged.flush();
  merged.block.reset();
  dos::closeFile(copy);
  if (!finished) {
    dos::closeFile(merged.file);
    dos::deleteUtilityFile(names.merge);
    return Outcome::Stopped;
  }
  cardfile::commitNewVersion(merged.file, names.merge, cardfile::OldVersion::KeptAsBackup);
  return Outcome::Done;
}

}  // namespace

Outcome sortAndCombine(UtilityNames& names, std::span<const CardEdit> edits) {
  if (!isBasicFile()) {
    showProgress(screen.messageRow, SortingText);
    if (cardfile::sortUtilityFile(names.copy) == console::Key::Esc) return Outcome::Stopped;
  }
  return combineWithCurrentFile(names, edits);
}

}  // namespace merge
