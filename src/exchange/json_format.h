// JSON: one object with the file type, the column names in order and the
// cards as objects from column name to value, one card a line:
//   {
//     "type": "name",
//     "columns": ["Name", "Address", "Address 2"],
//     "cards": [
//       {"Name": "Ada Byron", "Address": "12 Ockham Road", "Address 2": ""}
//     ]
//   }
#pragma once

#include <string_view>

#include "exchange/card_writer.h"
#include "exchange/table.h"

namespace exchange {

class JsonWriter final : public CardWriter {
 public:
  explicit JsonWriter(const ExportLayout& layout) : layout_(layout) {}
  void begin(std::string& out) override;
  void card(std::string& out, const CardValues& card) override;
  void end(std::string& out) override;

 private:
  const ExportLayout& layout_;
  bool firstCard_ = true;
};

// Reads such an object: "columns" and "cards" are needed, "type" may be
// left out; a card may leave out columns (their values are blank) but may
// name no other; every value is a string. Throws InputError.
Table readJson(std::string_view input);

// The place in the input of the byte `index` of the string whose opening
// quote is at `valueOffset`: an escape counts as the bytes it stands for.
std::size_t jsonInputOffset(std::string_view input, std::size_t valueOffset, std::size_t index);

}  // namespace exchange
