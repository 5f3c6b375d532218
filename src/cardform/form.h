// The card form: frame, screen labels, separator and line dividers of the
// loaded outline, around the card's text area.
#pragma once

#include <cstdint>
#include <span>

namespace cardform {

// Draws the whole form of the loaded outline; `labels` holds one 14-byte
// slot (13 characters and a NUL) per text line, top to bottom.
void drawCardForm(std::span<const std::uint8_t> labels);
// Pieces of a form whose text runs from leftColumn to rightColumn; the
// outline designer draws its working copy with them too.
void drawTopBorder(int leftColumn, int rightColumn, int row);
void drawBottomBorder(int leftColumn, int rightColumn, int row);
void drawDividerRow(int leftColumn, int rightColumn, int row);

// Blanks the card text of every sub-section, leaving divider rows alone.
void clearCardText();

}  // namespace cardform
