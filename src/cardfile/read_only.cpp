/*
 * Asks about the file anew at each call, and when the answer is read-only holds the program in a
 * two-row notice until a key comes.
 */
#include "cardfile/read_only.h"

#include "cardfile/current_file.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "platform/dos.h"

namespace cardfile {

bool refusedAsReadOnly() {
  if (!platform::dos::isReadOnly(cardFile.fileName)) return false;
  showReadOnlyNotice();
  return true;
}

void showReadOnlyNotice() {
  // Taken before the output below, so that the last step can put back the caller's cursor
  // position.
  const console::CursorPosition cursor = console::getCursor();
  const console::ScreenState& screen = console::screen;
  console::hideCursor();
  console::blankMessageRow(screen.promptRow);
  console::blankMessageRow(screen.messageRow);
  // A long name runs on into the message row, as in the other notices.
  console::putText(console::MessageColumn, screen.promptRow, console::Colour::Text,
                   cardFile.fileName + " is read-only.");
  console::waitKey();
  console::blankMessageRow(screen.promptRow);
  console::blankMessageRow(screen.messageRow);
  console::setCursor(cursor.column, cursor.row);
}

}  // namespace cardfile
