/*
 * Puts texts on the message rows, either waiting for a key at once or keeping a done notice for
 * the key loop. tellDone only stores the text; showDoneNotice draws it before the wait and
 * clearDoneNotice wipes it afterwards.
 */
#include "console/notices.h"

#include "console/keyboard.h"
#include "console/screen.h"
#include "platform/module_state.h"

namespace console {

void showNotice(int row, Colour role, std::string_view text) {
  writeMessage(row, role, text);
  waitKey();
}

DoneNotice doneNotice;
const platform::StartState<DoneNotice> doneNoticeStart(doneNotice);

void tellDone(std::string text) {
  doneNotice.text = std::move(text);
  doneNotice.shown = false;
}

void showDoneNotice() {
  DoneNotice& notice = doneNotice;
  notice.showable = true;
  if (notice.text.empty()) return;
  const std::string_view text = notice.text;
  writeMessage(screen.promptRow, Colour::Text, text.substr(0, MessageWidth));
  // A text of 70 characters leaves 4 for the message row.
  if (text.size() > MessageWidth) {
    writeMessage(screen.messageRow, Colour::Text, text.substr(MessageWidth));
  }
  notice.shown = true;
}

void clearDoneNotice() {
  doneNotice.showable = false;
  // A text told but not yet drawn is kept for the next showDoneNotice.
  if (!doneNotice.shown) return;
  blankMessageRow(screen.promptRow);
  if (doneNotice.text.size() > MessageWidth) blankMessageRow(screen.messageRow);
  doneNotice = {};
}

std::string cardCountText(long count) { return std::to_string(count) + (count == 1 ? " card" : " cards"); }

}  // namespace console
