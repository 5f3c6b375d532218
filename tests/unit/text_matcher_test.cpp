// The search's matcher against a plain byte-by-byte search, over texts and
// buffers dense with near misses, so that hits fall on every lane of the
// sixteen-place test and into the tail it leaves.
#include "search/text_matcher.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using search::CaseRule;
using search::TextMatcher;

char folded(char c, CaseRule rule) { return rule == CaseRule::Folded && c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

std::size_t plainFind(const std::vector<std::uint8_t>& bytes, const std::string& text, std::size_t from,
                      CaseRule rule) {
  for (std::size_t at = from; at + text.size() <= bytes.size(); ++at) {
    std::size_t i = 0;
    while (i < text.size() && folded(static_cast<char>(bytes[at + i]), rule) == folded(text[i], rule)) ++i;
    if (i == text.size()) return at;
  }
  return TextMatcher::NotFound;
}

TEST(TextMatcher, FindsWhatAPlainSearchFinds) {
  // Letters of both cases, the bytes next to them that a careless fold
  // would take for letters (@ [ ` {), a NUL and bytes above 127.
  const std::string alphabet = std::string("aAbB@[`{ \x00\xC1\xE1", 12);
  std::mt19937 random(17);
  const auto pick = [&] { return alphabet[random() % alphabet.size()]; };
  for (int round = 0; round < 3000; ++round) {
    std::vector<std::uint8_t> bytes(random() % 80);
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(pick());
    std::string text(1 + random() % 6, ' ');
    for (char& c : text) c = pick();
    const CaseRule rule = round % 2 ? CaseRule::Folded : CaseRule::Heeded;
    const TextMatcher matcher(text, rule);
    for (std::size_t from = 0; from <= bytes.size(); ++from) {
      ASSERT_EQ(matcher.find(bytes, from), plainFind(bytes, text, from, rule))
          << "round " << round << " from " << from;
    }
  }
}

TEST(TextMatcher, AnEmptyTextIsFoundWhereTheSearchStarts) {
  const std::vector<std::uint8_t> bytes = {'a', 'b'};
  const TextMatcher matcher("", CaseRule::Folded);
  EXPECT_EQ(matcher.find(bytes, 1), 1u);
  EXPECT_EQ(matcher.find(bytes, 3), TextMatcher::NotFound);
}

}  // namespace
