/*
 * Writes the text unpadded, so a shorter line leaves the rest of the row as it was.
 */
#include "console/keys_row.h"

#include "console/screen.h"

namespace console {

void writeKeysLine(std::string_view text) {
  putText(MessageColumn, screen.keysRow, Colour::Keys, text);
}

}  // namespace console
