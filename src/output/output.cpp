#include "output/output.h"

#include <optional>

#include "cardfile/current_file.h"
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

void outputCommand() {
  cardfile::CardFile& file = cardfile::cardFile;
  const console::CursorPosition cursor = console::getCursor();
  const std::int32_t position = file.currentOffset;
  const bool cardChanged = file.cardChanged;
  console::writeKeysLine(console::HelpEscQuitKeys);

  Dialogue dialogue = askForOutput();
  std::optional<OutputResult> result;
  if (dialogue.complete) result = writeOutput(dialogue.request, std::move(dialogue.printer));
  dialogue.printer.reset();  // a cancelled dialogue closes the printer it opened
  if (dialogue.reachedLinePicking) eraseOutMarks();
  console::setCursor(cursor.column, cursor.row);
  if (result) {
    // The screen still shows the card from before, changes not saved
    // included; the buffer holds the stored card again.
    file.currentOffset = position;
    cardfile::readCard(0);
    file.cardChanged = cardChanged;
    tellOutcome(dialogue.request, *result);
  }
}

}  // namespace output
