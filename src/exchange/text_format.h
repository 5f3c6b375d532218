// Cards as text to read and to compare (git diff): each card's lines as
// "Column: value", the column named as in CSV ("Address", "Address 2").
// Blank lines are left out, but the first line is always there, so a
// card's block starts with its key. Blocks are one card each, separated by
// one blank line; or, for a list, each card on one line with its items
// separated by "; ". UTF-8, lines end in LF.
#pragma once

#include "exchange/card_writer.h"

namespace exchange {

enum class TextShape { Blocks, Lines };

class TextWriter final : public CardWriter {
 public:
  TextWriter(const ExportLayout& layout, TextShape shape) : layout_(layout), shape_(shape) {}
  void begin(std::string&) override {}
  void card(std::string& out, const CardValues& card) override;
  void end(std::string&) override {}

 private:
  const ExportLayout& layout_;
  TextShape shape_;
  bool first_ = true;
};

}  // namespace exchange
