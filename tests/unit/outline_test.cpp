// The card-file header: the bytes written for a design and the outline
// derived and centred when a header is read back.
#include <gtest/gtest.h>

#include "cardfile/outline.h"
#include "support/card_files.h"

namespace {

using cardfile::buildHeader;
using cardfile::HeaderDesign;
using cardfile::outlineFromHeader;

// The default card has 16 lines of 50 characters, each with a NUL, so a record is 16 * 51 = 816
// bytes and the header is as long as one record.
TEST(OutlineHeader, DefaultNameFileMatchesTheWorkedExampleByteForByte) {
  const auto header = buildHeader(support::defaultDesign());
  ASSERT_EQ(header.size(), 816u);
  EXPECT_EQ(header[0], 0x6E);
  // The record size, low byte first: 0x0330 is 816.
  EXPECT_EQ(header[1], 0x30);
  EXPECT_EQ(header[2], 0x03);
  // The number of dividers, followed by their rows 4, 10 and 13.
  EXPECT_EQ(header[3], 3);
  EXPECT_EQ(header[4], 0x04);
  EXPECT_EQ(header[5], 0x0A);
  EXPECT_EQ(header[6], 0x0D);
  const auto labels = cardfile::defaultLabels();
  EXPECT_TRUE(std::equal(labels.begin(), labels.end(), header.begin() + 7));
  // The labels fill bytes 7 to 230, and zeros follow up to the last 16 bytes.
  EXPECT_EQ(7 + labels.size(), 231u);
  for (int i = 231; i < 800; ++i) ASSERT_EQ(header[i], 0) << i;
  // The last 16 bytes open with the card's position: left column, right column, first row, last
  // row.
  EXPECT_EQ(header[800], 25);
  EXPECT_EQ(header[801], 74);
  EXPECT_EQ(header[802], 3);
  EXPECT_EQ(header[803], 21);
  for (int i = 804; i < 816; ++i) ASSERT_EQ(header[i], 0) << i;
}

// A header is as long as a record but at least 510 bytes, so 509 is raised to 510 and 969 stays.
TEST(OutlineHeader, HeaderIsOneRecordFrom510BytesOn) {
  EXPECT_EQ(cardfile::headerSize(200), 510);
  EXPECT_EQ(cardfile::headerSize(509), 510);
  EXPECT_EQ(cardfile::headerSize(510), 510);
  EXPECT_EQ(cardfile::headerSize(969), 969);
  HeaderDesign small;
  small.lastRow = 10;  // 8 lines of 20 columns: 168-byte records
  small.rightColumn = 44;
  EXPECT_EQ(buildHeader(small).size(), 510u);
}

TEST(OutlineHeader, DefaultOutlineReadsBackUnshifted) {
  const auto header = buildHeader(support::defaultDesign());
  const auto outline = outlineFromHeader(header);
  ASSERT_TRUE(outline);
  EXPECT_EQ(outline->lineCount, 16);
  EXPECT_EQ(outline->lineBytes, 51);
  EXPECT_EQ(outline->firstRow, 3);
  EXPECT_EQ(outline->lastRow, 21);
  EXPECT_EQ(outline->leftColumn, 25);
  EXPECT_EQ(outline->rightColumn, 74);
  // Three dividers cut rows 3 to 21 into four sub-sections, and each starts on the row after a
  // divider.
  const std::vector<std::pair<int, int>> sections = {{3, 3}, {5, 9}, {11, 12}, {14, 21}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(outline->subStart[i], sections[i].first);
    EXPECT_EQ(outline->subEnd[i], sections[i].second);
  }
}

// The spare room is halved and rounded down: rows move by 18 / 2 = 9, from 3 to 12, and columns by
// 49 / 2 = 24, from 25 to 49.
TEST(OutlineHeader, OneRowOneColumnCardIsCentredAtRow12Column49) {
  HeaderDesign tiny;
  tiny.lastRow = 3;
  tiny.rightColumn = 25;
  const auto header = buildHeader(tiny);
  // One character and its NUL.
  ASSERT_EQ(header[1], 2);
  const auto outline = outlineFromHeader(header);
  ASSERT_TRUE(outline);
  EXPECT_EQ(outline->firstRow, 12);
  EXPECT_EQ(outline->lastRow, 12);
  EXPECT_EQ(outline->leftColumn, 49);
  EXPECT_EQ(outline->rightColumn, 49);
}

TEST(OutlineHeader, DividerRowsAreShiftedWithTheCard) {
  HeaderDesign design;
  design.lastRow = 9;  // 7 rows, vertical shift (18 - 6) / 2 = 6
  design.rightColumn = 60;  // horizontal shift 7
  design.dividerRows = {4, 7};
  // Adding 6 to every row takes the first row from 3 to 9 and the dividers from 4 and 7 to 10 and
  // 13, so the sub-section between them is rows 11 and 12.
  const auto outline = outlineFromHeader(buildHeader(design));
  ASSERT_TRUE(outline);
  EXPECT_EQ(outline->firstRow, 9);
  EXPECT_EQ(outline->dividerRows[0], 10);
  EXPECT_EQ(outline->dividerRows[1], 13);
  EXPECT_EQ(outline->leftColumn, 32);
  EXPECT_EQ(outline->rightColumn, 67);
  EXPECT_EQ(outline->subStart[1], 11);
  EXPECT_EQ(outline->subEnd[1], 12);
}

TEST(OutlineHeader, ZeroPositionBytesMeanTheDefaultGeometry) {
  auto header = buildHeader(support::defaultDesign());
  // Clears just the four position bytes, which lie at the same distance from the end whatever the
  // header's size.
  std::fill(header.end() - 16, header.end() - 12, 0);
  const auto outline = outlineFromHeader(header);
  ASSERT_TRUE(outline);
  EXPECT_EQ(outline->firstRow, 3);
  EXPECT_EQ(outline->lastRow, 21);
  EXPECT_EQ(outline->leftColumn, 25);
  EXPECT_EQ(outline->rightColumn, 74);
}

TEST(OutlineHeader, HeadersTheFormCannotHoldAreRefused) {
  struct Case {
    const char* what;
    void (*spoil)(std::vector<std::uint8_t>&);
  };
  // Each entry breaks one rule of a valid header. Position bytes are reached from the end (16
  // left, 15 right, 14 first row, 13 last row), and bytes 4 to 6 are the dividers 4, 10 and 13.
  const Case cases[] = {
      {"record size 0", [](auto& h) { h[1] = 0, h[2] = 0; }},

      {"more than 9 dividers", [](auto& h) { h[3] = 10; }},
      {"first row above 3", [](auto& h) { h[h.size() - 14] = 2; }},
      {"last row below 21", [](auto& h) { h[h.size() - 13] = 22; }},
      {"left column before 25", [](auto& h) { h[h.size() - 16] = 24; }},
      {"right column past 74", [](auto& h) { h[h.size() - 15] = 75; }},
      {"divider outside the card", [](auto& h) { h[6] = 22; }},
      {"divider on the first row", [](auto& h) { h[4] = 3; }},
      {"dividers out of order", [](auto& h) { h[4] = 10, h[5] = 4; }},
      {"dividers next to each other", [](auto& h) { h[5] = 5; }},
  };
  for (const Case& c : cases) {
    // A new header for each case, so the refusal comes from that case's change alone.
    auto header = buildHeader(support::defaultDesign());
    c.spoil(header);
    EXPECT_FALSE(outlineFromHeader(header)) << c.what;
  }

  HeaderDesign twoRows;  // 2 lines of 50 columns in a 510-byte header
  twoRows.lastRow = 4;
  auto header = buildHeader(twoRows);
  // Two lines of 51 bytes make 102, which 104 contradicts.
  header[1] = 104;  // record size no longer lines times width
  EXPECT_FALSE(outlineFromHeader(header)) << "record size not lines times width";
  header = buildHeader(twoRows);
  // The shift depends on the card's height, here (18 - 1) / 2 = 8, and it would take row 20 to 28,
  // past the area's last row 21.
  header[header.size() - 14] = 20;  // rows 20 and 21 would be centred down to 28
  header[header.size() - 13] = 21;
  EXPECT_FALSE(outlineFromHeader(header)) << "card that centring pushes off the area";
}

TEST(OutlineHeader, RecordHoldsPaddedLinesEachEndedByNul) {
  // The width of 5 includes the NUL, which leaves four characters, and a line with no text given
  // is written as blanks.
  const auto record = cardfile::buildRecord(2, 5, {"ab"});
  EXPECT_EQ(record, (std::vector<std::uint8_t>{'a', 'b', ' ', ' ', 0, ' ', ' ', ' ', ' ', 0}));
}

}  // namespace
