#include "cardform/editor.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "cardfile/current_file.h"
#include "cardform/card_view.h"
#include "cardform/form.h"
#include "cardform/go_to_card.h"
#include "cardform/saving.h"
#include "console/highlight.h"
#include "console/keys_row.h"
#include "console/notices.h"
#include "console/screen.h"

namespace cardform {

EditorState editor;

namespace {

namespace Key = console::Key;
using cardfile::cardFile;
using console::CursorPosition;
using console::InsertMode;
using console::KeyCode;
using console::screen;

const cardfile::CardOutline& outline() { return cardFile.outline; }
int leftColumn() { return outline().leftColumn; }

void moveCursor(CursorPosition to) { console::setCursor(to.column, to.row); }

// The sub-section the cursor is in, as the field editor edits it.
console::Field subSectionField() {
  return {editor.subTop, editor.subBottom, outline().leftColumn, outline().rightColumn, editor.insertMode,
          screen.textAttribute};
}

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
// Key groups

// Block Insert's Enter and Ctrl-N count as a change even when nothing moves.
std::optional<CursorPosition> splitCardLine() {
  cardfile::markCardChanged();
  return console::splitLine(subSectionField());
}

void enter(CursorPosition at) {
  if (!inBlockInsert()) {
    rowDown(at, leftColumn());
    return;
  }
  const auto newRow = splitCardLine();
  moveCursor(newRow.value_or(CursorPosition{leftColumn(), at.row}));
}

void clearCard() {
  enterSubSection(0);
  clearCardText();
  endBlockInsert();
  cardfile::markCardChanged();
}

void deleteCurrentCard() {
  enterSubSection(0);
  endBlockInsert();
  deleteCard();
  // With no card to delete nothing else moves the cursor to the card start.
  console::setCursor(leftColumn(), outline().firstRow);
  console::blankMessageRow(screen.promptRow);
}

void stepCard(int move) {
  if (!changedCardSettled()) return;
  cardfile::readCard(move);
  showCard();
  resetToCardStart();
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
      if (inBlockInsert()) splitCardLine();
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
      saveCard();
      console::blankMessageRow(screen.promptRow);
      return true;
    case Key::F3:
      clearCard();
      return true;
    case Key::F6:
      if (!changedCardSettled()) return true;
      goToCard();
      resetToCardStart();
      return true;
    case Key::F10:
      deleteCurrentCard();
      return true;
    default:
      return false;
  }
}

bool actOnGivenCommand(KeyCode key, std::span<const EditorCommand> commands) {
  const auto command = std::find_if(commands.begin(), commands.end(),
                                    [key](const EditorCommand& c) { return c.key == key; });
  if (command == commands.end()) return false;
  if (command->changedCard == ChangedCard::AskFirst && !changedCardSettled()) return true;
  command->action();
  console::blankMessageRow(screen.promptRow);
  return true;
}

}  // namespace

console::KeyCode editCard(std::span<const EditorCommand> commands) {
  resetToCardStart();
  console::recomputeTextAttribute();
  for (;;) {
    showChangedMark();
    console::showDoneNotice();
    const KeyCode key = console::waitKey();
    console::removeSearchHighlight();
    console::clearDoneNotice();
    if (key == Key::Esc) return key;
    const CursorPosition at = console::getCursor();
    const bool handled = actOnCardKey(key, at) || actOnGivenCommand(key, commands) ||
                         console::actOnFieldControlKey(subSectionField(), key, console::HelpTopic::Edit, nextInsertMode);
    if (!handled && console::editField(subSectionField(), key)) cardfile::markCardChanged();
  }
}

}  // namespace cardform
