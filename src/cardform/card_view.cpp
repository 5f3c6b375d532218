#include "cardform/card_view.h"

#include <string>
#include <string_view>

#include "cardfile/current_file.h"
#include "cardfile/tags.h"
#include "console/screen.h"

namespace cardform {

using cardfile::cardFile;
using console::screen;

namespace {

void showLines() {
  const cardfile::CardOutline& o = cardFile.outline;
  const auto* buffer = reinterpret_cast<const char*>(cardFile.cardBuffer.data());
  int line = 0;
  for (int row = o.firstRow; row <= o.lastRow; ++row) {
    if (o.isDividerRow(row)) continue;
    // A stored line ends at its NUL, and never runs past the card's width.
    const std::string_view text(buffer + line * o.lineBytes, o.lineBytes - 1);
    console::putText(o.leftColumn, row, screen.scheme.textFg, screen.scheme.textBg, text);
    ++line;
  }
}

}  // namespace

void showTagIndicator() {
  const cardfile::CardOutline& o = cardFile.outline;
  const char* text = cardfile::isTagged(cardfile::cardNumber()) ? "Tagged" : "      ";
  console::putText(o.leftColumn - 22, o.firstRow - 1, screen.scheme.statusFg, screen.scheme.statusBg, text);
}

void showCardNumber() {
  const int fg = screen.scheme.statusFg;
  const int bg = screen.scheme.statusBg;
  console::putText(56, screen.statusRow, fg, bg, "       ");
  console::putText(56, screen.statusRow, fg, bg, std::to_string(cardfile::cardNumber()));
}

void showCard() {
  if (!cardfile::hasCards()) return;
  showLines();
  showTagIndicator();
  showCardNumber();
}

}  // namespace cardform
