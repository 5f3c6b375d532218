#include "merge/merge.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cardfile/card_walk.h"
#include "cardfile/collation.h"
#include "cardfile/commit.h"
#include "cardfile/current_file.h"
#include "cardfile/line_map.h"
#include "cardfile/sort.h"
#include "cardfile/tags.h"
#include "cardform/card_view.h"
#include "cardform/form.h"
#include "cardform/line_pairs.h"
#include "console/fatal_errors.h"
#include "console/help.h"
#include "console/keys_row.h"
#include "console/notices.h"
#include "console/prompt.h"
#include "console/questions.h"
#include "console/screen.h"
#include "files/file_entry.h"
#include "files/picker.h"
#include "merge/input_records.h"
#include "platform/dos.h"
#include "platform/video.h"

namespace merge {

namespace {

namespace dos = platform::dos;
namespace Key = console::Key;
using cardfile::cardFile;
using console::screen;

constexpr int NameColumn = 22;
constexpr int LinesPerRecordColumn = 58;
constexpr int NumberFieldEnd = 75;
constexpr int InputLineColumn = 15;
constexpr int CurrentLineColumn = 51;
constexpr int InputPathColumn = 30;

constexpr std::string_view ChooseInputText =
    "Enter the input file name with either an .EDK or .PRN extension.";
constexpr std::string_view InputFileText = "Input file:";
constexpr std::string_view OntoItselfText =
    "   Cannot merge a file onto itself.              Press any key.   ";
constexpr std::string_view NotFoundText =
    "   Input file not found.                         Press any key.   ";
constexpr std::string_view WrongExtensionText =
    "   File name has incorrect extension.            Press any key.   ";
constexpr std::string_view LinesPerRecordText = "Enter the number of lines/record of input file:";
constexpr std::string_view ReorderQuestionText =
    "Do you wish to re-order the card lines of the input file (Y/N)?";
constexpr std::string_view ReorderIntroText =
    "Enter 0 to end the re-ordering data. No line number can exceed 19.";
constexpr std::string_view ReorderPairText =
    "Line    of the input card copies to line    of the current card.";
constexpr std::string_view MergingInputText = "Merging input file: ";
constexpr std::string_view CopyingText = "Copying the input file into the utility file.";
constexpr std::string_view SortingText = "Sorting the utility file.";
constexpr std::string_view RenamingText = "Renaming the files.";
constexpr std::string_view CombiningText = "Merging the utility file with the current file.";
constexpr std::string_view AlignmentErrorText =
    "Data alignment error. Check lines/record number.    Press any key.";
constexpr std::string_view OutlineQuestionText = "Cards take this file's outline line by line. Merge (Y/N)?";

// The opened input: a card file (binary, read-only) or a text file.
struct InputFile {
  std::string path;
  dos::Handle cardInput = 0;
  std::unique_ptr<dos::TextStream> textInput;
  long linesPerRecord = 0;
  cardfile::LineMap lineMap = cardfile::identityLineMap();

  InputFile() = default;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile() { close(); }

