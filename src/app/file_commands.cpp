#include "app/file_commands.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

#include "app/status_line.h"
#include "cardfile/card_changes.h"
#include "cardfile/current_file.h"
#include "cardfile/read_only.h"
#include "cardfile/tags.h"
#include "cardform/card_view.h"
#include "cardform/form.h"
#include "cardform/saving.h"
#include "console/keys_row.h"
#include "console/notices.h"
#include "console/questions.h"
#include "console/screen.h"
#include "files/file_entry.h"
#include "platform/dos.h"

namespace app {

namespace {

namespace dos = platform::dos;
using cardfile::cardFile;
using console::screen;

constexpr std::string_view DeleteTaggedQuestion = "Do you wish to delete all the tagged cards (Y/N)?";
constexpr std::string_view DeletingTaggedMessage = "                 ...Deleting all tagged cards...";
constexpr std::string_view DeleteFileQuestion = "Do you wish to delete the current file (Y/N)?";

// Asks a yes/no question on the prompt row; Esc counts as no.
bool confirmed(std::string_view question) {
  console::writeMessage(screen.promptRow, console::Colour::Text, question);
  console::writeKeysLine(console::EscQuitKeys);
  return console::waitForYesNo() == console::Answer::Yes;
}

// The card area of a file that holds no card: blank text, no tag
// indicator, card number 1.
void showNoCards() {
  cardform::clearCardText();
  cardform::showTagIndicator();
  cardform::showCardNumber();
}

// The number of cards deleted.
std::int32_t removeTaggedCards() {
  console::writeMessage(screen.promptRow, console::Colour::Status, DeletingTaggedMessage);
  const std::int32_t before = cardfile::cardCount();
  cardfile::removeTaggedCards();
  return before - cardfile::cardCount();
}

}  // namespace

// Tags mark cards by their numbers, and a save may give cards new numbers:
// a changed card is asked about first but saved only after the tagged
// cards are gone, so the cards deleted are those the user saw tagged.
void deleteTaggedCards() {
  if (!cardfile::anyTagged()) {
    console::tellDone("No card is tagged.");
    return;
  }
  if (cardfile::refusedAsReadOnly()) return;
  const cardform::SaveAnswer changes = cardform::askToSaveChangedCard();
  if (changes == cardform::SaveAnswer::Stay) return;
  std::optional<std::int32_t> deleted;
  if (confirmed(DeleteTaggedQuestion)) deleted = removeTaggedCards();
  if (changes == cardform::SaveAnswer::Save) cardform::saveCard();
  if (deleted) console::tellDone(console::cardCountText(*deleted) + " deleted.");
  cardfile::firstCard();
  cardform::showCard();
  if (!cardfile::hasCards()) showNoCards();
}

void deleteCurrentFile() {
  if (cardfile::refusedAsReadOnly() || !confirmed(DeleteFileQuestion)) return;
  // The file stays open until it is gone, so that one the system keeps
  // (its directory made read-only meanwhile) is still the loaded file.
  if (!dos::deleteFile(cardFile.fileName)) {
    cardfile::showReadOnlyNotice();
    return;
  }
  console::tellDone(cardFile.fileName + " deleted.");
  cardfile::forgetDeletedFile();
  cardform::clearCardText();
  console::blankMessageRow(screen.statusRow);
  files::enterFileName(files::EntryMode::Prompt, "");
  if (!cardFile.loaded) return;
  cardfile::readCard(0);
  cardfile::clearTags();
  cardform::showCard();
  showStatusLine("Card:");
}

}  // namespace app
