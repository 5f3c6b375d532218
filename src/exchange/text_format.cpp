/*
 * Appends each card to the caller's string, keeping between calls only whether a card came before,
 * which decides the blank line ahead of a block.
 */
#include "exchange/text_format.h"

namespace exchange {

void TextWriter::card(std::string& out, const CardValues& card) {
  const bool blocks = shape_ == TextShape::Blocks;
  if (blocks && !first_) out += '\n';
  first_ = false;
  const char* separator = blocks ? "\n" : "; ";
  bool firstItem = true;
  for (std::size_t i = 0; i < card.values.size(); ++i) {
    const std::string& value = card.values[i];
    // An empty first value still gives its bare "Column:".
    if (value.empty() && i > 0) continue;
    if (!firstItem) out += separator;
    firstItem = false;
    out += layout_.columns[i].name;
    out += ':';
    if (!value.empty()) out += ' ' + value;
  }
  out += '\n';
}

}  // namespace exchange
