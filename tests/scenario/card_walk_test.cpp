// Card walks hand out of their blocks exactly the cards a read of each card
// alone gives, whatever the file's size, its stray tail or where a record
// falls against a block.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <span>
#include <vector>

#include "cardfile/card_walk.h"
#include "cardfile/current_file.h"
#include "console/fatal_errors.h"
#include "files/file_entry.h"
#include "support/scenario.h"

namespace {

using cardfile::cardFile;
using Bytes = std::vector<std::uint8_t>;

// A card file of random card bytes (lines without their NUL among them) and
// `strayBytes` after the last whole record.
Bytes randomCardFile(const cardfile::HeaderDesign& design, int cards, int strayBytes) {
  Bytes bytes = cardfile::buildHeader(design);
  const int recordSize = cardfile::readHeaderPrefix(std::span<const std::uint8_t, 4>(bytes.data(), 4)).recordSize;
  std::mt19937 random(static_cast<unsigned>(cards * 31 + strayBytes));
  for (int i = 0; i < cards * recordSize + strayBytes; ++i) bytes.push_back(static_cast<std::uint8_t>(random()));
  return bytes;
}

cardfile::HeaderDesign design(int lastRow, int rightColumn) {
  cardfile::HeaderDesign d;
  d.lastRow = lastRow;
  d.rightColumn = rightColumn;
  return d;
}

// Card after card as readCard gives them, from the first to the last.
std::vector<Bytes> cardsReadOneByOne() {
  std::vector<Bytes> cards;
  const int size = cardFile.outline.recordSize;
  for (std::int32_t number = 1; number <= cardfile::cardCount(); ++number) {
    cardfile::readCardNumber(number);
    cards.emplace_back(cardFile.cardBuffer.begin(), cardFile.cardBuffer.begin() + size);
  }
  cardfile::firstCard();
  return cards;
}

Bytes seen(std::span<const std::uint8_t> card) { return {card.begin(), card.end()}; }

TEST(CardWalk, EveryCardSeenIsTheCardReadCardGives) {
  struct Case {
    const char* what;
    cardfile::HeaderDesign design;
    int cards;
    int strayBytes;
  };
  const Case cases[] = {
      {"a file whose size is no multiple of any block", design(21, 74), 1000, 0},
      {"a last record cut short", design(21, 74), 700, 500},
      {"records of 969 bytes, larger than a block's remainder", design(21, 74), 600, 968},
      {"records of 20 bytes, many to a block", design(4, 33), 20000, 7},
      {"one card", design(21, 74), 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    support::Scenario s;
    s.writeFile("WALK.EDK", randomCardFile(c.design, c.cards, c.strayBytes));
    s.call([&] {
      files::enterFileName(files::EntryMode::Load, "WALK");
      const std::vector<Bytes> expected = cardsReadOneByOne();
      ASSERT_EQ(static_cast<int>(expected.size()), c.cards);
      const int size = cardFile.outline.recordSize;

      cardfile::CardWalk forward;
      for (int i = 0; i < c.cards; ++i, forward.step()) {
        ASSERT_TRUE(forward.atCard());
        ASSERT_EQ(forward.cardNumber(), i + 1);
        ASSERT_EQ(seen(forward.card()), expected[i]) << "forward, card " << i + 1;
        if (i % 97 == 0) cardfile::readCard(+1);  // another read moves the file's position meanwhile
      }
      EXPECT_FALSE(forward.atCard());

      cardfile::CardWalk backward(cardfile::WalkDirection::Backward);
      backward.toDirectionStart();
      for (int i = c.cards - 1; i >= 0; --i, backward.step()) {
        backward.makeCurrent();
        ASSERT_EQ(cardfile::cardNumber(), i + 1);
        ASSERT_EQ(seen({cardFile.cardBuffer.data(), static_cast<std::size_t>(size)}), expected[i])
            << "backward, card " << i + 1;
      }
      EXPECT_FALSE(backward.atCard());

      cardfile::RecordReader records(cardFile.handle,
                                     cardfile::wholeRecordsOf(cardFile.handle, cardFile.firstCardOffset, size),
                                     console::CannotReadDataFile);
      for (int i = 0; i < c.cards; ++i) ASSERT_EQ(seen(records.next()), expected[i]) << "in order, card " << i + 1;
      EXPECT_TRUE(records.next().empty());

      // Blocks of a fixed 7 records, taken from places all over the file.
      cardfile::RecordReader screens = cardfile::cardRecords(cardfile::WalkDirection::Forward, 7);
      for (int step = 0; step < c.cards; ++step) {
        const int i = step * 37 % c.cards;
        ASSERT_EQ(seen(screens.recordAt(cardfile::cardOffset(i + 1))), expected[i]) << "fixed blocks, card " << i + 1;
      }
    });
    EXPECT_FALSE(s.exited()) << "exit code " << s.exitCode();
  }
}

// A file cut short behind the walk's back: the cards still there are seen,
// the first one gone ends the program as a read of it alone would.
TEST(CardWalk, ACardNoLongerInTheFileIsAReadError) {
  support::Scenario s;
  s.writeFile("WALK.EDK", randomCardFile(design(21, 74), 300, 0));
  int cardsSeen = 0;
  s.call([&] {
    files::enterFileName(files::EntryMode::Load, "WALK");
    std::filesystem::resize_file(s.directory() / "WALK.EDK",
                                 static_cast<std::uintmax_t>(cardFile.firstCardOffset + 200 * 969 + 100));
    cardfile::CardWalk walk;
    for (; walk.atCard(); walk.step(), ++cardsSeen) walk.card();
  }, "x");
  EXPECT_EQ(cardsSeen, 200);
  EXPECT_TRUE(s.exited());
  EXPECT_EQ(s.exitCode(), 3);
}

}  // namespace
