// A new card file written whole: nothing takes its name until it is
// complete, sorted and on the disk.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cardfile/outline.h"

namespace exchange {

// Writes the card file `name` (a full DOS name that names no file yet):
// the design's header, then `records` in the order of the file's type,
// where of cards with equal keys the later one stays, as the sort keeps
// them. The file is written as its utility file (the name with ".$$$"),
// flushed to disk and only then renamed; on every failure the utility file
// goes again. The new file becomes cardfile::cardFile (closed). Gives the
// number of cards written.
std::int32_t createCardFile(const std::string& name, const cardfile::HeaderDesign& design,
                            const std::vector<std::uint8_t>& records);

}  // namespace exchange
