/*
 * Puts the output questions on the prompt and message rows and stores the answers in one
 * OutputRequest. askForOutput runs askQuestions, where a step that returns false ends the
 * dialogue; the target chosen first decides which later questions are asked. The steps read the
 * current file's outline for its lines and screen rows. The "Out" marks drawn while lines are
 * picked stay on the screen after the dialogue, until the caller runs eraseOutMarks.
 */
#include "output/dialog.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "cardfile/current_file.h"
#include "cardfile/session_claim.h"
#include "cardform/form.h"
#include "cardform/line_pairs.h"
#include "console/help.h"
#include "console/keys_row.h"
#include "console/notices.h"
#include "console/prompt.h"
#include "console/questions.h"
#include "console/screen.h"
#include "console/screen_area.h"
#include "files/file_entry.h"
#include "search/search.h"

namespace output {

using cardfile::cardFile;
using console::KeyCode;
using console::screen;
namespace Key = console::Key;
namespace dos = platform::dos;

namespace {

using console::HelpTopic;

// These are screen columns and must fall on the blanks left in the question texts below, so
// rewording a question can move its field. First and last columns are both part of a field: 28 to
// 75 gives a file name 48 cells.
constexpr int FileNameFirstColumn = 28;
constexpr int FileNameLastColumn = 75;
constexpr int SourceLineColumn = 15;  // each line number takes two columns
constexpr int TargetLineColumn = 53;
constexpr int LineCountColumn = 73;
constexpr int BlankLinesFirstColumn = 65;
constexpr int BlankLinesLastColumn = 67;
constexpr int PageLinesFirstColumn = 62;
constexpr int PageLinesLastColumn = 64;
// With a card text that starts in column 30, the mark takes columns 11 to 13.
constexpr int MarkOffset = 19;   // the "Out" marks stand this far left of the text

void writeText(int row, std::string_view text) {
  console::writeMessage(row, console::Colour::Text, text);
}

void ask(std::string_view question) { writeText(screen.promptRow, question); }

// 1 to 3 from the top row or the keypad; 0 for any other key.
int choiceDigit(KeyCode key) {
  // The row's index gives the digit: Keypad2 is found in row 1 and returns 2.
  constexpr KeyCode digitKeys[][2] = {
      {Key::Digit1, Key::Keypad1}, {Key::Digit2, Key::Keypad2}, {Key::Digit3, Key::Keypad3}};
  for (int i = 0; i < 3; ++i) {
    if (key == digitKeys[i][0] || key == digitKeys[i][1]) return i + 1;
  }
  return 0;
}

// Waits for Esc or a key that `accepts` takes and returns it; F1 shows the
// topic's help, every other key is ignored.
template <typename Accepts>
KeyCode waitForAnswer(HelpTopic helpTopic, Accepts accepts) {
  for (;;) {
    const KeyCode key = console::waitKey();
    if (key == Key::F1) {
      // After the help the loop waits again, so the question is still open.
      console::showHelp(helpTopic);
    } else if (key == Key::Esc || accepts(key)) {
      return key;
    }
  }
}

// The digit of an answer from 1 to `count`; nothing on Esc.
std::optional<int> waitForNumberedChoice(int count, HelpTopic helpTopic) {
  // Keys that are no choice give 0 and fail the lower bound; with a count of 2, the digit 3 is
  // ignored as well.
  const KeyCode key =
      waitForAnswer(helpTopic, [count](KeyCode k) { return choiceDigit(k) >= 1 && choiceDigit(k) <= count; });
  if (key == Key::Esc) return std::nullopt;
  return choiceDigit(key);
}

std::optional<int> askNumberedChoice(std::string_view question, std::string_view choices, int count,
                                     HelpTopic helpTopic) {
  ask(question);
  writeText(screen.messageRow, choices);
  const std::optional<int> choice = waitForNumberedChoice(count, helpTopic);
  // Done after Esc too, so the choices don't outlive their question.
  console::blankMessageRow(screen.messageRow);
  return choice;
}

bool chooseTarget(OutputRequest& request) {
  // Without cards there is nothing to print or write as text, so the target is settled without a
  // question; chooseCards skips its question in the same case.
  if (!cardfile::hasCards()) {
    request.target = OutputTarget::ToCardFile;
    return true;
  }
  const std::optional<int> choice = askNumberedChoice(
      "      Output to an Everdeck File, Text File, or a Printer?      ",
      "1 - Everdeck File(.EDK)    2 - Text File(.PRN)    3 - Printer   ", 3, HelpTopic::OutputTarget);
  if (!choice) return false;
  // The order must match the numbers in the question: choice 2 takes targets[1], the text file.
  constexpr OutputTarget targets[] = {OutputTarget::ToCardFile, OutputTarget::ToTextFile,
                                      OutputTarget::ToPrinter};
  request.target = targets[*choice - 1];
  return true;
}

// PRN is the DOS device name of the printer. A null result, after the notice, ends the dialogue in
// askQuestions.
std::unique_ptr<dos::TextStream> openPrinter() {
  auto printer = dos::openTextWrite("PRN");
  if (!printer) {
    console::showNotice(screen.promptRow, console::Colour::Text,
                        console::NoPrinterNotice);
  }
  return printer;
}

// The typed name completed like a card file's name, with the target's
// extension in place of any typed one.
std::optional<std::string> outputPathFor(const std::string& typed, OutputTarget target) {
  // The printer has no file name and doesn't come here, so any target other than the text file is
  // a card file.
  return files::fullFileName(typed, target == OutputTarget::ToTextFile ? ".PRN" : ".EDK");
}

bool confirmOverwrite(const std::string& path) {
  console::blankMessageRow(screen.messageRow);
  console::putText(console::MessageColumn, screen.messageRow, console::Colour::Text,
                   path + " already exists. Overwrite the file (Y/N)?");
  // Both No and Esc count as a refusal, which ends the whole dialogue rather than asking for
  // another name.
  if (console::waitForYesNo() != console::Answer::Yes) return false;
  console::blankMessageRow(screen.messageRow);
  return true;
}

// A notice about the name, until a key. A long name runs on into the
// message row, as in the other notices.
void showNameNotice(const std::string& text) {
  console::blankMessageRow(screen.promptRow);
  console::blankMessageRow(screen.messageRow);
  console::putText(console::MessageColumn, screen.promptRow, console::Colour::Text, text);
  console::waitKey();
}

// The name passes its checks in order: a valid DOS name, not the current file, not held by another
// session, and last the question about overwriting. A failed check ends the dialogue; the name is
// not asked for again.
bool askFileName(OutputRequest& request) {
  ask("Output file name:                                                 ");
  const console::PromptField field{screen.promptRow, FileNameFirstColumn, FileNameLastColumn};
  const KeyCode key = console::promptInField(field, HelpTopic::OutputFileName);
  console::hideCursor();
  if (key == Key::Esc) return false;
  const std::string typed =
      console::readFieldWithoutBlanks(screen.promptRow, FileNameFirstColumn, FileNameLastColumn);
  // An empty field ends the dialogue like Esc, without a notice.
  if (typed.empty()) return false;
  const std::optional<std::string> outputPath = outputPathFor(typed, request.target);
  // The notices and the overwrite question offer no help topic, so the keys line drops F1 here;
  // askQuestions puts it back once the name is accepted.
  console::writeKeysLine(console::EscQuitKeys);
  if (!outputPath) {
    showNameNotice(files::notDosNameNotice(typed));
    return false;
  }
  request.outputPath = *outputPath;
  // Comes before the overwrite question, since the current file exists too and a Yes there would
  // replace the file the cards are being read from.
  if (cardfile::isCurrentFile(request.outputPath)) {
    console::showNotice(screen.promptRow, console::Colour::Text,
                        "   Cannot write a file onto itself.              Press any key.   ");
    return false;
  }
  if (cardfile::isHeldByAnotherSession(request.outputPath)) {
    // Written over, the file would change under the session that has it loaded.
    showNameNotice(cardfile::heldElsewhereText(request.outputPath));
    return false;
  }
  // A missing name passes without a question. So does one that cannot be opened or created: the
  // writer refuses it when it opens the target.
  return dos::nameStatus(request.outputPath) != dos::NameStatus::Opens || confirmOverwrite(request.outputPath);
}

// Asked for text files alone; the printer keeps the request's default, IndexCard.
bool chooseLayout(OutputRequest& request) {
  const std::optional<int> choice = askNumberedChoice(
      "                Select the format of the PRN file.                ",
      "              1 - Index Card         2 - Fixed Field              ", 2, HelpTopic::OutputFormat);
  if (!choice) return false;
  request.layout = *choice == 1 ? TextLayout::IndexCard : TextLayout::FixedField;
  return true;
}

bool chooseCards(OutputRequest& request) {
  // selectCards keeps its default, false, so the writer walks the empty file instead of starting a
  // search.
  if (!cardfile::hasCards()) return true;
  const std::optional<int> choice = askNumberedChoice(
      "   Output all or a selected part of the current Everdeck File?  ",
      "                    1 - All           2 - Select                  ", 2, HelpTopic::OutputCards);
  if (!choice) return false;
  request.selectCards = *choice == 2;
  if (!request.selectCards) return true;
  // The settings are not copied into the request: the search keeps them, and the writer's search
  // walk uses them from there. They must not change between this prompt and the output.
  const search::PromptResult settings = search::promptSearchSettings(HelpTopic::EditorSearch);
  console::blankMessageRow(screen.messageRow);
  return settings == search::PromptResult::Confirmed;
}

}  // namespace

namespace {

void colourTextRow(int row, std::uint8_t attribute) {
  const cardfile::CardOutline& o = cardFile.outline;
  // Both end columns belong to the text, hence the + 1: columns 30 to 69 are 40 cells.
  console::paintAttributes(o.leftColumn, row, o.rightColumn - o.leftColumn + 1, attribute);
}

void showBar(int row) {
  colourTextRow(row, console::attribute(console::Colour::Found));
}
void removeBar(int row) {
  // Paints the plain text colour and not a remembered one, so whatever colour the row had before
  // the bar is lost.
  colourTextRow(row, console::attribute(console::Colour::Text));
}

// The three blanks are as wide as "Out" and wipe it completely.
void writeMark(int row, bool marked) {
  console::putText(cardFile.outline.leftColumn - MarkOffset, row, console::Colour::Text,
                   marked ? "Out" : "   ");
}

// Moves a bar over the card lines; F9 marks the line under it for output.
// False on Esc.
bool pickLines(OutputRequest& request) {
  // \x18 and \x19 show as the up and down arrows in the PC's character set.
  ask("Go to the output line with \x18 and \x19 keys.    Press Enter when done.");
  writeText(screen.messageRow, "Tag/untag the line for output by pressing F9.                     ");
  console::writeKeysLine(console::EscQuitKeys);
  // Nothing is tagged at the start, so Enter pressed at once selects no line at all.
  request.lineSelected = {};
  int row = cardFile.outline.firstRow;
  // Starting from Key::None lets the loop run at least once. Enter matches no branch below and
  // ends the loop with the bar still drawn, which is why it is removed afterwards.
  for (KeyCode key = Key::None; key != Key::Enter;) {
    showBar(row);
    key = console::waitKey();
    if (key == Key::Esc) {
      // Only the bar goes here; marks already made stay until the caller erases them.
      removeBar(row);
      return false;
    }
    if (key == Key::F9) {
      // A screen row is not a line index: divider rows take up rows but hold no card line, so the
      // outline does the conversion.
      bool& selected = request.lineSelected[cardFile.outline.lineIndexOfRow(row)];
      selected = !selected;
      writeMark(row, selected);
    } else if (key == Key::Up || key == Key::Down) {
      // The bar must leave the old row before `row` changes; the next pass draws it on the new
      // one.
      removeBar(row);
      row = cardFile.outline.neighbourTextRow(row, key == Key::Up ? -1 : +1);
    }
  }
  removeBar(row);
  console::blankMessageRow(screen.messageRow);
  // The re-ordering question that follows has a help topic, so F1 is offered again.
  console::writeKeysLine(console::HelpEscQuitKeys);
  return true;
}

bool askLineSelection(OutputRequest& request) {
  ask("Do you wish to select the card lines for output (Y/N)?            ");
  const console::Answer answer = console::waitForYesNo(HelpTopic::OutputLines);
  if (answer == console::Answer::Cancel) return false;
  request.selectLines = answer == console::Answer::Yes;
  // No goes on with all lines; the line picker runs on Yes alone, and Esc in it ends the dialogue.
  return !request.selectLines || pickLines(request);
}

// Pairs of line numbers until a 0; false on Esc. A source number outside
// the card's lines drops its pair and the pair is asked for again. The
// text is two cells wider than a full-width message.
bool readLinePairs(cardfile::LineMap& lineMap) {
  return cardform::askLinePairs(lineMap, {"Line    of the current card copies to line    of the target file.   ",
                                          SourceLineColumn, TargetLineColumn, cardFile.outline.lineCount,
                                          cardform::SourceCheck::AtOnce, HelpTopic::OutputPairs});
}

bool askReordering(OutputRequest& request) {
  request.lineMap = cardfile::identityLineMap();
  ask("Do you wish to output re-ordered card lines (Y/N)?                ");
  const console::Answer answer = console::waitForYesNo(HelpTopic::OutputReorder);
  if (answer == console::Answer::Cancel) return false;
  request.reorder = answer == console::Answer::Yes;
  if (!request.reorder) return true;
  ask("Enter 0 to end the re-ordering data. No line number can exceed   .");
  // Fills the gap before the question's full stop, which has room for two digits.
  console::putText(LineCountColumn, screen.promptRow, console::Colour::Text,
                   std::to_string(cardFile.outline.lineCount));
  // The result is kept back so that the message row and cursor are tidied after Esc as well.
  const bool ended = readLinePairs(request.lineMap);
  console::blankMessageRow(screen.messageRow);
  console::hideCursor();
  return ended;
}

}  // namespace

namespace {

// True for the printer too, whose layout stays IndexCard. A fixed-field file is not asked the text
// options and keeps blankLines at 1; that single newline is what ends the line of fields written
// for a card.
bool writesIndexCardText(const OutputRequest& request) {
  return request.target != OutputTarget::ToCardFile && request.layout == TextLayout::IndexCard;
}

// An empty field gives one blank line; a negative number none.
int blankLinesAnswer() {
  const std::string field =
      console::ScreenArea::ofRow(screen.promptRow, BlankLinesFirstColumn, BlankLinesLastColumn).text();
  // Looked at before the number is read, to tell an empty field (one blank line) from a typed 0
  // (none).
  if (field.find_first_not_of(' ') == std::string::npos) return 1;
  // The writer turns this count into an unsigned length, where a negative number would become
  // enormous; -2 gives 0 here.
  return static_cast<int>(
      std::max(0L, console::readNumberField(screen.promptRow, BlankLinesFirstColumn, BlankLinesLastColumn)));
}

// Nothing on Esc, so callers must test for an answer before they read it: a No is an answer whose
// value is false.
std::optional<bool> askYesNo(std::string_view question) {
  ask(question);
  const console::Answer answer = console::waitForYesNo();
  if (answer == console::Answer::Cancel) return std::nullopt;
  return answer == console::Answer::Yes;
}

bool askTextOptions(OutputRequest& request) {
  ask("How many blank lines should separate the output cards?            ");
  const console::PromptField field{screen.promptRow, BlankLinesFirstColumn, BlankLinesLastColumn};
  const KeyCode key = console::promptInField(field, HelpTopic::OutputBlankLines);
  console::hideCursor();
  if (key == Key::Esc) return false;
  request.blankLines = blankLinesAnswer();
  // The two questions that follow have no help topic, so the keys line stops offering F1.
  console::writeKeysLine(console::EscQuitKeys);
  const std::optional<bool> labels =
      askYesNo("Do you wish to include the screen labels in the output (Y/N)?     ");
  if (!labels) return false;
  request.includeLabels = *labels;
  const std::optional<bool> numbers =
      askYesNo("Do you wish to include the card numbers in the output (Y/N)?      ");
  if (!numbers) return false;
  request.includeNumbers = *numbers;
  return true;
}

// The labels as the card form shows them, one per card line.
void takeLineLabels(OutputRequest& request) {
  const cardfile::CardOutline& o = cardFile.outline;
  // Counts card lines, not rows, because the writer looks labels up by card line. With rows 5 to 8
  // and a divider on row 7, rows 5, 6 and 8 fill labels 0, 1 and 2.
  int line = 0;
  for (int row = o.firstRow; row <= o.lastRow; ++row) {
    if (o.isDividerRow(row)) continue;
    request.lineLabels[line++] = cardform::shownLabel(row);
  }
}

// No digits, 0 or a negative number give the default page.
int linesPerPageAnswer() {
  const long lines = console::readNumberField(screen.promptRow, PageLinesFirstColumn, PageLinesLastColumn);
  return lines > 0 ? static_cast<int>(lines) : DefaultLinesPerPage;
}

bool askPrinterSetUp(OutputRequest& request) {
  ask("How many lines per page (default is 66 lines/page)?               ");
  const console::PromptField field{screen.promptRow, PageLinesFirstColumn, PageLinesLastColumn};
  const KeyCode key = console::promptInField(field, HelpTopic::None);
  console::hideCursor();
  if (key == Key::Esc) return false;
  // The writer fits whole cards into this length: at 66 lines and 7 lines a card, a page takes 9
  // cards and is filled up with 3 empty lines.
  request.linesPerPage = linesPerPageAnswer();
  ask("   Turn printer on.                              Press any key.   ");
  // The last chance to leave before printing; any other key starts it.
  if (console::waitKey() == Key::Esc) return false;
  // Shown here because writeOutput puts up its own progress message for files alone.
  console::writeMessage(screen.promptRow, console::Colour::Status,
                        "                          ...Printing...                          ");
  return true;
}

bool askQuestions(Dialogue& dialogue) {
  OutputRequest& request = dialogue.request;
  if (!chooseTarget(request)) return false;
  if (request.target == OutputTarget::ToPrinter) {
    // Opened before the other questions, so a missing printer ends the dialogue at once. The
    // stream is stored in the dialogue and not in a local, so the caller still gets it, and closes
    // it, when a later question is cancelled.
    dialogue.printer = openPrinter();
    if (!dialogue.printer) return false;
  } else {
    if (!askFileName(request)) return false;
    console::writeKeysLine(console::HelpEscQuitKeys);
  }
  if (request.target == OutputTarget::ToTextFile && !chooseLayout(request)) return false;
  if (!chooseCards(request)) return false;
  // Must be set before the lines are picked: Esc in the picker returns false with marks possibly
  // on the screen, and the caller erases them on the strength of this flag.
  dialogue.reachedLinePicking = true;
  if (!askLineSelection(request) || !askReordering(request)) return false;
  if (writesIndexCardText(request) && !askTextOptions(request)) return false;
  console::writeKeysLine(console::EscQuitKeys);
  // Waits until the text options are answered, since includeLabels is false until then; targets
  // that skip those options take no labels.
  if (request.includeLabels) takeLineLabels(request);
  return request.target != OutputTarget::ToPrinter || askPrinterSetUp(request);
}

}  // namespace

Dialogue askForOutput() {
  Dialogue dialogue;
  // The dialogue is filled in by reference, so an incomplete one still carries the open printer
  // and reachedLinePicking, which the caller needs for tidying up.
  dialogue.complete = askQuestions(dialogue);
  return dialogue;
}

// Goes by rows and not by the tagged lines, so it works after a cancelled dialogue too, and leaves
// the request's selection as it was.
void eraseOutMarks() {
  const cardfile::CardOutline& o = cardFile.outline;
  for (int row = o.firstRow; row <= o.lastRow; ++row) writeMark(row, false);
}

}  // namespace output
