// F6, on the main screen and in the editor: a card chosen by its number.
#pragma once

#include <cstdint>

namespace cardform {

// Asks for a card number and makes that card current and shows it; the
// cursor is put back where it was.
void goToCard();

// Makes card `number` current and shows it; beyond the last card the last
// card is taken, and a file without cards stays at card 1.
void showNumberedCard(std::int32_t number);

}  // namespace cardform
