/*
 * Reads two fixed stretches of the scenario's current screen, on rows 3 and 23.
 */
#include "support/screen_text.h"

#include "support/scenario.h"

namespace support {

std::string shownFirstLine(const Scenario& s) { return s.text(25, 3, 50); }

std::string shownCardNumber(const Scenario& s) { return s.text(56, 23, 7); }

}  // namespace support
