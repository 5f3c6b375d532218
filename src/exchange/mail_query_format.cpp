/*
 * Collects a line for each address while the cards go by and writes them all in end, since the
 * count that heads them is known only then. So card leaves its output untouched, and end must
 * follow the last card.
 */
#include "exchange/mail_query_format.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "exchange/mail_addresses.h"

namespace exchange {

// An address that stands on the card twice is listed once.
void MailQueryWriter::card(std::string&, const CardValues& card) {
  // Starts empty for each card, so an address on two cards gets two lines; within a card the first
  // label holding it wins.
  std::vector<std::string_view> listed;
  for (std::size_t i = 0; i < card.values.size(); ++i) {
    for (const std::string_view address : mailAddressesIn(card.values[i])) {
      if (std::find(listed.begin(), listed.end(), address) != listed.end()) continue;
      listed.push_back(address);
      entries_.append(address).append("\t").append(card.values[0]).append("\t");
      entries_.append(layout_.columns[i].label).append("\n");
      ++count_;
    }
  }
}

namespace {

std::string countLine(std::int32_t count) {
  if (count == 0) return "No address found\n";
  return std::to_string(count) + (count == 1 ? " address found\n" : " addresses found\n");
}

}  // namespace

void MailQueryWriter::end(std::string& out) {
  if (heading_ == QueryHeading::Count) out += countLine(count_);
  out += entries_;
}

}  // namespace exchange
