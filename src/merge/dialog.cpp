#include "merge/dialog.h"

#include <optional>
#include <string>
#include <string_view>

#include "cardfile/collation.h"
#include "cardfile/current_file.h"
#include "cardfile/outline.h"
#include "cardform/form.h"
#include "cardform/line_pairs.h"
#include "console/keys_row.h"
#include "console/notices.h"
#include "console/prompt.h"
#include "console/questions.h"
#include "console/screen.h"
#include "files/file_entry.h"
#include "files/picker.h"
#include "merge/input_records.h"
#include "merge/stages.h"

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
constexpr std::string_view OutlineQuestionText = "Cards take this file's outline line by line. Merge (Y/N)?";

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

}  // namespace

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


}  // namespace merge
