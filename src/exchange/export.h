// Export: every card of the loaded card file in UTF-8, as CSV, JSON or
// vCard.
#pragma once

#include <cstdio>

namespace exchange {

enum class ExportFormat { Csv, Json, VCard };

// Writes the cards of cardfile::cardFile, whose header is loaded, to `out`,
// in the file's order. False when a write failed (errno says why); a read
// that fails ends the program with "Cannot read data file".
bool exportCards(ExportFormat format, std::FILE* out);

}  // namespace exchange
