/*
 * Runs a key loop over the card on the form. A key is looked up first in the editor's own table,
 * then among the commands the caller handed over, then among the field editor's control keys, and
 * what is left is edited as text. The sub-section number and its top and bottom rows are shared
 * state that must change together; the field given to the field editor is built from them afresh
 * for each key. Row and page moves update that state before placing the cursor, and a move out of
 * the last sub-section ends Block Insert.
 */
#include "cardform/editor.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "cardfile/current_file.h"
#include "cardform/card_view.h"
#include "cardform/form.h"
#include "cardform/go_to_card.h"
#include "cardform/saving.h"
#include "console/help.h"
#include "console/highlight.h"
#include "console/keys_row.h"
#include "console/notices.h"
#include "console/screen.h"
#include "platform/module_state.h"

namespace cardform {

EditorState editor;
const platform::StartState<EditorState> editorStart(editor);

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
  // The field spans just the rows of the current sub-section, so editing cannot spill over a
  // divider row into the next one.
  return {editor.subTop, editor.subBottom, outline().leftColumn, outline().rightColumn, editor.insertMode,
          screen.textAttribute};
}

// ---------------------------------------------------------------------------
// Modes and the key-help line

bool inBlockInsert() { return editor.insertMode == InsertMode::BlockInsert; }
// Sub-sections count from 0 and lie between the dividers: with 2 dividers they are 0, 1 and 2, so
// the last one has the number dividerCount.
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
  // Block Insert's line stands after the switch, so that the function returns a line on every
  // path.
  return " F1=Help      F2=Save    F10=Delete   Block Insert On    Esc=Quit ";
}

void refreshModeKeys() { console::writeKeysLine(modeKeys(editor.insertMode)); }

// The key-help line follows every change of the mode.
void endBlockInsert() {
  // In the other two modes nothing changes and the key-help line is not rewritten. Block Insert
  // falls back to Line Insert, not to Insert Off.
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
      // In the last sub-section the cycle is Off, Line, Block, Off; in the others Line goes
      // straight back to Off.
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
  // Precondition: index lies from 0 to dividerCount, as it is not checked here. The cursor is left
  // where it is, so the caller must place it in the new rows.
  editor.subSection = static_cast<std::int16_t>(index);
  editor.subTop = static_cast<std::int16_t>(outline().subStart[index]);
  editor.subBottom = static_cast<std::int16_t>(outline().subEnd[index]);
}

void resetToCardStart() {
  enterSubSection(0);
  console::setCursor(leftColumn(), outline().firstRow);
  endBlockInsert();
  // Written even when the mode did not change, because goToCard leaves its own Esc line on the
  // keys row.
  refreshModeKeys();
}

// From the top row of a sub-section the step jumps over the divider to the bottom row of the one
// before, in the same column. On the card's first row the cursor stays.
void rowUp(CursorPosition at) {
  if (at.row > editor.subTop) {
    console::setCursor(at.column, at.row - 1);
  } else if (editor.subSection > 0) {
    // This must come before the cursor is set, since it loads the subBottom that the next line
    // uses.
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
    // On the card's last row there is nowhere to go down to; Enter still moves to the left column,
    // while Down stays in its own.
    console::setCursor(column, at.row);
  }
  endBlockInsertOutsideLastSubSection();
}

void toSubSectionStart(int index) {
  // PgUp and PgDn pass the neighbouring number unchecked. With 2 dividers, PgDn in sub-section 2
  // asks for 3 and gets 2 again, so the cursor goes to the start of the sub-section it is already
  // in.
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
  // When the split gives no new row, the cursor goes to the start of the row it was on.
  moveCursor(newRow.value_or(CursorPosition{leftColumn(), at.row}));
}

void clearCard() {
  enterSubSection(0);
  clearCardText();
  endBlockInsert();
  // This has to follow clearCardText, which marks the card unchanged; in the other order F2 would
  // find no changes to save.
  cardfile::markCardChanged();
}

void deleteCurrentCard() {
  enterSubSection(0);
  endBlockInsert();
  deleteCard();
  // With no card to delete nothing else moves the cursor to the card start.
  console::setCursor(leftColumn(), outline().firstRow);
  // deleteCard puts its progress message on this row.
  console::blankMessageRow(screen.promptRow);
}

void stepCard(int move) {
  // The move is relative to the current card, and by now the question about unsaved changes has
  // been settled through the key's AskFirst entry.
  cardfile::readCard(move);
  showCard();
  resetToCardStart();
}

void toAnotherCard() {
  goToCard();
  // This runs after Esc at the prompt too: the card stays the same, but the cursor goes to its
  // start and Block Insert ends.
  resetToCardStart();
}

enum class AfterKey { StayInEditor, LeaveEditor };

// A key of the editor's own. Keys that would show another card ask about
// the changes first; the cursor keys of the field editor, Ins and typing
// are the field editor's.
struct EditorKey {
  console::KeyDescription about;
  ChangedCard changedCard;
  // The action gets the cursor position as it was before the key took effect.
  void (*action)(CursorPosition at);
  AfterKey after = AfterKey::StayInEditor;
};

