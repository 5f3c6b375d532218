/*
 * Turns the chosen input into a copy file beside the current one. Records arrive already reshaped
 * to the current layout, have their lines re-ordered and go through a MergeBuffer, behind a copy
 * of the current file's header. Card files and text files have a loop each, differing in how a
 * record is read and checked. The name stored on the way lets the later stages open and delete the
 * copy.
 */
#include "merge/copy.h"

#include <optional>
#include <string>
#include <string_view>

#include "cardfile/card_walk.h"
#include "cardfile/current_file.h"
#include "console/keys_row.h"
#include "console/screen.h"
#include "merge/input_records.h"
#include "platform/video.h"

namespace merge {

namespace dos = platform::dos;
using cardfile::cardFile;
using console::screen;

namespace {

constexpr int InputPathColumn = 30;
constexpr std::string_view MergingInputText = "Merging input file: ";
constexpr std::string_view CopyingText = "Copying the input file into the utility file.";

// A card whose first line is blank after the re-ordering is left out.
void writeReordered(MergeBuffer& copy, const Card& card, const cardfile::LineMap& map) {
  const Card merged = reordered(card, map);
  if (hasFirstLine(merged)) copy.add(merged);
}

Outcome copyCardFileInput(const InputFile& input, MergeBuffer& copy) {
  const cardfile::CardOutline layout = readInputLayout(input.cardInput);
  cardfile::RecordReader records = inputRecords(input.cardInput, layout);
  for (;;) {
    if (escPressed()) return Outcome::Stopped;
    const std::optional<Card> card = readCardRecord(records, layout);
    if (!card) return Outcome::Done;
    writeReordered(copy, *card, input.lineMap);
  }
}

// A record that starts with a blank line shows that the lines per record
// do not match the text: the copy stops.
Outcome copyTextFileInput(const InputFile& input, MergeBuffer& copy) {
  for (;;) {
    if (escPressed()) return Outcome::Stopped;
    const std::optional<Card> card = readTextRecord(*input.textInput, input.linesPerRecord);
    // An incomplete last record also ends the copy as Done: with 3 lines per record, a text of 8
    // lines gives two records and its last 2 lines are dropped.
    if (!card) return Outcome::Done;
    if (!hasFirstLine(*card)) return Outcome::AlignmentError;
    writeReordered(copy, *card, input.lineMap);
  }
}

}  // namespace

MergeBuffer startCopy(UtilityNames& names) {
  MergeBuffer copy =
      startMergeBuffer(createBesideCurrentFile("$SRTTMP$.$$$", names.copy), cardfile::allocateTransferBlock());
  copyHeader(cardFile.handle, copy.file);
  return copy;
}

Copied copyInput(InputFile& input, UtilityNames& names) {
  console::writeKeysLine(console::EscQuitKeys);
  showProgress(screen.promptRow, MergingInputText);
  console::putText(InputPathColumn, screen.promptRow, console::Colour::Status,
                   std::string_view(input.path).substr(0, platform::ScreenColumns - InputPathColumn));
  showProgress(screen.messageRow, CopyingText);
  MergeBuffer copy = startCopy(names);
  const Outcome copied = input.textInput ? copyTextFileInput(input, copy) : copyCardFileInput(input, copy);
  // Cards still in the buffer must reach the file before its handle is closed, whatever the
  // outcome.
  copy.flush();
  input.close();
  dos::closeFile(copy.file);
  return {copied, copy.added};
}

}  // namespace merge
