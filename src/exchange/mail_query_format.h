// The address list that mail programs read from a query command: one line
// per e-mail address found on a card, as "address TAB name TAB other" (the
// name is the card's first line, the other the label of the line that
// holds the address). Mutt's and neomutt's query_command read a first line
// of free text before them; aerc's address-book-cmd takes every line for
// an address.
#pragma once

#include <cstdint>
#include <string>

#include "exchange/card_writer.h"

namespace exchange {

enum class QueryHeading { Count, None };

class MailQueryWriter final : public CardWriter {
 public:
  MailQueryWriter(const ExportLayout& layout, QueryHeading heading) : layout_(layout), heading_(heading) {}
  void begin(std::string&) override {}
  void card(std::string& out, const CardValues& card) override;
  // The first line, which says how many were found (QueryHeading::Count),
  // then the addresses.
  void end(std::string& out) override;
  std::int32_t addressCount() const { return count_; }

 private:
  const ExportLayout& layout_;
  QueryHeading heading_;
  std::string entries_;
  std::int32_t count_ = 0;
};

}  // namespace exchange
