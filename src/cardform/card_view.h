// The current card on the form: its text, its tag indicator and its number
// on the status row.
#pragma once

namespace cardform {

// Draws the current card's text, its tag indicator and its number; nothing
// when the file holds no card.
void showCard();
void showCardNumber();
// "Tagged" beside the top border when the current card carries a tag,
// blanks otherwise.
void showTagIndicator();

}  // namespace cardform
