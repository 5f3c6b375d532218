// An export format: told the file's layout once, then handed each card's
// values, it appends its text to a buffer that the caller writes out.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/columns.h"

namespace exchange {

struct ExportLayout {
  std::uint8_t fileType;
  std::vector<Column> columns;
};

// A card as the writers see it.
struct CardValues {
  std::span<const std::string> values;  // one per column, UTF-8, trailing blanks dropped
  std::string_view firstLine;           // the first line as the card holds it (code page 437)
  std::string_view uid;                 // its identity outside the program (vCard only)
  // vCard only: content lines of another program's to keep as they stand
  // (unfolded), for what none of the card's lines holds.
  std::span<const std::string> kept;
};

class CardWriter {
 public:
  virtual ~CardWriter() = default;
  virtual void begin(std::string& out) = 0;
  virtual void card(std::string& out, const CardValues& card) = 0;
  virtual void end(std::string& out) = 0;
};

}  // namespace exchange
