// The output writers: a new card file with the current file's header, a
// text file in the "Index Card" or "Fixed Field" layout, or the printer.
#pragma once

#include <memory>

#include "output/output_request.h"
#include "platform/dos.h"

namespace output {

// Writes the cards the request names, in the order of the walk, to its
// target; `printer` is the stream opened for ToPrinter. Esc between cards
// stops the output, and a stopped file target is deleted. The current
// position is left wherever the walk ended.
void writeOutput(const OutputRequest& request, std::unique_ptr<platform::dos::TextStream> printer);

}  // namespace output
