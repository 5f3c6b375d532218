#include "cardform/editor.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cardfile/bulk.h"
#include "cardfile/current_file.h"
#include "cardfile/saving.h"
#include "cardform/form.h"
#include "console/help.h"
#include "console/notices.h"
#include "console/screen.h"
#include "platform/host.h"
#include "platform/video.h"
#include "search/search.h"
#include "shell/app.h"

namespace cardform {

EditorState editor;

namespace {

namespace Key = console::Key;
using cardfile::cardFile;
using console::CursorPosition;
using console::KeyCode;
using console::screen;

constexpr int SearchHelpTopic = 3;  // the search help without the "+" option

const cardfile::CardOutline& outline() { return cardFile.outline; }
int leftColumn() { return outline().leftColumn; }
int rightColumn() { return outline().rightColumn; }

void moveCursor(CursorPosition to) { console::setCursor(to.column, to.row); }

// ---------------------------------------------------------------------------
// Modes and the key-help line

bool inBlockInsert() { return editor.insertMode == InsertMode::BlockInsert; }
bool inLastSubSection() { return editor.subSection == outline().dividerCount; }

std::string_view modeKeys(InsertMode mode) {
  switch (mode) {
    case InsertMode::InsertOff:
      return " F1=Help      F2=Save    F10=Delete      Insert Off      Esc=Quit ";
    case InsertMode::LineInsert:
      return " F1=Help      F2=Save    F10=Delete    Line Insert On    Esc=Quit ";
    case InsertMode::BlockInsert:
      break;
  }
  return " F1=Help      F2=Save    F10=Delete   Block Insert On    Esc=Quit ";
}

void refreshModeKeys() { console::writeKeysLine(modeKeys(editor.insertMode)); }

// The key-help line follows every change of the mode.
void endBlockInsert() {
  if (!inBlockInsert()) return;
  editor.insertMode = InsertMode::LineInsert;
  refreshModeKeys();
}

// Block Insert lives only in the last sub-section.
void endBlockInsertOutsideLastSubSection() {
  if (!inLastSubSection()) endBlockInsert();
}

void nextInsertMode() {
  InsertMode& mode = editor.insertMode;
  if (editor.promptMode) {
    mode = mode == InsertMode::InsertOff ? InsertMode::LineInsert : InsertMode::InsertOff;
    return;
  }
  switch (mode) {
    case InsertMode::InsertOff:
      mode = InsertMode::LineInsert;
      break;
    case InsertMode::LineInsert:
      mode = inLastSubSection() ? InsertMode::BlockInsert : InsertMode::InsertOff;
      break;
    case InsertMode::BlockInsert:
      mode = InsertMode::InsertOff;
      break;
  }
  refreshModeKeys();
}

// Typing in a prompt is no change to the card.
void markCardChanged() {
  if (!editor.promptMode) cardFile.cardChanged = true;
}

// ---------------------------------------------------------------------------
// Sub-sections

void enterSubSection(int index) {
  editor.subSection = static_cast<std::int16_t>(index);
  editor.subTop = static_cast<std::int16_t>(outline().subStart[index]);
  editor.subBottom = static_cast<std::int16_t>(outline().subEnd[index]);
}

void resetToCardStart() {
  enterSubSection(0);
  console::setCursor(leftColumn(), outline().firstRow);
  endBlockInsert();
  refreshModeKeys();
}

// ---------------------------------------------------------------------------
// Cells

struct Cell {
  std::uint8_t character;
  std::uint8_t attribute;
};

// Cells off the screen (a cursor left hidden on row 25) read as blanks and
// take no writes, so no key can reach outside the screen memory.
bool onScreen(int column, int row) {
  return column >= 0 && column < platform::ScreenColumns && row >= 0 && row < platform::ScreenRows;
}

Cell cellAt(int column, int row) {
  if (!onScreen(column, row)) return {' ', screen.textAttribute};
  const int offset = platform::cellOffset(column, row);
  return {platform::video.memory[offset], platform::video.memory[offset + 1]};
}

void putCell(int column, int row, Cell cell) {
  if (!onScreen(column, row)) return;
  const int offset = platform::cellOffset(column, row);
  platform::video.memory[offset] = cell.character;
  platform::video.memory[offset + 1] = cell.attribute;
}

Cell blankCell() { return {' ', screen.textAttribute}; }
bool isBlank(Cell cell) { return cell.character == ' '; }

// The cells of the rows top to bottom, each from leftColumn to rightColumn,
// read as one run: the end of a row runs straight on to the start of the
// next.
struct Run {
  int top;
  int bottom;

