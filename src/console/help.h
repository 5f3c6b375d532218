// Context help: fixed pages grouped by topic, shown over the card form.
#pragma once

#include "console/help_topic.h"

namespace console {

// Shows the help pages of a topic; a topic without pages shows nothing.
void showHelp(HelpTopic topic);

}  // namespace console
