/*
 * Asks for a card number on the prompt row and shows that card. The number is read back from the
 * screen cells once the prompt has ended, so the row may be blanked only after that.
 */
#include "cardform/go_to_card.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "cardfile/current_file.h"
#include "cardform/card_view.h"
#include "cardform/form.h"
#include "console/keys_row.h"
#include "console/prompt.h"
#include "console/screen.h"

namespace cardform {

namespace {

using console::screen;

constexpr std::string_view GoToCardPrompt = "Go to card number:";
constexpr int CardNumberColumn = 29;
constexpr int CardNumberReadEnd = 75;

}  // namespace

void showNumberedCard(std::int32_t number) {
  // The lower limit is applied last, so that it wins in a file without cards: number 5 with a
  // count of 0 becomes 0 and then 1.
  cardfile::readCardNumber(std::max(std::min(number, cardfile::cardCount()), 1));
  showCard();
}

void goToCard() {
  const console::CursorPosition cursor = console::getCursor();
  console::writeKeysLine(console::EscQuitKeys);
  console::writeMessage(screen.promptRow, console::Colour::Text, GoToCardPrompt);
  const console::KeyCode key = console::promptInField(fieldToCardEdge(screen.promptRow, CardNumberColumn),
                                                           console::HelpTopic::None);
  // The entry counts in 32 bits, as a signed number.
  const auto number =
      static_cast<std::int32_t>(console::readNumberField(screen.promptRow, CardNumberColumn, CardNumberReadEnd));
  console::blankMessageRow(screen.promptRow);
  // Zero or a negative number counts as no answer, and the current card stays.
  if (key != console::Key::Esc && number > 0) showNumberedCard(number);
  console::setCursor(cursor.column, cursor.row);
}

}  // namespace cardform
