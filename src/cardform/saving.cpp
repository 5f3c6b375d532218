/*
 * Moves the card between the form and the file. Saving collects the text from the screen cells
 * into a record and inserts it; saving and deleting then read the current card back and show it.
 * The cardChanged flag steers both: without it there is nothing to save, and with it deleting only
 * drops the changes. changedCardSettled joins the question to these actions for commands about to
 * replace the card.
 */
#include "cardform/saving.h"

#include <array>
#include <string_view>

#include "cardfile/card_changes.h"
#include "cardfile/current_file.h"
#include "cardfile/read_only.h"
#include "cardform/card_view.h"
#include "cardform/form.h"
#include "console/keys_row.h"
#include "console/notices.h"
#include "console/questions.h"
#include "console/screen.h"
#include "console/screen_area.h"

namespace cardform {

namespace {

using cardfile::cardFile;
using console::screen;

using Record = std::array<std::uint8_t, cardfile::MaxRecordSize>;

constexpr std::string_view SavingMessage = "                          ...Saving...";
constexpr std::string_view DeletingMessage = "                         ...Deleting...";
constexpr std::string_view SaveQuestion = "The card has changed. Save it (Y/N)?";

void showProgress(std::string_view message) {
  console::writeMessage(screen.promptRow, console::Colour::Status, message);
}

// The card on the form, row by row through the sub-sections: each row's
// text cells and a NUL.
Record gatherCard() {
  const cardfile::CardOutline& o = cardFile.outline;
  Record record{};
  // Rows follow each other without gaps and divider rows take no space: with 40 text columns a row
  // takes 41 bytes, so the second text row starts at 41.
  std::size_t at = 0;
  for (int i = 0; i < o.subSectionCount(); ++i) {
    for (int row = o.subStart[i]; row <= o.subEnd[i]; ++row) {
      for (const char c : console::ScreenArea::ofRow(row, o.leftColumn, o.rightColumn).text()) {
        record[at++] = static_cast<std::uint8_t>(c);
      }
      record[at++] = 0;
    }
  }
  return record;
}

}  // namespace

SaveResult saveCard() {
  const cardfile::CardFile& file = cardFile;
  if (!file.cardChanged) {
    console::tellDone("No changes to save.");
    return SaveResult::NothingToSave;
  }
  // The refusal comes before the form is touched, so the typed text stays on it.
  if (cardfile::refusedAsReadOnly()) return SaveResult::ReadOnlyFile;
  // The text must be gathered before readCard and showCard below put the stored card on the form.
  const Record record = gatherCard();
  showProgress(SavingMessage);
  const cardfile::InsertResult inserted =
      cardfile::insertCard({record.data(), static_cast<std::size_t>(file.outline.recordSize)});
  // A move of 0 reads the current card again. This happens after a refused blank first line too,
  // so the typed text is then replaced by the stored card.
  cardfile::readCard(0);
  showCard();
  if (inserted == cardfile::InsertResult::BlankFirstLine) {
    console::tellDone("Not saved: the card's first line is blank.");
    return SaveResult::BlankFirstLine;
  }
  console::tellDone("Card saved.");
  return SaveResult::Saved;
}

void dropCardChanges() {
  // Besides blanking the cells, this takes back the changed mark.
  clearCardText();
  cardfile::readCard(0);
  showCard();
}

DeleteResult deleteCard() {
  const cardfile::CardFile& file = cardFile;
  // On a changed card the first F10 only drops the changes, and a second one deletes. The check
  // stands before the read-only one, so changes can be dropped in a read-only file as well.
  if (file.cardChanged) {
    dropCardChanges();
    return DeleteResult::ChangesDropped;
  }
  if (!cardfile::hasCards()) return DeleteResult::NoCard;
  if (cardfile::refusedAsReadOnly()) return DeleteResult::ReadOnlyFile;

  showProgress(DeletingMessage);
  cardfile::removeCurrentCard();
  // After the last card is gone there is none to read back, so the form is just blanked.
  if (!cardfile::hasCards()) {
    clearCardText();
    return DeleteResult::Deleted;
  }
  cardfile::readCard(0);
  showCard();
  console::setCursor(file.outline.leftColumn, file.outline.subStart[0]);
  return DeleteResult::Deleted;
}

SaveAnswer askToSaveChangedCard() {
  if (!cardFile.cardChanged) return SaveAnswer::NothingChanged;
  const console::CursorPosition cursor = console::getCursor();
  // The keys row is saved as cells, because the callers have different key lines there and this
  // function does not know which.
  const console::SavedCells keys =
      console::ScreenArea::ofRow(screen.keysRow, console::MessageColumn,
                                 console::MessageColumn + console::MessageWidth - 1)
          .save();
  console::hideCursor();
  console::writeMessage(screen.promptRow, console::Colour::Text, SaveQuestion);
  console::writeKeysLine(console::EscQuitKeys);
  const console::Answer answer = console::waitForYesNo();
  console::blankMessageRow(screen.promptRow);
  keys.restore();
  console::setCursor(cursor.column, cursor.row);
  switch (answer) {
    case console::Answer::Yes:
      return SaveAnswer::Save;
    case console::Answer::No:
      return SaveAnswer::Drop;
    case console::Answer::Cancel:
      break;
  }
  return SaveAnswer::Stay;
}

bool changedCardSettled() {
  switch (askToSaveChangedCard()) {
    case SaveAnswer::NothingChanged:
      return true;
    case SaveAnswer::Save:
      // A blank first line counts as settled: saveCard has by then replaced the typed text with
      // the stored card, so nothing is left to ask about.
      return saveCard() != SaveResult::ReadOnlyFile;
    case SaveAnswer::Drop:
      dropCardChanges();
      return true;
    case SaveAnswer::Stay:
      break;
  }
  return false;
}

}  // namespace cardform
