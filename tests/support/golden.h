// Whole boxes of the screen against golden text files in tests/golden/:
// the characters of the box, one row a line, code page 437 in UTF-8 as the
// terminal shows it, and under them the attributes in hexadecimal when
// they matter. A test compares the box with its file:
//
//   EXPECT_EQ(support::boxText(s.host.waits.at(0).memory, HelpBox),
//             support::golden("help_main_1", ...));
//
// With EVERDECK_UPDATE_GOLDEN=1 in the environment golden() writes the
// file from what the screen shows instead, for a change of a box that is
// meant; the diff of the file then shows the change.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace support {

// A rectangle of cells, inclusive.
struct ScreenBox {
  int left;
  int top;
  int right;
  int bottom;
};

enum class BoxAttributes { Left, Shown };

// The box's characters (and, when shown, a line of the attribute bytes of
// each row after them) out of a screen of 80 x 25 cells.
std::string boxText(std::span<const std::uint8_t> memory, ScreenBox box,
                    BoxAttributes attributes = BoxAttributes::Left);

// The text of tests/golden/NAME.txt; when updating, `shown` is written
// there and given back.
std::string golden(const std::string& name, const std::string& shown);

}  // namespace support
