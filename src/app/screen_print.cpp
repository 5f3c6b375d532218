/*
 * Sends the card area to the DOS device PRN as plain text, one screen row at a time. The text is
 * read back from the screen, so what is printed is what is displayed at that moment. Esc can end
 * it before the device is opened or during the copying; a missing printer shows the same notice
 * whether the set-up check or the opening finds it.
 */
#include "app/screen_print.h"

#include <string>

#include "console/keyboard.h"
#include "console/keys_row.h"
#include "console/notices.h"
#include "console/screen.h"
#include "platform/dos.h"
#include "platform/video.h"

namespace app {

namespace {

using console::screen;
namespace dos = platform::dos;

constexpr int PrintFirstRow = 3;
constexpr int PrintLastRow = 21;
constexpr int PrintFirstColumn = 11;
constexpr int PrintWidth = 64;
constexpr int SeparatorIndex = 13;  // column 24, the default form's separator

// Copies one screen row for the printer, polling the keyboard before each
// character; false when Esc stopped the copy.
bool copyPrintRow(int row, std::string& line) {
  // Assigning drops the previous row and leaves a four-blank margin; a full line is 4 + 64
  // characters and the newline.
  line.assign(4, ' ');
  for (int i = 0; i < PrintWidth; ++i) {
    if (console::pollKey() == console::Key::Esc) return false;
    char c = static_cast<char>(platform::charAt(PrintFirstColumn + i, row));
    if (c == '\xC4') c = ' ';
    // Comes after the rule character is blanked, so column 24 (11 + 13) prints a colon on every
    // row.
    if (i == SeparatorIndex) c = ':';
    line += c;
  }
  line += '\n';
  return true;
}

void showNoPrinterNotice() {
  console::writeKeysLine(console::EscQuitKeys);
  console::showNotice(screen.promptRow, console::Colour::Text, console::NoPrinterNotice);
}

}  // namespace

void printScreen() {
  if (!dos::printerIsSetUp()) return showNoPrinterNotice();
  console::writeMessage(screen.promptRow, console::Colour::Text,
                        "   Turn printer on.                              Press any key.   ");
  console::writeKeysLine(console::EscQuitKeys);
  if (console::waitKey() == console::Key::Esc) return;
  const auto printer = dos::openTextWrite("PRN");
  if (!printer) return showNoPrinterNotice();
  console::writeMessage(screen.promptRow, console::Colour::Status,
                        "                          ...Printing...                          ");
  std::string line;
  // A row cut short by Esc is not written, but the rows before it already are.
  for (int row = PrintFirstRow; row <= PrintLastRow && copyPrintRow(row, line); ++row) {
    if (!printer->write(line)) break;
  }
  printer->close();
}

}  // namespace app
