// F6, on the main screen and in the editor: a card chosen by its number.
#pragma once

namespace cardform {

// Asks for a card number and makes that card current and shows it; the
// cursor is put back where it was.
void goToCard();

}  // namespace cardform
