// Commands on tagged cards, card numbers and the whole file.
#pragma once

namespace cardfile {

// F10 on the main screen: deletes every tagged card after asking.
void deleteTaggedCards();
// F6 on the main screen and in the editor: asks for a card number and makes
// that card current.
void goToCard();
// Alt-F10: deletes the current file after asking; true when it was deleted.
bool deleteCurrentFile();

}  // namespace cardfile
