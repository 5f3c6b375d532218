#include "cardfile/bulk.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "cardfile/commit.h"
#include "cardfile/current_file.h"
#include "cardfile/tags.h"
#include "console/notices.h"
#include "console/prompt.h"
#include "console/screen.h"

namespace cardfile {

namespace {

namespace dos = platform::dos;
using console::screen;

constexpr std::string_view DeleteTaggedQuestion = "Do you wish to delete all the tagged cards (Y/N)?";
constexpr std::string_view DeletingTaggedMessage = "                 ...Deleting all tagged cards...";
constexpr std::string_view GoToCardPrompt = "Go to card number:";
constexpr std::string_view DeleteFileQuestion = "Do you wish to delete the current file (Y/N)?";

constexpr int CardNumberColumn = 29;
constexpr int CardNumberReadEnd = 75;
constexpr int NoHelp = 0;

// Asks a yes/no question on the prompt row; Esc counts as no.
bool confirmed(std::string_view question) {
  console::writeMessage(screen.promptRow, screen.scheme.textFg, screen.scheme.textBg, question);
  console::writeKeysLine(console::EscQuitKeys);
  return console::waitForYesNo() == console::Answer::Yes;
}

bool anyTagSet() {
  return std::any_of(tagTable.flags.begin(), tagTable.flags.end(), [](std::uint8_t flag) { return flag != 0; });
}

using Record = std::array<std::uint8_t, MaxRecordSize>;

// Copies every untagged card, one record at a time, into the utility file.
// Only whole records count as cards: stray bytes after the last one are
// left out, as everywhere else.
void copyUntaggedCards(dos::Handle utility, Record& buffer) {
  const int size = cardFile.outline.recordSize;
  const std::int32_t cards = (cardFile.endOffset - cardFile.firstCardOffset) / size;
  for (int number = 1; number <= cards; ++number) {
    readOrFail(cardFile.handle, buffer.data(), size);
    if (!isTagged(number)) writeUtilityOrFail(utility, buffer.data(), size);
  }
}

}  // namespace

void deleteTaggedCards() {
  if (!confirmed(DeleteTaggedQuestion) || !anyTagSet()) return;
  console::writeMessage(screen.promptRow, screen.scheme.statusFg, screen.scheme.statusBg, DeletingTaggedMessage);
  Record buffer{};
  const dos::Handle utility = startUtilityFile();
  copyUntaggedCards(utility, buffer);
  commitUtilityFile(utility);
  clearTags();
}

void goToCard() {
  const console::CursorPosition cursor = console::getCursor();
  console::writeKeysLine(console::EscQuitKeys);
  console::writeMessage(screen.promptRow, screen.scheme.textFg, screen.scheme.textBg, GoToCardPrompt);
  const console::KeyCode key =
      console::promptInField({screen.promptRow, CardNumberColumn, std::nullopt}, NoHelp);
  // Only the low 16 bits of the entry count, as a signed number.
  const auto number =
      static_cast<std::int16_t>(console::readNumberField(screen.promptRow, CardNumberColumn, CardNumberReadEnd));
  console::blankMessageRow(screen.promptRow);
  if (key != console::Key::Esc && number > 0) {
    CardFile& file = cardFile;
    const int size = file.outline.recordSize;
    file.currentOffset = file.firstCardOffset + (number - 1) * size;
    // Beyond the last card the last card is taken; a file without cards
    // stays at card 1 rather than at an offset in front of it.
    if (file.currentOffset >= file.endOffset) {
      file.currentOffset = std::max(file.endOffset - size, file.firstCardOffset);
    }
    readCard(0);
    showCard();
  }
  console::setCursor(cursor.column, cursor.row);
}

bool deleteCurrentFile() {
  if (!confirmed(DeleteFileQuestion)) return false;
  dos::closeFile(cardFile.handle);
  cardFile.handle = 0;
  dos::deleteFile(cardFile.fileName);
  return true;
}

}  // namespace cardfile