  int width() const { return std::max(rightColumn() - leftColumn() + 1, 0); }
  int size() const { return width() * (bottom - top + 1); }
  CursorPosition position(int index) const {
    return {leftColumn() + index % width(), top + index / width()};
  }
  // The index of a cell of the run; -1 for a cell outside it.
  int indexOf(CursorPosition at) const {
    const bool inside = at.column >= leftColumn() && at.column <= rightColumn() && at.row >= top &&
                        at.row <= bottom;
    return inside ? (at.row - top) * width() + at.column - leftColumn() : -1;
  }
  Cell at(int index) const {
    const CursorPosition p = position(index);
    return cellAt(p.column, p.row);
  }
  void put(int index, Cell cell) const {
    const CursorPosition p = position(index);
    putCell(p.column, p.row, cell);
  }
};

Run subSectionRun() { return {editor.subTop, editor.subBottom}; }
Run rowRun(int row) { return {row, row}; }
bool inSubSection(int row) { return row >= editor.subTop && row <= editor.subBottom; }
// What a shift moves: the rest of the sub-section in Block Insert, the rest
// of the row otherwise; nothing when the cursor has left the sub-section.
Run blockRun(int row) {
  if (!inSubSection(row)) return {row, row - 1};
  return inBlockInsert() ? subSectionRun() : rowRun(row);
}

// The cells from `from` on move one place forward; the run's last cell is
// lost.
void shiftForward(const Run& run, int from) {
  std::vector<Cell> work;
  for (int i = from; i + 1 < run.size(); ++i) work.push_back(run.at(i));
  for (std::size_t k = 0; k < work.size(); ++k) run.put(from + 1 + static_cast<int>(k), work[k]);
}

// The cells after the `count` cells at `from` move back over them; blanks
// fill the run's end.
void shiftBack(const Run& run, int from, int count) {
  std::vector<Cell> work;
  for (int i = from + count; i < run.size(); ++i) work.push_back(run.at(i));
  int to = from;
  for (const Cell& cell : work) run.put(to++, cell);
  for (; to < run.size(); ++to) run.put(to, blankCell());
}

// ---------------------------------------------------------------------------
// Cursor movement

// Right: one column; in Block Insert on from rightColumn to the next row.
std::optional<CursorPosition> cellRightOf(CursorPosition at) {
  if (at.column < rightColumn()) return CursorPosition{at.column + 1, at.row};
  if (at.column == rightColumn() && inBlockInsert() && at.row < editor.subBottom) {
    return CursorPosition{leftColumn(), at.row + 1};
  }
  return std::nullopt;
}

// Left: one column; in Block Insert back from leftColumn to the row above.
std::optional<CursorPosition> cellLeftOf(CursorPosition at) {
  if (at.column > leftColumn()) return CursorPosition{at.column - 1, at.row};
  if (at.column == leftColumn() && inBlockInsert() && at.row > editor.subTop) {
    return CursorPosition{rightColumn(), at.row - 1};
  }
  return std::nullopt;
}

void moveRight(CursorPosition at) {
  if (const auto next = cellRightOf(at)) moveCursor(*next);
}

void moveLeft(CursorPosition at) {
  if (const auto previous = cellLeftOf(at)) moveCursor(*previous);
}

// After the run's last non-blank cell; onto the run's last cell when that
// is the one; the run's start when it is blank.
CursorPosition endOfText(const Run& run) {
  int last = run.size() - 1;
  while (last >= 0 && isBlank(run.at(last))) --last;
  if (last < 0) return {leftColumn(), run.top};
  return run.position(std::min(last + 1, run.size() - 1));
}

// The cursor's place in the run. A prompt's cursor may also stand just
// after its field, behind a pre-filled text that fills the field.
std::optional<int> wordMoveStart(const Run& run, CursorPosition at) {
  if (run.size() == 0) return std::nullopt;
  if (at.column == rightColumn() + 1 && at.row == run.bottom) return run.size();
  const int index = run.indexOf(at);
  if (index < 0) return std::nullopt;
  return index;
}

void wordRight(CursorPosition at) {
  const Run run = subSectionRun();
  const auto start = wordMoveStart(run, at);
  if (!start) return;
  int i = *start;
  while (i < run.size() && !isBlank(run.at(i))) ++i;
  while (i < run.size() && isBlank(run.at(i))) ++i;
  moveCursor(run.position(std::min(i, run.size() - 1)));
}

void wordLeft(CursorPosition at) {
  const Run run = subSectionRun();
  const auto start = wordMoveStart(run, at);
  if (!start || *start == 0) return;
  int i = *start - 1;
  while (i >= 0 && isBlank(run.at(i))) --i;
  while (i >= 0 && !isBlank(run.at(i))) --i;
  moveCursor(run.position(i + 1));
}

void rowUp(CursorPosition at) {
  if (at.row > editor.subTop) {
    console::setCursor(at.column, at.row - 1);
  } else if (editor.subSection > 0) {
    enterSubSection(editor.subSection - 1);
    console::setCursor(at.column, editor.subBottom);
  }
  endBlockInsertOutsideLastSubSection();
}

// Down, and Enter outside Block Insert (which goes to the row's start).
void rowDown(CursorPosition at, int column) {
  if (at.row < editor.subBottom) {
    console::setCursor(column, at.row + 1);
  } else if (!inLastSubSection()) {
    enterSubSection(editor.subSection + 1);
    console::setCursor(column, editor.subTop);
  } else {
    console::setCursor(column, at.row);
  }
  endBlockInsertOutsideLastSubSection();
}

void toSubSectionStart(int index) {
  enterSubSection(std::clamp(index, 0, outline().dividerCount));
  console::setCursor(leftColumn(), editor.subTop);
  endBlockInsertOutsideLastSubSection();
}

// ---------------------------------------------------------------------------
// Editing

void typeCharacter(std::uint8_t character, CursorPosition at) {
  const Run run = blockRun(at.row);
  const int index = run.indexOf(at);
  if (index < 0) return;
  if (editor.insertMode != InsertMode::InsertOff) shiftForward(run, index);
  run.put(index, {character, screen.textAttribute});
  markCardChanged();
  moveRight(at);
}

// Typed one character at a time, as if the user had typed them.
void typeText(const std::string& text) {
  for (const char c : text) typeCharacter(static_cast<std::uint8_t>(c), console::getCursor());
}

void deleteCells(CursorPosition at, int count) {
  const Run run = blockRun(at.row);
  const int index = run.indexOf(at);
  if (index < 0) return;
  shiftBack(run, index, count);
  markCardChanged();
}

// Backspace; at leftColumn in Block Insert it joins the row to the one above.
void deleteLeft(CursorPosition at) {
  const auto previous = cellLeftOf(at);
  if (!previous) return;
  moveCursor(*previous);
  deleteCells(*previous, 1);
}

// The run of cells of the cursor cell's kind, blank or not.
void deleteWordRight(CursorPosition at) {
  const Run run = blockRun(at.row);
  const int index = run.indexOf(at);
  if (index < 0) return;
  const bool blank = isBlank(run.at(index));
  int end = index;
  while (end < run.size() && isBlank(run.at(end)) == blank) ++end;
  deleteCells(at, end - index);
}

void deleteLine(CursorPosition at) {
  if (!inSubSection(at.row)) return;
  const int bottom = inBlockInsert() && at.row < editor.subBottom ? editor.subBottom : at.row;
  // One line up; a window of one row is blanked.
  platform::scrollWindowUp(1, leftColumn(), at.row, rightColumn(), bottom, screen.textAttribute);
  markCardChanged();
  console::setCursor(leftColumn(), at.row);
}

// Block Insert's Enter and Ctrl-N: the rest of the row opens a new row below
// it. Gives the new row's start; nothing moves on subBottom.
std::optional<CursorPosition> splitLine(CursorPosition at) {
  markCardChanged();
  if (at.row >= editor.subBottom || subSectionRun().indexOf(at) < 0) return std::nullopt;
  const int below = at.row + 1;
  platform::scrollWindowDown(1, leftColumn(), below, rightColumn(), editor.subBottom, screen.textAttribute);
  for (int column = at.column; column <= rightColumn(); ++column) {
    putCell(leftColumn() + column - at.column, below, cellAt(column, at.row));
    putCell(column, at.row, blankCell());
  }
  return CursorPosition{leftColumn(), below};
}

std::string dateText(const platform::DateTime& when) {
  static constexpr const char* Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char text[32];
  std::snprintf(text, sizeof text, "%02d-%s-%d", when.day, Months[std::clamp(when.month, 1, 12) - 1],
                when.year);
  return text;
}

std::string timeText(const platform::DateTime& when) {
  const int hour = when.hour % 12 == 0 ? 12 : when.hour % 12;
  char text[32];
  std::snprintf(text, sizeof text, "%d:%02d%c", hour, when.minute, when.hour < 12 ? 'a' : 'p');
  return text;
}

// ---------------------------------------------------------------------------
// Key groups

void clearCard() {
  enterSubSection(0);
  clearCardText();
  endBlockInsert();
  cardFile.cardChanged = true;
}

void deleteCurrentCard() {
  enterSubSection(0);
  endBlockInsert();
  cardfile::deleteCard();
  // With no card to delete nothing else moves the cursor to the card start.
  console::setCursor(leftColumn(), outline().firstRow);
  console::blankMessageRow(screen.promptRow);
}

void stepCard(int move) {
  cardfile::readCard(move);
  cardfile::showCard();
  resetToCardStart();
}

void runSearch(search::SearchKind kind) {
  search::searchCommand(kind, SearchHelpTopic);
  console::blankMessageRow(screen.promptRow);
}

void enter(CursorPosition at) {
  if (!inBlockInsert()) {
    rowDown(at, leftColumn());
    return;
  }
  const auto newRow = splitLine(at);
  moveCursor(newRow.value_or(CursorPosition{leftColumn(), at.row}));
}

bool actOnCardKey(KeyCode key, CursorPosition at) {
  switch (key) {
    case Key::Up:
    case Key::CtrlE:
      rowUp(at);
      return true;
    case Key::Down:
    case Key::CtrlX:
      rowDown(at, at.column);
      return true;
    case Key::Enter:
      enter(at);
      return true;
    case Key::CtrlN:
      if (inBlockInsert()) splitLine(at);
      return true;
    case Key::PgUp:
      toSubSectionStart(editor.subSection - 1);
      return true;
    case Key::PgDn:
      toSubSectionStart(editor.subSection + 1);
      return true;
    case Key::CtrlPgUp:
      stepCard(-1);
      return true;
    case Key::CtrlPgDn:
      stepCard(+1);
      return true;
    case Key::F2:
      cardfile::saveCard();
      console::blankMessageRow(screen.promptRow);
      return true;
    case Key::F3:
      clearCard();
      return true;
    case Key::F5:
      runSearch(search::SearchKind::NewSearch);
      return true;
    case Key::CtrlL:
      runSearch(search::SearchKind::RepeatSearch);
      return true;
    case Key::F6:
      cardfile::goToCard();
      resetToCardStart();
      return true;
    case Key::F10:
      deleteCurrentCard();
      return true;
    default:
      return false;
  }
}

bool actOnCursorKey(KeyCode key, CursorPosition at, int helpTopic) {
  switch (key) {
    case Key::F1:
      console::showHelp(helpTopic);
      return true;
    case Key::Left:
    case Key::CtrlS:
      moveLeft(at);
      return true;
    case Key::Right:
    case Key::CtrlD:
      moveRight(at);
      return true;
    case Key::Home:
      console::setCursor(leftColumn(), at.row);
      return true;
    case Key::End:
      moveCursor(endOfText(rowRun(at.row)));
      return true;
    case Key::CtrlHome:
      console::setCursor(leftColumn(), editor.subTop);
      return true;
    case Key::CtrlEnd:
      moveCursor(endOfText(subSectionRun()));
      return true;
    case Key::CtrlA:
      wordLeft(at);
      return true;
    case Key::CtrlF:
      wordRight(at);
      return true;
    case Key::Ins:
    case Key::CtrlV:
      nextInsertMode();
      return true;
    default:
      return false;
  }
}

void actOnEditingKey(KeyCode key, CursorPosition at) {
  switch (key) {
    case Key::Del:
    case Key::CtrlG:
      deleteCells(at, 1);
      return;
    case Key::Backspace:
    case Key::CtrlH:
      deleteLeft(at);
      return;
    case Key::CtrlT:
      deleteWordRight(at);
      return;
    case Key::CtrlY:
      deleteLine(at);
      return;
    case Key::AltD:
      typeText(dateText(platform::host().now()));
      return;
    case Key::AltT:
      typeText(timeText(platform::host().now()));
      return;
    default:
      if (console::characterOf(key) >= 32) typeCharacter(console::characterOf(key), at);
  }
}

bool endsPrompt(KeyCode key) {
  return key == Key::Enter || (editor.returnOnExtendedKey && console::characterOf(key) == 0);
}

}  // namespace

console::KeyCode editCard(int helpTopic) {
  resetToCardStart();
  console::recomputeTextAttribute();
  return runEditor(helpTopic);
}

console::KeyCode runEditor(int helpTopic) {
  for (;;) {
    const KeyCode key = console::waitKey();
    shell::removeSearchHighlight();
    if (key == Key::Esc) return key;
    const CursorPosition at = console::getCursor();
    const bool handled =
        (!editor.promptMode && actOnCardKey(key, at)) || actOnCursorKey(key, at, helpTopic);
    if (!handled && !editor.editingLocked) actOnEditingKey(key, at);
    if (editor.promptMode && endsPrompt(key)) return key;
  }
}

}  // namespace cardform
