/*
 * Runs a merge from start to end, either from an input file the user chooses or from cards already
 * in memory. Both ways fill a copy file and hand it to sortAndCombine, with one UtilityNames
 * carrying the file names between the stages. The current file is not replaced until combining
 * commits a new version, so giving up earlier leaves it unchanged.
 */
#include "merge/merge.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "cardfile/current_file.h"
#include "cardfile/tags.h"
#include "cardform/card_view.h"
#include "console/keyboard.h"
#include "console/notices.h"
#include "console/screen.h"
#include "files/file_entry.h"
#include "merge/combine.h"
#include "merge/copy.h"
#include "merge/dialog.h"
#include "merge/stages.h"

namespace merge {

namespace {

namespace dos = platform::dos;
using cardfile::cardFile;
using console::screen;

constexpr std::string_view AlignmentErrorText =
    "Data alignment error. Check lines/record number.    Press any key.";

// The end of every merge that began to copy: the alignment error waits
// for a key; the other ends are told until the next key.
void report(Outcome outcome, std::int32_t cards, const std::string& inputPath) {
  switch (outcome) {
    case Outcome::Done:
      // The count is of cards copied, not of cards gained: 10 input cards of which 3 each replace
      // an equal current card are told as 10, though the file grows by 7.
      console::tellDone(console::cardCountText(cards) + " merged from " + inputPath + ".");
      return;
    case Outcome::Stopped:
      console::tellDone("Merge stopped: the file is as it was.");
      return;
    case Outcome::AlignmentError:
      showText(screen.promptRow, AlignmentErrorText);
      console::blankMessageRow(screen.messageRow);
      console::waitKey();
      return;
  }
}

void reloadCurrentFile(const UtilityNames& names, console::CursorPosition cursor) {
  files::enterFileName(files::EntryMode::Load, cardFile.fileName);
  cardfile::clearTags();
  cardfile::readCard(0);
  cardform::showCard();
  dos::deleteUtilityFile(names.copy);
  console::setCursor(cursor.column, cursor.row);
}

}  // namespace

bool mergeFile() {
  const console::CursorPosition cursor = console::getCursor();
  InputFile input;
  if (!chooseInput(input)) return false;
  UtilityNames names;
  const Copied copied = copyInput(input, names);
  // A copy that was stopped or misaligned skips combining but still goes through the report and
  // the reload, which deletes it.
  const Outcome outcome = copied.outcome == Outcome::Done ? sortAndCombine(names) : copied.outcome;
  report(outcome, copied.cards, input.path);
  reloadCurrentFile(names, cursor);
  return true;
}

void mergeCards(std::span<const std::uint8_t> cards, std::span<const CardEdit> edits) {
  UtilityNames names;
  MergeBuffer copy = startCopy(names);
  // The span must hold whole records: at 200 bytes each, 600 bytes are added from offsets 0, 200
  // and 400.
  for (std::size_t at = 0; at < cards.size(); at += recordSize()) copy.add(cards.subspan(at, recordSize()));
  copy.flush();
  // Combining may allocate a transfer block of its own, so this one is released first.
  copy.block.reset();
  dos::closeFile(copy.file);
  sortAndCombine(names, edits);
  dos::deleteUtilityFile(names.copy);
}

}  // namespace merge
