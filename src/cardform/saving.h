// Saving and deleting the card on the form (F2 and F10 in the editor), and
// the question every command asks before it would drop changes not saved.
#pragma once

namespace cardform {

enum class SaveResult {
  Saved,
  NothingToSave,   // the card on the form was not changed
  BlankFirstLine,  // not saved: the stored card is shown again
  ReadOnlyFile,    // refused with its notice; the card on the form stays
};

// Takes the card from the form and saves it where the file's type puts
// it; the saved card is current and shown afterwards. Ends with a notice
// of what became of the card ("Card saved.").
SaveResult saveCard();

// Drops the changes on the form: the stored card is shown again.
void dropCardChanges();

enum class DeleteResult {
  Deleted,
  ChangesDropped,  // the card on the form was changed: the stored card is shown again
  NoCard,          // the file holds no card
  ReadOnlyFile,    // refused with its notice; the card on the form stays
};

// Deletes the current card, or, when the card on the form was changed,
// drops the changes and shows the stored card again.
DeleteResult deleteCard();

// What a command does to changes left on the form.
enum class ChangedCard {
  Kept,       // it leaves the card on the form alone
  AskFirst,   // it would show another card: the save question comes first
  // It settles them itself, at its own moment: after what may refuse the
  // command (a read-only file), or by its own question (deleting the file).
  OwnAnswer,
};

enum class SaveAnswer { NothingChanged, Save, Drop, Stay };

// "The card has changed. Save it (Y/N)?" on the prompt row when the card on
// the form was changed, with the Esc line on the keys row; the prompt row
// is blank again afterwards, and the keys row and the cursor are as they
// were. Only asks: the caller acts on the answer.
SaveAnswer askToSaveChangedCard();

// Asks, then saves (Y, as F2 does) or drops (N); true when the command
// may go on, false when the user stays with the changes (Esc, or a
// read-only file that refused the save).
bool changedCardSettled();

}  // namespace cardform
