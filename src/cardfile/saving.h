// Saving and deleting the card on the form. A card file is never changed in
// place: the file is copied into the utility file with the one change, and
// the utility file then takes the card file's place.
#pragma once

namespace cardfile {

// F2 in the editor: 0 when saved (or nothing to save), -1 when the first
// line is blank and nothing was saved.
int saveCard();
// F10 in the editor: 0 when the card was deleted or the unsaved changes
// dropped, -2 when the file holds no card.
int deleteCard();

}  // namespace cardfile