// AskFirst marks the keys that put another card on the form. F10 is Kept because deleteCard deals
// with changes itself, by dropping them, and Esc is Kept because it leaves them on the form
// unasked.
const EditorKey editorKeyTable[] = {
    {{{Key::F1}, "Help"}, ChangedCard::Kept, [](CursorPosition) { console::showHelp(console::HelpTopic::Edit); }},
    {{{Key::Up, Key::CtrlE}, "Row up"}, ChangedCard::Kept, rowUp},
    {{{Key::Down, Key::CtrlX}, "Row down"}, ChangedCard::Kept, [](CursorPosition at) { rowDown(at, at.column); }},
    {{{Key::Enter}, "Next row"}, ChangedCard::Kept, enter},
    {{{Key::CtrlN}, "Split the line"},
     ChangedCard::Kept,
     [](CursorPosition) {
       // Outside Block Insert nothing happens, but the key still counts as the editor's own and
       // does not reach the field editor.
       if (inBlockInsert()) splitCardLine();
     }},
    {{{Key::PgUp}, "Previous sub-section", {"PgUp", "Go to the previous sub-section."}},
     ChangedCard::Kept,
     [](CursorPosition) { toSubSectionStart(editor.subSection - 1); }},
    {{{Key::PgDn}, "Next sub-section", {"PgDn", "Go to the next sub-section."}},
     ChangedCard::Kept,
     [](CursorPosition) { toSubSectionStart(editor.subSection + 1); }},
    {{{Key::CtrlPgUp}, "Previous card", {"Ctrl-PgUp", "Go to the previous card."}},
     ChangedCard::AskFirst,
     [](CursorPosition) { stepCard(-1); }},
    {{{Key::CtrlPgDn}, "Next card", {"Ctrl-PgDn", "Go to the next card."}},
     ChangedCard::AskFirst,
     [](CursorPosition) { stepCard(+1); }},
    {{{Key::F2}, "Save", {"F2", "Save the card."}},
     ChangedCard::Kept,
     [](CursorPosition) {
       saveCard();
       console::blankMessageRow(screen.promptRow);
     }},
    {{{Key::F3}, "Clear", {"F3", "Clear the screen data."}}, ChangedCard::Kept, [](CursorPosition) { clearCard(); }},
    {{{Key::F6}, "Go to card", {"F6", "Go to a specified card number."}},
     ChangedCard::AskFirst,
     [](CursorPosition) { toAnotherCard(); }},
    {{{Key::F10}, "Delete", {"F10", "Delete the card."}},
     ChangedCard::Kept,
     [](CursorPosition) { deleteCurrentCard(); }},
    {{{Key::Esc}, "Quit", {"Esc", "Quit Edit mode."}}, ChangedCard::Kept, [](CursorPosition) {}, AfterKey::LeaveEditor},
};

// A command that asks first does nothing when the user stays with the
// changes.
template <typename Entry>
bool settledFor(const Entry& entry) {
  // The question may save or drop the card as a side effect, so this is to be called once for a
  // key, just before its action. Entries marked OwnAnswer pass without a question.
  return entry.changedCard != ChangedCard::AskFirst || changedCardSettled();
}

bool actOnGivenCommand(KeyCode key, std::span<const EditorCommand> commands) {
  const EditorCommand* command = console::entryForKey(commands, key);
  if (command == nullptr) return false;
  // True here means that the key is used up, even though the command did not run; false would send
  // it on to the field editor.
  if (!settledFor(*command)) return true;
  command->action();
  console::blankMessageRow(screen.promptRow);
  return true;
}

}  // namespace

std::vector<console::KeyDescription> editorKeys() { return console::descriptionsOf<EditorKey>(editorKeyTable); }

console::KeyCode editCard(std::span<const EditorCommand> commands) {
  // Line Insert and Insert Off carry over from the last use of the editor, but Block Insert comes
  // back as Line Insert, even on a card with a single sub-section.
  resetToCardStart();
  console::recomputeTextAttribute();
  for (;;) {
    showChangedMark();
    console::showDoneNotice();
    const KeyCode key = console::waitKey();
    console::removeSearchHighlight();
    // The old notice goes before the key acts, so a notice that the action leaves, such as "Card
    // saved.", is shown at the top of the next turn.
    console::clearDoneNotice();
    const CursorPosition at = console::getCursor();
    if (const EditorKey* own = console::entryForKey<EditorKey>(editorKeyTable, key)) {
      if (!settledFor(*own)) continue;
      own->action(at);
      if (own->after == AfterKey::LeaveEditor) return key;
      continue;
    }
    // The order decides who gets a key: a command handed over by the caller wins over a control
    // key of the field editor, and typing comes last.
    const bool handled = actOnGivenCommand(key, commands) ||
                         console::actOnFieldControlKey(subSectionField(), key, console::HelpTopic::Edit, nextInsertMode);
    // The card is marked changed only when editField returns true, so a key that it reports as no
    // edit raises no save question later.
    if (!handled && console::editField(subSectionField(), key)) cardfile::markCardChanged();
  }
}

}  // namespace cardform
