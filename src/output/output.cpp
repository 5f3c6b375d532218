#include "output/output.h"

#include "cardfile/current_file.h"
#include "console/notices.h"
#include "console/screen.h"
#include "output/dialog.h"
#include "output/writers.h"

namespace output {

void outputCommand() {
  cardfile::CardFile& file = cardfile::cardFile;
  const console::CursorPosition cursor = console::getCursor();
  const std::int32_t position = file.currentOffset;
  console::writeKeysLine(console::HelpEscQuitKeys);

  Dialogue dialogue = askForOutput();
  if (dialogue.complete) writeOutput(dialogue.request, std::move(dialogue.printer));
  dialogue.printer.reset();  // a cancelled dialogue closes the printer it opened
  if (dialogue.reachedLinePicking) eraseOutMarks();
  console::setCursor(cursor.column, cursor.row);
  if (dialogue.complete) {
    // The screen still shows the card from before; the buffer holds it again.
    file.currentOffset = position;
    cardfile::readCard(0);
  }
}

}  // namespace output
