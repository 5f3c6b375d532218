#include "console/field_editor.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "console/help.h"
#include "platform/host.h"
#include "platform/video.h"

namespace console {

namespace {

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

Cell cellAt(const Field& field, int column, int row) {
  if (!onScreen(column, row)) return {' ', field.attribute};
  const int offset = platform::cellOffset(column, row);
  return {platform::video.memory[offset], platform::video.memory[offset + 1]};
}

void putCell(int column, int row, Cell cell) {
  if (!onScreen(column, row)) return;
  const int offset = platform::cellOffset(column, row);
  platform::video.memory[offset] = cell.character;
  platform::video.memory[offset + 1] = cell.attribute;
}

Cell blankCell(const Field& field) { return {' ', field.attribute}; }
bool isBlank(Cell cell) { return cell.character == ' '; }

bool inBlockInsert(const Field& field) { return field.mode == InsertMode::BlockInsert; }
bool inField(const Field& field, int row) { return row >= field.top && row <= field.bottom; }

void moveCursor(CursorPosition to) { setCursor(to.column, to.row); }

// The cells of the rows top to bottom of a field, each from its left to
// its right column, read as one run: the end of a row runs straight on to
// the start of the next.
struct Run {
  const Field& field;
  int top;
  int bottom;

  int width() const { return std::max(field.right - field.left + 1, 0); }
  int size() const { return width() * (bottom - top + 1); }
  CursorPosition position(int index) const { return {field.left + index % width(), top + index / width()}; }
  // The index of a cell of the run; -1 for a cell outside it.
  int indexOf(CursorPosition at) const {
    const bool inside =
        at.column >= field.left && at.column <= field.right && at.row >= top && at.row <= bottom;
    return inside ? (at.row - top) * width() + at.column - field.left : -1;
  }
  Cell at(int index) const {
    const CursorPosition p = position(index);
    return cellAt(field, p.column, p.row);
  }
  void put(int index, Cell cell) const {
    const CursorPosition p = position(index);
    putCell(p.column, p.row, cell);
  }
};

Run wholeRun(const Field& field) { return {field, field.top, field.bottom}; }
Run rowRun(const Field& field, int row) { return {field, row, row}; }
// What a shift moves: the rest of the field in Block Insert, the rest of
// the row otherwise; nothing when the cursor has left the field.
Run blockRun(const Field& field, int row) {
  if (!inField(field, row)) return {field, row, row - 1};
  return inBlockInsert(field) ? wholeRun(field) : rowRun(field, row);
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
  for (; to < run.size(); ++to) run.put(to, blankCell(run.field));
}

// ---------------------------------------------------------------------------
// Cursor movement

// Right: one column; in Block Insert on from the right column to the next row.
std::optional<CursorPosition> cellRightOf(const Field& field, CursorPosition at) {
  if (at.column < field.right) return CursorPosition{at.column + 1, at.row};
  if (at.column == field.right && inBlockInsert(field) && at.row < field.bottom) {
    return CursorPosition{field.left, at.row + 1};
  }
  return std::nullopt;
}

// Left: one column; in Block Insert back from the left column to the row above.
std::optional<CursorPosition> cellLeftOf(const Field& field, CursorPosition at) {
  if (at.column > field.left) return CursorPosition{at.column - 1, at.row};
  if (at.column == field.left && inBlockInsert(field) && at.row > field.top) {
    return CursorPosition{field.right, at.row - 1};
  }
  return std::nullopt;
}

void moveRight(const Field& field, CursorPosition at) {
  if (const auto next = cellRightOf(field, at)) moveCursor(*next);
}

void moveLeft(const Field& field, CursorPosition at) {
  if (const auto previous = cellLeftOf(field, at)) moveCursor(*previous);
}

// After the run's last non-blank cell; onto the run's last cell when that
// is the one; the run's start when it is blank.
CursorPosition endOfText(const Run& run) {
  int last = run.size() - 1;
  while (last >= 0 && isBlank(run.at(last))) --last;
  if (last < 0) return {run.field.left, run.top};
  return run.position(std::min(last + 1, run.size() - 1));
}

// The cursor's place in the run. A prompt's cursor may also stand just
// after its field, behind a pre-filled text that fills the field.
std::optional<int> wordMoveStart(const Run& run, CursorPosition at) {
  if (run.size() == 0) return std::nullopt;
  if (at.column == run.field.right + 1 && at.row == run.bottom) return run.size();
  const int index = run.indexOf(at);
  if (index < 0) return std::nullopt;
  return index;
}

void wordRight(const Field& field, CursorPosition at) {
  const Run run = wholeRun(field);
  const auto start = wordMoveStart(run, at);
  if (!start) return;
  int i = *start;
  while (i < run.size() && !isBlank(run.at(i))) ++i;
  while (i < run.size() && isBlank(run.at(i))) ++i;
  moveCursor(run.position(std::min(i, run.size() - 1)));
}

void wordLeft(const Field& field, CursorPosition at) {
  const Run run = wholeRun(field);
  const auto start = wordMoveStart(run, at);
  if (!start || *start == 0) return;
  int i = *start - 1;
  while (i >= 0 && isBlank(run.at(i))) --i;
  while (i >= 0 && !isBlank(run.at(i))) --i;
  moveCursor(run.position(i + 1));
}

// ---------------------------------------------------------------------------
// Editing; each gives whether the field's text changed

bool typeCharacter(const Field& field, std::uint8_t character, CursorPosition at) {
  const Run run = blockRun(field, at.row);
  const int index = run.indexOf(at);
  if (index < 0) return false;
  if (field.mode != InsertMode::InsertOff) shiftForward(run, index);
  run.put(index, {character, field.attribute});
  moveRight(field, at);
  return true;
}

// Typed one character at a time, as if the user had typed them.
bool typeText(const Field& field, const std::string& text) {
  bool changed = false;
  for (const char c : text) changed |= typeCharacter(field, static_cast<std::uint8_t>(c), getCursor());
  return changed;
}

bool deleteCells(const Field& field, CursorPosition at, int count) {
  const Run run = blockRun(field, at.row);
  const int index = run.indexOf(at);
  if (index < 0) return false;
  shiftBack(run, index, count);
  return true;
}

// Backspace; on the left column in Block Insert it joins the row to the one above.
bool deleteLeft(const Field& field, CursorPosition at) {
  const auto previous = cellLeftOf(field, at);
  if (!previous) return false;
  moveCursor(*previous);
  return deleteCells(field, *previous, 1);
}

// The run of cells of the cursor cell's kind, blank or not.
bool deleteWordRight(const Field& field, CursorPosition at) {
  const Run run = blockRun(field, at.row);
  const int index = run.indexOf(at);
  if (index < 0) return false;
  const bool blank = isBlank(run.at(index));
  int end = index;
  while (end < run.size() && isBlank(run.at(end)) == blank) ++end;
  return deleteCells(field, at, end - index);
}

bool deleteLine(const Field& field, CursorPosition at) {
  if (!inField(field, at.row)) return false;
  const int bottom = inBlockInsert(field) && at.row < field.bottom ? field.bottom : at.row;
  // One line up; a window of one row is blanked.
  platform::scrollWindowUp(1, field.left, at.row, field.right, bottom, field.attribute);
  setCursor(field.left, at.row);
  return true;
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

}  // namespace

bool moveInField(const Field& field, KeyCode key) {
  const CursorPosition at = getCursor();
  switch (key) {
    case Key::Left:
    case Key::CtrlS:
      moveLeft(field, at);
      return true;
    case Key::Right:
    case Key::CtrlD:
      moveRight(field, at);
      return true;
    case Key::Home:
      setCursor(field.left, at.row);
      return true;
    case Key::End:
      moveCursor(endOfText(rowRun(field, at.row)));
      return true;
    case Key::CtrlHome:
      setCursor(field.left, field.top);
      return true;
    case Key::CtrlEnd:
      moveCursor(endOfText(wholeRun(field)));
      return true;
    case Key::CtrlA:
      wordLeft(field, at);
      return true;
    case Key::CtrlF:
      wordRight(field, at);
      return true;
    default:
      return false;
  }
}

bool actOnFieldControlKey(const Field& field, KeyCode key, HelpTopic helpTopic, void (*nextInsertMode)()) {
  switch (key) {
    case Key::F1:
      showHelp(helpTopic);
      return true;
    case Key::Ins:
    case Key::CtrlV:
      nextInsertMode();
      return true;
    default:
      return moveInField(field, key);
  }
}

bool editField(const Field& field, KeyCode key) {
  const CursorPosition at = getCursor();
  switch (key) {
    case Key::Del:
    case Key::CtrlG:
      return deleteCells(field, at, 1);
    case Key::Backspace:
    case Key::CtrlH:
      return deleteLeft(field, at);
    case Key::CtrlT:
      return deleteWordRight(field, at);
    case Key::CtrlY:
      return deleteLine(field, at);
    case Key::AltD:
      return typeText(field, dateText(platform::host().now()));
    case Key::AltT:
      return typeText(field, timeText(platform::host().now()));
    default:
      return characterOf(key) >= 32 && typeCharacter(field, characterOf(key), at);
  }
}

std::optional<CursorPosition> splitLine(const Field& field) {
  const CursorPosition at = getCursor();
  if (at.row >= field.bottom || wholeRun(field).indexOf(at) < 0) return std::nullopt;
  const int below = at.row + 1;
  platform::scrollWindowDown(1, field.left, below, field.right, field.bottom, field.attribute);
  for (int column = at.column; column <= field.right; ++column) {
    putCell(field.left + column - at.column, below, cellAt(field, column, at.row));
    putCell(column, at.row, blankCell(field));
  }
  return CursorPosition{field.left, below};
}

}  // namespace console
