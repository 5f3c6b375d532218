// Main-screen commands on the whole file: deleting the tagged cards (F10)
// and deleting the file itself (Alt-F10).
#pragma once

namespace app {

// Deletes every tagged card after asking, then shows the first card.
void deleteTaggedCards();
// Deletes the current file after asking, then asks for another.
void deleteCurrentFile();

}  // namespace app
