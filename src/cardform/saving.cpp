#include "cardform/saving.h"

#include <array>
#include <string_view>

#include "cardfile/card_changes.h"
#include "cardfile/current_file.h"
#include "cardfile/read_only.h"
#include "cardform/card_view.h"
#include "cardform/form.h"
#include "console/screen.h"
#include "console/screen_area.h"

namespace cardform {

namespace {

using cardfile::cardFile;
using console::screen;

using Record = std::array<std::uint8_t, cardfile::MaxRecordSize>;

constexpr std::string_view SavingMessage = "                          ...Saving...";
constexpr std::string_view DeletingMessage = "                         ...Deleting...";

void showProgress(std::string_view message) {
  console::writeMessage(screen.promptRow, screen.scheme.statusFg, screen.scheme.statusBg, message);
}

// The card on the form, row by row through the sub-sections: each row's
// text cells and a NUL.
Record gatherCard() {
  const cardfile::CardOutline& o = cardFile.outline;
  Record record{};
  std::size_t at = 0;
  for (int i = 0; i < o.subSectionCount(); ++i) {
    for (int row = o.subStart[i]; row <= o.subEnd[i]; ++row) {
      for (const char c : console::ScreenArea::ofRow(row, o.leftColumn, o.rightColumn).text()) {
        record[at++] = static_cast<std::uint8_t>(c);
      }
      record[at++] = 0;
    }
  }
  return record;
}

}  // namespace

int saveCard() {
  cardfile::CardFile& file = cardFile;
  if (!file.cardChanged) return 0;
  if (cardfile::refusedAsReadOnly()) return ReadOnlyFile;
  file.cardChanged = false;
  const Record record = gatherCard();
  showProgress(SavingMessage);
  const int result = cardfile::insertCard({record.data(), static_cast<std::size_t>(file.outline.recordSize)});
  cardfile::readCard(0);
  showCard();
  return result;
}

void dropCardChanges() {
  clearCardText();
  cardfile::readCard(0);
  showCard();
}

int deleteCard() {
  cardfile::CardFile& file = cardFile;
  if (file.cardChanged) {
    dropCardChanges();
    return 0;
  }
  if (!cardfile::hasCards()) return -2;
  if (cardfile::refusedAsReadOnly()) return ReadOnlyFile;

  showProgress(DeletingMessage);
  cardfile::removeCurrentCard();
  if (!cardfile::hasCards()) {
    clearCardText();
    return 0;
  }
  cardfile::readCard(0);
  showCard();
  console::setCursor(file.outline.leftColumn, file.outline.subStart[0]);
  return 0;
}

}  // namespace cardform