  bool isOpen() const { return cardInput != 0 || textInput != nullptr; }
  void close() {
    if (cardInput != 0) dos::closeFile(cardInput);
    cardInput = 0;
    textInput.reset();
  }
};

// The two utility files beside the current file, named as they are made:
// "$SRTTMP$.$$$" and "$MRGTMP$.$$$", or other free names when another run
// or the user has those.
struct UtilityNames {
  std::string copy;   // the input's cards in the current layout, sorted in place
  std::string merge;  // the merged result
};

std::string besideCurrentFile(const char* name) {
  dos::PathParts parts = dos::splitPath(cardFile.fileName);
  const dos::PathParts named = dos::splitPath(name);
  parts.base = named.base;
  parts.extension = named.extension;
  return dos::joinPath(parts);
}

// Makes the utility file `wanted` beside the current file; its name goes
// to `name`.
dos::Handle createBesideCurrentFile(const char* wanted, std::string& name) {
  const dos::NewUtilityFile file = cardfile::createUtilityOrFail(besideCurrentFile(wanted));
  name = file.name;
  return file.handle;
}

// How a stage of the merge ended.
enum class Outcome { Done, Stopped, AlignmentError };

void showText(int row, std::string_view text) {
  console::writeMessage(row, console::Colour::Text, text);
}

void showProgress(int row, std::string_view text) {
  console::writeMessage(row, console::Colour::Status, text);
}

bool isBasicFile() {
  return cardFile.outline.fileType == static_cast<std::uint8_t>(cardfile::FileType::Basic);
}

int recordSize() { return cardFile.outline.recordSize; }

// ---- Choosing the input ----

// A typed or picked name completed to a full path as card-file names are,
// keeping its own extension, which says what kind of input it is; nothing
// when it names no file and is not a DOS name.
std::optional<std::string> inputPath(const std::string& name) {
  return files::fullFileName(name, files::KeepExtension);
}

// A name the picker gives ("PHONE.EDK") that names the current file,
// which cannot be the input.
bool isCurrentFileName(const std::string& name) {
  const std::optional<std::string> path = inputPath(name);
  return path && cardfile::isCurrentFile(*path);
}

// The name typed on the message row, or picked from the directory when
// none was typed; nothing on Esc.
std::optional<std::string> askInputName() {
  console::writeKeysLine(console::HelpEscQuitKeys);
  showText(screen.promptRow, ChooseInputText);
  showText(screen.messageRow, InputFileText);
  const console::PromptField field = cardform::fieldToCardEdge(screen.messageRow, NameColumn);
  if (console::promptInField(field, console::HelpTopic::MergeInput) == Key::Esc) return std::nullopt;
  std::string name =
      console::readFieldWithoutBlanks(screen.messageRow, NameColumn, cardFile.outline.rightColumn);
  console::blankMessageRow(screen.promptRow);
  console::blankMessageRow(screen.messageRow);
  if (name.empty() && files::pickFile(name, files::PickedFiles::CardAndTextFiles, isCurrentFileName) == Key::Esc) {
    return std::nullopt;
  }
  return name;
}

void refuseInput(std::string_view notice) {
  console::writeKeysLine(console::EscQuitKeys);
  console::showNotice(screen.promptRow, console::Colour::Text, notice);
}

bool openInput(InputFile& input) {
  const std::string extension = dos::splitPath(input.path).extension;
  if (extension == ".EDK") {
    input.cardInput = dos::openRead(input.path);
  } else if (extension == ".PRN") {
    input.textInput = dos::openTextRead(input.path);
  } else {
    refuseInput(WrongExtensionText);
    return false;
  }
  if (!input.isOpen()) refuseInput(NotFoundText);
  return input.isOpen();
}

// "Address", or "unlabelled" for a blank label.
std::string describedLabel(std::string_view label) {
  return label.empty() ? "unlabelled" : "\"" + std::string(label) + "\"";
}

// The first way an input card file's cards differ from the current
// outline, in the words of the question; nothing when they are alike.
// Capitals and the blanks around a label do not count.
std::optional<std::string> outlineDifference(const InputOutline& input) {
  const cardfile::CardOutline& current = cardFile.outline;
  if (input.layout.lineCount != current.lineCount) {
    return "Input cards have " + std::to_string(input.layout.lineCount) + " lines, this file's " +
           std::to_string(current.lineCount) + ".";
  }
  if (input.layout.lineBytes != current.lineBytes) {
    return "Input lines are " + std::to_string(input.layout.lineBytes - 1) + " characters wide, this file's " +
           std::to_string(current.lineBytes - 1) + ".";
  }
  for (int row = current.firstRow, line = 0; row <= current.lastRow; ++row) {
    if (current.isDividerRow(row)) continue;
    const std::string shown = cardform::shownLabel(row);
    const std::string_view here = cardfile::labelText(shown);
    const std::string_view there = input.labels[line++];
    if (cardfile::compareFolded(here, there) != 0) {
      return "Line " + std::to_string(line) + " is " + describedLabel(there) + " in the input, " +
             describedLabel(here) + " here.";
    }
  }
  return std::nullopt;
}

// A card file of another outline is merged only when the user agrees to
// it; false on N or Esc.
bool outlineAccepted(const InputFile& input) {
  const std::optional<std::string> difference = outlineDifference(readInputOutline(input.cardInput));
  if (!difference) return true;
  console::writeKeysLine(console::EscQuitKeys);
  showText(screen.promptRow, *difference);
  showText(screen.messageRow, OutlineQuestionText);
  console::hideCursor();
  const bool accepted = console::waitForYesNo() == console::Answer::Yes;
  console::blankMessageRow(screen.promptRow);
  console::blankMessageRow(screen.messageRow);
  return accepted;
}

// 0, no number or a negative number asks again; false on Esc.
bool askLinesPerRecord(long& linesPerRecord) {
  for (;;) {
    console::writeKeysLine(console::HelpEscQuitKeys);
    showText(screen.promptRow, LinesPerRecordText);
    const console::PromptField field = cardform::fieldToCardEdge(screen.promptRow, LinesPerRecordColumn);
    if (console::promptInField(field, console::HelpTopic::MergeLines) == Key::Esc) return false;
    linesPerRecord = console::readNumberField(screen.promptRow, LinesPerRecordColumn, NumberFieldEnd);
    if (linesPerRecord > 0) return true;
  }
}

// Y or N; nothing on Esc. F1 shows the help and asks again.
std::optional<bool> askWhetherToReorder() {
  console::writeKeysLine(console::HelpEscQuitKeys);
  showText(screen.promptRow, ReorderQuestionText);
  console::hideCursor();
  const console::Answer answer = console::waitForYesNo(console::HelpTopic::MergeReorder);
  if (answer == console::Answer::Cancel) return std::nullopt;
  return answer == console::Answer::Yes;
}

// Pairs of an input line and a current-card line; numbers outside 1 to
// 19 are not taken. False on Esc.
bool askLineMap(cardfile::LineMap& map) {
  showText(screen.promptRow, ReorderIntroText);
  return cardform::askLinePairs(map, {ReorderPairText, InputLineColumn, CurrentLineColumn, cardfile::MaxCardRows,
                                      cardform::SourceCheck::WithThePair, console::HelpTopic::MergePairs});
}

// Every question of the merge before any file is written; false when the
// merge is abandoned.
bool chooseInput(InputFile& input) {
  const std::optional<std::string> name = askInputName();
  if (!name) return false;
  const std::optional<std::string> path = inputPath(*name);
  if (!path) {
    refuseInput(NotFoundText);
    return false;
  }
  if (cardfile::isCurrentFile(*path)) {
    console::showNotice(screen.promptRow, console::Colour::Text, OntoItselfText);
    return false;
  }
  input.path = *path;
  if (!openInput(input)) return false;
  if (input.cardInput != 0 && !outlineAccepted(input)) return false;
  if (input.textInput && !askLinesPerRecord(input.linesPerRecord)) return false;
  const std::optional<bool> reorder = askWhetherToReorder();
  if (!reorder) return false;
  return !*reorder || askLineMap(input.lineMap);
}

// ---- Copying the input into the copy file ----

// Every utility file of the merge starts with the current file's header.
void copyHeader(dos::Handle from, dos::Handle to) {
  cardfile::copyHeaderOrFail(from, to, console::CannotReadInputFile);
}

// The cards written to a utility file of the merge collect in a buffer and
// go to the file a buffer at a time.
struct MergeBuffer {
  dos::Handle file;
  std::unique_ptr<std::uint8_t[]> block;
  int capacity;  // cards
  int held = 0;
  std::int32_t added = 0;  // in all

