// The status row of a loaded file: its name, the card label and its type.
// The card number beside the label comes with the card (cardform::showCard).
#pragma once

namespace app {

void showFileType();
// The whole status row; the card label is "Card:" or "Card: 1".
void showStatusLine(const char* cardLabel);

}  // namespace app
