// A new card file written whole: nothing takes its name until it is
// complete, sorted and on the disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cardfile/outline.h"

namespace exchange {

// The cards of a new file, each made when it is written, so that they
// never all take room at once.
class NewCards {
 public:
  virtual ~NewCards() = default;
  virtual std::size_t count() const = 0;
  // The card's record, into `record` (a record of the file's size).
  virtual void record(std::size_t card, std::uint8_t* record) const = 0;
  // Its first line alone, as the record holds it, into `line` (a line of
  // the file's size).
  virtual void firstLine(std::size_t card, std::uint8_t* line) const = 0;
};

// Writes the card file `name` (a full DOS name that names no file yet):
// the design's header, then the cards in the order of the file's type,
// where of cards with equal keys the later one stays, as the sort keeps
// them. The file is written as its utility file (the name with ".$$$",
// or another free name), flushed to disk and only then renamed; a failure
// ends with a fatal error, whose way out removes the utility file. The new
// file becomes cardfile::cardFile (closed), claimed by this session before
// it takes its name. Gives the number of cards written.
std::int32_t createCardFile(const std::string& name, const cardfile::HeaderDesign& design, const NewCards& cards);

}  // namespace exchange
