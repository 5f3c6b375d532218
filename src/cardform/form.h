// The card form: frame, screen labels, separator and line dividers of the
// loaded outline, around the card's text area.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "console/prompt.h"

namespace cardform {

// Draws the whole form of the loaded outline; `labels` holds one 14-byte
// slot (13 characters and a NUL) per text line, top to bottom.
void drawCardForm(std::span<const std::uint8_t> labels);
// Pieces of a form whose text runs from leftColumn to rightColumn; the
// outline designer draws its working copy with them too.
void drawTopBorder(int leftColumn, int rightColumn, int row);
void drawBottomBorder(int leftColumn, int rightColumn, int row);
void drawDividerRow(int leftColumn, int rightColumn, int row);

// The 13 label cells the form shows beside a card row.
std::string shownLabel(int row);

// Blanks the card text of every sub-section, leaving divider rows alone;
// the cursor goes to the card's first text cell.
void clearCardText();

// A prompt field from `firstColumn` to the card's right text column. It
// keeps at least three columns when a narrow card ends left of them, so it
// can always take an answer.
console::PromptField fieldToCardEdge(int row, int firstColumn);

}  // namespace cardform
