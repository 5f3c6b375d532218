// Saving and deleting the card on the form (F2 and F10 in the editor).
#pragma once

namespace cardform {

// What saveCard and deleteCard give when the card file is read-only:
// nothing was changed, and the card on the form stays as it is.
constexpr int ReadOnlyFile = -3;

// Takes the card from the form and saves it where the file's type puts
// it: 0 when saved (or nothing to save), -1 when the first line is blank
// and nothing was saved, ReadOnlyFile. The saved card is current and shown
// afterwards.
int saveCard();

// Drops the changes on the form: the stored card is shown again.
void dropCardChanges();

// Deletes the current card, or, when the card on the form was changed,
// drops the changes and shows the stored card again: 0 then, -2 when the
// file holds no card, ReadOnlyFile.
int deleteCard();

}  // namespace cardform