  void add(std::span<const std::uint8_t> card) {
    std::copy_n(card.data(), recordSize(), block.get() + static_cast<std::size_t>(held) * recordSize());
    ++added;
    if (++held == capacity) flush();
  }
  void flush() {
    cardfile::writeUtilityOrFail(file, block.get(), held * recordSize());
    held = 0;
  }
};

MergeBuffer startMergeBuffer(dos::Handle file, cardfile::TransferBlock block) {
  return {file, std::move(block), dos::BlockSize / recordSize()};
}

// The copy file, with the current file's header written.
MergeBuffer startCopy(UtilityNames& names) {
  MergeBuffer copy =
      startMergeBuffer(createBesideCurrentFile("$SRTTMP$.$$$", names.copy), cardfile::allocateTransferBlock());
  copyHeader(cardFile.handle, copy.file);
  return copy;
}

// A card whose first line is blank after the re-ordering is left out.
void writeReordered(MergeBuffer& copy, const Card& card, const cardfile::LineMap& map) {
  const Card merged = reordered(card, map);
  if (hasFirstLine(merged)) copy.add(merged);
}

bool escPressed() { return console::pollKey() == Key::Esc; }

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
    if (!card) return Outcome::Done;
    if (!hasFirstLine(*card)) return Outcome::AlignmentError;
    writeReordered(copy, *card, input.lineMap);
  }
}

struct Copied {
  Outcome outcome;
  std::int32_t cards;
};

Copied copyInput(InputFile& input, UtilityNames& names) {
  console::writeKeysLine(console::EscQuitKeys);
  showProgress(screen.promptRow, MergingInputText);
  console::putText(InputPathColumn, screen.promptRow, console::Colour::Status,
                   std::string_view(input.path).substr(0, platform::ScreenColumns - InputPathColumn));
  showProgress(screen.messageRow, CopyingText);
  MergeBuffer copy = startCopy(names);
  const Outcome copied = input.textInput ? copyTextFileInput(input, copy) : copyCardFileInput(input, copy);
  copy.flush();
  input.close();
  dos::closeFile(copy.file);
  return {copied, copy.added};
}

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

Outcome sortAndCombine(UtilityNames& names, std::span<const CardEdit> edits = {}) {
  if (!isBasicFile()) {
    showProgress(screen.messageRow, SortingText);
    if (cardfile::sortUtilityFile(names.copy) == Key::Esc) return Outcome::Stopped;
  }
  return combineWithCurrentFile(names, edits);
}

// ---- The end of every merge that began to copy ----

// The alignment error waits for a key; the other ends are told until the
// next key.
void report(Outcome outcome, std::int32_t cards, const std::string& inputPath) {
  switch (outcome) {
    case Outcome::Done:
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
  const Outcome outcome = copied.outcome == Outcome::Done ? sortAndCombine(names) : copied.outcome;
  report(outcome, copied.cards, input.path);
  reloadCurrentFile(names, cursor);
  return true;
}

void mergeCards(std::span<const std::uint8_t> cards, std::span<const CardEdit> edits) {
  UtilityNames names;
  MergeBuffer copy = startCopy(names);
  for (std::size_t at = 0; at < cards.size(); at += recordSize()) copy.add(cards.subspan(at, recordSize()));
  copy.flush();
  copy.block.reset();
  dos::closeFile(copy.file);
  sortAndCombine(names, edits);
  dos::deleteUtilityFile(names.copy);
}

}  // namespace merge
