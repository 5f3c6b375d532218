// vCard 4.0 (RFC 6350), one vCard per card. The first line is FN and, in a
// Name file, N by the parts the sort gives its words. The other lines go by
// their group's label: one that says phone, tel, mobile, cell or fax gives a
// TEL per line; e-mail or mail an EMAIL per line; address an ADR whose
// street holds the group's lines; home and work (business, office) become
// the TYPE. Every other group is a NOTE, "Label: text". Lines are folded at
// 75 octets and end in CR LF.
#pragma once

#include "exchange/card_writer.h"

namespace exchange {

class VCardWriter final : public CardWriter {
 public:
  explicit VCardWriter(const ExportLayout& layout);
  void begin(std::string&) override {}
  void card(std::string& out, const CardValues& card) override;
  void end(std::string&) override {}

  enum class Property { Tel, Email, Adr, Note };
  struct Group {
    int first;  // columns first..last
    int last;
    Property property;
    std::string parameters;  // ";TYPE=..." or empty
    std::string label;       // the NOTE's "Label: "
  };

 private:
  const ExportLayout& layout_;
  std::vector<Group> groups_;
};

}  // namespace exchange
