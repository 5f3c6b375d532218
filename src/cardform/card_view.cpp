/*
 * Draws the current card from the card buffer at the outline's position, with the marks beside the
 * form and the number on the status row. showCard redraws them all; the cells saved in cardView
 * outlive a call and tell the next one that the Changed mark was drawn.
 */
#include "cardform/card_view.h"

#include <string>
#include <string_view>

#include "cardfile/current_file.h"
#include "cardfile/tags.h"
#include "console/screen.h"
#include "platform/module_state.h"

namespace cardform {

using cardfile::cardFile;
using console::screen;

CardViewState cardView;
const platform::StartState<CardViewState> cardViewStart(cardView);

namespace {

constexpr std::string_view ChangedMark = "Changed";
constexpr int MarkOffset = 22;  // both marks start this far left of the text

void showLines() {
  const cardfile::CardOutline& o = cardFile.outline;
  int line = 0;
  for (int row = o.firstRow; row <= o.lastRow; ++row) {
    if (o.isDividerRow(row)) continue;
    console::putText(o.leftColumn, row, console::Colour::Text,
                     cardfile::storedLine(cardFile.cardBuffer, line, o.lineBytes));
    ++line;
  }
}

}  // namespace

void showTagIndicator() {
  const cardfile::CardOutline& o = cardFile.outline;
  const char* text = cardfile::isTagged(cardfile::cardNumber()) ? "Tagged" : "      ";
  console::putText(o.leftColumn - MarkOffset, o.firstRow - 1, console::Colour::Status, text);
}

// The mark is taken away only where it still stands: a form drawn anew
// (another file loaded) took it away already.
void showChangedMark() {
  const cardfile::CardOutline& o = cardFile.outline;
  std::optional<console::SavedCells>& under = cardView.underChangedMark;
  // Cells are held exactly while the mark is due, so a second call for the same change stops here
  // and can't save the mark itself as the covered cells.
  if (cardFile.cardChanged == under.has_value()) return;
  if (cardFile.cardChanged) {
    const int column = o.leftColumn - MarkOffset;
    const int row = o.lastRow + 1;
    under = console::ScreenArea::ofRow(row, column, column + static_cast<int>(ChangedMark.size()) - 1).save();
    console::putText(column, row, console::Colour::Status, ChangedMark);
    return;
  }
  if (under->area().text() == ChangedMark) under->restore();
  under.reset();
}

void showCardNumber() {
  // Blanks first, or 9 drawn over 10 would read 90.
  console::putText(56, screen.statusRow, console::Colour::Status, "       ");
  console::putText(56, screen.statusRow, console::Colour::Status, std::to_string(cardfile::cardNumber()));
}

void showCard() {
  // Comes before the test for cards, so that a leftover mark goes even when the file holds none.
  showChangedMark();
  if (!cardfile::hasCards()) return;
  showLines();
  showTagIndicator();
  showCardNumber();
}

}  // namespace cardform
