// Merges arbitrary bytes as a card file (F4, IN.EDK) into a small card file,
// as a user would: load the file, F4, the input's name, the questions'
// answers. Whatever the input's header and records hold, the merge never
// reads or writes outside its buffers, and every card file left behind
// holds whole records.
//
// Input: byte 0 chooses the current file: a Basic file instead of a Name
// file (0x01), a narrow card of 3 lines of 30 characters (0x02), no cards
// (0x04); a re-ordering of the input's lines (0x08), and Esc while the
// merge runs (0x10). The rest is the input file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cardfile/outline.h"
#include "support/card_files.h"
#include "support/scenario.h"
#include "whole_records.h"

namespace {

cardfile::HeaderDesign currentDesign(std::uint8_t choice) {
  cardfile::HeaderDesign design = cardfile::defaultDesign(choice & 0x01 ? 'b' : 'n');
  if (choice & 0x02) design = {design.fileType, 5, 54, {}, {}};
  return design;
}

std::vector<support::CardLines> currentCards(std::uint8_t choice) {
  if (choice & 0x04) return {};
  return {{"Adams", "1 Elm"}, {"Zed"}, {"Baker", "", "third line"}};
}

// Line 2 of the input to line 1, line 19 to line 3, and a pair out of range.
const char* const Reordering = "y2{Enter}1{Enter}19{Enter}3{Enter}25{Enter}2{Enter}0{Enter}";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t choice = data[0];
  support::Scenario s;
  const fuzz::Bytes current = support::cardFileBytes(currentDesign(choice), currentCards(choice));
  const fuzz::Bytes input(data + 1, data + size);
  s.writeFile("CARDS.EDK", current);
  s.writeFile("IN.EDK", input);
  const std::string answers = std::string(choice & 0x08 ? Reordering : "n") + (choice & 0x10 ? "{Esc}" : "");
  s.run({"cards"}, "{F4}in.edk{Enter}" + answers + "x{PgDn}{End}{PgUp}");
  fuzz::checkWrittenCardFiles(s.directory(), {{s.directory() / "CARDS.EDK", current},
                                              {s.directory() / "IN.EDK", input}});
  return 0;
}
