// Random key sequences in the card editor and at a prompt. Whatever the keys,
// nothing crashes and only the cells the editor may write change:
//
// - card editing: the text cells (leftColumn to rightColumn of every
//   non-divider card row), columns 10 to 75 of the prompt, message, status
//   and keys rows (key-help line, "...Saving...", the card number), the
//   six cells of the "Tagged" indicator and the seven of the "Changed"
//   mark; the cursor always stands on a text cell (it is hidden only while
//   the save question waits), and every text cell keeps the text
//   attribute;
// - a prompt: only the field's cells on its row, and the editor's own state
//   is as it was once the prompt returns.
//
// Keys that open other subsystems' screens (help pages, search, go to card)
// are left out, so that every wait is one of the editor's own.
//
// Input: byte 0 chooses card editing or a prompt (bit 0) and the outline
// (bits 1 and 2); a prompt takes four more bytes (first column, last column,
// pre-filled length, designer flags). Every further byte is one key: a
// small number names an editor key, anything else types that character.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cardfile/current_file.h"
#include "cardform/card_view.h"
#include "cardform/editor.h"
#include "cardform/form.h"
#include "console/keyboard.h"
#include "console/prompt.h"
#include "console/screen.h"
#include "files/file_entry.h"
#include "platform/keymap.h"
#include "platform/video.h"
#include "support/card_files.h"
#include "support/scenario.h"

