/*
 * Finds the first place where a text stands in a run of bytes, with letters compared exactly or
 * regardless of case. The constructor turns the text into a mask and an expected byte per
 * position, so one OR and one comparison serve both rules. The search filters sixteen places at
 * once by the text's first and last byte, checks the survivors in full, and takes the places near
 * the end singly.
 */
#include "search/text_matcher.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace search {

namespace {

constexpr std::uint8_t CaseBit = 0x20;

bool isLetter(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

TextMatcher::TextMatcher(std::string_view text, CaseRule rule) : text_(text), caseBits_(text.size(), '\0') {
  for (std::size_t i = 0; i < text_.size(); ++i) {
    const auto c = static_cast<std::uint8_t>(text_[i]);
    // Only letters get the mask: '[' (0x5B) and '{' (0x7B) also differ in just this bit and would
    // otherwise match each other.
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

unsigned TextMatcher::candidatesAt(const std::uint8_t* at) const {
  Lanes first;
  Lanes last;
  std::memcpy(&first, at, sizeof first);
  // Lane i holds the byte where a match starting at lane i would end. The caller must ensure that
  // this load, the further of the two, stays inside the bytes.
  std::memcpy(&last, at + text_.size() - 1, sizeof last);
  const auto both = ((first | firstCaseBits_) == firstByte_) & ((last | lastCaseBits_) == lastByte_);
#if defined(__SSE2__)
  return static_cast<unsigned>(_mm_movemask_epi8(reinterpret_cast<__m128i>(both)));
#else
  unsigned bits = 0;
  for (unsigned lane = 0; lane < sizeof(Lanes); ++lane) bits |= both[lane] != 0 ? 1u << lane : 0u;
  return bits;
#endif
}

std::size_t TextMatcher::find(std::span<const std::uint8_t> bytes, std::size_t from) const {
  if (text_.empty()) return from <= bytes.size() ? from : NotFound;
  if (bytes.size() < text_.size()) return NotFound;
  const std::size_t last = text_.size() - 1;
  const std::uint8_t* data = bytes.data();
  std::size_t at = from;
  // Sixteen places at a time while both of their loads lie in `bytes`.
  for (; at + last + sizeof(Lanes) <= bytes.size(); at += sizeof(Lanes)) {
    // Clearing the lowest set bit each time tries the places in rising order, so the first full
    // match is the leftmost.
    for (unsigned bits = candidatesAt(data + at); bits != 0; bits &= bits - 1) {
      const std::size_t place = at + static_cast<std::size_t>(__builtin_ctz(bits));
      if (matchesAt(data + place)) return place;
    }
  }
  // With 40 bytes and a text of 3, the blocks cover places 0 to 31 and this loop 32 to 37.
  for (; at + last < bytes.size(); ++at) {
    if (matchesAt(data + at)) return at;
  }
  return NotFound;
}

}  // namespace search
