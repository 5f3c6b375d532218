// vCard 4.0 (RFC 6350), one vCard per card. The first line is FN and, in a
// Name file, N by the parts the sort gives its words. The other lines go by
// their group (line_groups.h): a phone group gives a TEL per line, an e-mail
// group an EMAIL per line, an address group an ADR whose street holds the
// group's lines, their types the TYPE. Every other group is a NOTE, "Label:
// text". Lines are folded at 75 octets and end in CR LF.
#pragma once

#include "exchange/card_writer.h"
#include "exchange/line_groups.h"

namespace exchange {

class VCardWriter final : public CardWriter {
 public:
  explicit VCardWriter(const ExportLayout& layout);
  void begin(std::string&) override {}
  void card(std::string& out, const CardValues& card) override;
  void end(std::string&) override {}

 private:
  const ExportLayout& layout_;
  std::vector<LineGroup> groups_;
};

}  // namespace exchange
