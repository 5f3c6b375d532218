#include "console/help.h"

namespace console {

// The help pages are not written yet: every topic is one without pages.
void showHelp(int) {}

}  // namespace console
