#include "search/text_matcher.h"

#include <cstring>

namespace search {

namespace {

constexpr std::uint8_t CaseBit = 0x20;

bool isLetter(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

TextMatcher::TextMatcher(std::string_view text, CaseRule rule) : text_(text), caseBits_(text.size(), '\0') {
  for (std::size_t i = 0; i < text_.size(); ++i) {
    const auto c = static_cast<std::uint8_t>(text_[i]);
    if (rule != CaseRule::Folded || !isLetter(c)) continue;
    caseBits_[i] = static_cast<char>(CaseBit);
    text_[i] = static_cast<char>(c | CaseBit);
  }
  if (text_.empty()) return;
  // A scalar operand of a vector operation stands for all of its lanes.
  firstCaseBits_ = Lanes{} | static_cast<std::uint8_t>(caseBits_.front());
  firstByte_ = Lanes{} | static_cast<std::uint8_t>(text_.front());
  lastCaseBits_ = Lanes{} | static_cast<std::uint8_t>(caseBits_.back());
  lastByte_ = Lanes{} | static_cast<std::uint8_t>(text_.back());
}

bool TextMatcher::matchesAt(const std::uint8_t* at) const {
  for (std::size_t i = 0; i < text_.size(); ++i) {
    if ((at[i] | static_cast<std::uint8_t>(caseBits_[i])) != static_cast<std::uint8_t>(text_[i])) return false;
  }
  return true;
}

std::size_t TextMatcher::find(std::span<const std::uint8_t> bytes, std::size_t from) const {
  if (text_.empty()) return from <= bytes.size() ? from : NotFound;
  if (bytes.size() < text_.size()) return NotFound;
  const std::size_t last = text_.size() - 1;
  const std::uint8_t* data = bytes.data();
  std::size_t at = from;
  // Sixteen places at a time while both of their loads lie in `bytes`.
  for (; at + last + sizeof(Lanes) <= bytes.size(); at += sizeof(Lanes)) {
    Lanes first;
    Lanes lastBytes;
    std::memcpy(&first, data + at, sizeof first);
    std::memcpy(&lastBytes, data + at + last, sizeof lastBytes);
    const auto candidates = ((first | firstCaseBits_) == firstByte_) & ((lastBytes | lastCaseBits_) == lastByte_);
    std::uint64_t halves[2];
    std::memcpy(halves, &candidates, sizeof halves);
    if ((halves[0] | halves[1]) == 0) continue;
    for (std::size_t lane = 0; lane < sizeof(Lanes); ++lane) {
      if (candidates[lane] != 0 && matchesAt(data + at + lane)) return at + lane;
    }
  }
  for (; at + last < bytes.size(); ++at) {
    if (matchesAt(data + at)) return at;
  }
  return NotFound;
}

}  // namespace search
