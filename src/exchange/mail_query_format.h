// The address list that mail programs read from a query command (mutt's
// and neomutt's query_command, aerc's address-book-cmd): a first line of
// free text, then one line per e-mail address found on a card, as
// "address TAB name TAB other": the name is the card's first line, the
// other the label of the line that holds the address.
#pragma once

#include <cstdint>
#include <string>

#include "exchange/card_writer.h"

namespace exchange {

class MailQueryWriter final : public CardWriter {
 public:
  explicit MailQueryWriter(const ExportLayout& layout) : layout_(layout) {}
  void begin(std::string&) override {}
  void card(std::string& out, const CardValues& card) override;
  // The first line, which says how many were found, then the addresses.
  void end(std::string& out) override;
  std::int32_t addressCount() const { return count_; }

 private:
  const ExportLayout& layout_;
  std::string entries_;
  std::int32_t count_ = 0;
};

}  // namespace exchange
