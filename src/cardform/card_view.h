// The current card on the form: its text, its tag indicator, its number
// on the status row and the mark of changes not saved.
#pragma once

#include <optional>

#include "console/screen_area.h"

namespace cardform {

struct CardViewState {
  // The cells the "Changed" mark covers, as they were before it.
  std::optional<console::SavedCells> underChangedMark;
};

extern CardViewState cardView;

// Draws the current card's text, its tag indicator and its number; nothing
// when the file holds no card.
void showCard();
void showCardNumber();
// "Tagged" beside the top border when the current card carries a tag,
// blanks otherwise.
void showTagIndicator();
// "Changed" beside the bottom border, below where "Tagged" stands, while
// the card on the form differs from the file; the cells it covered come
// back when it goes.
void showChangedMark();

}  // namespace cardform
