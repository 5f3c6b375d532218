/*
 * Lets the user design the outline of a new card file on the screen, then writes that file.
 * designOutline moves the loaded form to a fixed position, asks for the file type, then alternates
 * between editing the label on the cursor's row and acting on the key that ended the edit. Design
 * holds the type, size and divider rows, which the resizing functions change in step with the
 * drawn frame; the label texts live on the screen alone until writeNewFile reads them back. Esc
 * restores the cells saved at the start, while F2 writes the header and reopens the file.
 */
#include "cardform/designer.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "cardfile/current_file.h"
#include "cardform/editor.h"
#include "cardform/form.h"
#include "console/fatal_errors.h"
#include "console/help.h"
#include "console/keys_row.h"
#include "console/prompt.h"
#include "console/screen.h"
#include "console/screen_area.h"
#include "platform/dos.h"
#include "platform/video.h"

namespace cardform {

using console::putText;
using console::screen;
namespace Key = console::Key;
namespace dos = platform::dos;

namespace {

constexpr int FrameLeft = 10;
constexpr int LabelLeft = 11;
constexpr int LabelRight = 23;
constexpr int SeparatorColumn = 24;
constexpr int TextLeft = 25;
constexpr int FirstRow = 3;
constexpr int TopBorderRow = 2;
// The frame lies one cell outside the text, so the largest design reaches column 75 and row 22,
// the far corner of FormArea. Raise a limit without widening that area and giving up leaves cells
// behind.
constexpr int MaxLastRow = 21;
constexpr int MaxRight = 74;

// The cells of every card form's area, kept so that giving up restores them.
constexpr console::ScreenArea FormArea{10, 2, 75, 22};

struct Design {
  std::uint8_t typeByte = 0;
  int right = MaxRight;
  int lastRow = MaxLastRow;
  std::array<bool, MaxLastRow + 1> divider{};  // indexed by screen row
};

// Moves the loaded card form, borders and all, to the design position.
Design moveFormToDesignPosition() {
  const cardfile::CardOutline& o = cardfile::cardFile.outline;
  // Saved before the screen is cleared, as the old and new positions may overlap. The frame starts
  // 15 columns left of the text, so restoring it at column 10 puts the text at column 25.
  const console::SavedCells form =
      console::ScreenArea{o.leftColumn - 15, o.firstRow - 1, o.rightColumn + 1, o.lastRow + 1}.save();
  console::clearWindow(0, 0, 79, 24, 7, 0);
  form.restoreAt(FrameLeft, TopBorderRow);
  Design design;
  // The width stays and the text shifts: columns 30 to 60 become 25 to 55. Five lines and one
  // divider end on row 8.
  design.right = o.rightColumn - (o.leftColumn - TextLeft);
  design.lastRow = FirstRow + o.lineCount + o.dividerCount - 1;
  return design;
}

void writeRowZero(const char* text) {
  console::writeMessage(0, console::Colour::Text, text);
}

// The file type question; false when the user gave up.
bool chooseFileType(Design& design) {
  writeRowZero("File type:   S-Subject   M-Modified Subject   N-Name   B-Basic  ");
  putText(console::MessageColumn, 24, console::Colour::Keys, console::HelpEscQuitKeys);
  console::blankMessageRow(1);
  for (;;) {
    switch (console::waitKey()) {
      case Key::LowerS:
      case Key::UpperS:
        // The two subject types differ only in the case of the byte: either S key stores 's',
        // either M key 'S'.
        design.typeByte = 's';
        writeRowZero("File type is S (Subject Alphabetization).");
        return true;
      case Key::LowerM:
      case Key::UpperM:
        design.typeByte = 'S';
        writeRowZero("File type is M (Modified Subject Alphabetization).");
        return true;
      case Key::LowerN:
      case Key::UpperN:
        design.typeByte = 'n';
        writeRowZero("File type is N (Name Alphabetization).");
        return true;
      case Key::LowerB:
      case Key::UpperB:
        design.typeByte = 'b';
        writeRowZero("File type is B (Basic - No sorting).");
        return true;
      case Key::F1:
        console::showHelp(console::HelpTopic::FileTypes);
        break;
      case Key::Esc:
        return false;
      default:
        break;
    }
  }
}

void frameCell(int column, int row, char c) {
  putText(column, row, console::Colour::Frame, std::string(1, c));
}

void drawDividerRow(const Design& d, int row) { cardform::drawDividerRow(TextLeft, d.right, row); }

void drawPlainRow(const Design& d, int row) {
  frameCell(FrameLeft, row, '\xBA');
  putText(LabelLeft, row, console::Colour::Label, std::string(13, ' '));
  putText(SeparatorColumn, row, console::Colour::Rule,
          "\xB3" + std::string(d.right - TextLeft + 1, ' '));
  frameCell(d.right + 1, row, '\xBA');
}

void drawBottomBorder(const Design& d) { cardform::drawBottomBorder(TextLeft, d.right, d.lastRow + 1); }

void insertDivider(Design& d, int row) {
  // A divider needs a plain row on both sides. Testing the first and last rows before the
  // neighbours keeps row + 1 at or below 21, inside the array.
  if (row == FirstRow || row == d.lastRow || d.divider[row - 1] || d.divider[row + 1]) return;
  drawDividerRow(d, row);
  d.divider[row] = true;
}

void removeDivider(Design& d, int row) {
  if (!d.divider[row]) return;
  // The row comes back with an empty label: one typed before the divider was inserted isn't kept.
  drawPlainRow(d, row);
  d.divider[row] = false;
}

void shrinkWidth(Design& d) {
  if (d.right == TextLeft) return;
  // d.right still holds the old value here: from 60, column 61 is blanked, the border is drawn on
  // column 60 and the text then ends at 59.
  for (int row = TopBorderRow; row <= d.lastRow + 1; ++row) {
    putText(d.right + 1, row, console::Colour::Text, " ");
  }
  frameCell(d.right, TopBorderRow, '\xBB');
  frameCell(d.right, d.lastRow + 1, '\xBC');
  for (int row = FirstRow; row <= d.lastRow; ++row) frameCell(d.right, row, d.divider[row] ? '\xB6' : '\xBA');
  --d.right;
}

void expandWidth(Design& d) {
  if (d.right == MaxRight) return;
  ++d.right;
  frameCell(d.right + 1, TopBorderRow, '\xBB');
  frameCell(d.right + 1, d.lastRow + 1, '\xBC');
  // Copies the old border outward, divider joints included, so it must run before the loop below
  // overwrites that column. From 60, column 61 is copied to 62 and then becomes text.
  for (int row = FirstRow; row <= d.lastRow; ++row) {
    frameCell(d.right + 1, row, static_cast<char>(platform::charAt(d.right, row)));
  }
  frameCell(d.right, TopBorderRow, '\xCD');
  frameCell(d.right, d.lastRow + 1, '\xCD');
  for (int row = FirstRow; row <= d.lastRow; ++row) {
    if (d.divider[row]) {
      putText(d.right, row, console::Colour::Rule, "\xC4");
    } else {
      putText(d.right, row, console::Colour::Text, " ");
    }
  }
}

void shrinkHeight(Design& d) {
  if (d.lastRow == FirstRow) return;
  // The row above the last is about to become the last, where insertDivider allows no divider.
  // With lastRow 10 and a divider on 9, row 9 turns plain, row 11 is blanked and the border moves
  // to 10.
  if (d.divider[d.lastRow - 1]) {
    drawPlainRow(d, d.lastRow - 1);
    d.divider[d.lastRow - 1] = false;
  }
  console::blankMessageRow(d.lastRow + 1);
  --d.lastRow;
  drawBottomBorder(d);
  // editLabel and the divider keys take their row from the cursor, so it mustn't stay below the
  // text.
  const console::CursorPosition cursor = console::getCursor();
  if (cursor.row > d.lastRow) console::setCursor(cursor.column, d.lastRow);
}

void expandHeight(Design& d) {
  if (d.lastRow == MaxLastRow) return;
  ++d.lastRow;
  drawPlainRow(d, d.lastRow);
  drawBottomBorder(d);
}

std::string labelAsShown(int row) { return console::ScreenArea::ofRow(row, LabelLeft, LabelRight).text(); }

void writeNewFile(const Design& d) {
  cardfile::HeaderDesign header;
  header.fileType = d.typeByte;
  header.lastRow = d.lastRow;
  header.rightColumn = d.right;
  for (int row = FirstRow; row <= d.lastRow; ++row) {
    if (d.divider[row]) {
      header.dividerRows.push_back(row);
    } else {
      header.labels.push_back(labelAsShown(row));
    }
  }
  const std::vector<std::uint8_t> bytes = cardfile::buildHeader(header);
  const dos::Handle handle = dos::createFile(cardfile::cardFile.fileName);
  if (handle == 0) console::fatalError(console::CannotWriteNewFile);
  const int size = static_cast<int>(bytes.size());
  // A short write counts as a failure; the handle is closed either way, and before the file is
  // reopened.
  const bool written = dos::writeBytes(handle, bytes.data(), size) == size;
  dos::closeFile(handle);
  if (!written) console::fatalError(console::CannotWriteNewFile);
  cardfile::reopenCardFile();
}

// Labels are typed in the label colours; the card editor is left in Line
// Insert once label editing has begun.
void setUpLabelEditing(Design& d) {
  editor.insertMode = console::InsertMode::LineInsert;
  // Read from the moved form on the screen, so this can't run before moveFormToDesignPosition;
  // afterwards the insert, remove and shrink functions keep the flags.
  for (int row = FirstRow; row <= d.lastRow; ++row) d.divider[row] = platform::charAt(LabelLeft, row) == 0xC4;
  console::setCursor(LabelLeft, FirstRow);
}

// Edits the label of the cursor's row until a key the designer acts on; a
// divider row takes no typing.
console::KeyCode editLabel(const Design& d) {
  const int row = console::getCursor().row;
  const console::PromptField label{row, LabelLeft, LabelRight,
                                   console::attribute(console::Colour::Label)};
  return console::promptUntilCommandKey(label, console::HelpTopic::Outline, d.divider[row]);
}

void moveCursor(const Design& d, console::KeyCode key) {
  const console::CursorPosition cursor = console::getCursor();
  if (key == Key::Enter) console::setCursor(LabelLeft, std::min(cursor.row + 1, d.lastRow));
  if (key == Key::Up && cursor.row > FirstRow) console::setCursor(cursor.column, cursor.row - 1);
  if (key == Key::Down && cursor.row < d.lastRow) console::setCursor(cursor.column, cursor.row + 1);
}

console::KeyCode giveUp(const console::SavedCells& saved, bool blankKeysRow) {
  saved.restore();
  console::blankMessageRow(0);
  if (blankKeysRow) console::blankMessageRow(24);
  return Key::Esc;
}

}  // namespace

console::KeyCode designOutline() {
  const console::SavedCells saved = FormArea.save();
  clearCardText();
  Design design = moveFormToDesignPosition();
  console::hideCursor();
  // Giving up at the type question blanks the keys row only if a file is loaded; from label
  // editing on, Esc blanks it regardless.
  if (!chooseFileType(design)) return giveUp(saved, cardfile::cardFile.loaded);
  setUpLabelEditing(design);
  for (;;) {
    const console::KeyCode key = editLabel(design);
    const int row = console::getCursor().row;
    switch (key) {
      case Key::Esc:
        return giveUp(saved, true);
      case Key::F2:
        writeNewFile(design);
        return Key::F2;
      case Key::F3:
        insertDivider(design, row);
        break;
      case Key::F4:
        removeDivider(design, row);
        break;
      case Key::F7:
        shrinkWidth(design);
        break;
      case Key::F8:
        expandWidth(design);
        break;
      case Key::F9:
        shrinkHeight(design);
        break;
      case Key::F10:
        expandHeight(design);
        break;
      default:
        moveCursor(design, key);
        break;
    }
  }
}

}  // namespace cardform
