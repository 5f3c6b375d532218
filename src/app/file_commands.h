// Main-screen commands on the whole file: deleting the tagged cards (F10)
// and deleting the file itself (Alt-F10).
#pragma once

namespace app {

// Deletes every tagged card after asking, then shows the first card and
// tells how many went. With no tagged card it says so and asks nothing.
void deleteTaggedCards();
// Deletes the current file after asking, then asks for another; tells the
// deletion when the name entry is over.
void deleteCurrentFile();

}  // namespace app
