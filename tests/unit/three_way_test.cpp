// The three-way merge of card files: which version of each card the result
// keeps, and in what order.
#include "merge/three_way.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cardfile/outline.h"

namespace {

constexpr int LineBytes = 11;  // two lines of 10 characters and a NUL
using Card = std::pair<std::string, std::string>;

merge::Record record(const Card& card) {
  merge::Record bytes;
  for (const std::string& line : {card.first, card.second}) {
    std::string padded = line;
    padded.resize(LineBytes - 1, ' ');
    bytes.insert(bytes.end(), padded.begin(), padded.end());
    bytes.push_back(0);
  }
  return bytes;
}

std::vector<merge::Record> records(const std::vector<Card>& cards) {
  std::vector<merge::Record> result;
  for (const Card& card : cards) result.push_back(record(card));
  return result;
}

merge::ThreeWayResult merged(const std::vector<Card>& base, const std::vector<Card>& current,
                             const std::vector<Card>& other, cardfile::FileType type) {
  return merge::mergeThreeWay(records(base), records(current), records(other),
                              {LineBytes, static_cast<std::uint8_t>(type)});
}

TEST(ThreeWayMerge, EachSidesChangesAreTakenAndBothVersionsOfAConflictKept) {
  struct Case {
    const char* what;
    std::vector<Card> base, current, other, result;
    std::vector<std::string> conflicts;
  };
  const Card ann{"Ann", "1"}, bob{"Bob", "2"}, cy{"Cy", "3"};
  const Case cases[] = {
      {"unchanged", {ann, bob}, {ann, bob}, {ann, bob}, {ann, bob}, {}},
      {"added on each side", {bob}, {ann, bob}, {bob, cy}, {ann, bob, cy}, {}},
      {"added alike on both", {}, {ann}, {ann}, {ann}, {}},
      {"deleted on one side", {ann, bob, cy}, {ann, cy}, {ann, bob, cy}, {ann, cy}, {}},
      {"deleted on both", {ann, bob}, {ann}, {ann}, {ann}, {}},
      {"changed on one side, another on the other",
       {ann, bob}, {{"Ann", "11"}, bob}, {ann, {"Bob", "22"}}, {{"Ann", "11"}, {"Bob", "22"}}, {}},
      {"changed alike on both", {ann}, {{"Ann", "9"}}, {{"Ann", "9"}}, {{"Ann", "9"}}, {}},
      {"changed differently", {ann, bob}, {{"Ann", "11"}, bob}, {{"Ann", "12"}, bob},
       {{"Ann", "11"}, {"Ann", "12"}, bob}, {"Ann"}},
      {"added differently", {}, {{"Ann", "1"}}, {{"Ann", "2"}}, {{"Ann", "1"}, {"Ann", "2"}}, {"Ann"}},
      {"deleted on one side, changed on the other", {ann, bob}, {bob}, {{"Ann", "11"}, bob},
       {{"Ann", "11"}, bob}, {"Ann"}},
      // A new first line is a new card: the old one is deleted.
      {"first line changed", {ann, bob}, {{"Anne", "1"}, bob}, {ann, bob}, {{"Anne", "1"}, bob}, {}},
      // Letters in either case are one key, as in the file's order.
      {"the key's case changed", {ann}, {{"ANN", "1"}}, {ann}, {{"ANN", "1"}}, {}},
  };
  for (const Case& c : cases) {
    const merge::ThreeWayResult result = merged(c.base, c.current, c.other, cardfile::FileType::Subject);
    EXPECT_EQ(result.cards, records(c.result)) << c.what;
    EXPECT_EQ(result.conflicts, c.conflicts) << c.what;
  }
}

TEST(ThreeWayMerge, CardsWithOneKeyAreMatchedInTheirOrder) {
  // A Basic file may hold cards with one first line; the second of them
  // changed on one side is that card, not the first.
  const Card first{"Note", "a"}, second{"Note", "b"};
  const merge::ThreeWayResult result =
      merged({first, second}, {first, second, {"Zed", ""}}, {first, {"Note", "B"}}, cardfile::FileType::Basic);
  EXPECT_EQ(result.cards, records({first, {"Note", "B"}, {"Zed", ""}}));
  EXPECT_TRUE(result.conflicts.empty());
}

TEST(ThreeWayMerge, ASortedFileComesOutInItsOrderABasicFileInTheCurrentOrder) {
  const std::vector<Card> current{{"Cy", ""}, {"Ann", ""}}, other{{"Cy", ""}, {"Ann", ""}, {"Bob", ""}};
  EXPECT_EQ(merged({}, current, other, cardfile::FileType::Subject).cards,
            records({{"Ann", ""}, {"Bob", ""}, {"Cy", ""}}));
  EXPECT_EQ(merged({}, current, other, cardfile::FileType::Basic).cards,
            records({{"Cy", ""}, {"Ann", ""}, {"Bob", ""}}));
}

}  // namespace
