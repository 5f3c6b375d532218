#include "cardform/go_to_card.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "cardfile/current_file.h"
#include "cardform/card_view.h"
#include "cardform/form.h"
#include "console/notices.h"
#include "console/prompt.h"
#include "console/screen.h"

namespace cardform {

namespace {

using console::screen;

constexpr std::string_view GoToCardPrompt = "Go to card number:";
constexpr int CardNumberColumn = 29;
constexpr int CardNumberReadEnd = 75;

void makeCurrent(std::int16_t number) {
  cardfile::CardFile& file = cardfile::cardFile;
  const int size = file.outline.recordSize;
  file.currentOffset = file.firstCardOffset + (number - 1) * size;
  // Beyond the last card the last card is taken; a file without cards
  // stays at card 1 rather than at an offset in front of it.
  if (file.currentOffset >= file.endOffset) {
    file.currentOffset = std::max(file.endOffset - size, file.firstCardOffset);
  }
  cardfile::readCard(0);
  showCard();
}

}  // namespace

void goToCard() {
  const console::CursorPosition cursor = console::getCursor();
  console::writeKeysLine(console::EscQuitKeys);
  console::writeMessage(screen.promptRow, screen.scheme.textFg, screen.scheme.textBg, GoToCardPrompt);
  const console::KeyCode key = console::promptInField(fieldToCardEdge(screen.promptRow, CardNumberColumn),
                                                           console::HelpTopic::None);
  // Only the low 16 bits of the entry count, as a signed number.
  const auto number =
      static_cast<std::int16_t>(console::readNumberField(screen.promptRow, CardNumberColumn, CardNumberReadEnd));
  console::blankMessageRow(screen.promptRow);
  if (key != console::Key::Esc && number > 0) makeCurrent(number);
  console::setCursor(cursor.column, cursor.row);
}

}  // namespace cardform