namespace {

namespace Key = console::Key;
using cardfile::cardFile;

constexpr std::size_t MaxKeys = 600;

const console::KeyCode EditorKeys[] = {
    Key::Enter, Key::Backspace, Key::CtrlH, Key::Del, Key::CtrlG, Key::Ins, Key::CtrlV, Key::Left,
    Key::CtrlS, Key::Right, Key::CtrlD, Key::Up, Key::CtrlE, Key::Down, Key::CtrlX, Key::Home,
    Key::End, Key::CtrlHome, Key::CtrlEnd, Key::PgUp, Key::PgDn, Key::CtrlPgUp, Key::CtrlPgDn, Key::CtrlA,
    Key::CtrlF, Key::CtrlN, Key::CtrlT, Key::CtrlY, Key::AltD, Key::AltT, Key::F2, Key::F3,
    Key::F10, Key::Esc, 0x3920 /* space */, 0x1E61 /* a */, 0x0F09 /* tab */, 0x4F31 /* keypad 1 */,
};
constexpr std::size_t EditorKeyCount = sizeof EditorKeys / sizeof EditorKeys[0];

cardfile::HeaderDesign outlineDesign(int choice) {
  cardfile::HeaderDesign design = support::defaultDesign();
  switch (choice) {
    case 1:  // five columns, three sub-sections
      design.rightColumn = 29;
      design.lastRow = 9;
      design.dividerRows = {4, 6};
      break;
    case 2:  // one cell
      design.rightColumn = 25;
      design.lastRow = 3;
      design.dividerRows = {};
      break;
    case 3:  // one column, full height
      design.rightColumn = 25;
      design.dividerRows = {5, 7};
      break;
    default:
      break;
  }
  return design;
}

std::vector<support::CardLines> sampleCards() {
  return {{"Smith, John", "12 High Street", "a b  c   d", std::string(50, 'x')},
          {"word wrapped across", "", "", "", "", "", "0117 496 0021"},
          {}};
}

bool differs(const support::ScreenSnapshot& a, const support::ScreenSnapshot& b, int column, int row) {
  const int offset = platform::cellOffset(column, row);
  return a.memory[offset] != b.memory[offset] || a.memory[offset + 1] != b.memory[offset + 1];
}

bool isTextCell(int column, int row) {
  const cardfile::CardOutline& o = cardFile.outline;
  return column >= o.leftColumn && column <= o.rightColumn && row >= o.firstRow && row <= o.lastRow &&
         !o.isDividerRow(row);
}

bool editorMayWrite(int column, int row) {
  const cardfile::CardOutline& o = cardFile.outline;
  const console::ScreenState& rows = console::screen;
  const bool messageRow =
      row == rows.promptRow || row == rows.messageRow || row == rows.statusRow || row == rows.keysRow;
  const bool tagIndicator = row == o.firstRow - 1 && column >= o.leftColumn - 22 && column < o.leftColumn - 16;
  const bool changedMark = row == o.lastRow + 1 && column >= o.leftColumn - 22 && column < o.leftColumn - 15;
  return isTextCell(column, row) || (messageRow && column >= 10 && column <= 75) || tagIndicator || changedMark;
}

bool asksToSave(const support::ScreenSnapshot& now) {
  constexpr std::string_view Question = "The card has changed. Save it (Y/N)?";
  for (std::size_t i = 0; i < Question.size(); ++i) {
    const int column = 10 + static_cast<int>(i);
    if (now.memory[platform::cellOffset(column, console::screen.promptRow)] != Question[i]) return false;
  }
  return true;
}

void checkEditorWait(const support::ScreenSnapshot& start, const support::ScreenSnapshot& now) {
  for (int row = 0; row < platform::ScreenRows; ++row) {
    for (int column = 0; column < platform::ScreenColumns; ++column) {
      if (!editorMayWrite(column, row) && differs(start, now, column, row)) std::abort();
      const int attribute = now.memory[platform::cellOffset(column, row) + 1];
      if (isTextCell(column, row) && attribute != console::screen.textAttribute) std::abort();
    }
  }
  if (!isTextCell(now.cursorColumn, now.cursorRow) && !asksToSave(now)) std::abort();
}

void loadAndShowFirstCard() {
  files::enterFileName(files::EntryMode::Load, "fuzz");
  cardfile::readCard(0);
  cardform::showCard();
}

void fuzzCardEditing(support::Scenario& s) {
  s.call([&] {
    loadAndShowFirstCard();
    for (;;) cardform::editCard({});
  });
  if (s.exited() || s.host.waits.empty()) return;
  for (const support::ScreenSnapshot& now : s.host.waits) checkEditorWait(s.host.waits[0], now);
}

struct PromptSetup {
  console::PromptField field;
  std::optional<int> preFilledLength;
  bool designer;
  bool locked;
};

PromptSetup promptSetup(const std::uint8_t* bytes) {
  PromptSetup setup{};
  const int row = console::screen.promptRow;
  const int first = 10 + bytes[0] % 66;
  setup.field = (bytes[1] & 0x80) ? console::PromptField{row, first, std::min(75, first + bytes[1] % 66)}
                                  : cardform::fieldToCardEdge(row, first);
  const int last = setup.field.lastColumn;
  const int width = std::max(last - setup.field.firstColumn + 1, 0);
  if (bytes[2] & 0x80) setup.preFilledLength = (bytes[2] & 0x7F) % (width + 1);
  setup.designer = bytes[3] & 1;
  setup.locked = bytes[3] & 2;
  return setup;
}

void checkPromptWait(const PromptSetup& setup, int last, const support::ScreenSnapshot& start,
                     const support::ScreenSnapshot& now) {
  for (int row = 0; row < platform::ScreenRows; ++row) {
    for (int column = 0; column < platform::ScreenColumns; ++column) {
      const bool field = row == setup.field.row && column >= setup.field.firstColumn && column <= last;
      if (!field && differs(start, now, column, row)) std::abort();
    }
  }
  if (now.cursorRow != setup.field.row) std::abort();
}

void fuzzPrompt(support::Scenario& s, const std::uint8_t* setupBytes) {
  PromptSetup setup{};
  int last = 0;
  s.call([&] {
    loadAndShowFirstCard();
    setup = promptSetup(setupBytes);
    last = setup.field.lastColumn;
    console::putText(setup.field.firstColumn, setup.field.row, 14, 0, "pre filled text");
    const cardform::EditorState before = cardform::editor;
    for (;;) {
      if (setup.designer) {
        console::setCursor(setup.field.firstColumn, setup.field.row);  // as the designer places it
        console::promptUntilCommandKey(setup.field, console::HelpTopic::None, setup.locked);
      } else {
        console::promptInField(setup.field, console::HelpTopic::None, setup.preFilledLength);
      }
      const cardform::EditorState& after = cardform::editor;
      if (after.insertMode != before.insertMode || after.subTop != before.subTop ||
          after.subBottom != before.subBottom) {
        std::abort();
      }
    }
  });
  if (s.exited() || s.host.waits.empty()) return;
  for (const support::ScreenSnapshot& now : s.host.waits) checkPromptWait(setup, last, s.host.waits[0], now);
}

void queueKeys(support::Scenario& s, const std::uint8_t* data, std::size_t size) {
  for (std::size_t i = 0; i < size && i < MaxKeys; ++i) {
    const std::uint8_t b = data[i];
    s.host.keys.push_back(b < EditorKeyCount ? EditorKeys[b] : platform::keyForCharacter(b));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5) return 0;
  support::Scenario s;
  s.writeFile("FUZZ.EDK", support::cardFileBytes(outlineDesign((data[0] >> 1) & 3), sampleCards()));
  if (data[0] & 1) {
    queueKeys(s, data + 5, size - 5);
    fuzzPrompt(s, data + 1);
  } else {
    queueKeys(s, data + 1, size - 1);
    fuzzCardEditing(s);
  }
  return 0;
}
