// The names of a card file's lines outside the program: each line is a
// column named by the label of its sub-section. A line with a label of its
// own is named by it ("Address"); the unlabelled lines below it in the same
// sub-section take its name with their number in the group ("Address 2",
// "Address 3"); a line with no label above it in its sub-section is
// "Line N", N its line number. A name that is taken already counts on
// ("Phone" in two sub-sections gives "Phone" and "Phone 2"), so every
// column has a name of its own.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cardfile/outline.h"

namespace exchange {

struct Column {
  std::string name;   // UTF-8
  std::string label;  // the group's label, UTF-8; empty for "Line N"
  int groupStart;     // the column that heads this one's group
};

// One column per card line, in outline order; `labels` holds the header's
// label slots.
std::vector<Column> cardColumns(const cardfile::CardOutline& outline, std::span<const std::uint8_t> labels);

// What a column name (UTF-8) is matched by: without regard to case and to
// blanks, and a name longer than a label as the label it was cut to
// ("Telephone Number" and "Telephone Num", "Telephone Number 2" and
// "Telephone Num 2").
std::string columnKey(std::string_view name);

}  // namespace exchange
