// Finding the search text in the bytes of a card, as fast as the memory
// hands them out: sixteen places are tested at a time for the text's first
// and last byte, and only a place that has both is compared in full.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace search {

enum class CaseRule { Heeded, Folded };

class TextMatcher {
 public:
  static constexpr std::size_t NotFound = static_cast<std::size_t>(-1);

  // With CaseRule::Folded, a to z match A to Z and the other way round;
  // no other byte has a case.
  TextMatcher(std::string_view text, CaseRule rule);

  std::size_t length() const { return text_.size(); }

  // The offset of the first occurrence that starts at `from` or later and
  // lies wholly in `bytes`, or NotFound. An empty text is found at `from`.
  std::size_t find(std::span<const std::uint8_t> bytes, std::size_t from = 0) const;

 private:
  using Lanes = std::uint8_t __attribute__((vector_size(16)));

  bool matchesAt(const std::uint8_t* at) const;
  // A bit for each of the sixteen places from `at` whose first and last
  // bytes are the text's, lowest bit first.
  unsigned candidatesAt(const std::uint8_t* at) const;

  // A byte of the text matches a byte b when (b | caseBits_[i]) == text_[i]:
  // 0x20 folds the letters' case, and the text holds them in lower case.
  std::string text_;
  std::string caseBits_;
  Lanes firstCaseBits_{};
  Lanes firstByte_{};
  Lanes lastCaseBits_{};
  Lanes lastByte_{};
};

}  // namespace search
