// Merges arbitrary bytes as a .PRN text file into a small card file: the
// reader must take any text, whatever its lines hold, and never read or
// write outside its buffers, and the card file it merges into holds whole
// records after it. The first byte chooses the lines per record
// (1 to 20, low bits), a re-ordering (0x40), a Basic file instead of a Name
// file (0x80) and a narrow card of 3 lines of 30 characters (0x20); the
// rest is the text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cardfile/outline.h"
#include "support/card_files.h"
#include "support/scenario.h"
#include "whole_records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t choice = data[0];
  cardfile::HeaderDesign design = cardfile::defaultDesign(choice & 0x80 ? 'b' : 'n');
  if (choice & 0x20) design = {design.fileType, 5, 54, {}, {}};
  const std::string linesPerRecord = std::to_string(1 + (choice & 0x1F) % 20);
  const std::string reorder = choice & 0x40 ? "y3{Enter}1{Enter}1{Enter}3{Enter}0{Enter}" : "n";

  support::Scenario s;
  const fuzz::Bytes current = support::cardFileBytes(design, {{"Adams"}, {"Baker"}});
  s.writeFile("CARDS.EDK", current);
  s.writeFile("FUZZ.PRN", std::vector<std::uint8_t>(data + 1, data + size));
  s.run({"cards"}, "{F4}fuzz.prn{Enter}" + linesPerRecord + "{Enter}" + reorder + "x{PgDn}{End}");
  fuzz::checkWrittenCardFiles(s.directory(), {{s.directory() / "CARDS.EDK", current}});
  return 0;
}
