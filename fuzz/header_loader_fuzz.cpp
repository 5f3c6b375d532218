// Loads arbitrary bytes as a card file and pages through it: the loader must
// refuse what it cannot show and never read or write outside its buffers.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "support/scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  support::Scenario s;
  s.writeFile("FUZZ.EDK", std::vector<std::uint8_t>(data, data + size));
  s.run({"fuzz"}, "{PgDn}{End}{PgUp}{F9}{Home}{Alt-M}{PgUp}x");
  return 0;
}
