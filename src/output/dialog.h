// The output dialogue: the fixed sequence of questions on the prompt rows
// that fills an OutputRequest.
#pragma once

#include <memory>

#include "output/output_request.h"
#include "platform/dos.h"

namespace output {

struct Dialogue {
  OutputRequest request;
  std::unique_ptr<platform::dos::TextStream> printer;  // opened as soon as the printer is chosen
  bool complete = false;                               // every question answered: the output can be written
  bool reachedLinePicking = false;                     // from then on "Out" marks may stand beside the card
};

// Asks every question the chosen target needs. Esc at any of them, and
// every refusal, ends it incomplete.
Dialogue askForOutput();

// Writes three blanks where the "Out" marks stand, beside every card row.
void eraseOutMarks();

}  // namespace output
