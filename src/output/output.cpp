#include "output/output.h"

#include <optional>

#include "console/keys_row.h"
#include "console/notices.h"
#include "console/screen.h"
#include "output/dialog.h"
#include "output/writers.h"

namespace output {

namespace {

void tellOutcome(const OutputRequest& request, const OutputResult& result) {
  switch (result.outcome) {
    case OutputOutcome::Written:
      console::tellDone(console::cardCountText(result.cards) +
                        (request.target == OutputTarget::ToPrinter ? " printed."
                                                                   : " written to " + request.outputPath + "."));
      return;
    case OutputOutcome::Stopped:
      console::tellDone("Output stopped.");
      return;
    case OutputOutcome::NotCreated:
      return;
  }
}

}  // namespace

// The output walks the file on its own: the current card, the card buffer
// and the changes on the form stay as they were.
void outputCommand() {
  const console::CursorPosition cursor = console::getCursor();
  console::writeKeysLine(console::HelpEscQuitKeys);

  Dialogue dialogue = askForOutput();
  std::optional<OutputResult> result;
  if (dialogue.complete) result = writeOutput(dialogue.request, std::move(dialogue.printer));
  dialogue.printer.reset();  // a cancelled dialogue closes the printer it opened
  if (dialogue.reachedLinePicking) eraseOutMarks();
  console::setCursor(cursor.column, cursor.row);
  if (result) tellOutcome(dialogue.request, *result);
}

}  // namespace output
