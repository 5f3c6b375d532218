/*
 * Finds e-mail addresses by going from one "@" to the next and growing a candidate outwards on
 * both sides. Dots at its outer ends are trimmed, then isDomain judges the part after the "@". The
 * results are views into the caller's text, so they last only as long as it does.
 */
#include "exchange/mail_addresses.h"

#include <cctype>
#include <cstring>

namespace exchange {

namespace {

bool isLocalCharacter(char c) {
  // strchr also finds the terminating null of its list, so a null character must be ruled out
  // first.
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || (c != '\0' && std::strchr("!#$%&'*+/=?^_`{|}~.-", c));
}

bool isDomainCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '-'; }

// A domain of labels that neither start nor end in a hyphen, at least two.
bool isDomain(std::string_view domain) {
  if (domain.empty() || domain.find('.') == std::string_view::npos) return false;
  std::size_t start = 0;
  // The "<=" gives a domain that ends in a dot one last, empty label, which refuses it.
  while (start <= domain.size()) {
    std::size_t end = domain.find('.', start);
    if (end == std::string_view::npos) end = domain.size();
    const std::string_view label = domain.substr(start, end - start);
    if (label.empty() || label.front() == '-' || label.back() == '-') return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

std::vector<std::string_view> mailAddressesIn(std::string_view text) {
  std::vector<std::string_view> addresses;
  std::size_t searchFrom = 0;
  for (std::size_t at = text.find('@'); at != std::string_view::npos; at = text.find('@', searchFrom)) {
    std::size_t first = at;
    while (first > searchFrom && isLocalCharacter(text[first - 1])) --first;
    while (first < at && text[first] == '.') ++first;
    std::size_t end = at + 1;
    while (end < text.size() && isDomainCharacter(text[end])) ++end;
    while (end > at + 1 && text[end - 1] == '.') --end;
    searchFrom = at + 1;
    if (first == at || text[at - 1] == '.' || !isDomain(text.substr(at + 1, end - at - 1))) continue;
    addresses.push_back(text.substr(first, end - first));
    searchFrom = end;
  }
  return addresses;
}

}  // namespace exchange
