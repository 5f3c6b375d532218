// The output writers: a new card file with the current file's header, a
// text file in the "Index Card" or "Fixed Field" layout, or the printer.
#pragma once

#include <cstdint>
#include <memory>

#include "output/output_request.h"
#include "platform/dos.h"

namespace output {

enum class OutputOutcome {
  Written,
  Stopped,     // by Esc between cards; a file target is deleted
  NotCreated,  // the file could not be created; its notice was shown
};

struct OutputResult {
  OutputOutcome outcome;
  std::int32_t cards = 0;  // the cards written
};

// Writes the cards the request names, in the order of the walk, to its
// target; `printer` is the stream opened for ToPrinter. The current
// position is left wherever the walk ended.
OutputResult writeOutput(const OutputRequest& request, std::unique_ptr<platform::dos::TextStream> printer);

}  // namespace output
