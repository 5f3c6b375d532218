// Context help: fixed pages grouped by topic, shown over the card form.
#pragma once

namespace console {

// Shows the help pages of a topic; a topic without pages shows nothing.
void showHelp(int topic);

}  // namespace console
