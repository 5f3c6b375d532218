// Questions that take Y or N: the question stands on a message row, and
// the keys row says which keys apply.
#pragma once

#include "console/help_topic.h"

namespace console {

enum class Answer { Yes, No, Cancel };
// Waits for Y, y, N, n or Esc; every other key is ignored, but F1 shows
// the help pages of `helpTopic` and waits again.
Answer waitForYesNo(HelpTopic helpTopic = HelpTopic::None);

}  // namespace console
